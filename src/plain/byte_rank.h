// How common each byte is in ordinary text and in file, path and key names,
// on a rough scale: the searches test the rarest bytes of a segment first,
// so that few places pass their filter. Only the order matters, and a wrong
// guess costs speed, never a result.
#ifndef STRMATCH_PLAIN_BYTE_RANK_H
#define STRMATCH_PLAIN_BYTE_RANK_H

#include "core/blocks.h"

namespace strmatch_detail {

struct ByteRanks {
    unsigned short of[256];
};

constexpr ByteRanks make_byte_ranks() {
    ByteRanks r{};
    for (int c = 0; c < 256; ++c)
        r.of[c] = c < 0x20 ? 1 : c < 0x7F ? 5 : c == 0x7F ? 1 : 3;
    // English letter frequencies, per mille.
    const char letters[] = "etaoinshrdlcumwfgypbvkjxqz";
    const unsigned short freq[] = {127, 91, 82, 75, 70, 67, 63, 61, 60, 43, 40, 28, 28,
                                   24,  24, 22, 20, 20, 19, 15, 10, 8,  2,  2,  1,  1};
    for (int i = 0; i < 26; ++i) {
        const int c = letters[i];
        r.of[c] = static_cast<unsigned short>(freq[i] + 2);
        r.of[c - 0x20] = static_cast<unsigned short>(freq[i] / 6 + 2);
    }
    for (int c = '0'; c <= '9'; ++c)
        r.of[c] = 30;
    r.of[static_cast<int>('0')] = r.of[static_cast<int>('1')] = 40;
    r.of[static_cast<int>(' ')] = 150;
    r.of[static_cast<int>('.')] = r.of[static_cast<int>('/')] = 40;
    r.of[static_cast<int>('_')] = r.of[static_cast<int>('-')] = 25;
    r.of[static_cast<int>('\n')] = 30;
    r.of[static_cast<int>(',')] = 15;
    return r;
}

constexpr ByteRanks kByteRanks = make_byte_ranks();

// How common a byte is as the folding matcher sees it: a letter stands for
// both of its cases.
template <class Fold> unsigned byte_rank(byte c) {
    if (Fold::kFolds && static_cast<byte>((c | 0x20) - 'a') < 26)
        return kByteRanks.of[c | 0x20] + kByteRanks.of[c & ~0x20];
    return kByteRanks.of[c];
}

} // namespace strmatch_detail

#endif
