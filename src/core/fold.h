// The two ways of comparing a byte, exact and with the ASCII letters folded,
// each for one byte, a word of eight and a vector. Everything above them is
// written once and instantiated with one or the other, so strmatch and
// strmatchi differ only here.
#ifndef STRMATCH_CORE_FOLD_H
#define STRMATCH_CORE_FOLD_H

#include "core/blocks.h"

namespace strmatch_detail {

struct ExactFold {
    static constexpr bool kFolds = false;
    static byte fold(byte c) { return c; }
    static bool same(byte a, byte b) { return a == b; }
    static std::uint64_t fold8(std::uint64_t x) { return x; }
#if STRMATCH_VECTORS
    static Vec fold_vec(Vec v) { return v; }
#endif
};

struct AsciiFold {
    static constexpr bool kFolds = true;

    // Only a-z move, 0x20 down to A-Z. The unsigned wrap turns the range test
    // into one comparison and keeps the function free of branches.
    // Deliberately not toupper(): a locale must never pair bytes above 0x7F.
    static byte fold(byte c) { return static_cast<byte>(c - (static_cast<int>(static_cast<byte>(c - 'a') < 26) << 5)); }

    // fold(a) == fold(b), in fewer steps where bytes mostly differ: equal, or
    // a letter and its other case, which differ in bit 0x20 alone.
    static bool same(byte a, byte b) {
        const byte x = static_cast<byte>(a ^ b);
        return x == 0 || (x == 0x20 && static_cast<byte>((a | 0x20) - 'a') < 26);
    }

    // Per byte of the word: adding to the low seven bits sets the high bit
    // exactly where they reach 'a' (or pass 'z'), without carries between
    // bytes; bytes above 0x7F are masked out.
    static std::uint64_t fold8(std::uint64_t x) {
        const std::uint64_t low7 = x & ~kHighBits;
        const std::uint64_t from_a = low7 + kOnes * (0x80 - 'a');
        const std::uint64_t past_z = low7 + kOnes * (0x80 - 'z' - 1);
        const std::uint64_t lower = from_a & ~past_z & ~x & kHighBits;
        return x - (lower >> 2);
    }

#if STRMATCH_VECTORS
    static Vec fold_vec(Vec v) {
        const Vec lower = reinterpret_cast<Vec>(v - splat('a') < splat(26));
        return v - (lower & splat(0x20));
    }
#endif
};

} // namespace strmatch_detail

#endif
