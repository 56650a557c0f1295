// A hash of byte strings that folds case or not (the same Fold as the
// matcher's), and their comparison under that Fold: the keys of the pattern
// set's tables and of the ignore files' literal rules and bases.
#ifndef STRMATCH_CORE_HASH_BYTES_H
#define STRMATCH_CORE_HASH_BYTES_H

#include "core/blocks.h"
#include "core/fold.h"

#include <cstdint>

namespace strmatch_detail {

// Spreads every input bit over the high bits that the tables index by.
inline std::uint64_t mix_bits(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return h;
}

// The r < 8 bytes at s as one word, byte k at bits 8k on every machine:
// two loads that may overlap instead of a loop, reading nothing outside
// s[0, r). Bytes both loads read are the same bytes in the same place, so
// or-ing them changes nothing (with the machine's own byte order they would
// not be, and a folded key would hash unlike its other case).
inline std::uint64_t last_bytes(const byte *s, std::size_t r) {
    if (r >= 4)
        return load4_lowest_first(s) | std::uint64_t{load4_lowest_first(s + r - 4)} << (8 * (r - 4));
    if (r == 0)
        return 0;
    return s[0] | std::uint64_t{s[r / 2]} << (8 * (r / 2)) | std::uint64_t{s[r - 1]} << (8 * (r - 1));
}

// A word of eight bytes at a time, folded as a word, and the last bytes
// alone: the keys are names and extensions of a few bytes, where a hash that
// takes longer to set up than to run would cost more than it saves.
template <class Fold> std::uint64_t hash_bytes(const byte *s, std::size_t n) {
    std::uint64_t h = 0x9e3779b97f4a7c15ULL ^ n;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8)
        h = (h ^ Fold::fold8(load8(s + i))) * 0xff51afd7ed558ccdULL;
    const std::uint64_t rest = Fold::fold8(last_bytes(s + i, n - i));
    return mix_bits((h ^ rest) * 0xc4ceb9fe1a85ec53ULL);
}

template <class Fold> bool same_bytes(const byte *a, const byte *b, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (!Fold::same(a[i], b[i]))
            return false;
    return true;
}

} // namespace strmatch_detail

#endif
