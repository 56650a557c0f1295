/*
 * strmatch: whole-string wildcard matching.
 *
 * In a pattern, '*' matches any run of bytes (the empty run included), '?'
 * matches exactly one byte, and every other byte matches only an equal byte.
 * There is no escape character and no character class; the pattern must
 * account for the whole subject.
 *
 * Every function here returns 1 on a match and 0 otherwise, keeps no state,
 * allocates nothing and never recurses, so it is safe to call from any
 * thread and on hostile input. Each reads its strings in place: the
 * NUL-terminated forms never past their NUL, the sized forms never outside
 * [str, str + len).
 *
 * Time is linear in the lengths of subject and pattern for every pattern
 * whose segments between stars that hold '?' are at most 64 bytes long, and at
 * most proportional to the product of the lengths otherwise. Space is
 * constant: a few hundred bytes of stack, 2 KiB more while a segment with '?'
 * of 9 to 64 bytes is searched.
 *
 * Pointers: the NUL-terminated forms need two valid strings, never a null
 * pointer (they are declared nonnull where the compiler knows the
 * attribute, so that it warns of a null argument it can see); the sized
 * forms accept a null pointer with a length of 0. The header compiles as
 * C89 and later and as C++98 and later; <strmatch/match.hpp> needs C++17.
 */
#ifndef STRMATCH_MATCH_H
#define STRMATCH_MATCH_H

#include <stddef.h>

#if defined(__cplusplus) && __cplusplus >= 201103L
#define STRMATCH_NOEXCEPT noexcept
#elif defined(__cplusplus)
#define STRMATCH_NOEXCEPT throw()
#else
#define STRMATCH_NOEXCEPT
#endif

/* Every pointer argument of the function it marks must not be null. */
#if defined(__GNUC__)
#define STRMATCH_NONNULL __attribute__((__nonnull__))
#else
#define STRMATCH_NONNULL
#endif

/* strmatch_pattern is aligned as unsigned long long, a type that C89 and
 * C++98 lack but their compilers have: there, the pedantic warning about it
 * is silenced around the struct, which keeps one size and alignment in every
 * language mode. */
#if defined(__GNUC__) && !(defined(__cplusplus) && __cplusplus >= 201103L) &&                                          \
    !(!defined(__cplusplus) && defined(__STDC_VERSION__) && __STDC_VERSION__ >= 199901L)
#define STRMATCH_QUIET_LONG_LONG 1
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Case-sensitive: bytes compare by their unsigned value. str1 is the subject
 * and str2 the pattern, both NUL-terminated and neither a null pointer. */
STRMATCH_NONNULL int strmatch(const char *str1, const char *str2) STRMATCH_NOEXCEPT;

/* Case-insensitive for the ASCII letters only: a-z and A-Z pair up, every
 * other byte (0x80-0xFF included) matches only itself, whatever the locale.
 * The same pointers as strmatch. */
STRMATCH_NONNULL int strmatchi(const char *str1, const char *str2) STRMATCH_NOEXCEPT;

/* strmatch and strmatchi on strings given by pointer and length: the subject
 * str1[0, len1) and the pattern str2[0, len2). No terminator is needed and a
 * NUL byte is an ordinary byte: as a literal it matches only a NUL, and '?'
 * and '*' match it like any other byte. A null pointer is valid with a
 * length of 0. On strings without NUL bytes the results are those of
 * strmatch and strmatchi. Time and thread safety as above. Since 1.1.0. */
int strnmatch(const char *str1, size_t len1, const char *str2, size_t len2) STRMATCH_NOEXCEPT;
int strnmatchi(const char *str1, size_t len1, const char *str2, size_t len2) STRMATCH_NOEXCEPT;

/* A pattern analysed once, to be matched against many subjects. The caller
 * owns the storage (on the stack, in a struct, anywhere); the compiled form
 * allocates nothing. Its size is part of the ABI and leaves room for later
 * versions; its fields are private. Since 1.1.0. */
#ifdef STRMATCH_QUIET_LONG_LONG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wlong-long"
#endif
typedef struct strmatch_pattern {
    union {
        unsigned char bytes[256];
        void *align_pointer;
        unsigned long long align_integer;
    } private_;
} strmatch_pattern;
#ifdef STRMATCH_QUIET_LONG_LONG
#pragma GCC diagnostic pop
#endif

/* strmatch_compile flag: fold the ASCII letters, as strmatchi does. */
#define STRMATCH_ICASE 1u

/* Glob dialects, since 1.2.0: flags of strmatch_compile that mean what the
 * POSIX fnmatch(3) flags mean in the C locale, on bytes, with glibc's
 * answers (strmatch_fnmatch in <strmatch/fnmatch_compat.h> is the same
 * matcher behind fnmatch's interface). Without them nothing changes: '*'
 * and '?' match '/' and a leading '.', and '[' and '\' are ordinary bytes.
 *
 * Time: O(n + m) whenever every fixed segment between stars holds at most 64
 * elements (a literal byte, '?', an escaped byte, or a whole bracket
 * expression), O(n * m) at worst otherwise; under PATHNAME the same bound,
 * a star never reaching past its component; with GLOBSTAR O(n * m) at
 * worst. A bracket expression is read once per match into a 256-bit set.
 * No cap on any length or count, no recursion, no allocation, bounded
 * stack (a few KiB). */
