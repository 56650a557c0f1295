// A rule's body as the dialect's patterns (PATHNAME, GLOBSTAR, CLASSES and
// ESCAPE, with ICASE for core.ignorecase) that together match exactly the
// paths git's rule matches below its base.
#ifndef STRMATCH_IGNORE_TRANSLATE_H
#define STRMATCH_IGNORE_TRANSLATE_H

#include <cstddef>

#include "core/buffer.h"

namespace strmatch_ignore_detail {

// The flags every translated pattern is compiled with.
unsigned pattern_flags(bool icase);

// Appends the patterns of the rule body[0, len) (as read by rule_lines.h)
// with base[0, base_len) to `bytes`, pushing the end of each onto `ends`:
// none for a rule git could never match, at most 16 (two readings of a
// "**" after a literal head, times the members of a small first bracket,
// which is written out: see translate.cpp). False when out of
// memory (the arrays may then hold part of the rule: the caller truncates).
bool translate_rule(const char *base, std::size_t base_len, const char *body, std::size_t len, bool icase,
                    strmatch_detail::Buffer<char> &bytes, strmatch_detail::Buffer<std::size_t> &ends);

} // namespace strmatch_ignore_detail

#endif
