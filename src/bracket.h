// Bracket expressions ("[a-z]", "[!.]", "[[:digit:]_]") read as glibc's
// fnmatch reads them in the C locale, turned into the set of bytes they
// match and the place where the pattern goes on.
//
// The reading is done once for every byte at a time: where glibc would stop
// at the first member that matches a subject byte and then skip to the
// closing ']' with a looser scan, or give up on a malformed member, the
// bytes that reach each outcome are told apart here and kept in one set.
// The quirks that follow from that order are kept on purpose, since the
// dialect's promise is glibc's answer for every pattern:
//   - a member is tested before what follows it is checked, so "[a[:foo:]]"
//     matches "a" but nothing else ("foo" is not a class);
//   - a byte matched before a malformed "[=" never matches, since the skip
//     to the ']' gives up there, while the bytes after it still may;
//   - "[.x.]" and "[=x=]" compare the subject byte unfolded, and so does a
//     class: with case folding "[[:upper:]]" still matches only A-Z;
//   - with case folding a range's ends and the subject byte are lowered
//     before the range test, so "[Z-a]" folds to the empty "[z-a]";
//   - a '[' with no closing ']' is an ordinary byte.
//   - after a range that ends in a '[' before "name:]" or "x=]", the skip
//     reads a class where the full reading went on with ':' or '=', and
//     passes the ']': the bytes matched before such a range match nothing.
// One of glibc's answers is not kept: where its skip from a matched member
// ends the expression at another ']' than the full reading (after a range
// that ends in a '[' before a class, say), or at none, for that byte
// alone, an expression read to its ']' ends there here for every byte, so
// that a bracket expression is one element of one fixed length.
#ifndef STRMATCH_BRACKET_H
#define STRMATCH_BRACKET_H

#include "byte_set.h"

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

struct Bracket {
    ByteSet set;              // the subject bytes that it matches
    const bracket_byte *next; // where the pattern goes on after it
};

// Reads the bracket expression whose '[' is at `open` in a pattern that ends
// at `end`. O(length of the expression) time, nothing allocated, no
// recursion.
class BracketReader {
  public:
    BracketReader(const bracket_byte *open, const bracket_byte *end, bool icase, bool escape)
        : open_(open), end_(end), icase_(icase), escape_(escape) {}

    Bracket read() {
        const bracket_byte *p = open_ + 1;
        negated_ = at(p) == '!' || at(p) == '^';
        if (negated_)
            ++p;
        int c = take(p);
        for (;;) {
            int member; // a single byte to be tested, possibly a range's start
            if (escape_ && c == '\\') {
                if (at(p) == kEnd)
                    return failed();
                member = fold(*p++);
            } else if (c == '[' && at(p) == ':') {
                const bracket_byte *q = p + 1;
                while (at(q) != kEnd && at(q) >= 'a' && at(q) < 'z' && !(at(q) == ':' && at(q, 1) == ']'))
                    ++q;
                if (at(q) == ':' && at(q, 1) == ']') {
                    const int cls = ascii_class_named(p + 1, static_cast<std::size_t>(q - p - 1));
                    p = q + 2;
                    if (cls < 0)
                        return failed();
                    add_class(cls, p);
                    c = take(p);
                    if (c == ']')
                        break;
                    continue;
                }
                member = '['; // not a class name: '[' and ':' are members
            } else if (c == '[' && at(p) == '=') {
                if (at(p, 1) != kEnd && at(p, 2) == '=' && at(p, 3) == ']') {
                    add_byte(p[1], p + 4);
                    p += 4;
                    c = take(p);
                    if (c == ']')
                        break;
                    continue;
                }
                // The looser skip gives up on a malformed "[=": whatever
                // matched before it never gets to its ']'.
                drop_matched();
                member = '[';
            } else if (c == kEnd) {
                return unterminated();
            } else if (c == '[' && at(p) == '.') {
                const bracket_byte *q = p + 1;
                while (!(at(q) == '.' && at(q, 1) == ']')) {
                    if (at(q) == kEnd)
                        return failed();
                    ++q;
                }
                if (q - p != 2)
                    return failed();
                const bracket_byte symbol = p[1];
                p = q + 2;
                if (!(at(p) == '-' && at(p, 1) != kEnd))
                    add_byte(symbol, p);
                if (!range_or_next(symbol, p, c))
                    return failed();
                if (c == ']')
                    break;
                continue;
            } else {
                member = fold(static_cast<bracket_byte>(c));
            }
            if (!(at(p) == '-' && at(p, 1) != kEnd && at(p, 1) != ']'))
                add_folded(static_cast<bracket_byte>(member), p);
            if (!range_or_next(static_cast<bracket_byte>(member), p, c))
                return failed();
            if (c == ']')
                break;
        }
        return finished(p);
    }

