// What an ignore object holds: the files as added, their rules, and once
// built the two sets that answer for folders and for files.
#ifndef STRMATCH_IGNORE_STATE_H
#define STRMATCH_IGNORE_STATE_H

#include <strmatch/ignore.h>
#include <strmatch/match_set.h>

#include <cstddef>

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

// A built object's answers: a set of the patterns of every rule, for
// folders, and one without the folder-only rules, for files, each in
// precedence order, so that the set's last match is the deciding rule; and
// for each pattern index its rule.
struct Sets {
    strmatch_set *set = nullptr;
    strmatch_detail::Buffer<int> rule_of;
};

} // namespace strmatch_ignore_detail

struct strmatch_ignore {
    bool icase = false;
    bool built = false;
    strmatch_detail::Buffer<char> bytes;
    strmatch_detail::Buffer<strmatch_ignore_detail::File> files;
    strmatch_detail::Buffer<strmatch_ignore_detail::Rule> rules;
    strmatch_ignore_detail::Sets folders, files_only;
};

#endif
