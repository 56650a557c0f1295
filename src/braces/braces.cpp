// The entry points of the braced form: the test of compile time, the form,
// and its match, with the automaton's rows on the stack.
#include "braces/braces.h"

#include "braces/automaton.h"
#include "braces/real_braces.h"
#include "braces/tokens.h"
#include "dialect/dialect.h"

#include <cstdint>
#include <new>

namespace strmatch_detail {
namespace {

// Where the pattern's end reached after `taken` bytes is a match: at the
// subject's end, or with LEADING_DIR before a '/'.
bool ends_here(const byte *s, std::size_t n, std::size_t taken, const Dialect &d) {
    return taken == n || (d.leading_dir && s[taken] == '/');
}

// Whether a '.' at subject place i would be leading (PERIOD).
bool leading_at(const byte *s, std::size_t i, const Dialect &d) {
    return d.period && (i == 0 || (d.pathname && s[i - 1] == '/'));
}

bool leading_dot(const byte *s, std::size_t n, std::size_t i, const Dialect &d) {
    return i < n && s[i] == '.' && leading_at(s, i, d);
}

bool run(const BracesForm &f, const byte *s, std::size_t n, std::uint64_t *words) {
    const Dialect &d = f.dialect;
    BraceRows rows(words, f.counts);
    mark_real_braces(f.pattern, f.len, d, rows.kinds, rows.marks);
    BraceAutomaton automaton(f.pattern, f.len, d, rows);
    if (automaton.start(leading_dot(s, n, 0, d)) && ends_here(s, n, 0, d))
        return true;
    for (std::size_t i = 0; i < n && automaton.alive(); ++i) {
        if (automaton.take(s[i], leading_at(s, i, d), leading_dot(s, n, i + 1, d)) && ends_here(s, n, i + 1, d))
            return true;
    }
    return false;
}

// The counts that need no marks, for the rows of the marking alone.
BraceCounts token_counts(const byte *p, std::size_t len, const Dialect &d) {
    const ElementCounts elements = count_elements(p, p + len, d);
    BraceCounts c{};
    c.opens = elements.opens;
    c.closes = elements.closes;
    c.slashes = d.globstar ? elements.slashes : 0;
    c.globstar = d.globstar;
    return c;
}

} // namespace

STRMATCH_NOINLINE int general_exec(const BracesForm &f, const char *subject, std::size_t len) noexcept;
STRMATCH_NOINLINE bool count_rows(BraceCounts &c, const byte *p, std::size_t len, const Dialect &d) noexcept;

bool has_braces(const char *pattern, std::size_t len, unsigned flags) noexcept {
    const byte *p = sized_bytes(pattern);
    return has_braces(p, p + len, dialect_of(flags));
}

bool braces_compile(void *storage, const char *pattern, std::size_t len, unsigned flags) noexcept {
    const Dialect d = dialect_of(flags);
    const byte *p = sized_bytes(pattern);
    BracesForm *f = new (storage) BracesForm{p, len, d, false, {}};
    BraceCounts counts = token_counts(p, len, d);
    if (!count_rows(counts, p, len, d))
        return false;
    f->small = f->tables.plan(p, len, d, counts);
    if (!f->small)
        f->counts = counts;
    return f->small || braces_stack_bytes(counts) <= kBracesStackLimit;
}

int braces_exec(const BracesForm &f, const char *subject, std::size_t len) noexcept {
    if (f.small)
        return f.tables.matches(sized_bytes(subject), len, f.pattern, f.len) ? 1 : 0;
    return general_exec(f, subject, len);
}

// The depth and the states, from the marks made on the stack; false when the
// marking alone would take more than the bound.
bool count_rows(BraceCounts &c, const byte *p, std::size_t len, const Dialect &d) noexcept {
    if (braces_stack_bytes(c) > kBracesStackLimit)
        return false;
    auto *words = static_cast<std::uint64_t *>(__builtin_alloca(braces_stack_bytes(c)));
    BraceRows rows(words, c);
    c = mark_and_count(p, len, d, rows, c);
    return true;
}

int general_exec(const BracesForm &f, const char *subject, std::size_t len) noexcept {
    auto *words = static_cast<std::uint64_t *>(__builtin_alloca(braces_stack_bytes(f.counts)));
    return run(f, sized_bytes(subject), len, words) ? 1 : 0;
}

} // namespace strmatch_detail
