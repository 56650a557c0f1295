// Brace alternation (STRMATCH_BRACES): the compiled form against the brace
// expansion of tests/reference/brace_expansion.h on random braced patterns
// in every flag combination, and on tables of the cases that brace
// matchers have got wrong. Strings are exact-size heap copies, so that the
// sanitizers see a read past a length.
//
// STRMATCH_DIFF_CASES sets the number of random cases (10^8 for a full
// run) and STRMATCH_DIFF_SEED the seed, so that runs side by side cover
// different cases; the default keeps the suite quick.
#include "dialect_calls.h"
#include "glob_cases.h"
#include "heap_string.h"
#include "reference/brace_expansion.h"
#include "scale.h"
#include <strmatch/match.h>
#include <strmatch/match.hpp>
#include <strmatch/match_set.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using dialect_calls::compiled;
using dialect_calls::describe;

static_assert(STRMATCH_BRACES == brace_expansion::BRACES, "the reference takes the library's flag value");

constexpr unsigned B = STRMATCH_BRACES;
constexpr unsigned GS = STRMATCH_GLOBSTAR | STRMATCH_PATHNAME;

struct Case {
    const char *pattern;
    unsigned flags;
    const char *subject;
    int want;
};

// Each row is checked against the reference too, so that a row that
// misreads the rules fails as well as a matcher that does.
const Case kCases[] = {
    // empty alternatives
    {"a{b,}", B, "a", 1},
    {"a{b,}", B, "ab", 1},
    {"a{b,}", B, "abb", 0},
    {"a{,b}c", B, "ac", 1},
    {"{,}", B, "", 1},
    {"{a,}{a,}a", B, "a", 1},
    {"{a,}{a,}a", B, "aaa", 1},
    {"{a,}{a,}a", B, "aaaa", 0},
    // nesting
    {"a{b,c{d,e}}f", B, "acef", 1},
    {"a{b,c{d,e}}f", B, "acf", 0},
    {"{{{x,y}}}", B, "{{x}}", 1},
    {"{{{x,y}}}", B, "x", 0},
    // the everyday shapes
    {"*.{c,h}", B, "main.c", 1},
    {"*.{c,h}", B, "main.cc", 0},
    {"*.{jpg,jpeg,png}", B, "a.jpeg", 1},
    {"*.{jpg,jpeg,png}", B, "a.jpe", 0},
    {"{README,LICENSE}*", B, "LICENSE.txt", 1},
    {"{README,LICENSE}*", B, "NOTICE", 0},
    {"src/**/*.{ts,tsx}", B | GS, "src/a/b/c.tsx", 1},
    {"src/**/*.{ts,tsx}", B | GS, "src/c.ts", 1},
    {"src/**/*.{ts,tsx}", B | GS, "src/a/c.js", 0},
    // globstar inside alternatives, and made by them
    {"{**/a,**/b}", B | GS, "x/y/b", 1},
    {"{**/a,**/b}", B | GS, "a", 1},
    {"{**/a,**/b}", B | GS, "x/c", 0},
    {"{a/,b}**/c", B | GS, "a/x/y/c", 1},
    {"{a/,b}**/c", B | GS, "bx/y/c", 0},
    {"{a/,b}**/c", B | GS, "bxy/c", 1},
    {"{*,x}*/c", B | GS, "p/q/c", 1},
    {"a/**{/b,c}", B | GS, "a/x/y/b", 1},
    {"a/**{/b,c}", B | GS, "a/x/yc", 0},
    {"a/{**,x}", B | GS, "a/p/q", 1},
    {"x/{**,y}", B | GS | STRMATCH_PERIOD, "x/p/.q", 0},
    // PATHNAME: a star in an alternative stays in its component
    {"{*,x}/y", B | STRMATCH_PATHNAME, "a/b/y", 0},
    {"{*/*,x}/y", B | STRMATCH_PATHNAME, "a/b/y", 1},
    // PERIOD at the start of each alternative that starts a component
    {"{.a,*}", B | STRMATCH_PERIOD, ".b", 0},
    {"{.a,*}", B | STRMATCH_PERIOD, ".a", 1},
    {"x/{?b,c}", B | STRMATCH_PERIOD | STRMATCH_PATHNAME, "x/.b", 0},
    {"x{?b,c}", B | STRMATCH_PERIOD | STRMATCH_PATHNAME, "x.b", 1},
    {"{x/,}{*,y}", B | STRMATCH_PERIOD | STRMATCH_PATHNAME, "x/.z", 0},
    // ordinary braces and commas
    {"{a}", B, "{a}", 1},
    {"{a}", B, "a", 0},
    {"{a", B, "{a", 1},
    {"a}", B, "a}", 1},
    {"a,b", B, "a,b", 1},
    {"{a,{b,c}", B, "{a,b", 1},
    {"{a,{b,c}", B, "b", 0},
    {"{a,b}}", B, "a}", 1},
    {"{a{b,c}}", B, "{ab}", 1},
    {"{}", B, "{}", 1},
    {"}{a,b}{", B, "}b{", 1},
    // escapes
    {"\\{a,b}", B | STRMATCH_ESCAPE, "{a,b}", 1},
    {"\\{a,b}", B | STRMATCH_ESCAPE, "a", 0},
    {"{a\\,b,c}", B | STRMATCH_ESCAPE, "a,b", 1},
    {"{a\\,b,c}", B | STRMATCH_ESCAPE, "a", 0},
    {"{a,b\\}", B | STRMATCH_ESCAPE, "{a,b}", 1},
    {"{a,b\\}}", B | STRMATCH_ESCAPE, "b}", 1},
    {"\\{a,b}", B, "\\a", 1}, // without ESCAPE a backslash is a byte
    // braces inside a bracket are members
    {"[{,}]", B | STRMATCH_CLASSES, ",", 1},
    {"[{,}]", B | STRMATCH_CLASSES, "[{", 0},
    {"{a,[}]}", B | STRMATCH_CLASSES, "}", 1},
    {"{a,[}]", B | STRMATCH_CLASSES, "{a,}", 1},
    {"{a,[b,c]}", B | STRMATCH_CLASSES, ",", 1},
    {"{a,[b,c]}", B | STRMATCH_CLASSES, "a", 1},
    {"{[,x}", B | STRMATCH_CLASSES, "[", 1},
    // an unclosed '[' stays one byte when the alternative after it is "[."
    {"[}*{--,[}.", B | STRMATCH_CLASSES | STRMATCH_PERIOD, "[}[--[.", 1},
    // case folding in alternatives
    {"*.{C,h}", B | STRMATCH_ICASE, "A.c", 1},
    {"*.{C,h}", B | STRMATCH_ICASE, "A.H", 1},
    // LEADING_DIR after an alternative
    {"{a,b}", B | STRMATCH_LEADING_DIR, "b/c", 1},
    {"{a,b}", B | STRMATCH_LEADING_DIR, "bc", 0},
};

