// The glob dialects: strmatch_fnmatch and the compiled form with the dialect
// flags, on tables of the cases where fnmatch implementations part ways,
// each checked against glibc's fnmatch as well; globstar on a table of its
// own; every input read from exact-size heap copies, so that a read past a
// string's end is reported under AddressSanitizer.
#include "heap_string.h"
#include "reference/glob_reference.h"

#include <strmatch/fnmatch_compat.h>
#include <strmatch/ignore.hpp>
#include <strmatch/match.h>
#include <strmatch/match.hpp>
#include <strmatch/match_set.hpp>

#include <fnmatch.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

static_assert(STRMATCH_FNM_PATHNAME == FNM_PATHNAME && STRMATCH_FNM_NOESCAPE == FNM_NOESCAPE &&
                  STRMATCH_FNM_PERIOD == FNM_PERIOD && STRMATCH_FNM_LEADING_DIR == FNM_LEADING_DIR &&
                  STRMATCH_FNM_CASEFOLD == FNM_CASEFOLD && STRMATCH_FNM_NOMATCH == FNM_NOMATCH &&
                  STRMATCH_FNM_FILE_NAME == FNM_FILE_NAME,
              "the constants are glibc's");

// The compile flags that mean what the fnmatch flags mean.
unsigned compile_flags(int fnm) {
    unsigned f = STRMATCH_CLASSES;
    if ((fnm & FNM_NOESCAPE) == 0)
        f |= STRMATCH_ESCAPE;
    if ((fnm & FNM_PATHNAME) != 0)
        f |= STRMATCH_PATHNAME;
    if ((fnm & FNM_PERIOD) != 0)
        f |= STRMATCH_PERIOD;
    if ((fnm & FNM_LEADING_DIR) != 0)
        f |= STRMATCH_LEADING_DIR;
    if ((fnm & FNM_CASEFOLD) != 0)
        f |= STRMATCH_ICASE;
    return f;
}

// strmatch_fnmatch (0 or FNM_NOMATCH) and the compiled form (1 or 0) as one
// answer: true for a match. A disagreement between them is a failure.
bool dialect_matches(const std::string &pattern, const std::string &subject, int fnm) {
    const HeapString p(pattern), s(subject);
    const int fn = strmatch_fnmatch(p.get(), s.get(), fnm);
    EXPECT_TRUE(fn == 0 || fn == FNM_NOMATCH) << fn;
    const HeapBytes pb(pattern), sb(subject);
    strmatch_pattern compiled;
    EXPECT_EQ(strmatch_compile(&compiled, pb.data(), pb.size(), compile_flags(fnm)), 0);
    const int exec = strmatch_exec(&compiled, sb.data(), sb.size());
    EXPECT_EQ(exec == 1, fn == 0) << "compiled and strmatch_fnmatch differ on '" << pattern << "' '" << subject
                                  << "' flags " << fnm;
    return fn == 0;
}

struct Case {
    const char *pattern;
    const char *subject;
    int flags;
    bool match;
};

void check_table(const std::vector<Case> &cases, bool against_glibc) {
    for (const Case &c : cases) {
        EXPECT_EQ(dialect_matches(c.pattern, c.subject, c.flags), c.match)
            << "'" << c.pattern << "' '" << c.subject << "' flags " << c.flags;
        if (against_glibc) {
            EXPECT_EQ(fnmatch(c.pattern, c.subject, c.flags) == 0, c.match)
                << "glibc: '" << c.pattern << "' '" << c.subject << "' flags " << c.flags;
        }
    }
}

constexpr int P = FNM_PATHNAME, N = FNM_NOESCAPE, D = FNM_PERIOD, L = FNM_LEADING_DIR, I = FNM_CASEFOLD;

TEST(Brackets, MembersRangesAndNegation) {
    check_table(
        {
            {"*.[ch]", "main.c", 0, true},
            {"*.[ch]", "main.o", 0, false},
            {"[Mm]akefile", "makefile", 0, true},
            {"[!a]", "b", 0, true},
            {"[!a]", "a", 0, false},
            {"[^a]", "b", 0, true}, // '^' negates too
            {"[]a]", "]", 0, true}, // ']' first is a member
            {"[!]a]", "]", 0, false},
            {"[a-]", "-", 0, true}, // '-' last is a member
            {"[-a]", "-", 0, true},
            {"[a-c]", "b", 0, true},
            {"[c-a]", "b", 0, false}, // a reversed range is empty
            {"[]-a]", "_", 0, true},  // ranges by byte value: ']' .. 'a'
            {"[a-a-z]", "-", 0, true},
            {"[a-a-z]", "z", 0, true},
            {"[a-a-z]", "b", 0, false},
            {"[--z]", ".", 0, true},
            {"[a-\\]]", "]", 0, false}, // 'a' .. ']' is empty
            {"[\\]]", "]", 0, true},
            {"[\\]]", "\\]", N, true}, // without escapes: "[\]" then ']'
            {"[\\a-c]", "b", 0, true},
            {"[a\\-c]", "b", 0, false}, // an escaped '-' is a member
            {"[a\\-c]", "-", 0, true},
            {"[\xe9-\xff]", "\xf0", 0, true}, // bytes above 0x7F by value
            {"[!\x01-\xfe]", "\xff", 0, true},
        },
        true);
}

