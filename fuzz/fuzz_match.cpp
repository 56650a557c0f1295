// libFuzzer target. Each input is read in several ways:
// - as a subject and a pattern separated by the first NUL byte (a second NUL
//   ends the pattern), for the NUL-terminated functions;
// - as a first byte that chooses where the rest splits into a subject and a
//   pattern, both of which may hold NUL bytes, for the sized functions, the
//   compiled form and the C++ interface;
// - for the glob dialect, as a first byte of flags, then a pattern up to the
//   first NUL and a subject up to the next: strmatch_fnmatch is checked
//   against glibc's fnmatch (C locale) on every input (through the glob
//   reference, which knows where glibc contradicts itself, on inputs short
//   enough for it), the compiled form with the same flags against
//   strmatch_fnmatch, and the compiled form's other flags (GLOBSTAR, CLASSES
//   or ESCAPE off) against the glob reference; strmatch_check's report on
//   the pattern is held to what matching makes of it; compile, strmatch_exec
//   and strmatch_fnmatch are each held to a linear bound of bracket reads,
//   by the work counters.
// - for brace alternation, as the same first byte (its low seven bits the
//   flags, with STRMATCH_BRACES), pattern and subject: the compiled form
//   against the brace expansion, on inputs short enough for it;
// - as lines, for a pattern set: the first line is the subject, every other
//   a pattern, after a first byte that gives its flags; each query is also
//   held to the set's cost bound, by the work counters.
// Every other answer is checked against the table reference, which is exact
// for any number of stars and takes lengths; the strings are exact-size heap
// copies, so a read past a terminator or a length is reported.

#include "core/work_count.h"
#include "dialect/elements.h"
#include "dialect/segment.h"
#include "glob_cases.h"
#include "heap_string.h"
#include "reference/brace_expansion.h"
#include "reference/glob_reference.h"
#include "reference/table_reference.h"
#include <strmatch/fnmatch_compat.h>
#include <strmatch/match.h>
#include <strmatch/match.hpp>
#include <strmatch/match_set.h>

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fnmatch.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

void require(bool ok, const char *what) {
    if (!ok) {
        std::fprintf(stderr, "strmatch fuzz: %s\n", what);
        std::abort();
    }
}

void check_terminated(std::string_view input) {
    const std::size_t split = input.find('\0');
    const std::string subject(input.substr(0, split));
    std::string pattern = split != std::string_view::npos ? std::string(input.substr(split + 1)) : std::string();
    pattern.resize(std::strlen(pattern.c_str()));

    const HeapString s(subject);
    const HeapString p(pattern);
    require(strmatch(s.get(), p.get()) == table::strmatch(subject, pattern), "strmatch differs from the reference");
    require(strmatchi(s.get(), p.get()) == table::strmatchi(subject, pattern), "strmatchi differs from the reference");
}

int compiled_match(std::string_view subject, const HeapBytes &pattern, unsigned flags) {
    strmatch_pattern compiled;
    require(strmatch_compile(&compiled, pattern.data(), pattern.size(), flags) == 0, "strmatch_compile failed");
    const HeapBytes s(subject);
    return strmatch_exec(&compiled, s.data(), s.size());
}

void check_sized(std::string_view input) {
    if (input.empty())
        return;
    const std::size_t rest = input.size() - 1;
    const std::size_t split = rest * static_cast<unsigned char>(input[0]) / 255;
    const std::string_view subject = input.substr(1, split);
    const std::string_view pattern = input.substr(1 + split);
    const int exact = table::strmatch(subject, pattern);
    const int folded = table::strmatchi(subject, pattern);

    const HeapBytes s(subject);
    const HeapBytes p(pattern);
    require(strnmatch(s.data(), s.size(), p.data(), p.size()) == exact, "strnmatch differs from the reference");
    require(strnmatchi(s.data(), s.size(), p.data(), p.size()) == folded, "strnmatchi differs from the reference");
    require(compiled_match(subject, p, 0) == exact, "strmatch_exec differs from the reference");
    require(compiled_match(subject, p, STRMATCH_ICASE) == folded,
            "strmatch_exec with STRMATCH_ICASE differs from the reference");
    require(wildcard::match(s.view(), p.view()) == (exact == 1), "wildcard::match differs from the reference");
    require(wildcard::pattern(p.view(), true)(s.view()) == (folded == 1),
            "wildcard::pattern differs from the reference");
}

