// The path walk: git's verdict on a path, which is also that of the folders
// above it, since nothing below an excluded folder can be re-included; and
// the last rule that matches the path itself, which is the walk's last step.
#include <strmatch/ignore.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "core/api.h"
#include "core/first_byte.h"
#include "ignore/bases.h"
#include "ignore/literals.h"
#include "ignore/name_filter.h"
#include "ignore/state.h"

using namespace strmatch_ignore_detail;

namespace {

// The last rule of one lookup that matches subject[0, len), or -1.
int last_rule(const strmatch_ignore &ig, const Lookup &lookup, const char *subject, std::size_t len, bool is_dir) {
    const strmatch_set *set = is_dir ? lookup.folders : lookup.files;
    if (set == nullptr)
        return -1;
    const int index = strmatch_set_last(set, subject, len);
    if (index < 0)
        return -1;
    return ig.rule_of[(is_dir ? lookup.folders_at : lookup.files_at) + static_cast<std::size_t>(index)];
}

// The head path[0, end) of a walk: its last component starts at `start` and
// is its depth-th; `group` is the group of the deepest base above it. The
// hashes of the last component, of its extension (the bytes after its last
// '.', from ext_at, when it has one) and of the head (ignore/bases.h).
struct Head {
    std::size_t start, end, depth;
    int group;
    std::uint64_t name, head, extension;
    std::size_t ext_at; // `end` + 1 when the component has no '.'
};

// The groups of the bases above the head, from the top down: of each, which
// anchored patterns may match a head that starts with the path's first
// component below its base (ignore/literals.h), found when the walk reads
// that component. A path below more bases than there is room for here asks
// every anchored lookup of the deeper ones.
constexpr std::size_t kChainMost = 16;
constexpr Firsts kEveryFirst{~std::uint64_t{0}, ~std::uint64_t{0}, true};

struct Chain {
    Firsts firsts[kChainMost];
    std::size_t count = 0;
    bool pending = false; // the deepest group's first component is not read yet

