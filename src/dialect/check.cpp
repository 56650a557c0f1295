// The pattern check over the dialect's constructs. The pattern is walked
// element by element with the matcher's reader (elements.h), so that the
// check and the match see the same elements; each bracket expression is read
// once more by the same BracketReader, with a sink that keeps where its
// members start and why it matches nothing, which the matching sinks do not
// need.
#include "dialect/check.h"

#include <strmatch/match.h>

namespace strmatch_detail {
namespace {

// The places of one expression's members and faults; the members
// themselves are the matching sinks' concern.
class CheckSink : public BracketPlaces {
  public:
    static constexpr bool kWanted = true;
    void member(const byte *p) { member_ = p; }
    void fault(const byte *p, BracketFault why) {
        fault_ = p;
        why_ = why;
    }
    void raw(byte) {}
    void folded(byte) {}
    // low and high as the match compares them, folded under ICASE.
    void range(byte low, byte high) {
        if (low > high && reversed_ == nullptr)
            reversed_ = member_;
    }
    void cls(CharClass) {}

    const byte *member_ = nullptr;
    const byte *reversed_ = nullptr; // the first end of the first reversed range
    const byte *fault_ = nullptr;
    BracketFault why_ = BracketFault::UnknownClass;
};

int fault_code(BracketFault why) {
    switch (why) {
    case BracketFault::UnknownClass:
        return STRMATCH_CHECK_UNKNOWN_CLASS;
    case BracketFault::CollatingSymbol:
        return STRMATCH_CHECK_COLLATING_SYMBOL;
    case BracketFault::TrailingEscape:
        break;
    }
    return STRMATCH_CHECK_TRAILING_ESCAPE;
}

// The bracket expression at `open`, read as element e: what it does not
// mean of what it looks like. A fault ends the reading, so a reversed range
// seen before it comes first in pattern order; an expression that takes no
// byte is reported only when nothing inside it explains why.
int bracket_check(const byte *open, const byte *end, const Element &e, const Dialect &d, UnclosedBrackets &unclosed,
                  const byte *&at) {
    CheckSink sink;
    const BracketShape shape = BracketReader<CheckSink>(open, end, d.icase, d.escape, sink, &unclosed).read();
    if (shape.ordinary) {
        at = open;
        return STRMATCH_CHECK_UNTERMINATED_BRACKET;
    }
    if (sink.reversed_ != nullptr) {
        at = sink.reversed_;
        return STRMATCH_CHECK_REVERSED_RANGE;
    }
    if (shape.invalid) {
        at = sink.fault_;
        return fault_code(sink.why_);
    }
    if (e.set.empty()) {
        at = open;
        return STRMATCH_CHECK_EMPTY_BRACKET;
    }
    return 0;
}

// What element e at p does not mean of what it looks like, runs of stars
// apart.
int element_check(const Element &e, const byte *p, const byte *end, const Dialect &d, UnclosedBrackets &unclosed,
                  const byte *&at) {
    if (d.classes && *p == '[')
        return bracket_check(p, end, e, d, unclosed, at);
    if (d.escape && *p == '\\' && p + 1 == end) {
        at = p;
        return STRMATCH_CHECK_TRAILING_ESCAPE;
    }
    return 0;
}

// Under GLOBSTAR, a run of stars is a globstar only when it is "**" and
// the whole component: the globstar matcher splits at the elements that
// are '/' and compares a component with "**" byte for byte.
class StarRuns {
  public:
    StarRuns(const ByteSet *edges) : edges_(edges) {}

    // Whether element e at p may stand where a component ends or starts.
    bool edge(const Element &e, const byte *p) const {
        return e.kind == ElementKind::Slash ||
               (edges_ != nullptr && e.kind == ElementKind::Literal && e.next == p + 1 && edges_->has(*p));
    }
    // Element e at p follows; false, with the run's start in `at`, when it
    // ends a run that is a plain star.
    bool take(const Element &e, const byte *p, const byte *&at) {
        if (e.kind == ElementKind::Star) {
            if (stars_++ == 0)
                start_ = p;
            return true;
        }
        const bool whole = run_is_whole(edge(e, p), at);
        after_edge_ = edge(e, p);
        stars_ = 0;
        return whole;
    }
    // The pattern ends.
    bool finish(const byte *&at) { return run_is_whole(true, at); }

  private:
    bool run_is_whole(bool edge_after, const byte *&at) {
        if (stars_ < 2 || (stars_ == 2 && after_edge_ && edge_after))
            return true;
        at = start_;
        return false;
    }

    const ByteSet *edges_;
    std::size_t stars_ = 0;
    const byte *start_ = nullptr;
    bool after_edge_ = true; // the pattern's start is a component's
};

} // namespace

int dialect_check(const byte *pattern, std::size_t len, const Dialect &d, const ByteSet *edges,
                  std::size_t &offset) noexcept {
    const byte *const end = pattern + len;
    const byte *at = nullptr;
    int code = 0;
    StarRuns runs(edges);
    // Each bracket expression is read twice, as an element and for the
    // check, in the pattern's order.
    UnclosedBrackets unclosed(end, d.escape);
    for (const byte *p = pattern; p != end && code == 0;) {
        Element e;
        read_element_into(e, p, end, d, unclosed);
        code = d.globstar && !runs.take(e, p, at) ? STRMATCH_CHECK_PLAIN_GLOBSTAR
                                                  : element_check(e, p, end, d, unclosed, at);
        p = e.next;
    }
    if (code == 0 && d.globstar && !runs.finish(at))
        code = STRMATCH_CHECK_PLAIN_GLOBSTAR;
    if (code != 0)
        offset = static_cast<std::size_t>(at - pattern);
    return code;
}

} // namespace strmatch_detail
