// Rows in words that the caller provides, for the braces' automaton: a row
// of bits from a bit offset on (the rows of braces/rows.h share one block
// of words), and a row of fields of a few bits each (its brace stack).
#ifndef STRMATCH_BRACES_BITS_H
#define STRMATCH_BRACES_BITS_H

#include <cstddef>
#include <cstdint>

namespace strmatch_detail {

constexpr std::size_t kWordBits = 64;

constexpr std::size_t words_for_bits(std::size_t bits) { return (bits + kWordBits - 1) / kWordBits; }

class BitRow {
  public:
    BitRow() = default;
    // The bits of words from bit `first` on.
    BitRow(std::uint64_t *words, std::size_t first) : words_(words), first_(first) {}

    bool get(std::size_t i) const {
        const std::size_t at = first_ + i;
        return ((words_[at / kWordBits] >> (at % kWordBits)) & 1u) != 0;
    }
    void set(std::size_t i) {
        const std::size_t at = first_ + i;
        words_[at / kWordBits] |= std::uint64_t{1} << (at % kWordBits);
    }
    void put(std::size_t i, bool v) {
        const std::size_t at = first_ + i;
        const std::uint64_t bit = std::uint64_t{1} << (at % kWordBits);
        words_[at / kWordBits] = v ? words_[at / kWordBits] | bit : words_[at / kWordBits] & ~bit;
    }

  private:
    std::uint64_t *words_ = nullptr;
    std::size_t first_ = 0;
};

// Fields of 2^shift bits (at most 8), from a bit offset that is a multiple
// of 8 on: no field straddles two words.
class FieldRow {
  public:
    FieldRow() = default;
    FieldRow(std::uint64_t *words, std::size_t first, unsigned shift)
        : words_(words), first_(first), shift_(shift), mask_((std::uint64_t{1} << (1u << shift)) - 1) {}

    unsigned get(std::size_t i) const {
        const std::size_t at = first_ + (i << shift_);
        return static_cast<unsigned>((words_[at / kWordBits] >> (at % kWordBits)) & mask_);
    }
    void put(std::size_t i, unsigned v) {
        const std::size_t at = first_ + (i << shift_);
        std::uint64_t &w = words_[at / kWordBits];
        w = (w & ~(mask_ << (at % kWordBits))) | (std::uint64_t{v} & mask_) << (at % kWordBits);
    }

  private:
    std::uint64_t *words_ = nullptr;
    std::size_t first_ = 0;
    unsigned shift_ = 0;
    std::uint64_t mask_ = 0;
};

} // namespace strmatch_detail

#endif
