// Compiled patterns: the analysis that every call of strnmatch does again
// (where the head ends, where the tail starts, what shape the pattern has,
// and the search plan of a single middle segment) done once, kept in the
// caller's storage and reused by every match.
#include <strmatch/match.h>

#include "braces/braces.h"
#include "core/api.h"
#include "dialect/dialect.h"
#include "dialect/plain_pieces.h"
#include "plain/algorithm.h"
#include "plain/kept_middle.h"
#include "plain/piece.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

namespace strmatch_detail {
namespace {

enum class Shape : unsigned char {
    Unusable = 0,  // never compiled, or compiled with bad flags
    Fixed,         // no star: a length check and a compare
    Anything,      // stars only: matches every subject, reads nothing
    Ends,          // head*tail: a compare at each end
    OneSegment,    // head*segment*tail: the ends and one search
    General,       // more middle segments, each placed in turn
    Braces,        // brace alternation: see braces/braces.h
    Dialect,       // bracket expressions, escapes or path rules: see dialect/dialect.h
    DialectSearch, // the dialect's "*x*", one element sought in one scan: no first or last byte to test
};

struct Compiled;

// A pattern's match, chosen when it is compiled: its shape's where it is a
// plain pattern, else that of the form the storage holds (match_pieces,
// match_last_set, match_dialect, match_braces). strmatch_exec jumps to it,
// after one test of the shape, for the dialect's tests of the first and last
// bytes, which it makes inline: no other form's test stands on the way, so
// that the plain form's is a few instructions in one fetch block, and each
// form's code starts where its exec does. Zeroed storage has a null exec.
using Exec = int (*)(const Compiled &, const byte *, std::size_t);

// The shape and the exec come first: a dialect or a braced pattern's form
// takes the storage after them instead of the other fields.
struct Compiled {
    Shape shape;
    // Plain pieces (dialect/plain_pieces.h), matched by match_pieces or
    // match_last_set: the fields below describe the pattern's last
    // component, which starts last_component bytes into it, and
    // component_exec is that component's match; `rules` say how the
    // dialect's flags apply (see PieceRule), and whether every subject must
    // start with `first` and end with `last` (folded under ICASE). Before a
    // last bracket expression `last` is the byte before it too (see
    // compile_last_set).
    unsigned char rules;
    byte first;
    byte literals; // kHeadLiteral, kTailLiteral: a head or tail longer than a word piece holds no '?'
    std::uint16_t last_component;
    byte last;
    byte slashes; // PieceRule::StarComponents: the '/'s before the last component
    Exec exec;
    Exec middle;         // the middle's match, given the text between head and tail (see compile_last_set)
    Exec component_exec; // plain pieces: the last component's match
    const byte *pattern;
    std::size_t len;
    std::size_t head_len; // the elements before the first star
    std::size_t tail_len; // the elements after the last star
    std::size_t ends_len; // head_len + tail_len: the shortest subject that may match
    PieceWords head;
    PieceWords tail;
    union {
        SegmentPlan segment{}; // the plan of the only middle segment
        ByteSet last_set;      // plain pieces then a set, which have no middle: the bytes that the set takes
    };
    KeptMiddle kept;
};

constexpr byte kHeadLiteral = 1, kTailLiteral = 2;

static_assert(sizeof(Compiled) <= sizeof(strmatch_pattern::private_), "the compiled form outgrew its storage");
static_assert(alignof(Compiled) <= alignof(strmatch_pattern), "the compiled form needs a stricter alignment");

static_assert(offsetof(Compiled, exec) + sizeof(Exec) <= kDialectAt, "the dialect form must follow the exec");
static_assert(kDialectAt + kDialectFormSize <= sizeof(strmatch_pattern::private_), "no room for the dialect form");
static_assert(kDialectAt % alignof(void *) == 0, "the dialect form needs a pointer's alignment");

// A braced pattern's form takes the storage after the shape and the exec,
// which leads to it: the plain and the dialect shapes pay nothing for it.
constexpr std::size_t kBracesAt = 2 * sizeof(void *);
static_assert(offsetof(Compiled, exec) + sizeof(Exec) <= kBracesAt, "the braced form must follow the exec");
static_assert(kBracesAt + sizeof(BracesForm) <= sizeof(strmatch_pattern::private_), "no room for the braced form");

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
    return n >= c.ends_len && piece_ok<Fold, H>(c.head, s, c.pattern, c.head_len, (c.literals & kHeadLiteral) != 0) &&
           piece_ok<Fold, T>(c.tail, s + n - c.tail_len, c.pattern + c.len - c.tail_len, c.tail_len,
                             (c.literals & kTailLiteral) != 0);
}

int match_nothing(const Compiled &, const byte *, std::size_t) { return 0; }

int match_braces(const Compiled &c, const byte *s, std::size_t n) {
    const unsigned char *storage = reinterpret_cast<const unsigned char *>(&c);
    const BracesForm &f = *std::launder(reinterpret_cast<const BracesForm *>(storage + kBracesAt));
    return braces_exec(f, reinterpret_cast<const char *>(s), n);
}

int match_anything(const Compiled &, const byte *, std::size_t) { return 1; }

// The execs of the forms other than the plain one start a cache line
// (STRMATCH_LINE_ALIGNED), as strmatch_exec does: their first tests then
// sit in one fetch block, wherever a change elsewhere moves them.

// The dialect's form, which follows the exec in the storage: where the
// tests of the subject's first and last bytes in strmatch_exec did not
// decide, and "*x*".
const DialectForm &dialect_form(const Compiled &c) {
    const unsigned char *storage = reinterpret_cast<const unsigned char *>(&c);
    return *std::launder(reinterpret_cast<const DialectForm *>(storage + kDialectAt));
}

STRMATCH_LINE_ALIGNED int match_dialect(const Compiled &c, const byte *s, std::size_t n) {
    return dialect_exec_past_ends(dialect_form(c), s, n);
}

STRMATCH_LINE_ALIGNED int match_dialect_search(const Compiled &c, const byte *s, std::size_t n) {
    return dialect_search(dialect_form(c), s, n) ? 1 : 0;
}

// Every shape with pieces has one function per way of reading its head and
// its tail, so that each does only its own test and the common ones are
// leaves.
template <class Fold, PieceClass H>
STRMATCH_LINE_ALIGNED int match_fixed(const Compiled &c, const byte *s, std::size_t n) {
    return n == c.len && piece_ok<Fold, H>(c.head, s, c.pattern, n, (c.literals & kHeadLiteral) != 0) ? 1 : 0;
}

template <class Fold, PieceClass H, PieceClass T>
STRMATCH_LINE_ALIGNED int match_ends(const Compiled &c, const byte *s, std::size_t n) {
    return ends_ok<Fold, H, T>(c, s, n) ? 1 : 0;
}

// The middle segments in the subject's text between head and tail, when
// they are not kept or the text is too long for position masks.
template <class Fold> STRMATCH_NOINLINE int search_middle(const Compiled &c, const byte *text, std::size_t n) {
    const byte *tail = c.pattern + c.len - c.tail_len;
    const byte *segment = skip_stars(c.pattern + c.head_len, tail);
    if (c.shape == Shape::OneSegment)
        return find_planned<Fold>(text, n, segment, c.segment) != npos ? 1 : 0;
    return place_segments<Fold>(text, n, segment, tail) ? 1 : 0;
}

// The kept middle in a short text, by position masks; a longer one is
// searched. A pattern with neither head nor tail has this as its exec.
// Blocks is the fold of the text's blocks: Fold, or LetterFold when every
// byte of the middle is a letter.
template <class Fold, class Blocks, KeptKind Kind, std::size_t Bytes>
int place_kept(const Compiled &c, const byte *text, std::size_t n) {
    if (n > kShortText)
        return search_middle<Fold>(c, text, n);
    return kept_fits<Blocks, Kind, Bytes>(c.kept, text, n) ? 1 : 0;
}

template <class Fold, PieceClass H, PieceClass T>
STRMATCH_LINE_ALIGNED int match_middle(const Compiled &c, const byte *s, std::size_t n) {
    if (!ends_ok<Fold, H, T>(c, s, n))
        return 0;
    return c.middle(c, s + c.head_len, n - c.ends_len);
}

template <class Fold, class Blocks, KeptKind Kind, std::size_t... B>
constexpr std::array<Exec, sizeof...(B)> kept_execs(std::index_sequence<B...>) {
    return {{&place_kept<Fold, Blocks, Kind, B>...}};
}

template <class Fold, class Blocks> Exec choose_kept(const KeptMiddle &kept) {
    constexpr auto tests = std::make_index_sequence<kKeptBytes + 1>();
    static constexpr auto segment = kept_execs<Fold, Blocks, KeptKind::Segment>(tests);
    static constexpr auto chain = kept_execs<Fold, Blocks, KeptKind::Chain>(tests);
    static constexpr auto segments = kept_execs<Fold, Blocks, KeptKind::Segments>(tests);
    switch (kept.kind) {
    case KeptKind::None:
        break;
    case KeptKind::Segment:
        return segment[kept.bytes];
    case KeptKind::Chain:
        return chain[kept.bytes];
    case KeptKind::Segments:
        return segments[kept.bytes];
    }
    return search_middle<Fold>;
}

// The match of the middle: by position masks on short texts where it is
// kept, with only as many byte tests as it has different bytes.
template <class Fold> Exec choose_middle(const KeptMiddle &kept) {
    using Letters = std::conditional_t<Fold::kFolds, LetterFold, Fold>;
    if (kept.kind == KeptKind::None) // the rest of the kept form is not written
        return search_middle<Fold>;
    return Fold::kFolds && kept.only_letters ? choose_kept<Fold, Letters>(kept) : choose_kept<Fold, Fold>(kept);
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
    case Shape::Unusable: // set by strmatch_compile itself
    case Shape::Braces:
    case Shape::Dialect:
    case Shape::DialectSearch:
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
    // Only a piece too long for words is read from the pattern itself.
    const bool head_literal = head == PieceClass::Long && !holds_wildcard(p, c.head_len);
    const bool tail_literal = tail == PieceClass::Long && !holds_wildcard(p + tail_start, c.tail_len);
    c.literals = static_cast<byte>((head_literal ? kHeadLiteral : 0) | (tail_literal ? kTailLiteral : 0));
    c.kept.kind = KeptKind::None;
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
            c.middle = choose_middle<Fold>(c.kept);
        }
    }
    // Without head or tail, the middle's match is the whole match.
    const bool searches = c.shape == Shape::OneSegment || c.shape == Shape::General;
    c.exec = searches && c.ends_len == 0 ? c.middle : choose_exec<Fold>(c.shape, head, tail);
}

