// Compiled patterns: the analysis that every call of strnmatch does again
// (where the head ends, where the tail starts, what shape the pattern has,
// and the search plan of a single middle segment) done once, kept in the
// caller's storage and reused by every match.
#include "match.h"

#include "algorithm.h"
#include "api.h"
#include "dialect.h"

#include <new>

namespace strmatch_detail {
namespace {

enum class Shape : unsigned char {
    Unusable = 0, // never compiled, or compiled with bad flags
    Fixed,        // no star: a length check and a compare
    Anything,     // stars only: matches every subject, reads nothing
    Ends,         // head*tail: a compare at each end
    OneSegment,   // head*segment*tail: the ends and one search
    General,      // more middle segments, each searched in turn
    Dialect,      // bracket expressions, escapes or path rules: see dialect.h
};

// What a head or a tail holds: its compare is chosen once.
enum class Piece : unsigned char {
    Literal,   // no '?': compared a word at a time
    Mixed,     // literals and '?'
    Wildcards, // only '?': any bytes will do, nothing is read
};

struct Compiled {
    const byte *pattern;
    std::size_t len;
    std::size_t head_len;   // the elements before the first star
    std::size_t tail_start; // just past the last star
    std::size_t segments;   // where the first middle segment starts
    SegmentPlan segment;    // the plan of the only middle segment
    Shape shape;
    bool icase;
    bool first_literal; // the pattern starts with a literal byte, `first`
    byte first;
    Piece head_kind;
    Piece tail_kind;
};

static_assert(sizeof(Compiled) <= sizeof(strmatch_pattern::private_), "the compiled form outgrew its storage");
static_assert(alignof(Compiled) <= alignof(strmatch_pattern), "the compiled form needs a stricter alignment");

// A dialect pattern's form sits in the storage after these fields, so that
// compiling a plain pattern clears no more than it did before dialects.
constexpr std::size_t kDialectAt = (sizeof(Compiled) + alignof(void *) - 1) / alignof(void *) * alignof(void *);
static_assert(kDialectAt + kDialectFormSize <= sizeof(strmatch_pattern::private_), "no room for the dialect form");

Piece piece_kind(const byte *p, std::size_t len) {
    if (std::memchr(p, '?', len) == nullptr)
        return Piece::Literal;
    for (std::size_t i = 0; i < len; ++i)
        if (p[i] != '?')
            return Piece::Mixed;
    return Piece::Wildcards;
}

template <class Fold> void analyse(Compiled &c) {
    const byte *p = c.pattern;
    const void *star = std::memchr(p, '*', c.len);
    c.head_len = star != nullptr ? static_cast<std::size_t>(static_cast<const byte *>(star) - p) : c.len;
    c.head_kind = piece_kind(p, c.head_len);
    c.first_literal = c.head_len > 0 && p[0] != '?';
    c.first = c.first_literal ? p[0] : 0;
    if (star == nullptr) {
        c.shape = Shape::Fixed;
        c.tail_start = c.len;
        return;
    }
    c.tail_start = last_star(p, c.len) + 1;
    c.tail_kind = piece_kind(p + c.tail_start, c.len - c.tail_start);
    const byte *tail = p + c.tail_start;
    const byte *segment = skip_stars(p + c.head_len, tail);
    c.segments = static_cast<std::size_t>(segment - p);
    if (segment == tail) {
        c.shape = c.head_len == 0 && c.tail_start == c.len ? Shape::Anything : Shape::Ends;
        return;
    }
    const std::size_t len = segment_length(segment, tail);
    if (skip_stars(segment + len, tail) == tail) {
        c.shape = Shape::OneSegment;
        c.segment = plan_segment<Fold>(segment, len);
        return;
    }
    c.shape = Shape::General;
}

template <class Fold> bool piece_matches(const byte *s, const byte *p, std::size_t len, Piece kind) {
    if (kind == Piece::Wildcards)
        return true;
    return kind == Piece::Literal ? literal_matches<Fold>(s, p, len) : run_matches<Fold>(s, p, len);
}

// One function per shape, each reached by a tail call from strmatch_exec:
// a shape pays only for the registers that its own test needs.
template <class Fold> STRMATCH_NOINLINE int match_fixed(const Compiled &c, const byte *s, std::size_t n) {
    return n == c.len && piece_matches<Fold>(s, c.pattern, n, c.head_kind) ? 1 : 0;
}

template <class Fold> bool ends_match(const Compiled &c, const byte *s, std::size_t n) {
    const std::size_t tail_len = c.len - c.tail_start;
    return n >= c.head_len + tail_len && piece_matches<Fold>(s, c.pattern, c.head_len, c.head_kind) &&
           piece_matches<Fold>(s + n - tail_len, c.pattern + c.tail_start, tail_len, c.tail_kind);
}

template <class Fold> STRMATCH_NOINLINE int match_ends(const Compiled &c, const byte *s, std::size_t n) {
    return ends_match<Fold>(c, s, n) ? 1 : 0;
}

template <class Fold> STRMATCH_NOINLINE int match_middle(const Compiled &c, const byte *s, std::size_t n) {
    if (!ends_match<Fold>(c, s, n))
        return 0;
    const std::size_t tail_len = c.len - c.tail_start;
    const byte *middle = s + c.head_len;
    const std::size_t middle_len = n - c.head_len - tail_len;
    if (c.shape == Shape::OneSegment)
        return find_planned<Fold>(middle, middle_len, c.pattern + c.segments, c.segment) != npos ? 1 : 0;
    return place_segments<Fold>(middle, middle_len, c.pattern + c.segments, c.pattern + c.tail_start) ? 1 : 0;
}

// Most subjects that a pattern with a literal first byte meets fail on that
// byte: it is tested before anything else, without a call.
template <class Fold> int execute(const Compiled &c, const byte *s, std::size_t n) {
    if (c.first_literal && (n == 0 || !Fold::same(s[0], c.first)))
        return 0;
    switch (c.shape) {
    case Shape::Unusable:
        return 0;
    case Shape::Anything:
        return 1;
    case Shape::Fixed:
        return match_fixed<Fold>(c, s, n);
    case Shape::Ends:
        return match_ends<Fold>(c, s, n);
    case Shape::OneSegment:
    case Shape::General:
        break;
    case Shape::Dialect:
        break; // strmatch_exec takes it
    }
    return match_middle<Fold>(c, s, n);
}

} // namespace
} // namespace strmatch_detail

