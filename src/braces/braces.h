// The compiled form of a pattern with STRMATCH_BRACES whose braces are not
// all ordinary bytes (braces/tokens.h): kept in the caller's
// strmatch_pattern, referring to the caller's pattern bytes, and matched by
// the tables of braces/small.h or by the position automaton of
// braces/automaton.h.
#ifndef STRMATCH_BRACES_BRACES_H
#define STRMATCH_BRACES_BRACES_H

#include "braces/rows.h"
#include "braces/small.h"
#include "dialect/elements.h"

#include <cstddef>

namespace strmatch_detail {

struct BracesForm {
    const byte *pattern;
    std::size_t len;
    Dialect dialect;
    bool small; // matched by `tables`, not by the general automaton
    union {
        SmallAutomaton tables;
        BraceCounts counts; // the general automaton's rows
    };
};

// Whether pattern[0, len) read with `flags` (holding STRMATCH_BRACES) has a
// brace. O(len) time, constant space.
bool has_braces(const char *pattern, std::size_t len, unsigned flags) noexcept;

// The most stack that the general automaton may take for its rows
// (braces/rows.h). A pattern that would need more is refused at compile, so
// that no pattern, however long, can make a match overrun a thread's stack;
// a thread's stack is rarely under 256 KiB.
//
// The rows take at most two bits per element of the pattern (a literal
// byte, '?', '*', a bracket expression, an escape pair, a '/', a '{', ','
// or '}'), and under GLOBSTAR four bits more per level of its deepest
// nesting of braces, rounded up to whole words. Why: with E the elements, T
// the tokens (every '{' and each '}' that closes one), B the braces (each
// has a '{', a '}' and at least one ',' of its own, a separator), P the
// separators, C the commas, L the '/' elements under GLOBSTAR, D the depth
// and f a stack field's bits (2, or 8 under GLOBSTAR), the rows take
// T + max(T, (E - 2B - P) + L + f D) bits before rounding (braces/rows.h).
// T <= E, and E >= T + C + L, so the second term is at most 2 E when
// f D <= C + 2B + P, which holds for f up to 4 since C >= P >= D and
// B >= D; for f = 8 it is at most 2 E + 4 D. The roundings add at most 70
// bits (7 to place the stack at a byte, 63 to place the marks at a word),
// so every pattern of up to 262,100 elements fits in 64 KiB (under
// GLOBSTAR up to 262,100 less twice its depth), and a longer one while its
// rows do: one of stars and literal bytes alone, a bit each, up to about
// 524,000.
constexpr std::size_t kBracesStackLimit = 64 * 1024;

// The stack that the general automaton takes for its rows with `counts`.
inline std::size_t braces_stack_bytes(const BraceCounts &counts) { return BraceRows::words(counts) * 8; }

// Writes the form of pattern[0, len) with `flags` to storage (pointer-aligned,
// sizeof(BracesForm) bytes) and returns true; returns false when the general
// automaton would need more than kBracesStackLimit bytes of stack for it.
// O(len) time; the stack it takes is at most what a match would.
bool braces_compile(void *storage, const char *pattern, std::size_t len, unsigned flags) noexcept;

// strmatch_exec on that form. Stack: braces_stack_bytes(counts) for the
// general automaton, besides a constant.
int braces_exec(const BracesForm &f, const char *subject, std::size_t len) noexcept;

} // namespace strmatch_detail

#endif
