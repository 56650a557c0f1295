// Searches for a middle segment of the pattern: the leftmost place in a text
// where a run of literals and '?' matches. All of them start with the same
// filter: two literal bytes of the segment, the rarest by their rank, are
// tested at their offsets at many places at once, and only the places that
// pass are compared in full.
//
// - Short segments (up to kShortSegment bytes) are compared in full at every
//   place that passes: the compare is bounded by the segment's length, so the
//   search is linear however often the filter passes.
// - Longer segments count the compare work against the places scanned. When
//   the filter stops paying (its bytes occur everywhere, and the compares run
//   long), the rest of the text goes to a search that is linear whatever the
//   text: two-way for a segment without '?', a bit-parallel search for one
//   with '?' of up to 64 bytes. Longer segments with '?' keep on with the
//   filter, O(n x m) at worst.
#ifndef STRMATCH_PLAIN_SEARCH_H
#define STRMATCH_PLAIN_SEARCH_H

#include "core/fold.h"
#include "plain/byte_rank.h"
#include "plain/compare.h"
#include "plain/two_way.h"

namespace strmatch_detail {

constexpr std::size_t kShortSegment = 8;
constexpr std::size_t kBitParallelMax = 64;
// Compare work a long segment may spend beyond twice the places scanned, so
// that a full compare or two at the start never gives the filter up.
constexpr std::size_t kFilterSlack = 64;

// What the search needs to know of a segment, worked out once: its length,
// whether it holds '?', and the two bytes of the filter (the same one twice
// when the segment has a single literal; none when it is all '?'). A filter
// byte is tested as (text byte & mask) == want: for a letter under folding
// the mask clears the case bit, so both cases pass in one compare.
struct SegmentPlan {
    std::size_t len = 0;
    std::size_t first = 0;
    std::size_t second = 0;
    byte want_first = 0;
    byte want_second = 0;
    byte mask_first = 0xFF;
    byte mask_second = 0xFF;
    bool has_literal = false;
    bool has_wildcard = false;
};

// The filter bytes are chosen among the first and the last kPlanWindow
// places of a segment, so that planning costs the same for any length: a
// long segment's rare bytes are as likely at its ends as anywhere, and the
// choice only steers speed.
constexpr std::size_t kPlanWindow = 32;

// The places seg[0, front) and seg[back, m), in order.
struct Window {
    std::size_t front, back, m;
    std::size_t next(std::size_t i) const { return i + 1 == front ? back : i + 1; }
};

// The rarest literal byte in the window, then the rarest whose folded value
// differs from it (or, when every literal is the same byte, the one farthest
// from it). A '?' seen on the way is noted in the plan.
template <class Fold> void choose_filter(const byte *seg, SegmentPlan &plan, Window w) {
    unsigned best = ~0u;
    for (std::size_t i = 0; i < w.m; i = w.next(i)) {
        if (seg[i] == '?') {
            plan.has_wildcard = true;
            continue;
        }
        const unsigned rank = byte_rank<Fold>(seg[i]);
        if (rank < best) {
            best = rank;
            plan.first = i;
        }
    }
    if (best == ~0u)
        return;
    plan.has_literal = true;
    plan.want_first = Fold::fold(seg[plan.first]);
    plan.second = plan.first;
    best = ~0u;
    std::size_t distance = 0;
    for (std::size_t i = 0; i < w.m; i = w.next(i)) {
        if (seg[i] == '?' || i == plan.first)
            continue;
        const std::size_t d = i > plan.first ? i - plan.first : plan.first - i;
        const unsigned rank = Fold::fold(seg[i]) == plan.want_first ? ~0u - 1 : byte_rank<Fold>(seg[i]);
        if (rank < best || (rank == best && d > distance)) {
            best = rank;
            distance = d;
            plan.second = i;
        }
    }
    plan.want_second = Fold::fold(seg[plan.second]);
}

// The mask under which a text byte equals the folded `want`.
template <class Fold> byte filter_mask(byte want) {
    return Fold::kFolds && static_cast<byte>(want - 'A') < 26 ? byte{0xDF} : byte{0xFF};
}

template <class Fold> SegmentPlan plan_segment(const byte *seg, std::size_t m) {
    SegmentPlan plan;
    plan.len = m;
    const Window whole{m, m, m};
    if (m <= 2 * kPlanWindow) {
        choose_filter<Fold>(seg, plan, whole);
    } else {
        plan.has_wildcard = std::memchr(seg, '?', m) != nullptr;
        choose_filter<Fold>(seg, plan, Window{kPlanWindow, m - kPlanWindow, m});
        if (!plan.has_literal) // the window is all '?': look further in
            choose_filter<Fold>(seg, plan, whole);
    }
    plan.mask_first = filter_mask<Fold>(plan.want_first);
    plan.mask_second = filter_mask<Fold>(plan.want_second);
    return plan;
}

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

// Shift-and (Baeza-Yates and Gonnet, 1992): bit i of the state says that the
// segment's first i + 1 elements match the text just read. A '?' is set in
// every byte's mask; the masks are built from folded bytes, so the scan
// itself folds nothing.
template <class Fold> std::size_t find_bit_parallel(const byte *text, std::size_t n, const byte *seg, std::size_t m) {
    std::uint64_t masks[256];
    std::uint64_t wildcards = 0;
    for (std::size_t i = 0; i < m; ++i)
        if (seg[i] == '?')
            wildcards |= std::uint64_t{1} << i;
    for (std::uint64_t &mask : masks)
        mask = wildcards;
    for (std::size_t i = 0; i < m; ++i) {
        if (seg[i] == '?')
            continue;
        const std::uint64_t bit = std::uint64_t{1} << i;
        if (Fold::kFolds && static_cast<byte>((seg[i] | 0x20) - 'a') < 26) {
            masks[seg[i] | 0x20] |= bit;
            masks[seg[i] & ~0x20] |= bit;
        } else {
            masks[seg[i]] |= bit;
        }
    }
    const std::uint64_t done = std::uint64_t{1} << (m - 1);
    std::uint64_t state = 0;
    for (std::size_t j = 0; j < n; ++j) {
        state = ((state << 1) | 1) & masks[text[j]];
        if ((state & done) != 0)
            return j + 1 - m;
    }
    return npos;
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

// A plan that costs almost nothing to make: a short segment's first and
// last literal bytes. On a short text the filter has few places to rule out,
// and the ranked choice would cost more than it saves.
template <class Fold> SegmentPlan plan_by_ends(const byte *seg, std::size_t m) {
    SegmentPlan plan;
    plan.len = m;
    std::size_t first = 0;
    while (first < m && seg[first] == '?')
        ++first;
    if (first == m)
        return plan;
    std::size_t last = m - 1;
    while (seg[last] == '?')
        --last;
    plan.has_literal = true;
    plan.first = first;
    plan.second = last;
    plan.want_first = Fold::fold(seg[first]);
    plan.want_second = Fold::fold(seg[last]);
    plan.mask_first = filter_mask<Fold>(plan.want_first);
    plan.mask_second = filter_mask<Fold>(plan.want_second);
    return plan;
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
