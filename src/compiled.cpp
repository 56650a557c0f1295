// Compiled patterns: the analysis that every call of strnmatch does again
// (where the head ends, where the tail starts, what shape the pattern has,
// and the search plan of a single middle segment) done once, kept in the
// caller's storage and reused by every match.
#include "match.h"

#include "algorithm.h"
#include "api.h"
#include "dialect.h"
#include "piece.h"
#include "places.h"

#include <array>
#include <cstddef>
#include <new>
#include <utility>

namespace strmatch_detail {
namespace {

enum class Shape : unsigned char {
    Unusable = 0, // never compiled, or compiled with bad flags
    Fixed,        // no star: a length check and a compare
    Anything,     // stars only: matches every subject, reads nothing
    Ends,         // head*tail: a compare at each end
    OneSegment,   // head*segment*tail: the ends and one search
    General,      // more middle segments, each placed in turn
    Dialect,      // bracket expressions, escapes or path rules: see dialect.h
};

// The middle segments of a pattern, when they hold at most eight elements
// and four different literal bytes: what a short text needs to place them,
// with the text read once for all four bytes.
struct KeptMiddle {
    std::uint64_t want[4]; // each literal byte (folded), in all eight bytes of a word
    byte element[8];       // per element, the index of its byte in want, or kAnyByte for '?'
    byte ends;             // bit j set where element j ends a segment
    byte len;              // the elements in all; 0 when the middle is not kept
    byte letters;          // bit k set where want[k] is a letter
};

constexpr byte kAnyByte = 0xFF;
constexpr std::size_t kKeptElements = 8;

struct Compiled;

// A shape's match, chosen when the pattern is compiled.
using Exec = int (*)(const Compiled &, const byte *, std::size_t);

// The shape comes first: a dialect pattern's form (dialect.h) takes the
// storage after the first word instead of these fields, and its shape byte
// says so.
struct Compiled {
    Shape shape;
    Exec exec;
    const byte *pattern;
    std::size_t len;
    std::size_t head_len; // the elements before the first star
    std::size_t tail_len; // the elements after the last star
    std::size_t ends_len; // head_len + tail_len: the shortest subject that may match
    PieceWords head;
    PieceWords tail;
    SegmentPlan segment; // the plan of the only middle segment
    KeptMiddle kept;
    bool icase;
    bool head_literal; // a head or tail longer than a word piece holds no '?'
    bool tail_literal;
};

static_assert(sizeof(Compiled) <= sizeof(strmatch_pattern::private_), "the compiled form outgrew its storage");
static_assert(alignof(Compiled) <= alignof(strmatch_pattern), "the compiled form needs a stricter alignment");

static_assert(offsetof(Compiled, shape) == 0 && sizeof(Shape) <= kDialectAt,
              "the shape must stay outside the dialect form");
static_assert(kDialectAt + kDialectFormSize <= sizeof(strmatch_pattern::private_), "no room for the dialect form");
static_assert(kDialectAt % alignof(void *) == 0, "the dialect form needs a pointer's alignment");

// A piece of the pattern, p[0, len), against the subject's run x[0, len).
template <class Fold, PieceClass K>
inline bool piece_ok(const PieceWords &words, const byte *x, const byte *p, std::size_t len, bool literal) {
    if (K == PieceClass::Skip)
        return true;
    if (K == PieceClass::Long)
        return literal ? literal_matches<Fold>(x, p, len) : run_matches<Fold>(x, p, len);
    return piece_matches<Fold, K>(words, x, len);
}

template <class Fold, PieceClass H, PieceClass T> inline bool ends_ok(const Compiled &c, const byte *s, std::size_t n) {
    return n >= c.ends_len && piece_ok<Fold, H>(c.head, s, c.pattern, c.head_len, c.head_literal) &&
           piece_ok<Fold, T>(c.tail, s + n - c.tail_len, c.pattern + c.len - c.tail_len, c.tail_len, c.tail_literal);
}

int match_nothing(const Compiled &, const byte *, std::size_t) { return 0; }

int match_anything(const Compiled &, const byte *, std::size_t) { return 1; }

// Every shape with pieces has one function per way of reading its head and
// its tail, so that each does only its own test and the common ones are
// leaves.
template <class Fold, PieceClass H> int match_fixed(const Compiled &c, const byte *s, std::size_t n) {
    return n == c.len && piece_ok<Fold, H>(c.head, s, c.pattern, n, c.head_literal) ? 1 : 0;
}

template <class Fold, PieceClass H, PieceClass T> int match_ends(const Compiled &c, const byte *s, std::size_t n) {
    return ends_ok<Fold, H, T>(c, s, n) ? 1 : 0;
}

// Each segment at its leftmost place, as place_short does, from the masks
// of the kept bytes.
template <class Fold> bool place_kept(const KeptMiddle &kept, const byte *text, std::size_t n) {
    std::uint64_t places[4];
    ShortText(text, n).places4<Fold>(kept.want, kept.letters, places);
    std::uint64_t starts = ~std::uint64_t{0};
    for (std::size_t j = 0, first = 0, pos = 0; j < kept.len; ++j) {
        if (kept.element[j] != kAnyByte)
            starts &= places[kept.element[j]] >> (j - first);
        if (((kept.ends >> j) & 1) == 0)
            continue;
        const std::size_t len = j - first + 1;
        if (n - pos < len)
            return false;
        starts &= ~low_places(pos) & low_places(n - len + 1);
        if (starts == 0)
            return false;
        pos = lowest_bit64(starts) + len;
        starts = ~std::uint64_t{0};
        first = j + 1;
    }
    return true;
}

// The middle segments in the subject's text between head and tail. A short
// text has its segments placed with position masks, whatever their number;
// a longer one keeps the plan of a single segment.
template <class Fold> STRMATCH_NOINLINE int match_segments(const Compiled &c, const byte *text, std::size_t n) {
    const byte *tail = c.pattern + c.len - c.tail_len;
    const byte *segment = skip_stars(c.pattern + c.head_len, tail);
    if (n <= kShortText && c.kept.len != 0)
        return place_kept<Fold>(c.kept, text, n) ? 1 : 0;
    if (c.shape == Shape::OneSegment)
        return find_planned<Fold>(text, n, segment, c.segment) != npos ? 1 : 0;
    return place_segments<Fold>(text, n, segment, tail) ? 1 : 0;
}

template <class Fold, PieceClass H, PieceClass T> int match_middle(const Compiled &c, const byte *s, std::size_t n) {
    if (!ends_ok<Fold, H, T>(c, s, n))
        return 0;
    return match_segments<Fold>(c, s + c.head_len, n - c.ends_len);
}

constexpr PieceClass class_at(std::size_t i) { return static_cast<PieceClass>(i); }

template <class Fold, std::size_t... I>
constexpr std::array<Exec, sizeof...(I)> fixed_execs(std::index_sequence<I...>) {
    return {{&match_fixed<Fold, class_at(I)>...}};
}

template <class Fold, std::size_t... I> constexpr std::array<Exec, sizeof...(I)> ends_execs(std::index_sequence<I...>) {
    return {{&match_ends<Fold, class_at(I / kPieceClasses), class_at(I % kPieceClasses)>...}};
}

template <class Fold, std::size_t... I>
constexpr std::array<Exec, sizeof...(I)> middle_execs(std::index_sequence<I...>) {
    return {{&match_middle<Fold, class_at(I / kPieceClasses), class_at(I % kPieceClasses)>...}};
}

// The function that matches the shape, with the head and tail read as their
// classes say.
template <class Fold> Exec choose_exec(Shape shape, PieceClass head, PieceClass tail) {
    static constexpr auto fixed = fixed_execs<Fold>(std::make_index_sequence<kPieceClasses>());
    static constexpr auto ends = ends_execs<Fold>(std::make_index_sequence<kPieceClasses * kPieceClasses>());
    static constexpr auto middle = middle_execs<Fold>(std::make_index_sequence<kPieceClasses * kPieceClasses>());
    const std::size_t pair = static_cast<std::size_t>(head) * kPieceClasses + static_cast<std::size_t>(tail);
    switch (shape) {
    case Shape::Unusable:
    case Shape::Dialect: // set by strmatch_compile itself
        break;
    case Shape::Anything:
        return match_anything;
    case Shape::Fixed:
        return fixed[static_cast<std::size_t>(head)];
    case Shape::Ends:
        return ends[pair];
    case Shape::OneSegment:
    case Shape::General:
        return middle[pair];
    }
    return match_nothing;
}

// The kept middle of segment[0, tail), or one of length 0 when it holds more
// than kKeptElements elements or four different literal bytes.
template <class Fold> void keep_middle(const byte *segment, const byte *tail, KeptMiddle &kept) {
    // Written in place: a copy of bytes just stored, read back as words,
    // would cost more than the whole analysis.
    kept.len = 0;
    kept.ends = 0;
    kept.letters = 0;
    std::size_t bytes = 0;
    byte seen[4] = {};
    for (const byte *p = segment; p != tail; ++p) {
        if (*p == '*') {
            if (p[-1] != '*')
                kept.ends = static_cast<byte>(kept.ends | 1u << (kept.len - 1));
            continue;
        }
        byte index = kAnyByte;
        if (*p != '?') {
            const byte want = Fold::fold(*p);
            index = 0;
            while (index < bytes && seen[index] != want)
                ++index;
            if (index == 4) {
                kept.len = 0;
                return;
            }
            if (index == bytes)
                seen[bytes++] = want;
        }
        if (kept.len == kKeptElements) {
            kept.len = 0;
            return;
        }
        kept.element[kept.len++] = index;
    }
    for (std::size_t k = 0; k < 4; ++k) {
        // Unused places repeat the first byte: they are tested, never read.
        const byte want = k < bytes ? seen[k] : seen[0];
        kept.want[k] = kOnes * want;
        if (Fold::kFolds && static_cast<byte>(want - 'A') < 26)
            kept.letters = static_cast<byte>(kept.letters | 1u << k);
    }
}

bool holds_wildcard(const byte *p, std::size_t len) { return std::memchr(p, '?', len) != nullptr; }

template <class Fold> void analyse(Compiled &c) {
    const byte *p = c.pattern;
    const void *star = std::memchr(p, '*', c.len);
    c.head_len = star != nullptr ? static_cast<std::size_t>(static_cast<const byte *>(star) - p) : c.len;
    const std::size_t tail_start = star != nullptr ? last_star(p, c.len) + 1 : c.len;
    c.tail_len = c.len - tail_start;
    c.ends_len = c.head_len + c.tail_len;
    const PieceClass head = piece_class(p, c.head_len);
    const PieceClass tail = piece_class(p + tail_start, c.tail_len);
    make_piece_words<Fold>(p, c.head_len, head, c.head);
    make_piece_words<Fold>(p + tail_start, c.tail_len, tail, c.tail);
    c.head_literal = !holds_wildcard(p, c.head_len);
    c.tail_literal = !holds_wildcard(p + tail_start, c.tail_len);
    c.kept.len = 0;
    if (star == nullptr) {
        c.shape = Shape::Fixed;
    } else {
        const byte *tail_at = p + tail_start;
        const byte *segment = skip_stars(p + c.head_len, tail_at);
        if (segment == tail_at) {
            c.shape = c.ends_len == 0 ? Shape::Anything : Shape::Ends;
        } else {
            const std::size_t len = segment_length(segment, tail_at);
            c.shape = skip_stars(segment + len, tail_at) == tail_at ? Shape::OneSegment : Shape::General;
            if (c.shape == Shape::OneSegment)
                c.segment = plan_segment<Fold>(segment, len);
            keep_middle<Fold>(segment, tail_at, c.kept);
        }
    }
    c.exec = choose_exec<Fold>(c.shape, head, tail);
}

} // namespace
} // namespace strmatch_detail

using namespace strmatch_detail;

STRMATCH_API int strmatch_compile(strmatch_pattern *compiled, const char *pattern, std::size_t len,
                                  unsigned flags) noexcept {
    // Every field is set below or by analyse; clearing all 256 bytes first
    // would cost more than the rest of a short pattern's analysis.
    Compiled *c = new (compiled->private_.bytes) Compiled;
    c->exec = match_nothing;
    c->shape = Shape::Unusable;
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
    if (static_cast<Shape>(compiled->private_.bytes[0]) == Shape::Dialect) {
        const DialectForm &f =
            *std::launder(reinterpret_cast<const DialectForm *>(compiled->private_.bytes + kDialectAt));
        const int decided = f.search_only ? -1 : dialect_ends_decide(f, sized_bytes(subject), len);
        return decided >= 0 ? decided : dialect_exec(f, subject, len);
    }
    const Compiled &c = *std::launder(reinterpret_cast<const Compiled *>(compiled->private_.bytes));
    // Storage never compiled, if zeroed, matches nothing too.
    return c.exec != nullptr ? c.exec(c, sized_bytes(subject), len) : 0;
}
