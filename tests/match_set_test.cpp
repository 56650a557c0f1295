// The pattern set against the loop it stands for: every pattern compiled
// alone with strmatch_compile and matched with strmatch_exec. Tables of
// cases aim at each lookup's edges (where a wrong lookup would leave out a
// pattern that matches); random sets of mixed shapes and flags, with
// duplicates, empty patterns and "*" alone, check every answer; subjects are
// exact-size heap copies, so that under the sanitizers a read past a
// subject's end is reported.
#include "heap_string.h"
#include "scale.h"
#include <strmatch/match.h>
#include <strmatch/match_set.h>
#include <strmatch/match_set.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Pattern {
    std::string text;
    unsigned flags;
};

// What the set must answer: the loop over the patterns, each compiled alone.
class Loop {
  public:
    explicit Loop(const std::vector<Pattern> &patterns) : patterns_(patterns), compiled_(patterns.size()) {
        for (std::size_t i = 0; i < patterns_.size(); ++i)
            strmatch_compile(&compiled_[i], patterns_[i].text.data(), patterns_[i].text.size(), patterns_[i].flags);
    }
    std::vector<int> matches(std::string_view s) const {
        std::vector<int> found;
        for (std::size_t i = 0; i < compiled_.size(); ++i)
            if (strmatch_exec(&compiled_[i], s.data(), s.size()) == 1)
                found.push_back(static_cast<int>(i));
        return found;
    }

  private:
    std::vector<Pattern> patterns_; // the compiled forms point into these
    std::vector<strmatch_pattern> compiled_;
};

class Set {
  public:
    explicit Set(const std::vector<Pattern> &patterns) : set_(strmatch_set_new()) {
        for (std::size_t i = 0; i < patterns.size(); ++i) {
            const HeapBytes copy(patterns[i].text); // gone before the set matches
            EXPECT_EQ(strmatch_set_add(set_, copy.data(), copy.size(), patterns[i].flags), static_cast<int>(i));
        }
        EXPECT_EQ(strmatch_set_build(set_), 0);
    }
    Set(const Set &) = delete;
    Set &operator=(const Set &) = delete;
    ~Set() { strmatch_set_free(set_); }
    const strmatch_set *get() const { return set_; }

  private:
    strmatch_set *set_;
};

// Every answer of the set on `subject` against the loop's, with capacities
// of none, fewer than the matches, exactly as many and more.
void expect_same_answers(const Set &set, const Loop &loop, const std::string &subject) {
    const std::vector<int> want = loop.matches(subject);
    const HeapBytes s(subject);
    EXPECT_EQ(strmatch_set_first(set.get(), s.data(), s.size()), want.empty() ? -1 : want.front()) << subject;
    EXPECT_EQ(strmatch_set_last(set.get(), s.data(), s.size()), want.empty() ? -1 : want.back()) << subject;
    EXPECT_EQ(strmatch_set_matches(set.get(), s.data(), s.size(), nullptr, 0), want.size()) << subject;
    for (std::size_t capacity : {std::size_t{1}, want.size() / 2, want.size(), want.size() + 3}) {
        std::vector<int> got(capacity + 1, -7); // one guard element past the capacity
        EXPECT_EQ(strmatch_set_matches(set.get(), s.data(), s.size(), got.data(), capacity), want.size()) << subject;
        const std::size_t written = std::min(capacity, want.size());
        EXPECT_EQ(std::vector<int>(got.begin(), got.begin() + static_cast<long>(written)),
                  std::vector<int>(want.begin(), want.begin() + static_cast<long>(written)))
            << subject << " capacity " << capacity;
        EXPECT_EQ(got[capacity], -7) << "written past the capacity, " << subject;
        if (capacity > written) {
            EXPECT_EQ(got[written], -7) << "written past the count, " << subject;
        }
    }
}

void expect_same_answers(const std::vector<Pattern> &patterns, const std::vector<std::string> &subjects) {
    const Set set(patterns);
    const Loop loop(patterns);
    for (const std::string &s : subjects)
        expect_same_answers(set, loop, s);
}

constexpr unsigned kIcase = STRMATCH_ICASE;

