#include "ignore/translate.h"

#include <strmatch/match.h>

#include <cstring>

#include "ignore/bracket.h"

// How git matches a rule, and so what is written here:
//  - A body without '/' matches the last component of the path, at any
//    depth below the base: "**/" and the body, every run of stars one star.
//  - A body with a '/' (at its start, dropped, or inside) matches the whole
//    path below the base. git compares its literal head (the bytes before the
//    first '*', '?', '[' or '\') as bytes, then matches the rest by itself,
//    with '*', '?' and brackets never crossing '/'. In that rest a run of two
//    or more stars at the start or after a '/' and before a '/' or the end is
//    git's "**": before a '/' it first matches nothing and drops that '/'
//    (zero folders), and otherwise any bytes ending before a '/'; at the end,
//    any bytes at all. As written after a '/' that is the dialect's "**"
//    component. But the start of the rest is also right after the literal
//    head, which need not end in '/': there "foo**/bar" matches "foobar" and
//    "foo<any bytes>/bar", two patterns ("foobar", "foo*/**/bar"). Before an
//    escaped '/' git skips the zero-folder try: "a/**\/b" misses "a/b", so it
//    is "a/*/**/b".
namespace strmatch_ignore_detail {
namespace {

bool is_special(char c) { return c == '*' || c == '?' || c == '[' || c == '\\'; }
bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }

bool put(strmatch_detail::Buffer<char> &out, const char *s) { return out.append(s, std::strlen(s)); }

bool put_literal(strmatch_detail::Buffer<char> &out, char c) {
    if (is_special(c) && !out.push('\\'))
        return false;
    return out.push(c);
}

// The literal head that git compares before it matches the rest.
std::size_t literal_head(const char *p, std::size_t n) {
    std::size_t i = 0;
    while (i < n && !is_special(p[i]))
        ++i;
    return i;
}

struct Body {
    const char *p;
    std::size_t n;
    bool anchored;
    bool icase;
    std::size_t head; // for anchored bodies: where git's own matching starts
    int member;       // the byte the first bracket is written as, or -1 for the bracket itself
};

// A run of stars p[k, j) that is git's "**".
bool is_double_star(const Body &b, std::size_t k, std::size_t j) {
    if (!b.anchored || j - k < 2)
        return false;
    const bool before = k == 0 || b.p[k - 1] == '/' || k == b.head;
    const bool after = j == b.n || b.p[j] == '/' || (j + 1 < b.n && b.p[j] == '\\' && b.p[j + 1] == '/');
    return before && after;
}

// Which reading of a "**" right after a literal head (not after a '/') the
// pattern being written takes: the zero-folder one or the crossing one.
enum class HeadStars { none, stays, crosses };

HeadStars head_stars(const Body &b) {
    const std::size_t k = b.head;
    if (!b.anchored || k == 0 || k == b.n || b.p[k - 1] == '/' || b.p[k] != '*')
        return HeadStars::none;
    std::size_t j = k;
    while (j < b.n && b.p[j] == '*')
        ++j;
    return is_double_star(b, k, j) ? HeadStars::stays : HeadStars::none;
}

enum class Written { pattern, nothing, out_of_memory };

// The stars p[k, j) of git's "**", written as the dialect's; `at` moves past
// a '/' that the zero-folder reading drops.
Written write_double_star(const Body &b, std::size_t k, std::size_t j, HeadStars reading, std::size_t &at,
                          strmatch_detail::Buffer<char> &out) {
    const bool at_end = j == b.n, plain_slash = !at_end && b.p[j] == '/';
    if (k == 0 || b.p[k - 1] == '/') {
        // the dialect's "**" is git's, but for the zero folders that git
        // does not try before an escaped '/'
        return put(out, at_end || plain_slash ? "**" : "*/**") ? Written::pattern : Written::out_of_memory;
    }
    if (reading == HeadStars::crosses)
        return put(out, "*/**") ? Written::pattern : Written::out_of_memory;
    if (at_end)
        return put(out, "*") ? Written::pattern : Written::out_of_memory;
    if (!plain_slash)
        return Written::nothing;
    // The zero-folder reading: the stars and their '/' match nothing, and so
    // do the "**/" right after them, which git then reads as at the start
    // again; a last "**" is the bytes up to a '/' here (the crossing reading
    // has the rest).
    at = j + 1;
    for (;;) {
        std::size_t e = at;
        while (e < b.n && b.p[e] == '*')
            ++e;
        if (e - at < 2)
            break;
        if (e == b.n) {
            at = e;
            return put(out, "*") ? Written::pattern : Written::out_of_memory;
        }
        if (b.p[e] != '/')
            break;
        at = e + 1;
    }
    return Written::pattern;
}

// One pattern for the body: the base's bytes as literals, then the body.
Written write_pattern(const Body &b, const char *base, std::size_t base_len, HeadStars reading,
                      strmatch_detail::Buffer<char> &out) {
    for (std::size_t i = 0; i < base_len; ++i)
        if (!put_literal(out, base[i]))
            return Written::out_of_memory;
    if (base_len != 0 && !out.push('/'))
        return Written::out_of_memory;
    if (!b.anchored && !put(out, "**/"))
        return Written::out_of_memory;
    std::size_t i = b.anchored && b.p[0] == '/' ? 1 : 0;
    if (i == b.n)
        return Written::nothing;
    char bracket[kSpelledBracketMost];
    bool first_bracket = true;
    while (i < b.n) {
        const char c = b.p[i];
        if (c == '*') {
            std::size_t j = i;
            while (j < b.n && b.p[j] == '*')
                ++j;
            if (!is_double_star(b, i, j)) {
                if (!out.push('*'))
                    return Written::out_of_memory;
                i = j;
                continue;
            }
            std::size_t at = j;
            const Written w = write_double_star(b, i, j, reading, at, out);
            if (w != Written::pattern)
                return w;
            i = at;
        } else if (c == '?') {
            if (!out.push('?'))
                return Written::out_of_memory;
            ++i;
        } else if (c == '[') {
            std::size_t end = 0;
            ByteSet set;
            if (!read_bracket(b.p, b.n, i + 1, b.icase, &end, &set))
                return Written::nothing;
            if (first_bracket && b.member >= 0) {
                first_bracket = false;
                if (!put_literal(out, static_cast<char>(b.member)))
                    return Written::out_of_memory;
                i = end;
                continue;
            }
            first_bracket = false;
            const std::size_t spelled = spell_bracket(set, bracket);
            if (spelled == 0)
                return Written::nothing;
            if (!out.append(bracket, spelled))
                return Written::out_of_memory;
            i = end;
        } else if (c == '\\') {
            // git compares an escaped byte as written with the path's byte
            // folded to lower case: an upper-case one then matches nothing
            if (i + 1 == b.n || (b.icase && is_upper(b.p[i + 1])))
                return Written::nothing;
            if (!put_literal(out, b.p[i + 1]))
                return Written::out_of_memory;
            i += 2;
        } else {
            if (!put_literal(out, c))
                return Written::out_of_memory;
            ++i;
        }
    }
    return Written::pattern;
}

// A bracket of a few members ("*.py[cod]") is written as that many
// patterns, one for each member ("*.pyc", "*.pyd", "*.pyo"): a set files
// those by their literal parts (here an extension), where it would match
// the bracket's pattern on every subject.
constexpr std::size_t kWrittenOutMost = 8;

// The members of the body's first bracket when it has at most
// kWrittenOutMost (one for a letter and its other case under ICASE), else
// 0 (also for a bracket that git gives up on: the rule then matches
// nothing, however it is written).
std::size_t first_bracket_members(const Body &b, unsigned char *members) {
    for (std::size_t i = 0; i < b.n; ++i) {
        if (b.p[i] == '\\') {
            ++i;
            continue;
        }
        if (b.p[i] != '[')
            continue;
        std::size_t end = 0;
        ByteSet set;
        if (!read_bracket(b.p, b.n, i + 1, b.icase, &end, &set))
            return 0;
        return few_members(set, b.icase, members, kWrittenOutMost);
    }
    return 0;
}

// Writes one pattern and ends it, or takes back what it wrote when the
// reading matches nothing.
bool add_pattern(const Body &b, const char *base, std::size_t base_len, HeadStars reading,
                 strmatch_detail::Buffer<char> &bytes, strmatch_detail::Buffer<std::size_t> &ends) {
    const std::size_t start = bytes.size();
    const Written w = write_pattern(b, base, base_len, reading, bytes);
    if (w == Written::out_of_memory)
        return false;
    if (w == Written::nothing) {
        bytes.truncate(start);
        return true;
    }
    return ends.push(bytes.size());
}

} // namespace

