// Which subject a translated pattern needs, so that a path is read one
// component at a time instead of head by head.
//
// Every pattern of ignore/translate.h is written with the dialect's PATHNAME
// (and GLOBSTAR): '*', '?' and brackets never match '/', and a '/' in a
// pattern is always a literal separator (the translation never escapes one,
// and no bracket it spells holds one). So:
//  - "**/R" with no '/' and no "**" in R matches exactly the paths whose
//    last component R matches: R is queried with that component alone
//    (every rule without a '/', and those that start with "**/");
//  - a pattern with k-1 separators and no "**" matches only subjects of k
//    components: it is queried only at that depth;
//  - any other pattern (one with a "**" further in, or an escaped star
//    next to a star, which is kept here for want of a reason to look
//    closer) is queried with the whole path below its base at every depth
//    from the count of its components without a "**" on (a component with
//    one may match none, or several; each other matches exactly one).
#ifndef STRMATCH_IGNORE_SHAPE_H
#define STRMATCH_IGNORE_SHAPE_H

#include <cstddef>

namespace strmatch_ignore_detail {

enum class Subject { name, components, deep };

struct Shape {
    Subject subject;
    std::size_t skip;  // bytes of the pattern not filed ("**/" before a name)
    std::size_t count; // the subject's components: exactly (components), at least (deep)
};

Shape shape_of(const char *pattern, std::size_t len);

// The flags that pattern[0, len) (filed as `shape`, without its skipped
// bytes) is compiled with: the fewest that answer as ignore/translate.h's
// pattern_flags does on every subject the walk asks it with, so that a
// pattern without dialect elements is matched by the plain matcher.
//  - A name's subject is one component, which holds no '/': PATHNAME
//    changes nothing there, nor GLOBSTAR (a name holds no "**").
//  - A pattern of k components is asked only with subjects of k components:
//    its k-1 literal '/'s then take every '/' of the subject, so no '*', '?'
//    or bracket meets one, PATHNAME or not; and it holds no "**".
//  - A deep pattern keeps PATHNAME and GLOBSTAR.
// CLASSES only where the pattern holds a '[', ESCAPE only where a '\'.
unsigned flags_for(const char *pattern, std::size_t len, const Shape &shape, bool icase);

} // namespace strmatch_ignore_detail

#endif
