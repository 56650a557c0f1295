// The rows of the braces' general automaton (braces/automaton.h) in one
// block of words on the stack, sized by counts that compile takes and keeps
// in the form:
//   state   a bit per element with a state of its own (every element but a
//           brace's '{', ',' and '}'), by its number among them
//   loops   under GLOBSTAR a bit per '/' element, by its number among them
//   stack   a field per brace open at once, for the deepest nesting: what
//           reached its '{' and what reached the end of one of its
//           alternatives, a bit each (kReached), or under GLOBSTAR four bits
//           each (with kComponent, kOneStar and kTwoStars)
//   marks   a bit per '{' element and per '}' that closes a '{'
//           (braces/real_braces.h), kept from the marking to the sweeps
// While the marks are made, a bit per token at the block's start tells a
// '{' from a '}'; the sweep's rows then take that place.
//
// So the block takes T + max(T, R) bits, T the tokens ('{' and closing
// '}') and R the sweep's rows (states, loops and 2 bits a nesting level, 8
// under GLOBSTAR), the stack placed at a byte and the marks at a word.
// Against the elements E: every brace's '{', ',' and '}' has no state and
// its '{' and '}' a mark each, so without GLOBSTAR the block is at most
// 2 E bits, and under GLOBSTAR at most 2 E and 4 more per nesting level,
// besides the roundings (the proof is at kBracesStackLimit, braces.h).
#ifndef STRMATCH_BRACES_ROWS_H
#define STRMATCH_BRACES_ROWS_H

#include "braces/bits.h"
#include "braces/real_braces.h"

#include <cstddef>
#include <cstdint>

namespace strmatch_detail {

// Trivial, to share the form's storage with the tables of braces/small.h.
struct BraceCounts {
    std::size_t opens;   // '{' elements
    std::size_t closes;  // '}' elements that close a '{'
    std::size_t states;  // elements with a state of their own
    std::size_t slashes; // '/' elements under GLOBSTAR, else 0
    std::size_t depth;   // the most braces open at once
    bool globstar;
};

// log2 of a stack field's bits: two halves of what a sweep carries, which
// is kReached alone without GLOBSTAR (braces/automaton.h).
constexpr unsigned stack_shift(bool globstar) { return globstar ? 3u : 1u; }

class BraceRows {
  public:
    static unsigned stack_shift(const BraceCounts &c) { return strmatch_detail::stack_shift(c.globstar); }
    static std::size_t tokens(const BraceCounts &c) { return c.opens + c.closes; }
    static std::size_t stack_at(const BraceCounts &c) { return round_up(c.states + c.slashes, 8); }
    static std::size_t sweep_bits(const BraceCounts &c) { return stack_at(c) + (c.depth << stack_shift(c)); }
    static std::size_t marks_at(const BraceCounts &c) {
        const std::size_t scratch = tokens(c) > sweep_bits(c) ? tokens(c) : sweep_bits(c);
        return round_up(scratch, kWordBits);
    }
    // The block's words, one at least.
    static std::size_t words(const BraceCounts &c) {
        const std::size_t words = words_for_bits(marks_at(c) + tokens(c));
        return words > 0 ? words : 1;
    }

    BraceRows(std::uint64_t *words, const BraceCounts &c)
        : state(words, 0), loops(words, c.states),
          kinds(words, 0), marks{BitRow(words, marks_at(c)), BitRow(words, marks_at(c) + c.opens)}, words_(words),
          stack_at_(stack_at(c)), sweep_words_(marks_at(c) / kWordBits) {}

    // The stack, of fields of 2^Shift bits: stack_shift(counts).
    template <unsigned Shift> FieldRow<Shift> stack() const { return FieldRow<Shift>(words_, stack_at_); }

    // The sweep's rows all 0 (the marks stay).
    void clear_sweep() {
        for (std::size_t w = 0; w < sweep_words_; ++w)
            words_[w] = 0;
    }

    BitRow state;
    BitRow loops;
    BitRow kinds; // scratch of the marking
    BraceMarks marks;

  private:
    static std::size_t round_up(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

    std::uint64_t *words_;
    std::size_t stack_at_;
    std::size_t sweep_words_;
};

// Marks the braces of pattern[0, len) in `rows` (made with `c`, whose counts
// of states and depth may be 0 still) and returns the counts that follow
// from them: the states and the depth.
inline BraceCounts mark_and_count(const byte *pattern, std::size_t len, const Dialect &d, BraceRows &rows,
                                  BraceCounts c) {
    c.depth = mark_real_braces(pattern, len, d, rows.kinds, rows.marks);
    c.states = count_states(pattern, len, d, rows.marks);
    return c;
}

} // namespace strmatch_detail

#endif
