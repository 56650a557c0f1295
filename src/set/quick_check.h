// A candidate's quick check, before strmatch_exec: what its plain form (a
// pattern of '*' and '?' over literal bytes, set/relax.h) tells at once
// about a subject it matches. Every byte of the plain form but '*' takes
// one subject byte, so the subject is at least as long as those; and a
// plain form that ends with a literal run needs the subject to end with
// that run (folded under STRMATCH_ICASE), of which the last four bytes are
// kept (eight bytes a pattern in all). A subject that fails either cannot
// match, so the check leaves out no match; one that passes is matched as
// before. Most candidates a lookup hands out for a key they share fail at
// their other end, where a pattern under a folder's shared head ends with its
// own name. A plain form of stars and one literal run ("*word*", "prefix*")
// would test only a length that its match tests as soon (one substring
// search, one compare), and that the lookup handing it out has mostly tested
// already: its check passes every subject at once, so that a set of such
// patterns costs no more a pattern than the loop over them.
#ifndef STRMATCH_SET_QUICK_CHECK_H
#define STRMATCH_SET_QUICK_CHECK_H

#include "core/blocks.h"
#include "core/buffer.h"
#include "core/fold.h"

namespace strmatch_detail {

class QuickCheck {
  public:
    // From the plain form p[0, n), compared folded or not.
    static QuickCheck of(const byte *p, std::size_t n, bool icase) {
        QuickCheck q;
        std::size_t bytes = 0;
        for (std::size_t i = 0; i < n; ++i)
            bytes += p[i] != '*';
        std::size_t run = 0;
        while (run < n && run < sizeof q.tail_ && p[n - 1 - run] != '*' && p[n - 1 - run] != '?')
            ++run;
        if (run == 0 && one_run(p, n))
            return q;                                                           // passes every subject
        q.least_ = static_cast<std::uint16_t>(bytes < 0xffff ? bytes : 0xffff); // a lower bound still
        for (std::size_t k = 0; k < run; ++k)
            q.tail_[k] = p[n - run + k];
        q.tail_len_ = static_cast<unsigned char>(run);
        q.icase_ = icase;
        return q;
    }

    // The length a subject must have at least.
    std::size_t least() const { return least_; }

    // False when s[0, n) cannot match.
    bool passes(const byte *s, std::size_t n) const {
        if (n < least_)
            return false;
        const byte *end = s + n - tail_len_; // n >= least_ >= tail_len_
        return icase_ ? same<AsciiFold>(end) : same<ExactFold>(end);
    }

  private:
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

    template <class Fold> bool same(const byte *at) const {
        for (unsigned k = 0; k < tail_len_; ++k)
            if (!Fold::same(at[k], tail_[k]))
                return false;
        return true;
    }

    std::uint16_t least_ = 0;
    unsigned char tail_len_ = 0;
    bool icase_ = false;
    byte tail_[4] = {};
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
