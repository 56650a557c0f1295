// The dialect's entry points as the tests call them: on exact-size heap
// copies (heap_string.h), answering 1 for a match and 0 otherwise, with a
// failure of their own for an answer no caller may see.
#ifndef STRMATCH_TESTS_DIALECT_CALLS_H
#define STRMATCH_TESTS_DIALECT_CALLS_H

#include "heap_string.h"
#include <strmatch/fnmatch_compat.h>
#include <strmatch/match.h>

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace dialect_calls {

// A case as a failure message names it.
inline std::string describe(std::string_view pattern, std::string_view subject, unsigned flags) {
    return "pattern '" + std::string(pattern) + "' subject '" + std::string(subject) + "' flags " +
           std::to_string(flags);
}

// strmatch_fnmatch's answer as a match or not; anything but 0 and
// STRMATCH_FNM_NOMATCH is a failure of its own.
inline int fnmatch_compat(const std::string &pattern, const std::string &subject, int flags) {
    const HeapString p(pattern);
    const HeapString s(subject);
    const int r = strmatch_fnmatch(p.get(), s.get(), flags);
    EXPECT_TRUE(r == 0 || r == STRMATCH_FNM_NOMATCH) << r;
    return r == 0 ? 1 : 0;
}

// Compiled with `flags`, which must be taken, then matched.
inline int compiled(std::string_view pattern, std::string_view subject, unsigned flags) {
    const HeapBytes p(pattern);
    const HeapBytes s(subject);
    strmatch_pattern c;
    EXPECT_EQ(strmatch_compile(&c, p.data(), p.size(), flags), 0) << flags;
    return strmatch_exec(&c, s.data(), s.size());
}

} // namespace dialect_calls

#endif
