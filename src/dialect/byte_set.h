// A set of byte values, 256 bits: what a bracket expression matches, built
// once, so that a subject byte costs one bit test however long the
// expression was.
#ifndef STRMATCH_DIALECT_BYTE_SET_H
#define STRMATCH_DIALECT_BYTE_SET_H

#include "core/blocks.h"

#include <cstddef>
#include <cstdint>

namespace strmatch_detail {

// Trivial to construct, so that elements that hold no set cost nothing for
// it: ByteSet{} is the empty set, a plain `ByteSet s;` holds no value yet.
class ByteSet {
  public:
    bool has(unsigned char c) const { return ((words_[c >> 6] >> (c & 63)) & 1u) != 0; }
    // The word of 64 members that holds c's bit, at c & 63: for a test
    // that is combined with others before it is branched on.
    std::uint64_t word(unsigned char c) const { return words_[c >> 6]; }
    void add(unsigned char c) { words_[c >> 6] |= std::uint64_t{1} << (c & 63); }
    void remove(unsigned char c) { words_[c >> 6] &= ~(std::uint64_t{1} << (c & 63)); }
    // Word by word, not as a loop that the compiler may turn into a string
    // store, whose start-up costs more than a short match.
    void clear() { words_[0] = words_[1] = words_[2] = words_[3] = 0; }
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

    // Calls sink(low, high) for each maximal run [low, high] of members, in
    // order, and returns true, unless there are more than `limit` runs:
    // then false, after the first `limit`. A run costs a few word
    // operations, however long it is.
    template <class Sink> bool for_each_run(Sink &&sink, unsigned limit) const {
        unsigned runs = 0;
        for (unsigned b = next_bit(0, true); b < 256;) {
            const unsigned after = next_bit(b, false);
            if (++runs > limit)
                return false;
            sink(static_cast<unsigned char>(b), static_cast<unsigned char>(after - 1));
            b = next_bit(after, true);
        }
        return true;
    }

    // The first i in [from, to) with s[i] in the set, or `to`. Eight bytes
    // are tested per branch: a search that finds nothing for a while, the
    // common case, pays for the bit tests and not for a mispredicted branch
    // after each byte.
    std::size_t find_first(const unsigned char *s, std::size_t from, std::size_t to) const {
        for (; to - from >= 8; from += 8) {
            unsigned hits = 0;
            for (unsigned k = 0; k < 8; ++k)
                hits |= static_cast<unsigned>(has(s[from + k])) << k;
            if (hits != 0) {
                while ((hits & 1u) == 0) {
                    hits >>= 1;
                    ++from;
                }
                return from;
            }
        }
        while (from < to && !has(s[from]))
            ++from;
        return from;
    }

  private:
    // The first bit at or after b (256 if none) that is set, or with
    // `member` false clear.
    unsigned next_bit(unsigned b, bool member) const {
        for (unsigned w = b >> 6; w < 4; ++w) {
            std::uint64_t bits = member ? words_[w] : ~words_[w];
            if (w == b >> 6)
                bits &= ~std::uint64_t{0} << (b & 63);
            if (bits != 0)
                return w * 64 + lowest_bit(bits);
        }
        return 256;
    }

    static unsigned lowest_bit(std::uint64_t bits) {
#if STRMATCH_BUILTINS
        return static_cast<unsigned>(__builtin_ctzll(bits));
#else
        unsigned i = 0;
        for (; (bits & 1u) == 0; bits >>= 1)
            ++i;
        return i;
#endif
    }

    std::uint64_t words_[4];
};

} // namespace strmatch_detail

#endif
