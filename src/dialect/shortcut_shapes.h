// The shapes of what follows a star that a NUL-terminated pattern decides
// without the flat matcher, with one measure of the subject at most: "*x*"
// (one element between stars that end the pattern), a star then a last
// segment of plain elements ("*.[ch]"), and under PATHNAME a star that a
// '/' follows ("src/*/x").
//
// Why none loses an answer: they are the placements of plain/algorithm.h
// where the leftmost place is the only one to try. A last star takes the
// rest (of the component under PATHNAME), so "*x*" matches where x takes
// any byte of the reach, its leftmost place being as good as any; a last
// segment has a fixed length and must end at the subject's end, so it has
// one place; a star before a '/' can end only at the component's end.
#ifndef STRMATCH_DIALECT_SHORTCUT_SHAPES_H
#define STRMATCH_DIALECT_SHORTCUT_SHAPES_H

#include "dialect/byte_ranges.h"
#include "dialect/flat.h"
#include "dialect/in_place.h"

#include <cstring>

namespace strmatch_detail {

// The longest plain bracket expression whose members may fit in the ranges
// of a ByteRanges, with room for reversed ranges, which hold nothing.
constexpr std::ptrdiff_t kShortBracket = 32;

// simple_element_end, which also gives the element's bytes as `ranges`
// (`ranged` true) where they are read straight from the pattern: for a
// literal, or a plain bracket expression that is not negated, without
// ICASE and, under PATHNAME, with no range that holds '/' (which it must
// not match).
inline const byte *read_simple_element(const byte *p, const Dialect &d, ByteRanges &ranges, bool &ranged) {
    ranged = false;
    if (*p != '[' || !d.classes) {
        ranged = !d.icase && *p != '?' && !(*p == '\\' && d.escape) && !(*p == '/' && d.pathname) && ranges.add(*p, *p);
        return simple_element_end(p, d);
    }
    RangesSink sink(ranges);
    BracketShape shape;
    if (!plain_bracket_read<true>(p, nullptr, d.icase, sink, shape))
        return nullptr;
    ranged = !d.icase && !shape.negated && sink.fits() && !(d.pathname && ranges.has('/'));
    return shape.next;
}

// The part of s[pos, n) that a star may take: under PATHNAME up to the next
// '/'.
inline std::size_t star_reach(const byte *s, std::size_t pos, std::size_t n, const Dialect &d) {
    if (!d.pathname)
        return n;
    const void *slash = std::memchr(s + pos, '/', n - pos);
    return slash != nullptr ? static_cast<std::size_t>(static_cast<const byte *>(slash) - s) : n;
}

enum class Decided { No, Yes, Open };

// The search of "*x*" where x is read as the flat matcher reads it: out of
// line, so that the ranges' search, the common case, needs no frame for
// that reader's state.
STRMATCH_NOINLINE inline bool element_between_stars_read(const byte *s, std::size_t n, std::size_t pos,
                                                         std::size_t reach, const byte *x, const byte *after_x,
                                                         const Dialect &d) {
    UnclosedBrackets unclosed(after_x, d.escape);
    return element_between_last_stars(s, n, pos, reach, x, after_x, d, unclosed);
}

// "*x*" at place.p (its first star): x sought in one scan of the rest of
// the subject (of its component under PATHNAME), as the flat matcher does,
// the pattern measured no further than x; Open for any other pattern.
inline Decided element_between_stars(const byte *s, const TerminatedPlace &place, const byte *x, const byte *after_x,
                                     const Dialect &d) {
    if (*after_x != '*' || !only_stars_to_nul(after_x) || (*x == '\\' && d.pathname && x[1] == '/') ||
        (*x == '/' && d.pathname))
        return Decided::Open;
    if (place.leading && s[place.pos] == '.')
        return Decided::No;
    const std::size_t pos = place.pos, n = pos + measure(s + pos);
    const std::size_t reach = star_reach(s, pos, n, d);
    if (reach != n && !d.leading_dir)
        return Decided::No;
    // Four ranges take at most fourteen bytes of a bracket expression: a
    // longer one is not read a third time for them.
    ByteRanges ranges;
    bool ranged = false;
    if (after_x - x <= kShortBracket)
        read_simple_element(x, d, ranges, ranged);
    if (ranged)
        return ranges.any_in(s + pos, reach - pos) ? Decided::Yes : Decided::No;
    return element_between_stars_read(s, n, pos, reach, x, after_x, d) ? Decided::Yes : Decided::No;
}

// The elements of a last segment kept for a second look: as many as a
// short one holds.
constexpr std::size_t kKeptElements = 16;

// Whether the element at q is a '/' that separates components.
inline bool is_slash_element(const byte *q, const Dialect &d) {
    return d.pathname && (*q == '/' || (*q == '\\' && d.escape && q[1] == '/'));
}

// A star at place.p followed by a last segment of elements that the plain
// reader takes ("*.[ch]", "*/x?"): the segment has one place, at the
// subject's end. The subject is measured first, so that each element, as
// it is read, is tested against the last byte: the last element's answer,
// where most subjects differ, is known when the segment is. Then, where the
// segment is short and holds no '/' (so that none of its places is a
// leading one, where that answer is exact), each other element is tested
// against its own byte, back from the last; otherwise the whole segment is
// matched in place from its first element (which also follows the leading
// places after a '/'). Open for any other pattern, and under LEADING_DIR,
// where the segment may end before a '/'.
inline Decided star_then_last_segment(const byte *s, const TerminatedPlace &place, const Dialect &d) {
    if (d.leading_dir)
        return Decided::Open;
    const byte *segment = place.p;
    while (*segment == '*')
        ++segment;
    const std::size_t pos = place.pos, n = pos + measure(s + pos);
    const byte final_byte = n > pos ? s[n - 1] : 0;
    bool taken = false, slashes = false;
    const byte *starts[kKeptElements];
    std::size_t len = 0;
    for (const byte *q = segment; *q != 0; ++len) {
        if (len < kKeptElements)
            starts[len] = q;
        slashes = slashes || is_slash_element(q, d);
        if (*q == '*' || (q = element_end_taking(q, final_byte, d, taken)) == nullptr)
            return Decided::Open;
    }
    if ((place.leading && s[pos] == '.') || n - pos < len || !taken || star_reach(s, pos, n - len, d) != n - len)
        return Decided::No;
    if (!slashes && len <= kKeptElements) {
        for (std::size_t i = len - 1; i-- > 0;) {
            bool element_takes = false;
            element_end_taking(starts[i], s[n - len + i], d, element_takes);
            if (!element_takes)
                return Decided::No;
        }
        return Decided::Yes;
    }
    TerminatedPlace at_end{segment, n - len, false};
    return match_in_place(s, at_end, d) == InPlace::Matched ? Decided::Yes : Decided::No;
}

// Under PATHNAME a star that a '/' follows ("src/*/x") takes the rest of
// its component, no more and no less: the place moves past the subject's
// next '/', or to a nullptr pattern where there is none. False, leaving
// the place, for any other star.
inline bool star_then_slash(const byte *s, TerminatedPlace &place, const Dialect &d) {
    if (!d.pathname)
        return false;
    const byte *x = place.p;
    while (*x == '*')
        ++x;
    if (*x != '/')
        return false;
    const char *slash = std::strchr(reinterpret_cast<const char *>(s + place.pos), '/');
    if (slash == nullptr || (place.leading && s[place.pos] == '.')) {
        place.p = nullptr;
        return true;
    }
    const std::size_t at = static_cast<std::size_t>(reinterpret_cast<const byte *>(slash) - s);
    place = TerminatedPlace{x + 1, at + 1, d.period};
    return true;
}

} // namespace strmatch_detail

#endif