TEST(Brackets, ClassesEquivalencesAndCollatingSymbols) {
    check_table(
        {
            {"[[:digit:]]", "7", 0, true},     {"[[:digit:]_]", "_", 0, true}, {"[![:digit:]]", "7", 0, false},
            {"[[:alpha:]]", "\xe9", 0, false}, {"[[:alnum:]]", "Z", 0, true},  {"[[:blank:]]", "\t", 0, true},
            {"[[:cntrl:]]", "\x7f", 0, true},  {"[[:graph:]]", " ", 0, false}, {"[[:print:]]", " ", 0, true},
            {"[[:punct:]]", "_", 0, true},     {"[[:space:]]", "\v", 0, true}, {"[[:xdigit:]]", "F", 0, true},
            {"[[:xdigit:]]", "g", 0, false},   {"[[:lower:]]", "A", 0, false}, {"[[:upper:]]", "A", 0, true},
            {"[[:foo:]]", "f", 0, false}, // not a class: matches nothing

            {"[a[:foo:]]", "b", 0, false},     {"[[:z:]]", ":]", 0, true}, // 'z' ends a class name's letters
            {"[[:alpha]", "[", 0, true},                                   // no ":]": '[' ':' 'a' ... are members
            {"[[:alpha:]-z]", "-", 0, true},                               // a class starts no range
            {"[[=a=]]", "a", 0, true},         {"[[=a=]-c]", "-", 0, true},    {"[[.a.]]", "a", 0, true},
            {"[[.a.]-c]", "b", 0, true},       {"[a-[.c.]]", "b", 0, true},    {"[[.-.]]", "-", 0, true},
            {"[[.ab.]]", "a", 0, false}, // only one-byte symbols

            {"[[.a.]-]", "-", 0, true},        {"[a[=]]", "=]", 0, true},
        },
        true);
}

// Each class against every byte but NUL (which a C string cannot hold), so
// that a class's edge (DEL for graph and print, the bytes above 0x7F for
// all of them) is tested wherever it lies.
TEST(Brackets, EveryClassAgreesWithGlibcOnEveryByte) {
    static const char *const names[] = {"alnum", "alpha", "blank", "cntrl", "digit", "graph",
                                        "lower", "print", "punct", "space", "upper", "xdigit"};
    for (const char *name : names)
        for (const char *form : {"[[:%s:]]", "[![:%s:]]", "x*[[:%s:]]"})
            for (int flags : {0, FNM_CASEFOLD}) {
                char pattern[32];
                std::snprintf(pattern, sizeof pattern, form, name);
                for (int c = 1; c < 256; ++c) {
                    const std::string subject = form[0] == 'x' ? std::string("xy") + static_cast<char>(c)
                                                               : std::string(1, static_cast<char>(c));
                    EXPECT_EQ(dialect_matches(pattern, subject, flags), fnmatch(pattern, subject.c_str(), flags) == 0)
                        << pattern << " byte " << c << " flags " << flags;
                }
            }
}

TEST(Brackets, UnterminatedOnesAreOrdinaryBytes) {
    check_table(
        {
            {"[a", "[a", 0, true},
            {"[a", "a", 0, false},
            {"[", "[", 0, true},
            {"[[", "[[", 0, true},
            {"[!a", "[!a", 0, true},
            {"[]", "[]", 0, true},
            {"[!]", "[!]", 0, true},
            {"*[", "x[", 0, true},

            {"[\\", "[\\", 0, false}, // a backslash at the end of one: the same
            {"[a[.", "[a[.", 0, false},
            {"[a[=x", "[a[=x", 0, true},
        },
        true);
}

