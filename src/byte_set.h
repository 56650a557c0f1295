// A set of byte values, 256 bits: what a bracket expression matches, built
// once, so that a subject byte costs one bit test however long the
// expression was.
#ifndef STRMATCH_BYTE_SET_H
#define STRMATCH_BYTE_SET_H

#include <cstddef>
#include <cstdint>

namespace strmatch_detail {

// Trivial to construct, so that elements that hold no set cost nothing for
// it: ByteSet{} is the empty set, a plain `ByteSet s;` holds no value yet.
class ByteSet {
  public:
    bool has(unsigned char c) const { return ((words_[c >> 6] >> (c & 63)) & 1u) != 0; }
    void add(unsigned char c) { words_[c >> 6] |= std::uint64_t{1} << (c & 63); }
    void remove(unsigned char c) { words_[c >> 6] &= ~(std::uint64_t{1} << (c & 63)); }
    void clear() {
        for (std::uint64_t &w : words_)
            w = 0;
    }
    void invert() {
        for (std::uint64_t &w : words_)
            w = ~w;
    }
    void add_all(const ByteSet &other) {
        for (std::size_t i = 0; i < 4; ++i)
            words_[i] |= other.words_[i];
    }
    void remove_all(const ByteSet &other) {
        for (std::size_t i = 0; i < 4; ++i)
            words_[i] &= ~other.words_[i];
    }
    // Every byte in [low, high], a word at a time.
    void add_range(unsigned low, unsigned high) {
        for (unsigned w = low >> 6; low <= high && w < 4; ++w) {
            const unsigned top = high < w * 64 + 63 ? high : w * 64 + 63;
            const unsigned from = low & 63, to = top & 63;
            words_[w] |= (~std::uint64_t{0} >> (63 - to)) & (~std::uint64_t{0} << from);
            low = w * 64 + 64;
        }
    }
    void remove_range(unsigned low, unsigned high) {
        ByteSet r{};
        r.add_range(low, high);
        remove_all(r);
    }
    bool empty() const { return (words_[0] | words_[1] | words_[2] | words_[3]) == 0; }

  private:
    std::uint64_t words_[4];
};

} // namespace strmatch_detail

#endif
