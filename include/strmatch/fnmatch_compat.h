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
 *
 * The names of fnmatch(3), since 1.3.0: a program that defines
 * STRMATCH_PROVIDE_FNMATCH before it includes this header, in place of the
 * system's <fnmatch.h>, gets `fnmatch` and FNM_PATHNAME, FNM_FILE_NAME,
 * FNM_NOESCAPE, FNM_PERIOD, FNM_LEADING_DIR, FNM_CASEFOLD and FNM_NOMATCH as
 * this library's, so that its calls stay as they are. They are macros
 * (`fnmatch` names strmatch_fnmatch, and may be called or have its address
 * taken); FNM_EXTMATCH and the other flags strmatch_fnmatch refuses are not
 * defined, so a program that uses them does not compile. The two headers do
 * not go together: this one stops with an error when <fnmatch.h> came
 * first, and <fnmatch.h> included after it would redefine the names.
 * Without the macro this header defines none of these names.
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
 * their NUL; neither may be a null pointer (as with fnmatch(3)). No state,
 * no allocation, no recursion: safe from any thread and on hostile input.
 * Time as above. */
int strmatch_fnmatch(const char *pattern, const char *string, int flags) STRMATCH_NOEXCEPT;

#ifdef __cplusplus
}
#endif

#endif /* STRMATCH_FNMATCH_COMPAT_H */

/* Outside the include guard, so that the names come with the first inclusion
 * that asks for them, whichever it is. */
#if defined(STRMATCH_PROVIDE_FNMATCH) && !defined(STRMATCH_FNMATCH_NAMES_PROVIDED)
#define STRMATCH_FNMATCH_NAMES_PROVIDED 1
#if defined(_FNMATCH_H) || defined(FNM_NOMATCH) || defined(fnmatch)
#error "STRMATCH_PROVIDE_FNMATCH: <fnmatch.h> (or another fnmatch) came first; include only <strmatch/fnmatch_compat.h>"
#endif
#define fnmatch strmatch_fnmatch
#define FNM_PATHNAME STRMATCH_FNM_PATHNAME
#define FNM_FILE_NAME STRMATCH_FNM_FILE_NAME
#define FNM_NOESCAPE STRMATCH_FNM_NOESCAPE
#define FNM_PERIOD STRMATCH_FNM_PERIOD
#define FNM_LEADING_DIR STRMATCH_FNM_LEADING_DIR
#define FNM_CASEFOLD STRMATCH_FNM_CASEFOLD
#define FNM_NOMATCH STRMATCH_FNM_NOMATCH
#endif