TEST(Brackets, CaseFoldingFoldsMembersAndRangesButNotClasses) {
    check_table(
        {
            {"[A-C]", "b", I, true},
            {"[a-c]", "B", I, true},
            {"[!a-c]", "B", I, false},
            {"[Z-a]", "_", 0, true},
            {"[Z-a]", "_", I, false}, // folded to the empty "[z-a]"
            {"[Z-a]", "z", I, false},
            {"[[:upper:]]", "a", I, false},
            {"[[:lower:]]", "A", I, false},
            {"[[.A.]]", "a", I, false},
            {"[[=A=]]", "a", I, false},
            {"[[.A.]-Z]", "b", I, true},
            {"[A-[.Z.]]", "b", I, false},
            {"\\A", "a", I, true},
            {"[\\A]", "a", I, true},
            {"*[X]", "abx", I, true},
            {"[\xc9]", "\xe9", I, false}, // only ASCII letters fold
        },
        true);
}

TEST(Escapes, BackslashMakesTheNextByteLiteral) {
    check_table(
        {
            {"\\*", "*", 0, true},
            {"\\*", "x", 0, false},
            {"\\?", "?", 0, true},
            {"\\[a]", "[a]", 0, true},
            {"a\\", "a\\", 0, false}, // a trailing backslash loses
            {"a\\", "a\\", N, true},
            {"\\a", "\\a", N, true},
            {"*\\", "x\\", 0, false},
            {"\\\\", "\\", 0, true},
            {"*\\*", "a*", 0, true},
            {"*\\*", "a", 0, false},
        },
        true);
}

TEST(PathRules, WildcardsStopAtSlashAndLeadingPeriods) {
    check_table(
        {
            {"*", "a/b", 0, true}, // without the flags '*' matches '/'
            {"*", "a/b", P, false},
            {"?", "/", P, false},
            {"[/]", "/", P, false},
            {"[!a]", "/", P, false},
            {"*/b", "a/b", P, true},
            {"*/*", "a/b/c", P, false},
            {"src/*/*.c", "src/x/y.c", P, true},
            {"src/*.c", "src/x/y.c", P, false},
            {"a\\/b", "a/b", P, true},

            {"*", ".x", 0, true},
            {"*", ".x", D, false},
            {"?x", ".x", D, false},
            {"[.]x", ".x", D, false},
            {".*", ".x", D, true},
            {"*.c", ".c", D, false},
            {"a/*", "a/.x", D, true},
            {"a/*", "a/.x", D | P, false},
            {"a/.*", "a/.x", D | P, true},
            {"a/?x", "a/.x", D | P, false},

            {"*?.", "x.", D, true},
            {"*x", "a/.x", D | P, false},
        },
        true);
}

// Where glibc contradicts its own rules, the rules: one reading of a
// bracket expression whatever the subject byte, and an escaped '/' that is
// the '/' it stands for. glibc's answer is the opposite in every row.
TEST(Sound, WhereGlibcContradictsItself) {
    check_table(
        {
            {"[a[:foo:]]", "a", 0, false},    // glibc skips the invalid class once 'a' matched
            {"[a[=]]", "a]", 0, true},        // glibc's skip gives up on "[=" after 'a' matched
            {"[[.a.]-]", "a", 0, true},       // glibc takes the symbol for a range's start and loses it
            {"[a-", "[a-", 0, true},          // no ']': an ordinary '[', as for "[[-"
            {"*\\/b", "a/b", P, true},        // glibc looks for "\/" only before the component's end
            {"a\\/?x", "a/.x", D | P, false}, // glibc: no leading '.' after "\/"
            {"*?[.]", "x.", D, true},         // glibc checks the '.' as if at the star's place
        },
        false);
}

TEST(PathRules, LeadingDirMatchesThePartBeforeASlash) {
    check_table(
        {
            {"a", "a/b", L, true},
            {"a", "ab/c", L, false},
            {"a*", "ab/c", L, true},
            {"a*", "ab/c", L | P, true},
            {"*b", "a/b/c", L, true},
            {"*b", "a/b/c", L | P, false},
            {"a/b", "a/b/c/d", L | P, true},
            {"a/", "a//", L, true},
            {"", "/x", L, true},
            {"*[/]", "a//b", L, true},
            {"?", "a/", L | P, true},
        },
        true);
}

// Pieces longer than the elements kept read on the stack, and bracket
// expressions long enough to be costly to read: the answers must not change
// where the cache ends.
TEST(LongSegments, AnswersDoNotChangeAtTheCacheBoundary) {
    for (std::size_t len : {62u, 63u, 64u, 65u, 66u, 130u}) {
        std::string segment;
        for (std::size_t i = 0; i < len; ++i)
            segment += i % 3 == 0 ? "[ab]" : i % 3 == 1 ? "?" : "c";
        std::string subject;
        for (std::size_t i = 0; i < len; ++i)
            subject += i % 3 == 0 ? 'b' : i % 3 == 1 ? 'x' : 'c';
        for (const std::string &pattern : {"*" + segment + "*", "*" + segment, "x*" + segment + "*y"}) {
            for (const std::string &s : {"zz" + subject + "zz", subject, "x" + subject + "y",
                                         "zz" + subject.substr(0, len - 1) + "a" + subject}) {
                for (int flags : {0, P, I}) {
                    const bool glibc = fnmatch(pattern.c_str(), s.c_str(), flags) == 0;
                    EXPECT_EQ(dialect_matches(pattern, s, flags), glibc) << pattern << " " << s << " " << flags;
                }
            }
        }
    }
}

