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

bool run(const BracesForm &f, const byte *s, std::size_t n, std::uint64_t *words, unsigned char *stack) {
    const Dialect &d = f.dialect;
    const std::size_t row = BitRow::words_for(f.len);
    BitRow real(words, f.len), state(words + row, f.len), loops(words + 2 * row, f.len);
    mark_real_braces(f.pattern, f.len, d, real, state, loops);
    state.clear();
    loops.clear();
    BraceAutomaton automaton(f.pattern, f.len, d, real, state, loops, stack);
    if (automaton.start(leading_dot(s, n, 0, d)) && ends_here(s, n, 0, d))
        return true;
    for (std::size_t i = 0; i < n && automaton.alive(); ++i) {
        if (automaton.take(s[i], leading_at(s, i, d), leading_dot(s, n, i + 1, d)) && ends_here(s, n, i + 1, d))
            return true;
    }
    return false;
}

} // namespace

int general_exec(const BracesForm &f, const char *subject, std::size_t len) noexcept;

bool has_braces(const char *pattern, std::size_t len, unsigned flags) noexcept {
    const byte *p = sized_bytes(pattern);
    return has_braces(p, p + len, dialect_of(flags));
}

namespace {
// The rows and the stack are sized by the pattern: three rows of a bit per
// byte, and a byte per '{' that may open a brace.
std::size_t general_row_words(const BracesForm &f) { return 3 * BitRow::words_for(f.len); }
std::size_t general_stack_bytes(const BracesForm &f) {
    return general_row_words(f) * sizeof(std::uint64_t) + f.opens + 1;
}
} // namespace

bool braces_compile(void *storage, const char *pattern, std::size_t len, unsigned flags) noexcept {
    const Dialect d = dialect_of(flags);
    const byte *p = sized_bytes(pattern);
    BracesForm *f = new (storage) BracesForm{p, len, count_opens(p, p + len, d), d, false, {}};
    f->small = f->tables.plan(f->pattern, len, f->dialect);
    return f->small || general_stack_bytes(*f) <= kBracesStackLimit;
}

int braces_exec(const BracesForm &f, const char *subject, std::size_t len) noexcept {
    if (f.small)
        return f.tables.matches(sized_bytes(subject), len, f.pattern, f.len) ? 1 : 0;
    return general_exec(f, subject, len);
}

STRMATCH_NOINLINE int general_exec(const BracesForm &f, const char *subject, std::size_t len) noexcept {
    const std::size_t words = general_row_words(f);
    auto *scratch = static_cast<std::uint64_t *>(__builtin_alloca(general_stack_bytes(f)));
    return run(f, sized_bytes(subject), len, scratch, reinterpret_cast<unsigned char *>(scratch + words)) ? 1 : 0;
}

} // namespace strmatch_detail
