// The braces of one pattern marked, a bit per pattern byte, by the rules of
// braces/tokens.h: the automaton reads a '{' or '}' as a brace where its bit
// is set. Two passes, with a bit per open '{' for the pairs that are open:
// forward, each '}' that closes a pair with a ',' at its level is marked;
// backward, each '{' is marked with the '}' that closes it. Pairing from the
// right gives the same pairs as from the left (a pair is a '{' and a '}'
// with a balanced text between them, whichever end one starts from), so the
// backward pass finds each marked '}''s own '{'.
#ifndef STRMATCH_BRACES_REAL_BRACES_H
#define STRMATCH_BRACES_REAL_BRACES_H

#include "braces/bits.h"
#include "braces/tokens.h"

namespace strmatch_detail {

// `real` gets the marks; `tokens` (a row as long) and `open` (a bit per
// '{' of the pattern) are scratch, left dirty.
inline void mark_real_braces(const byte *pattern, std::size_t len, const Dialect &d, BitRow &real, BitRow &tokens,
                             BitRow &open) {
    const byte *const end = pattern + len;
    std::size_t depth = 0;
    UnclosedBrackets unclosed(end, d.escape);
    for (const byte *p = pattern; p != end;) {
        Element e;
        read_element_into(e, p, end, d, unclosed);
        const std::size_t at = static_cast<std::size_t>(p - pattern);
        switch (brace_token(e, p)) {
        case BraceToken::Open:
            tokens.set(at);
            open.put(depth++, false);
            break;
        case BraceToken::Comma:
            if (depth > 0)
                open.set(depth - 1);
            break;
        case BraceToken::Close:
            tokens.set(at);
            if (depth > 0 && open.get(--depth))
                real.set(at);
            break;
        case BraceToken::None:
            break;
        }
        p = e.next;
    }
    depth = 0;
    for (std::size_t at = len; at-- > 0;) {
        if (!tokens.get(at))
            continue;
        if (pattern[at] == '}') {
            open.put(depth++, real.get(at));
        } else if (depth > 0 && open.get(--depth)) {
            real.set(at);
        }
    }
}

} // namespace strmatch_detail

#endif
