// Choosing a pattern's strategy: the literal runs of the pattern (the head
// before its first wildcard, the tail after its last, and the runs between)
// are what a subject must contain to match, at its start, at its end and
// anywhere. Anchored runs are tested with one walk from an end of the
// subject and rule out more subjects per byte than a run that may be
// anywhere, so they weigh double.
#include "set/strategy.h"

namespace strmatch_detail {
namespace {

bool is_wildcard(byte c) { return c == '*' || c == '?'; }

std::size_t run_end(const byte *p, std::size_t from, std::size_t n) {
    while (from < n && !is_wildcard(p[from]))
        ++from;
    return from;
}

// "*.ext" (any number of leading stars), with an extension free of dots and
// wildcards: the subject matches exactly when its last dot is followed by
// that extension.
bool is_extension(const byte *p, std::size_t n, std::size_t stars) {
    if (stars == 0 || stars == n || p[stars] != '.')
        return false;
    for (std::size_t i = stars + 1; i < n; ++i)
        if (is_wildcard(p[i]) || p[i] == '.')
            return false;
    return true;
}

std::size_t capped(std::size_t len) { return len < kLongestKey ? len : kLongestKey; }

} // namespace

Choices plan_choices(const byte *p, std::size_t n) {
    Choices c;
    const std::size_t head = run_end(p, 0, n);
    if (head == n)
        return c.only({Strategy::Literal, 0, n});
    std::size_t stars = 0;
    while (stars < n && p[stars] == '*')
        ++stars;
    if (is_extension(p, n, stars))
        return c.only({Strategy::Extension, stars + 1, n - stars - 1});

    std::size_t tail = n;
    while (!is_wildcard(p[tail - 1]))
        --tail;
    bool has_star = false;
    std::size_t word_at = 0;
    std::size_t word_len = 0;
    for (std::size_t i = head; i < tail;) {
        if (is_wildcard(p[i])) {
            has_star = has_star || p[i] == '*';
            ++i;
            continue;
        }
        const std::size_t end = run_end(p, i, n);
        if (end - i > word_len) {
            word_at = i;
            word_len = end - i;
        }
        i = end;
    }

    // Best first, by weight; on a tie the head, then the tail, then the word.
    const std::size_t head_key = head < kLongestAnchoredKey ? head : kLongestAnchoredKey;
    const std::size_t tail_key = n - tail < kLongestAnchoredKey ? n - tail : kLongestAnchoredKey;
    const Plan head_plan{Strategy::Prefix, 0, head_key};
    const Plan tail_plan{Strategy::Suffix, n - tail_key, tail_key};
    const Plan word_plan{Strategy::Word, word_at, capped(word_len)};
    const std::size_t scores[3] = {plan_weight(head_plan), plan_weight(tail_plan),
                                   word_len >= kShortestWord ? plan_weight(word_plan) : 0};
    const Plan *plans[3] = {&head_plan, &tail_plan, &word_plan};
    bool taken[3] = {false, false, false};
    for (;;) {
        int best = -1;
        for (int k = 0; k < 3; ++k)
            if (!taken[k] && scores[k] != 0 && (best < 0 || scores[k] > scores[best]))
                best = k;
        if (best < 0)
            break;
        taken[best] = true;
        c.plans[c.count++] = *plans[best];
    }
    if (c.count == 0)
        return c.only({has_star ? Strategy::General : Strategy::Length, 0, 0});
    return c;
}

Choices last_component_choices(const byte *c, std::size_t n) {
    Choices choices;
    const std::size_t head = run_end(c, 0, n);
    if (head == n)
        return choices.only({Strategy::LastComponent, 0, n});
    if (head != 0)
        choices.only({Strategy::LastComponentHead, 0, head < kLongestAnchoredKey ? head : kLongestAnchoredKey});
    return choices;
}

std::size_t plan_weight(const Plan &plan) {
    switch (plan.strategy) {
    case Strategy::Prefix:
    case Strategy::Suffix:
        return 2 * capped(plan.key_len);
    case Strategy::LastComponent:
    case Strategy::LastComponentHead:
        return 2 * capped(plan.key_len + 1);
    case Strategy::Word:
        return capped(plan.key_len);
    default:
        return 0;
    }
}

std::size_t literal_head(const byte *p, std::size_t n) { return run_end(p, 0, n); }

Plan plan_pattern(const byte *p, std::size_t n) { return plan_choices(p, n).plans[0]; }

} // namespace strmatch_detail