TEST(Braces, TableOfCases) {
    for (const Case &c : kCases) {
        EXPECT_EQ(brace_expansion::match(c.subject, c.pattern, c.flags), c.want)
            << "reference: " << describe(c.pattern, c.subject, c.flags);
        EXPECT_EQ(compiled(c.pattern, c.subject, c.flags), c.want) << describe(c.pattern, c.subject, c.flags);
    }
}

// Patterns far beyond the compiled form's tables: 10^4 alternatives and
// 10^3 levels of nesting, matched exactly without expanding them.
TEST(Braces, ManyAlternativesAndDeepNesting) {
    std::string many = "x{";
    for (int i = 0; i < 10000; ++i)
        many += (i > 0 ? "," : "") + std::to_string(i);
    many += "}y";
    for (unsigned flags : {B, B | STRMATCH_CLASSES | STRMATCH_ESCAPE | STRMATCH_PERIOD, B | GS}) {
        EXPECT_EQ(compiled(many, "x0y", flags), 1);
        EXPECT_EQ(compiled(many, "x9999y", flags), 1);
        EXPECT_EQ(compiled(many, "x4711y", flags), 1);
        EXPECT_EQ(compiled(many, "x10000y", flags), 0);
        EXPECT_EQ(compiled(many, "xy", flags), 0);
    }
    std::string deep, closing;
    for (int i = 0; i < 1000; ++i) {
        deep += "{a" + std::to_string(i % 10) + ",";
        closing += "}";
    }
    deep += "z" + closing;
    for (unsigned flags : {B, B | GS | STRMATCH_PERIOD}) {
        EXPECT_EQ(compiled(deep, "a7", flags), 1);
        EXPECT_EQ(compiled(deep, "z", flags), 1);
        EXPECT_EQ(compiled(deep, "a7z", flags), 0);
        EXPECT_EQ(compiled(deep, "{", flags), 0);
    }
    // unbalanced: 10^3 unclosed '{' before a brace are ordinary bytes
    const std::string open = std::string(1000, '{') + "{a,b}";
    EXPECT_EQ(compiled(open, std::string(1000, '{') + "b", B), 1);
    EXPECT_EQ(compiled(open, "b", B), 0);
}

