// The pattern check's brace rule (strmatch_check with STRMATCH_BRACES): a
// '{' or '}' that pairs with none, by the pairing of braces/tokens.h, is an
// ordinary byte although it looks like a brace.
#ifndef STRMATCH_BRACES_BALANCE_H
#define STRMATCH_BRACES_BALANCE_H

#include "braces/tokens.h"

#include <cstddef>

namespace strmatch_detail {

// Whether pattern[0, len), read with `d`, has a '{' or '}' that pairs with
// none; the first such one's place goes to `offset`. A '}' with no '{' open
// comes before every '{' never closed: those are the ones opened after depth
// last was 0, and after the first of them depth stays above 0, so no '}'
// there lacks a '{'. Of them the first is the one that opened at depth 0.
// One pass, two counters.
inline bool unbalanced_brace(const byte *pattern, std::size_t len, const Dialect &d, std::size_t &offset) {
    const byte *const end = pattern + len;
    const byte *outermost_open = nullptr;
    std::size_t depth = 0;
    UnclosedBrackets unclosed(end, d.escape);
    for (const byte *p = pattern; p != end;) {
        Element e;
        read_element_into(e, p, end, d, unclosed);
        switch (brace_token(e, p)) {
        case BraceToken::Open:
            if (depth++ == 0)
                outermost_open = p;
            break;
        case BraceToken::Close:
            if (depth == 0) {
                offset = static_cast<std::size_t>(p - pattern);
                return true;
            }
            --depth;
            break;
        case BraceToken::Comma:
        case BraceToken::None:
            break;
        }
        p = e.next;
    }
    if (depth == 0)
        return false;
    offset = static_cast<std::size_t>(outermost_open - pattern);
    return true;
}

} // namespace strmatch_detail

#endif