#define STRMATCH_CLASSES 0x02u     /* bracket expressions */
#define STRMATCH_ESCAPE 0x04u      /* a backslash makes the next byte a literal */
#define STRMATCH_PATHNAME 0x08u    /* '/' is matched only by a literal '/' */
#define STRMATCH_PERIOD 0x10u      /* a leading '.' is matched only by a literal '.' */
#define STRMATCH_LEADING_DIR 0x20u /* the pattern may match the part before a '/' */
#define STRMATCH_GLOBSTAR 0x40u    /* with PATHNAME: '**' as a whole component */

/* Brace alternation, since 1.3.0: a flag of strmatch_compile (and of pattern
 * sets), with or without the dialect flags above; strmatch_fnmatch has no
 * braces, as glibc has none. "{p1,p2,...}" matches what any of p1, p2, ...
 * matches: "*.{c,h}" matches "a.c" and "a.h", "{README,LICENSE}*" matches
 * "README.md". Alternatives nest ("a{b,c{d,e}}" is ab, acd, ace) and may be
 * empty ("a{b,}" matches "a" and "ab"; "{a,}{a,}a" matches "a"), and hold
 * every element of the active dialect: '*', '?', bracket expressions,
 * escapes, '/' under PATHNAME, '**' under GLOBSTAR where it is a whole
 * component in the alternatives chosen ("{x,**}" with GLOBSTAR matches
 * "p/q"), and under PERIOD a '.' that starts a component
 * is matched only by a literal '.' at the start of each alternative as
 * anywhere ("{.a,*}" misses ".b"). What stays an ordinary byte:
 *  - a '{' that no '}' closes, and a '}' that closes no '{' (they pair up
 *    as parentheses: "{a,{b,c}" is '{', 'a', ',' then the brace "{b,c}");
 *  - a pair with no ',' at its own level: "{a}" is the three bytes, and
 *    "{a{b,c}}" matches "{ab}" and "{ac}";
 *  - a ',' outside every brace ("a,b" is three bytes);
 *  - under ESCAPE "\{", "\," and "\}" (the bytes themselves);
 *  - under CLASSES a '{', ',' or '}' inside a bracket expression (a member:
 *    "[{,}]" matches one of the three).
 * A pattern whose braces are all ordinary bytes is matched exactly as it
 * is without the flag. With braces: no expansion, whatever the nesting or
 * the number of alternatives; time O(n * m) for a subject of n bytes and a
 * pattern of m, so linear in the subject for a given pattern; compile
 * O(m). The compiled form stays in the caller's strmatch_pattern and
 * refers to the pattern's bytes; a match allocates nothing and never
 * recurses, and takes a few hundred bytes of stack, and for a pattern past
 * the compiled form's tables (over 64 bytes or 32 states, a state per
 * element and three per '/' under GLOBSTAR; PERIOD; more than four bracket
 * expressions) at most two bits more per pattern element (a literal byte,
 * '?', '*', a whole bracket expression, an escape pair, a '/', a '{', ','
 * or '}'), and under GLOBSTAR four more per level of the pattern's deepest
 * nesting of braces, in whole words: a bit per element that is not a
 * brace's '{', ',' or '}', one per '/' under GLOBSTAR, one per '{' and per
 * '}' that closes one, and two per level of nesting (eight under
 * GLOBSTAR). Such a pattern whose match would take more than 64 KiB of
 * stack that way is refused by strmatch_compile, so that no pattern can
 * make a match overrun a thread's stack: every pattern of up to 262,100
 * elements is taken (under GLOBSTAR up to 262,100 less twice its depth),
 * and a longer one while its bits fit (one of stars and literal bytes, a
 * bit each, up to about 524,000). Compiling takes as much stack as a
 * match at most.
 * Thread safety as for strmatch_exec. */
#define STRMATCH_BRACES 0x80u

/* Analyses pattern[0, len) (sized, as for strnmatch; a null pointer is valid
 * with a length of 0) into *compiled and returns 0. Returns -1 when flags
 * holds a bit other than STRMATCH_ICASE, the dialect flags and
 * STRMATCH_BRACES above (before 1.2.0: other than STRMATCH_ICASE; before
 * 1.3.0: other than STRMATCH_ICASE and the dialect flags), and for a braced
 * pattern past the stack bound of STRMATCH_BRACES; *compiled is then
 * left unusable, and strmatch_exec on it returns 0. `compiled` must not be a
 * null pointer.
 *
 * Lifetime: the compiled form refers to the caller's pattern bytes; they must
 * stay in place and unchanged for as long as it is used. Copying the struct
 * copies that reference. It needs no clean-up. O(len) time, no allocation. */
