// The position automaton of a braced pattern, run over the pattern's own
// elements: one state bit per element that is not a brace's '{', ',' or
// '}' (waiting before a byte element, or inside a star), and under GLOBSTAR
// one more per '/' (inside a globstar that ends at that '/') and one for a
// globstar that ends the pattern, numbered in the pattern's order (the rows
// of braces/rows.h). Every move goes forward in the pattern or stays (a
// star, a globstar), so one sweep from the pattern's start to its end takes
// a subject byte and closes the new state set under the moves that read
// nothing: a '{' hands what reaches it to the start of each of its
// alternatives, the end of each alternative hands what reaches it to the
// place after the '}'. Those two hand-overs are kept on a stack of the
// braces open at the sweep's place, two bits each (whether the place is
// reached), or eight under GLOBSTAR (what it carries, below).
//
// A '**' is a globstar where, in the pattern as the braces are chosen, it
// is a whole component: after the pattern's start or a '/', before a '/' or
// the end. Which elements stand around it may differ from one choice of
// alternatives to another ("{a/,b}**/c"), so the sweep carries, with each
// place it reaches, whether the elements read on the way there since the
// last '/' are none, one star or two stars; two stars reaching a '/' enter
// that '/''s globstar, which takes whole components ending in '/' and then
// leaves after the '/'; two stars reaching the end enter the closing
// globstar, which takes the rest. The same two stars read as stars of one
// component match a part of what the globstar matches, so they are kept as
// well, and change nothing.
//
// Under PERIOD a '.' where the subject starts, or under PATHNAME after a
// '/', is taken only by a literal '.': that depends on the subject alone,
// so it holds at the start of every alternative that starts a component.
//
// Time: a sweep reads each element once (a bracket expression is tested
// for the one byte), so a match is O(n * m) for a subject of n bytes and a
// pattern of m, with O(m) more to mark the braces; nothing recurses and
// nothing is allocated here.
#ifndef STRMATCH_BRACES_AUTOMATON_H
#define STRMATCH_BRACES_AUTOMATON_H

#include "braces/rows.h"
#include "core/work_count.h"
#include "dialect/elements.h"

namespace strmatch_detail {

// What a place reached in a sweep carries.
constexpr unsigned kReached = 1;   // the place is reached
constexpr unsigned kComponent = 2; // at a component's start: the pattern's start or after a '/'
constexpr unsigned kOneStar = 4;   // one star since a component's start, read as nothing
constexpr unsigned kTwoStars = 8;  // two stars: a globstar if a '/' or the end follows

// One element as the sweep meets it: its kind, where the next one starts,
// and whether it takes the subject byte.
struct SweptElement {
    ElementKind kind;
    const byte *next;
    bool takes;
};

inline bool star_takes(byte c, bool leading, const Dialect &d) {
    return !(d.pathname && c == '/') && !(leading && c == '.');
}

// A globstar takes whole components, none that starts with '.' under PERIOD.
inline bool globstar_takes(byte c, bool leading) { return !(leading && c == '.'); }

inline SweptElement sweep_element(const byte *p, const byte *end, const Dialect &d, byte c, bool leading,
                                  UnclosedBrackets &unclosed) {
    switch (*p) {
    case '*':
        return {ElementKind::Star, p + 1, star_takes(c, leading, d)};
    case '?':
        return {ElementKind::Any, p + 1, star_takes(c, leading, d)};
    case '[':
        if (d.classes) {
            BracketShape shape;
            const bool member = bracket_takes(p, end, d.icase, d.escape, c, shape, unclosed);
            if (shape.ordinary)
                return {ElementKind::Literal, shape.next, c == '['};
            return {ElementKind::Set, shape.next, member && star_takes(c, leading, d)};
        }
        break;
    case '\\':
        if (d.escape) {
            if (p + 1 == end)
                return {ElementKind::Set, end, false};
            if (d.pathname && p[1] == '/')
                return {ElementKind::Slash, p + 2, c == '/'};
            return {ElementKind::Literal, p + 2, dialect_fold(d, c) == dialect_fold(d, p[1])};
        }
        break;
    case '/':
        if (d.pathname)
            return {ElementKind::Slash, p + 1, c == '/'};
        break;
    default:
        break;
    }
    return {ElementKind::Literal, p + 1, dialect_fold(d, c) == dialect_fold(d, *p)};
}

class BraceAutomaton {
  public:
    // `rows` holds the marks of the pattern's braces and the sweep's rows
    // (braces/rows.h), which need no clearing for start(): it reads none of
    // them and writes every state and globstar bit.
    BraceAutomaton(const byte *pattern, std::size_t len, const Dialect &d, BraceRows &rows)
        : pattern_(pattern), end_(pattern + len), d_(d), rows_(rows) {}