// --- The glob dialect ---

// The reference remembers every place it tried, but is still cubic: it is
// asked about every input short enough for that.
constexpr std::size_t reference_reach = 160;

bool within_reference_reach(const std::string &pattern, const std::string &subject) {
    return pattern.size() + subject.size() <= reference_reach;
}

// The bracket reads of one compile or one match call grow linearly with the
// pattern (dialect/bracket_reader.h: an unclosed '[' costs a few members,
// not a reading to the end): at most this many steps per pattern byte.
constexpr unsigned long long kBracketStepsPerByte = 64;

// The most elements between two stars of the pattern, read as `d` reads it.
// The later elements of a segment longer than the flat match keeps read
// (dialect/segment.h) are read again at each place it is tried, within the
// O(n * m) bound of such segments: the linear bound is held to the others.
std::size_t longest_segment(const std::string &pattern, const strmatch_detail::Dialect &d) {
    using namespace strmatch_detail;
    const byte *p = bytes(pattern.c_str()), *const end = p + pattern.size();
    UnclosedBrackets unclosed(end, d.escape);
    std::size_t longest = 0, len = 0;
    while (p != end) {
        const Element e = read_element(p, end, d, unclosed);
        len = e.kind == ElementKind::Star ? 0 : len + 1;
        longest = std::max(longest, len);
        p = e.next;
    }
    return longest;
}

// Compiling the pattern, and matching it with strmatch_fnmatch and the
// compiled form, each reads its brackets in steps linear in its length.
void check_dialect_cost(const std::string &pattern, const std::string &subject, int fnm, unsigned flags) {
    using strmatch_detail::Work;
    strmatch_detail::Dialect d;
    d.classes = true;
    d.escape = (flags & STRMATCH_ESCAPE) != 0;
    d.pathname = (flags & STRMATCH_PATHNAME) != 0;
    d.icase = (flags & STRMATCH_ICASE) != 0;
    const bool match_bounded = longest_segment(pattern, d) <= strmatch_detail::kCachedElements;
    const unsigned long long bound = kBracketStepsPerByte * (pattern.size() + 1);
    const auto steps = [](auto &&run) {
        strmatch_detail::reset_work_counts();
        run();
        const unsigned long long n = strmatch_detail::work_count(Work::bracket_read);
        strmatch_detail::reset_work_counts();
        return n;
    };
    const HeapString p(pattern), s(subject);
    const HeapBytes pb(pattern), sb(subject);
    strmatch_pattern compiled;
    require(steps([&] { strmatch_compile(&compiled, pb.data(), pb.size(), flags); }) <= bound,
            "strmatch_compile reads brackets in more steps than its linear bound");
    if (!match_bounded)
        return;
    require(steps([&] { strmatch_exec(&compiled, sb.data(), sb.size()); }) <= bound,
            "strmatch_exec reads brackets in more steps than its linear bound");
    require(steps([&] { strmatch_fnmatch(p.get(), s.get(), fnm); }) <= bound,
            "strmatch_fnmatch reads brackets in more steps than its linear bound");
}

// strmatch_check agrees with matching (without braces): a '[' it reports
// as ordinary matches as "[[]" does, and a construct that it reports as
// matching nothing leaves the pattern matching nothing.
void check_pattern_check(const std::string &pattern, const HeapBytes &pb, unsigned flags, const std::string &subject,
                         int answer) {
    std::size_t at = 0;
    const int code = strmatch_check(pb.data(), pb.size(), flags, &at);
    require(code >= 0 && code <= STRMATCH_CHECK_UNBALANCED_BRACE, "strmatch_check gave -1 or an unknown code");
    if (code == 0)
        return;
    require(at < pattern.size(), "strmatch_check's offset lies outside the pattern");
    if (code == STRMATCH_CHECK_UNKNOWN_CLASS || code == STRMATCH_CHECK_COLLATING_SYMBOL ||
        code == STRMATCH_CHECK_TRAILING_ESCAPE || code == STRMATCH_CHECK_EMPTY_BRACKET)
        require(answer == 0, "strmatch_check says a construct matches nothing, and the pattern matched");
    if (code == STRMATCH_CHECK_UNTERMINATED_BRACKET) {
        const HeapBytes as(pattern.substr(0, at) + "[[]" + pattern.substr(at + 1));
        require(compiled_match(subject, as, flags) == answer,
                "strmatch_check says a '[' is ordinary, and \"[[]\" in its place matches otherwise");
    }
}

