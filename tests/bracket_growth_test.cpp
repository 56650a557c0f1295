// How the work of reading bracket expressions grows with the pattern: for
// patterns made of '[' that no ']' closes ("[[[[", "*[*[*[", "[!" or "a["
// repeated) and of ']' that a class, an escape or a collating symbol takes
// ("[[:alpha:]" repeated), every entry point that reads brackets, under every
// flag combination that does, must read a 16 KiB pattern with at most about
// 16 times the steps of a 1 KiB one (a quadratic cost would be 256 times).
// The steps are counted by the matcher built with its work counters
// (core/work_count.h): each member read, and each byte of a class name or a
// collating symbol looked at.
#include "core/work_count.h"
#include "heap_string.h"
#include <strmatch/fnmatch_compat.h>
#include <strmatch/match.h>
#include <strmatch/match_set.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace {

using strmatch_detail::Work;

constexpr std::size_t kSmall = 1024;
constexpr std::size_t kLarge = 16384;
// Linear growth from kSmall to kLarge, with room for the work that does not
// grow (the ends of the pattern) and for the steps of the shapes' own
// lengths.
constexpr double kGrowth = 16 * 1.3;
constexpr unsigned long long kSlack = 256;

struct Shape {
    const char *name;
    std::string unit;    // the pattern is this, repeated
    std::string subject; // and the subject this
};

const std::vector<Shape> &shapes() {
    static const std::vector<Shape> list{
        {"opens", "[", "["},
        {"star_opens", "*[", "["},
        {"negated_opens", "[!", "[!"},
        {"class_opens", "[[:", "[[:"},
        {"equivalence_opens", "[[=", "[[="},
        {"symbol_opens", "[[.", "[[."},
        {"open_then_byte", "[a", "[a"},
        {"byte_then_open", "a[", "a["},
        {"star_byte_open", "*a[", "a["},
        {"escaped_closes", "[\\]", "[]"},
        {"class_takes_close", "[[:alpha:]", "[a"},
        {"equivalence_takes_close", "[[=a=]", "[a"},
        {"symbol_takes_close", "[[.a.]", "[a"},
        {"star_class_takes_close", "*[[:alpha:]", "[a"},
        {"range_to_open", "[a-[", "[a-["},
        // Readings of these never meet: one reads "[-[" as a range where the
        // next takes '-' as its first member.
        {"open_then_dash", "[-", "[-"},
        {"dash_then_open", "-[", "-["},
    };
    return list;
}

std::string repeated(const std::string &unit, std::size_t n) {
    std::string s;
    while (s.size() + unit.size() <= n)
        s += unit;
    return s;
}

// The bracket steps that `run` takes.
unsigned long long steps(const std::function<void()> &run) {
    strmatch_detail::reset_work_counts();
    run();
    return strmatch_detail::work_count(Work::bracket_read);
}

// Every combination of the flags that read brackets or change how.
std::vector<unsigned> compiled_flags() {
    const unsigned others[] = {STRMATCH_ESCAPE,      STRMATCH_PATHNAME, STRMATCH_PERIOD,
                               STRMATCH_LEADING_DIR, STRMATCH_GLOBSTAR, STRMATCH_ICASE};
    std::vector<unsigned> list;
    for (unsigned mask = 0; mask < 64; ++mask) {
        unsigned flags = STRMATCH_CLASSES;
        for (unsigned k = 0; k < 6; ++k)
            if ((mask >> k) & 1u)
                flags |= others[k];
        list.push_back(flags);
    }
    return list;
}

std::vector<int> fnmatch_flags() {
    const int others[] = {STRMATCH_FNM_NOESCAPE, STRMATCH_FNM_PATHNAME, STRMATCH_FNM_PERIOD, STRMATCH_FNM_LEADING_DIR,
                          STRMATCH_FNM_CASEFOLD};
    std::vector<int> list;
    for (int mask = 0; mask < 32; ++mask) {
        int flags = 0;
        for (int k = 0; k < 5; ++k)
            if ((mask >> k) & 1)
                flags |= others[k];
        list.push_back(flags);
    }
    return list;
}

// The steps of one entry point on a shape at size n, with `flags`.
using Entry = std::function<unsigned long long(const HeapBytes &pattern, const HeapBytes &subject, unsigned flags)>;

