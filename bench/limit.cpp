#include "limit.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace limit {
namespace {

using byte = unsigned char;

const byte *bytes(const char *s) { return reinterpret_cast<const byte *>(s); }

// Words of literal bytes: the compiler folds the copy from a literal into a
// constant, in the target's byte order.
inline std::uint32_t word4(const char *w) {
    std::uint32_t x;
    std::memcpy(&x, w, sizeof x);
    return x;
}

inline std::uint64_t word8(const char *w) {
    std::uint64_t x;
    std::memcpy(&x, w, sizeof x);
    return x;
}

inline std::uint32_t load4(const byte *p) { return word4(reinterpret_cast<const char *>(p)); }
inline std::uint64_t load8(const byte *p) { return word8(reinterpret_cast<const char *>(p)); }

// Under folding a letter is compared with its case bit set: 'T' | 0x20 is
// 't', and no other byte becomes 't'. The fold words hold 0x20 where the
// literal has a letter, "\0 " for ".t", and so on.
inline std::uint64_t lower_bits(std::uint64_t x, std::uint64_t fold) { return x | fold; }

// The blocks of a subject of at most 64 bytes, each with the function that
// turns the 16 bits of a byte compare on it into places of the subject:
// overlapping blocks that end with the subject, or its two ends in one
// block, so that nothing outside it is read.
#if defined(__SSE2__)
using Block = __m128i;

template <byte Want, byte Fold> __attribute__((always_inline)) inline std::uint32_t equal(Block v) {
    const Block folded = Fold != 0 ? _mm_or_si128(v, _mm_set1_epi8(static_cast<char>(Fold))) : v;
    return static_cast<std::uint32_t>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(folded, _mm_set1_epi8(static_cast<char>(Want)))));
}

template <class F> __attribute__((always_inline)) inline void each_block(const byte *s, std::size_t n, F f) {
    if (n >= 16) {
        for (std::size_t i = 0; i < n; i += 16) {
            const std::size_t at = i + 16 <= n ? i : n - 16;
            f(_mm_loadu_si128(reinterpret_cast<const Block *>(s + at)),
              [at](std::uint32_t b) { return std::uint64_t{b} << at; });
        }
    } else if (n >= 8) {
        f(_mm_set_epi64x(static_cast<long long>(load8(s + n - 8)), static_cast<long long>(load8(s))),
          [n](std::uint32_t b) { return (b & 0xFF) | std::uint64_t{b >> 8} << (n - 8); });
    } else if (n >= 4) {
        f(_mm_set_epi32(0, 0, static_cast<int>(load4(s + n - 4)), static_cast<int>(load4(s))),
          [n](std::uint32_t b) { return (b & 0xF) | std::uint64_t{(b >> 4) & 0xF} << (n - 4); });
    } else {
        byte bytes[16] = {};
        for (std::size_t i = 0; i < n; ++i)
            bytes[i] = s[i];
        f(_mm_loadu_si128(reinterpret_cast<const Block *>(bytes)),
          [n](std::uint32_t b) { return std::uint64_t{b} & ((1u << n) - 1); });
    }
}
#else
// Without SSE2 a block is one byte.
using Block = byte;

template <byte Want, byte Fold> inline std::uint32_t equal(Block v) { return (v | Fold) == Want; }

template <class F> inline void each_block(const byte *s, std::size_t n, F f) {
    for (std::size_t i = 0; i < n; ++i)
        f(s[i], [i](std::uint32_t b) { return std::uint64_t{b} << i; });
}
#endif

// The places after the lowest set bit of m (none when m is 0 or its lowest
// bit is bit 63).
inline std::uint64_t after_lowest(std::uint64_t m) { return ~std::uint64_t{0} << 1 << (m ? __builtin_ctzll(m) : 63); }

// Longer subjects are rare among names; a plain walk serves them.
inline int long_substring4(const byte *s, std::size_t n, std::uint32_t want, std::uint32_t fold) {
    for (std::size_t i = 0; i + 4 <= n; ++i)
        if ((load4(s + i) | fold) == want)
            return 1;
    return 0;
}

