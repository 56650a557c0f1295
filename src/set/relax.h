// The plain form of a dialect pattern, for filing it: a pattern of '*' and
// '?' over literal bytes (set/strategy.h plans those) that every subject
// matching the dialect pattern also matches, compared as the pattern is
// (folded under STRMATCH_ICASE). A lookup that never leaves out a subject
// matching the plain form then never leaves out one matching the pattern,
// whatever its flags; strmatch_exec on the pattern itself still decides.
//
// Each element becomes one that matches at least what it does: a literal or
// an escaped byte stays itself ('?' where it is '*' or '?', which the plain
// form cannot hold as literals); '?' stays '?' and '*' stays '*' (PATHNAME
// and PERIOD only restrict where they match); a bracket expression becomes
// its one byte when it holds one (or one letter in both cases under ICASE),
// else '?'; under GLOBSTAR a run of stars with the '/' on either side
// becomes '*' (so that "**/x" still needs "x"); under LEADING_DIR a '*' at
// the end stands for the "/..." a match may leave over. The reader only has
// to be safe, not exact: where it is unsure how the matcher reads the rest
// (a bracket holding '[', '\' or '/', one that does not close, a '\' at the
// end, a '{' under BRACES), the rest becomes '*', which matches anything.
// A set files a braced pattern by the plain forms of its alternatives
// instead where it can (set/alternatives.h).
#ifndef STRMATCH_SET_RELAX_H
#define STRMATCH_SET_RELAX_H

#include "core/blocks.h"

namespace strmatch_detail {

// Writes the plain form of p[0, n) under `flags` into out, which has room
// for n + 1 bytes, and returns its length.
std::size_t relax(const byte *p, std::size_t n, unsigned flags, byte *out);

// Where the bracket expression at p[at] == '[' ends (past its ']'), with the
// one byte it stands for in *single (or -1 when it matches more than one
// byte); kUnsureBracket when it holds what only the matcher's own reader
// knows ('[' of a class, '\', '/') or does not close.
constexpr std::size_t kUnsureBracket = static_cast<std::size_t>(-1);
std::size_t read_bracket(const byte *p, std::size_t n, std::size_t at, bool icase, int *single);

} // namespace strmatch_detail

#endif