void check_dialect(std::string_view input) {
    namespace ref = glob_reference;
    if (input.empty())
        return;
    const unsigned choice = static_cast<unsigned char>(input[0]);
    const std::string_view rest = input.substr(1);
    const std::string pattern(rest.substr(0, rest.find('\0')));
    std::string subject;
    if (pattern.size() < rest.size()) {
        subject = std::string(rest.substr(pattern.size() + 1));
        subject.resize(std::strlen(subject.c_str()));
    }
    const int fnm = glob_cases::fnmatch_flags(choice & 31u);
    const unsigned flags = glob_cases::dialect_flags(fnm);
    check_dialect_cost(pattern, subject, fnm, flags);

    const HeapString p(pattern);
    const HeapString s(subject);
    const int r = strmatch_fnmatch(p.get(), s.get(), fnm);
    require(r == 0 || r == FNM_NOMATCH, "strmatch_fnmatch gave neither 0 nor FNM_NOMATCH");
    const int answer = r == 0 ? 1 : 0;
    const int glibc = fnmatch(pattern.c_str(), subject.c_str(), fnm) == 0 ? 1 : 0;
    if (within_reference_reach(pattern, subject) || answer != glibc) {
        // glibc's answer, but the sound one where glibc contradicts its own
        // rules (glob_reference.h); on a long input the reference is asked
        // only when strmatch_fnmatch and glibc differ, which is rare
        require(ref::match(subject, pattern, flags, ref::glibc) == glibc,
                "glibc's fnmatch gives an answer that the glob reference does not model");
        require(ref::match(subject, pattern, flags, glob_cases::matcher_quirks) == answer,
                "strmatch_fnmatch differs from the glob reference");
    }
    const HeapBytes pb(pattern);
    require(compiled_match(subject, pb, flags) == answer,
            "strmatch_exec with the dialect flags differs from strmatch_fnmatch");
    check_pattern_check(pattern, pb, flags, subject, answer);

    unsigned other = flags;
    if (choice & 0x20u)
        other |= STRMATCH_GLOBSTAR;
    if (choice & 0x40u)
        other &= ~STRMATCH_CLASSES;
    if (choice & 0x80u)
        other ^= STRMATCH_ESCAPE;
    if (other != flags && within_reference_reach(pattern, subject))
        require(compiled_match(subject, pb, other) == ref::match(subject, pattern, other, glob_cases::matcher_quirks),
                "strmatch_exec with GLOBSTAR, or CLASSES or ESCAPE off, differs from the glob reference");
}

void check_braces(std::string_view input) {
    if (input.empty())
        return;
    const unsigned flags = (static_cast<unsigned char>(input[0]) & 0x7fu) | STRMATCH_BRACES;
    const std::string_view rest = input.substr(1);
    const std::string pattern(rest.substr(0, rest.find('\0')));
    std::string subject;
    if (pattern.size() < rest.size()) {
        subject = std::string(rest.substr(pattern.size() + 1));
        subject.resize(std::strlen(subject.c_str()));
    }
    if (!within_reference_reach(pattern, subject))
        return;
    const int want = brace_expansion::match(subject, pattern, flags, 256);
    if (want >= 0)
        require(compiled_match(subject, HeapBytes(pattern), flags) == want,
                "strmatch_exec with STRMATCH_BRACES differs from the brace expansion");
}

// ------------------------------------------------------------ pattern sets
//
// A set's answers are those of the loop over its patterns compiled alone;
// add takes exactly the flags that strmatch_compile takes. A flag byte with
// its high bit clear gives STRMATCH_ICASE or nothing, so that most patterns
// are accepted; with it set, any of the low seven bits, and with GLOBSTAR
// STRMATCH_BRACES too.

