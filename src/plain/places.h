// Position masks of a short text: for a text of up to 64 bytes and a few
// byte tests, the 64-bit masks of the places that pass them. The middle
// segments of a compiled pattern are placed in such a text with a few mask
// operations instead of a search (compiled.cpp).
//
// The text is read in blocks that overlap rather than pass its end: the last
// block is moved back until it ends with the text, and a text shorter than a
// block is gathered from words (or half-words) taken at its two ends.
// Nothing outside [s, s + n) is read, and a place covered twice is simply set
// twice.
#ifndef STRMATCH_PLAIN_PLACES_H
#define STRMATCH_PLAIN_PLACES_H

#include "core/blocks.h"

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

// A block of text compared at once: a vector, or a word without vectors.
// Blocks are also made of words, eight bytes each in their memory order, so
// that places are numbered alike on every byte order.
#if STRMATCH_VECTORS
using TextBlock = Vec;
constexpr std::size_t kTextBlock = kVecBytes;
typedef std::uint64_t BlockWords __attribute__((vector_size(kVecBytes)));
inline TextBlock load_block(const byte *p) { return load_vec(p); }
inline TextBlock splat_block(byte c) { return splat(c); }
inline TextBlock splat_word(std::uint64_t word) { return reinterpret_cast<Vec>(BlockWords{} + word); }
template <class Fold> inline TextBlock fold_block(TextBlock block) { return Fold::fold_vec(block); }
inline TextBlock clear_case(TextBlock block) { return block & splat(0xDF); }
// Bit i set where byte i of a equals byte i of b.
inline std::uint32_t equal_marks(TextBlock a, TextBlock b) { return to_bits(reinterpret_cast<Vec>(a == b)); }
#else
using TextBlock = std::uint64_t;
constexpr std::size_t kTextBlock = 8;
inline TextBlock load_block(const byte *p) { return load8(p); }
inline TextBlock splat_block(byte c) { return kOnes * c; }
inline TextBlock splat_word(std::uint64_t word) { return word; }
template <class Fold> inline TextBlock fold_block(TextBlock block) { return Fold::fold8(block); }
inline TextBlock clear_case(TextBlock block) { return block & (kOnes * 0xDF); }
inline std::uint32_t equal_marks(TextBlock a, TextBlock b) { return gather_marks(zero_bytes(a ^ b)); }
#endif

// The fold of byte tests that are all of upper case letters: clearing the
// case bit makes such a letter of either case, and no other byte, that
// letter, at less cost than folding.
struct LetterFold {
    static constexpr bool kFolds = true;
};

template <> inline TextBlock fold_block<LetterFold>(TextBlock block) { return clear_case(block); }

class ShortText {
  public:
    // s[0, n), n <= kShortText.
    ShortText(const byte *s, std::size_t n) : s_(s), n_(n) {}

    std::size_t size() const { return n_; }

    // Calls f(block, spread) for blocks that together cover the text, where
    // spread(marks) turns the marks of a compare on the block into places of
    // the text. A text of a block or more is read in whole blocks, the last
    // one moved back to end with the text; a shorter one is gathered into
    // one block from words taken at its ends (or its bytes, under 4).
    template <class F> STRMATCH_INLINE void each_block(F f) const {
        const byte *s = s_;
        const std::size_t n = n_;
        if (n >= kTextBlock) {
            for (std::size_t i = 0; i < n; i += kTextBlock) {
                const std::size_t at = i + kTextBlock <= n ? i : n - kTextBlock;
                f(load_block(s + at),
                  [at](std::uint32_t marks) STRMATCH_INLINE_LAMBDA { return std::uint64_t{marks} << at; });
            }
#if STRMATCH_VECTORS
        } else if (n >= 8) {
            // A block wider than a word: words at 0, 8, ..., the last ones
            // moved back to end with the text.
            BlockWords words;
            for (std::size_t k = 0; k < kTextBlock; k += 8)
                words[k / 8] = load8(s + (k + 8 <= n ? k : n - 8));
            f(reinterpret_cast<Vec>(words), [n](std::uint32_t marks) STRMATCH_INLINE_LAMBDA {
                std::uint64_t places = 0;
                for (std::size_t k = 0; k < kTextBlock; k += 8)
                    places |= std::uint64_t{(marks >> k) & 0xFF} << (k + 8 <= n ? k : n - 8);
                return places;
            });
#endif
        } else if (n >= 4) {
            byte ends[8];
            std::memcpy(ends, s, 4);
            std::memcpy(ends + 4, s + n - 4, 4);
            f(splat_word(load8(ends)), [n](std::uint32_t marks) STRMATCH_INLINE_LAMBDA {
                return (marks & 0xF) | std::uint64_t{(marks >> 4) & 0xF} << (n - 4);
            });
        } else {
            // Written out: a loop here becomes a call to memcpy, and the
            // call a stack frame for every text.
            byte small[8] = {};
            small[0] = n > 0 ? s[0] : 0;
            small[1] = n > 1 ? s[1] : 0;
            small[2] = n > 2 ? s[2] : 0;
            f(splat_word(load8(small)),
              [n](std::uint32_t marks) STRMATCH_INLINE_LAMBDA { return marks & low_places(n); });
        }
    }

    // Up to four byte tests at once, on one read of the text: bit i of
    // out[k], k < 4, set where text[i], folded, equals the byte that fills
    // want[k] (a word of eight copies of a folded byte); out[k] is 0 for
    // k >= Tests. The count is a constant, so that a pattern with fewer
    // different bytes does fewer compares.
    template <class Fold, std::size_t Tests>
    STRMATCH_INLINE void places(const std::uint64_t *want, std::uint64_t *out) const {
        static_assert(Tests <= 4, "four tests at most");
        // Written out for each k, so that the masks stay in registers while
        // the blocks go by; only the tests asked for read their byte.
        const TextBlock w0 = splat_word(want[0]);
        const TextBlock w1 = Tests > 1 ? splat_word(want[1]) : w0;
        const TextBlock w2 = Tests > 2 ? splat_word(want[2]) : w0;
        const TextBlock w3 = Tests > 3 ? splat_word(want[3]) : w0;
        std::uint64_t o0 = 0, o1 = 0, o2 = 0, o3 = 0;
        if (Tests > 0)
            each_block([&](TextBlock block, auto spread) STRMATCH_INLINE_LAMBDA {
                // Folded once for all the tests: a letter of the text meets
                // its folded byte, any other byte only itself.
                const TextBlock text = fold_block<Fold>(block);
                o0 |= spread(equal_marks(text, w0));
                if (Tests > 1)
                    o1 |= spread(equal_marks(text, w1));
                if (Tests > 2)
                    o2 |= spread(equal_marks(text, w2));
                if (Tests > 3)
                    o3 |= spread(equal_marks(text, w3));
            });
        out[0] = o0;
        out[1] = o1;
        out[2] = o2;
        out[3] = o3;
    }

  private:
    const byte *s_;
    std::size_t n_;
};

} // namespace strmatch_detail

#endif
