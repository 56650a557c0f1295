// The filter scan: the first place where both filter bytes of a segment's
// plan stand at their offsets, tested at many places at once a block at a
// time. Each place is tested once, so a scan over a text is linear in the
// places it passes over; what it returns is only a candidate, which the
// search compares in full.
#ifndef STRMATCH_PLAIN_FILTER_SCAN_H
#define STRMATCH_PLAIN_FILTER_SCAN_H

#include "core/blocks.h"
#include "plain/segment_plan.h"

#include <algorithm>

namespace strmatch_detail {

inline std::uint32_t candidates_at(const byte *text, std::size_t at, const SegmentPlan &plan) {
    return places_equal_masked(text + at + plan.first, plan.mask_first, plan.want_first) &
           places_equal_masked(text + at + plan.second, plan.mask_second, plan.want_second);
}

inline std::uint32_t word_candidates_at(const byte *text, std::size_t at, const SegmentPlan &plan) {
    return word_places_equal_masked(text + at + plan.first, plan.mask_first, plan.want_first) &
           word_places_equal_masked(text + at + plan.second, plan.mask_second, plan.want_second);
}

inline bool candidate(const byte *text, std::size_t at, const SegmentPlan &plan) {
    return (text[at + plan.first] & plan.mask_first) == plan.want_first &&
           (text[at + plan.second] & plan.mask_second) == plan.want_second;
}

// The first candidate in [from, starts), tested `Width` places at a time by
// `candidates`; the last block is moved back to `last_block`, where it ends
// with the text, and the places before `from` in it are left out.
template <std::size_t Width, class Candidates>
inline std::size_t first_in_blocks(std::size_t from, std::size_t starts, std::size_t last_block,
                                   Candidates candidates) {
    while (from < starts) {
        const std::size_t at = from < last_block ? from : last_block;
        const std::size_t skip = from - at;
        const std::size_t count = std::min(Width - skip, starts - from);
        const std::uint32_t bits = first_places(candidates(at) >> skip, count);
        if (bits != 0)
            return from + lowest_bit(bits);
        from += count;
    }
    return npos;
}

// The first place c in [from, starts) where both filter bytes stand at their
// offsets, or npos. Whole blocks of places are tested two at a time while
// they fit, then one at a time; a text too short for a block of kPlaces, as
// the rest of a name often is, goes a word at a time.
inline std::size_t next_candidate(const byte *text, std::size_t n, std::size_t starts, const SegmentPlan &plan,
                                  std::size_t from) {
    // starts + reach <= n, so every load of a whole block stays in the text.
    for (; from + 2 * kPlaces <= starts; from += 2 * kPlaces) {
        const std::uint32_t low = candidates_at(text, from, plan);
        const std::uint32_t high = candidates_at(text, from + kPlaces, plan);
        if ((low | high) != 0)
            return low != 0 ? from + lowest_bit(low) : from + kPlaces + lowest_bit(high);
    }
    const std::size_t reach = plan.first > plan.second ? plan.first : plan.second;
    if (n >= reach + kPlaces)
        return first_in_blocks<kPlaces>(from, starts, n - reach - kPlaces,
                                        [&](std::size_t at) { return candidates_at(text, at, plan); });
    if (kPlaces > 8 && n >= reach + 8)
        return first_in_blocks<8>(from, starts, n - reach - 8,
                                  [&](std::size_t at) { return word_candidates_at(text, at, plan); });
    for (; from < starts; ++from)
        if (candidate(text, from, plan))
            return from;
    return npos;
}

} // namespace strmatch_detail

#endif
