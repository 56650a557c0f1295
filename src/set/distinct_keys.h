// The distinct keys a multi-string search finds in a subject, each handed
// out once per query. A key that occurs again must not hand its patterns
// again: they would be matched again, and a subject of a repeated word
// would cost its length times the word's patterns.
//
// Matching allocates nothing, so the keys seen are kept on the stack, in a
// buffer of kHeld of them (a key is named by its node in the automaton's
// trie, and the nodes are ranked by their numbers): one pass over the
// subject collects the keys found in a window [low, high) of ranks, dropping duplicates (the buffer is
// sorted and made unique whenever it fills) and, when more than half of it
// stays distinct, narrowing the window to its lowest half. After the pass,
// each key of the window found is handed out once; when the window was
// narrowed, another pass takes the ranks from where it ended. So a subject
// holding D distinct keys costs ceil(D / (kHeld / 2)) passes, one pass for
// every subject that holds up to kHeld / 2 of them (whatever the number of
// keys in the set or of their repeats), and each key is handed out exactly
// once: every rank falls in one window, and a window hands out every key of
// it that the pass found.
#ifndef STRMATCH_SET_DISTINCT_KEYS_H
#define STRMATCH_SET_DISTINCT_KEYS_H

#include "set/automaton.h"

namespace strmatch_detail {

// visit(range) once for every distinct key of `words` that s[0, n) holds.
template <class Fold, class Visit>
void for_each_distinct_key(const Automaton<Fold> &words, const byte *s, std::size_t n, Visit &&visit) {
    // Half a KiB of stack, as the set promises a few hundred bytes: room
    // for 64 distinct keys a pass, more than most subjects hold.
    constexpr std::size_t kHeld = 128;
    std::uint32_t held[kHeld];
    std::uint32_t low = 0;
    for (;;) {
        std::uint32_t high = words.nodes(); // the window's end, lowered when too many are found
        std::size_t count = 0;
        // A repeated key is most often the one just seen: dropped at once.
        std::uint32_t last = Automaton<Fold>::kNone;
        const auto compact = [&] {
            std::sort(held, held + count);
            count = static_cast<std::size_t>(std::unique(held, held + count) - held);
            if (count > kHeld / 2) { // keep the lowest half, and the window below the first dropped
                high = held[kHeld / 2];
                count = kHeld / 2;
            }
        };
        words.scan(s, n, [&](std::uint32_t rank) {
            if (rank < low || rank >= high || rank == last)
                return;
            last = rank;
            if (count == kHeld)
                compact();
            if (rank < high)
                held[count++] = rank;
        });
        compact();
        for (std::size_t i = 0; i < count; ++i)
            visit(words.patterns_at(held[i]));
        if (high == words.nodes())
            return;
        low = high;
    }
}

} // namespace strmatch_detail

#endif
