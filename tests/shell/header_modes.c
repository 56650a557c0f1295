/* Built by header_modes.sh as C89 to C17 and as C++98 to C++20, pedantic and
 * with warnings as errors: <strmatch/match.h> compiles in every mode, with
 * strmatch_pattern of one size and alignment in all of them (those that
 * interfaces_test checks), and the sized forms take null pointers with a
 * length of 0 without a warning. */
#include <strmatch/ignore.h>
#include <strmatch/match.h>
#include <strmatch/match_set.h>

#include <stddef.h>

#if defined(__cplusplus) && __cplusplus >= 201703L
#include <strmatch/ignore.hpp>
#include <strmatch/match.hpp>
#include <strmatch/match_set.hpp>
#endif

/* unsigned long long is not C89 or C++98; compilers have it all the same. */
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wlong-long"
union widest {
    void *pointer;
    unsigned long long integer;
};
#pragma GCC diagnostic pop

struct after_char_pattern {
    char c;
    strmatch_pattern p;
};
struct after_char_widest {
    char c;
    union widest w;
};

typedef char pattern_is_256_bytes[sizeof(strmatch_pattern) == 256 ? 1 : -1];
typedef char
    pattern_aligned_as_widest[offsetof(struct after_char_pattern, p) == offsetof(struct after_char_widest, w) ? 1 : -1];

int header_modes_use(void);
int header_modes_use(void) {
    strmatch_pattern compiled;
    int result = strnmatch(NULL, 0, NULL, 0) + strnmatchi(NULL, 0, "*", 1);
    result += strmatch_compile(&compiled, NULL, 0, 0) + strmatch_exec(&compiled, NULL, 0);
    result += strmatch("a", "*") + strmatchi("A", "a");
    {
        strmatch_set *set = strmatch_set_new();
        result += strmatch_set_add(set, "*", 1, 0) + strmatch_set_build(set) + strmatch_set_first(set, NULL, 0) +
                  strmatch_set_last(set, "a", 1) + (int)strmatch_set_matches(set, NULL, 0, NULL, 0);
        strmatch_set_free(set);
    }
#ifdef NULL_SUBJECT
    result += strmatch(NULL, "*"); /* must be diagnosed */
#endif
#if defined(__cplusplus) && __cplusplus >= 201703L
    result += wildcard::pattern("*").matches("x") + wildcard::pattern().matches("");
    result += wildcard::pattern_set().first("x");
#endif
    return result;
}
