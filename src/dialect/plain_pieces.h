// Dialect patterns that hold no dialect element: no bracket expression under
// CLASSES, no backslash under ESCAPE, no GLOBSTAR, and LEADING_DIR only with
// PATHNAME. Their literals, '?' and '*' mean what they mean to the plain
// matcher, but for two rules a wildcard may meet:
//
// - PATHNAME: '/' is matched by a literal '/' only. The pattern's '/'s and
//   the subject's then cut both into components, which pair up one to one
//   (with LEADING_DIR the subject may have more after the last pair), and
//   within a component no '/' is left for a wildcard to meet: each pair is
//   a plain match.
// - PERIOD: a '.' at a leading place (the subject's start, and under
//   PATHNAME a component's start) is matched by a literal '.' only. A
//   wildcard that stands at such a place fails on it, a star even where it
//   would take nothing (glibc's rule); a literal there is compared as ever.
//   So one test of the first byte of each component decides that rule.
//
// That is the whole of the difference, so the plain matcher's code runs such
// patterns at its own speed: the compiled form (plain/compiled.cpp) in all
// of the rules below, with the '/'s found a block at a time
// (core/first_byte.h), and strmatch_fnmatch in the shapes that it decides
// faster so (fnmatch_plain_pieces).
#ifndef STRMATCH_DIALECT_PLAIN_PIECES_H
#define STRMATCH_DIALECT_PLAIN_PIECES_H

#include "core/blocks.h"
#include "core/first_byte.h"
#include "core/fold.h"
#include "dialect/elements.h"
#include <strmatch/match.h>

#include <cstring>

