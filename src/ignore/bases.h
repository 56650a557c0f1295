// The bases of an object's groups in a hash table, so that a walk down a
// path finds the group of each head that is a base as it passes the head's
// '/', reading each byte of the path once.
#ifndef STRMATCH_IGNORE_BASES_H
#define STRMATCH_IGNORE_BASES_H

#include <cstddef>
#include <cstdint>

#include "core/hash_bytes.h"
#include "ignore/state.h"

namespace strmatch_ignore_detail {

// The hash of one component (ASCII letters folded under ICASE), and of a
// head from its components' hashes, so that a walk has the hash of each
// head as it reaches its end, each component hashed once: the same for a
// path's head as for a base or a base with a literal rule's path after it
// (ignore/literals.h).
// Inline: the walk takes them once a component.
inline std::uint64_t name_hash(const char *s, std::size_t len, bool icase) {
    const auto *b = reinterpret_cast<const strmatch_detail::byte *>(s);
    return icase ? strmatch_detail::hash_bytes<strmatch_detail::AsciiFold>(b, len)
                 : strmatch_detail::hash_bytes<strmatch_detail::ExactFold>(b, len);
}
inline std::uint64_t next_head_hash(std::uint64_t head, std::uint64_t name) {
    return strmatch_detail::mix_bits(head ^ name) + 0x9e3779b97f4a7c15u;
}
constexpr std::uint64_t kEmptyHeadHash = 0x243f6a8885a308d3u; // the top's, ""
std::uint64_t head_hash(const char *s, std::size_t len, bool icase);
// The hash of a head that is the one hashed `head` (a base's), a '/' and
// s[0, len), which is one component or more (an empty one when len is 0).
std::uint64_t below_hash(std::uint64_t head, const char *s, std::size_t len, bool icase);

// Whether a[0, len) and b[0, len) are the same bytes, letters folded under
// ICASE.
bool same_bytes(const char *a, const char *b, std::size_t len, bool icase);

// An empty table with room for `most` groups. False when out of memory.
bool reserve_bases(strmatch_ignore &ig, std::size_t most);

// Files group g, whose hash is set, into the table.
void file_base(strmatch_ignore &ig, int g);

// The group whose base is s[0, len) (letters folded under ICASE), or -1.
int group_of(const strmatch_ignore &ig, const char *s, std::size_t len, std::uint64_t hash);

// In a walk down `path`: the group whose base is path[0, len), where
// `current` is the group of the deepest base found above it (path[0,
// current's base length) is known to be that base), or -1. Compares only
// the bytes after current's base: a deeper base's parent is always the
// group of the base found before it.
int next_base_probed(const strmatch_ignore &ig, const char *path, std::size_t len, std::uint64_t hash, int current);

// A head's slot in the table: most heads are no base, and their first slot
// is empty (the table is at most a quarter full), tested inline.
inline std::size_t base_slot(const strmatch_ignore &ig, std::uint64_t hash) {
    return static_cast<std::size_t>(hash ^ (hash >> 29)) & (ig.base_slots.size() - 1);
}

inline int next_base(const strmatch_ignore &ig, const char *path, std::size_t len, std::uint64_t hash, int current) {
    if (ig.base_slots.empty() || ig.base_slots[base_slot(ig, hash)] == 0)
        return -1;
    return next_base_probed(ig, path, len, hash, current);
}

} // namespace strmatch_ignore_detail

#endif
