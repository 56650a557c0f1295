// Where a subject's last component starts: past its last '/', or at 0 when
// it has none. Under PATHNAME a pattern requires something of that
// component (set/relax.h); the lookups and the quick check look for it, a
// word of eight bytes at a time from the end, as the components of paths
// are names of a few words.
#ifndef STRMATCH_SET_LAST_COMPONENT_H
#define STRMATCH_SET_LAST_COMPONENT_H

#include "core/blocks.h"

namespace strmatch_detail {

inline std::size_t last_component_start(const byte *s, std::size_t n) {
    std::size_t end = n;
    for (; end >= 8; end -= 8) {
        const std::uint32_t slashes = word_places_equal_masked(s + end - 8, 0xff, '/');
        if (slashes != 0)
            return end - 8 + highest_bit(slashes) + 1;
    }
    while (end != 0 && s[end - 1] != '/')
        --end;
    return end;
}

} // namespace strmatch_detail

#endif