// Braces side by side: more tokens than states, so that the marks' scratch
// is larger than the sweep's rows; and one level of stack for them all, so
// that 60,000 of them under GLOBSTAR (eight bits a level) still fit.
TEST(Braces, ManyBracesSideBySide) {
    std::string row;
    for (int i = 0; i < 100; ++i)
        row += "{a,}";
    row += "x";
    for (unsigned flags : {B, B | STRMATCH_PERIOD | STRMATCH_CLASSES, B | GS}) {
        EXPECT_EQ(compiled(row, "x", flags), 1);
        EXPECT_EQ(compiled(row, std::string(37, 'a') + "x", flags), 1);
        EXPECT_EQ(compiled(row, std::string(100, 'a') + "x", flags), 1);
        EXPECT_EQ(compiled(row, std::string(101, 'a') + "x", flags), 0);
        EXPECT_EQ(compiled(row, "xa", flags), 0);
    }
    // braces and pairs that are none, marked apart
    std::string mixed;
    for (int i = 0; i < 100; ++i)
        mixed += "{a,}{}";
    mixed += "x";
    for (unsigned flags : {B, B | GS}) {
        std::string subject;
        for (int i = 0; i < 100; ++i)
            subject += i % 3 == 0 ? "a{}" : "{}";
        EXPECT_EQ(compiled(mixed, subject + "x", flags), 1);
        EXPECT_EQ(compiled(mixed, std::string(100, 'a') + "x", flags), 0);
        EXPECT_EQ(compiled(mixed, "a" + subject + "x", flags), 0);
    }
    std::string many;
    for (int i = 0; i < 60000; ++i)
        many += "{a,b}";
    strmatch_pattern c;
    ASSERT_EQ(strmatch_compile(&c, many.data(), many.size(), B | GS), 0);
    EXPECT_EQ(strmatch_exec(&c, "c", 1), 0);
    EXPECT_EQ(strmatch_exec(&c, "ab", 2), 0);
}

// An escaped '/' is a '/' under ESCAPE, with a globstar's bit of its own:
// a hundred of them, against the expansion.
TEST(Braces, EscapedSlashesEachTakeAGlobstarBit) {
    const unsigned flags = B | GS | STRMATCH_ESCAPE;
    std::string pattern = "{a,b}", subject = "a", shorter = "b";
    for (int i = 0; i < 100; ++i) {
        pattern += i % 3 == 0 ? "**\\/" : "*\\/";
        subject += i % 3 == 0 ? "/p/q/" : "/q";
        shorter += "/q";
    }
    pattern += "{x,y}";
    for (const std::string &s : {subject + "/x", shorter + "/y", subject + "/z", shorter.substr(0, 150) + "/x"}) {
        const int want = brace_expansion::match(s, pattern, flags);
        ASSERT_GE(want, 0);
        EXPECT_EQ(compiled(pattern, s, flags), want) << s;
    }
    EXPECT_EQ(compiled(pattern, subject + "/x", flags), 1);
}

