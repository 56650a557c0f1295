// The pattern check over the dialect's constructs (strmatch_check in
// <strmatch/match.h>): bracket expressions, escapes and, under GLOBSTAR,
// runs of stars, each read by the matcher's own readers.
#ifndef STRMATCH_DIALECT_CHECK_H
#define STRMATCH_DIALECT_CHECK_H

#include "dialect/elements.h"

#include <cstddef>

namespace strmatch_detail {

// The first construct of pattern[0, len), read with `d`, that does not mean
// what it looks like: its STRMATCH_CHECK_ code, with in `offset` the place
// where it starts; 0 when there is none. `edges`, when not null, holds the
// bytes that, as a literal element of one byte, may stand where a component
// ends for the globstar rule (the braces' '{', ',' and '}', around an
// alternative that may be a whole component). O(len), no allocation.
int dialect_check(const byte *pattern, std::size_t len, const Dialect &d, const ByteSet *edges,
                  std::size_t &offset) noexcept;

} // namespace strmatch_detail

#endif
