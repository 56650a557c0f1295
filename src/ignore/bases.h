// The bases of an object's groups in a hash table, so that a walk down a
// path finds the group of each head that is a base as it passes the head's
// '/', reading each byte of the path once.
#ifndef STRMATCH_IGNORE_BASES_H
#define STRMATCH_IGNORE_BASES_H

#include <cstddef>
#include <cstdint>

#include "core/fold.h"
#include "ignore/state.h"

namespace strmatch_ignore_detail {

// A base's hash, one byte after the other (ASCII letters folded under
// ICASE), so that a walk has the hash of each head as it reaches its end.
struct HeadHash {
    std::uint64_t value = 14695981039346656037u;
    void add(char c, bool icase) {
        const auto b = static_cast<unsigned char>(c);
        value = (value ^ (icase ? strmatch_detail::AsciiFold::fold(b) : b)) * 1099511628211u;
    }
};

std::uint64_t hash_of(const char *s, std::size_t len, bool icase);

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