TEST(LongSegments, ALargeBracketAfterAStarIsReadOnce) {
    std::string bracket = "[";
    for (int i = 0; i < 40000; ++i)
        bracket += static_cast<char>('b' + i % 20);
    bracket += "]";
    const std::string pattern = "*" + bracket + "x";
    const std::string subject = std::string(20000, 'a') + "cx";
    EXPECT_TRUE(dialect_matches(pattern, subject, 0));
    EXPECT_FALSE(dialect_matches(pattern, std::string(20000, 'a') + "ax", 0));
}

TEST(LongSegments, ManyComponentsUnderPathname) {
    std::string subject, pattern;
    for (int i = 0; i < 10000; ++i) {
        subject += "ab/";
        pattern += "*/";
    }
    subject += "c";
    EXPECT_TRUE(dialect_matches(pattern + "c", subject, P));
    EXPECT_FALSE(dialect_matches(pattern + "*/c", subject, P));
    EXPECT_TRUE(dialect_matches("*", subject, L | P));
}

// The faults that a draw of mutations once found unseen, on every entry
// point: strmatch_fnmatch and the compiled form (dialect_matches) and a set
// of the one pattern, from exact-size heap copies, so that the sanitizers
// see a read past an end.
bool every_entry_point_matches(const std::string &pattern, const std::string &subject, int fnm) {
    const bool matches = dialect_matches(pattern, subject, fnm);
    const HeapBytes pb(pattern), sb(subject);
    strmatch_set *set = strmatch_set_new();
    EXPECT_NE(set, nullptr);
    EXPECT_EQ(strmatch_set_add(set, pb.data(), pb.size(), compile_flags(fnm)), 0);
    EXPECT_EQ(strmatch_set_build(set), 0);
    EXPECT_EQ(strmatch_set_first(set, sb.data(), sb.size()), matches ? 0 : -1)
        << "a set differs on '" << pattern << "' '" << subject << "' flags " << fnm;
    strmatch_set_free(set);
    return matches;
}

void check_every_entry_point(const std::vector<Case> &cases) {
    for (const Case &c : cases) {
        EXPECT_EQ(every_entry_point_matches(c.pattern, c.subject, c.flags), c.match)
            << "'" << c.pattern << "' '" << c.subject << "' flags " << c.flags;
        EXPECT_EQ(fnmatch(c.pattern, c.subject, c.flags) == 0, c.match)
            << "glibc: '" << c.pattern << "' '" << c.subject << "' flags " << c.flags;
    }
}

// A collating symbol of the bytes that end or start one: "[.].]" is ']',
// found by looking for ".]" right after the byte, not at it.
TEST(Faults, CollatingSymbolsOfBracketBytes) {
    check_every_entry_point({
        {"[[.].]]", "]", 0, true},
        {"[[.].]]", ".", 0, false},
        {"[[.].]a]", "a", 0, true},
        {"[[.].]-a]", "^", 0, true},
        {"[![.].]]", "]", 0, false},
        {"[[.[.]]", "[", 0, true},
        {"[[...]]", ".", 0, true},
        {"x*[[.].]]", "xy]", 0, true},
        {"*[[.].]]*", "a]b", 0, true},
        {"*[[.].]]*", "a.b", 0, false},
    });
}

// A byte above 0x7F before a star is a literal: the pattern does not start
// with a star, whatever byte it is.
TEST(Faults, AByteAboveAsciiBeforeAStarIsALiteral) {
    for (int b = 0x80; b < 0x100; ++b) {
        const std::string byte(1, static_cast<char>(b));
        for (int flags : {0, N, I, P}) {
            EXPECT_FALSE(every_entry_point_matches(byte + "*", "a" + byte, flags)) << b << " flags " << flags;
            EXPECT_TRUE(every_entry_point_matches(byte + "*", byte + "a", flags)) << b << " flags " << flags;
            EXPECT_TRUE(every_entry_point_matches("*" + byte + "*", "a" + byte, flags)) << b << " flags " << flags;
            EXPECT_FALSE(every_entry_point_matches(byte + "*" + byte, byte, flags)) << b << " flags " << flags;
        }
    }
}

