// The compiled form of a pattern with STRMATCH_BRACES whose braces are not
// all ordinary bytes (braces/tokens.h): kept in the caller's
// strmatch_pattern, referring to the caller's pattern bytes, and matched by
// the position automaton of braces/automaton.h.
#ifndef STRMATCH_BRACES_BRACES_H
#define STRMATCH_BRACES_BRACES_H

#include "braces/small.h"
#include "dialect/elements.h"

#include <cstddef>

namespace strmatch_detail {

struct BracesForm {
    const byte *pattern;
    std::size_t len;
    std::size_t opens; // the '{' that may open a brace
    Dialect dialect;
    bool small; // matched by `tables`, not by the general automaton
    SmallAutomaton tables;
};

// Whether pattern[0, len) read with `flags` (holding STRMATCH_BRACES) has a
// brace. O(len) time, constant space.
bool has_braces(const char *pattern, std::size_t len, unsigned flags) noexcept;

// The most stack that the general automaton may take for its rows and its
// brace stack. A pattern that would need more is refused at compile, so
// that no pattern, however long, can make a match overrun a thread's stack:
// 64 KiB holds the rows of a braced pattern of about 170,000 bytes, and a
// thread's stack is rarely under 256 KiB.
constexpr std::size_t kBracesStackLimit = 64 * 1024;

// Writes the form of pattern[0, len) with `flags` to storage (pointer-aligned,
// sizeof(BracesForm) bytes) and returns true; returns false when the general
// automaton would need more than kBracesStackLimit bytes of stack for it.
bool braces_compile(void *storage, const char *pattern, std::size_t len, unsigned flags) noexcept;

// strmatch_exec on that form. Stack: for the general automaton three bits
// per pattern byte and a byte per '{', besides a constant.
int braces_exec(const BracesForm &f, const char *subject, std::size_t len) noexcept;

} // namespace strmatch_detail

#endif
