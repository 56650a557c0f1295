#include "match.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

// The short paths are inlined into their callers and the long ones kept out
// of line, so that short inputs, the common case, run through a few
// straight-line loops.
#if defined(__GNUC__)
#define STRMATCH_NOINLINE __attribute__((noinline))
#define STRMATCH_INLINE inline __attribute__((always_inline))
#else
#define STRMATCH_NOINLINE
#define STRMATCH_INLINE inline
#endif

namespace {

using byte = unsigned char;

// GCC and Clang offer vector types that map onto whatever SIMD registers the
// target has; long compares use them, other compilers get the byte loop.
#if defined(__GNUC__)
#define STRMATCH_VECTORS 1
typedef byte Vec __attribute__((vector_size(16)));
Vec splat(byte c) { return Vec{} + c; }
#else
#define STRMATCH_VECTORS 0
#endif
constexpr std::size_t npos = static_cast<std::size_t>(-1);

// The two matchers differ only in how a byte is normalised before it is
// compared; everything below is written once and instantiated for each.
// fold8 does the same to eight bytes packed in a word.
struct ExactFold {
    static byte fold(byte c) { return c; }
    static bool same(byte a, byte b) { return a == b; }
    static std::uint64_t fold8(std::uint64_t x) { return x; }
#if STRMATCH_VECTORS
    static Vec fold16(Vec v) { return v; }
#endif
};

constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kHighBits = kOnes * 0x80;

struct AsciiFold {
    // Only a-z move, 0x20 down to A-Z. The unsigned wrap turns the range test
    // into one comparison and keeps the function free of branches.
    // Deliberately not toupper(): a locale must never pair bytes above 0x7F.
    static byte fold(byte c) { return static_cast<byte>(c - (static_cast<int>(static_cast<byte>(c - 'a') < 26) << 5)); }

    // fold(a) == fold(b), in fewer steps where bytes mostly differ: equal, or
    // a letter and its other case, which differ in bit 0x20 alone.
    static bool same(byte a, byte b) {
        const byte x = static_cast<byte>(a ^ b);
        return x == 0 || (x == 0x20 && static_cast<byte>((a | 0x20) - 'a') < 26);
    }