// "*x*" searched for a set of ranges, on subjects of every length around
// the 16-byte blocks and their 8- and 4-byte tails, with the member at each
// place and nowhere.
TEST(Faults, RangesSoughtInSubjectsOfEveryLength) {
    for (const char *pattern : {"*[a-c]*", "*[!x]*", "*[a-cA-C0-9_]*"}) {
        for (std::size_t n = 0; n <= 40; ++n) {
            const std::string none(n, 'x');
            EXPECT_FALSE(every_entry_point_matches(pattern, none, 0)) << pattern << " on " << n << " bytes";
            for (std::size_t at = 0; at < n; ++at) {
                std::string one = none;
                one[at] = 'b';
                EXPECT_TRUE(every_entry_point_matches(pattern, one, 0)) << pattern << " on " << n << " at " << at;
            }
        }
    }
}

// Folded ranges: the capitals stand for their small letters and nothing
// else joins the set.
TEST(Faults, FoldedRangesHoldTheirCapitalsOnly) {
    check_every_entry_point({
        {"[a-c]", "B", I, true},
        {"[a-c]", "D", I, false},
        {"[a-c]", "\xc2", I, false},
        {"[!a-c]", "B", I, false},
        {"*[a-c]*", "xxBxx", I, true},
        {"[Z-a]", "_", I, false},
        {"[A-c]", "b", I, true},
        {"[A-c]", "_", I, false},
    });
}

// A pattern of stars only, one or more, as exact-size blocks: nothing past
// the last star is read.
TEST(Faults, StarsAloneReadNothingPastThePattern) {
    for (const char *pattern : {"*", "**", "*a", "a*", "[*]*", "\\**"}) {
        for (int flags : {0, N, P, D, L, I, P | D, P | L}) {
            const bool glibc_empty = fnmatch(pattern, "", flags) == 0;
            const bool glibc_x = fnmatch(pattern, "x", flags) == 0;
            EXPECT_EQ(every_entry_point_matches(pattern, "", flags), glibc_empty) << pattern << " " << flags;
            EXPECT_EQ(every_entry_point_matches(pattern, "x", flags), glibc_x) << pattern << " " << flags;
        }
    }
}

// Random patterns over every flag combination against the reference (which
// the differential test holds to glibc), on alphabets rich in the bytes
// that brackets, escapes and the path rules give meaning. The large run is
// the differential test's; this one keeps the suite fast.
TEST(Differential, SmallRandomRunAgreesWithTheReference) {
    std::mt19937 rng(13);
    const std::string pattern_bytes = "[]!^-\\/.*?ab:AZz";
    const std::string subject_bytes = "[]!^-\\/.abAZz:";
    for (int round = 0; round < 20000; ++round) {
        std::string pattern, subject;
        for (unsigned i = rng() % 9; i > 0; --i)
            pattern += pattern_bytes[rng() % pattern_bytes.size()];
        if (rng() % 4 == 0)
            pattern.insert(rng() % (pattern.size() + 1), "[:alpha:]");
        for (unsigned i = rng() % 7; i > 0; --i)
            subject += subject_bytes[rng() % subject_bytes.size()];
        const int flags = static_cast<int>(rng() % 32);
        const bool want = glob_reference::match(subject, pattern, compile_flags(flags)) == 1;
        ASSERT_EQ(dialect_matches(pattern, subject, flags), want)
            << "'" << pattern << "' '" << subject << "' flags " << flags;
    }
}

