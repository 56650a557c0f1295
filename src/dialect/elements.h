// The elements of a dialect pattern, read one at a time in place: a literal
// byte, '?', a bracket expression (as a byte set), '*', and under PATHNAME
// the '/' that separates components. Every element but '*' matches exactly
// one subject byte, so a run of them has a fixed length, as in the plain
// matcher.
#ifndef STRMATCH_DIALECT_ELEMENTS_H
#define STRMATCH_DIALECT_ELEMENTS_H

#include "dialect/bracket_sinks.h"

namespace strmatch_detail {

// What the flags of a dialect pattern ask for.
struct Dialect {
    bool icase = false;
    bool classes = false;
    bool escape = false;
    bool pathname = false;
    bool period = false;
    bool leading_dir = false;
    bool globstar = false;
};

enum class ElementKind : unsigned char {
    Literal, // one byte, compared folded under ICASE
    Any,     // '?'
    Set,     // a bracket expression
    Star,    // '*'
    Slash,   // a '/' under PATHNAME, escaped or not: after it a '.' is leading
};

// Trivial, so that a segment's cache of them costs nothing until filled; set
// holds a value for a Set only.
struct Element {
    ElementKind kind;
    byte literal; // folded
    const byte *next;
    ByteSet set;
};

inline byte dialect_fold(const Dialect &d, byte c) { return d.icase ? fold_lower(c) : c; }

// The element at p (p < end). A backslash that ends the pattern matches
// nothing, as in glibc, where a trailing backslash loses.
//
// glibc reads an escaped '/' as an ordinary byte under PATHNAME: after it a
// '.' is not leading ("a\/?x" matches "a/.x" with PERIOD), and after a star
// it is looked for only before the component's end, so that "*\/x" misses
// "a/x". Here it is the '/' it stands for.
inline void read_element_into(Element &e, const byte *p, const byte *end, const Dialect &d,
                              UnclosedBrackets &unclosed) {
    e.kind = ElementKind::Literal;
    e.literal = *p;
    e.next = p + 1;
    switch (*p) {
    case '*':
        e.kind = ElementKind::Star;
        return;
    case '?':
        e.kind = ElementKind::Any;
        return;
    case '[':
        if (d.classes) {
            e.kind = ElementKind::Set;
            e.next = read_bracket(e.set, p, end, d.icase, d.escape, unclosed).next;
            if (d.pathname)
                e.set.remove('/');
            return;
        }
        break;
    case '\\':
        if (d.escape) {
            if (p + 1 == end) {
                e.kind = ElementKind::Set; // empty: matches nothing
                e.set = ByteSet{};
                return;
            }
            // An escaped '/' separates components as '/' does.
            e.kind = d.pathname && p[1] == '/' ? ElementKind::Slash : ElementKind::Literal;
            e.literal = dialect_fold(d, p[1]);
            e.next = p + 2;
            return;
        }
        break;
    case '/':
        if (d.pathname) {
            e.kind = ElementKind::Slash;
            return;
        }
        break;
    default:
        break;
    }
    e.literal = dialect_fold(d, *p);
}

inline Element read_element(const byte *p, const byte *end, const Dialect &d, UnclosedBrackets &unclosed) {
    Element e;
    read_element_into(e, p, end, d, unclosed);
    return e;
}

// Whether element e (not a star) takes subject byte c; `leading` says that c
// stands where a '.' must be matched by a literal '.'.
inline bool element_takes(const Element &e, byte c, bool leading, const Dialect &d) {
    switch (e.kind) {
    case ElementKind::Literal:
        return dialect_fold(d, c) == e.literal;
    case ElementKind::Any:
        return !(d.pathname && c == '/') && !(leading && c == '.');
    case ElementKind::Set:
        return e.set.has(c) && !(leading && c == '.');
    case ElementKind::Slash:
        return c == '/';
    case ElementKind::Star:
        break;
    }
    return false;
}

// Whether the element after e stands at a leading place.
inline bool leads(const Element &e, const Dialect &d) { return e.kind == ElementKind::Slash && d.period; }

} // namespace strmatch_detail

#endif
