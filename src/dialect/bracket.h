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
#ifndef STRMATCH_DIALECT_BRACKET_H
#define STRMATCH_DIALECT_BRACKET_H

#include "dialect/byte_set.h"

#include <cstring>

namespace strmatch_detail {

using bracket_byte = unsigned char;

// The C locale's tolower: only A-Z move.
inline bracket_byte fold_lower(bracket_byte c) {
    return static_cast<bracket_byte>(static_cast<unsigned>(c - 'A') < 26u ? c + ('a' - 'A') : c);
}

// The twelve POSIX classes over ASCII, as the C locale defines them.
inline bool in_ascii_class(int cls, bracket_byte c) {
    const bool upper = c >= 'A' && c <= 'Z', lower = c >= 'a' && c <= 'z', digit = c >= '0' && c <= '9';
    const bool graph = c > 0x20 && c < 0x7F;
    switch (cls) {
    case 0: // alnum
        return upper || lower || digit;
    case 1: // alpha
        return upper || lower;
    case 2: // blank
        return c == ' ' || c == '\t';
    case 3: // cntrl
        return c < 0x20 || c == 0x7F;
    case 4: // digit
        return digit;
    case 5: // graph
        return graph;
    case 6: // lower
        return lower;
    case 7: // print
        return graph || c == ' ';
    case 8: // punct
        return graph && !upper && !lower && !digit;
    case 9: // space
        return c == ' ' || (c >= '\t' && c <= '\r');
    case 10: // upper
        return upper;
    default: // xdigit
        return digit || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    }
}

inline int ascii_class_named(const bracket_byte *name, std::size_t len) {
    static const char *const kNames[12] = {"alnum", "alpha", "blank", "cntrl", "digit", "graph",
                                           "lower", "print", "punct", "space", "upper", "xdigit"};
    for (int i = 0; i < 12; ++i)
        if (std::strlen(kNames[i]) == len && std::memcmp(kNames[i], name, len) == 0)
            return i;
    return -1;
}

// Where a bracket expression ends and how it reads, apart from its members.
struct BracketShape {
    const bracket_byte *next; // where the pattern goes on after it
    bool invalid;             // a malformed member: it matches nothing
    bool ordinary;            // no closing ']': the '[' is an ordinary byte
    bool negated;
};

// Reads the bracket expression whose '[' is at `open` in a pattern that ends
// at `end`, handing its members to `sink`: raw(c) for a byte compared
// unfolded, folded(c) for a folded one, range(low, high) for the bytes whose
// folded value lies between, cls(k) for a class. O(length of the
// expression) time, nothing allocated, no recursion.
template <class Sink> class BracketReader {
  public:
    BracketReader(const bracket_byte *open, const bracket_byte *end, bool icase, bool escape, Sink &sink)
        : open_(open), end_(end), icase_(icase), escape_(escape), sink_(sink) {}

    BracketShape read() {
        const bracket_byte *p = open_ + 1;
        const bool negated = at(p) == '!' || at(p) == '^';
        if (negated)
            ++p;
        for (bool first = true;; first = false) {
            const int c = at(p);
            if (c == kEnd)
                return BracketShape{open_ + 1, false, true, false};
            if (c == ']' && !first)
                break;
            bracket_byte low;
            bool symbol = false;
            if (escape_ && c == '\\') {
                if (at(p, 1) == kEnd)
                    return nothing();
                low = fold(p[1]);
                p += 2;
            } else if (c == '[' && at(p, 1) == ':') {
                const bracket_byte *q = p + 2;
                while (at(q) >= 'a' && at(q) < 'z')
                    ++q;
                if (at(q) == ':' && at(q, 1) == ']') {
                    const int cls = ascii_class_named(p + 2, static_cast<std::size_t>(q - p - 2));
                    if (cls < 0)
                        return nothing();
                    sink_.cls(cls);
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
                    return nothing();
                symbol = true;
            } else {
                low = fold(static_cast<bracket_byte>(c));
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
            bracket_byte high;
            if (at(p) == '[' && at(p, 1) == '.') {
                if (!symbol_at(p, high))
                    return nothing();
            } else {
                int h = *p++;
                if (escape_ && h == '\\') {
                    if (at(p) == kEnd)
                        return nothing();
                    h = *p++;
                }
                high = fold(static_cast<bracket_byte>(h));
            }
            sink_.range(low, high);
        }
        return BracketShape{p + 1, false, false, negated};
    }

  private:
    static constexpr int kEnd = -1;

    // The byte k places after q (q never beyond end_), or kEnd.
    int at(const bracket_byte *q, std::size_t k = 0) const {
        return static_cast<std::size_t>(end_ - q) > k ? q[k] : kEnd;
    }
    bracket_byte fold(bracket_byte c) const { return icase_ ? fold_lower(c) : c; }

    // A collating symbol "[.c.]" at p, of one byte, unfolded; p moves past it.
    bool symbol_at(const bracket_byte *&p, bracket_byte &c) const {
        const bracket_byte *q = p + 2;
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

    BracketShape nothing() const { return BracketShape{end_, true, false, false}; }

    const bracket_byte *open_;
    const bracket_byte *end_;
    bool icase_;
    bool escape_;
    Sink &sink_;
};

// The members as a set of bytes, written where the set is kept: built a
// word at a time and read back a word at a time, never copied whole.
class SetSink {
  public:
    SetSink(ByteSet &set, bool icase) : set_(set), icase_(icase) { set_.clear(); }
    void raw(bracket_byte c) { set_.add(c); }
    // The bytes whose folded value is `c` (c is folded already).
    void folded(bracket_byte c) {
        set_.add(c);
        if (icase_ && c >= 'a' && c <= 'z')
            set_.add(static_cast<bracket_byte>(c - ('a' - 'A')));
    }
    // The bytes whose folded value lies in [low, high].
    void range(bracket_byte low, bracket_byte high) {
        if (low > high)
            return;
        if (!icase_) {
            set_.add_range(low, high);
            return;
        }
        // Folded, the capitals stand for their small letters.
        ByteSet r{};
        r.add_range(low, high);
        r.remove_range('A', 'Z');
        const unsigned from = low > 'a' ? low : 'a', to = high < 'z' ? high : 'z';
        if (from <= to)
            r.add_range(from - ('a' - 'A'), to - ('a' - 'A'));
        set_.add_all(r);
    }
    void cls(int k) {
        for (unsigned b = 0; b < 0x80; ++b)
            if (in_ascii_class(k, static_cast<bracket_byte>(b)))
                set_.add(static_cast<bracket_byte>(b));
    }

  private:
    ByteSet &set_;
    bool icase_;
};

// Whether one subject byte is a member: for an expression met once, which
// is cheaper tested than turned into a set.
class ByteSink {
  public:
    ByteSink(bracket_byte b, bool icase) : b_(b), folded_(icase ? fold_lower(b) : b) {}
    void raw(bracket_byte c) { found_ |= b_ == c; }
    void folded(bracket_byte c) { found_ |= folded_ == c; }
    void range(bracket_byte low, bracket_byte high) { found_ |= low <= folded_ && folded_ <= high; }
    void cls(int k) { found_ |= in_ascii_class(k, b_); }
    bool found() const { return found_; }

  private:
    bracket_byte b_, folded_;
    bool found_ = false;
};

// The bracket expression at `open` as the set of bytes that it matches,
// written into `set`.
inline BracketShape read_bracket(ByteSet &set, const bracket_byte *open, const bracket_byte *end, bool icase,
                                 bool escape) {
    SetSink sink(set, icase);
    const BracketShape shape = BracketReader<SetSink>(open, end, icase, escape, sink).read();
    if (shape.ordinary || shape.invalid)
        set.clear();
    if (shape.ordinary)
        set.add('[');
    else if (shape.negated)
        set.invert();
    return shape;
}

// The common expressions, of plain bytes and ranges between them, read
// without the general reader: the members go to `sink` as folded(c) and
// range(low, high) (a reversed range included, for the sink to drop), and
// the result is false when one holds a '[' or a backslash, or no closing
// ']', which the general reader then takes. With kTerminated the pattern
// ends at its NUL and `end` is not read, so that a caller holding a C
// string need not measure it first.
template <bool kTerminated, class Sink>
inline bool plain_bracket_read(const bracket_byte *open, const bracket_byte *end, bool icase, Sink &sink,
                               BracketShape &shape) {
    const bracket_byte *p = open + 1;
    const bool negated = (kTerminated || p != end) && (*p == '!' || *p == '^');
    if (negated)
        ++p;
    for (bool first = true;; first = false) {
        if ((kTerminated ? *p == 0 : p == end) || *p == '[' || *p == '\\')
            return false;
        if (*p == ']' && !first)
            break;
        const bracket_byte low = icase ? fold_lower(*p) : *p;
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

// The same tested for one byte: false in `handled` where the general
// reader must take it.
template <bool kTerminated = false>
inline bool plain_bracket_takes(const bracket_byte *open, const bracket_byte *end, bool icase, bracket_byte b,
                                BracketShape &shape, bool &handled) {
    ByteSink sink(b, icase);
    handled = plain_bracket_read<kTerminated>(open, end, icase, sink, shape);
    return handled && sink.found() != shape.negated;
}

// The same for one subject byte: whether it matches, and the shape.
inline bool bracket_takes(const bracket_byte *open, const bracket_byte *end, bool icase, bool escape, bracket_byte b,
                          BracketShape &shape) {
    bool handled;
    const bool plain = plain_bracket_takes(open, end, icase, b, shape, handled);
    if (handled)
        return plain;
    ByteSink sink(b, icase);
    shape = BracketReader<ByteSink>(open, end, icase, escape, sink).read();
    if (shape.ordinary)
        return b == '[';
    return !shape.invalid && sink.found() != shape.negated;
}

} // namespace strmatch_detail

#endif
