// A head or tail of up to 16 pattern elements turned, once, into words: the
// wanted bytes, the bytes that matter (none where the pattern holds '?') and
// the case bits to set under folding. Testing it against the subject is then
// one or two loads, an or, an and and a compare, whatever the elements are.
//
// The subject's bytes are loaded as two overlapping pieces of 1, 2, 4 or 8
// bytes, one at the start and one ending at the end of the run, so that no
// byte outside the run is read; the pattern's words are made by the same
// loads from the pattern's bytes, so both sides are laid out alike on every
// byte order.
#ifndef STRMATCH_PLAIN_PIECE_H
#define STRMATCH_PLAIN_PIECE_H

#include "core/blocks.h"
#include "core/fold.h"
#include "plain/compare.h"

namespace strmatch_detail {

// How a piece is read, decided by its length when the pattern is compiled.
enum class PieceClass : unsigned char {
    Skip,  // empty or only '?': nothing is read
    One,   // one byte
    Two,   // 2 or 3 bytes: two loads of 2
    Four,  // 4 to 7 bytes: two loads of 4
    Eight, // 8 to 16 bytes: two loads of 8, compared as two words
    Long,  // longer: compared by run_matches
};
constexpr std::size_t kPieceClasses = 6;
constexpr std::size_t kWordPiece = 16;

struct PieceWords {
    std::uint64_t want[2];
    std::uint64_t care[2];
    std::uint64_t fold[2];
};

inline std::uint64_t load2(const byte *p) {
    std::uint16_t half;
    std::memcpy(&half, p, sizeof half);
    return half;
}

// The run x[0, len) as the words of its class.
template <PieceClass K> inline void load_piece(const byte *x, std::size_t len, std::uint64_t (&w)[2]) {
    w[1] = 0;
    switch (K) {
    case PieceClass::One:
        w[0] = x[0];
        break;
    case PieceClass::Two:
        w[0] = load2(x) | load2(x + len - 2) << 16;
        break;
    case PieceClass::Four:
        w[0] = load4(x) | std::uint64_t{load4(x + len - 4)} << 32;
        break;
    case PieceClass::Eight:
        w[0] = load8(x);
        w[1] = load8(x + len - 8);
        break;
    case PieceClass::Skip:
    case PieceClass::Long:
        w[0] = 0;
        break;
    }
}

inline PieceClass piece_class(const byte *p, std::size_t len) {
    bool only_wildcards = true;
    for (std::size_t i = 0; i < len && only_wildcards; ++i)
        only_wildcards = p[i] == '?';
    if (only_wildcards)
        return PieceClass::Skip;
    if (len > kWordPiece)
        return PieceClass::Long;
    return len >= 8 ? PieceClass::Eight : len >= 4 ? PieceClass::Four : len >= 2 ? PieceClass::Two : PieceClass::One;
}

// The words of p[0, len), len <= kWordPiece, loaded as class K loads them,
// and worked out a byte at a time inside the words: care is 0xFF where the
// pattern's byte is not '?', fold 0x20 where it is a letter under folding.
template <class Fold, PieceClass K> void piece_words(const byte *p, std::size_t len, PieceWords &w) {
    std::uint64_t raw[2];
    load_piece<K>(p, len, raw);
    // Only the Eight class reads the second word.
    for (std::size_t i = 0; i < (K == PieceClass::Eight ? 2 : 1); ++i) {
        const std::uint64_t care = ~((zero_bytes(raw[i] ^ (kOnes * '?')) >> 7) * 0xFF);
        const std::uint64_t lower = raw[i] | (kOnes * 0x20);
        const std::uint64_t fold = Fold::kFolds ? (lower ^ AsciiFold::fold8(lower)) & care : 0;
        w.care[i] = care;
        w.fold[i] = fold;
        w.want[i] = (raw[i] | fold) & care;
    }
}

// Written in place, into the compiled pattern.
template <class Fold> void make_piece_words(const byte *p, std::size_t len, PieceClass k, PieceWords &w) {
    switch (k) {
    case PieceClass::One:
        return piece_words<Fold, PieceClass::One>(p, len, w);
    case PieceClass::Two:
        return piece_words<Fold, PieceClass::Two>(p, len, w);
    case PieceClass::Four:
        return piece_words<Fold, PieceClass::Four>(p, len, w);
    case PieceClass::Eight:
        return piece_words<Fold, PieceClass::Eight>(p, len, w);
    case PieceClass::Skip:
    case PieceClass::Long:
        break;
    }
}

// Whether the subject's run x[0, len) matches the piece: a letter matches in
// both cases under folding, as setting its case bit makes both the lower
// case letter and no other byte.
template <class Fold, PieceClass K> inline bool piece_matches(const PieceWords &pw, const byte *x, std::size_t len) {
    std::uint64_t w[2];
    load_piece<K>(x, len, w);
    if (Fold::kFolds) {
        w[0] |= pw.fold[0];
        w[1] |= pw.fold[1];
    }
    const std::uint64_t differ = (w[0] & pw.care[0]) ^ pw.want[0];
    return K == PieceClass::Eight ? (differ | ((w[1] & pw.care[1]) ^ pw.want[1])) == 0 : differ == 0;
}

} // namespace strmatch_detail

#endif
