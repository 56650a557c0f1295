// The path walk: git's verdict on a path, which is also that of the folders
// above it, since nothing below an excluded folder can be re-included.
#include <strmatch/ignore.h>

#include <cstddef>

#include "core/api.h"

STRMATCH_API int strmatch_ignore_verdict(const strmatch_ignore *ig, const char *path, std::size_t len, int is_dir,
                                         int *rule) noexcept {
    // From the top down, each head of the path that ends before a '/' is a
    // folder; the first excluded one decides. One match per folder: a
    // folder's verdict needs only the rules above it, which the head's
    // match already weighs, never the folders below.
    for (std::size_t i = 1; i < len; ++i) {
        if (path[i] != '/')
            continue;
        const int folder = strmatch_ignore_match(ig, path, i, 1, rule);
        if (folder != STRMATCH_IGNORE_NONE && folder != STRMATCH_IGNORE_INCLUDED)
            return folder; // excluded, or -1 for an unbuilt object
    }
    return strmatch_ignore_match(ig, path, len, is_dir, rule);
}

STRMATCH_API int strmatch_ignore_path(const strmatch_ignore *ig, const char *path, std::size_t len,
                                      int is_dir) noexcept {
    const int verdict = strmatch_ignore_verdict(ig, path, len, is_dir, nullptr);
    return verdict < 0 ? -1 : verdict == STRMATCH_IGNORE_EXCLUDED;
}
