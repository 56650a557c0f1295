// The dialect entry points: strmatch_fnmatch, and the compiled form of a
// pattern with any flag beyond STRMATCH_ICASE.
#include "dialect.h"

#include "api.h"
#include "fnmatch_compat.h"
#include "globstar.h"

#include <cstring>
#include <new>

namespace strmatch_detail {
namespace {

Dialect dialect_of(unsigned flags) {
    Dialect d;
    d.icase = (flags & STRMATCH_ICASE) != 0;
    d.classes = (flags & STRMATCH_CLASSES) != 0;
    d.escape = (flags & STRMATCH_ESCAPE) != 0;
    d.globstar = (flags & STRMATCH_GLOBSTAR) != 0;
    d.pathname = (flags & STRMATCH_PATHNAME) != 0 || d.globstar;
    d.period = (flags & STRMATCH_PERIOD) != 0;
    d.leading_dir = (flags & STRMATCH_LEADING_DIR) != 0;
    return d;
}

bool dialect_matches(const bracket_byte *s, std::size_t n, const bracket_byte *p, std::size_t m, const Dialect &d) {
    return d.globstar ? globstar_match(s, n, p, m, d) : dialect_match_flat(s, n, p, m, d);
}

struct DialectForm {
    const bracket_byte *pattern;
    std::size_t len;
    Dialect dialect;
    bool filter_first;  // the pattern starts with an element that takes one byte of those in `first`
    bool filter_last;   // and ends with one that takes one byte of those in `last`
    bool first_decides; // one element, then stars only: `first` is the whole answer
    ByteSet first;
    ByteSet last;
};

// The bytes that element e takes, standing at a leading place or not.
ByteSet taken_by(const Element &e, bool leading, const Dialect &d) {
    ByteSet taken{};
    for (unsigned b = 0; b < 256; ++b)
        if (element_takes(e, static_cast<bracket_byte>(b), leading, d))
            taken.add(static_cast<bracket_byte>(b));
    return taken;
}

// Most subjects fail on their first or their last byte: the bytes that the
// pattern's first element takes at the start and its last one at the end,
// where those are not stars, are kept as sets and tested before anything
// else. The last one's set is a superset (a leading place is not assumed),
// and a match that may stop before a '/' has no last byte to test.
void plan_ends(DialectForm &f) {
    const Dialect &d = f.dialect;
    const bracket_byte *const end = f.pattern + f.len;
    if (f.len == 0)
        return;
    Element e = read_element(f.pattern, end, d);
    const bool first_star = e.kind == ElementKind::Star;
    if (!first_star && !d.globstar) {
        f.filter_first = true;
        f.first = taken_by(e, d.period, d);
    }
    const bool first_then_stars_may_decide = !first_star && e.kind != ElementKind::Slash && !d.pathname;
    bool only_stars_after_first = true;
    std::size_t elements = 1;
    while (e.next != end) {
        e = read_element(e.next, end, d);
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

static_assert(sizeof(DialectForm) <= kDialectFormSize, "the dialect form outgrew its storage");

const bracket_byte *bytes_of(const char *p) {
    static const bracket_byte kNothing = 0;
    return p != nullptr ? reinterpret_cast<const bracket_byte *>(p) : &kNothing;
}

} // namespace

void dialect_compile(void *storage, const char *pattern, std::size_t len, unsigned flags) noexcept {
    DialectForm *f =
        new (storage) DialectForm{bytes_of(pattern), len, dialect_of(flags), false, false, false, ByteSet{}, ByteSet{}};
    plan_ends(*f);
}

int dialect_exec(const void *storage, const char *subject, std::size_t len) noexcept {
    const DialectForm &f = *std::launder(reinterpret_cast<const DialectForm *>(storage));
    const bracket_byte *s = bytes_of(subject);
    if (f.filter_first && (len == 0 || !f.first.has(s[0])))
        return 0;
    if (f.first_decides)
        return 1;
    if (f.filter_last && (len == 0 || !f.last.has(s[len - 1])))
        return 0;
    return dialect_matches(s, len, f.pattern, f.len, f.dialect) ? 1 : 0;
}

} // namespace strmatch_detail

using namespace strmatch_detail;

STRMATCH_API int strmatch_fnmatch(const char *pattern, const char *string, int flags) noexcept {
    constexpr int kKnown = STRMATCH_FNM_PATHNAME | STRMATCH_FNM_NOESCAPE | STRMATCH_FNM_PERIOD |
                           STRMATCH_FNM_LEADING_DIR | STRMATCH_FNM_CASEFOLD;
    if ((flags & ~kKnown) != 0)
        return -1;
    Dialect d;
    d.classes = true;
    d.escape = (flags & STRMATCH_FNM_NOESCAPE) == 0;
    d.pathname = (flags & STRMATCH_FNM_PATHNAME) != 0;
    d.period = (flags & STRMATCH_FNM_PERIOD) != 0;
    d.leading_dir = (flags & STRMATCH_FNM_LEADING_DIR) != 0;
    d.icase = (flags & STRMATCH_FNM_CASEFOLD) != 0;
    const bracket_byte *p = bytes_of(pattern);
    const bracket_byte *s = bytes_of(string);
    return dialect_match_flat<true>(s, 0, p, std::strlen(pattern), d) ? 0 : STRMATCH_FNM_NOMATCH;
}