unsigned pattern_flags(bool icase) {
    return STRMATCH_PATHNAME | STRMATCH_GLOBSTAR | STRMATCH_CLASSES | STRMATCH_ESCAPE | (icase ? STRMATCH_ICASE : 0u);
}

bool translate_rule(const char *base, std::size_t base_len, const char *body, std::size_t len, bool icase,
                    strmatch_detail::Buffer<char> &bytes, strmatch_detail::Buffer<std::size_t> &ends) {
    Body b{body, len, std::memchr(body, '/', len) != nullptr, icase, 0, -1};
    if (b.anchored) {
        const std::size_t from = body[0] == '/' ? 1 : 0;
        b.head = from + literal_head(body + from, len - from);
    }
    const HeadStars reading = head_stars(b);
    unsigned char members[kWrittenOutMost];
    const std::size_t count = first_bracket_members(b, members);
    for (std::size_t m = 0; m < (count != 0 ? count : 1); ++m) {
        b.member = count != 0 ? members[m] : -1;
        if (!add_pattern(b, base, base_len, reading, bytes, ends) ||
            (reading != HeadStars::none && !add_pattern(b, base, base_len, HeadStars::crosses, bytes, ends)))
            return false;
    }
    return true;
}

} // namespace strmatch_ignore_detail
