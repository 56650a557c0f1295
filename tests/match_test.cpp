#include "heap_string.h"
#include "match.h"
#include "oracle.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

struct Results {
    int exact;
    int folded;
};

Results match_both(const std::string &subject, const std::string &pattern) {
    const HeapString s(subject);
    const HeapString p(pattern);
    return {strmatch(s.get(), p.get()), strmatchi(s.get(), p.get())};
}

struct EdgeCase {
    const char *subject;
    const char *pattern;
    int exact;
    int folded;
};

const EdgeCase kEdgeCases[] = {
    {"", "", 1, 1},
    {"", "*", 1, 1},
    {"", "a", 0, 0},
    {"a", "", 0, 0},
    {"abc", "abc", 1, 1},
    {"abc", "ab", 0, 0},
    {"ab", "abc", 0, 0},
    {"abc", "ABC", 0, 1},
    {"ABC", "abc", 0, 1},
    {"AbC", "a?c", 0, 1},
    {"abc", "a*c", 1, 1},
    {"ac", "a*c", 1, 1},
    {"abc", "a?c", 1, 1},
    {"abc", "?bc", 1, 1},
    {"ab", "*?", 1, 1},
    {"abc", "*", 1, 1},
    {"abc", "**", 1, 1},
    {"abc", "a**", 1, 1},
    {"abc", "***c", 1, 1},
    {"abc", "*b*", 1, 1},
    {"abc", "*d", 0, 0},
    {"abcabd", "*abd", 1, 1},
    {"aXbXc", "*X*c", 1, 1},
    {"mississippi", "m*iss*ppi", 1, 1},
    {"x*y", "x*y", 1, 1},
    {"x?y", "x\\?y", 0, 0},
    {"a{", "A[", 0, 0},
    {"@", "`", 0, 0},
    {"\xE9", "\xC9", 0, 0},
    // A '?' never matches the end of the subject.
    {"", "?", 0, 0},
    {"ab", "ab?", 0, 0},
    {"", "*?", 0, 0},
    {"abc", "*?*?*?*?", 0, 0},
    {"abc", "*?*?*?*", 1, 1},
    // Head, tail and middle segments may not share subject characters.
    {"aba", "ab*ba", 0, 0},
    {"abab", "ab*ab", 1, 1},
    {"aaa", "a*a*a*a", 0, 0},
    {"aaaa", "a*a*a*a", 1, 1},
    // The leftmost place of a segment is not always the one that works for a
    // naive search restarted at a mismatch.
    {"aabaabaab", "*aabaab", 1, 1},
    {"abababc", "*ababc*", 1, 1},
    {"xaXbyy", "*a?b*y", 1, 1},
    {"xAXByy", "*a?b*Y", 0, 1},
    {"\xE9t\xC9", "\xE9*\xC9", 1, 1},
    {"\xE9t\xC9", "\xC9*\xE9", 0, 0},
};

TEST(EdgeCases, BothMatchers) {
    for (const EdgeCase &c : kEdgeCases) {
        const Results r = match_both(c.subject, c.pattern);
        EXPECT_EQ(r.exact, c.exact) << "strmatch('" << c.subject << "', '" << c.pattern << "')";
        EXPECT_EQ(r.folded, c.folded) << "strmatchi('" << c.subject << "', '" << c.pattern << "')";
    }
}

// Every pair of single bytes: only a-z and A-Z pair up under folding, so the
// neighbours of the letter ranges and the bytes above 0x7F stay distinct.
TEST(Folding, OnlyAsciiLettersPairUp) {
    for (int a = 1; a < 256; ++a) {
        for (int b = 1; b < 256; ++b) {
            if (b == '*' || b == '?')
                continue;
            const std::string subject(1, static_cast<char>(a));
            const std::string pattern(1, static_cast<char>(b));
            const bool same_letter = (a | 0x20) == (b | 0x20) && (a | 0x20) >= 'a' && (a | 0x20) <= 'z';
            const Results r = match_both(subject, pattern);
            ASSERT_EQ(r.exact, a == b ? 1 : 0) << a << " " << b;
            ASSERT_EQ(r.folded, a == b || same_letter ? 1 : 0) << a << " " << b;
        }
    }
}