namespace strmatch_detail {

struct PlainPieces {
    bool plain = false;             // the pattern holds no dialect element
    std::size_t last_component = 0; // where its last component starts: after its last '/' under PATHNAME, else 0
};

// Whether the byte c at p[i] keeps the pattern one of plain pieces, noting
// a '/' in `found`.
inline bool plain_byte(byte c, std::size_t i, const Dialect &d, PlainPieces &found) {
    if (c > '\\') // most bytes: one test
        return true;
    if ((c == '[' && d.classes) || (c == '\\' && d.escape))
        return false;
    if (c == '/' && d.pathname)
        found.last_component = i + 1;
    return true;
}

inline bool may_be_plain(const Dialect &d) { return !d.globstar && (!d.leading_dir || d.pathname); }

// One walk of p[0, m).
inline PlainPieces plain_pieces(const byte *p, std::size_t m, const Dialect &d) {
    PlainPieces found;
    if (!may_be_plain(d))
        return found;
    for (std::size_t i = 0; i < m; ++i)
        if (!plain_byte(p[i], i, d, found))
            return found;
    found.plain = true;
    return found;
}

inline bool is_wildcard(byte c) { return c == '*' || c == '?'; }

// Whether a component of the pattern, p[0, m), fails on the subject's
// component s[0, n) by PERIOD's rule alone.
inline bool fails_leading_period(const byte *p, std::size_t m, const byte *s, std::size_t n) {
    return m > 0 && n > 0 && s[0] == '.' && is_wildcard(p[0]);
}

STRMATCH_INLINE std::size_t component_length(const byte *s, std::size_t n) { return first_byte(s, n, '/'); }

// Whether the pattern starts with a literal byte that the subject does not.
inline bool differs_at_start(const byte *p, std::size_t m, const byte *s, std::size_t n, bool icase) {
    if (m == 0 || is_wildcard(p[0]))
        return false;
    if (n == 0)
        return true;
    return icase ? !AsciiFold::same(s[0], p[0]) : s[0] != p[0];
}

// Whether the pattern ends with a literal byte (or a '/') that the subject
// does not, where the match is anchored at the subject's end.
inline bool differs_at_end(const byte *p, std::size_t m, const byte *s, std::size_t n, bool icase) {
    if (m == 0 || is_wildcard(p[m - 1]))
        return false;
    if (n == 0)
        return true;
    return icase ? !AsciiFold::same(s[n - 1], p[m - 1]) : s[n - 1] != p[m - 1];
}

// A component that takes any other (an empty one takes only an empty one).
inline bool stars_only(const byte *p, std::size_t m) {
    std::size_t i = 0;
    while (i < m && p[i] == '*')
        ++i;
    return m > 0 && i == m;
}

// The pattern's components before its last, p[0, m) (m > 0, p[m - 1] is
// '/'), against the subject's first ones, each pair by plain_match(s, n, p,
// m) (a component of stars only takes any): where the rest of the subject
// starts (after the '/' that ends the last of them), or npos where a pair
// fails or the subject has too few components.
template <class PlainMatch>
STRMATCH_INLINE std::size_t front_components(const byte *s, std::size_t n, const byte *p, std::size_t m, bool period,
                                             PlainMatch plain_match) {
    std::size_t at = 0;
    while (m > 0) {
        const std::size_t pattern_len = component_length(p, m);
        const std::size_t subject_len = component_length(s + at, n - at);
        if (subject_len == n - at)
            return npos; // no '/' ends this component
        if (period && fails_leading_period(p, pattern_len, s + at, subject_len))
            return npos;
        if (!stars_only(p, pattern_len) && !plain_match(s + at, subject_len, p, pattern_len))
            return npos;
        at += subject_len + 1;
        p += pattern_len + 1;
        m -= pattern_len + 1;
    }
    return at;
}

// The number of '/'s of the pattern's components before its last, p[0, m)
// (p[m - 1] is '/'), where each of them is of stars only ("*/*",
// "*/*/*.py"), and 0 where one is not.
inline std::size_t star_components_before(const byte *p, std::size_t m) {
    std::size_t slashes = 0;
    for (std::size_t at = 0; at < m; ++slashes) {
        const std::size_t len = component_length(p + at, m - at);
        if (!stars_only(p + at, len))
            return 0;
        at += len + 1;
    }
    return slashes;
}

// The rules of a pattern of plain pieces p[0, m) under the dialect d, each
// a whole match of s[0, n): plain_match(s, n, p, m) decides a plain piece,
// last_match(s, n) the pattern's last component, p[last_component, m) (all
// of it without PATHNAME), which the compiled form has compiled.

// Without PATHNAME: PERIOD's rule at the subject's start.
template <class LastMatch>
bool leading_period_match(const byte *s, std::size_t n, const byte *p, std::size_t m, LastMatch last_match) {
    return !fails_leading_period(p, m, s, n) && last_match(s, n);
}

// PATHNAME, no '/' in the pattern, no LEADING_DIR: one component, no '/' in
// the subject. The pattern's end is tried first: it decides most subjects.
template <class LastMatch>
bool one_component_match(const byte *s, std::size_t n, const byte *p, std::size_t m, bool period,
                         LastMatch last_match) {
    return !(period && fails_leading_period(p, m, s, n)) && last_match(s, n) && !holds_byte(s, n, '/');
}

// PATHNAME without LEADING_DIR, `slashes` components of stars only before
// the last, p[0, m): each of those takes any component but one that starts
// with a '.' under PERIOD, so a subject matches when it holds exactly that
// many '/'s and its last component matches the pattern's. One forward pass
// finds them a block at a time: on a path with more '/'s it ends at the one
// too many, on a name at its end.
template <class LastMatch>
STRMATCH_INLINE bool star_components_match(const byte *s, std::size_t n, const byte *p, std::size_t m,
                                           std::size_t slashes, bool period, LastMatch last_match) {
    std::size_t at = 0;
    for (std::size_t k = 0; k < slashes; ++k) {
        const std::size_t len = component_length(s + at, n - at);
        if (len == n - at || (period && len > 0 && s[at] == '.'))
            return false; // too few '/'s, or a '.' that a star may not take
        at += len + 1;
    }
    const std::size_t rest = n - at;
    return !holds_byte(s + at, rest, '/') && !(period && fails_leading_period(p, m, s + at, rest)) &&
           last_match(s + at, rest);
}

// PATHNAME with '/'s in the pattern, or with LEADING_DIR, once the quick
// tests below have passed: out of line, so that the subjects they rule out
// pay for no stack frame. Without LEADING_DIR the subject's last component,
// after its last '/' (at `slash`, npos where the pattern has no '/'),
// pairs with the pattern's last, and is tried first.
template <class PlainMatch, class LastMatch>
STRMATCH_NOINLINE bool placed_components_match(const byte *s, std::size_t n, const byte *p, std::size_t m,
                                               std::size_t last_component, const Dialect &d, std::size_t slash,
                                               PlainMatch plain_match, LastMatch last_match) {
    const byte *last = p + last_component;
    const std::size_t last_len = m - last_component;
    if (!d.leading_dir) {
        const std::size_t rest = slash + 1; // 0 where the pattern has one component
        if ((d.period && fails_leading_period(last, last_len, s + rest, n - rest)) || !last_match(s + rest, n - rest))
            return false;
        return last_component == 0 ? component_length(s, n) == n
                                   : front_components(s, rest, p, last_component, d.period, plain_match) == rest;
    }
    std::size_t at = 0;
    if (last_component != 0) {
        at = front_components(s, n, p, last_component, d.period, plain_match);
        if (at == npos)
            return false;
    }
    const std::size_t len = component_length(s + at, n - at);
    return !(d.period && fails_leading_period(last, last_len, s + at, len)) && last_match(s + at, len);
}

// The same, with quick tests first: the pattern's first byte where it is
// a literal (most subjects of "src/*/*.c"), and without LEADING_DIR its
// last byte (most subjects of "*/*.py"), a last component that starts with
// a star on the whole subject, and the subject's last '/', which must be
// there where the pattern has one. Such a component, which its star
// leaves free to take more, matches the whole subject if it matches the
// subject's last component: that test needs no '/' found first.
template <class PlainMatch, class LastMatch>
STRMATCH_INLINE bool components_match(const byte *s, std::size_t n, const byte *p, std::size_t m,
                                      std::size_t last_component, const Dialect &d, PlainMatch plain_match,
                                      LastMatch last_match) {
    if (differs_at_start(p, m, s, n, d.icase))
        return false;
    std::size_t slash = npos;
    if (!d.leading_dir && last_component != 0) {
        const byte *last = p + last_component;
        const std::size_t last_len = m - last_component;
        if (differs_at_end(p, m, s, n, d.icase) ||
            (last_len > 0 && last[0] == '*' && !stars_only(last, last_len) && !last_match(s, n)))
            return false;
        slash = last_byte(s, n, '/');
        if (slash == npos)
            return false;
    }
    return placed_components_match(s, n, p, m, last_component, d, slash, plain_match, last_match);
}

// Whether s[0, n) ends with the literal t[0, len), compared from its end,
// where most subjects differ.
inline bool ends_with(const byte *s, std::size_t n, const byte *t, std::size_t len, bool icase) {
    if (n < len)
        return false;
    const byte *x = s + n - len;
    for (std::size_t i = len; i > 0; --i)
        if (icase ? !AsciiFold::same(x[i - 1], t[i - 1]) : x[i - 1] != t[i - 1])
            return false;
    return true;
}

// The first '/' of the NUL-terminated s, or its NUL: one scan, which on a
// path ends at its first component, by the C library's strchrnul where it
// has one.
inline const char *slash_or_end(const char *s) {
#if defined(__GLIBC__)
    return strchrnul(s, '/');
#else
    const char *slash = std::strchr(s, '/');
    return slash != nullptr ? slash : s + std::strlen(s);
#endif
}

// Whether the NUL-terminated p ends within a few bytes and on a ']', as a
// bracket expression at p must if it ends the pattern: only then is the
// bracket read to see whether it does, so that a long one, or one that
// other elements follow (`*[0-9]*`), costs the general match no reading.
inline bool may_end_on_bracket(const byte *p) {
    constexpr std::size_t kFew = 32;
    for (std::size_t i = 0; i < kFew; ++i)
        if (p[i] == 0)
            return p[i - 1] == ']';
    return false;
}

// Whether the bracket expression at `open` is one that the plain reader
// takes and that ends the pattern.
inline bool is_last_plain_bracket(const byte *open, bool icase) {
    BracketShape shape;
    bool handled;
    plain_bracket_takes<true>(open, nullptr, icase, 0, shape, handled);
    return handled && *shape.next == 0;
}

// strmatch_fnmatch's share: the answer (0 or 1) for a pattern of plain
// pieces, then perhaps one bracket expression that ends it ("*.[ch]"),
// under the dialect d without LEADING_DIR, where under PATHNAME every
// component before the last is of stars only ("*.c", "*/*", "*/*.py");
// otherwise -1, as soon as the walk of the pattern meets what makes it so.
// Those components take the subject's up to its next '/'s; then its last
// component is measured up to a '/' or its end (where the pattern's is
// not of stars only, which takes any), its last byte tested (in the
// bracket's set, the pieces then taking the rest, as the compiled form
// reads such a pattern) and the plain entry point decides the rest. Each
// scan is one call of the C library's, which are fastest on a short
// string.
inline int fnmatch_plain_pieces(const byte *p, const byte *s, const Dialect &d) {
    if (!may_be_plain(d) || d.leading_dir)
        return -1;
    const char *rest = reinterpret_cast<const char *>(s);
    std::size_t m = 0, last_component = 0;
    const byte *bracket = nullptr; // the one that ends the pattern, after the pieces p[0, m)
    for (;; ++m) {
        const byte c = p[m];
        if (c > '\\') // most bytes: one test
            continue;
        if (c == 0)
            break;
        if (c == '[' && d.classes) {
            if (!may_end_on_bracket(p + m) || !is_last_plain_bracket(p + m, d.icase))
                return -1;
            bracket = p + m;
            break;
        }
        if (c == '\\' && d.escape)
            return -1;
        if (c == '/' && d.pathname) {
            // The '/' is a literal one, whatever follows, and the stars
            // before it take the subject's component up to its next '/':
            // a subject without one fails here, before the rest of the
            // pattern is read.
            if (!stars_only(p + last_component, m - last_component))
                return -1;
            if (d.period && rest[0] == '.')
                return 0; // a star may not take a leading '.'
            rest = std::strchr(rest, '/');
            if (rest == nullptr)
                return 0;
            ++rest;
            last_component = m + 1;
        }
    }
    const byte *last = p + last_component;
    const std::size_t last_len = m - last_component;
    if (d.period && is_wildcard(last[0]) && rest[0] == '.')
        return 0;
    if (bracket == nullptr && stars_only(last, last_len))
        return !d.pathname || std::strchr(rest, '/') == nullptr ? 1 : 0;
    std::size_t n;
    if (d.pathname) {
        const char *end = slash_or_end(rest);
        if (*end == '/')
            return 0;
        n = static_cast<std::size_t>(end - rest);
    } else {
        n = std::strlen(rest);
    }
    if (bracket != nullptr) {
        if (n == 0)
            return 0;
        const byte b = bytes(rest)[n - 1];
        if (d.period && b == '.')
            return -1; // a '.' that may stand at a leading place: the general match's
        BracketShape shape;
        bool handled;
        if (!plain_bracket_takes<true>(bracket, nullptr, d.icase, b, shape, handled))
            return 0; // (a '/' is never the last byte here)
        --n;
        if (stars_only(last, last_len))
            return 1;
    }
    if (differs_at_end(last, last_len, bytes(rest), n, d.icase))
        return 0;
    std::size_t literal_from = m; // after the last component's last wildcard
    while (literal_from > last_component && !is_wildcard(p[literal_from - 1]))
        --literal_from;
    if (literal_from == last_component + 1 && last[0] == '*') // "*.c": a compare of the tail
        return ends_with(bytes(rest), n, p + literal_from, m - literal_from, d.icase) ? 1 : 0;
    const char *pattern = reinterpret_cast<const char *>(last);
    return d.icase ? strnmatchi(rest, n, pattern, last_len) : strnmatch(rest, n, pattern, last_len);
}

} // namespace strmatch_detail

#endif
