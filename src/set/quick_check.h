// A candidate's quick check, before strmatch_exec: what its plain form (a
// pattern of '*' and '?' over literal bytes, set/relax.h) tells at once
// about a subject it matches. Every byte of the plain form but '*' takes
// one subject byte, so the subject is at least as long as those; and a
// plain form that ends with a literal run needs the subject to end with
// that run (folded under STRMATCH_ICASE), of which the last four bytes are
// kept (eight bytes a pattern in all). A plain form that ends with a
// wildcard has no such run; where the pattern's last component starts with
// a literal run (set/relax.h: under PATHNAME the subject's last component,
// its bytes after the last '/', matches the plain form of the pattern's),
// the subject's last component must start with that run, of which the
// first four bytes are kept instead. A pattern filed under a lookup that
// compares the subject's end already (set/candidates.h) is checked at its
// other end: a plain form that starts with a literal run needs the subject
// to start with it, and the run's last four bytes are kept with their
// place (a folder's head: the candidates of a tail many folders' rules
// share, "<folder>/**/*.h", are told apart by it), the length test giving
// way to it. A subject that fails any cannot match, so the check leaves
// out no match; one that passes is matched as before. Most candidates a
// lookup hands out for a key they share fail at their other end, where a
// pattern under a folder's shared head ends with its own name, or starts it
// ("<folder>/**/test*"). A plain form of stars and one literal run
// ("*word*", "prefix*") without such a component would test only a length
// that its match tests as soon (one substring search, one compare), and
// that the lookup handing it out has mostly tested already: its check
// passes every subject at once, so that a set of such patterns costs no
// more a pattern than the loop over them.
#ifndef STRMATCH_SET_QUICK_CHECK_H
#define STRMATCH_SET_QUICK_CHECK_H

#include "core/blocks.h"
#include "core/buffer.h"
#include "core/fold.h"
#include "set/last_component.h"

namespace strmatch_detail {

class QuickCheck {
  public:
    // From the plain form p[0, n), compared folded or not, and the plain
    // form of its last component c[0, m) where it has one (else c is null).
    static QuickCheck of(const byte *p, std::size_t n, bool icase, const byte *c, std::size_t m) {
        QuickCheck q;
        std::size_t bytes = 0;
        for (std::size_t i = 0; i < n; ++i)
            bytes += p[i] != '*';
        std::size_t run = 0;
        while (run < n && run < sizeof q.kept_ && !is_wildcard(p[n - 1 - run]))
            ++run;
        const byte *kept = p + n - run;
        if (run == 0 && c != nullptr) {
            while (run < m && run < sizeof q.kept_ && !is_wildcard(c[run]))
                ++run;
            kept = c;
            q.flags_ |= run != 0 ? kLastComponentHead : 0;
        }
        if (run == 0 && one_run(p, n))
            return q;                                                           // passes every subject
        q.least_ = static_cast<std::uint16_t>(bytes < 0xffff ? bytes : 0xffff); // a lower bound still
        for (std::size_t k = 0; k < run; ++k)
            q.kept_[k] = kept[k];
        q.kept_len_ = static_cast<unsigned char>(run);
        q.flags_ |= icase ? kIcase : 0;
        return q;
    }

    // From the plain form's head p[0, n), a literal run compared folded or
    // not, for a pattern filed under a lookup that compares the subject's
    // end; fits_head(n) says whether it holds the bytes kept and its place
    // fits.
    static QuickCheck of_head(const byte *p, std::size_t n, bool icase) {
        QuickCheck q;
        q.kept_len_ = static_cast<unsigned char>(n < sizeof q.kept_ ? n : sizeof q.kept_);
        q.least_ = static_cast<std::uint16_t>(n - q.kept_len_); // the kept bytes' place
        for (std::size_t k = 0; k < q.kept_len_; ++k)
            q.kept_[k] = p[q.least_ + k];
        q.flags_ = static_cast<unsigned char>(kHead | (icase ? kIcase : 0));
        return q;
    }
    static bool fits_head(std::size_t n) { return n >= kKept && n <= 0xffff; }

    // The length a subject must have at least (for a head's check the kept
    // bytes' place, which a subject must be longer than: a bound still).
    std::size_t least() const { return least_; }

    // False when s[0, n) cannot match. The kept bytes at the subject's end
    // are the common case, tested first; a head's place (within its least
    // length) and the last component's start are read apart.
    STRMATCH_INLINE bool passes(const byte *s, std::size_t n) const {
        if (n < least_)
            return false;
        if ((flags_ & kPlaced) != 0)
            return placed_passes(s, n);
        return same_at(s + n - kept_len_); // n >= least_ >= kept_len_
    }

  private:
    static bool is_wildcard(byte c) { return c == '*' || c == '?'; }

    // Whether p[0, n) is stars and one literal run, no '?'.
    static bool one_run(const byte *p, std::size_t n) {
        std::size_t runs = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (p[i] == '?')
                return false;
            runs += p[i] != '*' && (i == 0 || p[i - 1] == '*');
        }
        return runs <= 1;
    }

    bool placed_passes(const byte *s, std::size_t n) const {
        if ((flags_ & kHead) != 0)
            return n >= std::size_t{least_} + kept_len_ && same_at(s + least_);
        const std::size_t from = last_component_start(s, n);
        return n - from >= kept_len_ && same_at(s + from);
    }

    bool same_at(const byte *at) const { return (flags_ & kIcase) != 0 ? same<AsciiFold>(at) : same<ExactFold>(at); }

    template <class Fold> bool same(const byte *at) const {
        for (unsigned k = 0; k < kept_len_; ++k)
            if (!Fold::same(at[k], kept_[k]))
                return false;
        return true;
    }

    static constexpr unsigned char kIcase = 1;
    static constexpr unsigned char kLastComponentHead = 2; // kept_ starts the last component, not ends the subject
    static constexpr unsigned char kHead = 4;              // kept_ ends the subject's head, at least_ (no length test)
    static constexpr unsigned char kPlaced = kLastComponentHead | kHead;

    std::uint16_t least_ = 0; // the subject's least length, or the place of a head's kept bytes
    unsigned char kept_len_ = 0;
    unsigned char flags_ = 0;
    static constexpr std::size_t kKept = 4;
    byte kept_[kKept] = {};
};

static_assert(sizeof(QuickCheck) == 8, "a quick check is one word a pattern");

// The loop over a set's patterns (Built::looped) reads their quick checks a
// block of kPatterns at a time, each block with the least length of its
// checks: a block that needs a longer subject than the query's is passed by
// with one test, so that a short subject costs a set of long general
// patterns a test a block rather than one a pattern. It leaves out no match,
// as no check of the block passes.
class QuickBlocks {
  public:
    static constexpr std::uint32_t kPatterns = 32;

    // From the quick checks of every pattern, by index. False when out of memory.
    bool build(const Buffer<QuickCheck> &quick) {
        const std::size_t blocks = (quick.size() + kPatterns - 1) / kPatterns;
        if (!least_.assign(blocks, 0xffff))
            return false;
        for (std::size_t id = 0; id < quick.size(); ++id) {
            std::uint16_t &least = least_[id / kPatterns];
            least = static_cast<std::uint16_t>(quick[id].least() < least ? quick[id].least() : least);
        }
        return true;
    }

    std::uint32_t count() const { return static_cast<std::uint32_t>(least_.size()); }
    // Whether a subject of n bytes may pass a check of block k.
    bool may_pass(std::uint32_t k, std::size_t n) const { return n >= least_[k]; }

  private:
    Buffer<std::uint16_t> least_;
};

} // namespace strmatch_detail

#endif
