// The dialect entry points: strmatch_fnmatch, and the compiled form of a
// pattern with any flag beyond STRMATCH_ICASE.
#include "dialect/dialect.h"

#include "core/api.h"
#include "dialect/globstar.h"
#include "dialect/plain_pieces.h"
#include "dialect/terminated.h"
#include <strmatch/fnmatch_compat.h>

#include <cstring>
#include <new>

namespace strmatch_detail {
namespace {

bool dialect_matches(const byte *s, std::size_t n, const byte *p, std::size_t m, const Dialect &d) {
    return d.globstar ? globstar_match(s, n, p, m, d) : dialect_match_flat(s, n, p, m, d);
}

// The bytes that element e takes, standing at a leading place or not.
ByteSet taken_by(const Element &e, bool leading, const Dialect &d) {
    ByteSet taken{};
    for (unsigned b = 0; b < 256; ++b)
        if (element_takes(e, static_cast<byte>(b), leading, d))
            taken.add(static_cast<byte>(b));
    return taken;
}

// Most subjects fail on their first or their last byte: the bytes that the
// pattern's first element takes at the start and its last one at the end,
// where those are not stars, are kept as sets and tested before anything
// else. The last one's set is a superset (a leading place is not assumed),
// and a match that may stop before a '/' has no last byte to test.
void plan_ends(DialectForm &f, UnclosedBrackets &unclosed) {
    const Dialect &d = f.dialect;
    const byte *const end = f.pattern + f.len;
    if (f.len == 0)
        return;
    Element e = read_element(f.pattern, end, d, unclosed);
    const bool first_star = e.kind == ElementKind::Star;
    if (!first_star && !d.globstar) {
        f.filter_first = true;
        f.first = taken_by(e, d.period, d);
    }
    const bool first_then_stars_may_decide = !first_star && e.kind != ElementKind::Slash && !d.pathname;
    bool only_stars_after_first = true;
    std::size_t elements = 1;
    while (e.next != end) {
        e = read_element(e.next, end, d, unclosed);
        ++elements;
        only_stars_after_first = only_stars_after_first && e.kind == ElementKind::Star;
    }
    f.first_decides = f.filter_first && first_then_stars_may_decide && elements > 1 && only_stars_after_first;
    // Under GLOBSTAR a closing '/' ends a component, which an empty subject
    // holds too.
    if (e.kind != ElementKind::Star && !d.leading_dir && elements > 1 &&
        !(d.globstar && e.kind == ElementKind::Slash)) {
        f.filter_last = true;
        f.last = taken_by(e, false, d);
    }
}

// "*x*" (any number of stars on each side) without GLOBSTAR: whether some
// byte of the subject, or under PATHNAME of its only component, or with
// LEADING_DIR of its first, is one that x takes. The set is made once here,
// so that a match is one scan of bit tests, where the flat matcher would
// read the element again and place it as a segment.
void plan_search(DialectForm &f, UnclosedBrackets &unclosed) {
    const Dialect &d = f.dialect;
    const byte *p = f.pattern, *const end = f.pattern + f.len;
    if (d.globstar || p == end || *p != '*')
        return;
    while (p != end && *p == '*')
        ++p;
    if (p == end)
        return;
    const Element e = read_element(p, end, d, unclosed);
    if (e.kind == ElementKind::Star || e.kind == ElementKind::Slash || e.next == end || !only_stars_in(e.next, end))
        return;
    f.search_only = true;
    f.sought = taken_by(e, false, d);
    f.sought_ranged = f.sought_ranges.assign(f.sought);
}

static_assert(sizeof(DialectForm) <= kDialectFormSize, "the dialect form outgrew its storage");

} // namespace

void dialect_compile(void *storage, const char *pattern, std::size_t len, unsigned flags) noexcept {
    DialectForm *f = new (storage) DialectForm{sized_bytes(pattern),
                                               len,
                                               dialect_of(flags),
                                               false,
                                               false,
                                               false,
                                               false,
                                               false,
                                               ByteSet{},
                                               ByteSet{},
                                               ByteSet{},
                                               ByteRanges{}};
    // One pattern, read in order by plan_ends and then again at its first
    // element after the stars by plan_search.
    UnclosedBrackets unclosed(f->pattern + len, f->dialect.escape);
    plan_ends(*f, unclosed);
    plan_search(*f, unclosed);
}

bool dialect_search_reach(const DialectForm &f, const byte *s, std::size_t n) noexcept {
    const Dialect &d = f.dialect;
    if (n == 0 || (d.period && s[0] == '.'))
        return false;
    std::size_t to = n;
    if (d.pathname) {
        const void *slash = std::memchr(s, '/', n);
        if (slash != nullptr) {
            if (!d.leading_dir)
                return false;
            to = static_cast<std::size_t>(static_cast<const byte *>(slash) - s);
        }
    }
    return f.sought_ranged ? f.sought_ranges.any_in(s, to) : f.sought.find_first(s, 0, to) < to;
}

int dialect_exec_past_ends(const DialectForm &f, const byte *s, std::size_t len) noexcept {
    return dialect_matches(s, len, f.pattern, f.len, f.dialect) ? 1 : 0;
}

// Whether c, a byte of the pattern, is a literal that takes only itself
// wherever it stands (with NOESCAPE a backslash is one too, but it is not
// worth a test of the flags here).
inline bool is_plain_literal(char c) { return c != 0 && c != '*' && c != '?' && c != '[' && c != '\\'; }

// Most subjects of a pattern that starts with an ordinary byte differ from
// it in their first byte, and most of the others in the second where that
// is one too ("src/*/*.c" on names that start with an 's'): that costs a
// compare or two here, before anything is set up. Under PATHNAME a '/' is
// such a byte too (it matches only '/'), and under PERIOD a literal is
// matched as ever. The subject's second byte is there to read once its
// first is the pattern's, which is not its NUL.
inline bool differs_at_a_literal_start(const char *pattern, const char *string, int flags) {
    if (pattern == nullptr || string == nullptr || (flags & STRMATCH_FNM_CASEFOLD) != 0)
        return false;
    const char c = pattern[0];
    if (!is_plain_literal(c))
        return false;
    return string[0] != c || (is_plain_literal(pattern[1]) && string[1] != pattern[1]);
}

// Where the pattern starts with a plain bracket expression (pattern[0] is
// '[', neither string a nullptr: the dispatch below has tested that), most
// subjects are decided by their first byte: one that it does not take
// fails, and where only stars follow, the rest is decided here too. That
// costs a read of the expression against one byte, before anything is set
// up; -1 where the general match decides.
inline int first_bracket_decides(const char *pattern, const char *string, int flags) {
    const byte *p = reinterpret_cast<const byte *>(pattern);
    const byte *s = reinterpret_cast<const byte *>(string);
    const byte b = s[0];
    BracketShape shape;
    bool handled;
    const bool taken = plain_bracket_takes<true>(p, nullptr, (flags & STRMATCH_FNM_CASEFOLD) != 0, b, shape, handled);
    if (!handled)
        return -1;
    const bool pathname = (flags & STRMATCH_FNM_PATHNAME) != 0;
    if (b == 0 || !taken || (pathname && b == '/') || ((flags & STRMATCH_FNM_PERIOD) != 0 && b == '.'))
        return STRMATCH_FNM_NOMATCH;
    const byte *rest = shape.next;
    if (*rest != '*' && *rest != 0)
        return -1;
    const bool stars = *rest == '*';
    while (*rest == '*')
        ++rest;
    if (*rest != 0)
        return -1;
    const bool leading_dir = (flags & STRMATCH_FNM_LEADING_DIR) != 0;
    if (!stars)
        return s[1] == 0 || (leading_dir && s[1] == '/') ? 0 : STRMATCH_FNM_NOMATCH;
    // The star takes the rest, under PATHNAME the rest of the component,
    // which with LEADING_DIR may end at a '/'.
    if (!pathname || leading_dir)
        return 0;
    return std::strchr(string + 1, '/') == nullptr ? 0 : STRMATCH_FNM_NOMATCH;
}

namespace {

Dialect fnmatch_dialect(int flags) {
    Dialect d;
    d.classes = true;
    d.escape = (flags & STRMATCH_FNM_NOESCAPE) == 0;
    d.pathname = (flags & STRMATCH_FNM_PATHNAME) != 0;
    d.period = (flags & STRMATCH_FNM_PERIOD) != 0;
    d.leading_dir = (flags & STRMATCH_FNM_LEADING_DIR) != 0;
    d.icase = (flags & STRMATCH_FNM_CASEFOLD) != 0;
    return d;
}

int fnmatch_answer(bool matched) { return matched ? 0 : STRMATCH_FNM_NOMATCH; }

// Whether the pattern p, which starts with a star, holds no other star
// after that first run of them.
inline bool no_star_after_the_first(const byte *p) {
    while (*p == '*')
        ++p;
    return std::strchr(reinterpret_cast<const char *>(p), '*') == nullptr;
}

// The general match, the NUL-terminated one of terminated.h: out of line,
// as the shortcuts before it need a smaller frame. It, each way in below
// that is out of line and strmatch_fnmatch start a cache line
// (STRMATCH_LINE_ALIGNED): the calls of a few nanoseconds that they make
// moved by up to a tenth when a change elsewhere in the library moved
// their code across fetch blocks.
STRMATCH_NOINLINE STRMATCH_LINE_ALIGNED int fnmatch_in_place(const char *pattern, const char *string, int flags) {
    return fnmatch_answer(terminated_match(sized_bytes(string), sized_bytes(pattern), fnmatch_dialect(flags)));
}

// The ways in after the first byte's test, each out of line but the first,
// which strmatch_fnmatch reaches by a tail call: the subjects that differ
// from a literal start pay for no frame, and each way for its own only.

// A pattern that starts with a bracket expression, neither string a
// nullptr: inline where strmatch_fnmatch is, as most of its subjects are
// decided by a few steps of reading, to which a jump more would add a
// tenth ("[Mm]akefile", "[!.]*").
STRMATCH_INLINE int fnmatch_bracket_first(const char *pattern, const char *string, int flags) {
    const int first = first_bracket_decides(pattern, string, flags);
    return first >= 0 ? first : fnmatch_in_place(pattern, string, flags);
}

// Any other: plain pieces, then a star and a last segment, then the
// in-place match.
STRMATCH_NOINLINE STRMATCH_LINE_ALIGNED int fnmatch_past_the_first_byte(const char *pattern, const char *string,
                                                                        int flags) {
    const byte *p = sized_bytes(pattern), *s = sized_bytes(string);
    const Dialect d = fnmatch_dialect(flags);
    const int plain = fnmatch_plain_pieces(p, s, d);
    if (plain >= 0)
        return fnmatch_answer(plain == 1);
    // A star and then a last segment ("*.[ch]"): that shortcut at once,
    // without the in-place match's reading up to the star.
    if (p[0] == '*' && no_star_after_the_first(p)) {
        const Decided decided = star_then_last_segment(s, TerminatedPlace{p, 0, d.period}, d);
        if (decided != Decided::Open)
            return fnmatch_answer(decided == Decided::Yes);
    }
    return fnmatch_answer(terminated_match(s, p, d));
}

// A star then a bracket expression ("*[0-9]*"): the in-place match at
// once, whose first shortcut is "*x*". The walk of plain pieces would stop
// at the bracket, having read it where it ends the pattern ("*[ch]"), which
// the in-place match's star and last segment decide as soon.
inline bool star_then_bracket_first(const char *pattern) { return pattern[0] == '*' && pattern[1] == '['; }

// The ways in after the flags' test. The bracket expression's is tested
// first, so that the registers it saves are saved on its way only.
inline int fnmatch_dispatch(const char *pattern, const char *string, int flags) {
    const bool both = pattern != nullptr && string != nullptr;
    if (both && pattern[0] == '[')
        return fnmatch_bracket_first(pattern, string, flags);
    if (differs_at_a_literal_start(pattern, string, flags))
        return STRMATCH_FNM_NOMATCH;
    if (both && star_then_bracket_first(pattern))
        return fnmatch_in_place(pattern, string, flags);
    return fnmatch_past_the_first_byte(pattern, string, flags);
}

// A pattern that starts with a star and a '/' ("*/*.py") needs a '/' in
// the subject, which most names lack: one scan for it first. Under
// PATHNAME that star takes the subject's first component, up to that
// '/', which under PERIOD must not start with a '.'; the rest of the
// pattern is then matched against the rest of the subject from a leading
// place, as a whole pattern is, each such component of the pattern
// skipped in turn.
inline bool star_then_slash_first(const char *pattern) { return pattern[0] == '*' && pattern[1] == '/'; }

STRMATCH_NOINLINE STRMATCH_LINE_ALIGNED int fnmatch_star_then_slash_first(const char *pattern, const char *string,
                                                                          int flags) {
    do {
        const char *slash = std::strchr(string, '/');
        if (slash == nullptr)
            return STRMATCH_FNM_NOMATCH;
        if ((flags & STRMATCH_FNM_PATHNAME) == 0)
            break; // a star may take more than the first component
        if ((flags & STRMATCH_FNM_PERIOD) != 0 && string[0] == '.')
            return STRMATCH_FNM_NOMATCH;
        pattern += 2;
        string = slash + 1;
    } while (star_then_slash_first(pattern));
    return fnmatch_dispatch(pattern, string, flags);
}

} // namespace
} // namespace strmatch_detail

using namespace strmatch_detail;

STRMATCH_API STRMATCH_LINE_ALIGNED int strmatch_fnmatch(const char *pattern, const char *string, int flags) noexcept {
    constexpr int kKnown = STRMATCH_FNM_PATHNAME | STRMATCH_FNM_NOESCAPE | STRMATCH_FNM_PERIOD |
                           STRMATCH_FNM_LEADING_DIR | STRMATCH_FNM_CASEFOLD;
    if ((flags & ~kKnown) != 0)
        return -1;
    if (pattern != nullptr && string != nullptr && star_then_slash_first(pattern))
        return fnmatch_star_then_slash_first(pattern, string, flags);
    return fnmatch_dispatch(pattern, string, flags);
}
