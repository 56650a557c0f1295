// strmatch_check: a table of every code with its offset and of valid
// patterns, some odd-looking, that give 0; the flags it refuses; and, on
// random patterns, that a report never disagrees with matching: what the
// check says a construct is, the matcher makes of it.
#include "heap_string.h"
#include "scale.h"

#include <strmatch/match.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr unsigned kClasses = STRMATCH_CLASSES, kEscape = STRMATCH_ESCAPE, kIcase = STRMATCH_ICASE;
constexpr unsigned kPathname = STRMATCH_PATHNAME, kGlobstar = STRMATCH_GLOBSTAR, kBraces = STRMATCH_BRACES;
constexpr std::size_t kUntouched = 12345;

using namespace std::string_literals;

struct Case {
    std::string pattern;
    unsigned flags;
    int code;
    std::size_t offset; // kUntouched where the code is 0
};

// The check on an exact-size heap copy, so that a read past the pattern's
// end is seen under the sanitizers.
int check(const std::string &pattern, unsigned flags, std::size_t &offset) {
    const HeapBytes p(pattern);
    offset = kUntouched;
    return strmatch_check(p.data(), p.size(), flags, &offset);
}

TEST(Check, EachCodeAtItsOffset) {
    const Case cases[] = {
        {"ab[cd", kClasses, STRMATCH_CHECK_UNTERMINATED_BRACKET, 2},
        {"[", kClasses, STRMATCH_CHECK_UNTERMINATED_BRACKET, 0},
        {"x[a-", kClasses, STRMATCH_CHECK_UNTERMINATED_BRACKET, 1},
        {"[a\\]", kClasses | kEscape, STRMATCH_CHECK_UNTERMINATED_BRACKET, 0}, // the ']' escaped
        {"[]", kClasses, STRMATCH_CHECK_UNTERMINATED_BRACKET, 0},              // ']' first is a member
        {"*.[[:alpah:]]", kClasses, STRMATCH_CHECK_UNKNOWN_CLASS, 3},
        {"[a[:foo:]]", kClasses, STRMATCH_CHECK_UNKNOWN_CLASS, 2},
        {"[[.ab.]]", kClasses, STRMATCH_CHECK_COLLATING_SYMBOL, 1},
        {"[a-[.b]", kClasses, STRMATCH_CHECK_COLLATING_SYMBOL, 3},
        {"abc\\", kEscape, STRMATCH_CHECK_TRAILING_ESCAPE, 3},
        {"\\", kEscape | kClasses, STRMATCH_CHECK_TRAILING_ESCAPE, 0},
        {"[a\\", kEscape | kClasses, STRMATCH_CHECK_TRAILING_ESCAPE, 2},
        {"[a-\\", kEscape | kClasses, STRMATCH_CHECK_TRAILING_ESCAPE, 3},
        {"x[z-a]", kClasses, STRMATCH_CHECK_REVERSED_RANGE, 2},
        {"[abz-a]", kClasses, STRMATCH_CHECK_REVERSED_RANGE, 3},
        {"[Z-a]", kClasses | kIcase, STRMATCH_CHECK_REVERSED_RANGE, 1}, // folded to [z-a]
        {"[[.z.]-a]", kClasses, STRMATCH_CHECK_REVERSED_RANGE, 1},
        {"[z-a[:foo:]]", kClasses, STRMATCH_CHECK_REVERSED_RANGE, 1}, // the first of the two
        {"a/[/]", kClasses | kPathname, STRMATCH_CHECK_EMPTY_BRACKET, 2},
        {"*[!\0-\xff]"s, kClasses, STRMATCH_CHECK_EMPTY_BRACKET, 1},
        {"[!\0\x01-\xff]"s, kClasses, STRMATCH_CHECK_EMPTY_BRACKET, 0},
        {"a**", kGlobstar, STRMATCH_CHECK_PLAIN_GLOBSTAR, 1},
        {"**b/c", kGlobstar, STRMATCH_CHECK_PLAIN_GLOBSTAR, 0},
        {"x/***/y", kGlobstar, STRMATCH_CHECK_PLAIN_GLOBSTAR, 2},
        {"x/a**\\*", kGlobstar | kEscape, STRMATCH_CHECK_PLAIN_GLOBSTAR, 3}, // the run is "**", "\*" a literal
        {"{a,b", kBraces, STRMATCH_CHECK_UNBALANCED_BRACE, 0},
        {"{a,{b,c}", kBraces, STRMATCH_CHECK_UNBALANCED_BRACE, 0},
        {"a,b}", kBraces, STRMATCH_CHECK_UNBALANCED_BRACE, 3},
        {"{a,b}}{", kBraces, STRMATCH_CHECK_UNBALANCED_BRACE, 5},
        {"[{]x}", kBraces | kClasses, STRMATCH_CHECK_UNBALANCED_BRACE, 4}, // the '{' is a member
        // The first construct in pattern order wins.
        {"[z-a]{", kBraces | kClasses, STRMATCH_CHECK_REVERSED_RANGE, 1},
        {"}[z-a]", kBraces | kClasses, STRMATCH_CHECK_UNBALANCED_BRACE, 0},
        {"a**/[b", kGlobstar | kClasses, STRMATCH_CHECK_PLAIN_GLOBSTAR, 1},
    };
    for (const Case &c : cases) {
        std::size_t offset;
        EXPECT_EQ(check(c.pattern, c.flags, offset), c.code) << c.pattern << " flags " << c.flags;
        EXPECT_EQ(offset, c.offset) << c.pattern << " flags " << c.flags;
    }
}

