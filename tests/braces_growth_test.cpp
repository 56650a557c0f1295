// How the braces' general automaton's work grows, counted (the matcher
// built with its work counters on, see core/work_count.h), not timed: the
// pattern elements its sweeps meet. The bound of match.h is O(n * m): the
// work grows as the subject does for a given pattern, and as the pattern
// does for a given subject, whatever the nesting or the number of
// alternatives; an expansion would grow with their product instead.
#include <strmatch/match.h>

#include "core/work_count.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using strmatch_detail::Work;
using strmatch_detail::work_count;

std::string repeated(const std::string &s, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i)
        out += s;
    return out;
}

std::string alternatives(std::size_t count) {
    std::string p = "*{";
    for (std::size_t i = 0; i < count; ++i)
        p += (i > 0 ? "," : "") + std::string("w") + std::to_string(i);
    return p + "}";
}

std::string nested(std::size_t levels) { return "*" + repeated("{a,", levels) + "b" + repeated("}", levels) + "c"; }

unsigned long long work(const std::string &pattern, std::size_t n, char fill) {
    strmatch_pattern c;
    EXPECT_EQ(strmatch_compile(&c, pattern.data(), pattern.size(), STRMATCH_BRACES), 0);
    const std::string subject(n, fill);
    strmatch_detail::reset_work_counts();
    EXPECT_EQ(strmatch_exec(&c, subject.data(), subject.size()), 0) << pattern.substr(0, 40);
    return work_count(Work::brace_element);
}

struct Shape {
    const char *name;
    std::string (*pattern)(std::size_t scale);
    char fill;
};

const Shape kShapes[] = {
    {"pairs", [](std::size_t k) { return "*" + repeated("{a,b}", k) + "c"; }, 'a'},
    {"alternatives", alternatives, 'w'},
    {"nested", nested, 'a'},
    {"stars in braces", [](std::size_t k) { return repeated("{*a,*b*}", k) + "c"; }, 'a'},
};

TEST(BracesGrowth, WorkGrowsAsTheSubject) {
    for (const Shape &shape : kShapes) {
        const std::string pattern = shape.pattern(100);
        const unsigned long long small = work(pattern, 256, shape.fill), large = work(pattern, 2048, shape.fill);
        ASSERT_GT(small, 0u) << shape.name;
        EXPECT_LE(large, small * 8 + small / 16) << shape.name;
        EXPECT_LE(large, 2049 * pattern.size()) << shape.name;
    }
}

TEST(BracesGrowth, WorkGrowsAsThePatternWhateverTheNesting) {
    for (const Shape &shape : kShapes) {
        const std::string small_pattern = shape.pattern(50), large_pattern = shape.pattern(400);
        const unsigned long long small = work(small_pattern, 512, shape.fill);
        const unsigned long long large = work(large_pattern, 512, shape.fill);
        ASSERT_GT(small, 0u) << shape.name;
        const double growth = static_cast<double>(large) / static_cast<double>(small);
        EXPECT_LE(growth, 1.1 * static_cast<double>(large_pattern.size()) / static_cast<double>(small_pattern.size()))
            << shape.name;
    }
}

} // namespace