using namespace strmatch_detail;

STRMATCH_API int strmatch_compile(strmatch_pattern *compiled, const char *pattern, std::size_t len,
                                  unsigned flags) noexcept {
    Compiled *c = new (compiled->private_.bytes) Compiled{};
    if ((flags & ~(STRMATCH_ICASE | kDialectFlags)) != 0)
        return -1; // left Unusable
    if ((flags & kDialectFlags) != 0) {
        c->shape = Shape::Dialect;
        dialect_compile(compiled->private_.bytes + kDialectAt, pattern, len, flags);
        return 0;
    }
    c->pattern = sized_bytes(pattern);
    c->len = len;
    c->icase = (flags & STRMATCH_ICASE) != 0;
    if (c->icase)
        analyse<AsciiFold>(*c);
    else
        analyse<ExactFold>(*c);
    return 0;
}

STRMATCH_API int strmatch_exec(const strmatch_pattern *compiled, const char *subject, std::size_t len) noexcept {
    const Compiled &c = *std::launder(reinterpret_cast<const Compiled *>(compiled->private_.bytes));
    if (c.shape == Shape::Dialect)
        return dialect_exec(compiled->private_.bytes + kDialectAt, subject, len);
    return c.icase ? execute<AsciiFold>(c, sized_bytes(subject), len)
                   : execute<ExactFold>(c, sized_bytes(subject), len);
}
