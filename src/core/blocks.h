// Byte-block primitives: the vector type, word and vector loads, zero-byte
// marks and the bit masks that tell which of a block's places pass a test.
// Everything above is written in terms of these, so the rest of the matcher
// is the same on every target; only this file knows the registers.
#ifndef STRMATCH_CORE_BLOCKS_H
#define STRMATCH_CORE_BLOCKS_H

#include <cstddef>
#include <cstdint>
#include <cstring>

// STRMATCH_PORTABLE builds, on this target, the code that others get: 1
// leaves out the x86 intrinsics and the bit builtins (as on targets whose
// vectors GCC and Clang know but whose intrinsics this file does not), 2 also
// the vectors (as with other compilers). The tests build both, so that code
// is tested where it is written.
#if !defined(STRMATCH_PORTABLE)
#define STRMATCH_PORTABLE 0
#endif
#if STRMATCH_PORTABLE == 0 && defined(__GNUC__)
#define STRMATCH_BUILTINS 1
#else
#define STRMATCH_BUILTINS 0
#endif
#if STRMATCH_PORTABLE == 0 && defined(__SSE2__)
#define STRMATCH_SSE2 1
#include <emmintrin.h>
#else
#define STRMATCH_SSE2 0
#endif
#if STRMATCH_PORTABLE == 0 && defined(__AVX2__)
#define STRMATCH_AVX2 1
#include <immintrin.h>
#else
#define STRMATCH_AVX2 0
#endif

// The short paths are inlined into their callers and the long ones kept out
// of line, so that short inputs, the common case, run through a few
// straight-line loops.
#if defined(__GNUC__)
#define STRMATCH_NOINLINE __attribute__((noinline))
#define STRMATCH_INLINE inline __attribute__((always_inline))
// For a lambda, after its parameters: one called from several places of an
// inlined loop is otherwise often left a call, its captures on the stack.
#define STRMATCH_INLINE_LAMBDA __attribute__((always_inline))
// For an entry point that every call of a kind goes through: starting a
// cache line, its first tests sit in one fetch block, wherever the rest of
// the library moves it.
#define STRMATCH_LINE_ALIGNED __attribute__((aligned(64)))
#else
#define STRMATCH_NOINLINE
#define STRMATCH_INLINE inline
#define STRMATCH_INLINE_LAMBDA
#define STRMATCH_LINE_ALIGNED
#endif

namespace strmatch_detail {

using byte = unsigned char;
constexpr std::size_t npos = static_cast<std::size_t>(-1);

inline const byte *bytes(const char *s) { return reinterpret_cast<const byte *>(s); }

// The bytes of a sized string. A null pointer (valid with a length of 0)
// stands for an empty string here, which no pointer arithmetic or library
// call may see.
inline const byte *sized_bytes(const char *s) {
    static const byte empty = 0;
    return s != nullptr ? bytes(s) : &empty;
}

// GCC and Clang offer vector types that map onto whatever SIMD registers the
// target has. A vector is 32 bytes where the build enables AVX2 and 16 bytes
// otherwise; other compilers get the word and byte loops.
#if defined(__GNUC__) && STRMATCH_PORTABLE < 2
#define STRMATCH_VECTORS 1
#if STRMATCH_AVX2
constexpr std::size_t kVecBytes = 32;
#else
constexpr std::size_t kVecBytes = 16;
#endif
typedef byte Vec __attribute__((vector_size(kVecBytes)));
inline Vec splat(byte c) { return Vec{} + c; }
inline Vec load_vec(const byte *p) {
    Vec v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
#else
#define STRMATCH_VECTORS 0
#endif

constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kHighBits = kOnes * 0x80;

inline std::uint64_t load8(const byte *p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

inline std::uint32_t load4(const byte *p) {
    std::uint32_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// The four bytes at p with the byte at p lowest, whatever the byte order:
// for code that places bytes in a word by their offset.
inline std::uint32_t load4_lowest_first(const byte *p) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    return load4(p);
#else
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
#endif
}

// 0x80 in each byte of the word that is zero, and nothing elsewhere: the
// addition sets the high bit of every byte with a nonzero low part, without
// carries between bytes.
inline std::uint64_t zero_bytes(std::uint64_t x) {
    const std::uint64_t low = kOnes * 0x7F;
    return ~(((x & low) + low) | x | low);
}

// The eight 0x80 marks of a word gathered into eight bits, bit i for the
// byte at address offset i; the byte order decides where each byte sits.
inline std::uint32_t gather_marks(std::uint64_t marks) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    return static_cast<std::uint32_t>(((marks >> 7) * 0x0102040810204080u) >> 56);
#else
    byte b[sizeof marks];
    std::memcpy(b, &marks, sizeof marks);
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < sizeof marks; ++i)
        bits |= static_cast<std::uint32_t>(b[i] >> 7) << i;
    return bits;
#endif
}

inline std::size_t lowest_bit(std::uint32_t bits) {
#if STRMATCH_BUILTINS
    return static_cast<std::size_t>(__builtin_ctz(bits));
#else
    std::size_t i = 0;
    while ((bits & 1u) == 0) {
        bits >>= 1;
        ++i;
    }
    return i;
#endif
}

inline std::size_t highest_bit(std::uint32_t bits) {
#if STRMATCH_BUILTINS
    return 31 - static_cast<std::size_t>(__builtin_clz(bits));
#else
    std::size_t i = 31;
    while ((bits >> i) == 0)
        --i;
    return i;
#endif
}

// How many places a block holds: one per byte of a vector, or of a word.
#if STRMATCH_VECTORS
constexpr std::size_t kPlaces = kVecBytes;

// Bit i set where byte i of the vector of compare results is all ones.
inline std::uint32_t to_bits(Vec v) {
#if STRMATCH_AVX2
    __m256i r;
    std::memcpy(&r, &v, sizeof r);
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(r));
#elif STRMATCH_SSE2
    __m128i r;
    std::memcpy(&r, &v, sizeof r);
    return static_cast<std::uint32_t>(_mm_movemask_epi8(r));
#else
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < kVecBytes; i += 8) {
        std::uint64_t half;
        std::memcpy(&half, reinterpret_cast<const byte *>(&v) + i, sizeof half);
        bits |= gather_marks(half & kHighBits) << i;
    }
    return bits;
#endif
}

// Places p .. p + kPlaces - 1 whose byte, and-ed with `mask`, equals `want`.
inline std::uint32_t places_equal_masked(const byte *p, byte mask, byte want) {
    return to_bits(reinterpret_cast<Vec>((load_vec(p) & splat(mask)) == splat(want)));
}
#endif

// As places_equal_masked, for the eight places of a word.
inline std::uint32_t word_places_equal_masked(const byte *p, byte mask, byte want) {
    return gather_marks(zero_bytes((load8(p) & (kOnes * mask)) ^ (kOnes * want)));
}

#if !STRMATCH_VECTORS
constexpr std::size_t kPlaces = 8;

inline std::uint32_t places_equal_masked(const byte *p, byte mask, byte want) {
    return word_places_equal_masked(p, mask, want);
}
#endif

// The first `count` places of a block's mask, count <= kPlaces.
inline std::uint32_t first_places(std::uint32_t bits, std::size_t count) {
    return count >= 32 ? bits : bits & ((std::uint32_t{1} << count) - 1);
}

} // namespace strmatch_detail

#endif