unsigned long long compile_steps(const HeapBytes &pattern, const HeapBytes &, unsigned flags) {
    strmatch_pattern compiled;
    return steps([&] { EXPECT_EQ(strmatch_compile(&compiled, pattern.data(), pattern.size(), flags), 0); });
}

unsigned long long exec_steps(const HeapBytes &pattern, const HeapBytes &subject, unsigned flags) {
    strmatch_pattern compiled;
    EXPECT_EQ(strmatch_compile(&compiled, pattern.data(), pattern.size(), flags), 0);
    return steps([&] { strmatch_exec(&compiled, subject.data(), subject.size()); });
}

unsigned long long set_steps(const HeapBytes &pattern, const HeapBytes &subject, unsigned flags) {
    return steps([&] {
        strmatch_set *set = strmatch_set_new();
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(strmatch_set_add(set, pattern.data(), pattern.size(), flags), 0);
        EXPECT_EQ(strmatch_set_build(set), 0);
        strmatch_set_first(set, subject.data(), subject.size());
        strmatch_set_free(set);
    });
}

void expect_linear(const char *entry, const Shape &shape, unsigned flags, unsigned long long small,
                   unsigned long long large) {
    EXPECT_LE(large, kGrowth * static_cast<double>(small) + kSlack)
        << entry << " on " << shape.name << " with flags " << flags << ": " << small << " steps at " << kSmall
        << " bytes, " << large << " at " << kLarge;
}

void expect_linear_sized(const char *entry, const Entry &run, const std::vector<unsigned> &flag_list) {
    for (const Shape &shape : shapes()) {
        const HeapBytes small_pattern(repeated(shape.unit, kSmall)), small_subject(repeated(shape.subject, kSmall));
        const HeapBytes large_pattern(repeated(shape.unit, kLarge)), large_subject(repeated(shape.subject, kLarge));
        for (unsigned flags : flag_list)
            expect_linear(entry, shape, flags, run(small_pattern, small_subject, flags),
                          run(large_pattern, large_subject, flags));
    }
}

// Compiling with STRMATCH_BRACES reads the pattern's elements too, to find
// its real braces.
TEST(BracketGrowth, CompileIsLinear) {
    std::vector<unsigned> flags = compiled_flags();
    for (unsigned f : {STRMATCH_CLASSES, STRMATCH_CLASSES | STRMATCH_ESCAPE, STRMATCH_CLASSES | STRMATCH_ICASE,
                       STRMATCH_CLASSES | STRMATCH_ESCAPE | STRMATCH_GLOBSTAR})
        flags.push_back(f | STRMATCH_BRACES);
    expect_linear_sized("strmatch_compile", compile_steps, flags);
}

TEST(BracketGrowth, ExecIsLinear) { expect_linear_sized("strmatch_exec", exec_steps, compiled_flags()); }

// A set compiles its patterns as strmatch_compile does: a few flag
// combinations show that it adds nothing of its own that grows faster.
TEST(BracketGrowth, SetAddBuildAndFirstAreLinear) {
    expect_linear_sized("a set", set_steps,
                        {STRMATCH_CLASSES, STRMATCH_CLASSES | STRMATCH_ESCAPE, STRMATCH_CLASSES | STRMATCH_ICASE,
                         STRMATCH_CLASSES | STRMATCH_GLOBSTAR | STRMATCH_ESCAPE,
                         STRMATCH_CLASSES | STRMATCH_PATHNAME | STRMATCH_PERIOD | STRMATCH_LEADING_DIR});
}

TEST(BracketGrowth, FnmatchIsLinear) {
    for (const Shape &shape : shapes()) {
        const HeapString small_pattern(repeated(shape.unit, kSmall)), small_subject(repeated(shape.subject, kSmall));
        const HeapString large_pattern(repeated(shape.unit, kLarge)), large_subject(repeated(shape.subject, kLarge));
        for (int flags : fnmatch_flags()) {
            const unsigned long long small =
                steps([&] { strmatch_fnmatch(small_pattern.get(), small_subject.get(), flags); });
            const unsigned long long large =
                steps([&] { strmatch_fnmatch(large_pattern.get(), large_subject.get(), flags); });
            expect_linear("strmatch_fnmatch", shape, static_cast<unsigned>(flags), small, large);
        }
    }
}

} // namespace
