// The limit: for each everyday pattern, exact and folded, a function written
// by hand for that one pattern. It is given the subject's length and reads
// nothing outside the subject, as a pattern compiler's output would; what it
// costs is what any matcher of that pattern must at least pay, so every form
// is measured against it.
#ifndef STRMATCH_BENCH_LIMIT_H
#define STRMATCH_BENCH_LIMIT_H

#include <cstddef>
#include <string>

namespace limit {

using Function = int (*)(const char *subject, std::size_t len);

// The hand-written function for `pattern`, or nullptr when there is none.
Function for_pattern(const std::string &pattern, bool fold);

} // namespace limit

#endif
