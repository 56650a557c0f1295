// A NUL-terminated dialect pattern against a NUL-terminated subject, as
// strmatch_fnmatch gets them, with neither string measured where that can
// be helped: the head (the elements before the first star) is matched in
// place, which decides most subjects on their first bytes; a head followed
// by stars only, by "*x*", or by a star and a last piece of plain elements
// ("*.[ch]") is decided here with one measure of the subject at most.
// Whatever else follows (more stars and pieces, a bracket expression with a
// class, an escape or no closing ']'), the flat matcher takes over at the
// place reached.
//
// Each byte of the pattern is read at most twice and each of the subject's
// at most twice (a measure and a compare): linear, no recursion, no
// allocation.
#ifndef STRMATCH_DIALECT_TERMINATED_H
#define STRMATCH_DIALECT_TERMINATED_H

#include "dialect/flat.h"

#include <cstring>

namespace strmatch_detail {

inline std::size_t measure(const bracket_byte *s) { return std::strlen(reinterpret_cast<const char *>(s)); }

inline bool only_stars(const bracket_byte *p) {
    while (*p == '*')
        ++p;
    return *p == 0;
}

// Where the match stands: the pattern left, the subject place, and whether
// that place is leading.
struct TerminatedPlace {
    const bracket_byte *p;
    std::size_t pos;
    bool leading;
};

enum class InPlace { Matched, Failed, AtStar, HandOver };

// Matches the elements at place.p one subject byte each, up to a star, the
// pattern's NUL (then Matched or Failed, the subject having to end there,
// or with LEADING_DIR at a '/') or a bracket expression that the plain
// reader does not take (HandOver); `place` is left where it stopped.
inline InPlace match_in_place(const bracket_byte *s, TerminatedPlace &place, const Dialect &d) {
    const bracket_byte *p = place.p;
    std::size_t pos = place.pos;
    bool leading = place.leading;
    InPlace result;
    for (;; ++p, ++pos) {
        const bracket_byte c = *p;
        if (c == 0) {
            result = s[pos] == 0 || (d.leading_dir && s[pos] == '/') ? InPlace::Matched : InPlace::Failed;
            break;
        }
        if (c == '*') {
            result = InPlace::AtStar;
            break;
        }
        const bracket_byte b = s[pos];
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
inline const bracket_byte *simple_element_end(const bracket_byte *p, const Dialect &d) {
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

// The members of a plain bracket expression as ranges, while they fit.
class RangesSink {
  public:
    explicit RangesSink(ByteRanges &ranges) : ranges_(ranges) {}
    void folded(bracket_byte c) { fits_ = fits_ && ranges_.add(c, c); }
    void range(bracket_byte low, bracket_byte high) { fits_ = fits_ && (low > high || ranges_.add(low, high)); }
    bool fits() const { return fits_; }

  private:
    ByteRanges &ranges_;
    bool fits_ = true;
};

// The longest plain bracket expression whose members may fit in the ranges
// of a ByteRanges, with room for reversed ranges, which hold nothing.
constexpr std::ptrdiff_t kShortBracket = 32;

// simple_element_end, which also gives the element's bytes as `ranges`
// (`ranged` true) where they are read straight from the pattern: for a
// literal, or a plain bracket expression that is not negated, without
// ICASE and, under PATHNAME, with no range that holds '/' (which it must
// not match).
inline const bracket_byte *read_simple_element(const bracket_byte *p, const Dialect &d, ByteRanges &ranges,
                                               bool &ranged) {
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
inline std::size_t star_reach(const bracket_byte *s, std::size_t pos, std::size_t n, const Dialect &d) {
    if (!d.pathname)
        return n;
    const void *slash = std::memchr(s + pos, '/', n - pos);
    return slash != nullptr ? static_cast<std::size_t>(static_cast<const bracket_byte *>(slash) - s) : n;
}

enum class Decided { No, Yes, Open };

// "*x*" at place.p (its first star): x sought in one scan of the rest of
// the subject (of its component under PATHNAME), as the flat matcher does,
// the pattern measured no further than x; Open for any other pattern.
inline Decided element_between_stars(const bracket_byte *s, const TerminatedPlace &place, const bracket_byte *x,
                                     const bracket_byte *after_x, const Dialect &d) {
    if (*after_x != '*' || !only_stars(after_x) || (*x == '\\' && d.pathname && x[1] == '/') ||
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
    return element_between_last_stars(s, n, pos, reach, x, after_x, d) ? Decided::Yes : Decided::No;
}

// Where the element at p ends, as simple_element_end gives it, and in
// `taken` whether it takes the one subject byte b at a place that is not
// leading: a superset of what it takes at a leading place, and exact
// elsewhere. One read of the element gives both.
inline const bracket_byte *element_end_taking(const bracket_byte *p, bracket_byte b, const Dialect &d, bool &taken) {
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

// A star at place.p followed by a last piece of elements that the plain
// reader takes ("*.[ch]", "*/x?"): the piece has one place, at the
// subject's end. The subject is measured first, so that each element, as
// it is read, is tested against the last byte: the last element's answer,
// where most subjects differ, is known when the piece is. Only then is the
// whole piece matched in place from its first element (which also follows
// the leading places after a '/'). Open for any other pattern, and under
// LEADING_DIR, where the piece may end before a '/'.
inline Decided star_then_last_piece(const bracket_byte *s, const TerminatedPlace &place, const Dialect &d) {
    if (d.leading_dir)
        return Decided::Open;
    const bracket_byte *piece = place.p;
    while (*piece == '*')
        ++piece;
    const std::size_t pos = place.pos, n = pos + measure(s + pos);
    const bracket_byte final_byte = n > pos ? s[n - 1] : 0;
    bool taken = false;
    std::size_t len = 0;
    for (const bracket_byte *q = piece; *q != 0; ++len) {
        if (*q == '*' || (q = element_end_taking(q, final_byte, d, taken)) == nullptr)
            return Decided::Open;
    }
    if ((place.leading && s[pos] == '.') || n - pos < len || !taken || star_reach(s, pos, n - len, d) != n - len)
        return Decided::No;
    TerminatedPlace at_end{piece, n - len, false};
    return match_in_place(s, at_end, d) == InPlace::Matched ? Decided::Yes : Decided::No;
}

// The rest of the match, from a place that the in-place match could not
// pass: out of line, so that the calls decided in place keep a small frame.
STRMATCH_NOINLINE inline bool hand_over(const bracket_byte *s, const TerminatedPlace &place, const Dialect &d) {
    return dialect_match_flat_from<true>(s, 0, place.p, measure(place.p), d, place.pos, place.leading);
}

// Under PATHNAME a star that a '/' follows ("src/*/x") takes the rest of
// its component, no more and no less: the place moves past the subject's
// next '/', or to a nullptr pattern where there is none. False, leaving
// the place, for any other star.
inline bool star_then_slash(const bracket_byte *s, TerminatedPlace &place, const Dialect &d) {
    if (!d.pathname)
        return false;
    const bracket_byte *x = place.p;
    while (*x == '*')
        ++x;
    if (*x != '/')
        return false;
    const char *slash = std::strchr(reinterpret_cast<const char *>(s + place.pos), '/');
    if (slash == nullptr || (place.leading && s[place.pos] == '.')) {
        place.p = nullptr;
        return true;
    }
    const std::size_t at = static_cast<std::size_t>(reinterpret_cast<const bracket_byte *>(slash) - s);
    place = TerminatedPlace{x + 1, at + 1, d.period};
    return true;
}

// The NUL-terminated subject s against the NUL-terminated pattern p.
inline bool terminated_match(const bracket_byte *s, const bracket_byte *p, const Dialect &d) {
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
    if (only_stars(place.p)) {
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
    const bracket_byte *x = place.p;
    while (*x == '*')
        ++x;
    const bracket_byte *const after_x = simple_element_end(x, d);
    const Decided decided = after_x != nullptr && *after_x == '*' ? element_between_stars(s, place, x, after_x, d)
                                                                  : star_then_last_piece(s, place, d);
    if (decided != Decided::Open)
        return decided == Decided::Yes;
    return hand_over(s, place, d);
}

} // namespace strmatch_detail

#endif
