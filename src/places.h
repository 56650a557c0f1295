// Position masks of a short text: for a text of up to 64 bytes and any byte
// test, the 64-bit mask of the places that pass it. The middle
// segments of a pattern are placed in such a text with a few mask operations
// instead of a search (algorithm.h).
//
// The text is read in blocks that overlap rather than pass its end: the last
// block is moved back until it ends with the text, and a text shorter than a
// block is read as two words (or two half-words) taken from its two ends.
// Nothing outside [s, s + n) is read, and a place covered twice is simply set
// twice.
#ifndef STRMATCH_PLACES_H
#define STRMATCH_PLACES_H

#include "blocks.h"

namespace strmatch_detail {

constexpr std::size_t kShortText = 64;

// Bits [0, count) set, for count <= 64.
inline std::uint64_t low_places(std::size_t count) {
    return count >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
}

inline std::size_t lowest_bit64(std::uint64_t bits) {
#if STRMATCH_BUILTINS
    return static_cast<std::size_t>(__builtin_ctzll(bits));
#else
    const auto low = static_cast<std::uint32_t>(bits);
    return low != 0 ? lowest_bit(low) : 32 + lowest_bit(static_cast<std::uint32_t>(bits >> 32));
#endif
}

class ShortText {
  public:
    // s[0, n), n <= kShortText.
    ShortText(const byte *s, std::size_t n) : s_(s), n_(n) {}

    std::size_t size() const { return n_; }

    // Bit i, for i < size(), set where (text[i] & mask) == want.
    std::uint64_t places(byte mask, byte want) const {
#if STRMATCH_VECTORS
        if (n_ >= kVecBytes) {
            std::uint64_t bits = 0;
            for (std::size_t i = 0; i < n_; i += kVecBytes) {
                const std::size_t at = i + kVecBytes <= n_ ? i : n_ - kVecBytes;
                bits |= std::uint64_t{places_equal_masked(s_ + at, mask, want)} << at;
            }
            return bits;
        }
#endif
        if (n_ >= 8) {
            std::uint64_t bits = 0;
            for (std::size_t i = 0; i < n_; i += 8) {
                const std::size_t at = i + 8 <= n_ ? i : n_ - 8;
                bits |= std::uint64_t{word_places_equal_masked(s_ + at, mask, want)} << at;
            }
            return bits;
        }
        if (n_ >= 4) {
            // Both ends in one word, in memory order, so that the places are
            // numbered the same on every byte order.
            byte ends[8];
            std::memcpy(ends, s_, 4);
            std::memcpy(ends + 4, s_ + n_ - 4, 4);
            const std::uint32_t marks = word_places_equal_masked(ends, mask, want);
            return (marks & 0xF) | std::uint64_t{(marks >> 4) & 0xF} << (n_ - 4);
        }
        std::uint64_t bits = 0;
        for (std::size_t i = 0; i < n_; ++i)
            if ((s_[i] & mask) == want)
                bits |= std::uint64_t{1} << i;
        return bits;
    }

  private:
    const byte *s_;
    std::size_t n_;
};

} // namespace strmatch_detail

#endif