// Valid patterns give 0 and leave *offset alone, those that look odd
// included: ']' first is a member, '-' first or last is one, "[[]" is a
// '[', "[:alpha]" without its ":]" is members, "{a}" is three bytes, a
// whole "**" is a globstar, and without the flag that makes a construct,
// its bytes are ordinary and look it.
TEST(Check, ValidPatternsGiveZero) {
    const Case cases[] = {
        {"", kClasses | kEscape | kGlobstar | kBraces, 0, kUntouched},
        {"[]a]", kClasses, 0, kUntouched},
        {"[!]]", kClasses, 0, kUntouched},
        {"[^]]x", kClasses, 0, kUntouched},
        {"[a-]", kClasses, 0, kUntouched},
        {"[-a]", kClasses, 0, kUntouched},
        {"[]-a]", kClasses, 0, kUntouched},
        {"[[]", kClasses, 0, kUntouched},
        {"[[:alpha]", kClasses, 0, kUntouched},
        {"[[:alpha:][:digit:]_]", kClasses, 0, kUntouched},
        {"[[=a=][.-.]]", kClasses, 0, kUntouched},
        {"[a-a]", kClasses, 0, kUntouched},
        {"[Z-a]", kClasses, 0, kUntouched}, // not folded: Z is below a
        {"[!/]", kClasses | kPathname, 0, kUntouched},
        {"[/a]", kClasses | kPathname, 0, kUntouched},
        {"\\\\\\[x\\]", kEscape | kClasses, 0, kUntouched}, // an escaped backslash, '[' and ']'
        {"[\\\\]", kEscape | kClasses, 0, kUntouched},
        {"abc\\\\", kEscape, 0, kUntouched},
        {"[abc", 0, 0, kUntouched},                     // no CLASSES: four bytes, as they look
        {"[abc", kIcase, 0, kUntouched},                // the same
        {"abc\\", kClasses, 0, kUntouched},             // no ESCAPE: a backslash is a byte
        {"x/\\**", kGlobstar | kEscape, 0, kUntouched}, // a literal '*', then a star
        {"[z-a]", kEscape, 0, kUntouched},
        {"a**", kPathname, 0, kUntouched}, // no GLOBSTAR: "**" is a star
        {"**", kGlobstar, 0, kUntouched},
        {"**/a/**", kGlobstar, 0, kUntouched},
        {"a/**/b", kGlobstar, 0, kUntouched},
        {"a\\/**", kGlobstar | kEscape, 0, kUntouched}, // an escaped '/' ends a component
        {"x/[*]*", kGlobstar | kClasses, 0, kUntouched},
        {"{**,x}/y", kGlobstar | kBraces, 0, kUntouched}, // may be whole in an alternative
        {"{a}", kBraces, 0, kUntouched},
        {"{a,b}", kBraces, 0, kUntouched},
        {"a{b,c{d,e}}f", kBraces, 0, kUntouched},
        {"{a,b", 0, 0, kUntouched}, // no BRACES
        {"\\{a", kBraces | kEscape, 0, kUntouched},
        {"[{]", kBraces | kClasses, 0, kUntouched},
        {"a\0[\0]"s, kClasses, 0, kUntouched},
    };
    for (const Case &c : cases) {
        std::size_t offset;
        EXPECT_EQ(check(c.pattern, c.flags, offset), 0) << c.pattern << " flags " << c.flags;
        EXPECT_EQ(offset, kUntouched) << c.pattern;
    }
}

