// A byte set of a few ranges ("[0-9]", "[ch]", "[!.]", "[a-zA-Z_]"),
// searched sixteen bytes at a time: each range is a subtraction and an
// unsigned compare, which the vector unit does for a block at once, where a
// 256-bit set costs a load and a shift per byte. Most bracket expressions
// that are searched for are such a set.
#ifndef STRMATCH_DIALECT_BYTE_RANGES_H
#define STRMATCH_DIALECT_BYTE_RANGES_H

#include "core/blocks.h"
#include "dialect/byte_set.h"

#include <cstdint>
#include <cstring>

namespace strmatch_detail {

class ByteRanges {
  public:
    static constexpr unsigned kMaxRanges = 4;

    // Holds the members of `set`, if it has at most kMaxRanges runs of
    // them: false otherwise.
    bool assign(const ByteSet &set) {
        count_ = 0;
        return set.for_each_run([this](unsigned char low, unsigned char high) { add(low, high); }, kMaxRanges);
    }

    // Adds [low, high] (low <= high), unless kMaxRanges are held: false.
    bool add(unsigned char low, unsigned char high) {
        if (count_ == kMaxRanges)
            return false;
        low_[count_] = low;
        span_[count_] = static_cast<unsigned char>(high - low);
        ++count_;
        return true;
    }

    bool has(unsigned char c) const {
        for (unsigned k = 0; k < count_; ++k)
            if (static_cast<unsigned char>(c - low_[k]) <= span_[k])
                return true;
        return false;
    }

    // The first i in [from, to) with s[i] a member, or `to`. Reads only
    // s[from, to).
    std::size_t find_first(const unsigned char *s, std::size_t from, std::size_t to) const {
#if STRMATCH_SSE2
        for (; to - from >= 16; from += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + from));
            __m128i hits = _mm_setzero_si128();
            for (unsigned k = 0; k < count_; ++k) {
                const __m128i above = _mm_sub_epi8(v, _mm_set1_epi8(static_cast<char>(low_[k])));
                const __m128i within = _mm_min_epu8(above, _mm_set1_epi8(static_cast<char>(span_[k])));
                hits = _mm_or_si128(hits, _mm_cmpeq_epi8(within, above));
            }
            unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
            if (mask != 0) {
                for (; (mask & 1u) == 0; mask >>= 1)
                    ++from;
                return from;
            }
        }
#endif
        while (from < to && !has(s[from]))
            ++from;
        return from;
    }

    // Whether some byte of s[0, n) is a member: find_first(s, 0, n) < n, but
    // a subject shorter than a block, or the part after its last whole
    // block, is read as overlapping loads of the sizes it holds, so that
    // the end of the search costs no mispredicted branch for each length of
    // subject. Reads only s[0, n).
    bool any_in(const unsigned char *s, std::size_t n) const {
#if STRMATCH_SSE2
        if (n >= 16) {
            std::size_t from = 0;
            for (; n - from > 16; from += 16)
                if (hits_in(load16(s + from)))
                    return true;
            return hits_in(load16(s + n - 16));
        }
        if (n >= 8)
            return hits_in(_mm_set_epi64x(static_cast<long long>(load8(s)), static_cast<long long>(load8(s + n - 8))));
        if (n >= 4)
            return hits_in(_mm_set_epi32(0, 0, static_cast<int>(load4(s)), static_cast<int>(load4(s + n - 4))), 8);
        if (n == 0)
            return false;
        return has(s[0]) || has(s[n / 2]) || has(s[n - 1]);
#else
        return find_first(s, 0, n) < n;
#endif
    }

  private:
#if STRMATCH_SSE2
    static __m128i load16(const unsigned char *p) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p)); }
    static std::uint64_t load8(const unsigned char *p) {
        std::uint64_t v;
        std::memcpy(&v, p, 8);
        return v;
    }
    static std::uint32_t load4(const unsigned char *p) {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    // Whether a member is among the first `lanes` bytes of v.
    bool hits_in(__m128i v, unsigned lanes = 16) const {
        __m128i hits = _mm_setzero_si128();
        for (unsigned k = 0; k < count_; ++k) {
            const __m128i above = _mm_sub_epi8(v, _mm_set1_epi8(static_cast<char>(low_[k])));
            const __m128i within = _mm_min_epu8(above, _mm_set1_epi8(static_cast<char>(span_[k])));
            hits = _mm_or_si128(hits, _mm_cmpeq_epi8(within, above));
        }
        return (static_cast<unsigned>(_mm_movemask_epi8(hits)) & ((1u << lanes) - 1u)) != 0;
    }
#endif

    unsigned char low_[kMaxRanges];
    unsigned char span_[kMaxRanges]; // high - low
    unsigned char count_ = 0;
};

} // namespace strmatch_detail

#endif
