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
//
// Under PATHNAME a pattern also requires something of the subject's last
// component, its bytes after the last '/' (all of it when it has none):
// the pattern's own last component, the elements after its last separator
// (a '/', or an escaped one, which the matcher splits at as at a '/'),
// matches exactly that component. No element after the separator matches a
// '/' ('/' is matched only by a literal '/', and there is none), so what
// they match holds no '/'; without LEADING_DIR it runs to the subject's
// end; and the separator took the subject's '/' just before it (a pattern
// without one matches the whole subject, which then holds no '/'). So the
// subject's last component matches the plain form of the pattern's last
// component, and a lookup that never leaves out a component matching that
// plain form never leaves out a subject matching the pattern. None is
// read where it would not hold or the reader is unsure: without PATHNAME
// ('*' and '?' match '/'), under LEADING_DIR (a match may end before any
// '/'), and wherever relax is unsure of the matcher's reading (a bracket
// it cannot read, whose '/' the matcher may take for a separator or not; a
// '\' at the end; a '{' under BRACES, whose alternatives may hold a '/').
// A last component of stars alone ("**" under GLOBSTAR, which matches
// across '/') has the plain form "*", which requires nothing and gives no
// key.
#ifndef STRMATCH_SET_RELAX_H
#define STRMATCH_SET_RELAX_H

#include "core/blocks.h"

namespace strmatch_detail {

// Writes the plain form of p[0, n) under `flags` into out, which has room
// for n + 1 bytes, and returns its length.
std::size_t relax(const byte *p, std::size_t n, unsigned flags, byte *out);

// Where the last component of p[0, n) under `flags` starts, as above, or
// kNoLastComponent when the set reads no requirement from it. Its plain
// form is relax of p[at, n) under the same flags.
constexpr std::size_t kNoLastComponent = static_cast<std::size_t>(-1);
std::size_t last_component_at(const byte *p, std::size_t n, unsigned flags);

// Where the bracket expression at p[at] == '[' ends (past its ']'), with the
// one byte it stands for in *single (or -1 when it matches more than one
// byte); kUnsureBracket when it holds what only the matcher's own reader
// knows ('[' of a class, '\', '/') or does not close.
constexpr std::size_t kUnsureBracket = static_cast<std::size_t>(-1);
std::size_t read_bracket(const byte *p, std::size_t n, std::size_t at, bool icase, int *single);

} // namespace strmatch_detail

#endif
