// Which components a group's names' lookup may have a match for: each of
// its patterns (the names that are not literals or extensions) starts with
// a literal head or ends with a literal tail (the others, "*.sw?", are in a
// lookup of their own, always asked). The first (or last) 8, 4, 2 or 1
// bytes of each head (or tail), as many as it has, are bits of one table of
// the object's, so that a component that starts (or ends) with none of them
// is not asked of the set: a test of a few words instead of the set's
// lookups.
#ifndef STRMATCH_IGNORE_NAME_FILTER_H
#define STRMATCH_IGNORE_NAME_FILTER_H

#include <cstddef>
#include <cstdint>

#include "core/buffer.h"
#include "core/fold.h"
#include "core/hash_bytes.h"
#include "ignore/state.h"

namespace strmatch_ignore_detail {

// A pattern's key in the filter: its side (head or tail), its length and
// its bytes as name_word reads them.
struct NameKey {
    int group;
    bool tail;
    std::size_t len;
    std::uint64_t bytes;
};

// Notes the names' pattern[0, len) of group g in `keys` when it has a
// literal head or tail (*keyed: it goes into the lookup that the filter
// guards). False when out of memory.
bool note_name(strmatch_ignore &ig, int g, const char *pattern, std::size_t len, strmatch_detail::Buffer<NameKey> &keys,
               bool *keyed);

// Makes the object's filter of the keys. False when out of memory.
bool build_name_filter(strmatch_ignore &ig, const NameKey *keys, std::size_t count);

// The lengths of keys: 8, 4, 2 and 1 bytes, bit n of the groups' masks.
constexpr std::size_t kNameKeyMost = 8;

// s[0, n) for n <= 8 as a word, byte k at bits 8k on every machine (the
// others 0), letters folded under ICASE: a key's n bytes at the build, and
// at the walk the first and the last bytes of a component, whose heads and
// tails of fewer bytes are then a mask or a shift away.
inline std::uint64_t name_word(const char *s, std::size_t n, bool icase) {
    const auto *b = reinterpret_cast<const strmatch_detail::byte *>(s);
    const std::uint64_t v = n == 8 ? std::uint64_t{strmatch_detail::load4_lowest_first(b)} |
                                         std::uint64_t{strmatch_detail::load4_lowest_first(b + 4)} << 32
                                   : strmatch_detail::last_bytes(b, n);
    return icase ? strmatch_detail::AsciiFold::fold8(v) : v;
}

// A key's bit in the filter: the high bits of one multiply of its bytes
// with the salt of its group, side and length.
inline std::uint64_t name_salt(int g, bool tail, std::size_t n) {
    return (static_cast<std::uint64_t>(g) << 5 | n << 1 | (tail ? 1u : 0u)) * 0xc2b2ae3d27d4eb4fu;
}

inline std::size_t name_bit(const strmatch_ignore &ig, std::uint64_t salt, std::uint64_t bytes) {
    return static_cast<std::size_t>(((bytes ^ salt) * 0x9e3779b97f4a7c15u) >> ig.name_filter_shift);
}

inline bool name_key_held(const strmatch_ignore &ig, std::uint64_t salt, std::uint64_t bytes) {
    const std::size_t bit = name_bit(ig, salt, bytes);
    return (ig.name_filter[bit / 64] >> (bit % 64) & 1) != 0;
}

// Whether the filtered names' lookup of group g may have a match for the
// component s[0, len): whether it starts or ends with a key of the group's.
inline bool names_may_match(const strmatch_ignore &ig, int g, const Group &group, const char *s, std::size_t len) {
    const std::size_t m = len < kNameKeyMost ? len : kNameKeyMost;
    const std::uint64_t first = name_word(s, m, ig.icase), last = name_word(s + len - m, m, ig.icase);
    for (std::size_t n = kNameKeyMost; n >= 1; n /= 2) {
        if (n > m)
            continue;
        const std::uint64_t low = n == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * n)) - 1;
        if ((group.name_heads >> n & 1) != 0 && name_key_held(ig, name_salt(g, false, n), first & low))
            return true;
        if ((group.name_tails >> n & 1) != 0 && name_key_held(ig, name_salt(g, true, n), last >> (8 * (m - n))))
            return true;
    }
    return false;
}

} // namespace strmatch_ignore_detail

#endif