int strmatch_compile(strmatch_pattern *compiled, const char *pattern, size_t len, unsigned flags) STRMATCH_NOEXCEPT;

/* Matches subject[0, len) (sized; a null pointer is valid with a length of 0)
 * against a compiled pattern, which must not be a null pointer: the result
 * of strnmatch, or of strnmatchi with STRMATCH_ICASE. The head and tail of
 * the pattern, its shape and the plan of a single middle segment are kept, so
 * the common shapes cost what their test costs: a literal or a pattern of
 * '?' only is a length check (and one compare), "prefix*", "*suffix" and
 * "prefix*suffix" one or two compares, "*word*" one substring search, and
 * "*" alone reads nothing. Time as for strnmatch. It only reads *compiled,
 * so many threads may match with one compiled pattern at once. */
int strmatch_exec(const strmatch_pattern *compiled, const char *subject, size_t len) STRMATCH_NOEXCEPT;

/* The pattern check, since 1.3.0: whether every construct of pattern[0, len)
 * read with `flags` means what it looks like. Matching takes a typo in a
 * pattern as the rules say ("[[:alpah:]]" matches nothing, "[abc" is four
 * literal bytes), silently; a config or ignore file author asks here.
 * Returns 0 when there is nothing to report, -1 (and nothing else) when
 * strmatch_compile refuses the flags, and otherwise the code of the first
 * construct, in pattern order, that is read otherwise than it looks, with
 * the offset of the byte where that construct starts in *offset (when
 * `offset` is not NULL; it is left as it is for 0 and -1):
 *  - STRMATCH_CHECK_UNTERMINATED_BRACKET, with CLASSES: a '[' that no ']'
 *    closes, which is an ordinary byte;
 *  - STRMATCH_CHECK_UNKNOWN_CLASS, with CLASSES: "[:name:]" of a name that
 *    is none of the twelve classes (at its "[:"): the expression matches
 *    nothing;
 *  - STRMATCH_CHECK_COLLATING_SYMBOL, with CLASSES: a "[." without its ".]"
 *    or with other than one byte inside (at its "[."): the expression
 *    matches nothing;
 *  - STRMATCH_CHECK_TRAILING_ESCAPE, with ESCAPE: a backslash that ends the
 *    pattern (at it), inside a bracket expression or not: it matches
 *    nothing;
 *  - STRMATCH_CHECK_REVERSED_RANGE, with CLASSES: a range whose ends are
 *    reversed (at its first end), "[z-a]", or "[Z-a]" with ICASE, which
 *    folds it to "[z-a]": it takes no byte;
 *  - STRMATCH_CHECK_EMPTY_BRACKET, with CLASSES: a bracket expression,
 *    otherwise well formed, that takes no byte at all (at its '['): "[/]"
 *    under PATHNAME, or one negated over every byte; it never matches;
 *  - STRMATCH_CHECK_PLAIN_GLOBSTAR, with GLOBSTAR: a run of two or more
 *    stars that is not a whole component "**" (at its first star): "a**",
 *    "***"; it is a plain star. With BRACES, a "**" next to a '{', ',' or
 *    '}' is taken as whole, since it may be one in an alternative (even
 *    where that byte turns out to be an ordinary one);
 *  - STRMATCH_CHECK_UNBALANCED_BRACE, with BRACES: a '{' that no '}' closes
 *    or a '}' that closes no '{' (at it), which is an ordinary byte.
 * A code never reports a construct that the flags leave out: without
 * CLASSES a '[' is an ordinary byte and looks like one. Constructs are read
 * by the matcher's own reader, so a report says how matching reads them;
 * the check itself changes nothing, and matching ignores it. Valid patterns
 * that may look odd give 0: "[]a]", "[!]]", "[a-]", "[[]", "{a}" (three
 * ordinary bytes, as a pair without a ',' is). A null pattern is valid with
 * a length of 0, and `offset` may be NULL. O(len) time, no allocation, no
 * recursion, constant stack; it keeps nothing and writes only *offset, so
 * it is safe from any thread. */
#define STRMATCH_CHECK_UNTERMINATED_BRACKET 1
#define STRMATCH_CHECK_UNKNOWN_CLASS 2
#define STRMATCH_CHECK_COLLATING_SYMBOL 3
#define STRMATCH_CHECK_TRAILING_ESCAPE 4
#define STRMATCH_CHECK_REVERSED_RANGE 5
#define STRMATCH_CHECK_EMPTY_BRACKET 6
#define STRMATCH_CHECK_PLAIN_GLOBSTAR 7
#define STRMATCH_CHECK_UNBALANCED_BRACE 8
int strmatch_check(const char *pattern, size_t len, unsigned flags, size_t *offset) STRMATCH_NOEXCEPT;

#ifdef __cplusplus
}
#endif

#endif /* STRMATCH_MATCH_H */
