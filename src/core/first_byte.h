// The first (or last) place of a byte in a run, found by the block tests the searches
// use, inline: a run of a few dozen bytes, such as a file name or a path's
// component, costs a load or two and no call. The last block is moved back
// to end with the run (its places already tested hold no such byte), and a
// run shorter than a block is tested a word at a time in the same way, or
// byte by byte under eight bytes, so nothing outside the run is read.
#ifndef STRMATCH_CORE_FIRST_BYTE_H
#define STRMATCH_CORE_FIRST_BYTE_H

#include "core/blocks.h"

namespace strmatch_detail {

// The first i < n with s[i] == c, or n.
STRMATCH_INLINE std::size_t first_byte(const byte *s, std::size_t n, byte c) {
    if (n >= kPlaces) {
        for (std::size_t i = 0;; i += kPlaces) {
            const std::size_t at = i + kPlaces <= n ? i : n - kPlaces;
            const std::uint32_t marks = places_equal_masked(s + at, 0xFF, c);
            if (marks != 0)
                return at + lowest_bit(marks);
            if (at + kPlaces == n)
                return n;
        }
    }
    if (kPlaces > 8 && n >= 8) {
        // words, the last moved back as the blocks are: with 32-byte
        // blocks a run under a block may hold more than two words
        for (std::size_t i = 0;; i += 8) {
            const std::size_t at = i + 8 <= n ? i : n - 8;
            const std::uint32_t marks = word_places_equal_masked(s + at, 0xFF, c);
            if (marks != 0)
                return at + lowest_bit(marks);
            if (at + 8 == n)
                return n;
        }
    }
    std::size_t i = 0;
    while (i < n && s[i] != c)
        ++i;
    return i;
}

// Whether some i < n has s[i] == c: first_byte(s, n, c) < n, but a run of
// up to two words is read as two overlapping words (or halves of words, or
// three bytes), so that a short run, such as a file name, costs no loop
// and no branch on its length within those classes.
STRMATCH_INLINE bool holds_byte(const byte *s, std::size_t n, byte c) {
    if (n > 16)
        return first_byte(s, n, c) < n;
    const std::uint64_t want = kOnes * c;
    if (n >= 8)
        return (zero_bytes(load8(s) ^ want) | zero_bytes(load8(s + n - 8) ^ want)) != 0;
    if (n >= 4)
        return zero_bytes(((std::uint64_t{load4(s)} << 32) | load4(s + n - 4)) ^ want) != 0;
    return n > 0 && (s[0] == c || s[n / 2] == c || s[n - 1] == c);
}

// The last i < n with s[i] == c, or npos: the same blocks from the end.
STRMATCH_INLINE std::size_t last_byte(const byte *s, std::size_t n, byte c) {
    if (n >= kPlaces) {
        for (std::size_t end = n;; end -= kPlaces) {
            const std::size_t at = end >= kPlaces ? end - kPlaces : 0;
            const std::uint32_t marks = places_equal_masked(s + at, 0xFF, c);
            if (marks != 0)
                return at + highest_bit(marks);
            if (at == 0)
                return npos;
        }
    }
    if (kPlaces > 8 && n >= 8) {
        for (std::size_t end = n;; end -= 8) {
            const std::size_t at = end >= 8 ? end - 8 : 0;
            const std::uint32_t marks = word_places_equal_masked(s + at, 0xFF, c);
            if (marks != 0)
                return at + highest_bit(marks);
            if (at == 0)
                return npos;
        }
    }
    std::size_t i = n;
    while (i > 0 && s[i - 1] != c)
        --i;
    return i > 0 ? i - 1 : npos;
}

} // namespace strmatch_detail

#endif
