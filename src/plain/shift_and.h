// The bit-parallel search of a segment with '?' of up to 64 bytes, linear
// whatever the text: one shift, or and and per text byte.
#ifndef STRMATCH_PLAIN_SHIFT_AND_H
#define STRMATCH_PLAIN_SHIFT_AND_H

#include "core/blocks.h"
#include "core/fold.h"

#include <cstdint>

namespace strmatch_detail {

// Shift-and (Baeza-Yates and Gonnet, 1992): bit i of the state says that the
// segment's first i + 1 elements match the text just read. A '?' is set in
// every byte's mask; the masks are built from folded bytes, so the scan
// itself folds nothing.
template <class Fold> std::size_t find_bit_parallel(const byte *text, std::size_t n, const byte *seg, std::size_t m) {
    std::uint64_t masks[256];
    std::uint64_t wildcards = 0;
    for (std::size_t i = 0; i < m; ++i)
        if (seg[i] == '?')
            wildcards |= std::uint64_t{1} << i;
    for (std::uint64_t &mask : masks)
        mask = wildcards;
    for (std::size_t i = 0; i < m; ++i) {
        if (seg[i] == '?')
            continue;
        const std::uint64_t bit = std::uint64_t{1} << i;
        if (Fold::kFolds && static_cast<byte>((seg[i] | 0x20) - 'a') < 26) {
            masks[seg[i] | 0x20] |= bit;
            masks[seg[i] & ~0x20] |= bit;
        } else {
            masks[seg[i]] |= bit;
        }
    }
    const std::uint64_t done = std::uint64_t{1} << (m - 1);
    std::uint64_t state = 0;
    for (std::size_t j = 0; j < n; ++j) {
        state = ((state << 1) | 1) & masks[text[j]];
        if ((state & done) != 0)
            return j + 1 - m;
    }
    return npos;
}

} // namespace strmatch_detail

#endif
