// Compares of runs whose bytes are known to exist: a run of pattern elements
// ('?' or literal) against subject bytes, a '?'-free run, and the place of
// the first difference. Short runs go byte by byte or a word at a time, long
// ones a vector at a time.
#ifndef STRMATCH_PLAIN_COMPARE_H
#define STRMATCH_PLAIN_COMPARE_H

#include "core/blocks.h"
#include "core/fold.h"

namespace strmatch_detail {

constexpr std::size_t kBlock = 64;

// Eight elements at once, given as words: the bytes that differ after
// folding, with the places of '?' masked out.
template <class Fold> bool words_match(std::uint64_t subject, std::uint64_t pattern) {
    const std::uint64_t wildcards = (zero_bytes(pattern ^ (kOnes * '?')) >> 7) * 0xFF;
    return ((Fold::fold8(subject) ^ Fold::fold8(pattern)) & ~wildcards) == 0;
}

// The first and the last four bytes of x[0, n), 4 <= n <= 8, as one word.
inline std::uint64_t ends4(const byte *x, std::size_t n) { return load4(x) | std::uint64_t{load4(x + n - 4)} << 32; }

// Runs of 8 bytes or more go a word at a time, the last word overlapping
// the one before it.
template <class Fold> inline bool word_run_matches(const byte *s, const byte *p, std::size_t len) {
    for (std::size_t i = 0; i + 8 < len; i += 8)
        if (!words_match<Fold>(load8(s + i), load8(p + i)))
            return false;
    return words_match<Fold>(load8(s + len - 8), load8(p + len - 8));
}

// Shorter runs, such as a name's extension, mostly fail in their first
// bytes and go byte by byte, inline.
template <class Fold> inline bool short_run_matches(const byte *s, const byte *p, std::size_t len) {
    if (len >= 8)
        return (p[0] == '?' || Fold::same(s[0], p[0])) && word_run_matches<Fold>(s, p, len);
    for (std::size_t i = 0; i < len; ++i)
        if (p[i] != '?' && !Fold::same(s[i], p[i]))
            return false;
    return true;
}

// Long runs are compared a block at a time with vector operations, without
// an early exit inside the block; a block costs one test at its end.
template <class Fold> bool long_run_matches(const byte *s, const byte *p, std::size_t len) {
#if STRMATCH_VECTORS
    for (; len >= kBlock; s += kBlock, p += kBlock, len -= kBlock) {
        Vec bad{};
        for (std::size_t j = 0; j < kBlock; j += sizeof(Vec)) {
            const Vec pv = load_vec(p + j);
            const Vec literal = ~reinterpret_cast<Vec>(pv == splat('?'));
            bad |= (Fold::fold_vec(load_vec(s + j)) ^ Fold::fold_vec(pv)) & literal;
        }
        if (to_bits(reinterpret_cast<Vec>(bad == splat(0))) !=
            static_cast<std::uint32_t>((std::uint64_t{1} << kPlaces) - 1))
            return false;
    }
#endif
    return short_run_matches<Fold>(s, p, len);
}

// Pattern elements p[0, len) against subject bytes s[0, len): '?' takes any
// byte, every other byte must be the same after folding.
template <class Fold> inline bool run_matches(const byte *s, const byte *p, std::size_t len) {
    return len < kBlock ? short_run_matches<Fold>(s, p, len) : long_run_matches<Fold>(s, p, len);
}

// As run_matches, for a run that fails anywhere as often as in its first
// bytes, such as a pattern's tail: 4 to 7 elements are one compare of both
// ends' four bytes.
template <class Fold> inline bool whole_run_matches(const byte *s, const byte *p, std::size_t len) {
    if (len >= 4 && len < 8)
        return words_match<Fold>(ends4(s, len), ends4(p, len));
    return run_matches<Fold>(s, p, len);
}

// The same for a run known to hold no '?': words that overlap at the end
// cover any length from 8 up, so a short literal is a compare or two.
template <class Fold> bool literal_matches(const byte *s, const byte *p, std::size_t len) {
    if (len >= 8) {
        if (len >= kBlock)
            return long_run_matches<Fold>(s, p, len); // no '?' in p: the same answer
        for (std::size_t i = 0; i + 8 < len; i += 8)
            if (Fold::fold8(load8(s + i)) != Fold::fold8(load8(p + i)))
                return false;
        return Fold::fold8(load8(s + len - 8)) == Fold::fold8(load8(p + len - 8));
    }
    if (len >= 4)
        return Fold::fold8(ends4(s, len)) == Fold::fold8(ends4(p, len));
    for (std::size_t i = 0; i < len; ++i)
        if (!Fold::same(s[i], p[i]))
            return false;
    return true;
}

// Index of the first byte where a[0, len) and b[0, len) differ after folding,
// or len when they do not.
template <class Fold> std::size_t mismatch(const byte *a, const byte *b, std::size_t len) {
    std::size_t i = 0;
    if (len == 0 || !Fold::same(a[0], b[0]))
        return 0;
#if STRMATCH_VECTORS
    constexpr std::uint32_t all = static_cast<std::uint32_t>((std::uint64_t{1} << kPlaces) - 1);
    for (; i + kVecBytes <= len; i += kVecBytes) {
        const std::uint32_t same =
            to_bits(reinterpret_cast<Vec>(Fold::fold_vec(load_vec(a + i)) == Fold::fold_vec(load_vec(b + i))));
        if (same != all)
            return i + lowest_bit(~same & all);
    }
#endif
    while (i < len && Fold::same(a[i], b[i]))
        ++i;
    return i;
}

// Index of the last '*' in p[0, len), which holds one: a vector at a time
// from the end, so a long tail costs about what reading it does, and then a
// byte at a time, with no bound to test, as a star lies ahead.
inline std::size_t last_star(const byte *p, std::size_t len) {
#if STRMATCH_VECTORS
    for (; len >= kPlaces; len -= kPlaces) {
        const std::uint32_t stars = places_equal_masked(p + len - kPlaces, 0xFF, '*');
        if (stars != 0)
            return len - kPlaces + highest_bit(stars);
    }
#endif
    while (p[--len] != '*') {
    }
    return len;
}

} // namespace strmatch_detail

#endif
