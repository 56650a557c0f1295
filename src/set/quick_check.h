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
// first four bytes are kept instead. A subject that fails either cannot
// match, so the check leaves out no match; one that passes is matched as
// before. Most candidates a lookup hands out for a key they share fail at
// their other end, where a pattern under a folder's shared head ends with
// its own name, or starts it ("<folder>/**/test*").
#ifndef STRMATCH_SET_QUICK_CHECK_H
#define STRMATCH_SET_QUICK_CHECK_H

#include "core/blocks.h"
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
        q.least_ = static_cast<std::uint16_t>(bytes < 0xffff ? bytes : 0xffff); // a lower bound still
        std::size_t run = 0;
        while (run < n && run < sizeof q.kept_ && !is_wildcard(p[n - 1 - run]))
            ++run;
        for (std::size_t k = 0; k < run; ++k)
            q.kept_[k] = p[n - run + k];
        if (run == 0 && c != nullptr) {
            while (run < m && run < sizeof q.kept_ && !is_wildcard(c[run]))
                ++run;
            for (std::size_t k = 0; k < run; ++k)
                q.kept_[k] = c[k];
            q.flags_ |= run != 0 ? kLastComponentHead : 0;
        }
        q.kept_len_ = static_cast<unsigned char>(run);
        q.flags_ |= icase ? kIcase : 0;
        return q;
    }

    // False when s[0, n) cannot match.
    bool passes(const byte *s, std::size_t n) const {
        if (n < least_)
            return false;
        const byte *at = s + n - kept_len_; // n >= least_ >= kept_len_
        if ((flags_ & kLastComponentHead) != 0) {
            const std::size_t from = last_component_start(s, n);
            if (n - from < kept_len_)
                return false;
            at = s + from;
        }
        return (flags_ & kIcase) != 0 ? same<AsciiFold>(at) : same<ExactFold>(at);
    }

  private:
    static bool is_wildcard(byte c) { return c == '*' || c == '?'; }

    template <class Fold> bool same(const byte *at) const {
        for (unsigned k = 0; k < kept_len_; ++k)
            if (!Fold::same(at[k], kept_[k]))
                return false;
        return true;
    }

    static constexpr unsigned char kIcase = 1;
    static constexpr unsigned char kLastComponentHead = 2; // kept_ starts the last component, not ends the subject

    std::uint16_t least_ = 0;
    unsigned char kept_len_ = 0;
    unsigned char flags_ = 0;
    byte kept_[4] = {};
};

static_assert(sizeof(QuickCheck) == 8, "a quick check is one word a pattern");

} // namespace strmatch_detail

#endif
