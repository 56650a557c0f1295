/*
 * strmatch: whole-string wildcard matching.
 *
 * In a pattern, '*' matches any run of characters (the empty run included),
 * '?' matches exactly one character, and every other byte matches only an
 * equal byte. There is no escape character and no character class; the
 * pattern must account for the whole subject.
 *
 * Both functions return 1 on a match and 0 otherwise. They read the two
 * NUL-terminated strings in place, never past their terminating NUL, keep no
 * state, allocate nothing and never recurse, so they are safe to call from
 * any thread and on hostile input. Time is linear in the lengths of the two
 * strings for patterns whose pieces between stars hold no '?', and at most
 * proportional to their product otherwise.
 */
#ifndef STRMATCH_MATCH_H
#define STRMATCH_MATCH_H

#ifdef __cplusplus
#define STRMATCH_NOEXCEPT noexcept
extern "C" {
#else
#define STRMATCH_NOEXCEPT
#endif

/* Case-sensitive: bytes compare by their unsigned value. */
int strmatch(const char *str1, const char *str2) STRMATCH_NOEXCEPT;

/* Case-insensitive for the ASCII letters only: a-z and A-Z pair up, every
 * other byte (0x80-0xFF included) matches only itself, whatever the locale. */
int strmatchi(const char *str1, const char *str2) STRMATCH_NOEXCEPT;

#ifdef __cplusplus
}
#endif

#endif /* STRMATCH_MATCH_H */