  private:
    static constexpr int kEnd = -1;

    // The byte k places after q (q never beyond end_), or kEnd.
    int at(const bracket_byte *q, std::size_t k = 0) const {
        return static_cast<std::size_t>(end_ - q) > k ? q[k] : kEnd;
    }
    // The byte at p, moving p past it; at the end p stays.
    int take(const bracket_byte *&p) const { return p < end_ ? *p++ : kEnd; }
    bracket_byte fold(bracket_byte c) const { return icase_ ? fold_lower(c) : c; }

    // After a member whose (folded or raw) value is `low`: a range if a '-'
    // follows that does not close the expression; c becomes the next byte.
    // False when the range's end is missing or malformed.
    bool range_or_next(bracket_byte low, const bracket_byte *&p, int &c) {
        c = take(p);
        if (!(c == '-' && at(p) != ']'))
            return true;
        int high = take(p);
        if (high == '[' && at(p) == '.') {
            const bracket_byte *q = p + 1;
            while (!(at(q) == '.' && at(q, 1) == ']')) {
                if (at(q) == kEnd)
                    return false;
                ++q;
            }
            if (q - p != 2)
                return false;
            high = p[1];
            p = q + 2;
        } else {
            if (escape_ && high == '\\')
                high = take(p);
            if (high == kEnd)
                return false;
            high = fold(static_cast<bracket_byte>(high));
            if (high == '[' && reads_as_construct(p))
                drop_matched(); // their skip reads "[:name:]" or "[=x=]" here
        }
        add_range(low, static_cast<bracket_byte>(high), p);
        c = take(p);
        return true;
    }

    // Whether the looser skip, at the '[' just before p, reads a class or an
    // equivalence class where the full reading saw a range's end: the bytes
    // matched so far then get past their ']' and are taken to match nothing.
    bool reads_as_construct(const bracket_byte *p) const {
        if (at(p) == '=')
            return at(p, 1) != kEnd && at(p, 2) == '=' && at(p, 3) == ']';
        if (at(p) != ':')
            return false;
        const bracket_byte *q = p + 1;
        while (at(q) != kEnd && at(q) >= 'a' && at(q) < 'z' && !(at(q) == ':' && at(q, 1) == ']'))
            ++q;
        return at(q) == ':' && at(q, 1) == ']';
    }
    void drop_matched() {
        live_.clear();
        pending_ = nullptr;
    }