    const Firsts &of(std::size_t i) const { return i < kChainMost ? firsts[i] : kEveryFirst; }
};

// The anchored patterns of group g that may match heads starting with the
// head's last component, which is the first below g's base.
Firsts firsts_of(const strmatch_ignore &ig, int g, const char *path, const Head &head) {
    const Group &group = ig.groups[static_cast<std::size_t>(g)];
    Firsts f = group.wild_firsts;
    if ((group.literal_kinds & literal_bit(LiteralKind::first)) == 0)
        return f;
    const Literal *first = find_literal(ig, LiteralKind::first, g, head.head, path, head.end);
    if (first != nullptr) {
        f.literal_counts |= first->firsts.literal_counts;
        f.set_counts |= first->firsts.set_counts;
        f.deep = f.deep || first->firsts.deep;
    }
    return f;
}

// The latest rule of group g whose literal (ignore/literals.h) the head's
// last component or its extension is.
int literal_name_rule(const strmatch_ignore &ig, int g, const Group &group, const char *path, const Head &head,
                      bool is_dir) {
    int found = -1;
    if ((group.literal_kinds & literal_bit(LiteralKind::name)) != 0)
        found = literal_rule(ig, LiteralKind::name, g, head.name, path + head.start, head.end - head.start, is_dir);
    if ((group.literal_kinds & literal_bit(LiteralKind::extension)) != 0 && head.ext_at <= head.end)
        found = std::max(found, literal_rule(ig, LiteralKind::extension, g, head.extension, path + head.ext_at,
                                             head.end - head.ext_at, is_dir));
    return found;
}

// The deciding rule for a head, or -1: in the deepest group above it that
// has a match, the latest of its name's match (the component alone: the
// literal names and extensions, then the names' lookup), its literal path's
// (the path below the base), its count's (the same, for the patterns of
// that many components) and its deep lookup's (the same, for patterns with
// "**", once the path below the base has as many components as one of them
// needs); the anchored ones only where a pattern that starts with the
// path's first component below the base may be found.
int deciding_rule(const strmatch_ignore &ig, const char *path, const Head &head, const Chain &chain, bool is_dir) {
    std::size_t i = chain.count;
    for (int g = head.group; g >= 0; g = ig.groups[static_cast<std::size_t>(g)].parent) {
        const Group &group = ig.groups[static_cast<std::size_t>(g)];
        const Firsts &firsts = chain.of(--i);
        const Lookup *lookups = ig.lookups.data() + group.lookups_at;
        const std::size_t below = group.base_len == 0 ? 0 : group.base_len + 1;
        const std::size_t count = head.depth - group.depth;
        int found = literal_name_rule(ig, g, group, path, head, is_dir);
        if (names_may_match(ig, g, group, path + head.start, head.end - head.start))
            found = std::max(found, last_rule(ig, lookups[0], path + head.start, head.end - head.start, is_dir));
        found = std::max(found, last_rule(ig, lookups[1], path + head.start, head.end - head.start, is_dir));
        if ((firsts.literal_counts & count_bit(count)) != 0)
            found = std::max(found, literal_rule(ig, LiteralKind::path, g, head.head, path, head.end, is_dir));
        if (count <= group.counts && (firsts.set_counts & count_bit(count)) != 0)
            found = std::max(found, last_rule(ig, lookups[2 + count], path + below, head.end - below, is_dir));
        if (count >= group.deep_least && firsts.deep)
            found = std::max(found, last_rule(ig, lookups[2], path + below, head.end - below, is_dir));
        if (found >= 0)
            return found;
    }
    return -1;
}

int verdict_of(const strmatch_ignore &ig, int rule) {
    if (rule < 0)
        return STRMATCH_IGNORE_NONE;
    return ig.rules[static_cast<std::size_t>(rule)].negated ? STRMATCH_IGNORE_INCLUDED : STRMATCH_IGNORE_EXCLUDED;
}

const strmatch_detail::byte *bytes_of(const char *s) { return reinterpret_cast<const strmatch_detail::byte *>(s); }

std::size_t next_slash(const char *path, std::size_t from, std::size_t len) {
    return from + strmatch_detail::first_byte(bytes_of(path + from), len - from, '/');
}

// The hashes of the component that ends the head at head.end.
void hash_component(const strmatch_ignore &ig, const char *path, Head &head) {
    const char *name = path + head.start;
    const std::size_t len = head.end - head.start;
    head.name = name_hash(name, len, ig.icase);
    head.head = next_head_hash(head.head, head.name);
    head.ext_at = head.end + 1;
    if ((ig.literal_kinds & literal_bit(LiteralKind::extension)) == 0 || len == 0)
        return;
    const std::size_t dot = strmatch_detail::last_byte(bytes_of(name), len, '.');
    if (dot == strmatch_detail::npos)
        return;
    head.ext_at = head.start + dot + 1;
    head.extension = name_hash(path + head.ext_at, head.end - head.ext_at, ig.icase);
}

// One pass down the path, component by component: each head that ends
// before a '/' (but the empty one) is a folder, and when `folders_decide`
// the first excluded one is the verdict; the bases are found on the way.
int walk(const strmatch_ignore *ig, const char *path, std::size_t len, int is_dir, bool folders_decide, int *rule) {
    if (rule != nullptr)
        *rule = -1;
    if (ig == nullptr || !ig->built)
        return -1;
    if (len == 0)
        return STRMATCH_IGNORE_NONE;
    const bool nested = ig->groups.size() > (ig->top >= 0 ? 1u : 0u);
    Head head{0, 0, 1, ig->top, 0, kEmptyHeadHash, 0, 0};
    Chain chain;
    chain.pending = ig->top >= 0;
    for (;;) {
        head.end = next_slash(path, head.start, len);
        hash_component(*ig, path, head);
        if (chain.pending) {
            if (chain.count < kChainMost)
                chain.firsts[chain.count] = firsts_of(*ig, head.group, path, head);
            ++chain.count;
            chain.pending = false;
        }
        if (head.end == len)
            break;
        if (head.end != 0) {
            if (folders_decide) {
                const int found = deciding_rule(*ig, path, head, chain, true);
                if (verdict_of(*ig, found) == STRMATCH_IGNORE_EXCLUDED) {
                    if (rule != nullptr)
                        *rule = found;
                    return STRMATCH_IGNORE_EXCLUDED;
                }
            }
            if (nested) {
                const int below = next_base(*ig, path, head.end, head.head, head.group);
                if (below >= 0) {
                    head.group = below;
                    chain.pending = true;
                }
            }
        }
        head.start = head.end + 1;
        ++head.depth;
    }
    const int found = deciding_rule(*ig, path, head, chain, is_dir != 0);
    if (rule != nullptr)
        *rule = found;
    return verdict_of(*ig, found);
}

} // namespace

STRMATCH_API int strmatch_ignore_match(const strmatch_ignore *ig, const char *path, std::size_t len, int is_dir,
                                       int *rule) noexcept {
    return walk(ig, path, len, is_dir, false, rule);
}

STRMATCH_API int strmatch_ignore_verdict(const strmatch_ignore *ig, const char *path, std::size_t len, int is_dir,
                                         int *rule) noexcept {
    return walk(ig, path, len, is_dir, true, rule);
}

STRMATCH_API int strmatch_ignore_path(const strmatch_ignore *ig, const char *path, std::size_t len,
                                      int is_dir) noexcept {
    const int verdict = walk(ig, path, len, is_dir, true, nullptr);
    return verdict < 0 ? -1 : verdict == STRMATCH_IGNORE_EXCLUDED;
}
