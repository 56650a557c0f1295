// Bracket expressions ("[a-z]", "[!.]", "[[:digit:]_]") read as POSIX and
// glibc's fnmatch read them in the C locale, turned into the set of bytes
// they match and the place where the pattern goes on: the expression is read
// once, by one grammar, whatever the subject byte, so it is one element of
// one fixed length.
//
// glibc's choices, kept: '!' or '^' first negates; ']' first is a member;
// ranges go by byte value, a reversed one is empty; '-' first, last or right
// after a range is a member; a class ("[:alpha:]", a name of 'a'-'y' only)
// is one of the twelve ASCII ones, another name makes the expression match
// nothing, and "[:" without such a name and ":]" is a '[' member and what
// follows; "[=c=]" and "[.c.]" are the byte c, a malformed "[=" is a '['
// member, a "[." without its ".]" or with other than one byte inside makes
// the expression match nothing, as does a backslash that ends the pattern
// inside it; with case folding the members and the ends of ranges given as
// bytes are lowered with the subject byte (so "[Z-a]" folds to the empty
// "[z-a]"), but "[=c=]", "[.c.]" and the classes see the byte unfolded
// ("[[:upper:]]" still misses 'a'). A '[' with no closing ']' is an ordinary
// byte.
//
// Where glibc contradicts those rules, the rules are kept: glibc skips the
// rest of an expression by a looser grammar once a member matched, so that
// "[a[:foo:]]" matches "a" (only), "[a[=b]" misses "a" but matches "b", and
// "[x%-[:alpha:]]" ends in two places; it takes "[.a.]-]" for a range that
// loses the 'a'; and it fails "[a-" where "[[-" stands for itself.
#ifndef STRMATCH_DIALECT_BRACKET_READER_H
#define STRMATCH_DIALECT_BRACKET_READER_H

#include "core/work_count.h"
#include "dialect/c_locale.h"

#include <cstddef>

namespace strmatch_detail {

// Where a bracket expression ends and how it reads, apart from its members.
struct BracketShape {
    const byte *next; // where the pattern goes on after it
    bool invalid;     // a malformed member: it matches nothing
    bool ordinary;    // no closing ']': the '[' is an ordinary byte
    bool negated;
};

// Why an expression matches nothing, for the pattern check.
enum class BracketFault : unsigned char {
    UnknownClass,    // "[:name:]" of a name that is none of the twelve
    CollatingSymbol, // a "[." without its ".]", or with other than one byte inside
    TrailingEscape,  // a backslash that ends the pattern inside the expression
};

// Where the reader is, told to a sink that wants to know (the pattern check,
// whose sink sets kWanted): member(p) where a member starts, fault(p, why)
// where the expression turns out to match nothing. The matching sinks take
// this base, and the reader then makes no call at all, so that their code is
// what it was without the places.
struct BracketPlaces {
    static constexpr bool kWanted = false;
    void member(const byte *) {}
    void fault(const byte *, BracketFault) {}
};

// What the readings of one pattern in one call have learnt of its unclosed
// bracket expressions (a '[' with no closing ']', an ordinary byte): member
// boundaries of readings known to reach the pattern's end. The reader's only
// state between two members is where it stands, so a reading that stands,
// after its first member, where a known one stood reads on as that one did
// and reaches the end too: it stops there, without reading the rest again.
//
// Two readings that never meet stand in different members at every place,
// and the members that cover a place start at different bytes among the 11
// before it (no member is longer: "[.a.]-[.b.]"): so at most 11 readings
// that never meet reach the end, each read to the end once, and a reading
// that meets one after some members is kept too, so that the next reading
// in its steps meets it at once. A run of unclosed '[' ("[[[[", "*[*[*[",
// "[\]" or "[-" repeated) then costs a few readings to the end and a few
// members for each '[', not one reading to the end each: O(m) for the
// pattern, not O(m * m).
//
// Readings are asked for in the pattern's order, apart from the passes of
// the flat match over one segment and the globstar's walks over a run of
// components: mark(p) says that no reading before p is asked for again, and
// a reading asked for behind the last one goes back to the mark (or to the
// start of the known readings), at a cost of the distance to it.
class UnclosedBrackets {
  public:
    // Room for the readings that never meet, and some that do.
    static constexpr unsigned kReadings = 16;