void compile_plain(Compiled &c, const byte *pattern, std::size_t len, bool icase) {
    c.pattern = pattern;
    c.len = len;
    if (icase)
        analyse<AsciiFold>(c);
    else
        analyse<ExactFold>(c);
}

// The rule a pattern of plain pieces takes (dialect/plain_pieces.h), for
// its flags and the '/'s it holds, chosen when it is compiled.
enum class PieceRule : unsigned char { LeadingPeriod, OneComponent, Components, StarComponents };

// Compiled::rules: the rule, PERIOD and LEADING_DIR, and ICASE.
constexpr unsigned char kPeriodRule = 4, kLeadingDirRule = 8, kFoldRule = 16, kPieceRules = 32;
// Not part of the table's index: the first and last bytes are tested before
// the table is read, by the exec that match_pieces makes of them.
constexpr unsigned char kFirstLiteral = 32, kLastLiteral = 64;
// match_last_set's form: the pieces end with a literal byte, `last`, which
// the subject's last byte but one must be.
constexpr unsigned char kBeforeLiteral = 128;

constexpr PieceRule rule_of(unsigned char rules) { return static_cast<PieceRule>(rules & 3); }

// The plain matcher decides each piece, the last component by its compiled
// form, whose exec is c.component_exec.
template <class Fold, unsigned char Rules> int match_plain_pieces(const Compiled &c, const byte *s, std::size_t n) {
    constexpr bool period = (Rules & kPeriodRule) != 0;
    const auto last_match = [&c](const byte *x, std::size_t xn) { return c.component_exec(c, x, xn) != 0; };
    // The table holds every value of the rules byte, StarComponents with
    // the flags it is never compiled with among them.
    constexpr PieceRule rule = rule_of(Rules);
    if (rule == PieceRule::LeadingPeriod)
        return leading_period_match(s, n, c.pattern, c.len, last_match) ? 1 : 0;
    if (rule == PieceRule::OneComponent)
        return one_component_match(s, n, c.pattern, c.len, period, last_match) ? 1 : 0;
    if (rule == PieceRule::StarComponents) {
        // A last component of stars only ("*/*") takes any: no call for it.
        const auto last_takes = [&c, &last_match](const byte *x, std::size_t xn) {
            return c.shape == Shape::Anything || last_match(x, xn);
        };
        return star_components_match(s, n, c.pattern, c.len, c.slashes, period, last_takes) ? 1 : 0;
    }
    const auto plain_match = [](const byte *x, std::size_t xn, const byte *q, std::size_t qn) {
        return match_sized<Fold>(x, xn, q, qn) != 0;
    };
    Dialect d;
    d.icase = Fold::kFolds;
    d.pathname = true;
    d.period = period;
    d.leading_dir = (Rules & kLeadingDirRule) != 0;
    return components_match(s, n, c.pattern - c.last_component, c.len + c.last_component, c.last_component, d,
                            plain_match, last_match)
               ? 1
               : 0;
}

