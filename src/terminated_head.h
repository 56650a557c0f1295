// The head of a NUL-terminated dialect pattern (the elements before its
// first star) matched in place against a NUL-terminated subject, with
// neither string measured: most subjects of a one-shot fnmatch call are
// decided there, on their first bytes, and a pattern of a head and stars
// only is decided without measuring the subject. Whatever the head cannot
// take on its own (a star followed by more pattern, a bracket expression
// with a class, an escape or no closing ']') it hands over to the flat
// matcher at the place reached, which then measures the rest.
//
// Each pattern byte and each subject byte of the head is read once: O(head)
// time, no recursion, no allocation.
#ifndef STRMATCH_TERMINATED_HEAD_H
#define STRMATCH_TERMINATED_HEAD_H

#include "dialect_flat.h"

#include <cstring>

namespace strmatch_detail {

// After a star at subject place pos, only stars are left in the pattern:
// the star takes the rest of the subject, or under PATHNAME the rest of the
// component, which must then be the last one unless LEADING_DIR.
inline bool stars_take_rest(const bracket_byte *s, std::size_t pos, bool leading, const Dialect &d) {
    if (leading && s[pos] == '.')
        return false;
    return !d.pathname || d.leading_dir || std::strchr(reinterpret_cast<const char *>(s + pos), '/') == nullptr;
}

inline bool only_stars(const bracket_byte *p) {
    while (*p == '*')
        ++p;
    return *p == 0;
}

// Where the element at p ends (p at neither a star nor the NUL), or nullptr
// for one that the head leaves to the flat matcher.
inline const bracket_byte *simple_element_end(const bracket_byte *p, const Dialect &d) {
    if (*p == '[' && d.classes) {
        BracketShape shape;
        bool handled;
        plain_bracket_takes<true>(p, nullptr, d.icase, 0, shape, handled);
        return handled ? shape.next : nullptr;
    }
    if (*p == '\\' && d.escape)
        return p[1] != 0 && !(d.pathname && p[1] == '/') ? p + 2 : nullptr;
    return *p == '/' && d.pathname ? nullptr : p + 1;
}

// "*x*" after the head, stars at p: the element sought in one scan of the
// rest of the subject (of its component under PATHNAME), as the flat
// matcher would, but with the pattern measured no further than x. False in
// `handled` for any other rest of the pattern.
inline bool element_between_stars(const bracket_byte *s, std::size_t pos, bool leading, const bracket_byte *p,
                                  const Dialect &d, bool &handled) {
    handled = false;
    while (*p == '*')
        ++p;
    const bracket_byte *const next = simple_element_end(p, d);
    if (next == nullptr || *next != '*' || !only_stars(next))
        return false;
    handled = true;
    if (leading && s[pos] == '.')
        return false;
    const std::size_t n = pos + std::strlen(reinterpret_cast<const char *>(s + pos));
    std::size_t component_end = n;
    if (d.pathname) {
        const void *slash = std::memchr(s + pos, '/', n - pos);
        if (slash != nullptr)
            component_end = static_cast<std::size_t>(static_cast<const bracket_byte *>(slash) - s);
    }
    return element_between_last_stars(s, n, pos, component_end, p, next, d);
}

// The NUL-terminated subject s against the NUL-terminated pattern p.
inline bool terminated_match(const bracket_byte *s, const bracket_byte *p, const Dialect &d) {
    std::size_t pos = 0;
    bool leading = d.period;
    for (;; ++p, ++pos) {
        const bracket_byte c = *p;
        if (c == 0)
            return s[pos] == 0 || (d.leading_dir && s[pos] == '/');
        if (c == '*') {
            if (only_stars(p))
                return stars_take_rest(s, pos, leading, d);
            bool handled;
            const bool found = element_between_stars(s, pos, leading, p, d, handled);
            if (handled)
                return found;
            break;
        }
        const bracket_byte b = s[pos];
        if (b == 0)
            return false; // every element of a head takes one byte
        if (c == '[' && d.classes) {
            BracketShape shape;
            bool handled;
            const bool taken = plain_bracket_takes<true>(p, nullptr, d.icase, b, shape, handled);
            if (!handled)
                break;
            if (!taken || (d.pathname && b == '/') || (leading && b == '.'))
                return false;
            p = shape.next - 1;
        } else if (c == '?') {
            if ((d.pathname && b == '/') || (leading && b == '.'))
                return false;
        } else if (c == '\\' && d.escape) {
            if (p[1] == 0)
                return false; // a trailing backslash matches nothing
            ++p;
            if (dialect_fold(d, b) != dialect_fold(d, *p))
                return false;
            if (d.pathname && b == '/') {
                leading = d.period; // an escaped '/' separates components as '/' does
                continue;
            }
        } else if (c == '/' && d.pathname) {
            if (b != '/')
                return false;
            leading = d.period;
            continue;
        } else if (dialect_fold(d, b) != dialect_fold(d, c)) {
            return false;
        }
        leading = false;
    }
    const std::size_t rest = std::strlen(reinterpret_cast<const char *>(p));
    return dialect_match_flat_from<true>(s, 0, p, rest, d, pos, leading);
}

} // namespace strmatch_detail

#endif
