// The elements of a NUL-terminated dialect pattern matched in place against
// a NUL-terminated subject, as strmatch_fnmatch gets them, neither string
// measured: one subject byte each, from a place up to a star or the
// pattern's NUL, which decides most subjects on their first bytes. Only the
// bracket expressions that the plain reader takes are read here; any other
// is handed over. A call reads each element once and compares each
// subject byte once: no recursion, no allocation.
#ifndef STRMATCH_DIALECT_IN_PLACE_H
#define STRMATCH_DIALECT_IN_PLACE_H

#include "dialect/bracket_sinks.h"
#include "dialect/elements.h"

#include <cstring>

namespace strmatch_detail {

inline std::size_t measure(const byte *s) { return std::strlen(reinterpret_cast<const char *>(s)); }

inline bool only_stars_to_nul(const byte *p) {
    while (*p == '*')
        ++p;
    return *p == 0;
}

// Where the match stands: the pattern left, the subject place, and whether
// that place is leading.
struct TerminatedPlace {
    const byte *p;
    std::size_t pos;
    bool leading;
};

enum class InPlace { Matched, Failed, AtStar, HandOver };

// Matches the elements at place.p one subject byte each, up to a star, the
// pattern's NUL (then Matched or Failed, the subject having to end there,
// or with LEADING_DIR at a '/') or a bracket expression that the plain
// reader does not take (HandOver); `place` is left where it stopped.
inline InPlace match_in_place(const byte *s, TerminatedPlace &place, const Dialect &d) {
    const byte *p = place.p;
    std::size_t pos = place.pos;
    bool leading = place.leading;
    InPlace result;
    for (;; ++p, ++pos) {
        const byte c = *p;
        if (c == 0) {
            result = s[pos] == 0 || (d.leading_dir && s[pos] == '/') ? InPlace::Matched : InPlace::Failed;
            break;
        }
        if (c == '*') {
            result = InPlace::AtStar;
            break;
        }
        const byte b = s[pos];
        if (b == 0)
            return InPlace::Failed; // every element but a star takes one byte
        if (c == '[' && d.classes) {
            BracketShape shape;
            bool handled;
            const bool taken = plain_bracket_takes<true>(p, nullptr, d.icase, b, shape, handled);
            if (!handled) {
                result = InPlace::HandOver;
                break;
            }
            if (!taken || (d.pathname && b == '/') || (leading && b == '.'))
                return InPlace::Failed;
            p = shape.next - 1;
        } else if (c == '?') {
            if ((d.pathname && b == '/') || (leading && b == '.'))
                return InPlace::Failed;
        } else if (c == '\\' && d.escape) {
            if (p[1] == 0)
                return InPlace::Failed; // a trailing backslash matches nothing
            ++p;
            if (dialect_fold(d, b) != dialect_fold(d, *p))
                return InPlace::Failed;
            if (d.pathname && b == '/') {
                leading = d.period; // an escaped '/' separates components as '/' does
                continue;
            }
        } else if (c == '/' && d.pathname) {
            if (b != '/')
                return InPlace::Failed;
            leading = d.period;
            continue;
        } else if (dialect_fold(d, b) != dialect_fold(d, c)) {
            return InPlace::Failed;
        }
        leading = false;
    }
    place = TerminatedPlace{p, pos, leading};
    return result;
}

// Where the element at p ends (p at neither a star nor the NUL), or nullptr
// for one that is left to the flat matcher.
inline const byte *simple_element_end(const byte *p, const Dialect &d) {
    if (*p == '[' && d.classes) {
        BracketShape shape;
        bool handled;
        plain_bracket_takes<true>(p, nullptr, d.icase, 0, shape, handled);
        return handled ? shape.next : nullptr;
    }
    if (*p == '\\' && d.escape)
        return p[1] != 0 ? p + 2 : nullptr;
    return p + 1;
}

// Where the element at p ends, as simple_element_end gives it, and in
// `taken` whether it takes the one subject byte b at a place that is not
// leading: a superset of what it takes at a leading place, and exact
// elsewhere. One read of the element gives both.
inline const byte *element_end_taking(const byte *p, byte b, const Dialect &d, bool &taken) {
    const bool slash = d.pathname && b == '/';
    if (*p == '[' && d.classes) {
        BracketShape shape;
        bool handled;
        taken = plain_bracket_takes<true>(p, nullptr, d.icase, b, shape, handled) && !slash;
        return handled ? shape.next : nullptr;
    }
    if (*p == '?') {
        taken = !slash;
        return p + 1;
    }
    if (*p == '\\' && d.escape) {
        if (p[1] == 0)
            return nullptr;
        taken = dialect_fold(d, b) == dialect_fold(d, p[1]);
        return p + 2;
    }
    taken = dialect_fold(d, b) == dialect_fold(d, *p);
    return p + 1;
}

} // namespace strmatch_detail

#endif
