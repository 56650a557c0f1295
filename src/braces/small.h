// The position automaton of a short braced pattern as tables, made once at
// compile time and kept in the compiled form: at most 32 states (a byte
// element, a star, and under GLOBSTAR a globstar's two ways of taking a
// byte, a '/' or another), a word of 32 bits per state for the states that
// follow it, and the literal bytes compared 32 at a time. A subject byte
// is then a few word operations (bit-parallel) and a walk over the states
// that took it, however the braces nest. The tables are read off the
// general automaton (braces/automaton.h), one sweep per state with every
// byte taken.
//
// A pattern that starts with a star taking every byte and does not end with
// one is run from the subject's end backward, over the reversed tables:
// "*.{c,h}" reads the last two bytes and stops at the star. A state that
// takes every byte and then only itself, and from which the end (running
// forward) or the start (backward) is reached, decides the rest at once.
//
// Up to four bracket expressions, read for the byte when their state is
// ready. Not for PERIOD, whose star at a leading '.' fails before it takes
// a byte: those patterns take the general automaton.
#ifndef STRMATCH_BRACES_SMALL_H
#define STRMATCH_BRACES_SMALL_H

#include "braces/automaton.h"
#include "core/blocks.h"

#include <cstdint>

namespace strmatch_detail {

constexpr std::size_t kSmallStates = 32;
static_assert(kSmallStates % kPlaces == 0, "the literals are compared a block at a time");
constexpr std::size_t kSmallPattern = 64; // bytes
// The words of the rows (braces/rows.h) that the tables' sweeps run on: for
// 64 elements at most, 64 states, 64 '/', 21 braces deep and 64 tokens.
constexpr std::size_t kSmallRowWords = 8;
constexpr std::size_t kSmallSets = 4; // bracket expressions

class SmallAutomaton {
  public:
    // Writes the tables of pattern[0, len); false where the pattern is not
    // one for them.
    // `counts`: those of the general automaton's rows (braces/rows.h).
    bool plan(const byte *pattern, std::size_t len, const Dialect &d, const BraceCounts &counts);

    // Whether s[0, n) matches the pattern the tables were made of, whose
    // bytes are pattern[0, len) (its bracket expressions are read there).
    bool matches(const byte *s, std::size_t n, const byte *pattern, std::size_t len) const {
        const Pattern p{pattern, pattern + len};
        return reverse_ ? backward(s, n, p) : forward(s, n, p);
    }

  private:
    struct Pattern {
        const byte *begin, *end;
    };

    // Of the states in `asked`, those that take subject byte c. A bracket
    // expression's state is asked only when it is in `asked`, and reads its
    // expression for the byte then, as the flat matcher does for one met
    // once.
    std::uint32_t taking(byte c, std::uint32_t asked, const Pattern &p) const {
        const byte folded = icase_ ? fold_lower(c) : c;
        std::uint32_t equal = 0;
        for (std::size_t w = 0; w < literal_bytes_; w += kPlaces)
            equal |= places_equal_masked(literals_ + w, 0xff, folded) << w;
        std::uint32_t taken = (equal & literal_) | (c == '/' ? slash_takers_ : other_takers_);
        const std::uint32_t sets = set_states_ & asked;
        if (sets != 0)
            taken |= sets_taking(c, sets, p);
        return taken & asked;
    }

    // Out of line, so that the patterns without bracket expressions do not
    // carry the reader's state in their frame.
    STRMATCH_NOINLINE std::uint32_t sets_taking(byte c, std::uint32_t sets, const Pattern &p) const {
        std::uint32_t taken = 0;
        UnclosedBrackets unclosed(p.end, escape_); // the states' expressions, in the pattern's order
        for (; sets != 0; sets &= sets - 1) {
            const std::size_t k = lowest_bit(sets);
            BracketShape shape;
            const bool member =
                bracket_takes(p.begin + set_at_[literals_[k]], p.end, icase_, escape_, c, shape, unclosed);
            taken |= member && !(pathname_ && c == '/') ? std::uint32_t{1} << k : 0u;
        }
        return taken;
    }

    std::uint32_t step(std::uint32_t took) const {
        std::uint32_t after = 0;
        for (; took != 0; took &= took - 1)
            after |= next_[lowest_bit(took)];
        return after;
    }

    bool forward(const byte *s, std::size_t n, const Pattern &p) const {
        std::uint32_t ready = start_;
        if (n == 0 || (ready & absorbing_) != 0)
            return empty_matches_ || (ready & absorbing_) != 0;
        if (leading_dir_ && empty_matches_ && s[0] == '/')
            return true;
        // Most subjects fail on their first byte or, past it, on their last:
        // one that no state of a pattern's end takes (with LEADING_DIR the
        // match may end earlier).
        if (taking(s[0], ready, p) == 0 || (!leading_dir_ && taking(s[n - 1], finish_, p) == 0))
            return false;
        for (std::size_t i = 0; i < n; ++i) {
            if ((ready & absorbing_) != 0)
                return true;
            const std::uint32_t took = taking(s[i], ready, p);
            if (took == 0)
                return false;
            if ((took & finish_) != 0 && (i + 1 == n || (leading_dir_ && s[i + 1] == '/')))
                return true;
            ready = step(took);
        }
        return false;
    }

