// The match, and the argument that it is right.
//
// A pattern is a head, middle segments and a tail, separated by runs of '*':
//
//     head * seg1 * seg2 * ... * segk * tail
//
// Any of them may be empty. The head must match at the subject's start and
// the tail at its end; each middle segment must match somewhere between, in
// order, without overlap. That is the whole of the match procedure: a '*'
// absorbs any run, so all that matters is that the fixed pieces fit.
//
// Each middle segment is taken at its leftmost place after the previous one,
// and no choice is ever revisited. That choice is always safe: given any
// match, moving a segment left to its leftmost place only shortens the run
// absorbed by the star before it and lengthens the one after it, and every
// later segment still fits where it was. So one left-to-right pass decides,
// with no recursion, no allocation and no backtracking into earlier stars.
// Each search (search.h) is linear in the text it reads, and each reads only
// from the end of the previous segment on, so the whole pass is linear
// whenever every segment's search is.
#ifndef STRMATCH_PLAIN_ALGORITHM_H
#define STRMATCH_PLAIN_ALGORITHM_H

#include "plain/compare.h"
#include "plain/search.h"

namespace strmatch_detail {

// Length of a middle segment: a star is known to follow it before `tail`.
// Short segments, the common case, are cheaper to walk than a library call.
constexpr std::size_t kWalkedSegment = 16;

inline std::size_t segment_length(const byte *seg, const byte *tail) {
    for (std::size_t len = 0; len < kWalkedSegment; ++len)
        if (seg[len] == '*')
            return len;
    const void *star = std::memchr(seg + kWalkedSegment, '*', static_cast<std::size_t>(tail - seg) - kWalkedSegment);
    return static_cast<std::size_t>(static_cast<const byte *>(star) - seg);
}

// Past a run of stars, never beyond `stop`: the pattern's tail, which no star
// follows.
inline const byte *skip_stars(const byte *p, const byte *stop) {
    while (p != stop && *p == '*')
        ++p;
    return p;
}

// Whether a segment matches right at `s`; its first element is tested
// inline, as it rules most places out.
template <class Fold> inline bool starts_here(const byte *s, const byte *seg, std::size_t len) {
    return (seg[0] == '?' || Fold::same(s[0], seg[0])) && run_matches<Fold>(s, seg, len);
}

// The middle segments from `segment` up to `tail`, each at its leftmost place
// in text[0, n), one after the other. A segment is tried first right where
// the previous one ended, before its search is planned: subjects often hold
// the segments back to back, and the try costs at most the segment's length,
// which the pattern pays once.
template <class Fold>
inline bool place_segments(const byte *text, std::size_t n, const byte *segment, const byte *tail) {
    for (std::size_t pos = 0; segment != tail;) {
        const std::size_t len = segment_length(segment, tail);
        if (n - pos < len)
            return false;
        if (!starts_here<Fold>(text + pos, segment, len)) {
            const std::size_t found = find_segment<Fold>(text + pos + 1, n - pos - 1, segment, len);
            if (found == npos)
                return false;
            pos += found + 1;
        }
        pos += len;
        segment = skip_stars(segment + len, tail);
    }
    return true;
}

// Out of line, so that the patterns without middle segments, decided by
// their ends, need no stack frame.
template <class Fold>
STRMATCH_NOINLINE int place_middle(const byte *text, std::size_t n, const byte *segment, const byte *tail) {
    return place_segments<Fold>(text, n, segment, tail) ? 1 : 0;
}

// The tail at the end of s[0, n), n >= tail_len, then the middle.
template <class Fold>
STRMATCH_INLINE int match_tail_and_middle(const byte *s, std::size_t n, const byte *segment, const byte *tail,
                                          std::size_t tail_len) {
    if (!whole_run_matches<Fold>(s + n - tail_len, tail, tail_len))
        return 0;
    return segment == tail ? 1 : place_middle<Fold>(s, n - tail_len, segment, tail);
}

// A tail of kWordTail elements or more goes out of line, so that the short
// tails' path makes no call and needs no stack frame.
constexpr std::size_t kWordTail = 8;

template <class Fold>
STRMATCH_NOINLINE int match_long_tail(const byte *s, std::size_t n, const byte *segment, const byte *tail,
                                      std::size_t tail_len) {
    return match_tail_and_middle<Fold>(s, n, segment, tail, tail_len);
}

// The subject s[0, n) against the pattern p[0, m) from its first star on
// (p[0] is '*'), the head having matched already, with the last star of the
// pattern at p[last].
template <class Fold>
inline int match_from_last_star(const byte *s, std::size_t n, const byte *p, std::size_t m, std::size_t last) {
    const std::size_t tail_at = last + 1;
    const byte *tail = p + tail_at;
    const std::size_t tail_len = m - tail_at;
    const byte *segment = skip_stars(p, tail);
    if (segment == tail && tail_len == 0)
        return 1; // a closing star takes whatever is left, unread
    if (n < tail_len)
        return 0;
    if (tail_len >= kWordTail)
        return match_long_tail<Fold>(s, n, segment, tail, tail_len);
    return match_tail_and_middle<Fold>(s, n, segment, tail, tail_len);
}

// Whether s[0, n) fails the pattern p[0, m), m > 0, on its last byte alone.
// A pattern that ends with a literal byte ends its subject with that byte:
// the tail is matched flush with the subject's end. Most subjects that fail
// such a pattern (an extension, a name) fail there, so that byte is tried
// before the tail is looked for.
template <class Fold> inline bool last_byte_differs(const byte *s, std::size_t n, const byte *p, std::size_t m) {
    const byte end = p[m - 1];
    return end != '*' && end != '?' && (n == 0 || !Fold::same(s[n - 1], end));
}

// Out of line, so that the head loops that reach it by a tail call need no
// stack frame for their early exits.
template <class Fold> STRMATCH_NOINLINE int match_stars(const byte *s, std::size_t n, const byte *p, std::size_t m) {
    if (last_byte_differs<Fold>(s, n, p, m)) // m > 0: p[0] is a star
        return 0;
    return match_from_last_star<Fold>(s, n, p, m, last_star(p, m));
}

// The head's first bytes are compared as they are read, so a mismatch there
// costs a few instructions; a longer head is compared a block at a time.
constexpr std::size_t kShortHead = 32;

// A head longer than kShortHead, out of line, so that the short loop's early
// exits need no stack frame.
template <class Fold>
STRMATCH_NOINLINE int sized_long_head(const byte *s, std::size_t n, const byte *p, std::size_t m) {
    const void *star = std::memchr(p, '*', m);
    const std::size_t head = star != nullptr ? static_cast<std::size_t>(static_cast<const byte *>(star) - p) : m;
    if (n < head || !run_matches<Fold>(s, p, head))
        return 0;
    if (head == m)
        return n == m ? 1 : 0;
    return match_stars<Fold>(s + head, n - head, p + head, m - head);
}

// Whether a pattern p[0, m) of four to eight bytes holds no star, so that
// only a subject of its length may match: a word's test, made only for a
// pattern that starts with '?', which the head loop below would otherwise
// take without a test at every byte up to its end.
inline bool fixed_short_pattern(const byte *p, std::size_t m) {
    return m >= 4 && m <= 8 && zero_bytes(ends4(p, m) ^ (kOnes * '*')) == 0;
}

// The whole match of s[0, n) against p[0, m).
template <class Fold> STRMATCH_INLINE int match_sized(const byte *s, std::size_t n, const byte *p, std::size_t m) {
    const std::size_t short_part = m < kShortHead ? m : kShortHead;
    for (std::size_t i = 0; i < short_part; ++i) {
        const byte pc = p[i];
        if (pc == '*')
            return match_stars<Fold>(s + i, n - i, p + i, m - i);
        if (i == n)
            return 0;
        if (pc == '?') {
            if (i == 0 && n != m && fixed_short_pattern(p, m))
                return 0;
        } else if (!Fold::same(s[i], pc)) {
            return 0;
        }
    }
    if (short_part == m)
        return n == m ? 1 : 0;
    return sized_long_head<Fold>(s, n, p, m);
}

} // namespace strmatch_detail

#endif
