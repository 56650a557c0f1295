// Searches for a middle segment of the pattern: the leftmost place in a text
// where a run of literals and '?' matches. All of them start with the same
// filter: two literal bytes of the segment, the rarest by their rank
// (segment_plan.h), are tested at their offsets at many places at once
// (filter_scan.h), and only the places that pass are compared in full.
//
// - Short segments (up to kShortSegment bytes) are compared in full at every
//   place that passes: the compare is bounded by the segment's length, so the
//   search is linear however often the filter passes.
// - Longer segments count the compare work against the places scanned. When
//   the filter stops paying (its bytes occur everywhere, and the compares run
//   long), the rest of the text goes to a search that is linear whatever the
//   text: two-way for a segment without '?', a bit-parallel search for one
//   with '?' of up to 64 bytes (shift_and.h). Longer segments with '?' keep on with the
//   filter, O(n x m) at worst.
#ifndef STRMATCH_PLAIN_SEARCH_H
#define STRMATCH_PLAIN_SEARCH_H

#include "core/fold.h"
#include "plain/compare.h"
#include "plain/filter_scan.h"
#include "plain/segment_plan.h"
#include "plain/shift_and.h"
#include "plain/two_way.h"

namespace strmatch_detail {

constexpr std::size_t kShortSegment = 8;
constexpr std::size_t kBitParallelMax = 64;
// Compare work a long segment may spend beyond twice the places scanned, so
// that a full compare or two at the start never gives the filter up.
constexpr std::size_t kFilterSlack = 64;

inline std::size_t find_byte(const byte *text, std::size_t n, byte c) {
    const void *found = std::memchr(text, c, n);
    return found != nullptr ? static_cast<std::size_t>(static_cast<const byte *>(found) - text) : npos;
}

// Segments of up to kShortSegment bytes: every candidate is compared in full.
template <class Fold>
inline std::size_t find_short(const byte *text, std::size_t n, const byte *seg, const SegmentPlan &plan) {
    const std::size_t m = plan.len;
    if (m > n)
        return npos;
    if (!plan.has_literal)
        return 0; // only '?': any m bytes will do
    if (!Fold::kFolds && m == 1)
        return find_byte(text, n, seg[0]);
    const std::size_t starts = n - m + 1;
    for (std::size_t from = 0;; ++from) {
        from = next_candidate(text, n, starts, plan, from);
        if (from == npos || run_matches<Fold>(text + from, seg, m))
            return from;
    }
}

// The linear-time search that takes over from the filter at `from`.
template <class Fold>
std::size_t find_unfiltered(const byte *text, std::size_t n, const byte *seg, const SegmentPlan &plan,
                            std::size_t from) {
    const std::size_t found = plan.has_wildcard ? find_bit_parallel<Fold>(text + from, n - from, seg, plan.len)
                                                : TwoWay<Fold>(seg, plan.len).find(text + from, n - from);
    return found == npos ? npos : from + found;
}

// Segments longer than kShortSegment, out of line so that the short path
// stays light.
template <class Fold>
STRMATCH_NOINLINE std::size_t find_long(const byte *text, std::size_t n, const byte *seg, const SegmentPlan &plan) {
    const std::size_t m = plan.len;
    if (m > n)
        return npos;
    if (!plan.has_literal)
        return 0;
    const bool can_hand_over = !plan.has_wildcard || m <= kBitParallelMax;
    const std::size_t starts = n - m + 1;
    std::size_t work = 0;
    for (std::size_t from = 0;; ++from) {
        from = next_candidate(text, n, starts, plan, from);
        if (from == npos)
            return npos;
        if (plan.has_wildcard) {
            if (run_matches<Fold>(text + from, seg, m))
                return from;
            work += m;
        } else {
            const std::size_t same = mismatch<Fold>(text + from, seg, m);
            if (same == m)
                return from;
            work += same + 1;
        }
        if (can_hand_over && work > kFilterSlack + m + 2 * from)
            return find_unfiltered<Fold>(text, n, seg, plan, from + 1);
    }
}

template <class Fold>
inline std::size_t find_planned(const byte *text, std::size_t n, const byte *seg, const SegmentPlan &plan) {
    return plan.len <= kShortSegment ? find_short<Fold>(text, n, seg, plan) : find_long<Fold>(text, n, seg, plan);
}

// Texts shorter than this search a short segment with plan_by_ends.
constexpr std::size_t kRankedText = 64;

// A folded byte in a short text: a walk costs less than a plan and its
// filter.
template <class Fold> std::size_t find_folded_byte(const byte *text, std::size_t n, byte c) {
    for (std::size_t i = 0; i < n; ++i)
        if (Fold::same(text[i], c))
            return i;
    return npos;
}

// A one-byte literal needs no plan: it is a memchr.
template <class Fold> inline std::size_t find_segment(const byte *text, std::size_t n, const byte *seg, std::size_t m) {
    if (!Fold::kFolds && m == 1 && seg[0] != '?')
        return find_byte(text, n, seg[0]);
    if (m == 1 && n < kRankedText && seg[0] != '?')
        return find_folded_byte<Fold>(text, n, seg[0]);
    if (m <= kShortSegment && n < kRankedText)
        return find_short<Fold>(text, n, seg, plan_by_ends<Fold>(seg, m));
    return find_planned<Fold>(text, n, seg, plan_segment<Fold>(seg, m));
}

} // namespace strmatch_detail

#endif
