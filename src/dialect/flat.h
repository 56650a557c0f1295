// The dialect match of one subject against one pattern, without globstar,
// in the order of glibc's fnmatch and with its answers: the head at the
// subject's start, then each star's following piece (the elements up to the
// next star) at its leftmost place, never revisited.
//
// Why the leftmost place stays safe: every element of a piece matches one
// byte, so a piece has a fixed length, and the argument of plain/algorithm.h
// holds as it is. Under PATHNAME a star never absorbs a '/': a piece that
// follows it starts before the next '/' of the subject, and one that starts
// with '/' starts at that '/'; every placement of a piece that holds a '/'
// ends at the same place, and one without a '/' stays in the star's
// component, so moving it left keeps every later piece in reach.
//
// glibc takes the '?' right after a star at the star's place, and then
// checks a bracket expression that starts the piece tried right there as if
// it stood at the star's place ("*?[.]" misses "x." under PERIOD): here only
// a place at the subject's or a component's start is leading.
//
// Time: the head and each piece are read once; a piece is then tried at
// successive places, each try costing at most its length, so the whole
// match is O(n * k + m), k the longest piece (at most 64 elements: linear),
// and O(n * m) at worst. The first kCachedElements elements of a piece are
// kept read on the stack (about 3 KiB), so a bracket expression among them
// is turned into its set once per search however many places are tried; a
// later one is read again at each place, within the O(n * m) bound. The
// head, and a last piece, which has one place, are matched where they
// stand, their bracket expressions tested for the one byte.
#ifndef STRMATCH_DIALECT_FLAT_H
#define STRMATCH_DIALECT_FLAT_H

#include "core/blocks.h"
#include "dialect/byte_ranges.h"
#include "dialect/elements.h"

namespace strmatch_detail {

constexpr std::size_t kCachedElements = 64;

// A search of a set as ranges pays for reading the ranges out of the set
// from a few bytes of subject on.
constexpr std::size_t kRangesPayOff = 4;

// The fixed piece from `begin` up to the next star or the pattern's end.
class DialectPiece {
  public:
    DialectPiece(const bracket_byte *begin, const bracket_byte *end, const Dialect &d) : end_(end), d_(d) {
        const bracket_byte *p = begin;
        Element beyond;
        while (p != end && *p != '*') {
            if (len_ == kCachedElements)
                rest_ = p;
            Element &e = len_ < kCachedElements ? cache_[len_] : beyond;
            read_element_into(e, p, end, d);
            last_slash_ = e.kind == ElementKind::Slash;
            p = e.next;
            ++len_;
        }
        stop_ = p;
    }

    std::size_t length() const { return len_; }
    bool final() const { return stop_ == end_; }
    const bracket_byte *stop() const { return stop_; }
    bool leads_after() const { return last_slash_ && d_.period; }
    const Element &first() const { return cache_[0]; }

    // Whether the piece matches s[q, q + length()), the bytes being there.
    bool matches_at(const bracket_byte *s, bool first_leading) const {
        bool leading = first_leading;
        const std::size_t cached = len_ < kCachedElements ? len_ : kCachedElements;
        for (std::size_t i = 0; i < cached; ++i) {
            if (!element_takes(cache_[i], s[i], leading, d_))
                return false;
            leading = leads(cache_[i], d_);
        }
        const bracket_byte *p = rest_;
        for (std::size_t i = cached; i < len_; ++i) {
            const Element e = read_element(p, end_, d_);
            if (!element_takes(e, s[i], leading, d_))
                return false;
            leading = leads(e, d_);
            p = e.next;
        }
        return true;
    }

