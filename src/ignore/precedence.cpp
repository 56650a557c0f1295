#include "ignore/precedence.h"

#include <algorithm>

#include "ignore/translate.h"

namespace strmatch_ignore_detail {
namespace {

void release(Sets &sets) {
    strmatch_set_free(sets.set);
    sets.set = nullptr;
    sets.rule_of.truncate(0);
}

// The files' indices in precedence order. Two files at one depth with
// different bases never apply to the same path, so only depth and the order
// added matter.
bool files_in_order(const strmatch_ignore &ig, strmatch_detail::Buffer<std::size_t> &order) {
    if (!order.reserve(ig.files.size()))
        return false;
    for (std::size_t i = 0; i < ig.files.size(); ++i)
        order.push(i);
    std::sort(order.data(), order.data() + order.size(), [&ig](std::size_t a, std::size_t b) {
        const std::size_t da = ig.files[a].depth, db = ig.files[b].depth;
        return da != db ? da < db : a < b;
    });
    return true;
}

bool add_to(Sets &sets, const char *pattern, std::size_t len, unsigned flags, int rule) {
    const int index = strmatch_set_add(sets.set, pattern, len, flags);
    return index >= 0 && sets.rule_of.push(rule);
}

// Translates one rule and files its patterns.
bool add_rule(strmatch_ignore &ig, const File &file, std::size_t r, strmatch_detail::Buffer<char> &bytes,
              strmatch_detail::Buffer<std::size_t> &ends) {
    const Rule &rule = ig.rules[r];
    bytes.truncate(0);
    ends.truncate(0);
    if (!translate_rule(ig.bytes.data() + file.base_at, file.base_len, ig.bytes.data() + rule.body_at, rule.body_len,
                        ig.icase, bytes, ends))
        return false;
    const unsigned flags = pattern_flags(ig.icase);
    std::size_t start = 0;
    for (std::size_t i = 0; i < ends.size(); ++i) {
        const char *pattern = bytes.data() + start;
        const std::size_t len = ends[i] - start;
        start = ends[i];
        if (!add_to(ig.folders, pattern, len, flags, static_cast<int>(r)))
            return false;
        if (!rule.dir_only && !add_to(ig.files_only, pattern, len, flags, static_cast<int>(r)))
            return false;
    }
    return true;
}

bool fill(strmatch_ignore &ig) {
    ig.folders.set = strmatch_set_new();
    ig.files_only.set = strmatch_set_new();
    if (ig.folders.set == nullptr || ig.files_only.set == nullptr)
        return false;
    strmatch_detail::Buffer<std::size_t> order;
    if (!files_in_order(ig, order))
        return false;
    strmatch_detail::Buffer<char> bytes;
    strmatch_detail::Buffer<std::size_t> ends;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const File &file = ig.files[order[k]];
        for (std::size_t r = file.first_rule; r < file.first_rule + file.rule_count; ++r)
            if (!add_rule(ig, file, r, bytes, ends))
                return false;
    }
    return strmatch_set_build(ig.folders.set) == 0 && strmatch_set_build(ig.files_only.set) == 0;
}

} // namespace

bool build_sets(strmatch_ignore &ig) {
    if (fill(ig))
        return true;
    release_sets(ig);
    return false;
}

void release_sets(strmatch_ignore &ig) {
    release(ig.folders);
    release(ig.files_only);
}

} // namespace strmatch_ignore_detail
