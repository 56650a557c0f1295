// The middle segments of a compiled pattern, kept for short texts. When they
// hold at most eight elements over at most four different literal bytes
// (`*test*`, `*a*b*c*`, the `.so` of `lib*.so*`), the text between head and
// tail is read once, one mask of places per byte (places.h), and every
// segment is placed at its leftmost place, as algorithm.h argues, with a few
// mask operations:
//
// - one segment: the places where it starts are those where each element's
//   byte lies at its offset, the and of the masks shifted by the offsets;
//   where no byte is met more than twice, two shifts per byte, no loop;
// - a chain of one-element segments of different bytes (`*a*b*c*`): each
//   takes the lowest place of its byte above the previous one, m & -m steps;
// - other mixes: the same, segment by segment, each from the end of the last.
//
// The kind and the number of different bytes are decided when the pattern
// is compiled, so that each placer does only its own steps.
#ifndef STRMATCH_PLAIN_KEPT_MIDDLE_H
#define STRMATCH_PLAIN_KEPT_MIDDLE_H

#include "plain/places.h"

#include <utility>

namespace strmatch_detail {

enum class KeptKind : byte {
    None,     // not kept: the middle is searched
    Segment,  // a single segment ending with a literal, no byte at more than two offsets
    Chain,    // segments of one element each, a different byte each
    Segments, // any other mix
};

constexpr std::size_t kKeptElements = 8;
constexpr std::size_t kKeptBytes = 4;
// The mask of a '?': every place of the text.
constexpr byte kAnyPlace = kKeptBytes;

struct KeptMiddle {
    std::uint64_t want[kKeptBytes]; // each literal byte (folded), in all eight bytes of a word
    byte element[kKeptElements];    // per element, the index of its byte's mask, or kAnyPlace
    byte ends;                      // bit j set where element j ends a segment
    byte len;                       // the elements in all
    byte bytes;                     // how many of want are used
    KeptKind kind;
    // Of a single segment: the first and the last offset of each byte.
    byte first[kKeptBytes];
    byte last[kKeptBytes];
    bool only_letters; // every literal byte is a letter: see LetterFold
};

// The kept form of segment[0, tail): the middle of a pattern, from its first
// segment to its tail. Its kind is None when it holds more than
// kKeptElements elements or kKeptBytes different literal bytes.
template <class Fold> void keep_middle(const byte *segment, const byte *tail, KeptMiddle &kept) {
    // Written in place: a copy of bytes just stored, read back as words,
    // would cost more than the whole analysis.
    kept.kind = KeptKind::None;
    // A middle longer than kKeptElements elements, each with a star after
    // it, has too many elements unless it holds runs of stars: those few are
    // left to the searches rather than walked here only to be refused.
    if (static_cast<std::size_t>(tail - segment) > 2 * kKeptElements)
        return;
    kept.len = 0;
    kept.ends = 0;
    std::size_t span = 0; // where the last literal element ends
    std::size_t bytes = 0;
    bool chain = true;
    bool thrice = false;  // a byte at three offsets or more
    bool distinct = true; // every element a byte met nowhere else

    std::size_t segments = 0;
    byte seen[kKeptBytes] = {};
    for (const byte *p = segment; p != tail; ++p) {
        if (*p == '*') {
            if (p[-1] != '*') {
                kept.ends = static_cast<byte>(kept.ends | 1u << (kept.len - 1));
                chain = chain && (kept.len == 1 || ((kept.ends >> (kept.len - 2)) & 1) != 0);
                ++segments;
            }
            continue;
        }
        byte index = kAnyPlace;
        distinct = distinct && *p != '?';
        if (*p != '?') {
            const byte want = Fold::fold(*p);
            index = 0;
            while (index < bytes && seen[index] != want)
                ++index;
            if (index == kKeptBytes)
                return;
            if (kept.len == kKeptElements)
                return;
            if (index == bytes) {
                seen[bytes++] = want;
                kept.first[index] = kept.len;
            } else {
                thrice = thrice || kept.last[index] != kept.first[index];
                distinct = false;
            }
            kept.last[index] = kept.len;
            span = kept.len + 1u;
        }
        if (kept.len == kKeptElements)
            return;
        kept.element[kept.len++] = index;
    }
    for (std::size_t k = 0; k < kKeptBytes; ++k) {
        // Unused places repeat the first byte: they are never read.
        const byte want = k < bytes ? seen[k] : seen[0];
        kept.want[k] = kOnes * want;
    }
    kept.bytes = static_cast<byte>(bytes);
    kept.only_letters = true;
    for (std::size_t k = 0; k < bytes; ++k)
        kept.only_letters = kept.only_letters && static_cast<byte>(seen[k] - 'A') < 26;
    kept.kind = segments == 1 && !thrice && span == kept.len ? KeptKind::Segment
                : chain && distinct                          ? KeptKind::Chain
                                                             : KeptKind::Segments;
}

// The masks of text[0, n), n <= kShortText, indexed as kept.element is.
template <class Fold, std::size_t Bytes>
STRMATCH_INLINE void kept_places(const KeptMiddle &kept, const byte *text, std::size_t n,
                                 std::uint64_t (&places)[kKeptBytes + 1]) {
    ShortText(text, n).places<Fold, Bytes>(kept.want, places);
    places[kAnyPlace] = low_places(n);
}

// f(0), ..., f(Count - 1), written out: a loop with a loop inside is not
// unrolled by the compilers, and its masks then go through the stack.
template <class F, std::size_t... K> STRMATCH_INLINE void unrolled(F f, std::index_sequence<K...>) {
    (void)f; // when Count is 0
    (f(K), ...);
}

template <std::size_t Count, class F> STRMATCH_INLINE void unrolled(F f) {
    unrolled(f, std::make_index_sequence<Count>());
}

// Whether a single kept segment fits in text[0, n), n <= kShortText: it
// starts where each of its bytes lies at both of its offsets (the same one
// twice for a byte met once), the masks shifted back by the offsets, all in
// registers. No mask has a place at n or beyond, so the last element, a
// literal, keeps the segment inside the text.
template <class Fold, std::size_t Bytes>
STRMATCH_INLINE bool kept_segment_fits(const KeptMiddle &kept, const byte *text, std::size_t n) {
    std::uint64_t masks[kKeptBytes];
    ShortText(text, n).places<Fold, Bytes>(kept.want, masks);
    std::uint64_t starts = ~std::uint64_t{0};
    unrolled<Bytes>([&](std::size_t k)
                        STRMATCH_INLINE_LAMBDA { starts &= (masks[k] >> kept.first[k]) & (masks[k] >> kept.last[k]); });
    return starts != 0;
}

// Whether a kept chain fits in text[0, n), n <= kShortText: its k-th
// element is the k-th byte, so the masks are taken in order, in registers.
// `free` holds the places after the last element placed; an element with no
// place leaves none free, so only the last one needs a test.
template <class Fold, std::size_t Bytes>
STRMATCH_INLINE bool kept_chain_fits(const KeptMiddle &kept, const byte *text, std::size_t n) {
    std::uint64_t masks[kKeptBytes];
    ShortText(text, n).places<Fold, Bytes>(kept.want, masks);
    std::uint64_t free = ~std::uint64_t{0}, at = ~std::uint64_t{0};
    unrolled<Bytes>([&](std::size_t k) STRMATCH_INLINE_LAMBDA {
        at = masks[k] & free;
        free = ~(at ^ (at - 1));
    });
    return at != 0;
}

// Whether the kept middle fits in text[0, n), n <= kShortText, as Kind
// places it.
template <class Fold, KeptKind Kind, std::size_t Bytes>
STRMATCH_INLINE bool kept_fits(const KeptMiddle &kept, const byte *text, std::size_t n) {
    if (Kind == KeptKind::Segment)
        return kept_segment_fits<Fold, Bytes>(kept, text, n);
    if (Kind == KeptKind::Chain)
        return kept_chain_fits<Fold, Bytes>(kept, text, n);
    const std::size_t len = kept.len;
    std::uint64_t places[kKeptBytes + 1];
    kept_places<Fold, Bytes>(kept, text, n, places);
    std::uint64_t starts = ~std::uint64_t{0};
    for (std::size_t j = 0, first = 0, pos = 0; j < len; ++j) {
        starts &= places[kept.element[j]] >> (j - first);
        if (((kept.ends >> j) & 1) == 0)
            continue;
        const std::size_t seg_len = j - first + 1;
        if (n - pos < seg_len)
            return false;
        starts &= ~low_places(pos) & low_places(n - seg_len + 1);
        if (starts == 0)
            return false;
        pos = lowest_bit64(starts) + seg_len;
        starts = ~std::uint64_t{0};
        first = j + 1;
    }
    return true;
}

} // namespace strmatch_detail

#endif