TEST(Check, RefusedFlagsNullPointersAndNoOffset) {
    std::size_t offset = kUntouched;
    for (unsigned flags : {0x100u, 0x80000000u, kClasses | 0x200u})
        EXPECT_EQ(strmatch_check("[", 1, flags, &offset), -1) << flags;
    EXPECT_EQ(offset, kUntouched);
    EXPECT_EQ(strmatch_check(nullptr, 0, kClasses | kEscape, &offset), 0);
    EXPECT_EQ(strmatch_check("[", 1, kClasses, nullptr), STRMATCH_CHECK_UNTERMINATED_BRACKET);
    EXPECT_EQ(strmatch_check(nullptr, 0, 0x100u, nullptr), -1);
}

// ------------------------------------------------- agreement with matching

bool matches(const std::string &pattern, unsigned flags, const std::string &subject) {
    const HeapBytes p(pattern), s(subject);
    strmatch_pattern compiled;
    EXPECT_EQ(strmatch_compile(&compiled, p.data(), p.size(), flags), 0);
    return strmatch_exec(&compiled, s.data(), s.size()) == 1;
}

// Patterns of pieces that make every construct, well or badly formed, and
// subjects over the bytes they hold; the pattern's own bytes without its
// stars and backslashes are a subject too, which a pattern read as it looks
// often matches.
class RandomPatterns {
  public:
    std::string pattern() {
        static const char *const kPieces[] = {
            "a",   "b",  "A", "?", "*", "**",        "/",         "[",     "]",      "!",     "-",     "z-a",
            "a-c", "\\", "{", "}", ",", "[:alpha:]", "[:alpah:]", "[.a.]", "[.ab.]", "[=b=]", "{a,b}", "[/]",
        };
        std::string p;
        for (int n = pick(7); n-- > 0;)
            p += kPieces[pick(sizeof kPieces / sizeof kPieces[0])];
        return p;
    }
    unsigned flags() {
        static const unsigned kFlags[] = {kClasses, kEscape, kIcase, kPathname, kGlobstar, kBraces};
        unsigned f = 0;
        for (unsigned one : kFlags)
            if (pick(2) == 1)
                f |= one;
        return f;
    }
    std::vector<std::string> subjects(const std::string &pattern) {
        std::vector<std::string> all;
        std::string own;
        for (char c : pattern)
            if (c != '*' && c != '\\')
                own += c;
        all.push_back(own);
        static const char kBytes[] = "abAz[]/{},-.:";
        for (int i = 0; i < 24; ++i) {
            std::string s;
            for (int n = pick(6); n-- > 0;)
                s += kBytes[pick(sizeof kBytes - 1)];
            all.push_back(s);
        }
        return all;
    }

  private:
    int pick(std::size_t n) { return static_cast<int>(rng_() % n); }
    std::mt19937 rng_{27};
};

