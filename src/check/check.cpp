// strmatch_check: the pattern check of <strmatch/match.h>, over the readers
// of the engines that match the pattern: the dialect's constructs
// (dialect/check.h) and, with STRMATCH_BRACES, the braces' pairing
// (braces/balance.h). It reads the pattern and changes nothing.
#include "dialect/check.h"
#include "braces/balance.h"
#include "core/api.h"
#include "dialect/dialect.h"
#include <strmatch/match.h>

namespace strmatch_detail {
namespace {

// The bytes that may stand at an alternative's edge, and so at a
// component's, for the globstar rule.
ByteSet brace_bytes() {
    ByteSet edges{};
    edges.add('{');
    edges.add(',');
    edges.add('}');
    return edges;
}

} // namespace
} // namespace strmatch_detail

using namespace strmatch_detail;

STRMATCH_API int strmatch_check(const char *pattern, std::size_t len, unsigned flags, std::size_t *offset) noexcept {
    // The flags are those strmatch_compile takes: it is asked, so that the
    // two cannot differ.
    strmatch_pattern probe;
    if (strmatch_compile(&probe, pattern, len, flags) != 0)
        return -1;
    const byte *const p = sized_bytes(pattern);
    const Dialect d = dialect_of(flags);
    const bool braces = (flags & STRMATCH_BRACES) != 0;
    const ByteSet edges = brace_bytes();
    std::size_t at = 0, brace_at = 0;
    int code = dialect_check(p, len, d, braces ? &edges : nullptr, at);
    if (braces && unbalanced_brace(p, len, d, brace_at) && (code == 0 || brace_at < at)) {
        code = STRMATCH_CHECK_UNBALANCED_BRACE;
        at = brace_at;
    }
    if (code != 0 && offset != nullptr)
        *offset = at;
    return code;
}