  private:
    const bracket_byte *end_;
    const Dialect &d_;
    const bracket_byte *stop_ = nullptr;
    const bracket_byte *rest_ = nullptr; // the first element not cached
    std::size_t len_ = 0;
    bool last_slash_ = false;
    Element cache_[kCachedElements];
};

// The first place in [from, to) where the piece's first element takes the
// subject byte: a literal is found with memchr, anything else is tested.
inline std::size_t next_candidate(const Element &e, const bracket_byte *s, std::size_t from, std::size_t to,
                                  const Dialect &d) {
    if (e.kind == ElementKind::Literal && !(d.icase && static_cast<unsigned>(e.literal - 'a') < 26u)) {
        const void *hit = from < to ? std::memchr(s + from, e.literal, to - from) : nullptr;
        return hit != nullptr ? static_cast<std::size_t>(static_cast<const bracket_byte *>(hit) - s) : to;
    }
    if (e.kind == ElementKind::Set)
        return from < to ? e.set.find_first(s, from, to) : to;
    while (from < to && !element_takes(e, s[from], false, d))
        ++from;
    return from;
}

struct PiecePlace {
    const bracket_byte *stop; // the star after the piece; end if none, nullptr if no place
    std::size_t after;        // just past the piece in the subject
    bool leading;             // the place after it is leading
};

// The piece at p at its leftmost place in s[from, component_end) (the last
// piece, under LEADING_DIR, also ending at the end or before a '/'). Out of
// line: its cache of elements needs a stack frame that the matches decided
// before a star do without.
STRMATCH_NOINLINE inline PiecePlace place_piece(const bracket_byte *s, std::size_t n, std::size_t from,
                                                std::size_t component_end, const bracket_byte *p,
                                                const bracket_byte *end, const Dialect &d) {
    const DialectPiece piece(p, end, d);
    const std::size_t len = piece.length();
    for (std::size_t q = from;; ++q) {
        q = next_candidate(piece.first(), s, q, component_end, d);
        if (q == component_end || n - q < len)
            return PiecePlace{nullptr, 0, false};
        if (!piece.matches_at(s + q, false))
            continue;
        if (!piece.final() || q + len == n || s[q + len] == '/')
            return PiecePlace{piece.stop(), q + len, piece.leads_after()};
    }
}

struct PieceCount {
    std::size_t len;          // elements
    bool final;               // no star follows
    bool invalid;             // a malformed bracket expression: it matches nothing
    const bracket_byte *stop; // the star after it, or the end
};

// The elements of the piece at p, counted without reading any into a set.
inline PieceCount count_piece(const bracket_byte *p, const bracket_byte *end, const Dialect &d) {
    PieceCount count{0, false, false, end};
    for (; p != end && *p != '*'; ++count.len) {
        if (*p == '[' && d.classes) {
            BracketShape shape;
            bracket_takes(p, end, d.icase, d.escape, 0, shape);
            if (shape.invalid) {
                count.invalid = true;
                return count;
            }
            p = shape.next;
        } else {
            p += *p == '\\' && d.escape && end - p > 1 ? 2 : 1;
        }
    }
    count.final = p == end;
    count.stop = p;
    return count;
}

// Whether only stars are left in [p, end).
inline bool only_stars(const bracket_byte *p, const bracket_byte *end) {
    while (p != end && *p == '*')
        ++p;
    return p == end;
}

// "*x*": one element between stars that end the pattern. A last star takes
// the rest of the component, so the element is sought anywhere in
// s[pos, component_end), which must reach the subject's end unless
// LEADING_DIR: one scan, no piece to place.
inline bool element_between_last_stars(const bracket_byte *s, std::size_t n, std::size_t pos, std::size_t component_end,
                                       const bracket_byte *p, const bracket_byte *end, const Dialect &d) {
    if (component_end != n && !d.leading_dir)
        return false;
    const Element e = read_element(p, end, d);
    ByteRanges ranges;
    if (e.kind == ElementKind::Set && component_end - pos >= kRangesPayOff && ranges.assign(e.set))
        return ranges.any_in(s + pos, component_end - pos);
    return next_candidate(e, s, pos, component_end, d) < component_end;
}

// The subject is s[0, n), or with kTerminated the NUL-terminated s, whose
// length is first needed, and found, at a star (n is then ignored): a match
// that fails before any star then reads no more of the subject than glibc.
// The match goes on from subject place `pos`, where the pattern p[0, m)
// is left to match, `leading` telling whether pos is a leading place: a
// caller that has matched a head itself hands over there.
template <bool kTerminated = false>
bool dialect_match_flat_from(const bracket_byte *s, std::size_t n, const bracket_byte *p, std::size_t m,
                             const Dialect &d, std::size_t pos, bool leading) {
    if (kTerminated)
        n = ~std::size_t{0};
    const bracket_byte *const end = p + m;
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
            const bracket_byte c = *p, b = s[pos];
            if (c == '[' && d.classes) {
                BracketShape shape;
                if ((d.pathname && b == '/') || (leading && b == '.') ||
                    !bracket_takes(p, end, d.icase, d.escape, b, shape))
                    return false;
                p = shape.next;
            } else if (c == '?') {
                if ((d.pathname && b == '/') || (leading && b == '.'))
                    return false;
                ++p;
            } else if ((c == '\\' && d.escape) || (c == '/' && d.pathname)) {
                const Element e = read_element(p, end, d);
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
            next_slash = slash != nullptr ? static_cast<std::size_t>(static_cast<const bracket_byte *>(slash) - s) : n;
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

        // A last piece must end at the subject's end: it has one place, where
        // it is matched in place.
        const PieceCount count = count_piece(p, end, d);
        if (count.invalid)
            return false;
        if (count.len == 1 && !count.final && only_stars(count.stop, end))
            return element_between_last_stars(s, n, pos, component_end, p, end, d);
        if (count.final && !d.leading_dir) {
            if (n - pos < count.len || n - count.len >= component_end)
                return false;
            pos = n - count.len;
            leading = false;
            continue;
        }
        const PiecePlace place = place_piece(s, n, pos, component_end, p, end, d);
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
bool dialect_match_flat(const bracket_byte *s, std::size_t n, const bracket_byte *p, std::size_t m, const Dialect &d) {
    return dialect_match_flat_from<kTerminated>(s, n, p, m, d, 0, d.period);
}

} // namespace strmatch_detail

#endif