// Every string up to `max_len` over `alphabet`, each as its own exact-size copy.
std::vector<HeapString> all_strings(const std::string &alphabet, std::size_t max_len) {
    std::vector<std::string> strings{""};
    for (std::size_t begin = 0, len = 0; len < max_len; ++len) {
        const std::size_t end = strings.size();
        for (std::size_t i = begin; i < end; ++i)
            for (char c : alphabet)
                strings.push_back(strings[i] + c);
        begin = end;
    }
    return {strings.begin(), strings.end()};
}

// Exhaustive over a small alphabet that holds a letter in both cases, the two
// wildcards, a byte above 0x7F and a neighbour of the letter ranges.
TEST(Equivalence, AllShortSubjectsAndPatterns) {
    const std::string alphabet = "aA*?\xE9[";
    const std::vector<HeapString> subjects = all_strings(alphabet, 4);
    const std::vector<HeapString> patterns = all_strings(alphabet, 5);
    std::size_t failures = 0;
    for (const HeapString &s : subjects) {
        for (const HeapString &p : patterns) {
            const int exact = strmatch(s.get(), p.get());
            const int folded = strmatchi(s.get(), p.get());
            if (exact == oracle::strmatch(s.get(), p.get()) && folded == oracle::strmatchi(s.get(), p.get()))
                continue;
            ADD_FAILURE() << "subject '" << s.get() << "' pattern '" << p.get() << "': " << exact << " " << folded;
            ASSERT_LT(++failures, 20u);
        }
    }
}

// A pattern cut from its subject: up to three stretches replaced by stars, some
// bytes by '?', sometimes a byte changed or its case flipped, so that matches
// and near misses are both common.
std::string pattern_from(const std::string &subject, std::mt19937 &rng) {
    std::string pattern = subject;
    for (char &c : pattern)
        if (c == '*')
            c = '?'; // only the stars placed below may be wildcards
    const int stars = static_cast<int>(rng() % 4);
    for (int i = 0; i < stars && !pattern.empty(); ++i) {
        const std::size_t at = rng() % (pattern.size() + 1);
        const std::size_t len = std::min<std::size_t>(rng() % 12, pattern.size() - at);
        pattern.replace(at, len, rng() % 4 == 0 ? "**" : "*");
    }
    for (char &c : pattern) {
        const unsigned roll = rng() % 64;
        if (c == '*')
            continue;
        if (roll == 0)
            c = '?';
        else if (roll == 1)
            c = static_cast<char>(c ^ 0x20);
        else if (roll == 2)
            c = 'b';
    }
    return pattern;
}

