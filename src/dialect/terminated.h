// A NUL-terminated dialect pattern against a NUL-terminated subject, as
// strmatch_fnmatch gets them, with neither string measured where that can
// be helped: the head (the elements before the first star) is matched in
// place, which decides most subjects on their first bytes; a head followed
// by stars only, by "*x*", or by a star and a last segment of plain elements
// ("*.[ch]") is decided here with one measure of the subject at most.
// Whatever else follows (more stars and segments, a bracket expression with a
// class, an escape or no closing ']'), the flat matcher takes over at the
// place reached.
//
// Each byte of the pattern is read at most twice and each of the subject's
// at most twice (a measure and a compare): linear, no recursion, no
// allocation.
#ifndef STRMATCH_DIALECT_TERMINATED_H
#define STRMATCH_DIALECT_TERMINATED_H

#include "dialect/flat.h"
#include "dialect/in_place.h"
#include "dialect/shortcut_shapes.h"

#include <cstring>

namespace strmatch_detail {

// The rest of the match, from a place that the in-place match could not
// pass: out of line, so that the calls decided in place keep a small frame.
STRMATCH_NOINLINE inline bool hand_over(const byte *s, const TerminatedPlace &place, const Dialect &d) {
    return dialect_match_flat_from<true>(s, 0, place.p, measure(place.p), d, place.pos, place.leading);
}

// The NUL-terminated subject s against the NUL-terminated pattern p.
inline bool terminated_match(const byte *s, const byte *p, const Dialect &d) {
    TerminatedPlace place{p, 0, d.period};
    for (;;) {
        switch (match_in_place(s, place, d)) {
        case InPlace::Matched:
            return true;
        case InPlace::Failed:
            return false;
        case InPlace::HandOver:
            return hand_over(s, place, d);
        case InPlace::AtStar:
            break;
        }
        if (!star_then_slash(s, place, d))
            break;
        if (place.p == nullptr)
            return false;
    }
    if (only_stars_to_nul(place.p)) {
        // The star takes the rest, under PATHNAME the rest of a last
        // component (or with LEADING_DIR of any).
        if (place.leading && s[place.pos] == '.')
            return false;
        return !d.pathname || d.leading_dir ||
               std::strchr(reinterpret_cast<const char *>(s + place.pos), '/') == nullptr;
    }
    // Which of the two shapes it may be is told by what follows the first
    // element after the stars: trying "*x*" on a pattern of the other shape
    // would cost most of a search's set-up.
    const byte *x = place.p;
    while (*x == '*')
        ++x;
    const byte *const after_x = simple_element_end(x, d);
    const Decided decided = after_x != nullptr && *after_x == '*' ? element_between_stars(s, place, x, after_x, d)
                                                                  : star_then_last_segment(s, place, d);
    if (decided != Decided::Open)
        return decided == Decided::Yes;
    return hand_over(s, place, d);
}

} // namespace strmatch_detail

#endif
