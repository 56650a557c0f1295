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

// Reads the bracket expression whose '[' is at `open` in a pattern that ends
// at `end`, handing its members to `sink`: raw(c) for a byte compared
// unfolded, folded(c) for a folded one, range(low, high) for the bytes whose
// folded value lies between, cls(k) for a class, and the places of
// BracketPlaces. O(length of the expression) time, nothing allocated, no
// recursion.
template <class Sink> class BracketReader {
  public:
    BracketReader(const byte *open, const byte *end, bool icase, bool escape, Sink &sink)
        : open_(open), end_(end), icase_(icase), escape_(escape), sink_(sink) {}

    BracketShape read() {
        const byte *p = open_ + 1;
        const bool negated = at(p) == '!' || at(p) == '^';
        if (negated)
            ++p;
        for (bool first = true;; first = false) {
            const int c = at(p);
            if (c == kEnd)
                return BracketShape{open_ + 1, false, true, false};
            if (c == ']' && !first)
                break;
            byte low;
            bool symbol = false;
            if constexpr (Sink::kWanted)
                sink_.member(p);
            if (escape_ && c == '\\') {
                if (at(p, 1) == kEnd)
                    return nothing(p, BracketFault::TrailingEscape);
                low = fold(p[1]);
                p += 2;
            } else if (c == '[' && at(p, 1) == ':') {
                const byte *q = p + 2;
                while (at(q) >= 'a' && at(q) < 'z')
                    ++q;
                if (at(q) == ':' && at(q, 1) == ']') {
                    CharClass k;
                    if (!char_class_named(p + 2, static_cast<std::size_t>(q - p - 2), k))
                        return nothing(p, BracketFault::UnknownClass);
                    sink_.cls(k);
                    p = q + 2;
                    continue;
                }
                low = '['; // not a class: '[' is a member, ':' the next one
                ++p;
            } else if (c == '[' && at(p, 1) == '=') {
                if (at(p, 2) != kEnd && at(p, 3) == '=' && at(p, 4) == ']') {
                    sink_.raw(p[2]);
                    p += 5;
                    continue;
                }
                low = '['; // not an equivalence class: '[' is a member, '=' the next one
                ++p;
            } else if (c == '[' && at(p, 1) == '.') {
                if (!symbol_at(p, low))
                    return nothing(p, BracketFault::CollatingSymbol);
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
                continue;
            }
            ++p; // the '-'
            byte high;
            if (at(p) == '[' && at(p, 1) == '.') {
                if (!symbol_at(p, high))
                    return nothing(p, BracketFault::CollatingSymbol);
            } else {
                int h = *p++;
                if (escape_ && h == '\\') {
                    if (at(p) == kEnd)
                        return nothing(p - 1, BracketFault::TrailingEscape);
                    h = *p++;
                }
                high = fold(static_cast<byte>(h));
            }
            sink_.range(low, high);
        }
        return BracketShape{p + 1, false, false, negated};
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

    BracketShape nothing(const byte *at_fault, BracketFault why) const {
        if constexpr (Sink::kWanted)
            sink_.fault(at_fault, why);
        return BracketShape{end_, true, false, false};
    }

    const byte *open_;
    const byte *end_;
    bool icase_;
    bool escape_;
    Sink &sink_;
};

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