// The flag is taken beside every other one; one bit more is refused.
TEST(Braces, FlagIsAcceptedAndAnUnknownBitRefused) {
    strmatch_pattern c;
    EXPECT_EQ(strmatch_compile(&c, "{a,b}", 5, 0xffu), 0);
    EXPECT_EQ(strmatch_exec(&c, "b", 1), 1);
    EXPECT_EQ(strmatch_compile(&c, "{a,b}", 5, 0x100u | B), -1);
    EXPECT_EQ(strmatch_exec(&c, "b", 1), 0);
}

// A braced pattern whose match would take more than 64 KiB of stack is
// refused, by the compiled form and by a set, instead of overrunning a
// thread's stack. The bound counts elements, not bytes: a bracket
// expression of 100,000 bytes is one element, a bit of stack. The rows
// (src/braces/rows.h) of "{a,b}" with k stars and that bracket: k + 3
// states and 2 bits of stack for the one brace, then the marks of its '{'
// and '}' after a word boundary, 2 bits: round64(round8(k + 3) + 2) + 2 bits
// in 8,192 words, so k up to 524,213.
TEST(Braces, PatternsPastTheStackBoundAreRefused) {
    const std::string bracket = "[" + std::string(100000, 'x') + "]";
    const auto starred = [&](std::size_t stars) { return "{a,b}" + std::string(stars, '*') + bracket; };
    const unsigned flags = B | STRMATCH_CLASSES;
    strmatch_pattern c;
    const std::string within = starred(524213);
    ASSERT_EQ(strmatch_compile(&c, within.data(), within.size(), flags), 0);
    EXPECT_EQ(strmatch_exec(&c, "bqqx", 4), 1);
    EXPECT_EQ(strmatch_exec(&c, "ax", 2), 1);
    EXPECT_EQ(strmatch_exec(&c, "cqqx", 4), 0);
    EXPECT_EQ(strmatch_exec(&c, "bqqy", 4), 0);
    EXPECT_EQ(strmatch_exec(&c, "b", 1), 0);
    const std::string past = starred(524214);
    EXPECT_EQ(strmatch_compile(&c, past.data(), past.size(), flags), -1);
    EXPECT_EQ(strmatch_exec(&c, "ax", 2), 0);
    // without braces, or with none real, there is no bound
    EXPECT_EQ(strmatch_compile(&c, past.data(), past.size(), STRMATCH_CLASSES), 0);
    const std::string unbraced = "{a}" + past.substr(5);
    EXPECT_EQ(strmatch_compile(&c, unbraced.data(), unbraced.size(), flags), 0);
    strmatch_set *set = strmatch_set_new();
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(strmatch_set_add(set, past.data(), past.size(), flags), -1);
    strmatch_set_free(set);
}

