// How the pattern set finds the patterns worth testing against a subject:
// each pattern is filed under one strategy, chosen from its text at build
// time, whose lookup hands it out for every subject it can match (and for as
// few others as the strategy can tell). The strategies only pick candidates;
// every candidate is still matched with strmatch_exec.
#ifndef STRMATCH_SET_STRATEGY_H
#define STRMATCH_SET_STRATEGY_H

#include "core/blocks.h"

namespace strmatch_detail {

enum class Strategy : unsigned char {
    Literal,   // no wildcard: the subject equals the pattern (hash)
    Extension, // stars, '.', then `key` without '.' or wildcards: the subject's extension is `key` (hash)
    Prefix,    // the subject starts with `key`, the literal head (trie)
    Suffix,    // the subject ends with `key`, the literal tail (trie, walked backwards)
    Word,      // the subject holds `key`, a literal run between wildcards (automaton)
    Length,    // no star: the subject is exactly as long as the pattern
    General,   // nothing cheaper tells: tested on every subject
    // Of a pattern's last component under PATHNAME (set/relax.h), read from
    // the plain form of that component alone:
    LastComponent,     // the subject's last component is `key` (hash)
    LastComponentHead, // the subject's last component starts with `key` (trie)
};

struct Plan {
    Strategy strategy;
    std::size_t key_at; // key bytes within the pattern
    std::size_t key_len;
};

// Keys of the automaton are at most this long, and weigh at most this much:
// a part of a literal that the subject must hold is itself a literal it must
// hold, and longer words would only grow the automaton's rows.
constexpr std::size_t kLongestKey = 32;

// Keys of the tries (heads and tails) may be longer: a walk reads only as
// far as the subject follows a key, and keys that share a head share its
// nodes, so a list of rules under one long folder costs that folder once,
// and the names after it still tell the rules apart.
constexpr std::size_t kLongestAnchoredKey = 128;

// Words shorter than this occur in too many subjects to be worth a lookup.
constexpr std::size_t kShortestWord = 2;

// The strategies p[0, n) could be filed under, a pattern of '*' and '?'
// over literal bytes (a pattern of another dialect is planned by its plain
// form, set/relax.h): one alone where its shape decides (a literal, an
// extension, a length, general), else those of its literal head, tail and
// longest word that it has, best first by weight. Any of them rules out
// only subjects the pattern cannot match; the set takes the one whose key
// the fewest other patterns share (set/match_set.cpp).
struct Choices {
    Plan plans[3];
    unsigned count = 0;

    Choices &only(const Plan &plan) {
        plans[0] = plan;
        count = 1;
        return *this;
    }
};
Choices plan_choices(const byte *p, std::size_t n);

// The strategies a pattern's last component c[0, n), in its plain form,
// could be filed under: the whole component where it is a literal, else
// its head where it has one (none where it starts with a wildcard: a
// component's tail is the subject's tail, which the pattern's own choices
// hold already, and a word within it rules out less than its head).
Choices last_component_choices(const byte *c, std::size_t n);

// How much a choice of head, tail or word rules out, by its key: a byte of
// a word weighs one, of an anchored run two (capped at kLongestKey bytes);
// a key of the last component weighs as an anchored run one byte longer,
// the '/' before it (a component that is `key` is the subject's tail
// "/key", one that starts with it holds "/key" with no '/' after it); the
// strategies of a shape alone weigh nothing, as they are never weighed
// against another.
std::size_t plan_weight(const Plan &plan);

// How long the literal run that starts p[0, n) is, its head.
std::size_t literal_head(const byte *p, std::size_t n);

// The first of them: the strategy of the pattern's shape alone.
Plan plan_pattern(const byte *p, std::size_t n);

} // namespace strmatch_detail

#endif