// GLOBSTAR, against a table (glibc has no globstar).
TEST(Globstar, WholeComponentsOnly) {
    struct G {
        const char *pattern;
        const char *subject;
        unsigned extra;
        bool match;
    };
    const G cases[] = {
        {"**/x", "x", 0, true},
        {"**/x", "a/x", 0, true},
        {"**/x", "a/b/x", 0, true},
        {"**/x", "a/b/y", 0, false},
        {"a/**/b", "a/b", 0, true},
        {"a/**/b", "a/x/y/b", 0, true},
        {"a/**/b", "a/x/y/c", 0, false},
        {"a/**/b", "b/x/a/b", 0, false},
        {"x/**", "x/y", 0, true},
        {"x/**", "x/y/z", 0, true},
        {"x/**", "x/", 0, true},
        {"x/**", "x", 0, false},
        {"**", "", 0, true},
        {"**", "a/b/c", 0, true},
        {"**", "/", 0, true},
        {"a**b", "axxb", 0, true}, // not a whole component: a star
        {"a**b", "ax/xb", 0, false},
        {"**b", "a/b", 0, false},
        {"**/*.o", "src/lib/x.o", 0, true},
        {"**/*.o", "x.o", 0, true},
        {"**/*.o", "src/x.c", 0, false},
        {"**/**/x", "x", 0, true},
        {"a/**/**", "a/b", 0, true},
        {"a/**/b/**/c", "a/b/b/c", 0, true},
        {"a/**/b/**/c", "a/c/b/c", 0, true},
        {"a/**/b/**/c", "a/c/c", 0, false},
        {"\\*\\*/x", "**/x", STRMATCH_ESCAPE, true}, // escaped: not a globstar
        {"\\*\\*/x", "a/x", STRMATCH_ESCAPE, false},
        {"**/x", ".a/x", STRMATCH_PERIOD, false}, // a globstar takes no hidden component
        {"**/x", "a/.b/x", STRMATCH_PERIOD, false},
        {"**/.b/x", "a/.b/x", STRMATCH_PERIOD, true},
        {"x/**", "x/.y", STRMATCH_PERIOD, false},
        {"**", ".x", STRMATCH_PERIOD, false},
        {"**/*", "a/.x", STRMATCH_PERIOD, false},
        {"a", "a/b/c", STRMATCH_LEADING_DIR, true},
        {"**/b", "a/b/c", STRMATCH_LEADING_DIR, true},
        {"x/**", "x", STRMATCH_LEADING_DIR, false},
        {"x/**", "x/y/z", STRMATCH_LEADING_DIR, true},
        {"**/[bc]", "a/c", STRMATCH_CLASSES, true},
        {"**/B", "a/b", STRMATCH_ICASE, true},
    };
    for (const G &g : cases) {
        const HeapBytes p(g.pattern), s(g.subject);
        strmatch_pattern compiled;
        ASSERT_EQ(strmatch_compile(&compiled, p.data(), p.size(), STRMATCH_GLOBSTAR | g.extra), 0);
        EXPECT_EQ(strmatch_exec(&compiled, s.data(), s.size()), g.match ? 1 : 0)
            << "'" << g.pattern << "' '" << g.subject << "' extra flags " << g.extra;
    }
}

TEST(Globstar, ManyGlobstarsAndComponents) {
    std::string pattern, subject;
    for (int i = 0; i < 2000; ++i) {
        pattern += "**/";
        subject += "d/";
    }
    strmatch_pattern compiled;
    const std::string hit = pattern + "x", miss = pattern + "y/x";
    ASSERT_EQ(strmatch_compile(&compiled, hit.data(), hit.size(), STRMATCH_GLOBSTAR), 0);
    EXPECT_EQ(strmatch_exec(&compiled, (subject + "x").data(), subject.size() + 1), 1);
    ASSERT_EQ(strmatch_compile(&compiled, miss.data(), miss.size(), STRMATCH_GLOBSTAR), 0);
    EXPECT_EQ(strmatch_exec(&compiled, (subject + "x").data(), subject.size() + 1), 0);
}

TEST(Flags, UnknownOnesAreRefused) {
    EXPECT_EQ(strmatch_fnmatch("*", "x", 32), -1); // FNM_EXTMATCH
    EXPECT_EQ(strmatch_fnmatch("*", "x", 1 << 20), -1);
    EXPECT_EQ(strmatch_fnmatch("*", "x", -1), -1);
    strmatch_pattern compiled;
    EXPECT_EQ(strmatch_compile(&compiled, "*", 1, 0x100u | STRMATCH_CLASSES), -1);
    EXPECT_EQ(strmatch_exec(&compiled, "x", 1), 0);
}

// Each dialect flag on its own changes only its own rule.
TEST(Flags, EachFlagAlone) {
    struct F {
        unsigned flags;
        const char *pattern;
        const char *subject;
        bool match;
    };
    const F cases[] = {
        {0, "[ab]", "[ab]", true},
        {0, "[ab]", "a", false},
        {STRMATCH_CLASSES, "[ab]", "a", true},
        {0, "\\*", "x*", false},
        {0, "\\*", "\\*", true},
        {STRMATCH_ESCAPE, "\\*", "*", true},
        {STRMATCH_CLASSES, "[\\]]", "\\]", true}, // no escapes: "[\]" and ']'
        {STRMATCH_ESCAPE, "[a\\]", "[a]", true},  // no brackets: '[' is a byte
        {STRMATCH_PATHNAME, "*", "a/b", false},
        {STRMATCH_PATHNAME, "a?b", "a/b", false},
        {STRMATCH_PERIOD, "*", ".x", false},
        {STRMATCH_PERIOD, "*", "a/.x", true},
        {STRMATCH_PERIOD | STRMATCH_PATHNAME, "*/*", "a/.x", false},
        {STRMATCH_LEADING_DIR, "ab", "ab/c", true},
        {STRMATCH_LEADING_DIR, "ab", "abc", false},
        {STRMATCH_ICASE | STRMATCH_CLASSES, "[A-C]x", "bX", true},
    };
    for (const F &f : cases) {
        const HeapBytes p(f.pattern), s(f.subject);
        strmatch_pattern compiled;
        ASSERT_EQ(strmatch_compile(&compiled, p.data(), p.size(), f.flags), 0);
        EXPECT_EQ(strmatch_exec(&compiled, s.data(), s.size()), f.match ? 1 : 0)
            << f.flags << " '" << f.pattern << "' '" << f.subject << "'";
    }
}