// Two bits per element is the most without GLOBSTAR: a '{' that is an
// ordinary byte takes its mark and its state. With k of them before
// "{a,b}" the rows take round64(round8(k + 2) + 2) + k + 2 bits, so k up to
// 262,134: a pattern of 262,139 elements; match.h promises 262,100.
TEST(Braces, PatternsOfTwoBitsAnElementUpToTheBound) {
    const auto opened = [](std::size_t k) { return std::string(k, '{') + "{a,b}"; };
    strmatch_pattern c;
    for (std::size_t k : {std::size_t{262100 - 5}, std::size_t{262134}}) {
        const std::string within = opened(k);
        ASSERT_EQ(strmatch_compile(&c, within.data(), within.size(), B), 0) << k;
        EXPECT_EQ(strmatch_exec(&c, "b", 1), 0);
        const std::string subject = std::string(k, '{') + "b";
        EXPECT_EQ(strmatch_exec(&c, subject.data(), 2), 0); // dies at its second byte
    }
    const std::string past = opened(262135);
    EXPECT_EQ(strmatch_compile(&c, past.data(), past.size(), B), -1);
    // The same shape, short enough for a subject that reads every '{'.
    const std::string shallow = std::string(1000, '{') + "{a,b}";
    ASSERT_EQ(strmatch_compile(&c, shallow.data(), shallow.size(), B), 0);
    const std::string subject = std::string(1000, '{') + "b";
    EXPECT_EQ(strmatch_exec(&c, subject.data(), subject.size()), 1);
}

// Under GLOBSTAR a brace's field on the stack takes eight bits (what it
// carries: reached, at a component's start, after one star, after two), so
// a pattern that is nothing but nesting takes more than two bits an
// element: "{" k times, "**/x", then ",}" k times is 3k + 4 elements, whose
// rows take 8k bits of stack and 2k of marks: 50,000 levels fit, 60,000
// are refused.
TEST(Braces, DeepNestingUnderGlobstarUpToTheBound) {
    const auto nested = [](std::size_t k) {
        std::string p(k, '{');
        p += "**/x";
        for (std::size_t i = 0; i < k; ++i)
            p += ",}";
        return p;
    };
    strmatch_pattern c;
    const std::string within = nested(50000);
    ASSERT_EQ(strmatch_compile(&c, within.data(), within.size(), B | GS), 0);
    for (const char *subject : {"x", "a/x", "a/b/x", ""})
        EXPECT_EQ(strmatch_exec(&c, subject, std::strlen(subject)), 1) << subject;
    for (const char *subject : {"a/", "a/y", "ax", "x/"})
        EXPECT_EQ(strmatch_exec(&c, subject, std::strlen(subject)), 0) << subject;
    const std::string past = nested(60000);
    EXPECT_EQ(strmatch_compile(&c, past.data(), past.size(), B | GS), -1);
}

// A copy of the compiled form refers to the same pattern bytes, and a null
// pattern is an empty one.
TEST(Braces, CopiedFormAndEmptyPattern) {
    const std::string pattern = "x{a,b}";
    strmatch_pattern c;
    ASSERT_EQ(strmatch_compile(&c, pattern.data(), pattern.size(), B), 0);
    const strmatch_pattern copy = c;
    EXPECT_EQ(strmatch_exec(&copy, "xb", 2), 1);
    EXPECT_EQ(strmatch_exec(&copy, nullptr, 0), 0);
    ASSERT_EQ(strmatch_compile(&c, nullptr, 0, B), 0);
    EXPECT_EQ(strmatch_exec(&c, nullptr, 0), 1);
}

TEST(Braces, CppFlagAndSets) {
    EXPECT_EQ(static_cast<unsigned>(wildcard::flag::braces), STRMATCH_BRACES);
    EXPECT_TRUE(wildcard::match("x.h", "*.{c,h}", wildcard::flag::braces));
    EXPECT_FALSE(wildcard::match("x.o", "*.{c,h}", wildcard::flag::braces));
    const wildcard::pattern p("src/**/*.{ts,tsx}", wildcard::flag::braces | wildcard::flag::globstar);
    EXPECT_TRUE(p.matches("src/a/b.tsx"));
    EXPECT_FALSE(p.matches("lib/b.ts"));

    // A set's answers are those of the loop over its patterns.
    const char *patterns[] = {"*.{js,ts}", "{README,LICENSE}*", "a{b,}", "{a}", "src/{x,y}/*"};
    const unsigned flags[] = {B, B, B | STRMATCH_ICASE, B, B | STRMATCH_PATHNAME};
    strmatch_set *set = strmatch_set_new();
    ASSERT_NE(set, nullptr);
    for (std::size_t i = 0; i < 5; ++i)
        ASSERT_EQ(strmatch_set_add(set, patterns[i], std::strlen(patterns[i]), flags[i]), static_cast<int>(i));
    ASSERT_EQ(strmatch_set_build(set), 0);
    const char *subjects[] = {"a.ts", "a.js", "a.cs", "README", "A", "ab", "{a}", "a", "src/x/q", "src/z/q", ""};
    for (const char *s : subjects) {
        int first = -1;
        for (std::size_t i = 0; i < 5 && first < 0; ++i)
            if (compiled(patterns[i], s, flags[i]) == 1)
                first = static_cast<int>(i);
        EXPECT_EQ(strmatch_set_first(set, s, std::strlen(s)), first) << s;
    }
    strmatch_set_free(set);
}

