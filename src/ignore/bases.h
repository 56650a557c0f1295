// The bases of an object's groups in a hash table, so that a walk down a
// path finds the group of each head that is a base as it passes the head's
// '/', reading each byte of the path once.
#ifndef STRMATCH_IGNORE_BASES_H
#define STRMATCH_IGNORE_BASES_H

#include <cstddef>
#include <cstdint>

#include "ignore/state.h"

namespace strmatch_ignore_detail {

// The hash of one component (ASCII letters folded under ICASE), and of a
// head from its components' hashes, so that a walk has the hash of each
// head as it reaches its end, each component hashed once: the same for a
// path's head as for a base or a base with a literal rule's path after it
// (ignore/literals.h).
std::uint64_t name_hash(const char *s, std::size_t len, bool icase);
std::uint64_t next_head_hash(std::uint64_t head, std::uint64_t name);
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
int next_base(const strmatch_ignore &ig, const char *path, std::size_t len, std::uint64_t hash, int current);

} // namespace strmatch_ignore_detail

#endif
