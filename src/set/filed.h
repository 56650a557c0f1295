// Where a built pattern set keeps its patterns: for each way of comparing
// bytes, the structures of the lookups each pattern is filed under
// (set/strategy.h says which), and the lists of the patterns filed by
// length and of the general ones. Filled once by the build, only read while
// matching.
#ifndef STRMATCH_SET_FILED_H
#define STRMATCH_SET_FILED_H

#include <strmatch/match.h>

#include "set/automaton.h"
#include "set/quick_check.h"
#include "set/repeats.h"
#include "set/strategy.h"
#include "set/trie.h"

namespace strmatch_detail {

// The lookups of one way of comparing bytes: the patterns without
// STRMATCH_ICASE use the exact ones and those with it the folded ones.
template <class Fold> struct Lookups {
    using Item = typename KeyTable<Fold>::Item;

    KeyTable<Fold> literals;
    KeyTable<Fold> extensions;
    Trie<Fold> prefixes;
    Trie<Fold> suffixes;
    Automaton<Fold> words;
    KeyTable<Fold> last_components; // the subject's last component equal to the key
    Trie<Fold> last_component_heads;
    Buffer<Item> literal_items;        // until built
    Buffer<Item> extension_items;      // until built
    Buffer<Item> last_component_items; // until built
    // Whether a pattern filed under a lookup that compares the subject's end
    // has its quick check at its head instead (set/quick_check.h): the
    // candidates of those lookups are then quick checked too.
    bool heads_checked = false;

    bool file(const byte *p, const Plan &plan, std::uint32_t id) {
        const byte *key = p + plan.key_at;
        switch (plan.strategy) {
        case Strategy::Literal:
            return literal_items.push(Item{key, plan.key_len, id});
        case Strategy::Extension:
            return extension_items.push(Item{key, plan.key_len, id});
        case Strategy::Prefix:
            return prefixes.add(key, plan.key_len, false, id);
        case Strategy::Suffix:
            return suffixes.add(key, plan.key_len, true, id);
        case Strategy::Word:
            return words.add(key, plan.key_len, id);
        case Strategy::LastComponent:
            return last_component_items.push(Item{key, plan.key_len, id});
        case Strategy::LastComponentHead:
            return last_component_heads.add(key, plan.key_len, false, id);
        case Strategy::Length:
        case Strategy::General:
            break;
        }
        return false; // filed by the set itself
    }

    // Whether any pattern is filed here: a set of general patterns alone
    // then pays nothing for the lookups it does not use.
    bool used() const { return tables_used() != 0; }

    // How many of the lookups hold patterns, the tries and the automaton
    // counting twice as they hand out several ranges a query.
    unsigned tables_used() const {
        return !literals.empty() + !extensions.empty() + !last_components.empty() +
               2 * (!prefixes.empty() + !suffixes.empty() + !words.empty() + !last_component_heads.empty());
    }

    // Whether a query needs the subject's last component.
    bool last_component_used() const { return !last_components.empty() || !last_component_heads.empty(); }

    bool build() {
        const bool built = literals.build(literal_items) && extensions.build(extension_items) &&
                           last_components.build(last_component_items) && prefixes.build(true) &&
                           suffixes.build(true) && words.build() && last_component_heads.build(true);
        literal_items.release();
        extension_items.release();
        last_component_items.release();
        return built;
    }
};

// Everything a built set matches with. Made whole or not at all, so that a
// build that runs out of memory leaves the set as it was.
struct Built {
    Buffer<strmatch_pattern> compiled;
    Buffer<QuickCheck> quick; // of each pattern, before its strmatch_exec
    QuickBlocks blocks;       // of a looped set's quick checks
    Repeats repeats;          // the patterns that are another's, byte for byte
    Lookups<ExactFold> exact;
    Lookups<AsciiFold> folded;
    Buffer<std::size_t> lengths;      // of the star-free patterns filed by length, ascending
    Buffer<std::uint32_t> length_ids; // their indices, ascending within a length
    Buffer<std::uint32_t> general;    // ascending
    Buffer<byte> plain_forms;         // of the dialect patterns, which their keys point into
    bool exact_used = false;
    bool folded_used = false;
    // Whether a query may meet candidates in more than one range: not when
    // one table alone holds every pattern filed (a literal, an extension, a
    // length or the general list hands out one range a query).
    bool ranges_meet = false;
    // Whether every query is the loop over the patterns, each with its quick
    // check: where the lookups cannot beat it (set/match_set.cpp says when).
    bool looped = false;
};

} // namespace strmatch_detail

#endif
