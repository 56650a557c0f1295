/*
 * strmatch_fnmatch: a drop-in for POSIX fnmatch(3), with glibc's answers in
 * the C locale, on bytes: bracket expressions ("[a-z]", "[!.]",
 * "[[:digit:]]"), backslash escapes, and the flags below. Unlike glibc's, it
 * is linear in time for every pattern whose fixed segments between stars hold
 * at most 64 elements (a bracket expression is one element), O(n * m) at
 * worst otherwise, never recurses, allocates nothing and has no cap on any
 * length, so a hostile pattern costs no more than that bound.
 *
 * This header does not need <fnmatch.h>: STRMATCH_FNM_* carry the values of
 * glibc's FNM_* flags, so a program that includes <fnmatch.h> may pass its
 * FNM_* constants directly. Since 1.2.0.
 */
#ifndef STRMATCH_FNMATCH_COMPAT_H
#define STRMATCH_FNMATCH_COMPAT_H

#include "match.h"

#define STRMATCH_FNM_PATHNAME 1    /* '/' is matched only by a literal '/' */
#define STRMATCH_FNM_FILE_NAME 1   /* the same flag, by its GNU name */
#define STRMATCH_FNM_NOESCAPE 2    /* a backslash is an ordinary byte */
#define STRMATCH_FNM_PERIOD 4      /* a leading '.' is matched only by a literal '.' */
#define STRMATCH_FNM_LEADING_DIR 8 /* the pattern may match the part before a '/' */
#define STRMATCH_FNM_CASEFOLD 16   /* fold the ASCII letters */
#define STRMATCH_FNM_NOMATCH 1     /* the result when there is no match */

#ifdef __cplusplus
extern "C" {
#endif

/* Matches the NUL-terminated string against the NUL-terminated pattern and
 * returns 0 on a match, STRMATCH_FNM_NOMATCH (1) otherwise, and -1 when flags
 * holds a bit other than the five above (glibc's FNM_EXTMATCH included).
 * Bracket expressions are always on; a backslash escapes the next byte
 * unless STRMATCH_FNM_NOESCAPE. Both strings are read in place, never past
 * their NUL. No state, no allocation, no recursion: safe from any thread and
 * on hostile input. Time as above. */
int strmatch_fnmatch(const char *pattern, const char *string, int flags) STRMATCH_NOEXCEPT;

#ifdef __cplusplus
}
#endif

#endif /* STRMATCH_FNMATCH_COMPAT_H */
