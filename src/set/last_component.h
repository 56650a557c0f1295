// Where a subject's last component starts: past its last '/', or at 0 when
// it has none. Under PATHNAME a pattern requires something of that
// component (set/relax.h); the lookups and the quick check look for it
// with the block scan from the end that the matchers use.
#ifndef STRMATCH_SET_LAST_COMPONENT_H
#define STRMATCH_SET_LAST_COMPONENT_H

#include "core/first_byte.h"

namespace strmatch_detail {

inline std::size_t last_component_start(const byte *s, std::size_t n) {
    const std::size_t slash = last_byte(s, n, '/');
    return slash == npos ? 0 : slash + 1;
}

} // namespace strmatch_detail

#endif