// Random braced patterns: the dialect's bytes, with braces and commas
// often, short enough for the expansion.
class BracedGenerator {
  public:
    explicit BracedGenerator(unsigned seed) : rng_(seed) {}
    unsigned next(unsigned n) { return static_cast<unsigned>(rng_() % n); }

    std::string pattern() {
        static const char kBytes[] = "ab.*?/[]!-\\{},{},{}";
        std::string p;
        const unsigned len = next(15);
        for (unsigned i = 0; i < len; ++i)
            p += kBytes[next(sizeof kBytes - 1)];
        return p;
    }

    // Now and then random bytes; otherwise the pattern's own bytes with its
    // braces dropped here and there and its wildcards given values, so
    // that matches are common.
    std::string subject(const std::string &pattern) {
        static const char kBytes[] = "ab./{},\\[";
        std::string s;
        if (next(4) == 0) {
            const unsigned len = next(8);
            for (unsigned i = 0; i < len; ++i)
                s += kBytes[next(sizeof kBytes - 1)];
            return s;
        }
        for (char c : pattern) {
            if ((c == '{' || c == '}' || c == ',') && next(3) != 0)
                continue;
            if (c == '*') {
                for (unsigned k = next(3); k > 0; --k)
                    s += kBytes[next(sizeof kBytes - 1)];
            } else if (c == '?' || c == '[' || c == ']' || (c == '\\' && next(2) == 0)) {
                s += kBytes[next(sizeof kBytes - 1)];
            } else if (c != '\\') {
                s += c;
            }
        }
        return s;
    }

  private:
    std::mt19937_64 rng_;
};

unsigned seed() {
    const char *asked = std::getenv("STRMATCH_DIFF_SEED");
    return asked != nullptr ? static_cast<unsigned>(std::strtoul(asked, nullptr, 10)) : 2600;
}

TEST(Braces, CompiledAgreesWithTheExpansionOnEveryFlagCombination) {
    const unsigned long long cases = glob_cases::case_count(static_cast<unsigned long long>(scaled(60000)));
    BracedGenerator gen(seed());
    unsigned long long checked = 0, matched = 0;
    for (unsigned long long i = 0; i < cases; ++i) {
        const unsigned flags = static_cast<unsigned>(i % 128) | B;
        const std::string pattern = gen.pattern();
        const std::string subject = gen.subject(pattern);
        const int want = brace_expansion::match(subject, pattern, flags);
        if (want < 0)
            continue;
        ++checked;
        matched += static_cast<unsigned long long>(want);
        ASSERT_EQ(compiled(pattern, subject, flags), want) << describe(pattern, subject, flags);
    }
    std::printf("%llu cases, %llu checked, %llu matching\n", cases, checked, matched);
    EXPECT_GT(matched, checked / 20);
}