bool matches_nothing_code(int code) {
    return code == STRMATCH_CHECK_UNKNOWN_CLASS || code == STRMATCH_CHECK_COLLATING_SYMBOL ||
           code == STRMATCH_CHECK_TRAILING_ESCAPE || code == STRMATCH_CHECK_EMPTY_BRACKET;
}

// A pattern and the one the check says it reads as: the reported
// construct written in a form that says what it is, which must match the
// same subjects; `tried` is false where no such form is made.
struct ReadAs {
    std::string pattern;
    unsigned flags;
    bool tried;
};

ReadAs read_as(const std::string &p, unsigned flags, int code, std::size_t at) {
    switch (code) {
    case STRMATCH_CHECK_UNTERMINATED_BRACKET: // an ordinary '[': "[[]"
        return {p.substr(0, at) + "[[]" + p.substr(at + 1), flags, true};
    case STRMATCH_CHECK_PLAIN_GLOBSTAR: { // a run of stars that is one star
        std::size_t stars = at;
        while (stars < p.size() && p[stars] == '*')
            ++stars;
        return {p.substr(0, at) + "*" + p.substr(stars), flags, true};
    }
    case STRMATCH_CHECK_UNBALANCED_BRACE: // an ordinary byte: a bracket of it
        if ((flags & kClasses) != 0)
            return {p.substr(0, at) + "[" + p[at] + "]" + p.substr(at + 1), flags, true};
        break;
    default:
        break;
    }
    return {p, flags, false};
}

// Every report agrees with matching: an ordinary '[' matches as "[[]" does,
// a plain globstar as one star, an unbalanced brace as a bracket of itself,
// and a construct that matches nothing leaves the pattern matching nothing
// (without braces, where it might stand in an alternative not taken). Each
// code is met; a report at an offset says no construct before it is wrong.
TEST(Check, ReportsAgreeWithMatching) {
    RandomPatterns random;
    std::vector<int> met(9, 0);
    const auto all_met = [&met] {
        for (int n : met)
            if (n == 0)
                return false;
        return true;
    };
    // Scaled down, the rounds go on past their count until every code is
    // met, up to the unscaled count.
    const int rounds = scaled(6000);
    for (int round = 0; round < 6000 && (round < rounds || !all_met()); ++round) {
        const std::string p = random.pattern();
        const unsigned flags = random.flags();
        std::size_t at;
        const int code = check(p, flags, at);
        ASSERT_GE(code, 0) << p;
        ASSERT_LE(code, STRMATCH_CHECK_UNBALANCED_BRACE) << p;
        ++met[static_cast<std::size_t>(code)];
        if (code == 0)
            continue;
        ASSERT_LT(at, p.size()) << p;
        const ReadAs as = read_as(p, flags, code, at);
        const bool nothing = matches_nothing_code(code) && (flags & kBraces) == 0;
        for (const std::string &s : random.subjects(p)) {
            if (as.tried) {
                ASSERT_EQ(matches(p, flags, s), matches(as.pattern, as.flags, s))
                    << "'" << p << "' read as '" << as.pattern << "', flags " << flags << ", subject '" << s << "'";
            }
            if (nothing) {
                ASSERT_FALSE(matches(p, flags, s)) << "'" << p << "' flags " << flags << " subject '" << s << "'";
            }
        }
        // The construct is gone from the form that says what it is, and what
        // was before it was clean already; but with BRACES and GLOBSTAR a
        // "**" beside a '{', ',' or '}' is taken as whole, and the form
        // that writes such a byte as a bracket takes that away.
        if (as.tried && (flags & (kBraces | kGlobstar)) != (kBraces | kGlobstar)) {
            std::size_t later;
            const int after = check(as.pattern, as.flags, later);
            EXPECT_TRUE(after == 0 || later > at) << p << " -> " << as.pattern << " " << after << " at " << later;
        }
    }
    for (int code = 0; code <= STRMATCH_CHECK_UNBALANCED_BRACE; ++code)
        EXPECT_GT(met[static_cast<std::size_t>(code)], 0) << "code " << code << " never met";
}

} // namespace
