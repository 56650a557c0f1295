/* Built by fnmatch_names.sh, as C89 and as C++17, in the ways a program
 * meets <strmatch/fnmatch_compat.h>: with STRMATCH_PROVIDE_FNMATCH (the
 * default here) it calls fnmatch with FNM_* flags and must reach the
 * library's matcher; with -DWITHOUT_NAMES the header must define none of
 * those names; with -DSYSTEM_FIRST the system's <fnmatch.h> comes first
 * and the build must stop with the header's message. */
#ifdef SYSTEM_FIRST
#include <fnmatch.h>
#endif
#ifndef WITHOUT_NAMES
#ifdef TWICE
#include <strmatch/fnmatch_compat.h> /* a first inclusion without the macro */
#endif
#define STRMATCH_PROVIDE_FNMATCH
#endif
#include <strmatch/fnmatch_compat.h>

#include <stdio.h>

#ifdef WITHOUT_NAMES
#if defined(fnmatch) || defined(FNM_PATHNAME) || defined(FNM_FILE_NAME) || defined(FNM_NOESCAPE) ||                    \
    defined(FNM_PERIOD) || defined(FNM_LEADING_DIR) || defined(FNM_CASEFOLD) || defined(FNM_NOMATCH)
#error "fnmatch_compat.h defined an fnmatch name without STRMATCH_PROVIDE_FNMATCH"
#endif
int main(void) {
    printf("%d\n", strmatch_fnmatch("*.c", "a.c", STRMATCH_FNM_PERIOD));
    return 0;
}
#else
int main(void) {
    int (*call)(const char *, const char *, int) = fnmatch;
    /* glibc matches "a" with "[a[:foo:]]" (it skips the rest of the
     * expression once a member matched); the library reads the unknown
     * class and matches nothing: 1 here is the library's answer. */
    printf("%d %d %d %d %d %d\n", fnmatch("[a[:foo:]]", "a", 0), fnmatch("*.c", "src/a.c", FNM_PATHNAME),
           fnmatch("*", ".x", FNM_PERIOD | FNM_FILE_NAME), fnmatch("\\*", "\\*", FNM_NOESCAPE),
           call("SRC", "src/a", FNM_CASEFOLD | FNM_LEADING_DIR), FNM_NOMATCH);
    return 0;
}
#endif
