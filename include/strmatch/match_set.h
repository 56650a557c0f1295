/*
 * strmatch pattern sets: one subject against many patterns at once.
 *
 * A set holds patterns, each with its own flags, numbered 0, 1, 2, ... in
 * the order they were added. Once built, it answers which of them match a
 * subject: the lowest index, the highest (the answer for rule lists where
 * the last match wins) or all of them. Every answer is the one a loop over
 * the patterns, each compiled alone with strmatch_compile and matched with
 * strmatch_exec, would give.
 *
 * At build time every pattern is filed under the cheapest test that rules
 * out the subjects it cannot match: a literal by a hash of the subject,
 * "*.ext" by a hash of the subject's extension, a literal head or tail by a
 * walk from that end of the subject through a trie of all heads or tails, a
 * literal run inside the pattern by one pass of a multi-string search, a
 * star-free pattern by the subject's length. Only the patterns that survive
 * (the candidates, with those that no test applies to) are matched.
 * Patterns with any flags are filed so (since 1.3.0): by what every subject
 * they match must hold, read from their elements (an escaped byte and a
 * bracket of one byte are literals, "**" under GLOBSTAR and the '/' next to
 * it a star, and a LEADING_DIR pattern's tail is not anchored); where that
 * reading is unsure (a class), the rest of the pattern counts as a star.
 * A braced pattern (STRMATCH_BRACES) of at most 16 alternatives is filed
 * under the key of each alternative where no subject can have two of those
 * keys, so that "*.{js,ts}" costs what "*.js" and "*.ts" cost; else by what
 * all its alternatives require (a longer one, by its part before the first
 * '{'). Of the keys a pattern holds (head, tail, word) the one that the
 * fewest other patterns share is taken, so that rules under one long folder
 * are told apart by their names; a set of a few words (four or fewer) matches
 * them each rather than making a pass of the multi-string search. first
 * and last then match the candidates nearest their answer first, so that
 * only those that would beat it are matched.
 *
 * So a query (first, last or matches) costs time linear in the subject's
 * length, plus the candidates' own matching: each candidate is matched at
 * most once per query, with one strmatch_exec, whatever the number of
 * patterns, of words or of their repeats in the subject. (The multi-string
 * search reads the subject once for every 64 distinct words of the set
 * that the subject holds, each bringing a candidate of its own: once for
 * nearly every subject.) A set of patterns that no test applies to costs
 * the loop over them.
 *
 * Matching allocates nothing, never recurses and only reads the set: any
 * number of threads may match against one built set at once. Adding and
 * building must not run concurrently with anything else on the same set.
 * Since 1.2.0.
 */
#ifndef STRMATCH_MATCH_SET_H
#define STRMATCH_MATCH_SET_H

#include <stddef.h>

#include "match.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct strmatch_set strmatch_set; /* opaque, owned by the library */

/* Null pointers: each function that takes a set takes a null `set` too and
 * does nothing with it but return its error value (strmatch_set_free
 * returns at once). A pattern or subject pointer may be null with a length
 * of 0, never otherwise; `indices` may be null, and then nothing is
 * written to it. */

/* A new, empty set, or NULL when out of memory (its only error). Free it
 * with strmatch_set_free. */
strmatch_set *strmatch_set_new(void) STRMATCH_NOEXCEPT;

/* Copies pattern[0, len) into the set (a null pointer is valid with a length
 * of 0) with `flags`, any that strmatch_compile accepts, and returns its
 * index: 0 for the first pattern added, then 1, 2, ... The caller's bytes
 * may go away after the call. Amortised O(len).
 * Errors: -1, with nothing added and the set as it was, when
 *  - strmatch_compile refuses the flags (strmatch_compile with the same
 *    flags returns -1: that tells this case apart);
 *  - the set is built (strmatch_set_build returned 0 on it);
 *  - `set` is NULL, or it holds INT_MAX patterns already;
 *  - otherwise: out of memory. */
int strmatch_set_add(strmatch_set *set, const char *pattern, size_t len, unsigned flags) STRMATCH_NOEXCEPT;

/* Compiles and files every pattern; afterwards the set is read-only and
 * ready to match. Returns 0; building a built set returns 0 and changes
 * nothing. O(total pattern length + N log N) for N patterns.
 * Errors: -1 when out of memory (the set then stays unbuilt, and may be
 * built again) or when `set` is NULL. */
int strmatch_set_build(strmatch_set *set) STRMATCH_NOEXCEPT;

/* The lowest and the highest index of a pattern that matches
 * subject[0, len) (a null pointer is valid with a length of 0), or -1 when
 * none does. There is no error of their own: an unbuilt set or a NULL
 * `set` also gives -1, as a set where nothing matches. */
int strmatch_set_first(const strmatch_set *set, const char *subject, size_t len) STRMATCH_NOEXCEPT;
int strmatch_set_last(const strmatch_set *set, const char *subject, size_t len) STRMATCH_NOEXCEPT;

/* How many patterns match subject[0, len); the lowest min(count, capacity)
 * of their indices are written to indices[0, ...) in increasing order.
 * `indices` may be NULL, whatever the capacity: then only the count is
 * returned. With a capacity of C, the indices are kept in order at O(log C)
 * per match. No error of its own: an unbuilt set or a NULL `set` gives 0,
 * with nothing written. */
size_t strmatch_set_matches(const strmatch_set *set, const char *subject, size_t len, int *indices,
                            size_t capacity) STRMATCH_NOEXCEPT;

/* Frees the set and its copies of the patterns. NULL is fine: nothing
 * happens. No error. */
void strmatch_set_free(strmatch_set *set) STRMATCH_NOEXCEPT;

#ifdef __cplusplus
}
#endif

#endif /* STRMATCH_MATCH_SET_H */