template <unsigned char Rules> constexpr Exec piece_exec() {
    return (Rules & kFoldRule) != 0 ? &match_plain_pieces<AsciiFold, Rules> : &match_plain_pieces<ExactFold, Rules>;
}

template <std::size_t... R> constexpr std::array<Exec, sizeof...(R)> piece_execs(std::index_sequence<R...>) {
    return {{piece_exec<static_cast<unsigned char>(R)>()...}};
}

constexpr auto kPieceExecs = piece_execs(std::make_index_sequence<kPieceRules>());

// The first and last bytes tested first, as the dialect's form tests its
// first and last elements; then the rule. One function for each way of
// testing them, chosen when the pattern is compiled, so that the common
// subject, refused by its first or last byte, meets no other test.
template <class Fold, bool First, bool Last>
STRMATCH_LINE_ALIGNED int match_pieces(const Compiled &c, const byte *s, std::size_t n) {
    if (First && (n == 0 || !Fold::same(s[0], c.first)))
        return 0;
    if (Last && (n == 0 || !Fold::same(s[n - 1], c.last)))
        return 0;
    return kPieceExecs[c.rules & (kPieceRules - 1)](c, s, n);
}

template <class Fold> Exec pieces_exec_of(bool first, bool last) {
    if (first)
        return last ? &match_pieces<Fold, true, true> : &match_pieces<Fold, true, false>;
    return last ? &match_pieces<Fold, false, true> : &match_pieces<Fold, false, false>;
}

