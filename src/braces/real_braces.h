// The braces of one pattern marked by the rules of braces/tokens.h, in two
// rows numbered by the tokens themselves, not by pattern bytes: a bit per
// '{' element (each may open a brace), in their order, and a bit per '}'
// element that closes a '{' (one with a '{' open before it; any other '}'
// is an ordinary byte whatever the braces), in theirs. The automaton reads
// a '{' or '}' as a brace where its bit is set (BraceReader below).
//
// Two passes. Forward, each '}' that closes a pair with a ',' at its level
// is marked, with a bit per open '{' telling whether a ',' stood at its
// level: those bits go in the '{' row itself, which the forward pass does
// not mark, the i-th open '{' at place i (at least i '{' have been met).
// Backward over the tokens alone, each '{' is marked with the '}' that
// closes it, with a bit per open '}' again in the '{' row: each open '}' is
// closed by one of the j '{' not yet met, so the stack stays below place j,
// and the j-th '{' is marked at place j after the stack has shrunk past it.
// Pairing from the right gives the same pairs as from the left (a pair is a
// '{' and a '}' with a balanced text between them, whichever end one starts
// from). The backward pass tells a '{' from a '}' by a bit per token that
// the forward pass writes: the rows' scratch (braces/rows.h).
#ifndef STRMATCH_BRACES_REAL_BRACES_H
#define STRMATCH_BRACES_REAL_BRACES_H

#include "braces/bits.h"
#include "braces/tokens.h"

namespace strmatch_detail {

struct BraceMarks {
    BitRow opens;  // by the number of the '{' among the pattern's '{'
    BitRow closes; // by the number of the '}' among those that close a '{'
};

// Writes the marks of pattern[0, len) and returns the most braces open at
// once; `kinds` (a bit per token) is scratch.
inline std::size_t mark_real_braces(const byte *pattern, std::size_t len, const Dialect &d, BitRow &kinds,
                                    BraceMarks &marks) {
    const byte *const end = pattern + len;
    std::size_t open = 0, tokens = 0, opens = 0, closes = 0;
    UnclosedBrackets unclosed(end, d.escape);
    // An element that starts with '{', ',' or '}' is that one byte.
    for (const byte *p = pattern; p != end; p = element_end(p, end, d, unclosed)) {
        switch (*p) {
        case '{':
            kinds.put(tokens++, false);
            marks.opens.put(open++, false);
            ++opens;
            break;
        case ',':
            if (open > 0)
                marks.opens.set(open - 1);
            break;
        case '}':
            if (open > 0) {
                kinds.put(tokens++, true);
                marks.closes.put(closes++, marks.opens.get(--open));
            }
            break;
        default:
            break;
        }
    }
    std::size_t real_open = 0, depth = 0;
    open = 0;
    for (std::size_t k = tokens; k-- > 0;) {
        if (kinds.get(k)) {
            const bool real = marks.closes.get(--closes);
            marks.opens.put(open++, real);
            if (real && ++real_open > depth)
                depth = real_open;
            continue;
        }
        const bool real = open > 0 && marks.opens.get(--open);
        marks.opens.put(--opens, real);
        real_open -= real ? 1 : 0;
    }
    return depth;
}

// What an element is to the automaton.
enum class BraceRole : unsigned char {
    Element,   // a state of its own: a byte element, a star
    Open,      // a brace's '{'
    Separator, // a ',' inside a brace
    Close,     // a brace's '}'
};

// The roles of a pattern's elements, read in the pattern's order with the
// marks: the '{' and '}' numbered as mark_real_braces numbers them.
class BraceReader {
  public:
    // A copy of the rows' places, which no store to the rows can change.
    explicit BraceReader(const BraceMarks &marks) : marks_(marks) {}

    // The role of the next element, which starts with byte b.
    BraceRole role(byte b) {
        switch (b) {
        case '{':
            ++unclosed_;
            if (!marks_.opens.get(opens_++))
                return BraceRole::Element;
            ++depth_;
            return BraceRole::Open;
        case ',':
            return depth_ > 0 ? BraceRole::Separator : BraceRole::Element;
        case '}':
            if (unclosed_ == 0)
                return BraceRole::Element;
            --unclosed_;
            if (!marks_.closes.get(closes_++))
                return BraceRole::Element;
            --depth_;
            return BraceRole::Close;
        default:
            return BraceRole::Element;
        }
    }
    // The braces open after the element just read.
    std::size_t depth() const { return depth_; }

  private:
    const BraceMarks marks_;
    std::size_t opens_ = 0, closes_ = 0;
    std::size_t unclosed_ = 0; // the '{' open, braces or not
    std::size_t depth_ = 0;    // the braces open
};

// How many elements of pattern[0, len) have a state of their own.
inline std::size_t count_states(const byte *pattern, std::size_t len, const Dialect &d, const BraceMarks &marks) {
    const byte *const end = pattern + len;
    std::size_t states = 0;
    BraceReader reader(marks);
    UnclosedBrackets unclosed(end, d.escape);
    for (const byte *p = pattern; p != end; p = element_end(p, end, d, unclosed))
        states += reader.role(*p) == BraceRole::Element ? 1 : 0;
    return states;
}

} // namespace strmatch_detail

#endif