std::string repeat(const std::string &piece, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

// Segments that repeat a short word are where a linear-time substring search
// has to remember what it already matched. Binary subjects seeded with copies
// of the segment, some with one byte changed, give it near misses to trip on.
TEST(Equivalence, PeriodicSegmentsInBinaryText) {
    std::mt19937 rng(7);
    for (int n = 0; n < 20000; ++n) {
        std::string word(1 + rng() % 3, 'a');
        for (char &c : word)
            c = "ab"[rng() % 2];
        const std::string segment = repeat(word, 2 + rng() % 4) + word.substr(0, rng() % word.size());
        std::string subject;
        while (subject.size() < 60) {
            std::string piece = rng() % 2 ? segment : std::string(1, "ab"[rng() % 2]);
            if (rng() % 2)
                piece[rng() % piece.size()] ^= 'a' ^ 'b';
            subject += piece;
        }
        const std::string pattern = "*" + segment + (rng() % 2 ? "*" : "*b");
        const Results r = match_both(subject, pattern);
        ASSERT_EQ(r.exact, oracle::strmatch(subject.c_str(), pattern.c_str()))
            << "subject '" << subject << "' pattern '" << pattern << "'";
    }
}

// Short segments are searched many places at a time, in groups that end
// with the text; folding is done eight and sixteen bytes at once there. A
// segment put at every place of texts of every length up to a few groups,
// flanked by bytes that neighbour the letter ranges, or left out, checks the
// groups' edges and the folding rule on those paths.
TEST(Equivalence, ShortSegmentsAtEveryPlace) {
    const std::string fillers = "az{`\xE1";
    const char *const segments[] = {"[", "@", "\xC1", "z", "[a", "Z?z", "a?{z@"};
    for (char filler : fillers) {
        for (const std::string segment : segments) {
            std::string inserted = segment;
            for (char &c : inserted)
                c = c == '?' ? 'x' : c;
            std::string flipped = inserted;
            for (char &c : flipped)
                if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z')
                    c = static_cast<char>(c ^ 0x20);
            for (std::size_t len = 0; len <= 64; ++len) {
                for (std::size_t at = 0; at <= len + 1; ++at) {
                    std::string subject(len, filler);
                    if (at <= len) // at == len + 1: the segment is left out
                        subject.insert(at, at % 2 == 0 ? inserted : flipped);
                    for (const std::string &pattern : {"*" + segment + "*", "*" + segment + "*" + filler}) {
                        const Results r = match_both(subject, pattern);
                        ASSERT_EQ(r.exact, oracle::strmatch(subject.c_str(), pattern.c_str()))
                            << "subject '" << subject << "' pattern '" << pattern << "'";
                        ASSERT_EQ(r.folded, oracle::strmatchi(subject.c_str(), pattern.c_str()))
                            << "subject '" << subject << "' pattern '" << pattern << "'";
                    }
                }
            }
        }
    }
}

// Longer inputs than the exhaustive test reaches, across the sizes where the
// matcher's compares work in blocks and chunks.
TEST(Equivalence, RandomLongerInputsWithFewStarRuns) {
    std::mt19937 rng(20261222);
    const std::string alphabet = "aaaaAb?*\xE9";
    for (int n = 0; n < 20000; ++n) {
        std::string subject(rng() % 200, 'a');
        for (char &c : subject)
            c = alphabet[rng() % alphabet.size()];
        const std::string pattern = pattern_from(subject, rng);
        const Results r = match_both(subject, pattern);
        ASSERT_EQ(r.exact, oracle::strmatch(subject.c_str(), pattern.c_str()))
            << "subject '" << subject << "' pattern '" << pattern << "'";
        ASSERT_EQ(r.folded, oracle::strmatchi(subject.c_str(), pattern.c_str()))
            << "subject '" << subject << "' pattern '" << pattern << "'";
    }
}

// Inputs at the size of the largest single command-line argument, beyond the
// oracle's reach, with answers that are clear by construction.
TEST(LargeInputs, AdversarialPatternsGetTheRightAnswer) {
    constexpr std::size_t n = 128 * 1024;
    const std::string a(n, 'a');
    const std::string upper(n, 'A');
    const std::string half(n / 2, 'a');
    const struct {
        std::string subject;
        std::string pattern;
        int exact;
        int folded;
    } cases[] = {
        {a, repeat("a*", 64) + "b", 0, 0},
        {a, repeat("a*", 64), 1, 1},
        {a, "*" + repeat("a*", n / 4) + "b", 0, 0},
        {a + "b", "*" + repeat("a*", n / 4) + "b", 1, 1},
        {a, "*" + half + "b*", 0, 0},
        {half + "b" + half, "*" + half + "b*", 1, 1},
        {a, "*" + half + "b", 0, 0},
        {a, "*" + repeat("a?", n / 4) + "b*", 0, 0},
        {a, "*" + repeat("a?", n / 4) + "*", 1, 1},
        {a, a, 1, 1},
        {a, a.substr(1) + "b", 0, 0},
        {a, "b" + a.substr(1), 0, 0},
        {upper, a, 0, 1},
        {upper, "*" + half + "*", 0, 1},
        {a, "x*", 0, 0},
        {a, repeat("?", n), 1, 1},
        {a, repeat("?", n + 1), 0, 0},
    };
    for (const auto &c : cases) {
        const Results r = match_both(c.subject, c.pattern);
        EXPECT_EQ(r.exact, c.exact) << "pattern starting '" << c.pattern.substr(0, 16) << "'";
        EXPECT_EQ(r.folded, c.folded) << "pattern starting '" << c.pattern.substr(0, 16) << "'";
    }
}

// A subject that fills a page, with no NUL, right before a page that cannot
// be read: a mismatch in the pattern's head must end the match before the
// rest of the subject (or its end) is looked at.
TEST(EarlyMismatch, ReadsNoFurtherThanTheHead) {
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    void *map = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(map, MAP_FAILED);
    char *subject = static_cast<char *>(map);
    std::memset(subject, 'a', page);
    ASSERT_EQ(mprotect(subject + page, page, PROT_NONE), 0);
    for (const char *pattern : {"x*", "x", "ab*", "a?b*", "?x*c", "aA*"}) {
        EXPECT_EQ(strmatch(subject, pattern), 0) << pattern;
        if (std::strcmp(pattern, "aA*") != 0) {
            EXPECT_EQ(strmatchi(subject, pattern), 0) << pattern;
        }
    }
    munmap(map, 2 * page);
}

} // namespace