    // From the end: `start_` holds the states that may take the last byte,
    // `finish_` those that may take the first, and next_ the states before.
    bool backward(const byte *s, std::size_t n, const Pattern &p) const {
        if (n == 0)
            return empty_matches_;
        if (taking(s[0], finish_, p) == 0) // as forward on the last byte
            return false;
        std::uint32_t ready = start_;
        for (std::size_t i = n; i-- > 0;) {
            if ((ready & absorbing_) != 0)
                return true;
            const std::uint32_t took = taking(s[i], ready, p);
            if (took == 0)
                return false;
            if (i == 0)
                return (took & finish_) != 0;
            ready = step(took);
        }
        return false;
    }

    std::uint32_t next_[kSmallStates];
    byte literals_[kSmallStates];      // of a bracket expression's state: its number in set_at_
    unsigned char literal_bytes_;      // the literals compared: the states' count, rounded up to a block
    std::uint32_t literal_;            // the states of literal bytes, compared folded
    std::uint32_t slash_takers_;       // the states that take a '/'
    std::uint32_t other_takers_;       // those that take any other byte that is not their literal
    std::uint32_t start_;              // ready before the first byte read
    std::uint32_t finish_;             // whose byte may be the last read
    std::uint32_t absorbing_;          // ready, they decide: a match
    std::uint32_t set_states_;         // the states of bracket expressions
    unsigned char set_at_[kSmallSets]; // where each one's '[' stands
    bool empty_matches_;
    bool reverse_;
    bool escape_;
    bool pathname_;
    bool icase_;
    bool leading_dir_;
};

// The states of the tables: where each stands in the pattern, and how.
struct SmallStates {
    enum Kind : unsigned char { Byte, Star, GlobstarOther, GlobstarSlash, Tail };
    std::size_t count = 0;
    Kind kind[kSmallStates];
    unsigned char at[kSmallStates]; // the number of its element's state, or of its globstar's '/'
};

// The state set that the rows of the general automaton hold.
inline std::uint32_t small_mask(const SmallStates &states, const BraceRows &rows, bool tail) {
    std::uint32_t mask = 0;
    for (std::size_t k = 0; k < states.count; ++k) {
        bool in = false;
        switch (states.kind[k]) {
        case SmallStates::Byte:
        case SmallStates::Star:
            in = rows.state.get(states.at[k]);
            break;
        case SmallStates::GlobstarOther:
        case SmallStates::GlobstarSlash:
            in = rows.loops.get(states.at[k]);
            break;
        case SmallStates::Tail:
            in = tail;
            break;
        }
        mask |= in ? std::uint32_t{1} << k : 0u;
    }
    return mask;
}

inline bool SmallAutomaton::plan(const byte *pattern, std::size_t len, const Dialect &d, const BraceCounts &counts) {
    if (d.period || len > kSmallPattern || BraceRows::words(counts) > kSmallRowWords)
        return false;
    std::uint64_t words[kSmallRowWords];
    BraceRows rows(words, counts);
    mark_real_braces(pattern, len, d, rows.kinds, rows.marks);

    SmallStates states;
    literal_ = slash_takers_ = other_takers_ = set_states_ = 0;
    icase_ = d.icase;
    escape_ = d.escape;
    pathname_ = d.pathname;
    std::size_t sets = 0;
    leading_dir_ = d.leading_dir;
    std::uint32_t any_byte = 0; // the states that take every byte
    const auto add = [&](SmallStates::Kind kind, std::size_t at) {
        states.kind[states.count] = kind;
        states.at[states.count] = static_cast<unsigned char>(at);
        literals_[states.count] = 0;
        return std::uint32_t{1} << states.count++;
    };
    const byte *const end = pattern + len;
    // Number the states in pattern order, each at the rows' bit of its
    // element (or of its globstar's '/'), as the general automaton's sweep
    // numbers them.
    const std::size_t room = kSmallStates - (d.globstar ? 1 : 0); // the closing globstar's state
    BraceReader braces(rows.marks);
    std::size_t element_states = 0, slashes = 0;
    UnclosedBrackets unclosed(end, d.escape);
    for (const byte *p = pattern; p != end;) {
        if (braces.role(*p) != BraceRole::Element) {
            ++p;
            continue;
        }
        const std::size_t at = static_cast<std::size_t>(p - pattern);
        const SweptElement e = sweep_element(p, end, d, 0, false, unclosed);
        const bool one_byte = e.next == p + 1;
        const byte b = *p;
        p = e.next;
        if (states.count + 3 > room)
            return false;
        const std::size_t state = element_states++;
        switch (e.kind) {
        case ElementKind::Literal: {
            const std::uint32_t bit = add(SmallStates::Byte, state);
            literal_ |= bit;
            literals_[states.count - 1] = dialect_fold(d, one_byte ? b : pattern[at + 1]);
            break;
        }
        case ElementKind::Any:
        case ElementKind::Star: {
            const std::uint32_t bit = add(e.kind == ElementKind::Star ? SmallStates::Star : SmallStates::Byte, state);
            other_takers_ |= bit;
            if (!d.pathname) {
                slash_takers_ |= bit;
                any_byte |= e.kind == ElementKind::Star ? bit : 0u;
            }
            break;
        }
        case ElementKind::Slash:
            slash_takers_ |= add(SmallStates::Byte, state);
            if (d.globstar) {
                other_takers_ |= add(SmallStates::GlobstarOther, slashes);
                slash_takers_ |= add(SmallStates::GlobstarSlash, slashes++);
            }
            break;
        case ElementKind::Set: {
            if (pattern[at] == '\\') { // ends the pattern: takes nothing
                add(SmallStates::Byte, state);
                break;
            }
            if (sets == kSmallSets)
                return false;
            set_states_ |= add(SmallStates::Byte, state);
            literals_[states.count - 1] = static_cast<byte>(sets);
            set_at_[sets++] = static_cast<unsigned char>(at);
            break;
        }
        }
    }
    if (d.globstar) {
        const std::uint32_t bit = add(SmallStates::Tail, 0);
        other_takers_ |= bit;
        slash_takers_ |= bit;
        any_byte |= bit;
    }

    rows.clear_sweep();
    BraceAutomaton automaton(pattern, len, d, rows);
    empty_matches_ = automaton.start(false);
    start_ = small_mask(states, rows, automaton.tail());
    automaton.take_every_byte();
    finish_ = 0;
    for (std::size_t k = 0; k < states.count; ++k) {
        rows.clear_sweep();
        automaton.set_tail(false);
        byte taken = 'x';
        switch (states.kind[k]) {
        case SmallStates::Byte:
        case SmallStates::Star:
            rows.state.set(states.at[k]);
            break;
        case SmallStates::GlobstarSlash:
            taken = '/';
            rows.loops.set(states.at[k]);
            break;
        case SmallStates::GlobstarOther:
            rows.loops.set(states.at[k]);
            break;
        case SmallStates::Tail:
            automaton.set_tail(true);
            break;
        }
        const bool ends = automaton.take(taken, false, false);
        next_[k] = small_mask(states, rows, automaton.tail());
        finish_ |= ends ? std::uint32_t{1} << k : 0u;
    }
    for (std::size_t k = states.count; k < kSmallStates; ++k)
        next_[k] = 0;
    literal_bytes_ = static_cast<unsigned char>((states.count + kPlaces - 1) / kPlaces * kPlaces);

    // Only the states that some match may reach count: the closing
    // globstar's, say, is there under GLOBSTAR whether the pattern ends
    // with "**" or not, and would take every last byte.
    std::uint32_t reachable = start_;
    for (std::uint32_t grown = reachable; grown != 0;) {
        std::uint32_t more = 0;
        for (std::uint32_t b = grown; b != 0; b &= b - 1)
            more |= next_[lowest_bit(b)];
        grown = more & ~reachable;
        reachable |= more;
    }
    finish_ &= reachable;
    literal_ &= reachable;
    slash_takers_ &= reachable;
    other_takers_ &= reachable;
    set_states_ &= reachable;

    // Forward, a state that takes every byte, then only itself, and ends
    // the pattern, takes the rest. Backward the same of one that starts it.
    std::uint32_t before[kSmallStates] = {};
    for (std::size_t k = 0; k < states.count; ++k)
        for (std::uint32_t after = next_[k]; after != 0; after &= after - 1)
            before[lowest_bit(after)] |= std::uint32_t{1} << k;
    std::uint32_t absorbs_forward = 0, absorbs_backward = 0;
    for (std::size_t k = 0; k < states.count; ++k) {
        const std::uint32_t bit = std::uint32_t{1} << k;
        if ((any_byte & bit) == 0)
            continue;
        if (next_[k] == bit && (finish_ & bit) != 0)
            absorbs_forward |= bit;
        if (before[k] == bit && (start_ & bit) != 0)
            absorbs_backward |= bit;
    }
    reverse_ = !d.leading_dir && absorbs_backward != 0 && absorbs_forward == 0;
    if (!reverse_) {
        absorbing_ = absorbs_forward;
        return true;
    }
    absorbing_ = absorbs_backward;
    const std::uint32_t first = start_;
    start_ = finish_;
    finish_ = first;
    for (std::size_t k = 0; k < kSmallStates; ++k)
        next_[k] = before[k];
    return true;
}

} // namespace strmatch_detail

#endif