    UnclosedBrackets(const byte *end, bool escape) : end_(end), escape_(escape) {}

    // A place in a known reading: a member boundary and the next one.
    struct Cursor {
        const byte *at;
        const byte *next;
    };
    // The known readings near a reading's '[', as it moves on.
    struct Near {
        Cursor cursors[kReadings];
        unsigned count;
    };

    // The known readings' last boundaries at or before `open`, for a
    // reading that starts there.
    void near(const byte *open, Near &near) {
        near.count = 0;
        if (count_ != 0)
            near_known(open, near);
    }
    // Whether p (< end), a boundary of a reading after its first member, is
    // one of a known reading's; the cursors move on to the last ones at or
    // before p.
    bool meets(Near &near, const byte *p) const;
    // That a reading whose first member ended at p (< end) reaches the end.
    void learn(const byte *p);
    // No reading before p is asked for again.
    void mark(const byte *p) {
        if (count_ != 0)
            mark_known(p);
    }

  private:
    struct Reading {
        const byte *floor; // its first boundary, or the last one at or before the last mark
        Cursor last;       // at or before the last reading's '['
    };

    const byte *step(const byte *boundary) const;
    void near_known(const byte *open, Near &near);
    void mark_known(const byte *p);
    // Moves r's last boundary to the one at or before p; false if r has none there.
    bool move_to(Reading &r, const byte *p) const;

