/*
 * Sorts each translated pattern by the subject it is matched against, then derives its match flags
 * from that result. Both steps are plain byte scans that keep no state and do not interpret
 * escapes, so an escaped star beside another star still counts as "**".
 */
#include "ignore/shape.h"

#include <strmatch/match.h>

#include <cstring>

namespace strmatch_ignore_detail {
namespace {

bool has_double_star(const char *p, std::size_t len) {
    for (std::size_t i = 1; i < len; ++i)
        if (p[i] == '*' && p[i - 1] == '*')
            return true;
    return false;
}

std::size_t separators(const char *p, std::size_t len) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < len; ++i)
        count += p[i] == '/';
    return count;
}

// The components of p[0, len) that hold no "**".
std::size_t single_components(const char *p, std::size_t len) {
    std::size_t count = 0, start = 0;
    for (std::size_t i = 0; i <= len; ++i) {
        if (i != len && p[i] != '/')
            continue;
        count += !has_double_star(p + start, i - start);
        start = i + 1;
    }
    return count;
}

} // namespace

Shape shape_of(const char *pattern, std::size_t len) {
    if (len >= 3 && std::memcmp(pattern, "**/", 3) == 0 && separators(pattern + 3, len - 3) == 0 &&
        !has_double_star(pattern + 3, len - 3))
        return Shape{Subject::name, 3, 1};
    if (has_double_star(pattern, len))
        return Shape{Subject::deep, 0, single_components(pattern, len)};
    return Shape{Subject::components, 0, separators(pattern, len) + 1};
}

unsigned flags_for(const char *pattern, std::size_t len, const Shape &shape, bool icase) {
    unsigned flags = icase ? STRMATCH_ICASE : 0u;
    if (shape.subject == Subject::deep)
        flags |= STRMATCH_PATHNAME | STRMATCH_GLOBSTAR;
    // An escaped '[' also sets CLASSES, along with ESCAPE below.
    if (len != 0 && std::memchr(pattern, '[', len) != nullptr)
        flags |= STRMATCH_CLASSES;
    if (len != 0 && std::memchr(pattern, '\\', len) != nullptr)
        flags |= STRMATCH_ESCAPE;
    return flags;
}

} // namespace strmatch_ignore_detail
