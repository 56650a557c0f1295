// The rules that are one literal: a name ("build", "**/.DS_Store"), an
// extension ("*.o") or a path below the base ("/src/Makefile"). Each is
// answered by one probe of the object's own hash table, keyed by the hashes
// the walk takes of every component and head anyway, instead of a set's
// lookups; only the other rules go into the sets.
#ifndef STRMATCH_IGNORE_LITERALS_H
#define STRMATCH_IGNORE_LITERALS_H

#include <cstddef>
#include <cstdint>

#include "core/buffer.h"
#include "core/hash_bytes.h"
#include "ignore/bases.h"
#include "ignore/shape.h"
#include "ignore/state.h"

namespace strmatch_ignore_detail {

// Whether pattern[0, len), filed as `shape`, is a literal of one of the
// kinds (its escapes taken off); then *kind is set and the key appended to
// `key`: the name, the extension without its dot, or the base, a '/' (but
// for the top) and the path.
bool literal_key(const char *pattern, std::size_t len, const Shape &shape, const char *base, std::size_t base_len,
                 LiteralKind *kind, strmatch_detail::Buffer<char> &key);

// Whether an anchored pattern[0, len) of `shape` (of a group of that base)
// starts with a literal component; then its key (the base, a '/' but for
// the top, and that component) is appended to `key`.
bool first_key(const char *pattern, std::size_t len, const char *base, std::size_t base_len,
               strmatch_detail::Buffer<char> &key);

// The bit of a count of components in the masks of Firsts.
inline std::uint64_t count_bit(std::size_t count) { return std::uint64_t{1} << ((count < 64 ? count : 64) - 1); }

// One literal pattern of a rule, its key in ig.literal_keys; for a `first`
// key, `firsts` says which anchored pattern starts so.
struct LiteralRule {
    LiteralKind kind;
    int group;
    std::size_t key_at, key_len;
    int rule;
    bool dir_only;
    Firsts firsts;
};

// Makes the object's table of the literals: one entry for each key of a
// group, with the latest rules that have it. False when out of memory.
bool file_literals(strmatch_ignore &ig, const LiteralRule *rules, std::size_t count);

// A key's hash in the table: its own hash with its kind and group mixed
// in, so that one table holds every group's keys of every kind.
inline std::uint64_t slot_hash(std::uint64_t hash, LiteralKind kind, int g) {
    const auto salt = (static_cast<std::uint64_t>(g) << 2 | static_cast<std::uint64_t>(kind)) + 1;
    return strmatch_detail::mix_bits(hash ^ salt * 0x9e3779b97f4a7c15u);
}

inline std::uint32_t slot_tag(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 32); }

// The entry of group g whose key of this kind is s[0, len) with the hash
// given (ignore/bases.h: name_hash for a name or an extension, head_hash of
// the whole head for a path or a first component), or NULL; and its latest
// rule for a folder or a file, or -1. Inline, in the walk: most probes meet
// an empty slot at once.
inline const Literal *find_literal(const strmatch_ignore &ig, LiteralKind kind, int g, std::uint64_t hash,
                                   const char *s, std::size_t len) {
    const std::uint64_t h = slot_hash(hash, kind, g);
    const std::size_t mask = ig.literal_slots.size() - 1; // a power of two, 16 or more
    for (std::size_t at = static_cast<std::size_t>(h) & mask;; at = (at + 1) & mask) {
        const LiteralSlot slot = ig.literal_slots[at];
        if (slot.entry == 0)
            return nullptr;
        if (slot.tag != slot_tag(h))
            continue;
        const Literal &l = ig.literals[slot.entry - 1];
        if (l.group == g && l.kind == kind && l.key_len == len &&
            same_bytes(ig.literal_keys.data() + l.key_at, s, len, ig.icase))
            return &l;
    }
}

inline int literal_rule(const strmatch_ignore &ig, LiteralKind kind, int g, std::uint64_t hash, const char *s,
                        std::size_t len, bool is_dir) {
    const Literal *l = find_literal(ig, kind, g, hash, s, len);
    return l == nullptr ? -1 : is_dir ? l->folders_rule : l->files_rule;
}

} // namespace strmatch_ignore_detail

#endif
