// The path walk: git's verdict on a path, which is also that of the folders
// above it, since nothing below an excluded folder can be re-included; and
// the last rule that matches the path itself, which is the walk's last step.
#include <strmatch/ignore.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "core/api.h"
#include "ignore/bases.h"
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
// is its depth-th; `group` is the group of the deepest base above it.
struct Head {
    std::size_t start, end, depth;
    int group;
};

// The deciding rule for a head, or -1: in the deepest group above it that
// has a match, the latest of its name's match (the component alone), its
// count's (the path below the base, for the patterns of that many
// components) and its deep lookup's (the same, for patterns with "**", once
// the path below the base has as many components as one of them needs).
int deciding_rule(const strmatch_ignore &ig, const char *path, const Head &head, bool is_dir) {
    for (int g = head.group; g >= 0; g = ig.groups[static_cast<std::size_t>(g)].parent) {
        const Group &group = ig.groups[static_cast<std::size_t>(g)];
        const Lookup *lookups = ig.lookups.data() + group.lookups_at;
        const std::size_t below = group.base_len == 0 ? 0 : group.base_len + 1;
        const std::size_t count = head.depth - group.depth;
        int found = last_rule(ig, lookups[0], path + head.start, head.end - head.start, is_dir);
        if (count <= group.counts)
            found = std::max(found, last_rule(ig, lookups[1 + count], path + below, head.end - below, is_dir));
        if (count >= group.deep_least)
            found = std::max(found, last_rule(ig, lookups[1], path + below, head.end - below, is_dir));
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

std::size_t next_slash(const char *path, std::size_t from, std::size_t len) {
    const void *slash = from < len ? std::memchr(path + from, '/', len - from) : nullptr;
    return slash != nullptr ? static_cast<std::size_t>(static_cast<const char *>(slash) - path) : len;
}

// One pass down the path, component by component: each head that ends
// before a '/' (but the empty one) is a folder, and when `folders_decide`
// the first excluded one is the verdict; the bases are found on the way
// (only hashed when there are files below the top).
int walk(const strmatch_ignore *ig, const char *path, std::size_t len, int is_dir, bool folders_decide, int *rule) {
    if (rule != nullptr)
        *rule = -1;
    if (ig == nullptr || !ig->built)
        return -1;
    if (len == 0)
        return STRMATCH_IGNORE_NONE;
    const bool nested = ig->groups.size() > (ig->top >= 0 ? 1u : 0u);
    HeadHash hash;
    Head head{0, 0, 1, ig->top};
    for (;;) {
        head.end = next_slash(path, head.start, len);
        if (nested)
            for (std::size_t i = head.start; i < head.end; ++i)
                hash.add(path[i], ig->icase);
        if (head.end == len)
            break;
        if (head.end != 0) {
            if (folders_decide) {
                const int found = deciding_rule(*ig, path, head, true);
                if (verdict_of(*ig, found) == STRMATCH_IGNORE_EXCLUDED) {
                    if (rule != nullptr)
                        *rule = found;
                    return STRMATCH_IGNORE_EXCLUDED;
                }
            }
            if (nested) {
                const int below = next_base(*ig, path, head.end, hash.value, head.group);
                if (below >= 0)
                    head.group = below;
            }
        }
        if (nested)
            hash.add('/', ig->icase);
        head.start = head.end + 1;
        ++head.depth;
    }
    const int found = deciding_rule(*ig, path, head, is_dir != 0);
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