    // glibc stops at a byte's first matching member: a byte keeps the fate
    // of the first member that took it.
    void note(ByteSet added, const bracket_byte *after) {
        added.remove_all(all_);
        if (added.empty())
            return;
        live_.add_all(added);
        all_.add_all(added);
        if (pending_ == nullptr)
            pending_ = after;
    }
    void add_byte(bracket_byte b, const bracket_byte *after) {
        ByteSet s;
        s.add(b);
        note(s, after);
    }
    // The bytes whose folded value is `c` (c is folded already).
    void add_folded(bracket_byte c, const bracket_byte *after) {
        ByteSet s;
        s.add(c);
        if (icase_ && c >= 'a' && c <= 'z')
            s.add(static_cast<bracket_byte>(c - ('a' - 'A')));
        note(s, after);
    }
    // The bytes whose folded value lies in [low, high].
    void add_range(bracket_byte low, bracket_byte high, const bracket_byte *after) {
        ByteSet s;
        for (unsigned b = low; b <= high; ++b)
            if (fold(static_cast<bracket_byte>(b)) == b)
                s.add(static_cast<bracket_byte>(b));
        if (icase_)
            for (unsigned b = 'A'; b <= 'Z'; ++b)
                if (b + ('a' - 'A') >= low && b + ('a' - 'A') <= high)
                    s.add(static_cast<bracket_byte>(b));
        note(s, after);
    }
    void add_class(int cls, const bracket_byte *after) {
        ByteSet s;
        for (unsigned b = 0; b < 0x80; ++b)
            if (in_ascii_class(cls, static_cast<bracket_byte>(b)))
                s.add(static_cast<bracket_byte>(b));
        note(s, after);
    }

    // The looser scan from just after a matched member to the closing ']'
    // (nullptr if it finds none): it checks no class name and no range.
    const bracket_byte *skip_to_close(const bracket_byte *p) const {
        for (;;) {
            const int c = take(p);
            if (c == kEnd)
                return nullptr;
            if (escape_ && c == '\\') {
                if (at(p) == kEnd)
                    return nullptr;
                ++p;
            } else if (c == '[' && at(p) == ':') {
                const bracket_byte *q = p + 1;
                while (at(q) != kEnd && at(q) >= 'a' && at(q) < 'z' && !(at(q) == ':' && at(q, 1) == ']'))
                    ++q;
                if (at(q) == ':' && at(q, 1) == ']')
                    p = q + 2;
            } else if (c == '[' && at(p) == '=') {
                if (!(at(p, 1) != kEnd && at(p, 2) == '=' && at(p, 3) == ']'))
                    return nullptr;
                p += 4;
            } else if (c == '[' && at(p) == '.') {
                const bracket_byte *q = p + 1;
                while (!(at(q) == '.' && at(q, 1) == ']')) {
                    if (at(q) == kEnd)
                        return nullptr;
                    ++q;
                }
                p = q + 2;
            } else if (c == ']') {
                return p;
            }
        }
    }

    // The bytes matched so far, if their skip reaches a ']'.
    Bracket matched_so_far(const bracket_byte *fallback) const {
        Bracket b{ByteSet{}, fallback};
        if (live_.empty())
            return b;
        const bracket_byte *close = skip_to_close(pending_);
        if (close != nullptr) {
            b.set = live_;
            b.next = close;
        }
        return b;
    }

    // The expression read to its ']'. glibc's skip from a matched member can
    // end elsewhere than the full reading (after a range that ends in '['
    // before ':' or '=', for one): the full reading's end is taken for every
    // byte, so that the expression ends in one place.
    Bracket finished(const bracket_byte *after_close) const {
        Bracket b{negated_ ? all_ : live_, after_close};
        if (negated_)
            b.set.invert();
        return b;
    }

    // A malformed member: the bytes not matched before it never match.
    Bracket failed() const {
        if (negated_)
            return Bracket{ByteSet{}, end_};
        return matched_so_far(end_);
    }

    // No closing ']': the '[' is an ordinary byte, whatever matched before.
    Bracket unterminated() const {
        Bracket b{ByteSet{}, open_ + 1};
        b.set.add('[');
        return b;
    }

    const bracket_byte *open_;
    const bracket_byte *end_;
    bool icase_;
    bool escape_;
    bool negated_ = false;
    ByteSet live_;                          // matched, if the skip from pending_ reaches a ']'
    ByteSet all_;                           // every byte matched by a member
    const bracket_byte *pending_ = nullptr; // just past the first member of live_
};

} // namespace strmatch_detail

#endif