unsigned set_flags(unsigned char c) {
    if ((c & 0x80) == 0)
        return c & 1u;
    return (c & 0x7fu) | ((c & STRMATCH_GLOBSTAR) != 0 ? STRMATCH_BRACES : 0u);
}

// The cost bound of match_set.h, from the work counters: each candidate
// matched at most once, and the word search reads the subject once (once
// more for every 64 distinct words held) in each of its two automata, the
// exact and the folded one. Resets the counters for the next query.
void require_set_cost(std::size_t patterns, std::size_t n, const char *call) {
    using strmatch_detail::Work;
    using strmatch_detail::work_count;
    const std::string what = std::string(call) + " costs more than its bound: ";
    require(work_count(Work::candidate_match) <= patterns, (what + "a candidate matched twice").c_str());
    require(work_count(Work::word_search_byte) <= 2 * (1 + patterns / 64) * n,
            (what + "the word search read the subject too often").c_str());
    strmatch_detail::reset_work_counts();
}

void check_set(std::string_view input) {
    constexpr std::size_t kMostPatterns = 64;
    std::size_t end = input.find('\n');
    const HeapBytes subject(input.substr(0, end));
    strmatch_set *set = strmatch_set_new();
    require(set != nullptr, "strmatch_set_new failed");
    std::vector<std::string> patterns;
    std::vector<unsigned> flags;
    while (end != std::string_view::npos && patterns.size() < kMostPatterns) {
        const std::size_t next = input.find('\n', end + 1);
        std::string_view line = input.substr(end + 1, next == std::string_view::npos ? next : next - end - 1);
        end = next;
        const unsigned f = line.empty() ? 0 : set_flags(static_cast<unsigned char>(line[0]));
        if (!line.empty())
            line.remove_prefix(1);
        const HeapBytes p(line);
        strmatch_pattern probe;
        const bool accepted = strmatch_compile(&probe, p.data(), p.size(), f) == 0;
        const int index = strmatch_set_add(set, p.data(), p.size(), f);
        require(index == (accepted ? static_cast<int>(patterns.size()) : -1), "strmatch_set_add gave a wrong index");
        if (accepted) {
            patterns.emplace_back(line);
            flags.push_back(f);
        }
    }
    require(strmatch_set_build(set) == 0, "strmatch_set_build failed");

    std::vector<int> want;
    for (std::size_t i = 0; i < patterns.size(); ++i) {
        strmatch_pattern compiled;
        strmatch_compile(&compiled, patterns[i].data(), patterns[i].size(), flags[i]);
        if (strmatch_exec(&compiled, subject.data(), subject.size()) == 1)
            want.push_back(static_cast<int>(i));
    }
    strmatch_detail::reset_work_counts();
    require(strmatch_set_first(set, subject.data(), subject.size()) == (want.empty() ? -1 : want.front()),
            "strmatch_set_first differs from the loop");
    require_set_cost(patterns.size(), subject.size(), "strmatch_set_first");
    require(strmatch_set_last(set, subject.data(), subject.size()) == (want.empty() ? -1 : want.back()),
            "strmatch_set_last differs from the loop");
    require_set_cost(patterns.size(), subject.size(), "strmatch_set_last");
    std::vector<int> got(want.size() / 2 + 1);
    const std::size_t count = strmatch_set_matches(set, subject.data(), subject.size(), got.data(), got.size());
    require_set_cost(patterns.size(), subject.size(), "strmatch_set_matches");
    require(count == want.size(), "strmatch_set_matches counts differently from the loop");
    for (std::size_t i = 0; i < got.size() && i < count; ++i)
        require(got[i] == want[i], "strmatch_set_matches gives other indices than the loop");
    strmatch_set_free(set);
}

} // namespace

// glibc reads POSIXLY_CORRECT once; set, it would make '^' an ordinary byte.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    unsetenv("POSIXLY_CORRECT");
    std::setlocale(LC_ALL, "C");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    check_terminated(input);
    check_sized(input);
    check_dialect(input);
    check_braces(input);
    check_set(input);
    return 0;
}