Exec pieces_exec(unsigned char rules) {
    const bool first = (rules & kFirstLiteral) != 0, last = (rules & kLastLiteral) != 0;
    return (rules & kFoldRule) != 0 ? pieces_exec_of<AsciiFold>(first, last) : pieces_exec_of<ExactFold>(first, last);
}

// A dialect pattern without dialect elements is compiled as a plain one,
// its last component where PATHNAME cuts it; false for any other.
bool compile_plain_pieces(Compiled &c, const char *pattern, std::size_t len, unsigned flags) {
    const byte *p = sized_bytes(pattern);
    const Dialect d = dialect_of(flags);
    const PlainPieces pieces = plain_pieces(p, len, d);
    if (!pieces.plain || pieces.last_component > UINT16_MAX) // a last '/' that far in: the dialect's form
        return false;
    compile_plain(c, p + pieces.last_component, len - pieces.last_component, d.icase);
    if (!d.pathname && !(d.period && len > 0 && is_wildcard(p[0])))
        return true; // the flags change nothing here: a plain form
    c.component_exec = c.exec;
    c.last_component = static_cast<std::uint16_t>(pieces.last_component);
    // Components of stars only before the last, a few of them, are counted
    // rather than matched.
    const std::size_t star_slashes = d.pathname && !d.leading_dir && pieces.last_component != 0
                                         ? star_components_before(p, pieces.last_component)
                                         : 0;
    const PieceRule rule = !d.pathname                                      ? PieceRule::LeadingPeriod
                           : pieces.last_component == 0 && !d.leading_dir   ? PieceRule::OneComponent
                           : star_slashes != 0 && star_slashes <= UINT8_MAX ? PieceRule::StarComponents
                                                                            : PieceRule::Components;
    c.slashes = static_cast<byte>(rule == PieceRule::StarComponents ? star_slashes : 0);
    // Components decide late: their first literal byte is tested before the
    // table is read (the other rules' plain forms test it themselves), and
    // so is the last one of any rule but PERIOD's alone, where without
    // LEADING_DIR the match ends with the subject.
    const bool first_literal = rule == PieceRule::Components && len > 0 && !is_wildcard(p[0]);
    const bool last_literal = rule != PieceRule::LeadingPeriod && !d.leading_dir && len > 0 && !is_wildcard(p[len - 1]);
    c.first = first_literal ? p[0] : 0;
    c.last = last_literal ? p[len - 1] : 0;
    c.rules = static_cast<unsigned char>(static_cast<unsigned char>(rule) | (d.period ? kPeriodRule : 0) |
                                         (d.leading_dir ? kLeadingDirRule : 0) | (d.icase ? kFoldRule : 0) |
                                         (first_literal ? kFirstLiteral : 0) | (last_literal ? kLastLiteral : 0));
    c.exec = pieces_exec(c.rules);
    return true;
}