template <bool Fold> int txt(const char *subject, std::size_t n) {
    const std::uint32_t fold = Fold ? word4("\0   ") : 0;
    return n >= 4 && (load4(bytes(subject) + n - 4) | fold) == word4(".txt");
}

template <bool Fold> int makefile(const char *subject, std::size_t n) {
    const std::uint64_t fold = Fold ? word8("        ") : 0;
    return n == 8 && lower_bits(load8(bytes(subject)), fold) == (Fold ? word8("makefile") : word8("Makefile"));
}

int five(const char *, std::size_t n) { return n == 5; }

template <bool Fold> int test(const char *subject, std::size_t n) {
    const byte *s = bytes(subject);
    constexpr byte f = Fold ? 0x20 : 0;
    if (n < 4)
        return 0;
    if (n > 64)
        return long_substring4(s, n, word4("test"), Fold ? word4("    ") : 0);
    std::uint64_t t = 0, e = 0, s_ = 0;
    each_block(s, n, [&](Block v, auto places) {
        t |= places(equal<'t', f>(v));
        e |= places(equal<'e', f>(v));
        s_ |= places(equal<'s', f>(v));
    });
    return (t & (e >> 1) & (s_ >> 2) & (t >> 3)) != 0;
}

template <bool Fold> int abc(const char *subject, std::size_t n) {
    const byte *s = bytes(subject);
    constexpr byte f = Fold ? 0x20 : 0;
    if (n > 64) {
        std::size_t i = 0;
        for (const byte want : {byte{'a'}, byte{'b'}, byte{'c'}}) {
            while (i < n && (s[i] | f) != want)
                ++i;
            if (i++ == n)
                return 0;
        }
        return 1;
    }
    std::uint64_t a = 0, b = 0, c = 0;
    each_block(s, n, [&](Block v, auto places) {
        a |= places(equal<'a', f>(v));
        b |= places(equal<'b', f>(v));
        c |= places(equal<'c', f>(v));
    });
    b &= after_lowest(a);
    return a != 0 && b != 0 && (c & after_lowest(b)) != 0;
}

template <bool Fold> int lib_so(const char *subject, std::size_t n) {
    const byte *s = bytes(subject);
    const std::uint32_t fold = Fold ? word4("   \0") : 0;
    // "lib" and the byte after it, which the star takes: only three count.
    const std::uint32_t head_mask = word4("\xFF\xFF\xFF\0");
    if (n < 6 || ((load4(s) | fold) & head_mask) != (word4("lib\0") & head_mask))
        return 0;
    constexpr byte f = Fold ? 0x20 : 0;
    if (n > 64) {
        for (std::size_t i = 3; i + 3 <= n; ++i)
            if (s[i] == '.' && (s[i + 1] | f) == 's' && (s[i + 2] | f) == 'o')
                return 1;
        return 0;
    }
    std::uint64_t dot = 0, s_ = 0, o = 0;
    each_block(s, n, [&](Block v, auto places) {
        dot |= places(equal<'.', 0>(v));
        s_ |= places(equal<'s', f>(v));
        o |= places(equal<'o', f>(v));
    });
    return (dot & (s_ >> 1) & (o >> 2) & ~std::uint64_t{7}) != 0;
}

} // namespace

Function for_pattern(const std::string &pattern, bool fold) {
    struct Entry {
        const char *pattern;
        Function exact, folded;
    };
    static const Entry table[] = {
        {"*.txt", txt<false>, txt<true>},
        {"lib*.so*", lib_so<false>, lib_so<true>},
        {"*test*", test<false>, test<true>},
        {"?????", five, five},
        {"Makefile", makefile<false>, makefile<true>},
        {"*a*b*c*", abc<false>, abc<true>},
    };
    for (const Entry &e : table)
        if (pattern == e.pattern)
            return fold ? e.folded : e.exact;
    return nullptr;
}

} // namespace limit