std::string capitals(std::string s) {
    for (char &c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A filing case: the pattern at index 1 of `patterns` matches every subject
// of `matching` and none of `close` (asked of the loop, so that a case
// cannot pass by matching nothing), and the set answers as the loop on all.
void expect_filed_case(const std::vector<Pattern> &patterns, const std::vector<std::string> &matching,
                       const std::vector<std::string> &close) {
    const Loop loop(patterns);
    for (const std::string &s : matching) {
        const std::vector<int> m = loop.matches(s);
        EXPECT_TRUE(std::find(m.begin(), m.end(), 1) != m.end()) << s << " should match";
    }
    for (const std::string &s : close) {
        const std::vector<int> m = loop.matches(s);
        EXPECT_TRUE(std::find(m.begin(), m.end(), 1) == m.end()) << s << " should not match";
    }
    std::vector<std::string> subjects = matching;
    subjects.insert(subjects.end(), close.begin(), close.end());
    expect_same_answers(patterns, subjects);
}

// ------------------------------------------------------------ interface

TEST(SetInterface, IndicesFollowTheOrderOfAdding) {
    strmatch_set *set = strmatch_set_new();
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(strmatch_set_add(set, "*.c", 3, 0), 0);
    EXPECT_EQ(strmatch_set_add(set, "*.c", 3, 0), 1);
    EXPECT_EQ(strmatch_set_add(set, nullptr, 0, kIcase), 2);
    EXPECT_EQ(strmatch_set_add(set, "*", 1, 0), 3);
    ASSERT_EQ(strmatch_set_build(set), 0);
    EXPECT_EQ(strmatch_set_first(set, "a.c", 3), 0);
    EXPECT_EQ(strmatch_set_last(set, "a.c", 3), 3);
    EXPECT_EQ(strmatch_set_first(set, nullptr, 0), 2);
    EXPECT_EQ(strmatch_set_last(set, "a.h", 3), 3);
    int got[4] = {-1, -1, -1, -1};
    EXPECT_EQ(strmatch_set_matches(set, "x.c", 3, got, 4), 3u);
    EXPECT_EQ(got[0], 0);
    EXPECT_EQ(got[1], 1);
    EXPECT_EQ(got[2], 3);
    strmatch_set_free(set);
}

TEST(SetInterface, AnUnbuiltSetMatchesNothingAndABuiltOneTakesNoPatterns) {
    strmatch_set *set = strmatch_set_new();
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(strmatch_set_add(set, "*", 1, 0), 0);
    int got[1] = {-7};
    EXPECT_EQ(strmatch_set_first(set, "a", 1), -1);
    EXPECT_EQ(strmatch_set_last(set, "a", 1), -1);
    EXPECT_EQ(strmatch_set_matches(set, "a", 1, got, 1), 0u);
    EXPECT_EQ(got[0], -7);
    ASSERT_EQ(strmatch_set_build(set), 0);
    EXPECT_EQ(strmatch_set_add(set, "a", 1, 0), -1);
    EXPECT_EQ(strmatch_set_build(set), 0); // again: nothing changes
    EXPECT_EQ(strmatch_set_last(set, "a", 1), 0);
    EXPECT_EQ(strmatch_set_matches(set, "a", 1, nullptr, 0), 1u);
    strmatch_set_free(set);
    strmatch_set_free(nullptr);
}

// A null set is taken by every function and gives its error value; null
// indices take only the count, whatever the capacity.
TEST(SetInterface, NullPointersAsTheHeaderSays) {
    EXPECT_EQ(strmatch_set_add(nullptr, "a", 1, 0), -1);
    EXPECT_EQ(strmatch_set_build(nullptr), -1);
    EXPECT_EQ(strmatch_set_first(nullptr, "a", 1), -1);
    EXPECT_EQ(strmatch_set_last(nullptr, nullptr, 0), -1);
    int got[2] = {-7, -7};
    EXPECT_EQ(strmatch_set_matches(nullptr, "a", 1, got, 2), 0u);
    EXPECT_EQ(got[0], -7);
    strmatch_set *set = strmatch_set_new();
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(strmatch_set_add(set, "a*", 2, 0), 0);
    ASSERT_EQ(strmatch_set_add(set, "*", 1, 0), 1);
    ASSERT_EQ(strmatch_set_build(set), 0);
    EXPECT_EQ(strmatch_set_matches(set, "ab", 2, nullptr, 5), 2u);
    EXPECT_EQ(strmatch_set_matches(set, nullptr, 0, got, 2), 1u);
    EXPECT_EQ(got[0], 1);
    strmatch_set_free(set);
}

TEST(SetInterface, RefusedFlagsAddNothing) {
    strmatch_set *set = strmatch_set_new();
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(strmatch_set_add(set, "*", 1, 0x80000000u), -1);
    EXPECT_EQ(strmatch_set_add(set, "*", 1, kIcase | 0x80000000u), -1);
    EXPECT_EQ(strmatch_set_add(set, "a", 1, kIcase), 0); // the next index is still 0
    ASSERT_EQ(strmatch_set_build(set), 0);
    EXPECT_EQ(strmatch_set_first(set, "A", 1), 0);
    EXPECT_EQ(strmatch_set_matches(set, "b", 1, nullptr, 0), 0u);
    strmatch_set_free(set);
}

TEST(SetInterface, AnEmptySetMatchesNothing) { expect_same_answers({}, {"", "a", "*"}); }

// The C++ set owns its patterns and serves as a predicate.
TEST(SetInterface, PatternSetInCxx) {
    wildcard::pattern_set set;
    std::string pattern = "*.TXT";
    EXPECT_EQ(set.add(pattern, kIcase), 0);
    pattern = "overwritten";
    EXPECT_EQ(set.add("build/*"), 1);
    EXPECT_EQ(set.add("*"), 2);
    set.build();
    EXPECT_EQ(set.add("late"), -1);
    EXPECT_EQ(set.first("notes.txt"), 0);
    EXPECT_EQ(set.last("notes.txt"), 2);
    EXPECT_EQ(set.matches("build/a.txt"), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(set.matches("src"), (std::vector<int>{2}));

    wildcard::pattern_set sources;
    for (int i = 0; i < 20; ++i)
        sources.add("*" + std::to_string(i) + ".c"); // more matches than the first guess of room
    sources.add("*.c");
    sources.build();
    EXPECT_EQ(sources.matches("x10.c"), (std::vector<int>{0, 10, 20}));
    const std::vector<std::string> names{"a.c", "a.h", "b.c"};
    EXPECT_EQ(std::count_if(names.begin(), names.end(), std::cref(sources)), 2);
}

// The typed flags reach the set as their bits: a dialect pattern added with
// them answers as the same pattern added with the bits.
TEST(SetInterface, PatternSetTakesTypedFlags) {
    using wildcard::flag;
    wildcard::pattern_set typed, bits;
    EXPECT_EQ(typed.add("src/*.[ch]", flag::classes | flag::pathname), 0);
    EXPECT_EQ(bits.add("src/*.[ch]", STRMATCH_CLASSES | STRMATCH_PATHNAME), 0);
    EXPECT_EQ(typed.add("*.TXT", flag::icase), 1);
    EXPECT_EQ(bits.add("*.TXT", STRMATCH_ICASE), 1);
    EXPECT_EQ(typed.add("[!.]*", wildcard::flag_set()), 2); // no flag: '[' and '!' are ordinary
    EXPECT_EQ(bits.add("[!.]*"), 2);
    typed.build();
    bits.build();
    for (const char *subject : {"src/a.c", "src/a.h", "src/x/a.c", "src/a.o", "notes.txt", "[!.]x", ".x"}) {
        SCOPED_TRACE(subject);
        EXPECT_EQ(typed.matches(subject), bits.matches(subject));
    }
    EXPECT_EQ(typed.matches("src/a.c"), (std::vector<int>{0}));
    EXPECT_EQ(typed.matches("src/x/a.c"), (std::vector<int>{}));
    EXPECT_EQ(typed.matches("NOTES.txt"), (std::vector<int>{1}));
    EXPECT_EQ(typed.matches("[!.]x"), (std::vector<int>{2}));
    EXPECT_EQ(typed.add("late", flag::classes), -1);
}

// ------------------------------------------------------- each lookup's edges

TEST(SetLookups, Literals) {
    expect_same_answers({{"", 0},
                         {"Makefile", 0},
                         {"makefile", kIcase},
                         {"Makefile", 0},
                         {"a", 0},
                         {"A", kIcase},
                         {std::string("a\0b", 3), 0}},
                        {"", "Makefile", "MAKEFILE", "makefile", "Makefil", "Makefile~", "a", "A", "b",
                         std::string("a\0b", 3), std::string("A\0B", 3), "a"});
}

// Keys folded under ICASE are hashed a word at a time and by their last
// bytes; at every length the folded bytes must hash alike whatever the
// machine's byte order ('u' and 'l' or-ed in the wrong place make '}', which
// no fold turns back into the upper-case pair's ']').
TEST(SetLookups, FoldedKeysOfEveryLength) {
    const std::string letters = "buildululbuildululu";
    std::vector<Pattern> patterns;
    std::vector<std::string> subjects;
    for (std::size_t n = 1; n <= letters.size(); ++n) {
        const std::string key = letters.substr(0, n);
        std::string upper = key;
        for (char &c : upper)
            c = static_cast<char>(c - 'a' + 'A');
        patterns.push_back({key, kIcase});
        patterns.push_back({"*." + key, kIcase});
        subjects.insert(subjects.end(), {upper, "x." + upper, upper + "x", "x.x" + upper});
    }
    expect_same_answers(patterns, subjects);
}

TEST(SetLookups, Extensions) {
    expect_same_answers({{"*.c", 0},
                         {"**.h", 0},
                         {"*.", 0},
                         {"*.TXT", kIcase},
                         {"*.c", kIcase},
                         {"*.tar.gz", 0},
                         {"*.gz", 0},
                         {"*.", kIcase},
                         {"*.cc", 0}},
                        {"",         "c",      ".c",    "a.c",      "a.b.c", "a.c.b",  "A.C",   "a.h",
                         ".h",       "h",      "a.",    ".",        "..",    "a.txt",  "A.TxT", "txt",
                         "a.tar.gz", "tar.gz", "a.tgz", "a.gz.tar", "x.cc",  "x.c.cc", "x.ccc", "a..c"});
}

TEST(SetLookups, PrefixesAndSuffixes) {
    expect_same_answers({{"lib*", 0},
                         {"lib*.so*", 0},
                         {"LIBS*", kIcase},
                         {"l*", 0},
                         {"src/*", 0},
                         {"*_test.cpp", 0},
                         {"*Test", kIcase},
                         {"*t", 0},
                         {"ab?d*", 0},
                         {"*x?yz", 0},
                         {"lib*lib", 0},
                         {std::string(40, 'p') + "*", 0},
                         {"*" + std::string(40, 's'), 0}},
                        {"",
                         "l",
                         "lib",
                         "libc.so",
                         "libs",
                         "LIBSSL",
                         "Lib",
                         "src/",
                         "src",
                         "a_test.cpp",
                         "_test.cpp",
                         "test.cpp",
                         "xtest",
                         "XTEST",
                         "t",
                         "abcd",
                         "abd",
                         "abxdzz",
                         "xqyz",
                         "qyz",
                         "libXlib",
                         "lib",
                         "liblib",
                         std::string(40, 'p'),
                         std::string(39, 'p') + "x",
                         std::string(41, 's'),
                         "x" + std::string(39, 's') + "y"});
}

TEST(SetLookups, Words) {
    expect_same_answers({{"*test*", 0},
                         {"*TEST*", kIcase},
                         {"*est*", 0},
                         {"*st*", 0},
                         {"*a*ab*", 0},
                         {"*abab*", 0},
                         {"*bab*", 0},
                         {"*ab?ab*", 0},
                         {"?*word*?", 0},
                         {"*s*t*", 0},
                         {"*" + std::string(40, 'w') + "*", 0}},
                        {"",
                         "test",
                         "TeSt",
                         "est",
                         "st",
                         "s",
                         "a_test_b",
                         "aab",
                         "abab",
                         "ababab",
                         "abxab",
                         "bab",
                         "aababab",
                         "word",
                         "xwordx",
                         "xwordwordx",
                         "sxt",
                         std::string(41, 'w'),
                         "a" + std::string(40, 'w'),
                         std::string(39, 'w')});
}

TEST(SetLookups, LengthsAndGeneral) {
    expect_same_answers({{"?????", 0},
                         {"???", 0},
                         {"?", kIcase},
                         {"?a?", 0},
                         {"*", 0},
                         {"**", kIcase},
                         {"?*", 0},
                         {"*?", 0},
                         {"*a*", 0},
                         {"?a*", 0},
                         {"", 0}},
                        {"", "a", "b", "ab", "aaa", "bab", "bbb", "abcde", "abcdef", "A"});
}

// Keys whose end bytes are the highest and lowest byte values, where a
// table indexed by byte has its edges, under each lookup.
TEST(SetLookups, KeysEndingInTheHighestAndLowestBytes) {
    const std::string high = "\xff", low = std::string(1, '\0');
    expect_same_answers({{high + "a*", 0},
                         {"*b" + high, 0},
                         {high + "*", kIcase},
                         {low + "c*", 0},
                         {"*d" + low, 0},
                         {"*" + high + high + "*", 0},
                         {"*." + high, 0},
                         {high + low, 0}},
                        {high + "a", high + "ax", "b" + high, "xb" + high, high, low + "c", "xd" + low, high + high,
                         "a" + high + high + "b", "x." + high, high + low, "a", ""});
}

// A set with more words than one pass counts at once: a word that occurs
// twice in a subject still counts once, in every window of words.
TEST(SetLookups, ManyWordsCountEachPatternOnce) {
    std::vector<Pattern> patterns;
    for (int i = 0; i < 5000; ++i)
        patterns.push_back({"*w" + std::to_string(i) + "_*", 0});
    patterns.push_back({"*w4999_*", 0});
    expect_same_answers(patterns, {"w1_w1_", "w4999_w4999_w1_", "w2048_w0_w2048_w4095_", "w4096_", "none"});
}

// Patterns byte for byte the same are decided once for their group
// (set/repeats.h): groups of one shape under each lookup, large and small,
// interleaved with other patterns, and texts that are the same under other
// flags (which are not the same pattern); more matches than the capacities
// the answers are asked with, so that the members reported past a full
// array are counted and the others kept in order.
TEST(SetRepeats, EveryMemberOfAGroupIsReportedOnce) {
    const std::vector<Pattern> shapes = {{"*.c", 0},  {"*.C", kIcase}, {"*.C", 0},    {"lib*", 0},
                                         {"*.so", 0}, {"*ab*", 0},     {"*ab*", 0},   {"??", 0},
                                         {"*?*", 0},  {"abc", 0},      {"x", kIcase}, {"[ab]*", STRMATCH_CLASSES},
                                         {"[ab]*", 0}};
    std::mt19937 rng(9);
    for (int round = 0; round < 20; ++round) {
        std::vector<Pattern> patterns;
        const std::size_t n = 5 + rng() % 120;
        for (std::size_t i = 0; i < n; ++i)
            patterns.push_back(shapes[rng() % (round % 2 == 0 ? 4 : shapes.size())]);
        expect_same_answers(patterns,
                            {"", "a.c", "a.C", "libab.so", "lib", "abc", "x", "X", "ab", "[ab]c", "bz", "x.so"});
    }
}

// A subject matched by many patterns under every lookup, each repeated or
// not and interleaved with others that do not match: matches holds the
// candidates that match (up to 32 at once) and the repeats of up to 16
// leaders until the end, and keeps them in order from there; past either
// bound they are kept as they come. Cases below, at and past both.
TEST(SetMatches, ManyMatchesAndGroupsAreKeptInOrder) {
    const std::string subject = "src/abc.txt";
    std::vector<std::string> matching{subject, std::string(subject.size(), '?'), "*?*"};
    for (std::size_t k = 1; k < subject.size(); ++k)
        matching.insert(matching.end(), {subject.substr(0, k) + "*", "*" + subject.substr(k)});
    for (std::size_t at = 0; at + 3 <= subject.size(); ++at)
        matching.insert(matching.end(), {"*" + subject.substr(at, 2) + "*", "*" + subject.substr(at, 3) + "*"});
    struct Case {
        std::size_t distinct, copies;
    };
    const Case cases[] = {{10, 2}, {16, 2}, {17, 2}, {32, 1}, {33, 1}, {33, 3}, {matching.size(), 2}};
    std::mt19937 rng(31);
    for (const Case &c : cases) {
        std::shuffle(matching.begin(), matching.end(), rng);
        std::vector<Pattern> patterns;
        for (std::size_t i = 0; i < c.distinct; ++i)
            for (std::size_t k = 0; k < c.copies; ++k)
                patterns.push_back({matching[i], 0});
        for (std::size_t i = 0; i < 20; ++i)
            patterns.push_back({i % 2 == 0 ? "*.c" + std::to_string(i) : "x" + std::to_string(i) + "*", 0});
        std::shuffle(patterns.begin(), patterns.end(), rng);
        ASSERT_EQ(Loop(patterns).matches(subject).size(), c.distinct * c.copies);
        expect_same_answers(patterns, {subject, "src/abc.tx", "abc.txt"});
    }
}

// A subject that holds more distinct words than one pass of the search
// keeps (set/distinct_keys.h): each is handed out once, in the pass of its
// window, whether it comes once, again in the same window or after many
// others.
TEST(SetLookups, ASubjectOfManyDistinctWordsHandsEachOnce) {
    std::mt19937 rng(5);
    std::vector<Pattern> patterns;
    std::vector<std::string> words;
    for (int i = 0; i < 800; ++i) {
        words.push_back("w" + std::to_string(i) + "_");
        patterns.push_back({"*" + words.back() + "*", 0});
        if (i % 7 == 0)
            patterns.push_back({"*" + words.back() + "*x*", 0});
    }
    std::shuffle(words.begin(), words.end(), rng);
    std::string all;
    for (const std::string &w : words)
        all += w;
    std::string some;
    for (std::size_t i = 0; i < words.size(); i += 3)
        some += words[i] + words[i / 2];
    expect_same_answers(patterns, {all, all + all, some, some + "x", words[17] + all.substr(0, 1000)});
}

// Over 2^15 automaton states, where the dense cells take 32 bits instead
// of 16; the subjects hold words whole, in part and across each other.
TEST(SetLookups, ALargeAutomatonMatchesAsASmallOne) {
    std::mt19937 rng(3);
    std::vector<Pattern> patterns;
    std::vector<std::string> subjects{"", "a"};
    for (int i = 0; i < 3000; ++i) {
        std::string word(14, 'a');
        for (char &c : word)
            c = static_cast<char>('a' + rng() % 26);
        patterns.push_back({"*" + word + "*", 0});
        if (i % 300 == 0)
            subjects.push_back("x" + word + word.substr(0, 7) + "y");
        if (i % 300 == 1)
            subjects.back() += word.substr(3);
    }
    expect_same_answers(patterns, subjects);
}

// Keys deep in an automaton too large for every state to have a dense row,
// each subject the head of one key run into another key that starts
// inside it: the search must fall back along the failure link from a deep
// state, not start again, to find the second; and the keys whole. Exact,
// and folded with the patterns in capitals.
TEST(SetLookups, KeysThatStartInsideADeepMatchAreFound) {
    std::mt19937 rng(8);
    const auto word = [&](std::size_t n) {
        std::string w(n, 'a');
        for (char &c : w)
            c = static_cast<char>('a' + rng() % 26);
        return w;
    };
    for (const unsigned flags : {0u, kIcase}) {
        std::vector<Pattern> patterns;
        std::vector<std::string> subjects;
        for (int i = 0; i < 2000; ++i) {
            const std::string first = word(10);
            const std::string second = first.substr(3, 5) + word(3); // starts inside the first
            for (const std::string &key : {first, second})
                patterns.push_back({"*" + (flags == kIcase ? capitals(key) : key) + "*", flags});
            if (i % 40 == 0) {
                subjects.push_back(first.substr(0, 8) + second.substr(5)); // the first cut short
                subjects.push_back("x" + first);
            }
        }
        expect_same_answers(patterns, subjects);
    }
}

// Dialect patterns are filed by their plain form (set/relax.h): each case
// is a pattern whose requirement is easy to get wrong, with subjects it
// matches (the loop is asked first, so that a case cannot pass by matching
// nothing) and subjects that come close. Each pattern sits in a set beside
// others that share its keys, under the flags given.
TEST(SetLookups, DialectPatternsAreFiledByWhatTheyRequire) {
    constexpr unsigned kClasses = STRMATCH_CLASSES, kEscape = STRMATCH_ESCAPE, kPath = STRMATCH_PATHNAME,
                       kPeriod = STRMATCH_PERIOD, kLeading = STRMATCH_LEADING_DIR, kGlob = STRMATCH_GLOBSTAR,
                       kBraces = STRMATCH_BRACES;
    struct Case {
        const char *pattern;
        unsigned flags;
        std::vector<std::string> matching;
        std::vector<std::string> close;
    };
    const Case cases[] = {
        // an escaped byte is a literal; an escaped wildcard matches only itself
        {"a\\bc", kEscape, {"abc"}, {"a\\bc", "ab"}},
        {"*\\*x", kEscape, {"a*x", "*x"}, {"ax", "a?x"}},
        {"\\?\\[ab", kEscape | kClasses, {"?[ab"}, {"x[ab", "?ab"}},
        {"lib\\", kEscape, {}, {"lib\\", "lib"}}, // a '\\' at the end matches nothing
        {"\\", kEscape, {}, {"\\", ""}},
        // a bracket of one byte is that byte, of several any of them
        {"*.[c]", kClasses, {"a.c"}, {"a.h", "a.C"}},
        {"*.[ch]", kClasses, {"a.c", "b.h"}, {"a.o", "a.cc"}},
        {"[!a]bc*", kClasses, {"xbc", "Xbcd"}, {"abc"}},
        {"*[]]x", kClasses, {"]x", "a]x"}, {"x"}},
        {"[]]", kClasses, {"]"}, {"a", "]]"}},
        {"[]a]", kClasses, {"a", "]"}, {"b"}},
        {"x[!]]y", kClasses, {"xay", "x!y"}, {"x]y"}},
        {"[[:digit:]]*.log", kClasses, {"1.log", "9a.log"}, {"a.log"}},
        {"ab[", kClasses, {"ab["}, {"ab"}}, // does not close: a literal '['
        {"[a-c]d*", kClasses, {"bd", "cdx"}, {"dd"}},
        // under ICASE a bracket of one letter in both cases is that letter
        {"*[mM]akefile", kClasses | STRMATCH_ICASE, {"Makefile", "GNUmakefile", "MAKEFILE"}, {"akefile"}},
        {"*[m]akefile", kClasses | STRMATCH_ICASE, {"Makefile", "makefile"}, {"Makefil"}},
        {"*[mM]akefile", kClasses, {"Makefile", "makefile"}, {"MAKEFILE"}},
        // a globstar still needs what follows it, at the end when nothing does
        {"**/x", kGlob | kPath, {"x", "a/x", "a/b/x"}, {"ax", "x/a"}},
        {"a/**/b.c", kGlob | kPath, {"a/b.c", "a/x/b.c", "a/x/y/b.c"}, {"ab.c", "b.c"}},
        {"build/**", kGlob | kPath, {"build/x", "build/x/y"}, {"built/x"}},
        {"**/node_modules/**", kGlob | kPath, {"node_modules/x", "a/node_modules/b/c"}, {"node_module/x"}},
        {"**", kGlob | kPath, {"", "a", "a/b"}, {}},
        // LEADING_DIR: a match may leave "/..." over, so the tail is not anchored
        {"src/*.c", kLeading | kPath, {"src/a.c", "src/a.c/b", "src/a.c/b/c.h"}, {"src/a.h", "src/a.cc"}},
        {"*.o", kLeading, {"a.o", "a.o/b", "x/a.o/y"}, {"a.oo"}},
        {"docs", kLeading, {"docs", "docs/a"}, {"doc", "docsa"}},
        // PERIOD and PATHNAME only restrict where wildcards match
        {"*.txt", kPeriod, {"a.txt"}, {".txt", ".a.txt"}},
        {".*rc", kPeriod | kPath, {".bashrc"}, {"a.rc", "x/.rc"}},
        {"*/.*", kPeriod | kPath, {"a/.x"}, {"a/x", ".a/.x"}},
        // braces: the rest of the pattern from the first '{' is not read
        {"*.{c,h}", kBraces, {"a.c", "a.h"}, {"a.o", "a.{c,h}"}},
        {"{README,LICENSE}*", kBraces, {"README.md", "LICENSE"}, {"COPYING"}},
        {"src/{a,b}/*.c", kBraces | kPath, {"src/a/x.c", "src/b/y.c"}, {"src/c/x.c"}},
        {"a}b,c", kBraces, {"a}b,c"}, {"ab"}}, // a '}' that closes nothing and a ',' outside are bytes
        // a '/' in a key
        {"src/*/main.c", kPath, {"src/a/main.c"}, {"src/a/b/main.c", "src/main.c"}},
        {"*/test/*", kPath, {"a/test/b"}, {"a/b/test/c", "test/b"}},
        {"*.tar.gz", kPath | kPeriod, {"a.tar.gz"}, {"a/b.tar.gz", ".tar.gz"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pattern);
        const std::vector<Pattern> patterns{{"*", kPath | kPeriod}, // a general pattern that rarely matches these
                                            {c.pattern, c.flags},
                                            {c.pattern, 0},
                                            {c.pattern, c.flags | STRMATCH_ICASE},
                                            {c.pattern, c.flags & ~kPath}};
        expect_filed_case(patterns, c.matching, c.close);
    }
}

// Heads and tails that share long stretches with no branch, which the walks
// compare at once (set/trie.h): keys that end inside another's stretch, at
// its end and past it, and subjects that leave a stretch at its first, a
// middle and its last byte, end inside it or at its end, exact and folded.
TEST(SetLookups, LongSharedStretchesOfKeysAreFollowedWhole) {
    const std::string stretch = "usr/lib/python3/dist-packages/google/cloud/storage/"; // 51 bytes
    std::vector<Pattern> patterns;
    std::vector<std::string> subjects;
    for (const unsigned flags : {0u, kIcase}) {
        for (const std::size_t end : {std::size_t{9}, std::size_t{10}, std::size_t{30}, stretch.size()}) {
            const std::string head = stretch.substr(0, end);
            const std::string key = flags == kIcase ? capitals(head) : head;
            patterns.push_back({key + "*", flags});
            patterns.push_back({key + "a*", flags});
            patterns.push_back({key + "bcdefghijklmnop*", flags});
            patterns.push_back({"*" + key, flags}); // a tail, walked backwards
            patterns.push_back({"*z" + key, flags});
        }
    }
    for (std::size_t cut = 0; cut <= stretch.size(); ++cut) {
        const std::string head = stretch.substr(0, cut);
        subjects.push_back(head);
        subjects.push_back(capitals(head));
        for (const char *rest : {"a", "b", "bcdefghijklmno", "bcdefghijklmnop", "bcdefghijklmnopq"})
            subjects.push_back(head + rest);
        if (cut < stretch.size()) {
            std::string changed = stretch;
            changed[cut] = '#'; // leaves the stretch at this byte
            subjects.push_back(changed + "a");
            subjects.push_back("z" + changed);
        }
        subjects.push_back("z" + head);
        subjects.push_back(stretch.substr(stretch.size() - cut));
        subjects.push_back("z" + stretch.substr(stretch.size() - cut));
    }
    expect_same_answers(patterns, subjects);
}

// Under PATHNAME a pattern is also filed by what its last component
// requires of the subject's last component (set/relax.h), and its quick
// check may read that component's head or the end of a folder's head
// (set/quick_check.h): each case is a pattern whose requirement is easy to
// get wrong, with subjects it matches (asked of the loop first) and
// subjects that come close, in a set beside rules of the same folder, so
// that its folder's head is shared and its last component is the key taken,
// and beside the same pattern folded.
TEST(SetLookups, LastComponentsAreFiledByWhatTheyRequire) {
    constexpr unsigned kClasses = STRMATCH_CLASSES, kEscape = STRMATCH_ESCAPE, kPath = STRMATCH_PATHNAME,
                       kPeriod = STRMATCH_PERIOD, kLeading = STRMATCH_LEADING_DIR, kGlob = STRMATCH_GLOBSTAR,
                       kBraces = STRMATCH_BRACES, kRules = kGlob | kPath | kClasses | kEscape;
    struct Case {
        const char *pattern;
        unsigned flags;
        std::vector<std::string> matching;
        std::vector<std::string> close;
    };
    const Case cases[] = {
        // the head of the last component, its whole name, its extension
        {"x/**/test*", kRules, {"x/test", "x/a/test_b.py", "x/a/b/tests"}, {"x/atest", "x/test/a", "y/test", "test"}},
        {"**/name*", kRules, {"name", "a/name.c", "a/b/names"}, {"aname", "a/xname", "name/a"}},
        {"**/name", kRules, {"name", "a/name", "a/b/name"}, {"a/rename", "a/names", "name/a"}},
        {"x/**/name", kRules, {"x/name", "x/a/name"}, {"x/a/rename", "y/name", "x/name/b"}},
        {"**/*.log", kRules, {"a.log", "a/b.log", "a/b/.log"}, {"a.log/b", "a/b.logs"}},
        {"src/**/*.o", kRules, {"src/a.o", "src/a/b.o"}, {"lib/a.o", "srcx/a.o", "src/a.oo"}},
        {"src/*.h", kPath, {"src/a.h"}, {"src/a/b.h", "lib/a.h"}},
        {"dir/", kPath, {"dir/"}, {"dir", "dir/a"}}, // an empty last component: the subject ends with '/'
        // no '/' at all: the whole subject is the last component
        {"test*", kRules, {"test", "tests.py"}, {"a/test", "atest"}},
        // LEADING_DIR: the pattern may end before a '/', at any component
        {"x/**/test*", kRules | kLeading, {"x/test", "x/test1/b", "x/a/test/b/c"}, {"x/atest/b", "y/test"}},
        {"src/name", kPath | kLeading, {"src/name", "src/name/a"}, {"src/names", "src/a/name"}},
        // PERIOD: a leading '.' only restricts
        {"**/.*", kRules | kPeriod, {".a", "x/.git", "x/y/.env"}, {"x/a.b", "x/.a/b"}},
        {"x/.*rc", kPath | kPeriod, {"x/.bashrc"}, {"x/a.rc", ".x/.rc/a"}},
        // ICASE folds the component's key
        {"**/Test*", kRules | STRMATCH_ICASE, {"a/TEST", "a/test_x", "tEsT"}, {"a/atest", "test/a"}},
        {"x/**/README", kRules | STRMATCH_ICASE, {"x/readme", "X/a/ReadMe"}, {"x/readme.md", "x/areadme"}},
        // escapes and brackets in the last component
        {"x/**/\\*name*", kRules, {"x/*name", "x/a/*names"}, {"x/aname", "x/name"}},
        {"x/**/[t]est*", kRules, {"x/test", "x/a/tests"}, {"x/Test", "x/best"}},
        {"x/**/[Tt]est*", kRules, {"x/Test", "x/test"}, {"x/best"}},
        {"x/**/[tT]est*", kRules | STRMATCH_ICASE, {"x/TEST", "x/test1"}, {"x/best"}},
        {"x/**/[!t]est*", kRules, {"x/best", "x/a/Test"}, {"x/test", "x/a/est"}},
        {"x/**/[[:alpha:]]est*", kRules, {"x/best"}, {"x/1est"}},
        {"x/[/]name*", kRules, {}, {"x/name", "x///name", "x/[/]name", "name"}},         // a '/' in a bracket
        {"x\\/name*", kRules, {"x/name", "x/names"}, {"x\\/name", "xname", "x/a/name"}}, // an escaped '/'
        {"x/name\\", kRules, {}, {"x/name", "x/name\\"}}, // a '\\' at the end matches nothing
        // "**" or stars alone as the last component require nothing of it
        {"x/**", kRules, {"x/a", "x/a/b"}, {"y/a", "x"}},
        {"x/*", kRules, {"x/a", "x/.b"}, {"x/a/b", "y/a"}},
        {"x/***", kRules, {"x/a"}, {"x/a/b"}},
        {"x/**a*", kRules, {"x/a", "x/ba"}, {"x/b/a/c"}}, // a "**" in a component is a star of it
        // braces: alternatives may hold a '/', so no last component is read
        {"x/{a,b/c}*", kRules | kBraces, {"x/a", "x/ab", "x/b/c", "x/b/cd"}, {"x/c", "x/b/a"}},
        {"x/**/{test,spec}*", kRules | kBraces, {"x/test1", "x/a/spec"}, {"x/a/best"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pattern);
        const std::string text = c.pattern;
        const std::string folder = text.substr(0, text.rfind('/') + 1);
        std::vector<Pattern> patterns{{"*", kPath | kPeriod}, {text, c.flags}, {text, c.flags ^ STRMATCH_ICASE}};
        for (int k = 0; k < 6; ++k) // the same folder's other rules
            patterns.push_back({folder + "**/f" + std::to_string(k) + "*", c.flags});
        expect_filed_case(patterns, c.matching, c.close);
    }
}

// A braced pattern is filed under each alternative's key where no subject
// meets two of them, else under what they all require (set/filings.h):
// each case is a filing that is easy to get wrong, with subjects it matches
// (asked of the loop first) and subjects that come close, in a set beside
// the same pattern folded, without PATHNAME, and patterns sharing its keys,
// so that the lookups answer and a pattern handed out twice would be
// reported twice. The pattern after it starts with a '}', which a reader
// running past the pattern's end would take for its own.
TEST(SetLookups, BracedPatternsAreFiledByTheirAlternatives) {
    constexpr unsigned kClasses = STRMATCH_CLASSES, kEscape = STRMATCH_ESCAPE, kPath = STRMATCH_PATHNAME,
                       kPeriod = STRMATCH_PERIOD, kLeading = STRMATCH_LEADING_DIR, kGlob = STRMATCH_GLOBSTAR,
                       kBraces = STRMATCH_BRACES;
    struct Case {
        std::string pattern;
        unsigned flags;
        std::vector<std::string> matching;
        std::vector<std::string> close;
    };
    std::string seventeen = "*.{e0";
    for (int k = 1; k < 17; ++k)
        seventeen += ",e" + std::to_string(k);
    seventeen += "}";
    const std::string long_alternative(300, 'q');
    const Case cases[] = {
        // alternatives whose keys are apart: extensions, literals, heads, tails
        {"*.{js,ts}", kBraces, {"a.js", "b.ts"}, {"a.jsx", "a.t", "a.{js,ts}"}},
        {"{README,LICENSE}*", kBraces, {"README", "LICENSE.md"}, {"READ", "COPYING"}},
        {"*{_test,_bench}.py", kBraces, {"a_test.py", "b_bench.py"}, {"a_tests.py", "a.py"}},
        {"{,a}{,a}a", kBraces, {"a", "aa", "aaa"}, {"", "aaaa", "b"}},
        {"x{a,b{c,d}}y", kBraces, {"xay", "xbcy", "xbdy"}, {"xby", "xcy", "xabcy"}},
        // an empty alternative, whose key meets the other's
        {"a{b,}", kBraces, {"a", "ab"}, {"abb", "b", ""}},
        {"a{b,}*", kBraces, {"a", "ab", "abc", "ax"}, {"b", ""}},
        {"{a,ab}*", kBraces, {"a", "ab", "abc"}, {"b", "ba"}},
        {"*{c,bc}", kBraces, {"c", "bc", "abc"}, {"cb", "b"}},
        // keys that are the same under ICASE are filed once
        {"*.{js,JS}", kBraces | STRMATCH_ICASE, {"a.js", "b.JS", "c.Js"}, {"a.j"}},
        {"{ab,AB,aB}", kBraces | STRMATCH_ICASE, {"ab", "Ab"}, {"a", "abb"}},
        {"{lib,LIB}*", kBraces, {"lib.a", "LIB.a"}, {"Lib.a"}},
        // a literal beside an extension, a head, a tail, a length
        {"{a.js,*.js}", kBraces, {"a.js", "b.js"}, {"a.ts"}},
        {"{Makefile,*.mk}", kBraces, {"Makefile", "x.mk"}, {"Makefile.in"}},
        {"{ab,a*}", kBraces, {"ab", "a", "abc"}, {"b"}},
        {"{ab,*b}", kBraces, {"ab", "b", "cb"}, {"ba"}},
        {"{ab,??}", kBraces, {"ab", "xy"}, {"a", "abc"}},
        {"{???,?}", kBraces, {"abc", "a"}, {"ab", ""}},
        // nested, and braces holding '/' or '**'
        {"{src,lib}/**/*.{ts,tsx}", kBraces | kPath | kGlob, {"src/a.ts", "lib/x/y.tsx"}, {"test/a.ts", "src/a.js"}},
        {"{a/b,c}/d", kBraces | kPath, {"a/b/d", "c/d"}, {"a/d", "b/d", "a/b/c/d"}},
        {"{**/a,b/**}", kBraces | kPath | kGlob, {"a", "x/y/a", "b/x"}, {"x/b", "ab"}},
        {"x/{**/,}y", kBraces | kPath | kGlob, {"x/y", "x/a/y"}, {"xy", "y"}},
        {"{*/,}*.c", kBraces | kPath, {"a.c", "d/a.c"}, {"d/e/a.c", "a.h"}},
        // escapes and brackets: which bytes are braces
        {"\\{a,b}", kBraces | kEscape, {"{a,b}"}, {"a", "b", "\\a"}},
        {"\\{a,b}", kBraces, {"\\a", "\\b"}, {"{a,b}", "a"}},
        {"{a\\,b,c}", kBraces | kEscape, {"a,b", "c"}, {"a", "b"}},
        {"{a,b\\}", kBraces | kEscape, {"{a,b}"}, {"a", "b"}},
        {"{a,b}\\", kBraces | kEscape, {}, {"a", "a\\", "{a,b}\\"}},
        {"[{]a,b}", kBraces | kClasses, {"{a,b}"}, {"a", "b"}},
        {"{[ab],c}x", kBraces | kClasses, {"ax", "bx", "cx"}, {"x", "dx"}},
        {"{[,a}", kBraces | kClasses, {"[", "a"}, {"[,a}"}}, // a '[' that does not close
        {"{[[:digit:]],x}.log", kBraces | kClasses, {"1.log", "x.log"}, {"a.log"}},
        // ordinary bytes
        {"{a}", kBraces, {"{a}"}, {"a"}},
        {"{a,b", kBraces, {"{a,b"}, {"a", "b"}},
        {"{a{b,c}}", kBraces, {"{ab}", "{ac}"}, {"ab", "{a{b,c}}"}},
        // the other flags
        {"{.a,*}", kBraces | kPeriod, {".a", "b"}, {".b"}},
        {"{a,b}.c", kBraces | kLeading | kPath, {"a.c", "b.c/x"}, {"c.c", "a.cc"}},
        // over the bounds: filed as before, by what comes before the first '{'
        {seventeen, kBraces, {"a.e0", "a.e16"}, {"a.e17", "a.e"}},
        {"{" + long_alternative + ",a}*.c", kBraces, {"a.c", long_alternative + ".c"}, {"b.c"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pattern);
        const std::vector<Pattern> patterns{{"*", kPath | kPeriod}, // a general pattern that rarely matches these
                                            {c.pattern, c.flags},
                                            {"}*.js", 0}, // kept right after the pattern's bytes in the set
                                            {"README*", 0},
                                            {c.pattern, c.flags ^ STRMATCH_ICASE},
                                            {"*b", 0},
                                            {c.pattern, c.flags & ~kPath},
                                            {c.pattern, c.flags}};
        expect_filed_case(patterns, c.matching, c.close);
    }
}

// A literal alternative beside a word one meets it wherever the literal
// holds the word: with words enough for the multi-string search (more than
// 16) both would hand the pattern out, and it must be reported once.
TEST(SetLookups, ABracedLiteralAndWordAreFiledOnce) {
    std::vector<Pattern> patterns;
    for (int k = 0; k < 20; ++k)
        patterns.push_back({"*w" + std::to_string(k) + "q*", 0});
    patterns.push_back({"{xab,*ab*}", STRMATCH_BRACES});
    patterns.push_back({"{xab,*ab*}", STRMATCH_BRACES | kIcase});
    expect_same_answers(patterns, {"xab", "XAB", "ab", "yaby", "xa", "w3qxab", ""});
}

// A built set is only read while matching: threads that share one get the
// answers that one thread gets.
TEST(SetThreads, ManyThreadsMatchAgainstOneSet) {
    std::vector<Pattern> patterns{{"*.c", 0},      {"SRC/*", kIcase}, {"*test*", 0},
                                  {"Makefile", 0}, {"??*", 0},        {"*_test.c", 0}};
    const Set set(patterns);
    const Loop loop(patterns);
    const std::vector<std::string> names{"src/a.c", "a_test.c", "Makefile", "x", "SRC/test", ""};
    std::vector<std::thread> threads;
    std::vector<int> wrong(8, 0);
    for (std::size_t t = 0; t < wrong.size(); ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 2000; ++round) {
                const std::string &name = names[(t + static_cast<std::size_t>(round)) % names.size()];
                const std::vector<int> want = loop.matches(name);
                int got[8];
                const std::size_t count = strmatch_set_matches(set.get(), name.data(), name.size(), got, 8);
                const bool same =
                    count == want.size() && std::equal(want.begin(), want.end(), got) &&
                    strmatch_set_first(set.get(), name.data(), name.size()) == (want.empty() ? -1 : want.front());
                wrong[t] += same ? 0 : 1;
            }
        });
    }
    for (std::thread &t : threads)
        t.join();
    EXPECT_EQ(wrong, std::vector<int>(wrong.size(), 0));
}

// ---------------------------------------------------------- random sets

std::string random_string(std::mt19937 &rng, const char *alphabet, std::size_t max_len) {
    const std::size_t size = std::strlen(alphabet);
    std::string s(rng() % (max_len + 1), ' ');
    for (char &c : s)
        c = alphabet[rng() % size];
    return s;
}

// Shapes in the proportions of a rule list, over a small alphabet so that
// the patterns share keys and match the subjects often.
std::string random_pattern(std::mt19937 &rng) {
    const std::string word = random_string(rng, "abAB.", 4);
    switch (rng() % 9) {
    case 0:
        return "*." + random_string(rng, "abAB", 3);
    case 1:
        return word;
    case 2:
        return word + "*";
    case 3:
        return "*" + word;
    case 4:
        return "*" + word + "*";
    case 5:
        return "*" + word + "*." + random_string(rng, "ab", 2);
    case 6:
        return rng() % 2 ? "*" : "";
    default:
        return random_string(rng, "ab.?*", 7);
    }
}

// The flags of the other dialects that this build's strmatch_compile
// takes: the set files those patterns as general, and must agree too.
std::vector<unsigned> accepted_flags() {
    std::vector<unsigned> flags{0, kIcase};
    for (unsigned bit = 2; bit != 0 && bit <= 0x80; bit <<= 1) {
        strmatch_pattern probe;
        if (strmatch_compile(&probe, "*", 1, bit) == 0)
            flags.push_back(bit);
    }
    return flags;
}

// Every combination of those flags, in increasing order.
std::vector<unsigned> every_flag_combination() {
    unsigned all = 0;
    for (unsigned f : accepted_flags())
        all |= f;
    std::vector<unsigned> combinations;
    for (unsigned flags = 0; flags <= all; ++flags)
        if ((flags & ~all) == 0)
            combinations.push_back(flags);
    return combinations;
}

TEST(SetRandom, EveryAnswerIsTheLoops) {
    std::mt19937 rng(14);
    const std::vector<unsigned> flags = accepted_flags();
    for (int round = 0; round < 150; ++round) {
        std::vector<Pattern> patterns;
        const std::size_t n = rng() % (round % 10 == 0 ? 300 : 40);
        for (std::size_t i = 0; i < n; ++i) {
            if (!patterns.empty() && rng() % 8 == 0) {
                patterns.push_back(patterns[rng() % patterns.size()]); // a duplicate
                continue;
            }
            const unsigned f = rng() % 4 == 0 ? flags[rng() % flags.size()] : (rng() % 3 == 0 ? kIcase : 0);
            patterns.push_back({random_pattern(rng), f});
        }
        std::vector<std::string> subjects;
        for (int i = 0; i < 40; ++i)
            subjects.push_back(random_string(rng, "abAB.", 10));
        subjects.push_back("");
        expect_same_answers(patterns, subjects);
    }
}

// Dialect patterns under every combination of the flags, built from the
// elements the plain form reads (brackets of one byte, of a letter in both
// cases and of more, escapes, globstars, classes), against paths of the
// same bytes.
std::string random_dialect_pattern(std::mt19937 &rng) {
    static const char *const kElements[] = {"a",   "b",    "A",    "/",     ".",   "*",   "?",  "**/",         "/**",
                                            "[a]", "[aA]", "[ab]", "[!a]",  "\\a", "\\*", "\\", "[[:alpha:]]", "[",
                                            "]",   "ab",   "a/b",  "{a,b}", "{",   ",",   "}"};
    std::string p;
    for (unsigned k = rng() % 6; k > 0; --k)
        p += kElements[rng() % (sizeof kElements / sizeof kElements[0])];
    return p;
}

TEST(SetRandom, DialectPatternsUnderEveryFlagCombination) {
    std::mt19937 rng(24);
    for (unsigned flags : every_flag_combination()) {
        for (int round = 0; round < scaled(3); ++round) {
            std::vector<Pattern> patterns;
            for (int i = 0; i < 30; ++i)
                patterns.push_back({random_dialect_pattern(rng), rng() % 4 == 0 ? flags ^ kIcase : flags});
            std::vector<std::string> subjects{""};
            for (int i = 0; i < 30; ++i)
                subjects.push_back(random_string(rng, "abA/.*[]\\{,}", 9));
            for (int i = 0; i < 10; ++i) // subjects more of them match: a pattern with its wildcards filled
                subjects.push_back(random_string(rng, "ab", 2) + patterns[rng() % patterns.size()].text);
            expect_same_answers(patterns, subjects);
        }
    }
}

// Braced patterns with a subject each alternative chosen would match: a
// brace of up to four alternatives (some empty, some nested) over the
// dialect's elements, with the subject written as it goes, a wildcard
// filled with a byte or none.
struct Braced {
    std::string pattern;
    std::string subject;
};

void add_braced(std::mt19937 &rng, int depth, Braced &out) {
    static const char *const kElements[] = {"a",    "b",   "A",   ".",   "/",   "*",   "?", "**/", "/**", "[ab]",
                                            "[aA]", "\\a", "\\{", "\\,", "[{]", "[,]", ",", "}",   "{",   "c.d"};
    static const char *const kFilled[] = {"a", "b", "A", ".", "/", "b", "a", "a/", "/a", "a",
                                          "A", "a", "{", ",", "{", ",", ",", "}",  "{",  "c.d"};
    for (unsigned k = rng() % 4; k > 0; --k) {
        if (depth < 3 && rng() % 3 == 0) {
            const unsigned alternatives = 2 + rng() % 3;
            const unsigned chosen = rng() % alternatives;
            out.pattern += '{';
            for (unsigned a = 0; a < alternatives; ++a) {
                if (a != 0)
                    out.pattern += ',';
                Braced alternative;
                add_braced(rng, depth + 1, alternative);
                out.pattern += alternative.pattern;
                if (a == chosen)
                    out.subject += alternative.subject;
            }
            out.pattern += '}';
            continue;
        }
        const std::size_t e = rng() % (sizeof kElements / sizeof kElements[0]);
        out.pattern += kElements[e];
        out.subject += rng() % 4 == 0 && (kElements[e][0] == '*' || kElements[e][1] == '*') ? "" : kFilled[e];
    }
}

// Sets of braced patterns beside plain ones under every combination of the
// flags, against subjects their alternatives match, those with a byte
// changed, and random ones.
TEST(SetRandom, BracedPatternsUnderEveryFlagCombination) {
    std::mt19937 rng(26);
    for (unsigned flags : every_flag_combination()) {
        if ((flags & STRMATCH_BRACES) == 0)
            continue;
        for (int round = 0; round < scaled(3); ++round) {
            std::vector<Pattern> patterns;
            std::vector<std::string> subjects{""};
            for (int i = 0; i < 24; ++i) {
                if (i % 6 == 5) {
                    patterns.push_back({random_pattern(rng), rng() % 2 == 0 ? kIcase : 0});
                    continue;
                }
                Braced b;
                add_braced(rng, 0, b);
                patterns.push_back({b.pattern, rng() % 4 == 0 ? flags ^ kIcase : flags});
                subjects.push_back(b.subject);
                if (!b.subject.empty()) {
                    std::string changed = b.subject;
                    changed[rng() % changed.size()] = "aB./"[rng() % 4];
                    subjects.push_back(changed);
                }
            }
            for (int i = 0; i < 8; ++i)
                subjects.push_back(random_string(rng, "abA/.{,}", 7));
            expect_same_answers(patterns, subjects);
        }
    }
}

// Sets of general patterns alone, which the loop over them answers a block
// of 32 patterns at a time, passing by a block whose patterns all need a
// longer subject: every other block of patterns that need 8 to 11 bytes, the
// rest fewer, against subjects of 0 to 14 bytes, in sets of one block, just
// over one and a few.
TEST(SetRandom, LoopedSetsPassBlocksByTheirLeastLength) {
    std::mt19937 rng(12);
    for (std::size_t size : {32, 33, 64, 65, 100}) {
        for (int round = 0; round < 3; ++round) {
            std::vector<Pattern> patterns;
            for (std::size_t i = 0; i < size; ++i) {
                std::string p(i / 32 % 2 == 1 ? 8 + rng() % 4 : rng() % 8, '?');
                p.insert(rng() % (p.size() + 1), "*");
                patterns.push_back({p, rng() % 2 == 0 ? kIcase : 0});
            }
            std::vector<std::string> subjects;
            for (std::size_t n = 0; n <= 14; ++n)
                subjects.push_back(std::string(n, "ab"[rng() % 2]));
            expect_same_answers(patterns, subjects);
        }
    }
}

// Sets of one to six patterns, which a set of a few answers by the loop over
// them and a larger one by its lookups: every answer the loop's under every
// flag combination, each pattern's flags drawn apart.
TEST(SetRandom, SmallSetsUnderEveryFlagCombination) {
    std::mt19937 rng(4);
    for (unsigned flags : every_flag_combination()) {
        for (std::size_t size = 1; size <= 6; ++size) {
            std::vector<Pattern> patterns;
            for (std::size_t i = 0; i < size; ++i)
                patterns.push_back({rng() % 2 == 0 ? random_dialect_pattern(rng) : random_pattern(rng),
                                    rng() % 3 == 0 ? flags ^ kIcase : flags});
            std::vector<std::string> subjects{""};
            for (int i = 0; i < 12; ++i)
                subjects.push_back(random_string(rng, "abA/.*[]\\{,}", 9));
            for (const Pattern &p : patterns) // a pattern's own bytes, and with a byte on either side
                subjects.insert(subjects.end(), {p.text, "a" + p.text, p.text + "b"});
            expect_same_answers(patterns, subjects);
        }
    }
}

} // namespace