// Sized patterns hold any byte: a NUL is an ordinary member or literal, and
// the pattern's end, not a NUL, ends an unterminated bracket.
TEST(Flags, SizedPatternsMayHoldNul) {
    using namespace std::string_literals;
    const std::string pattern = "[\0a]*"s, subject = "\0xyz"s;
    strmatch_pattern compiled;
    ASSERT_EQ(strmatch_compile(&compiled, pattern.data(), pattern.size(), STRMATCH_CLASSES), 0);
    EXPECT_EQ(strmatch_exec(&compiled, subject.data(), subject.size()), 1);
    EXPECT_EQ(strmatch_exec(&compiled, "b", 1), 0);
    ASSERT_EQ(strmatch_compile(&compiled, nullptr, 0, STRMATCH_CLASSES | STRMATCH_PATHNAME), 0);
    EXPECT_EQ(strmatch_exec(&compiled, nullptr, 0), 1);
}

TEST(Cxx, TypedFlags) {
    using wildcard::flag;
    const wildcard::flag_set set = flag::classes | flag::pathname;
    EXPECT_TRUE(set.has(flag::classes));
    EXPECT_FALSE(set.has(flag::icase));
    EXPECT_EQ(set.bits(), STRMATCH_CLASSES | STRMATCH_PATHNAME);
    const wildcard::pattern sources("src/*.[ch]", set);
    EXPECT_TRUE(sources("src/match.h"));
    EXPECT_FALSE(sources("src/sub/match.h"));
    EXPECT_TRUE(sources.flags() == set);
    EXPECT_TRUE(wildcard::pattern("x", true).flags() == flag::icase);
    EXPECT_TRUE(wildcard::pattern("x").flags() == wildcard::flag_set());
    const wildcard::pattern copy = sources;
    EXPECT_TRUE(copy.flags() == set);
    EXPECT_TRUE(copy("src/a.c"));
    EXPECT_TRUE(wildcard::match("Makefile", "[Mm]akefile", flag::classes));
    EXPECT_TRUE(wildcard::match("A.C", "*.c", flag::icase));
    EXPECT_TRUE(wildcard::match("a/b", "*", wildcard::flag_set()));
    EXPECT_FALSE(wildcard::match("a/b", "*", flag::pathname));
    EXPECT_TRUE(wildcard::match("lib/a/b.o", "**/*.o", flag::globstar));
}

static_assert(noexcept(wildcard::match("", "", wildcard::flag::classes)), "matching does not throw");

// A flag argument means the same flags in every spelling: typed, as the C
// bits of any integer type, in a pattern, a one-shot match and a set. Before
// 1.3.0 pattern("[ab].C", STRMATCH_CLASSES) converted the bits to `bool
// icase`: no brackets, and the case folded.
TEST(Cxx, FlagArgumentsMeanTheFlagsInEverySpelling) {
    using wildcard::flag;
    struct F {
        const char *subject;
        bool match;
    };
    const F cases[] = {{"a.C", true}, {"b.C", true}, {"a.c", false}, {"[ab].C", false}, {"[ab].c", false}};
    const wildcard::pattern spellings[] = {
        wildcard::pattern("[ab].C", STRMATCH_CLASSES),
        wildcard::pattern("[ab].C", flag::classes),
        wildcard::pattern("[ab].C", 2),
        wildcard::pattern("[ab].C", static_cast<unsigned char>(STRMATCH_CLASSES)),
        wildcard::pattern("[ab].C", static_cast<long long>(STRMATCH_CLASSES)),
    };
    wildcard::pattern_set set;
    ASSERT_EQ(set.add("[ab].C", STRMATCH_CLASSES), 0);
    set.build();
    for (const F &f : cases) {
        for (const wildcard::pattern &p : spellings)
            EXPECT_EQ(p(f.subject), f.match) << f.subject;
        EXPECT_EQ(wildcard::match(f.subject, "[ab].C", STRMATCH_CLASSES), f.match) << f.subject;
        EXPECT_EQ(wildcard::match(f.subject, "[ab].C", flag::classes), f.match) << f.subject;
        EXPECT_EQ(set.first(f.subject) == 0, f.match) << f.subject;
    }
    for (const wildcard::pattern &p : spellings) {
        EXPECT_TRUE(p.flags() == flag::classes);
        EXPECT_FALSE(p.icase());
    }
    // 0 and 1 (STRMATCH_ICASE) are what false and true were.
    EXPECT_TRUE(wildcard::pattern("*.c", 1)("X.C"));
    EXPECT_TRUE(wildcard::pattern("*.c", 1).flags() == flag::icase);
    EXPECT_TRUE(wildcard::pattern("*.c", STRMATCH_ICASE | STRMATCH_CLASSES).icase());
    EXPECT_FALSE(wildcard::pattern("*.c", 0)("X.C"));
    EXPECT_TRUE(wildcard::match("X.C", "*.c", STRMATCH_ICASE));
}

