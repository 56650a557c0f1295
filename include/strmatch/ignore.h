/*
 * strmatch ignore files: git's rules for .gitignore and its kin, whole files
 * and nested ones, answered by pattern sets.
 *
 * An ignore object holds the rules of any number of ignore files, each with
 * the folder (its base) below which its rules apply. Once built, it answers
 * for a path what git answers: the last rule that matches the path itself
 * (strmatch_ignore_match), and whether the path is ignored, which also asks
 * whether a folder above it is (strmatch_ignore_path, strmatch_ignore_verdict).
 *
 * The rules are read as git reads them (gitignore(5), and git's behaviour
 * where it says more): blank lines and lines starting with '#' are skipped
 * ('\#' is a rule); trailing spaces are dropped unless escaped ('\ '); a
 * leading '!' re-includes ('\!' is a literal '!'); a trailing '/' makes a rule
 * match folders only; a rule with a '/' at its start or inside is anchored to
 * its base, and one without matches the name at any depth below the base;
 * '*', '?' and brackets never match '/'; a "**" that starts the rule and
 * is followed by '/' matches in every folder, one that ends it after a '/'
 * everything inside, one between two '/' zero or more folders, and other
 * runs of stars are one star; '\' makes the next byte a literal; lines end at LF, a CR before it is
 * dropped, the last line needs no LF, a UTF-8 byte order mark at the start of
 * a file is skipped, and a NUL byte ends its line's rule. Every byte is
 * accepted: a rule that git could never match (an unterminated bracket, an
 * unknown class name, a trailing '\') matches nothing here either. With
 * STRMATCH_ICASE (git's core.ignorecase) ASCII letters fold as git folds
 * them, including its choice that an escaped or bracketed upper-case letter
 * ('\A', '[A]') then matches nothing. Bases fold too, as on the
 * case-insensitive file systems that core.ignorecase is for (git on a
 * case-sensitive one keeps the rules of folders "a" and "A" apart).
 *
 * Paths are '/'-separated and relative to the top, without a leading '/';
 * is_dir says whether a path names a folder. A path with an empty component
 * (a leading or trailing '/', or "//"), which git never asks about, gets a
 * verdict but not necessarily git's.
 *
 * Cost: every rule becomes one or more patterns of pattern sets
 * (<strmatch/match_set.h>), filed by the folder its file applies below and
 * by the subject it needs: a rule without a '/' (or one of a leading "**"
 * and a name) is asked with one component of the path alone,
 * an anchored rule only at the depth its count of components allows (one
 * with "**" from the fewest components it needs), and only for paths that
 * start, below its folder, with its first component where that is a
 * literal. A rule that is a literal name, an extension ("*.o") or a literal
 * path is answered by one probe of a hash table instead, and the other
 * rules without a '/' are asked only for components that start or end as
 * one of them may. A path is walked once, its components from the top down
 * (each hashed once; an anchored rule's lookup reads the path's head again
 * where it is asked), each costing those probes and the sets' lookups plus
 * one match per candidate pattern, not a loop over the rules. Adding and
 * building are linear in the text of the rules (plus the sets' build).
 * Matching allocates nothing, never recurses and only reads the object: any
 * number of threads may match against one built object at once. Adding
 * and building must not run concurrently with anything else on the same
 * object. Since 1.3.0.
 */
#ifndef STRMATCH_IGNORE_H
#define STRMATCH_IGNORE_H

#include <stddef.h>

#include "match.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct strmatch_ignore strmatch_ignore; /* opaque, owned by the library */

/* The verdicts of strmatch_ignore_match and strmatch_ignore_verdict. */
#define STRMATCH_IGNORE_NONE 0     /* no rule matches */
#define STRMATCH_IGNORE_EXCLUDED 1 /* the deciding rule ignores the path */
#define STRMATCH_IGNORE_INCLUDED 2 /* the deciding rule is a '!' rule */

/* A new, empty object, or NULL when out of memory or when flags holds a bit
 * other than STRMATCH_ICASE. Free it with strmatch_ignore_free. */
strmatch_ignore *strmatch_ignore_new(unsigned flags) STRMATCH_NOEXCEPT;

