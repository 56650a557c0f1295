// What the members of a bracket expression become, as the reader
// (bracket_reader.h) hands them over: a set of bytes, for an expression
// that is met at many places, or the answer for one subject byte, for one
// met once, which is cheaper tested than turned into a set; and the calls
// that read an expression into each.
#ifndef STRMATCH_DIALECT_BRACKET_SINKS_H
#define STRMATCH_DIALECT_BRACKET_SINKS_H

#include "dialect/bracket_reader.h"
#include "dialect/byte_ranges.h"
#include "dialect/byte_set.h"

namespace strmatch_detail {

// The members as a set of bytes, written where the set is kept: built a
// word at a time and read back a word at a time, never copied whole.
class SetSink : public BracketPlaces {
  public:
    SetSink(ByteSet &set, bool icase) : set_(set), icase_(icase) { set_.clear(); }
    void raw(byte c) { set_.add(c); }
    // The bytes whose folded value is `c` (c is folded already).
    void folded(byte c) {
        set_.add(c);
        if (icase_ && c >= 'a' && c <= 'z')
            set_.add(static_cast<byte>(c - ('a' - 'A')));
    }
    // The bytes whose folded value lies in [low, high].
    void range(byte low, byte high) {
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
    void cls(CharClass k) {
        for (unsigned b = 0; b < 0x80; ++b)
            if (in_char_class(k, static_cast<byte>(b)))
                set_.add(static_cast<byte>(b));
    }

  private:
    ByteSet &set_;
    bool icase_;
};

// Whether one subject byte is a member: for an expression met once, which
// is cheaper tested than turned into a set.
class ByteSink : public BracketPlaces {
  public:
    ByteSink(byte b, bool icase) : b_(b), folded_(icase ? fold_lower(b) : b) {}
    void raw(byte c) { found_ |= b_ == c; }
    void folded(byte c) { found_ |= folded_ == c; }
    void range(byte low, byte high) { found_ |= low <= folded_ && folded_ <= high; }
    void cls(CharClass k) { found_ |= in_char_class(k, b_); }
    bool found() const { return found_; }

  private:
    byte b_, folded_;
    bool found_ = false;
};

// The members of a plain bracket expression as ranges, while they fit.
class RangesSink {
  public:
    explicit RangesSink(ByteRanges &ranges) : ranges_(ranges) {}
    void folded(byte c) { fits_ = fits_ && ranges_.add(c, c); }
    void range(byte low, byte high) { fits_ = fits_ && (low > high || ranges_.add(low, high)); }
    bool fits() const { return fits_; }

  private:
    ByteRanges &ranges_;
    bool fits_ = true;
};

// The bracket expression at `open` as the set of bytes that it matches,
// written into `set`, by the general reader.
STRMATCH_NOINLINE inline BracketShape read_general_bracket(ByteSet &set, const byte *open, const byte *end, bool icase,
                                                           bool escape, UnclosedBrackets &unclosed) {
    SetSink sink(set, icase);
    const BracketShape shape = BracketReader<SetSink>(open, end, icase, escape, sink, &unclosed).read();
    if (shape.ordinary || shape.invalid)
        set.clear();
    if (shape.ordinary)
        set.add('[');
    else if (shape.negated)
        set.invert();
    return shape;
}

// The same tested for one byte: false in `handled` where the general
// reader must take it.
template <bool kTerminated = false>
inline bool plain_bracket_takes(const byte *open, const byte *end, bool icase, byte b, BracketShape &shape,
                                bool &handled) {
    ByteSink sink(b, icase);
    handled = plain_bracket_read<kTerminated>(open, end, icase, sink, shape);
    return handled && sink.found() != shape.negated;
}

// The bracket expression at `open` as the set of bytes that it matches,
// written into `set`: read by the plain reader where it can, by the general
// one otherwise.
inline BracketShape read_bracket(ByteSet &set, const byte *open, const byte *end, bool icase, bool escape,
                                 UnclosedBrackets &unclosed) {
    {
        SetSink sink(set, icase);
        BracketShape shape;
        if (plain_bracket_read<false>(open, end, icase, sink, shape)) {
            if (shape.negated)
                set.invert();
            return shape;
        }
    }
    return read_general_bracket(set, open, end, icase, escape, unclosed);
}

// The general reader's part of bracket_takes: out of line, so that the
// matches that meet only plain expressions keep a small frame.
STRMATCH_NOINLINE inline bool general_bracket_takes(const byte *open, const byte *end, bool icase, bool escape, byte b,
                                                    BracketShape &shape, UnclosedBrackets &unclosed) {
    ByteSink sink(b, icase);
    shape = BracketReader<ByteSink>(open, end, icase, escape, sink, &unclosed).read();
    if (shape.ordinary)
        return b == '[';
    return !shape.invalid && sink.found() != shape.negated;
}

// Whether one subject byte is taken by the expression at `open`, and its
// shape: the plain reader first, the general one where that cannot.
inline bool bracket_takes(const byte *open, const byte *end, bool icase, bool escape, byte b, BracketShape &shape,
                          UnclosedBrackets &unclosed) {
    bool handled;
    const bool plain = plain_bracket_takes(open, end, icase, b, shape, handled);
    if (handled)
        return plain;
    return general_bracket_takes(open, end, icase, escape, b, shape, unclosed);
}

} // namespace strmatch_detail

#endif