// Bits that strmatch_compile refuses, in any integer type (negative, wider
// than unsigned, or an unknown bit), make a pattern that matches nothing, in
// its copies too, and a one-shot match that fails; none is cut down to flags
// that would be accepted (1ULL << 32 | STRMATCH_CLASSES is not CLASSES).
TEST(Cxx, RefusedFlagBitsMatchNothing) {
    const wildcard::pattern refused[] = {
        wildcard::pattern("*", 0x4000u),
        wildcard::pattern("*", -1),
        wildcard::pattern("*", (1ULL << 32) | STRMATCH_CLASSES),
        wildcard::pattern("*", static_cast<long long>(-2)),
    };
    for (const wildcard::pattern &p : refused) {
        EXPECT_FALSE(p(""));
        EXPECT_FALSE(p("abc"));
        EXPECT_TRUE(p.flags() == wildcard::flag_set());
        EXPECT_FALSE(p.icase());
        wildcard::pattern copy = p;
        EXPECT_FALSE(copy("abc"));
        wildcard::pattern moved = std::move(copy);
        EXPECT_FALSE(moved("abc"));
        wildcard::pattern assigned("abc");
        assigned = p;
        EXPECT_FALSE(assigned("abc"));
    }
    EXPECT_FALSE(wildcard::match("abc", "*", 0x4000u));
    EXPECT_FALSE(wildcard::match("abc", "*", -1));
    EXPECT_FALSE(wildcard::match("abc", "*", (1ULL << 32) | STRMATCH_CLASSES));
    // A refused pattern assigned over is a working one again.
    wildcard::pattern again("*", -1);
    again = wildcard::pattern("a*", true);
    EXPECT_TRUE(again("ABC"));
}

// What must not compile: an enum other than wildcard::flag where flags go
// (an unscoped one would convert to `bool icase`), and a bool as one-shot
// flags. `true` still reaches the icase constructor.
enum unscoped_flags { kClasses = STRMATCH_CLASSES };
enum class scoped_flags : unsigned { classes = STRMATCH_CLASSES };
template <class F, class = void> struct one_shot_takes : std::false_type {};
template <class F>
struct one_shot_takes<F, std::void_t<decltype(wildcard::match("", "", std::declval<F>()))>> : std::true_type {};
static_assert(!std::is_constructible_v<wildcard::pattern, std::string_view, unscoped_flags>, "an unscoped enum");
static_assert(!std::is_constructible_v<wildcard::pattern, std::string_view, scoped_flags>, "a scoped enum");
static_assert(std::is_constructible_v<wildcard::pattern, std::string_view, bool>, "pattern(text, true)");
static_assert(std::is_constructible_v<wildcard::pattern, std::string_view, unsigned>, "the C bits");
static_assert(std::is_constructible_v<wildcard::pattern, std::string_view, wildcard::flag>, "a typed flag");
static_assert(!std::is_convertible_v<unsigned, wildcard::flag_set>, "bits are not quietly a flag_set");
static_assert(!one_shot_takes<unscoped_flags>::value && !one_shot_takes<bool>::value, "one-shot flags");
static_assert(one_shot_takes<unsigned>::value && one_shot_takes<wildcard::flag>::value, "one-shot flags");
static_assert(std::is_constructible_v<wildcard::ignore_rules, bool>, "ignore_rules(true)");
static_assert(!std::is_constructible_v<wildcard::ignore_rules, unsigned>, "ignore_rules(STRMATCH_ICASE)");
static_assert(!std::is_constructible_v<wildcard::ignore_rules, int>, "an integer is not icase");
static_assert(!std::is_constructible_v<wildcard::ignore_rules, unscoped_flags>, "nor an enum");

} // namespace
