// A row of bits in words that the caller provides: the automaton's state
// and the marks of the pattern's braces, one bit per pattern byte.
#ifndef STRMATCH_BRACES_BITS_H
#define STRMATCH_BRACES_BITS_H

#include <cstddef>
#include <cstdint>

namespace strmatch_detail {

class BitRow {
  public:
    static constexpr std::size_t words_for(std::size_t bits) { return bits / 64 + 1; }

    BitRow() = default;
    BitRow(std::uint64_t *words, std::size_t bits) : words_(words), count_(words_for(bits)) { clear(); }

    bool get(std::size_t i) const { return ((words_[i / 64] >> (i % 64)) & 1u) != 0; }
    void set(std::size_t i) { words_[i / 64] |= std::uint64_t{1} << (i % 64); }
    void put(std::size_t i, bool v) {
        const std::uint64_t bit = std::uint64_t{1} << (i % 64);
        words_[i / 64] = v ? words_[i / 64] | bit : words_[i / 64] & ~bit;
    }
    void clear() {
        for (std::size_t w = 0; w < count_; ++w)
            words_[w] = 0;
    }

  private:
    std::uint64_t *words_ = nullptr;
    std::size_t count_ = 0;
};

} // namespace strmatch_detail

#endif
