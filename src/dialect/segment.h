// A segment of a dialect pattern: the run of elements from after a star up
// to the next star or the pattern's end. Every element but a star matches
// exactly one byte, so a segment has a fixed length, and it is placed as
// plain/algorithm.h places a middle segment: at its leftmost place, tried
// at successive places from the first whose byte its first element takes.
//
// A try costs at most the segment's length. The first kCachedElements
// elements are kept read on the stack (about 3 KiB), so a bracket
// expression among them is turned into its set once per search however
// many places are tried; a later one is read again at each place, within
// the O(n * m) bound of the flat match (flat.h); a longer cache would take
// more of the stack of every search that places a segment.
#ifndef STRMATCH_DIALECT_SEGMENT_H
#define STRMATCH_DIALECT_SEGMENT_H

#include "core/blocks.h"
#include "dialect/elements.h"

#include <cstring>

namespace strmatch_detail {

constexpr std::size_t kCachedElements = 64;

// The fixed segment from `begin` up to the next star or the pattern's end.
class Segment {
  public:
    Segment(const byte *begin, const byte *end, const Dialect &d, UnclosedBrackets &unclosed)
        : end_(end), d_(d), unclosed_(unclosed) {
        const byte *p = begin;
        Element beyond;
        while (p != end && *p != '*') {
            if (len_ == kCachedElements)
                rest_ = p;
            Element &e = len_ < kCachedElements ? cache_[len_] : beyond;
            read_element_into(e, p, end, d, unclosed);
            last_slash_ = e.kind == ElementKind::Slash;
            p = e.next;
            ++len_;
        }
        stop_ = p;
    }

    std::size_t length() const { return len_; }
    bool final() const { return stop_ == end_; }
    const byte *stop() const { return stop_; }
    bool leads_after() const { return last_slash_ && d_.period; }
    const Element &first() const { return cache_[0]; }

    // Whether the segment matches s[q, q + length()), the bytes being there.
    bool matches_at(const byte *s, bool first_leading) const {
        bool leading = first_leading;
        const std::size_t cached = len_ < kCachedElements ? len_ : kCachedElements;
        for (std::size_t i = 0; i < cached; ++i) {
            if (!element_takes(cache_[i], s[i], leading, d_))
                return false;
            leading = leads(cache_[i], d_);
        }
        const byte *p = rest_;
        for (std::size_t i = cached; i < len_; ++i) {
            const Element e = read_element(p, end_, d_, unclosed_);
            if (!element_takes(e, s[i], leading, d_))
                return false;
            leading = leads(e, d_);
            p = e.next;
        }
        return true;
    }

  private:
    const byte *end_;
    const Dialect &d_;
    UnclosedBrackets &unclosed_;
    const byte *stop_ = nullptr;
    const byte *rest_ = nullptr; // the first element not cached
    std::size_t len_ = 0;
    bool last_slash_ = false;
    Element cache_[kCachedElements];
};

// The first place in [from, to) whose subject byte element e takes, the
// place not being leading: a literal is found with memchr, a set by its
// own search, anything else is tested byte by byte.
inline std::size_t first_place_taking(const Element &e, const byte *s, std::size_t from, std::size_t to,
                                      const Dialect &d) {
    if (e.kind == ElementKind::Literal && !(d.icase && static_cast<unsigned>(e.literal - 'a') < 26u)) {
        const void *hit = from < to ? std::memchr(s + from, e.literal, to - from) : nullptr;
        return hit != nullptr ? static_cast<std::size_t>(static_cast<const byte *>(hit) - s) : to;
    }
    if (e.kind == ElementKind::Set)
        return from < to ? e.set.find_first(s, from, to) : to;
    while (from < to && !element_takes(e, s[from], false, d))
        ++from;
    return from;
}

struct SegmentPlace {
    const byte *stop;  // the star after the segment; end if none, nullptr if no place
    std::size_t after; // just past the segment in the subject
    bool leading;      // the place after it is leading
};

// The segment at p at its leftmost place in s[from, component_end) (the last
// segment, under LEADING_DIR, also ending at the end or before a '/'). Out of
// line: its cache of elements needs a stack frame that the matches decided
// before a star do without.
STRMATCH_NOINLINE inline SegmentPlace place_segment(const byte *s, std::size_t n, std::size_t from,
                                                    std::size_t component_end, const byte *p, const byte *end,
                                                    const Dialect &d, UnclosedBrackets &unclosed) {
    const Segment segment(p, end, d, unclosed);
    const std::size_t len = segment.length();
    for (std::size_t q = from;; ++q) {
        q = first_place_taking(segment.first(), s, q, component_end, d);
        if (q == component_end || n - q < len)
            return SegmentPlace{nullptr, 0, false};
        if (!segment.matches_at(s + q, false))
            continue;
        if (!segment.final() || q + len == n || s[q + len] == '/')
            return SegmentPlace{segment.stop(), q + len, segment.leads_after()};
    }
}

struct SegmentCount {
    std::size_t len;  // elements
    bool final;       // no star follows
    bool invalid;     // a malformed bracket expression: it matches nothing
    const byte *stop; // the star after it, or the end
};

// The elements of the segment at p, counted without reading any into a set.
inline SegmentCount count_segment(const byte *p, const byte *end, const Dialect &d, UnclosedBrackets &unclosed) {
    SegmentCount count{0, false, false, end};
    for (; p != end && *p != '*'; ++count.len) {
        if (*p == '[' && d.classes) {
            BracketShape shape;
            bracket_takes(p, end, d.icase, d.escape, 0, shape, unclosed);
            if (shape.invalid) {
                count.invalid = true;
                return count;
            }
            p = shape.next;
        } else {
            p += *p == '\\' && d.escape && end - p > 1 ? 2 : 1;
        }
    }
    count.final = p == end;
    count.stop = p;
    return count;
}

} // namespace strmatch_detail

#endif
