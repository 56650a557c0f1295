// The compiled form of a dialect pattern, as strmatch_compile and
// strmatch_exec reach it: kept inside the plain form's storage in the
// caller's strmatch_pattern, referring to the caller's pattern bytes.
#ifndef STRMATCH_DIALECT_DIALECT_H
#define STRMATCH_DIALECT_DIALECT_H

#include "dialect/byte_ranges.h"
#include "dialect/elements.h"
#include <strmatch/match.h>

#include <cstddef>

namespace strmatch_detail {

// The flags that only the dialect matcher knows.
constexpr unsigned kDialectFlags =
    STRMATCH_CLASSES | STRMATCH_ESCAPE | STRMATCH_PATHNAME | STRMATCH_PERIOD | STRMATCH_LEADING_DIR | STRMATCH_GLOBSTAR;

// What the flags ask of the dialect: GLOBSTAR implies PATHNAME.
inline Dialect dialect_of(unsigned flags) {
    Dialect d;
    d.icase = (flags & STRMATCH_ICASE) != 0;
    d.classes = (flags & STRMATCH_CLASSES) != 0;
    d.escape = (flags & STRMATCH_ESCAPE) != 0;
    d.globstar = (flags & STRMATCH_GLOBSTAR) != 0;
    d.pathname = (flags & STRMATCH_PATHNAME) != 0 || d.globstar;
    d.period = (flags & STRMATCH_PERIOD) != 0;
    d.leading_dir = (flags & STRMATCH_LEADING_DIR) != 0;
    return d;
}

// The plain form and the dialect form share the caller's storage: the
// first two words hold the plain form's shape and the exec that leads to
// the dialect's match, the dialect form takes the rest.
constexpr std::size_t kDialectAt = 2 * sizeof(void *);
constexpr std::size_t kDialectFormSize = 256 - kDialectAt;

struct DialectForm {
    const byte *pattern;
    std::size_t len;
    Dialect dialect;
    bool filter_first;  // the pattern starts with an element that takes one byte of those in `first`
    bool filter_last;   // and ends with one that takes one byte of those in `last`
    bool first_decides; // one element, then stars only: `first` is the whole answer
    bool search_only;   // "*x*": one element between stars, sought in one scan
    bool sought_ranged; // and the bytes it takes are `sought_ranges`
    ByteSet first;
    ByteSet last;
    ByteSet sought; // the bytes that the element of "*x*" takes
    ByteRanges sought_ranges;
};

// The tests of the subject's first and last bytes, which decide most
// subjects: inline where strmatch_exec is, so that those cost no call.
// -1 when they do not decide.
inline int dialect_ends_decide(const DialectForm &f, const byte *s, std::size_t len) {
    if (f.filter_first && (len == 0 || !f.first.has(s[0])))
        return 0;
    if (f.first_decides)
        return 1;
    if (f.filter_last && (len == 0 || !f.last.has(s[len - 1])))
        return 0;
    return -1;
}

// "*x*": whether x takes a byte of the subject (of its only component
// under PATHNAME, of its first with LEADING_DIR too).
bool dialect_search_reach(const DialectForm &f, const byte *s, std::size_t n) noexcept;

// The same, where no rule applies and x's bytes are a few ranges (the
// commonest case, "*[0-9]*"), searched inline where strmatch_exec is.
inline bool dialect_search(const DialectForm &f, const byte *s, std::size_t n) {
    if (f.sought_ranged && !f.dialect.pathname && !f.dialect.period)
        return f.sought_ranges.any_in(s, n);
    return dialect_search_reach(f, s, n);
}

// Writes the form of pattern[0, len) with `flags` (valid, holding some of
// kDialectFlags) to storage (kDialectFormSize bytes, pointer-aligned).
void dialect_compile(void *storage, const char *pattern, std::size_t len, unsigned flags) noexcept;

// strmatch_exec on that form, which lives in that storage, for a pattern
// that is not "*x*" (search_only) and a subject that dialect_ends_decide
// has not decided: strmatch_exec makes those tests inline, so they are not
// made again here.
int dialect_exec_past_ends(const DialectForm &f, const byte *s, std::size_t len) noexcept;

} // namespace strmatch_detail

#endif
