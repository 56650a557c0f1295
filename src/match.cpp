#include "match.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

using byte = unsigned char;
constexpr std::size_t npos = static_cast<std::size_t>(-1);

// The two matchers differ only in how a byte is normalised before it is
// compared; everything below is written once and instantiated for each.
struct ExactFold {
    static byte fold(byte c) { return c; }
};

struct AsciiFold {
    // Only a-z move, 0x20 down to A-Z. The unsigned wrap turns the range test
    // into one comparison and keeps the function branch-free, so the block
    // compare below still vectorises. Deliberately not toupper(): a locale
    // must never pair bytes above 0x7F.
    static byte fold(byte c) {
        return static_cast<byte>(c - (static_cast<int>(static_cast<byte>(c - 'a') < 26) << 5));
    }
};

const byte *bytes(const char *s) { return reinterpret_cast<const byte *>(s); }

// Nonzero when the pattern element `pc` (a literal or '?', never '*') does
// not accept the subject byte `sc`. Written without branches for the same
// reason as the fold.
template <class Fold> byte mismatch(byte sc, byte pc) {
    const byte differs = static_cast<byte>(Fold::fold(sc) ^ Fold::fold(pc));
    const byte literal = static_cast<byte>(-static_cast<int>(pc != '?'));
    return static_cast<byte>(differs & literal);
}

// Compares `len` pattern elements with subject bytes that are known to exist.
// Whole blocks are checked without an early exit so that the compiler can use
// vector compares; a mismatch still ends the work at the next block boundary.
template <class Fold> bool run_matches(const byte *s, const byte *p, std::size_t len) {
    constexpr std::size_t kBlock = 32;
    for (; len >= kBlock; s += kBlock, p += kBlock, len -= kBlock) {
        byte bad = 0;
        for (std::size_t i = 0; i < kBlock; ++i)
            bad = static_cast<byte>(bad | mismatch<Fold>(s[i], p[i]));
        if (bad != 0)
            return false;
    }
    for (std::size_t i = 0; i < len; ++i)
        if (mismatch<Fold>(s[i], p[i]) != 0)
            return false;
    return true;
}

// As run_matches, for a subject whose length is not known yet. Each chunk is
// first searched for the subject's NUL (every pattern element needs a byte,
// so a NUL inside means no match) and only then compared, so nothing past the
// NUL is read. Chunks double in size: an early mismatch reads little of a long
// subject, and a long literal costs only a few calls.
template <class Fold> bool prefix_matches(const byte *s, const byte *p, std::size_t len) {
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
    static bool same(byte a, byte b) { return Fold::fold(a) == Fold::fold(b); }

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

// Leftmost place of a segment that holds '?'. It can only stand where its
// longest literal piece (the anchor) stands, so one linear pass lists the
// anchor's places and the rest of the segment is checked at each, with the
// vector compare. On ties the last piece is taken: with the check running left to
// right, a rare byte at either end of the segment is then met early. Checks
// that fail late at many places make the worst case O(n x m).
template <class Fold>
std::size_t find_with_wildcards(const byte *text, std::size_t n, const byte *seg, std::size_t m) {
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
    const TwoWay<Fold> search(seg + anchor, anchor_len);
    const byte *anchors = text + anchor;
    const std::size_t span = n - m + anchor_len;
    typename TwoWay<Fold>::Cursor cursor;
    for (;;) {
        const std::size_t start = search.next(anchors, span, cursor);
        if (start == npos)
            return npos;
        const std::size_t rest = anchor + anchor_len; // the anchor itself is known to match
        if (run_matches<Fold>(text + start, seg, anchor) &&
            run_matches<Fold>(text + start + rest, seg + rest, m - rest))
            return start;
    }
}

template <class Fold>
std::size_t find_segment(const byte *text, std::size_t n, const byte *seg, std::size_t m) {
    if (std::memchr(seg, '?', m) != nullptr)
        return find_with_wildcards<Fold>(text, n, seg, m);
    if (m > n)
        return npos;
    return TwoWay<Fold>(seg, m).find(text, n);
}

const char *skip_stars(const char *p) {
    while (*p == '*')
        ++p;
    return p;
}

// The pattern is a head, middle segments and a tail, separated by runs of
// '*'. Without a star it must account for the subject byte by byte. With
// stars, the head must match at the subject's start and the tail at its end,
// and the middle segments must appear in order, without overlap, in between.
//
// Each middle segment is taken at its leftmost place after the previous one,
// and no star is ever revisited. That choice is always safe: given any match,
// moving a segment left to its leftmost place only shortens the run absorbed
// by the star before it and lengthens the one after it, and every later
// segment still fits where it was. So one left-to-right pass decides, with no
// recursion, no allocation and no backtracking into earlier stars.
template <class Fold> int match(const char *subject, const char *pattern) {
    const std::size_t head_len = std::strcspn(pattern, "*");
    const byte *s = bytes(subject);
    if (!prefix_matches<Fold>(s, bytes(pattern), head_len))
        return 0;
    if (pattern[head_len] == '\0')
        return s[head_len] == '\0';
    s += head_len;

    const char *first_star = pattern + head_len;
    const char *tail = std::strrchr(first_star, '*') + 1;
    const std::size_t tail_len = std::strlen(tail);
    const char *segment = skip_stars(first_star);
    if (segment == tail && tail_len == 0)
        return 1; // a closing star takes whatever is left, unread

    const std::size_t n = std::strlen(reinterpret_cast<const char *>(s));
    if (n < tail_len || !run_matches<Fold>(s + n - tail_len, bytes(tail), tail_len))
        return 0;
    const std::size_t limit = n - tail_len;
    for (std::size_t pos = 0; segment != tail;) {
        const std::size_t len = std::strcspn(segment, "*");
        const std::size_t found = find_segment<Fold>(s + pos, limit - pos, bytes(segment), len);
        if (found == npos)
            return 0;
        pos += found + len;
        segment = skip_stars(segment + len);
    }
    return 1;
}

} // namespace

extern "C" int strmatch(const char *str1, const char *str2) noexcept {
    return match<ExactFold>(str1, str2);
}

extern "C" int strmatchi(const char *str1, const char *str2) noexcept {
    return match<AsciiFold>(str1, str2);
}
