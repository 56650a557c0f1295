// A pattern set that runs out of memory: every allocation of adding and
// building made to fail in turn (core/allocate.h, in the matcher built with
// its work counters on). The call that meets the failure reports it, the
// set stays as it was (nothing leaks: the sanitizer build's leak checker
// sees the rest), and once memory is back the same set builds and answers
// as the loop over its patterns. Matching allocates nothing at all.
#include <strmatch/match.h>
#include <strmatch/match_set.h>

#include "core/allocate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using strmatch_detail::allocations_before_failure;

struct Pattern {
    std::string text;
    unsigned flags;
};

// A pattern for every lookup and both ways of comparing bytes, several
// sharing keys and some the same, so that each structure grows through a few reallocations.
std::vector<Pattern> patterns() {
    std::vector<Pattern> list{{"alpha", 0},
                              {"alp*", 0},
                              {"*pha", 0},
                              {"*lph*", 0},
                              {"*.c", 0},
                              {"ALPHA", STRMATCH_ICASE},
                              {"*.H", STRMATCH_ICASE},
                              {"a?c", 0},
                              {"??*", 0},
                              {"[ab]*", STRMATCH_CLASSES},
                              {"be*ta", 0},
                              {"*gam*ma*", 0},
                              {"*.c", 0}, // repeats, decided once for their group
                              {"*lph*", 0},
                              {"*.c", 0},
                              // braced: filed under each alternative, with more braces than
                              // the reader's first room holds
                              {"*.{c,h}", STRMATCH_BRACES},
                              {"{al,be}*{a,}", STRMATCH_BRACES},
                              {"{a,b,c,d,e}{f,g{h,i}}", STRMATCH_BRACES},
                              {"*{x,y}.{S,C}", STRMATCH_BRACES | STRMATCH_ICASE}};
    for (int i = 0; i < 40; ++i) {
        const std::string n = std::to_string(i);
        list.push_back({"*w" + n + "x*", 0});
        list.push_back({"p" + n + "/*", 0});
        list.push_back({"*." + n + "s", 0});
        list.push_back({"*t" + n, STRMATCH_ICASE});
    }
    return list;
}

const char *const kSubjects[] = {"alpha", "ALPHA", "x.c",   "y.h",   "abc",  "",
                                 "beta",  "gamma", "aw7xb", "p12/q", "a.3s", "uT9"};

std::vector<int> loop_matches(const std::vector<Pattern> &list, const std::string &s) {
    std::vector<int> found;
    for (std::size_t i = 0; i < list.size(); ++i) {
        strmatch_pattern p;
        EXPECT_EQ(strmatch_compile(&p, list[i].text.data(), list[i].text.size(), list[i].flags), 0);
        if (strmatch_exec(&p, s.data(), s.size()) == 1)
            found.push_back(static_cast<int>(i));
    }
    return found;
}

void expect_loops_answers(const strmatch_set *set, const std::vector<Pattern> &list) {
    for (const std::string s : kSubjects) {
        SCOPED_TRACE(s);
        const std::vector<int> want = loop_matches(list, s);
        EXPECT_EQ(strmatch_set_first(set, s.data(), s.size()), want.empty() ? -1 : want.front());
        EXPECT_EQ(strmatch_set_last(set, s.data(), s.size()), want.empty() ? -1 : want.back());
        std::vector<int> got(list.size());
        ASSERT_EQ(strmatch_set_matches(set, s.data(), s.size(), got.data(), got.size()), want.size());
        got.resize(want.size());
        EXPECT_EQ(got, want);
    }
}

// Whether the armed failure happened (and so is disarmed).
bool failed() { return allocations_before_failure == -1; }

TEST(SetAllocation, EveryFailureOfAddAndBuildIsReportedAndRecovered) {
    const std::vector<Pattern> list = patterns();
    bool reached_the_end = false;
    long k = 0;
    for (; !reached_the_end; ++k) {
        SCOPED_TRACE("allocation " + std::to_string(k) + " fails");
        allocations_before_failure = k;
        strmatch_set *set = strmatch_set_new();
        if (set == nullptr) {
            EXPECT_TRUE(failed());
            continue;
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            int index = strmatch_set_add(set, list[i].text.data(), list[i].text.size(), list[i].flags);
            if (index == -1) {
                EXPECT_TRUE(failed());
                index = strmatch_set_add(set, list[i].text.data(), list[i].text.size(), list[i].flags);
            }
            EXPECT_EQ(index, static_cast<int>(i));
        }
        if (strmatch_set_build(set) != 0) {
            EXPECT_TRUE(failed());
            EXPECT_EQ(strmatch_set_first(set, "alpha", 5), -1); // still unbuilt
            EXPECT_EQ(strmatch_set_add(set, "late", 4, 0), static_cast<int>(list.size()));
            EXPECT_EQ(strmatch_set_build(set), 0);
            std::vector<Pattern> more = list;
            more.push_back({"late", 0});
            expect_loops_answers(set, more);
        } else {
            reached_the_end = !failed(); // every allocation made, none failed
            allocations_before_failure = -1;
            expect_loops_answers(set, list);
        }
        strmatch_set_free(set);
    }
    EXPECT_GT(k, 50) << k; // the set allocated, and each allocation failed once
}

TEST(SetAllocation, MatchingAllocatesNothing) {
    const std::vector<Pattern> list = patterns();
    strmatch_set *set = strmatch_set_new();
    for (const Pattern &p : list)
        ASSERT_GE(strmatch_set_add(set, p.text.data(), p.text.size(), p.flags), 0);
    ASSERT_EQ(strmatch_set_build(set), 0);
    allocations_before_failure = 0; // the next allocation would fail
    expect_loops_answers(set, list);
    EXPECT_EQ(allocations_before_failure, 0);
    allocations_before_failure = -1;
    strmatch_set_free(set);
}

} // namespace