/* Reads text[0, len), the whole text of one ignore file, whose rules apply
 * below `base`: base[0, base_len) is "" for the top, else a '/'-separated
 * folder without a leading or trailing '/' (null pointers are valid with a
 * length of 0). Returns the number of rules read (the lines that hold one:
 * not blank, not comments, and not empty once trailing spaces, a leading '!'
 * and a trailing '/' are taken off), or -1, adding nothing, when out of
 * memory, when ig is NULL or once it is built. A deeper base takes
 * precedence over a shallower one; at the same base a file added later
 * takes precedence over one added before (git's order at the top:
 * core.excludesFile, then .git/info/exclude, then .gitignore). Files are
 * numbered 0, 1, 2, ... and rules 0, 1, 2, ... across all files, both in the
 * order added. The bytes are copied: the caller's may go away after the
 * call. O(len + base_len). */
int strmatch_ignore_add(strmatch_ignore *ig, const char *base, size_t base_len, const char *text,
                        size_t len) STRMATCH_NOEXCEPT;

/* Orders the rules by precedence and builds the sets; afterwards the object
 * is read-only and ready to match. Returns 0, or -1 when out of memory (the
 * object then stays unbuilt, and may be built again) or when ig is NULL.
 * Building a built object returns 0. O(total rule length) plus the sets'
 * build. */
int strmatch_ignore_build(strmatch_ignore *ig) STRMATCH_NOEXCEPT;

/* The last rule, in precedence order, that matches path[0, len) itself (a
 * null pointer is valid with a length of 0); is_dir non-zero for a folder,
 * which folder-only rules need. Returns STRMATCH_IGNORE_NONE (also for the
 * empty path), _EXCLUDED or _INCLUDED, or -1 when ig is NULL or not built.
 * *rule, when rule is not NULL, receives the deciding rule's number, or -1
 * for none. Folders above the path are not looked at: see
 * strmatch_ignore_path. One pass over the path: the lookups of its last
 * component (for a file, without the folder-only rules), of each base
 * above it from the deepest, until one has a match. */
int strmatch_ignore_match(const strmatch_ignore *ig, const char *path, size_t len, int is_dir,
                          int *rule) STRMATCH_NOEXCEPT;

/* Git's verdict on path[0, len): STRMATCH_IGNORE_EXCLUDED when a folder
 * above it is excluded (each part of the path before a '/' is matched as a
 * folder, from the top down, stopping at the first that is excluded: nothing
 * below an excluded folder can be re-included), otherwise the answer of
 * strmatch_ignore_match for the path itself. -1 when ig is NULL or not built.
 * *rule as for strmatch_ignore_match: the rule that decided, whether it
 * excluded a folder above or matched the path. One pass over the path's
 * components from the top down, each folder's answer found as the walk
 * reaches it (the lookups of strmatch_ignore_match, for that folder). */
int strmatch_ignore_verdict(const strmatch_ignore *ig, const char *path, size_t len, int is_dir,
                            int *rule) STRMATCH_NOEXCEPT;

/* Whether git would ignore path[0, len): 1 when strmatch_ignore_verdict
 * answers STRMATCH_IGNORE_EXCLUDED, 0 when not, -1 when ig is NULL or not
 * built. */
int strmatch_ignore_path(const strmatch_ignore *ig, const char *path, size_t len, int is_dir) STRMATCH_NOEXCEPT;

/* Where rule number `rule` came from: *file receives the index of its file
 * (in the order added), *line its line number (from 1) and *text, *len the
 * rule as git shows it (the line without its end, its dropped trailing
 * spaces, or anything from a NUL on), pointing into the object's copy:
 * valid until the next strmatch_ignore_add (which may move the copy) or
 * strmatch_ignore_free, so on a built object until it is freed. Any output
 * pointer may be NULL. Returns 0, or -1 when ig is NULL or there is no such
 * rule. O(1); only reads the object, so it is safe from any thread once
 * built. */
int strmatch_ignore_rule(const strmatch_ignore *ig, int rule, int *file, int *line, const char **text,
                         size_t *len) STRMATCH_NOEXCEPT;

/* Frees the object and its copies of the files. NULL is fine. */
void strmatch_ignore_free(strmatch_ignore *ig) STRMATCH_NOEXCEPT;

#ifdef __cplusplus
}
#endif

#endif /* STRMATCH_IGNORE_H */