    // The state before any subject byte; whether the end is reached.
    // `dot_next`: the subject's next byte is a leading '.', where a star
    // fails even before it takes nothing (under PERIOD "*.a" misses ".a").
    bool start(bool dot_next) { return sweep(kReached | kComponent, false, 0, false, dot_next); }
    // The state after subject byte c (`leading` where a '.' there is
    // leading); whether the end is reached.
    bool take(byte c, bool leading, bool dot_next) { return sweep(0, true, c, leading, dot_next); }
    // Whether any state is left: without one no later byte reaches the end.
    bool alive() const { return alive_; }

    // For the tables of braces/small.h: every element, star and globstar
    // takes every byte (but a globstar leaves only after a '/'), so that a
    // sweep from one state gives the states that follow it.
    void take_every_byte() { every_byte_ = true; }
    bool tail() const { return tail_; }
    void set_tail(bool in) { tail_ = in; }

  private:
    bool sweep(unsigned carried, bool consume, byte c, bool leading, bool dot_next) {
        return d_.globstar ? sweep_as<true>(carried, consume, c, leading, dot_next)
                           : sweep_as<false>(carried, consume, c, leading, dot_next);
    }

    template <bool Globstar> bool sweep_as(unsigned carried, bool consume, byte c, bool leading, bool dot_next) {
        bool alive = false;
        BitRow state = rows_.state, loops = rows_.loops;
        // A stack field's half holds what is carried.
        constexpr unsigned shift = stack_shift(Globstar), half = (1u << shift) / 2, carried_mask = (1u << half) - 1;
        static_assert(kTwoStars <= carried_mask || !Globstar, "a field's half holds what is carried");
        FieldRow<shift> stack = rows_.stack<shift>();
        BraceReader braces(rows_.marks);
        std::size_t at = 0, slash = 0;              // the next state's number, and the next '/''s
        UnclosedBrackets unclosed(end_, d_.escape); // of this sweep's readings, in the pattern's order
        // Each brace's field: what reached its '{' in the low half, what
        // reached the end of one of its alternatives in the high half. The
        // innermost open brace's is `top`; the stack holds those around it.
        unsigned top = 0;
        for (const byte *p = pattern_; p != end_;) {
            switch (braces.role(*p)) {
            case BraceRole::Open:
                if (braces.depth() > 1)
                    stack.put(braces.depth() - 2, top);
                top = carried & carried_mask;
                ++p;
                continue;
            case BraceRole::Separator:
                top |= (carried & carried_mask) << half;
                carried = top & carried_mask;
                ++p;
                continue;
            case BraceRole::Close:
                carried |= top >> half;
                if (braces.depth() > 0)
                    top = stack.get(braces.depth() - 1);
                ++p;
                continue;
            case BraceRole::Element:
                break;
            }
            const SweptElement e = sweep_element(p, end_, d_, c, leading, unclosed);
            STRMATCH_COUNT_WORK_DONE(Work::brace_element);
            const bool was = consume && state.get(at);
            const bool takes = every_byte_ || e.takes;
            const bool reached = (carried & kReached) != 0;
            if (e.kind == ElementKind::Star) {
                // A star is entered where it stands; one that stands at a
                // leading '.' fails, and one entered before never meets
                // one (it does not take the '/' before it).
                const bool in = (reached && !dot_next) || (was && takes);
                state.put(at, in);
                alive = alive || in;
                unsigned next = in ? kReached : 0u;
                if (Globstar)
                    next |=
                        ((carried & kComponent) != 0 ? kOneStar : 0u) | ((carried & kOneStar) != 0 ? kTwoStars : 0u);
                carried = next;
            } else {
                state.put(at, reached);
                alive = alive || reached;
                bool after = was && takes;
                if (Globstar && e.kind == ElementKind::Slash)
                    after = globstar_before(loops, slash++, carried, consume, c, leading, alive) || after;
                carried = after ? (e.kind == ElementKind::Slash ? kReached | kComponent : kReached) : 0u;
            }
            ++at;
            p = e.next;
        }
        bool reached = (carried & kReached) != 0;
        if (Globstar) {
            tail_ = (consume && tail_ && (every_byte_ || globstar_takes(c, leading))) || (carried & kTwoStars) != 0;
            alive = alive || tail_;
            reached = reached || tail_;
        }
        alive_ = alive;
        return reached;
    }

    // The globstar that ends at the '/' numbered `slash` (its bit in
    // `loops`): entered by two
    // stars, it stays on every byte it takes and leaves after each '/' it
    // takes, and at once after its entry (no component at all). Whether it
    // leaves now.
    bool globstar_before(BitRow &loops, std::size_t slash, unsigned carried, bool consume, byte c, bool leading,
                         bool &alive) {
        const bool entered = (carried & kTwoStars) != 0;
        const bool stays = consume && loops.get(slash) && (every_byte_ || globstar_takes(c, leading));
        loops.put(slash, stays || entered);
        alive = alive || stays || entered;
        return entered || (stays && c == '/');
    }

    const byte *pattern_;
    const byte *end_;
    const Dialect &d_;
    BraceRows &rows_;
    bool tail_ = false;
    bool alive_ = false;
    bool every_byte_ = false;
};

} // namespace strmatch_detail

#endif
