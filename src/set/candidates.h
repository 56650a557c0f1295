// The lookups that pick, for a subject, the patterns of a built set worth
// matching. Each hands a visitor (set/answers.h) ranges of candidate
// indices, ascending within a range; a visitor may stop reading a range
// early, since first and last need only an index beyond their best so far.
// A range says whether its lookup has compared the subject's end with the
// candidates' literal tails already (a literal, an extension, a tail), so
// that their quick check (set/quick_check.h) is left out.
// Every answer comes from strmatch_exec on the candidates, so it is the
// loop's answer as long as no lookup leaves out a pattern that matches; each
// lookup's comment says why it does not.
// A braced pattern may be filed under several keys, one for each of its
// alternatives; they are apart (set/filings.h), so no subject has it
// handed out twice, and `matches` counts it once.
#ifndef STRMATCH_SET_CANDIDATES_H
#define STRMATCH_SET_CANDIDATES_H

#include "set/distinct_keys.h"
#include "set/filed.h"

namespace strmatch_detail {
// Only match_set.cpp includes this: internal linkage lets the compiler
// inline each piece into its one caller, as in one file.
namespace {

// The subject's extension: the bytes after its last dot, if it has one.
// "*.ext" with a dot-free ext matches exactly the subjects that end in
// ".ext", and their last dot is that one.
template <class Fold, class Visitor>
void look_up_extension(const KeyTable<Fold> &table, const byte *s, std::size_t n, Tail tail, Visitor &v) {
    if (table.empty())
        return;
    for (std::size_t i = n; i-- > 0;) {
        if (s[i] == '.') {
            v.range(table.ids(), table.find(s + i + 1, n - i - 1), tail);
            return;
        }
    }
}

// Every distinct key the subject holds, once (set/distinct_keys.h).
template <class Fold, class Visitor>
void look_up_words(const Automaton<Fold> &words, const byte *s, std::size_t n, Visitor &v) {
    if (!words.empty())
        for_each_distinct_key(words, s, n, [&](IdRange r) { v.range(words.ids(), r, kTailUnchecked); });
}

// Under PATHNAME a pattern filed by its last component (set/relax.h)
// matches only subjects whose last component, their bytes after the last
// '/' (all of them when there is none), matches that component's plain
// form: equals it where it is a literal, starts with its head where it has
// one; the table finds the one key equal to the component and the walk
// every key the component starts with.
template <class Fold, class Visitor>
void look_up_last_component(const Lookups<Fold> &l, const byte *s, std::size_t n, Tail tail, Visitor &v) {
    if (!l.last_component_used())
        return;
    const std::size_t at = last_component_start(s, n);
    v.range(l.last_components.ids(), l.last_components.find(s + at, n - at), tail);
    l.last_component_heads.template walk<false>(
        s + at, n - at, [&](IdRange r) { v.range(l.last_component_heads.ids(), r, kTailUnchecked); });
}

// The lookups that compare the subject's end with their candidates' tails
// leave their quick checks out, unless some of those read the head instead.
// A literal matches only a subject equal to it; a pattern filed by its head
// (or tail) only subjects that start (or end) with it, or with the part of
// it that was kept as the key, and the walks hand out every key the subject
// starts or ends with; one filed by a word only subjects that hold the word,
// and the automaton finds every word a subject holds.
template <class Fold, class Visitor> void look_up(const Lookups<Fold> &l, const byte *s, std::size_t n, Visitor &v) {
    const Tail tail = l.heads_checked ? kTailUnchecked : kTailChecked;
    v.range(l.literals.ids(), l.literals.find(s, n), kTailChecked);
    look_up_extension(l.extensions, s, n, tail, v);
    l.prefixes.template walk<false>(s, n, [&](IdRange r) { v.range(l.prefixes.ids(), r, kTailUnchecked); });
    l.suffixes.template walk<true>(s, n, [&](IdRange r) { v.range(l.suffixes.ids(), r, tail); });
    look_up_words(l.words, s, n, v);
    look_up_last_component(l, s, n, tail, v);
}

// A star-free pattern matches only subjects of its own length.
template <class Visitor> void look_up_length(const Built &b, std::size_t n, Visitor &v) {
    if (b.lengths.empty())
        return;
    const std::size_t *lo = std::lower_bound(b.lengths.begin(), b.lengths.end(), n);
    const std::size_t *hi = std::upper_bound(lo, b.lengths.end(), n);
    v.range(
        b.length_ids.data(),
        IdRange{static_cast<std::uint32_t>(lo - b.lengths.begin()), static_cast<std::uint32_t>(hi - b.lengths.begin())},
        kTailUnchecked);
}

// Every candidate, the general patterns last so that first and last have
// their best bound before the longest list.
// A set answered by the loop (Built::looped) is never asked for them.
template <class Visitor> void candidates(const Built &b, const char *subject, std::size_t n, Visitor &v) {
    const byte *s = sized_bytes(subject);
    if (b.exact_used)
        look_up(b.exact, s, n, v);
    if (b.folded_used)
        look_up(b.folded, s, n, v);
    look_up_length(b, n, v);
    v.range(b.general.data(), IdRange{0, static_cast<std::uint32_t>(b.general.size())}, kTailUnchecked);
}

} // namespace
} // namespace strmatch_detail

#endif
