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

// Fields of 2^Shift bits (at most 8), from a bit offset that is a multiple
// of 8 on: no field straddles two words.
template <unsigned Shift> class FieldRow {
    static_assert(Shift <= 3, "a field is at most a byte");

  public:
    static constexpr std::uint64_t kMask = (std::uint64_t{1} << (1u << Shift)) - 1;

    FieldRow(std::uint64_t *words, std::size_t first) : words_(words), first_(first) {}

    // Bits of the words' values, as BitRow numbers them, not bytes of their
    // memory: the same bits whatever the byte order.
    unsigned get(std::size_t i) const {
        const std::size_t at = first_ + (i << Shift);
        return static_cast<unsigned>((words_[at / kWordBits] >> (at % kWordBits)) & kMask);
    }
    void put(std::size_t i, unsigned v) {
        const std::size_t at = first_ + (i << Shift);
        std::uint64_t &w = words_[at / kWordBits];
        w = (w & ~(kMask << (at % kWordBits))) | (std::uint64_t{v} & kMask) << (at % kWordBits);
    }

  private:
    std::uint64_t *words_;
    std::size_t first_;
};

} // namespace strmatch_detail

#endif
