// Which bytes of a pattern are braces: the rules of STRMATCH_BRACES over the
// dialect's elements, and the test of compile time that a pattern has a
// brace at all.
//
// Only an element that is one unescaped byte '{', ',' or '}' can be a brace
// (an escaped one, or one inside a bracket expression, is part of another
// element). The '{' and '}' pair up as parentheses do: a '}' closes the
// nearest '{' before it that is still open; a '{' never closed, or a '}'
// with none open, is an ordinary byte. A pair is a brace only when a ','
// stands at its own level (inside it, not inside a pair nested in it):
// "{a}" is three ordinary bytes. A ',' is a separator when it stands inside
// a brace; elsewhere it is an ordinary byte. A ',' inside a pair always
// stands inside a brace: its innermost pair has a ',' at its level, itself.
#ifndef STRMATCH_BRACES_TOKENS_H
#define STRMATCH_BRACES_TOKENS_H

#include "dialect/elements.h"

#include <cstddef>

namespace strmatch_detail {

enum class BraceToken : unsigned char { None, Open, Comma, Close };

// What the element e read at p may be, before the pairing decides.
inline BraceToken brace_token(const Element &e, const byte *p) {
    if (e.kind != ElementKind::Literal || e.next != p + 1)
        return BraceToken::None;
    switch (*p) {
    case '{':
        return BraceToken::Open;
    case ',':
        return BraceToken::Comma;
    case '}':
        return BraceToken::Close;
    default:
        return BraceToken::None;
    }
}

// Whether some pair of pattern[0, end) has a ',' at its own level. One pass
// and two counters, however deep the nesting: `depth` counts the open '{';
// a ',' at depth d belongs to the pair opened last, and that pair holds it
// when it closes, that is when depth first falls below d again. Only the
// deepest such ',' need be kept: when depth falls below a shallower one it
// has fallen below the deeper one first, and that was found already.
inline bool has_braces(const byte *p, const byte *end, const Dialect &d) {
    std::size_t depth = 0, deepest_comma = 0;
    UnclosedBrackets unclosed(end, d.escape);
    while (p != end) {
        Element e;
        read_element_into(e, p, end, d, unclosed);
        switch (brace_token(e, p)) {
        case BraceToken::Open:
            ++depth;
            break;
        case BraceToken::Comma:
            if (depth > deepest_comma)
                deepest_comma = depth;
            break;
        case BraceToken::Close:
            if (depth > 0) {
                if (deepest_comma >= depth)
                    return true;
                --depth;
            }
            break;
        case BraceToken::None:
            break;
        }
        p = e.next;
    }
    return false;
}

// Where the element at p ends, as the sweep of braces/automaton.h reads it
// (a bracket expression's shape alone: no byte set is made).
inline const byte *element_end(const byte *p, const byte *end, const Dialect &d, UnclosedBrackets &unclosed) {
    switch (*p) {
    case '[':
        if (d.classes) {
            BracketShape shape;
            bracket_takes(p, end, d.icase, d.escape, 0, shape, unclosed);
            return shape.next;
        }
        break;
    case '\\':
        if (d.escape)
            return p + 1 == end ? end : p + 2;
        break;
    default:
        break;
    }
    return p + 1;
}

// The counts of a pattern's elements that need no marks of its braces.
struct ElementCounts {
    std::size_t elements = 0;
    std::size_t opens = 0;   // '{' elements
    std::size_t closes = 0;  // '}' elements with a '{' open before them
    std::size_t slashes = 0; // '/' elements under PATHNAME, escaped or not
};

inline ElementCounts count_elements(const byte *p, const byte *end, const Dialect &d) {
    ElementCounts counts;
    std::size_t open = 0;
    UnclosedBrackets unclosed(end, d.escape);
    for (; p != end; p = element_end(p, end, d, unclosed)) {
        ++counts.elements;
        switch (*p) {
        case '{':
            ++counts.opens;
            ++open;
            break;
        case '}':
            if (open > 0) {
                --open;
                ++counts.closes;
            }
            break;
        case '/':
            counts.slashes += d.pathname ? 1 : 0;
            break;
        case '\\':
            counts.slashes += d.pathname && d.escape && p + 1 != end && p[1] == '/' ? 1 : 0;
            break;
        default:
            break;
        }
    }
    return counts;
}

} // namespace strmatch_detail

#endif
