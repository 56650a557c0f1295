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
    bool filtered; // the pattern starts with an element that takes one byte of those in `first`
    ByteSet first;
};

// Most subjects fail on the first byte: the bytes that the pattern's first
// element takes there, when it is not a star, are kept as a set.
void plan_first(DialectForm &f) {
    f.filtered = false;
    const Dialect &d = f.dialect;
    if (f.len == 0 || f.pattern[0] == '*' || d.globstar)
        return;
    const Element e = read_element(f.pattern, f.pattern + f.len, d);
    f.first = ByteSet{};
    for (unsigned b = 0; b < 256; ++b)
        if (element_takes(e, static_cast<bracket_byte>(b), d.period, d))
            f.first.add(static_cast<bracket_byte>(b));
    f.filtered = true;
}

static_assert(sizeof(DialectForm) <= kDialectFormSize, "the dialect form outgrew its storage");

const bracket_byte *bytes_of(const char *p) {
    static const bracket_byte kNothing = 0;
    return p != nullptr ? reinterpret_cast<const bracket_byte *>(p) : &kNothing;
}

} // namespace

void dialect_compile(void *storage, const char *pattern, std::size_t len, unsigned flags) noexcept {
    DialectForm *f = new (storage) DialectForm{bytes_of(pattern), len, dialect_of(flags), false, ByteSet{}};
    plan_first(*f);
}

int dialect_exec(const void *storage, const char *subject, std::size_t len) noexcept {
    const DialectForm &f = *std::launder(reinterpret_cast<const DialectForm *>(storage));
    const bracket_byte *s = bytes_of(subject);
    if (f.filtered && (len == 0 || !f.first.has(s[0])))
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