// Patterns for the general automaton, past the tables of 64 bytes: pieces
// of the random patterns above between pieces that reach its numbering of
// the rows, each with a subject part that it matches now and then: a long
// bracket expression (one element of 40 bytes, with braces and commas as
// members), runs of '/' (a globstar bit each), and deep nesting with
// globstars in it (the stack).
class GeneralGenerator {
  public:
    explicit GeneralGenerator(unsigned seed) : small_(seed), rng_(seed + 1) {}

    void next(std::string &pattern, std::string &subject) {
        pattern.clear();
        subject.clear();
        const unsigned parts = 1 + pick(3);
        for (unsigned k = 0; k < parts || pattern.size() <= 64; ++k) {
            std::string p, s;
            piece(p, s);
            pattern += p;
            subject += s;
        }
        if (pick(8) == 0 && !subject.empty()) // now and then one byte off
            subject[pick(static_cast<unsigned>(subject.size()))] = "a/.{"[pick(4)];
    }

  private:
    unsigned pick(unsigned n) { return static_cast<unsigned>(rng_() % n); }

    void piece(std::string &p, std::string &s) {
        switch (pick(4)) {
        case 0: { // a bracket expression of 40 bytes, and a member of it or not
            static const char kMembers[] = "abcdefghijklmnopqrstuvwxyz{},.-0123456789";
            const bool negated = pick(3) == 0;
            std::string members;
            for (unsigned i = 0; i < 40; ++i)
                members += kMembers[pick(sizeof kMembers - 1)];
            p = (negated ? "[!" : "[") + members + "]";
            s = std::string(1, negated || pick(4) == 0 ? "#/.{"[pick(4)] : members[pick(40)]);
            return;
        }
        case 1: { // components, their '/' escaped now and then (one under ESCAPE)
            const char *slash = pick(3) == 0 ? "\\/" : "/";
            for (unsigned count = 4 + pick(20); count > 0; --count) {
                switch (pick(3)) {
                case 0:
                    p += std::string("**") + slash;
                    s += pick(3) == 0 ? "" : pick(2) == 0 ? "q/" : "q/r/";
                    break;
                case 1:
                    p += std::string("*") + slash;
                    s += "q/";
                    break;
                default:
                    p += std::string("a") + slash;
                    s += "a/";
                    break;
                }
            }
            return;
        }
        case 2: { // nesting: each level another way out
            const unsigned levels = 4 + pick(20);
            std::string inner, inner_subject;
            small(inner, inner_subject);
            p = std::string(levels, '{') + inner;
            for (unsigned i = 0; i < levels; ++i)
                p += pick(3) == 0 ? ",**/}" : pick(2) == 0 ? ",b}" : ",}";
            s = pick(2) == 0 ? inner_subject : pick(2) == 0 ? "b" : pick(2) == 0 ? "" : "q/r/";
            return;
        }
        default:
            small(p, s);
            return;
        }
    }

    void small(std::string &p, std::string &s) {
        p = small_.pattern();
        s = small_.subject(p);
    }

    BracedGenerator small_;
    std::mt19937_64 rng_;
};

TEST(Braces, GeneralAutomatonAgreesWithTheExpansionOnEveryFlagCombination) {
    const unsigned long long cases = glob_cases::case_count(static_cast<unsigned long long>(scaled(1200)));
    GeneralGenerator gen(seed());
    unsigned long long checked = 0, matched = 0;
    std::string pattern, subject;
    for (unsigned long long i = 0; i < cases; ++i) {
        const unsigned flags = static_cast<unsigned>(i % 128) | B;
        gen.next(pattern, subject);
        const int want = brace_expansion::match(subject, pattern, flags, 64);
        if (want < 0)
            continue;
        ++checked;
        matched += static_cast<unsigned long long>(want);
        ASSERT_EQ(compiled(pattern, subject, flags), want) << describe(pattern, subject, flags);
    }
    std::printf("%llu cases, %llu checked, %llu matching\n", cases, checked, matched);
    EXPECT_GT(checked, cases / 2);
    EXPECT_GT(matched, checked / 20);
}

} // namespace
