// What an ignore object holds: the files as added, their rules, and once
// built the lookups that answer for one component of a path at a time.
#ifndef STRMATCH_IGNORE_STATE_H
#define STRMATCH_IGNORE_STATE_H

#include <strmatch/ignore.h>
#include <strmatch/match_set.h>

#include <cstddef>
#include <cstdint>

#include "core/buffer.h"

namespace strmatch_ignore_detail {

struct File {
    std::size_t base_at, base_len; // in `bytes`
    std::size_t text_at, text_len; // in `bytes`
    std::size_t depth;             // the base's number of components
    std::size_t first_rule, rule_count;
};

struct Rule {
    int file;
    int line;
    std::size_t text_at, text_len; // in `bytes`: the rule as git shows it
    std::size_t body_at, body_len; // in `bytes`: what it matches
    bool negated;
    bool dir_only;
};

// One kind of pattern of one base: a set for folders (every rule) and one
// for files (without the folder-only rules), each in precedence order, so
// that a set's last match is the kind's deciding rule; `rule_at` is where
// their rule numbers start in the object's `rule_of` (folders, then files).
// A set is NULL when it holds no pattern.
struct Lookup {
    strmatch_set *folders = nullptr, *files = nullptr;
    std::size_t folders_at = 0, files_at = 0;
};

// The kinds of keys of ignore/literals.h, and one entry of its table: a key
// of one group and, for a literal rule, the latest rules that have it, for
// folders (every rule) and for files (without the folder-only rules), or -1;
// for the first component of anchored patterns, which of them start so.
enum class LiteralKind : unsigned char { name, extension, path, first };

// Which of a group's anchored patterns may match the heads below its base
// that start with one first component: bit k-1 of a mask for those of k
// components (bit 63: 64 or more), literal paths and set patterns apart,
// and whether a deep one may.
struct Firsts {
    std::uint64_t literal_counts, set_counts;
    bool deep;
};

struct Literal {
    std::size_t key_at, key_len; // in `literal_keys`
    int group;
    LiteralKind kind;
    int folders_rule, files_rule;
    Firsts firsts; // of a `first` key
};

// A slot of that table: the entry's index + 1 (0 for an empty slot) and
// the high half of its hash, so that a probe that misses reads no entry.
struct LiteralSlot {
    std::uint32_t tag;
    std::uint32_t entry;
};

constexpr unsigned literal_bit(LiteralKind kind) { return 1u << static_cast<unsigned>(kind); }

// The rules of every file at one base (folded under ICASE, as git's
// core.ignorecase folds folder names), by the kind of subject they need
// (see ignore/shape.h): `lookups_at` in the object's `lookups` holds the
// names' lookups (those the names' filter of ignore/name_filter.h passes
// on, then the others), then the deep one, then one for each count of
// components 1, 2, ..., counts.
struct Group {
    std::size_t base_at, base_len; // in `bytes`: the first file's copy
    std::size_t depth;             // the base's number of components
    int parent;                    // the group of the nearest base above, or -1
    std::uint64_t hash;            // of the base, as ignore/bases.h hashes a path's head
    std::size_t lookups_at;
    std::size_t counts;
    std::size_t deep_least;          // the fewest components a pattern of the deep lookup needs
    unsigned literal_kinds;          // literal_bit of each kind it has keys of
    Firsts wild_firsts;              // the anchored patterns whose first component is not a literal
    unsigned name_heads, name_tails; // ignore/name_filter.h: bit n for keys of n bytes
};

} // namespace strmatch_ignore_detail

struct strmatch_ignore {
    bool icase = false;
    bool built = false;
    strmatch_detail::Buffer<char> bytes;
    strmatch_detail::Buffer<strmatch_ignore_detail::File> files;
    strmatch_detail::Buffer<strmatch_ignore_detail::Rule> rules;
    // once built
    strmatch_detail::Buffer<strmatch_ignore_detail::Group> groups;
    strmatch_detail::Buffer<strmatch_ignore_detail::Lookup> lookups;
    strmatch_detail::Buffer<int> rule_of;
    strmatch_detail::Buffer<int> base_slots;    // ignore/bases.h: group + 1, or 0
    int top = -1;                               // the group of base "", or -1
    strmatch_detail::Buffer<char> literal_keys; // ignore/literals.h
    strmatch_detail::Buffer<strmatch_ignore_detail::Literal> literals;
    strmatch_detail::Buffer<strmatch_ignore_detail::LiteralSlot> literal_slots;
    unsigned literal_kinds = 0;                         // of every group
    strmatch_detail::Buffer<std::uint64_t> name_filter; // ignore/name_filter.h
    unsigned name_filter_shift = 64;
};

#endif
