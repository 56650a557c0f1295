// The compiled form of a dialect pattern, as strmatch_compile and
// strmatch_exec reach it: kept inside the plain form's storage in the
// caller's strmatch_pattern, referring to the caller's pattern bytes.
#ifndef STRMATCH_DIALECT_H
#define STRMATCH_DIALECT_H

#include "match.h"

#include <cstddef>

namespace strmatch_detail {

// The flags that only the dialect matcher knows.
constexpr unsigned kDialectFlags =
    STRMATCH_CLASSES | STRMATCH_ESCAPE | STRMATCH_PATHNAME | STRMATCH_PERIOD | STRMATCH_LEADING_DIR | STRMATCH_GLOBSTAR;

constexpr std::size_t kDialectFormSize = 112;

// Writes the form of pattern[0, len) with `flags` (valid, holding some of
// kDialectFlags) to storage (kDialectFormSize bytes, pointer-aligned).
void dialect_compile(void *storage, const char *pattern, std::size_t len, unsigned flags) noexcept;

// strmatch_exec on that form.
int dialect_exec(const void *storage, const char *subject, std::size_t len) noexcept;

} // namespace strmatch_detail

#endif
