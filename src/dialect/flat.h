// The dialect match of one subject against one pattern, without globstar,
// in the order of glibc's fnmatch and with its answers: the head at the
// subject's start, then each star's following segment (segment.h) at its
// leftmost place, never revisited.
//
// Why the leftmost place stays safe: every element of a segment matches one
// byte, so a segment has a fixed length, and the argument of plain/algorithm.h
// holds as it is. Under PATHNAME a star never absorbs a '/': a segment that
// follows it starts before the next '/' of the subject, and one that starts
// with '/' starts at that '/'; every placement of a segment that holds a '/'
// ends at the same place, and one without a '/' stays in the star's
// component, so moving it left keeps every later segment in reach.
//
// glibc takes the '?' right after a star at the star's place, and then
// checks a bracket expression that starts the segment tried right there as if
// it stood at the star's place ("*?[.]" misses "x." under PERIOD): here only
// a place at the subject's or a component's start is leading.
//
// Time: the head and each segment are read once; a segment is then tried at
// successive places, each try costing at most its length, so the whole
// match is O(n * k + m), k the longest segment (at most 64 elements: linear),
// and O(n * m) at worst. The head, and a last segment, which has one place,
// are matched where they stand, their bracket expressions tested for the
// one byte.
#ifndef STRMATCH_DIALECT_FLAT_H
#define STRMATCH_DIALECT_FLAT_H

#include "core/blocks.h"
#include "dialect/byte_ranges.h"
#include "dialect/elements.h"
#include "dialect/segment.h"

namespace strmatch_detail {

// A search of a set as ranges pays for reading the ranges out of the set
// from a few bytes of subject on.
constexpr std::size_t kRangesPayOff = 4;

// Whether only stars are left in [p, end).
inline bool only_stars_in(const byte *p, const byte *end) {
    while (p != end && *p == '*')
        ++p;
    return p == end;
}

// "*x*": one element between stars that end the pattern. A last star takes
// the rest of the component, so the element is sought anywhere in
// s[pos, component_end), which must reach the subject's end unless
// LEADING_DIR: one scan, no segment to place.
inline bool element_between_last_stars(const byte *s, std::size_t n, std::size_t pos, std::size_t component_end,
                                       const byte *p, const byte *end, const Dialect &d, UnclosedBrackets &unclosed) {
    if (component_end != n && !d.leading_dir)
        return false;
    const Element e = read_element(p, end, d, unclosed);
    ByteRanges ranges;
    if (e.kind == ElementKind::Set && component_end - pos >= kRangesPayOff && ranges.assign(e.set))
        return ranges.any_in(s + pos, component_end - pos);
    return first_place_taking(e, s, pos, component_end, d) < component_end;
}

// The subject is s[0, n), or with kTerminated the NUL-terminated s, whose
// length is first needed, and found, at a star (n is then ignored): a match
// that fails before any star then reads no more of the subject than glibc.
// The match goes on from subject place `pos`, where the pattern p[0, m)
// is left to match, `leading` telling whether pos is a leading place: a
// caller that has matched a head itself hands over there.
template <bool kTerminated = false>
bool dialect_match_flat_from(const byte *s, std::size_t n, const byte *p, std::size_t m, const Dialect &d,
                             std::size_t pos, bool leading) {
    if (kTerminated)
        n = ~std::size_t{0};
    const byte *const end = p + m;
    UnclosedBrackets unclosed(end, d.escape);
    // Under PATHNAME, the first '/' at or after pos (n if none): found again
    // only once pos has passed it, so that the stars of one component cost
    // one scan of it between them.
    std::size_t next_slash = 0;
    bool slash_known = false;
    for (;;) {
        // Elements matched in place, up to a star: a bracket expression here
        // is met once, so it is tested for the one byte, not made a set.
        while (p != end && *p != '*') {
            if (kTerminated ? s[pos] == 0 : pos == n)
                return false;
            const byte c = *p, b = s[pos];
            if (c == '[' && d.classes) {
                BracketShape shape;
                if ((d.pathname && b == '/') || (leading && b == '.') ||
                    !bracket_takes(p, end, d.icase, d.escape, b, shape, unclosed))
                    return false;
                p = shape.next;
            } else if (c == '?') {
                if ((d.pathname && b == '/') || (leading && b == '.'))
                    return false;
                ++p;
            } else if ((c == '\\' && d.escape) || (c == '/' && d.pathname)) {
                const Element e = read_element(p, end, d, unclosed);
                if (!element_takes(e, b, leading, d))
                    return false;
                leading = leads(e, d);
                p = e.next;
                ++pos;
                continue;
            } else {
                if (dialect_fold(d, b) != dialect_fold(d, c))
                    return false;
                ++p;
            }
            leading = false;
            ++pos;
        }
        if (p == end)
            return (kTerminated ? s[pos] == 0 : pos == n) || (d.leading_dir && s[pos] == '/');
        if (kTerminated && n == ~std::size_t{0})
            n = pos + std::strlen(reinterpret_cast<const char *>(s + pos));

        // A star, with the stars and '?' that follow it.
        if (leading && pos < n && s[pos] == '.')
            return false;
        for (; p != end && (*p == '*' || *p == '?'); ++p) {
            if (*p == '?') {
                if (pos == n || (d.pathname && s[pos] == '/'))
                    return false;
                ++pos;
            }
        }
        if (d.pathname && (!slash_known || next_slash < pos)) {
            const void *slash = std::memchr(s + pos, '/', n - pos);
            next_slash = slash != nullptr ? static_cast<std::size_t>(static_cast<const byte *>(slash) - s) : n;
            slash_known = true;
        }
        const std::size_t component_end = d.pathname ? next_slash : n;
        if (p == end)
            return component_end == n || d.leading_dir;
        if (d.pathname && (*p == '/' || (d.escape && *p == '\\' && end - p > 1 && p[1] == '/'))) {
            // The star takes the rest of the component; the '/' is matched
            // in place, with what follows.
            if (component_end == n)
                return false;
            pos = component_end;
            leading = false;
            continue;
        }

        // A last segment must end at the subject's end: it has one place, where
        // it is matched in place.
        // The segment is read twice from here, counted and then placed.
        unclosed.mark(p);
        const SegmentCount count = count_segment(p, end, d, unclosed);
        if (count.invalid)
            return false;
        if (count.len == 1 && !count.final && only_stars_in(count.stop, end))
            return element_between_last_stars(s, n, pos, component_end, p, end, d, unclosed);
        if (count.final && !d.leading_dir) {
            if (n - pos < count.len || n - count.len >= component_end)
                return false;
            pos = n - count.len;
            leading = false;
            continue;
        }
        const SegmentPlace place = place_segment(s, n, pos, component_end, p, end, d, unclosed);
        if (place.stop == nullptr)
            return false;
        if (place.stop == end)
            return true;
        pos = place.after;
        p = place.stop;
        leading = place.leading;
    }
}

template <bool kTerminated = false>
bool dialect_match_flat(const byte *s, std::size_t n, const byte *p, std::size_t m, const Dialect &d) {
    return dialect_match_flat_from<kTerminated>(s, n, p, m, d, 0, d.period);
}

} // namespace strmatch_detail

#endif