    const byte *end_;
    bool escape_;
    unsigned count_ = 0;
    Reading readings_[kReadings];
};

// Reads the bracket expression whose '[' is at `open` in a pattern that ends
// at `end`, handing its members to `sink`: raw(c) for a byte compared
// unfolded, folded(c) for a folded one, range(low, high) for the bytes whose
// folded value lies between, cls(k) for a class, and the places of
// BracketPlaces. O(length of the expression) time, or, with `unclosed`
// (which may be null), a few members for one that meets a reading known to
// reach the end; nothing allocated, no recursion.
template <class Sink> class BracketReader {
  public:
    BracketReader(const byte *open, const byte *end, bool icase, bool escape, Sink &sink, UnclosedBrackets *unclosed)
        : open_(open), end_(end), icase_(icase), escape_(escape), sink_(sink), unclosed_(unclosed) {}

    // Read on a copy, which no call can reach, so that its fields stay in
    // registers through the calls to `unclosed`; out of line, so that the
    // matches that meet no such expression keep a small frame.
    STRMATCH_NOINLINE BracketShape read() {
        BracketReader self(*this);
        return self.read_here();
    }

    enum class Member { Read, Closed, Ended, Invalid };

  private:
    // A reading that meets a known one stops there: from that boundary on it
    // reads as that one did, to the end, and cannot close.
    STRMATCH_INLINE BracketShape read_here() {
        const byte *p = open_ + 1;
        const bool negated = at(p) == '!' || at(p) == '^';
        if (negated)
            ++p;
        Member m = member(p, true);
        if (m == Member::Read) {
            // The rest, with no check between members while no reading is
            // known, the common case.
            const byte *const after_first = p;
            UnclosedBrackets::Near near;
            near.count = 0;
            if (unclosed_ != nullptr && p != end_)
                unclosed_->near(open_, near);
            if (near.count == 0) {
                while ((m = member(p, false)) == Member::Read) {
                }
            } else {
                while (p == end_ || !unclosed_->meets(near, p)) {
                    if ((m = member(p, false)) != Member::Read)
                        break;
                }
                if (m == Member::Read) {
                    if (p != after_first)
                        unclosed_->learn(after_first); // its first steps are new
                    return ordinary();
                }
            }
            if (m == Member::Ended && unclosed_ != nullptr && after_first != end_)
                unclosed_->learn(after_first);
        }
        switch (m) {
        case Member::Closed:
            return BracketShape{p + 1, false, false, negated};
        case Member::Invalid:
            return BracketShape{end_, true, false, false};
        case Member::Read:
        case Member::Ended:
            break;
        }
        return ordinary();
    }

  public:
    // Reads the member at p, the expression's first if `first`, into the
    // sink, and moves p past it; at a closing ']' p stays there.
    // Inlined into the loops that call it, which it was written in once.
    STRMATCH_INLINE Member member(const byte *&p, bool first) {
        STRMATCH_COUNT_WORK_DONE(Work::bracket_read);
        const int c = at(p);
        if (c == kEnd)
            return Member::Ended;
        if (c == ']' && !first)
            return Member::Closed;
        byte low;
        bool symbol = false;
        if constexpr (Sink::kWanted)
            sink_.member(p);
        if (escape_ && c == '\\') {
            if (at(p, 1) == kEnd)
                return invalid(p, BracketFault::TrailingEscape);
            low = fold(p[1]);
            p += 2;
        } else if (c == '[' && at(p, 1) == ':') {
            const byte *q = p + 2;
            while (at(q) >= 'a' && at(q) < 'z') {
                STRMATCH_COUNT_WORK_DONE(Work::bracket_read);
                ++q;
            }
            if (at(q) == ':' && at(q, 1) == ']') {
                CharClass k;
                if (!char_class_named(p + 2, static_cast<std::size_t>(q - p - 2), k))
                    return invalid(p, BracketFault::UnknownClass);
                sink_.cls(k);
                p = q + 2;
                return Member::Read;
            }
            low = '['; // not a class: '[' is a member, ':' the next one
            ++p;
        } else if (c == '[' && at(p, 1) == '=') {
            if (at(p, 2) != kEnd && at(p, 3) == '=' && at(p, 4) == ']') {
                sink_.raw(p[2]);
                p += 5;
                return Member::Read;
            }
            low = '['; // not an equivalence class: '[' is a member, '=' the next one
            ++p;
        } else if (c == '[' && at(p, 1) == '.') {
            if (!symbol_at(p, low))
                return invalid(p, BracketFault::CollatingSymbol);
            symbol = true;
        } else {
            low = fold(static_cast<byte>(c));
            ++p;
        }
        if (!(at(p) == '-' && at(p, 1) != kEnd && at(p, 1) != ']')) {
            if (symbol)
                sink_.raw(low);
            else
                sink_.folded(low);
            return Member::Read;
        }
        ++p; // the '-'
        byte high;
        if (at(p) == '[' && at(p, 1) == '.') {
            if (!symbol_at(p, high))
                return invalid(p, BracketFault::CollatingSymbol);
        } else {
            int h = *p++;
            if (escape_ && h == '\\') {
                if (at(p) == kEnd)
                    return invalid(p - 1, BracketFault::TrailingEscape);
                h = *p++;
            }
            high = fold(static_cast<byte>(h));
        }
        sink_.range(low, high);
        return Member::Read;
    }

  private:
    static constexpr int kEnd = -1;

    // The byte k places after q (q never beyond end_), or kEnd.
    int at(const byte *q, std::size_t k = 0) const { return static_cast<std::size_t>(end_ - q) > k ? q[k] : kEnd; }
    byte fold(byte c) const { return icase_ ? fold_lower(c) : c; }

    // A collating symbol "[.c.]" at p, of one byte, unfolded; p moves past it.
    bool symbol_at(const byte *&p, byte &c) const {
        const byte *q = p + 2;
        while (!(at(q) == '.' && at(q, 1) == ']')) {
            STRMATCH_COUNT_WORK_DONE(Work::bracket_read);
            if (at(q) == kEnd)
                return false;
            ++q;
        }
        if (q != p + 3)
            return false;
        c = p[2];
        p = q + 2;
        return true;
    }

    BracketShape ordinary() const { return BracketShape{open_ + 1, false, true, false}; }
    Member invalid(const byte *at_fault, BracketFault why) const {
        if constexpr (Sink::kWanted)
            sink_.fault(at_fault, why);
        static_cast<void>(at_fault);
        static_cast<void>(why);
        return Member::Invalid;
    }

    const byte *open_;
    const byte *end_;
    bool icase_;
    bool escape_;
    Sink &sink_;
    UnclosedBrackets *unclosed_;
};

// The members read for their boundaries only.
struct NoSink : BracketPlaces {
    void raw(byte) {}
    void folded(byte) {}
    void range(byte, byte) {}
    void cls(CharClass) {}
};

// The boundary after the member at `boundary` of a known reading, which
// neither closes nor fails there.
STRMATCH_INLINE const byte *UnclosedBrackets::step(const byte *boundary) const {
    NoSink sink;
    const byte *p = boundary;
    BracketReader<NoSink>(boundary, end_, false, escape_, sink, nullptr).member(p, false);
    return p;
}

inline bool UnclosedBrackets::move_to(Reading &r, const byte *p) const {
    if (r.last.at > p) {
        if (r.floor > p)
            return false;
        r.last = Cursor{r.floor, step(r.floor)};
    }
    while (r.last.next <= p)
        r.last = Cursor{r.last.next, step(r.last.next)};
    return true;
}

inline void UnclosedBrackets::near_known(const byte *open, Near &near) {
    for (unsigned i = 0; i < count_;) {
        Reading &r = readings_[i];
        bool same = false;
        if (move_to(r, open)) {
            for (unsigned k = 0; k < near.count && !same; ++k)
                same = near.cursors[k].at == r.last.at;
            if (!same)
                near.cursors[near.count++] = r.last;
        }
        if (same)
            readings_[i] = readings_[--count_]; // it has met another: one of them is enough from here
        else
            ++i;
    }
}

STRMATCH_INLINE bool UnclosedBrackets::meets(Near &near, const byte *p) const {
    bool met = false;
    for (unsigned k = 0; k < near.count; ++k) {
        Cursor &c = near.cursors[k];
        while (c.next <= p)
            c = Cursor{c.next, step(c.next)};
        met |= c.at == p;
    }
    return met;
}

inline void UnclosedBrackets::learn(const byte *p) {
    if (count_ < kReadings)
        readings_[count_++] = Reading{p, Cursor{p, step(p)}};
}

inline void UnclosedBrackets::mark_known(const byte *p) {
    if (p >= end_)
        return;
    for (unsigned i = 0; i < count_; ++i)
        if (readings_[i].floor <= p && move_to(readings_[i], p))
            readings_[i].floor = readings_[i].last.at;
}

// The common expressions, of plain bytes and ranges between them, read
// without the general reader: the members go to `sink` as folded(c) and
// range(low, high) (a reversed range included, for the sink to drop), and
// the result is false when one holds a '[' or a backslash, or no closing
// ']', which the general reader then takes. With kTerminated the pattern
// ends at its NUL and `end` is not read, so that a caller holding a C
// string need not measure it first.
template <bool kTerminated, class Sink>
inline bool plain_bracket_read(const byte *open, const byte *end, bool icase, Sink &sink, BracketShape &shape) {
    const byte *p = open + 1;
    const bool negated = (kTerminated || p != end) && (*p == '!' || *p == '^');
    if (negated)
        ++p;
    for (bool first = true;; first = false) {
        STRMATCH_COUNT_WORK_DONE(Work::bracket_read);
        if ((kTerminated ? *p == 0 : p == end) || *p == '[' || *p == '\\')
            return false;
        if (*p == ']' && !first)
            break;
        const byte low = icase ? fold_lower(*p) : *p;
        const bool range_follows =
            kTerminated ? p[1] == '-' && p[2] != 0 && p[2] != ']' : end - p > 2 && p[1] == '-' && p[2] != ']';
        if (range_follows) {
            if (p[2] == '[' || p[2] == '\\')
                return false;
            sink.range(low, icase ? fold_lower(p[2]) : p[2]);
            p += 3;
        } else {
            sink.folded(low);
            ++p;
        }
    }
    shape = BracketShape{p + 1, false, false, negated};
    return true;
}

} // namespace strmatch_detail

#endif
