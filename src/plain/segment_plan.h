// The plan of a middle segment's search, worked out once before the text is
// read: the segment's length, whether it holds '?', and the two literal bytes
// the filter scan (filter_scan.h) tests at their offsets. The ranked plan
// picks the rarest bytes; the plan by ends picks the first and last literal
// at almost no cost. Either choice only steers speed: a place that passes the
// filter is still compared in full, so no answer depends on it.
#ifndef STRMATCH_PLAIN_SEGMENT_PLAN_H
#define STRMATCH_PLAIN_SEGMENT_PLAN_H

#include "core/fold.h"
#include "plain/byte_rank.h"

#include <cstring>

namespace strmatch_detail {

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

} // namespace strmatch_detail

#endif