// Whether the subject's last byte is in the set and, where the pieces end
// with a literal byte (Before), the one before it is that byte: both
// tested together, which decides most subjects.
// Computed without a branch on the bytes: where that is the whole match,
// a subject costs no mispredicted branch either.
template <class Fold, bool Before> STRMATCH_INLINE int last_two_pass(const Compiled &c, const byte *s, std::size_t n) {
    if (n < (Before ? 2u : 1u))
        return 0;
    const byte last = s[n - 1];
    const int in_set = static_cast<int>((c.last_set.word(last) >> (last & 63)) & 1u);
    return Before ? in_set & static_cast<int>(Fold::fold(s[n - 2]) == c.last) : in_set;
}

// Then the pieces before the set's byte: by their plain form, kept as
// c.middle, where the flags left them one (and none where they are a star
// and that byte: Decides)... These start a cache line too: "*.[ch]" is a
// call of a few nanoseconds, which a fetch block more or less shows in.
template <class Fold, bool Before, bool Decides>
STRMATCH_LINE_ALIGNED int match_plain_last_set(const Compiled &c, const byte *s, std::size_t n) {
    const int pass = last_two_pass<Fold, Before>(c, s, n);
    if (Decides)
        return pass;
    return pass != 0 ? c.middle(c, s, n - 1) : 0;
}

// ...and by the rules of their plain pieces otherwise, their match_pieces
// kept as c.middle too.
STRMATCH_LINE_ALIGNED int match_last_set(const Compiled &c, const byte *s, std::size_t n) {
    const bool icase = (c.rules & kFoldRule) != 0;
    const int pass = (c.rules & kBeforeLiteral) != 0
                         ? (icase ? last_two_pass<AsciiFold, true>(c, s, n) : last_two_pass<ExactFold, true>(c, s, n))
                         : last_two_pass<ExactFold, false>(c, s, n);
    return pass != 0 ? c.middle(c, s, n - 1) : 0;
}

template <class Fold> Exec plain_last_set_exec(bool before, bool decides) {
    if (decides)
        return &match_plain_last_set<Fold, true, true>;
    return before ? &match_plain_last_set<Fold, true, false> : &match_plain_last_set<Fold, false, false>;
}