    // Per byte of the word: adding to the low seven bits sets the high bit
    // exactly where they reach 'a' (or pass 'z'), without carries between
    // bytes; bytes above 0x7F are masked out.
    static std::uint64_t fold8(std::uint64_t x) {
        const std::uint64_t low7 = x & ~kHighBits;
        const std::uint64_t from_a = low7 + kOnes * (0x80 - 'a');
        const std::uint64_t past_z = low7 + kOnes * (0x80 - 'z' - 1);
        const std::uint64_t lower = from_a & ~past_z & ~x & kHighBits;
        return x - (lower >> 2);
    }

#if STRMATCH_VECTORS
    static Vec fold16(Vec v) {
        const Vec lower = reinterpret_cast<Vec>(v - splat('a') < splat(26));
        return v - (lower & splat(0x20));
    }
#endif
};

// 0x80 in each byte of the word that is zero, and nothing elsewhere: the
// addition sets the high bit of every byte with a nonzero low part, without
// carries between bytes.
std::uint64_t zero_bytes(std::uint64_t x) {
    const std::uint64_t low = kOnes * 0x7F;
    return ~(((x & low) + low) | x | low);
}

std::uint64_t load8(const byte *p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// Marks from zero_bytes, visited from the lowest address up. Where the byte
// order is known, byte i of a loaded word is bits 8i to 8i+7 and a bit scan
// finds it; elsewhere the word is taken apart byte by byte.
#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
std::size_t first_mark(std::uint64_t marks) { return static_cast<std::size_t>(__builtin_ctzll(marks)) / 8; }
std::uint64_t drop_first_mark(std::uint64_t marks) { return marks & (marks - 1); }
std::uint64_t marks_before(std::uint64_t marks, std::size_t count) {
    return count >= 8 ? marks : marks & ((std::uint64_t{1} << (8 * count)) - 1);
}
#else
std::size_t first_mark(std::uint64_t marks) {
    byte b[sizeof marks];
    std::memcpy(b, &marks, sizeof marks);
    std::size_t i = 0;
    while (b[i] == 0)
        ++i;
    return i;
}
std::uint64_t drop_first_mark(std::uint64_t marks) {
    byte b[sizeof marks];
    std::memcpy(b, &marks, sizeof marks);
    b[first_mark(marks)] = 0;
    std::memcpy(&marks, b, sizeof marks);
    return marks;
}
std::uint64_t marks_before(std::uint64_t marks, std::size_t count) {
    byte b[sizeof marks];
    std::memcpy(b, &marks, sizeof marks);
    for (std::size_t i = count; i < sizeof marks; ++i)
        b[i] = 0;
    std::memcpy(&marks, b, sizeof marks);
    return marks;
}
#endif

const byte *bytes(const char *s) { return reinterpret_cast<const byte *>(s); }

// Compares `len` pattern elements with subject bytes that are known to exist:
// byte by byte when short, else in blocks of vector compares (below).
constexpr std::size_t kBlock = 64;

template <class Fold> bool short_run_matches(const byte *s, const byte *p, std::size_t len) {
    for (std::size_t i = 0; i < len; ++i)
        if (p[i] != '?' && !Fold::same(s[i], p[i]))
            return false;
    return true;
}

// Long runs are compared a block at a time with vector operations, without
// an early exit inside the block; a block costs one test at its end.
template <class Fold> STRMATCH_NOINLINE bool long_run_matches(const byte *s, const byte *p, std::size_t len) {
#if STRMATCH_VECTORS
    for (; len >= kBlock; s += kBlock, p += kBlock, len -= kBlock) {
        Vec bad{};
        for (std::size_t j = 0; j < kBlock; j += sizeof(Vec)) {
            Vec sv;
            Vec pv;
            std::memcpy(&sv, s + j, sizeof sv);
            std::memcpy(&pv, p + j, sizeof pv);
            const Vec literal = ~reinterpret_cast<Vec>(pv == splat('?'));
            bad |= (Fold::fold16(sv) ^ Fold::fold16(pv)) & literal;
        }
        std::uint64_t halves[2];
        std::memcpy(halves, &bad, sizeof halves);
        if ((halves[0] | halves[1]) != 0)
            return false;
    }
#endif
    return short_run_matches<Fold>(s, p, len);
}

template <class Fold> STRMATCH_INLINE bool run_matches(const byte *s, const byte *p, std::size_t len) {
    return len < kBlock ? short_run_matches<Fold>(s, p, len) : long_run_matches<Fold>(s, p, len);
}

// As run_matches, for a subject whose length is not known yet. Each chunk is
// first searched for the subject's NUL (every pattern element needs a byte,
// so a NUL inside means no match) and only then compared, so nothing past the
// NUL is read. Chunks double in size: an early mismatch reads little of a long
// subject, and a long literal costs only a few calls.
template <class Fold> bool long_prefix_matches(const byte *s, const byte *p, std::size_t len) {
    constexpr std::size_t kFirstChunk = 64;
    constexpr std::size_t kLargestChunk = std::size_t{1} << 20;
    for (std::size_t chunk = kFirstChunk; len > 0; chunk = std::min(2 * chunk, kLargestChunk)) {
        const std::size_t n = std::min(chunk, len);
        if (std::memchr(s, '\0', n) != nullptr || !run_matches<Fold>(s, p, n))
            return false;
        s += n;
        p += n;
        len -= n;
    }
    return true;
}

// Most subjects and patterns are short, and for them a plain loop beats a
// call into the C library; past this many bytes the library's vectorised
// scans take over.
constexpr std::size_t kShortScan = 32;

std::size_t length(const byte *s) { return std::strlen(reinterpret_cast<const char *>(s)); }

// Length of the run up to the first star or the end.
std::size_t span_to_star(const byte *p) {
    for (std::size_t i = 0; i < kShortScan; ++i)
        if (p[i] == '*' || p[i] == '\0')
            return i;
    // strchr and strlen are vectorised in common C libraries; strcspn often is
    // not specialised for a single byte.
    const char *rest = reinterpret_cast<const char *>(p + kShortScan);
    const char *star = std::strchr(rest, '*');
    return kShortScan + (star != nullptr ? static_cast<std::size_t>(star - rest) : std::strlen(rest));
}

// Length of a middle segment: a star is known to follow it, so only stars
// need looking for. A plain loop: the search that follows reads the segment
// at least once more anyway.
STRMATCH_INLINE std::size_t segment_length(const byte *seg) {
    std::size_t len = 0;
    while (seg[len] != '*')
        ++len;
    return len;
}

// Start of the pattern's tail, what follows its last star, given the
// pattern's end: found by walking back over the tail, which is short in most
// patterns, or else by a forward scan from the first star.
STRMATCH_INLINE const byte *find_tail(const byte *first_star, const byte *end) {
    const byte *stop = end - std::min(kShortScan, static_cast<std::size_t>(end - first_star));
    for (const byte *t = end; t > stop; --t)
        if (t[-1] == '*')
            return t;
    return bytes(std::strrchr(reinterpret_cast<const char *>(first_star), '*')) + 1;
}

const byte *skip_stars(const byte *p) {
    while (*p == '*')
        ++p;
    return p;
}

template <class Fold> STRMATCH_NOINLINE int match_stars(const byte *s, const byte *p);

// A head longer than a short scan, from where the short loop stopped: the
// rest is compared with the vectorised routines, then the match goes on as
// for a short head.
template <class Fold> STRMATCH_NOINLINE int match_long_head(const byte *s, const byte *p) {
    const std::size_t len = span_to_star(p);
    if (!long_prefix_matches<Fold>(s, p, len))
        return 0;
    return p[len] == '\0' ? s[len] == '\0' : match_stars<Fold>(s + len, p + len);
}

// Matches the pattern's head, up to its first star or its end, at the start
// of the subject, and hands on the rest. The loop tests each pattern byte as
// it goes, so a mismatch in the first byte costs a few instructions, and
// every other way out is a tail call, so the commonest outcomes need no stack
// frame.
template <class Fold> int match(const char *subject, const char *pattern) {
    const byte *s = bytes(subject);
    const byte *p = bytes(pattern);
    for (std::size_t i = 0;; ++i) {
        const byte pc = p[i];
        const byte sc = s[i]; // readable: every byte before it matched a literal or '?'
        if (pc == '*')
            return match_stars<Fold>(s + i, p + i);
        if (pc == '?') {
            if (sc == '\0')
                return 0;
        } else if (!Fold::same(sc, pc)) {
            return 0; // a literal, or the pattern's end, that differs
        } else if (pc == '\0') {
            return 1; // both ended together
        }
        if (i == kShortScan)
            return match_long_head<Fold>(s + i + 1, p + i + 1);
    }
}

// Two-way string matching (Crochemore and Perrin, 1991): linear time and
// constant space, over folded bytes so that it serves both matchers.
template <class Fold> class TwoWay {
  public:
    TwoWay(const byte *needle, std::size_t m) : x_(needle), m_(m) {
        std::size_t forward_period = 0;
        std::size_t backward_period = 0;
        const std::size_t forward = maximal_suffix(false, &forward_period);
        const std::size_t backward = maximal_suffix(true, &backward_period);
        split_ = std::max(forward, backward);
        period_ = forward >= backward ? forward_period : backward_period;
        periodic_ = equal(x_, x_ + period_, split_);
        if (!periodic_)
            period_ = std::max(split_, m_ - split_) + 1;
    }

    // Where the search stands in a text: the next window to try, and how much
    // of the needle's start is already known to match there.
    struct Cursor {
        std::size_t at = 0;
        std::size_t memory = 0;
    };

    // Offset of the next occurrence of the needle in text[0, n) at or after
    // the cursor, or npos. The cursor moves past it with what the search
    // knows, so successive calls list every occurrence in one linear pass.
    std::size_t next(const byte *y, std::size_t n, Cursor &cursor) const {
        return periodic_ ? next_periodic(y, n, cursor) : next_aperiodic(y, n, cursor);
    }

    std::size_t find(const byte *y, std::size_t n) const {
        Cursor cursor;
        return next(y, n, cursor);
    }

  private:
    static bool same(byte a, byte b) { return Fold::same(a, b); }

    static bool equal(const byte *a, const byte *b, std::size_t len) {
        for (std::size_t i = 0; i < len; ++i)
            if (!same(a[i], b[i]))
                return false;
        return true;
    }

    // Start of the maximal suffix of the needle under the folded byte order
    // (or its reverse), with the period of that suffix.
    std::size_t maximal_suffix(bool reverse, std::size_t *period) const {
        std::size_t before = npos; // one before the suffix start; wraps to -1
        std::size_t j = 0;
        std::size_t k = 1;
        std::size_t p = 1;
        while (j + k < m_) {
            const byte a = Fold::fold(x_[j + k]);
            const byte b = Fold::fold(x_[before + k]);
            if (reverse ? a > b : a < b) {
                j += k;
                k = 1;
                p = j - before;
            } else if (a == b) {
                if (k != p) {
                    ++k;
                } else {
                    j += p;
                    k = 1;
                }
            } else {
                before = j++;
                k = p = 1;
            }
        }
        *period = p;
        return before + 1;
    }

    // The needle is a repetition of its period: after a full match or a shift
    // by the period, the prefix already known to match is remembered.
    std::size_t next_periodic(const byte *y, std::size_t n, Cursor &c) const {
        while (n >= m_ && c.at <= n - m_) {
            const std::size_t j = c.at;
            std::size_t i = std::max(split_, c.memory);
            while (i < m_ && same(x_[i], y[i + j]))
                ++i;
            if (i < m_) {
                c.at += i - split_ + 1;
                c.memory = 0;
                continue;
            }
            i = split_;
            while (i > c.memory && same(x_[i - 1], y[i - 1 + j]))
                --i;
            c.at += period_;
            const bool found = i <= c.memory;
            c.memory = m_ - period_;
            if (found)
                return j;
        }
        return npos;
    }

    // Two occurrences of a needle without a short period stand at least the
    // shift apart, so after a full match the search moves on by it.
    std::size_t next_aperiodic(const byte *y, std::size_t n, Cursor &c) const {
        while (n >= m_ && c.at <= n - m_) {
            const std::size_t j = c.at;
            std::size_t i = split_;
            while (i < m_ && same(x_[i], y[i + j]))
                ++i;
            if (i < m_) {
                c.at += i - split_ + 1;
                continue;
            }
            i = split_;
            while (i > 0 && same(x_[i - 1], y[i - 1 + j]))
                --i;
            c.at += period_;
            if (i == 0)
                return j;
        }
        return npos;
    }

    const byte *x_;
    std::size_t m_;
    std::size_t split_ = 0;
    std::size_t period_ = 0;
    bool periodic_ = false;
};

// A short segment is looked for many places at a time: a place is a
// candidate when the segment's first and last literal bytes are both found
// at their offsets from it, and only candidates are compared in full. Sixteen
// places go to a vector and eight to a word, so there are few branches per
// subject byte and none of the set-up of the searches below; the comparison
// per candidate is bounded by the segment's short length.
constexpr std::size_t kShortSegment = 8;

template <class Fold>
STRMATCH_INLINE std::size_t find_short(const byte *text, std::size_t n, const byte *seg, std::size_t m) {
    if (m > n)
        return npos;
    std::size_t first = 0;
    while (first < m && seg[first] == '?')
        ++first;
    if (first == m)
        return 0; // only '?': any m bytes will do
    std::size_t last = m - 1;
    while (seg[last] == '?')
        --last;
    const std::size_t starts = n - m + 1;

    // The candidates among the eight places from `at` on, marked as by
    // zero_bytes, in order; places past the last start are left out.
    const auto try_marks = [&](std::uint64_t marks, std::size_t at) {
        for (marks = marks_before(marks, starts - at); marks != 0; marks = drop_first_mark(marks)) {
            const std::size_t k = first_mark(marks);
            if (m == 1 || run_matches<Fold>(text + at + k, seg, m)) // one byte: the mark is the match
                return at + k;
        }
        return npos;
    };
    // Groups of places: the last group is moved back to end with the text,
    // and the places it tries again have failed already.
#if STRMATCH_VECTORS
    if (n >= last + sizeof(Vec)) {
        const Vec want_first = splat(Fold::fold(seg[first]));
        const Vec want_last = splat(Fold::fold(seg[last]));
        for (std::size_t c = 0; c < starts; c += sizeof(Vec)) {
            const std::size_t at = std::min(c, n - last - sizeof(Vec));
            Vec at_first;
            Vec at_last;
            std::memcpy(&at_first, text + at + first, sizeof at_first);
            std::memcpy(&at_last, text + at + last, sizeof at_last);
            const Vec hits = reinterpret_cast<Vec>(Fold::fold16(at_first) == want_first) &
                             reinterpret_cast<Vec>(Fold::fold16(at_last) == want_last);
            std::uint64_t halves[2];
            std::memcpy(halves, &hits, sizeof halves);
            std::size_t found = try_marks(halves[0] & kHighBits, at);
            if (found == npos && starts - at > 8)
                found = try_marks(halves[1] & kHighBits, at + 8);
            if (found != npos)
                return found;
        }
        return npos;
    }
#endif
    if (n >= last + 8) {
        const std::uint64_t want_first = kOnes * Fold::fold(seg[first]);
        const std::uint64_t want_last = kOnes * Fold::fold(seg[last]);
        for (std::size_t c = 0; c < starts; c += 8) {
            const std::size_t at = std::min(c, n - last - 8);
            const std::size_t found = try_marks(zero_bytes(Fold::fold8(load8(text + at + first)) ^ want_first) &
                                                    zero_bytes(Fold::fold8(load8(text + at + last)) ^ want_last),
                                                at);
            if (found != npos)
                return found;
        }
        return npos;
    }
    for (std::size_t c = 0; c < starts; ++c) // too short for a word at the last probe
        if (run_matches<Fold>(text + c, seg, m))
            return c;
    return npos;
}

// Leftmost place of a segment that holds '?'. It can only stand where its
// longest literal piece (the anchor) stands, so the anchor's places are
// listed in order with the linear-time searches for '?'-free segments, and
// the rest of the segment is checked at each. On ties the last piece is
// taken: with the check running left to right, a rare byte at either end of
// the segment is then met early. Checks that fail late at many places make
// the worst case O(n x m).
template <class Fold> std::size_t find_with_wildcards(const byte *text, std::size_t n, const byte *seg, std::size_t m) {
    if (m > n)
        return npos;
    std::size_t anchor = 0;
    std::size_t anchor_len = 0;
    for (std::size_t i = 0; i < m;) {
        if (seg[i] == '?') {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < m && seg[end] != '?')
            ++end;
        if (end - i >= anchor_len) {
            anchor = i;
            anchor_len = end - i;
        }
        i = end;
    }
    if (anchor_len == 0)
        return 0; // only '?': any m bytes will do
    // Segment starts c in [0, n - m] put the anchor at text + anchor + c.
    const byte *anchors = text + anchor;
    const std::size_t span = n - m + anchor_len;
    const std::size_t rest = anchor + anchor_len; // the anchor itself is known to match
    const auto fits = [&](std::size_t start) {
        return run_matches<Fold>(text + start, seg, anchor) &&
               run_matches<Fold>(text + start + rest, seg + rest, m - rest);
    };
    if (anchor_len <= kShortSegment) {
        for (std::size_t from = 0;; ++from) {
            const std::size_t found = find_short<Fold>(anchors + from, span - from, seg + anchor, anchor_len);
            if (found == npos)
                return npos;
            from += found;
            if (fits(from))
                return from;
        }
    }
    const TwoWay<Fold> search(seg + anchor, anchor_len);
    typename TwoWay<Fold>::Cursor cursor;
    for (;;) {
        const std::size_t start = search.next(anchors, span, cursor);
        if (start == npos || fits(start))
            return start;
    }
}

// Longer segments, out of line so that the short path stays light.
template <class Fold>
STRMATCH_NOINLINE std::size_t find_long(const byte *text, std::size_t n, const byte *seg, std::size_t m) {
    if (std::memchr(seg, '?', m) != nullptr)
        return find_with_wildcards<Fold>(text, n, seg, m);
    if (m > n)
        return npos;
    return TwoWay<Fold>(seg, m).find(text, n);
}

template <class Fold> std::size_t find_segment(const byte *text, std::size_t n, const byte *seg, std::size_t m) {
    return m <= kShortSegment ? find_short<Fold>(text, n, seg, m) : find_long<Fold>(text, n, seg, m);
}

// The pattern is a head, middle segments and a tail, separated by runs of
// '*'. The head has matched at the subject's start (see match); here the tail
// must match at the subject's end, and the middle segments must appear in
// order, without overlap, in between.
//
// Each middle segment is taken at its leftmost place after the previous one,
// and no star is ever revisited. That choice is always safe: given any match,
// moving a segment left to its leftmost place only shortens the run absorbed
// by the star before it and lengthens the one after it, and every later
// segment still fits where it was. So one left-to-right pass decides, with no
// recursion, no allocation and no backtracking into earlier stars.
template <class Fold> int match_stars(const byte *s, const byte *p) {
    const byte *end = p + length(p);
    const byte *tail = find_tail(p, end);
    const std::size_t tail_len = static_cast<std::size_t>(end - tail);
    const byte *segment = skip_stars(p);
    if (segment == tail && tail_len == 0)
        return 1; // a closing star takes whatever is left, unread

    const std::size_t n = length(s);
    if (n < tail_len || !run_matches<Fold>(s + n - tail_len, tail, tail_len))
        return 0;
    const std::size_t limit = n - tail_len;
    for (std::size_t pos = 0; segment != tail;) {
        const std::size_t len = segment_length(segment);
        const std::size_t found = find_segment<Fold>(s + pos, limit - pos, segment, len);
        if (found == npos)
            return 0;
        pos += found + len;
        segment = skip_stars(segment + len);
    }
    return 1;
}

} // namespace

extern "C" int strmatch(const char *str1, const char *str2) noexcept { return match<ExactFold>(str1, str2); }

extern "C" int strmatchi(const char *str1, const char *str2) noexcept { return match<AsciiFold>(str1, str2); }