// Plain pieces then one bracket expression, such as "*.[ch]": the bracket
// takes the subject's last byte, tested in its set, and the pieces the
// rest, in the form they compile to. That reading is the dialect's where
// the bracket's place is known to be the last byte (not under LEADING_DIR,
// where a '/' may end the match), and where PERIOD's rule has nothing to
// refuse there (the set holds no '.').
bool compile_last_set(Compiled &c, const char *pattern, std::size_t len, unsigned flags) {
    const byte *p = sized_bytes(pattern);
    const Dialect d = dialect_of(flags);
    const void *open = std::memchr(p, '[', len);
    if (!d.classes || d.leading_dir || open == nullptr)
        return false;
    const std::size_t at = static_cast<std::size_t>(static_cast<const byte *>(open) - p);
    UnclosedBrackets unclosed(p + len, d.escape);
    const Element e = read_element(p + at, p + len, d, unclosed);
    if (e.kind != ElementKind::Set || e.next != p + len || (d.period && e.set.has('.')) ||
        !compile_plain_pieces(c, pattern, at, flags))
        return false;
    if (c.shape == Shape::OneSegment || c.shape == Shape::General)
        return false; // the set would take the middle's room
    c.last_set = e.set;
    // The byte before the set, where the pieces end with a literal one, is
    // their last literal byte: `last`, as the rules' own test of it reads
    // it too.
    const bool before = at > 0 && !is_wildcard(p[at - 1]);
    if (before)
        c.last = d.icase ? AsciiFold::fold(p[at - 1]) : p[at - 1];
    const bool decides = before && c.rules == 0 && c.shape == Shape::Ends && c.ends_len == 1 && c.tail_len == 1;
    if (c.rules != 0) {
        c.rules = static_cast<unsigned char>(c.rules | (before ? kBeforeLiteral : 0));
        c.middle = c.exec; // the pieces' match, in the place that a form without a middle leaves free
        c.exec = match_last_set;
        return true;
    }
    // Where the flags leave the pieces a plain form, the set's test is
    // that form's exec, which strmatch_exec jumps to as it does for any
    // plain pattern, and the pieces' own is kept in the middle's place,
    // which a form without a middle leaves free.
    c.middle = c.exec;
    c.exec =
        d.icase ? plain_last_set_exec<AsciiFold>(before, decides) : plain_last_set_exec<ExactFold>(before, decides);
    return true;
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
    c->rules = 0;
    c->shape = Shape::Unusable;
    if ((flags & ~(STRMATCH_ICASE | kDialectFlags | STRMATCH_BRACES)) != 0)
        return -1; // left Unusable
    // The one place where a compiled pattern is routed to an engine. A
    // pattern with braces goes to the braced form, which no other shape
    // can match without expanding it; one whose braces are all ordinary
    // bytes is that same pattern without the flag, and gets the form it
    // gets today, so that the flag costs it nothing.
    if ((flags & STRMATCH_BRACES) != 0) {
        if (has_braces(pattern, len, flags)) {
            if (!braces_compile(compiled->private_.bytes + kBracesAt, pattern, len, flags))
                return -1; // left Unusable: its match would take too much stack
            c->shape = Shape::Braces;
            c->exec = match_braces;
            return 0;
        }
        flags &= ~STRMATCH_BRACES;
    }
    if ((flags & kDialectFlags) != 0 &&
        (compile_plain_pieces(*c, pattern, len, flags) || compile_last_set(*c, pattern, len, flags)))
        return 0;
    if ((flags & kDialectFlags) != 0) {
        dialect_compile(compiled->private_.bytes + kDialectAt, pattern, len, flags);
        const bool search = dialect_form(*c).search_only;
        c->shape = search ? Shape::DialectSearch : Shape::Dialect;
        c->exec = search ? match_dialect_search : match_dialect;
        return 0;
    }
    compile_plain(*c, sized_bytes(pattern), len, (flags & STRMATCH_ICASE) != 0);
    return 0;
}

STRMATCH_API STRMATCH_LINE_ALIGNED int strmatch_exec(const strmatch_pattern *compiled, const char *subject,
                                                     std::size_t len) noexcept {
    const Compiled &c = *std::launder(reinterpret_cast<const Compiled *>(compiled->private_.bytes));
    // The dialect's tests of the first and last bytes, which decide most
    // subjects, cost no call; the plain form's way is the one not taken.
    if (c.shape == Shape::Dialect) {
        const int decided = dialect_ends_decide(dialect_form(c), sized_bytes(subject), len);
        if (decided >= 0)
            return decided;
    }
    // Storage never compiled, if zeroed, matches nothing too.
    return c.exec != nullptr ? c.exec(c, sized_bytes(subject), len) : 0;
}
