#include "heap_string.h"
#include "reference/oracle.h"
#include "reference/table_reference.h"
#include "scale.h"
#include <strmatch/match.h>
#include <strmatch/match.hpp>

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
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

// A pattern compiled both ways, as the C and the C++ interfaces keep it.
class CompiledBoth {
  public:
    explicit CompiledBoth(const HeapBytes &pattern) : exact_cxx_(pattern.view()), folded_cxx_(pattern.view(), true) {
        EXPECT_EQ(strmatch_compile(&exact_, pattern.data(), pattern.size(), 0), 0);
        EXPECT_EQ(strmatch_compile(&folded_, pattern.data(), pattern.size(), STRMATCH_ICASE), 0);
    }

    // The sized, compiled and C++ answers for one subject must agree with
    // `expected`; a disagreement is reported with the entry point's name.
    bool agree(const HeapBytes &subject, const HeapBytes &pattern, Results expected) const {
        const char *s = subject.data();
        const std::size_t n = subject.size();
        const struct {
            const char *name;
            int got;
            int want;
        } answers[] = {
            {"strnmatch", strnmatch(s, n, pattern.data(), pattern.size()), expected.exact},
            {"strnmatchi", strnmatchi(s, n, pattern.data(), pattern.size()), expected.folded},
            {"strmatch_exec", strmatch_exec(&exact_, s, n), expected.exact},
            {"strmatch_exec ICASE", strmatch_exec(&folded_, s, n), expected.folded},
            {"wildcard::match", wildcard::match(subject.view(), pattern.view()), expected.exact},
            {"wildcard::match_icase", wildcard::match_icase(subject.view(), pattern.view()), expected.folded},
            {"wildcard::pattern", exact_cxx_(subject.view()), expected.exact},
            {"wildcard::pattern icase", folded_cxx_(subject.view()), expected.folded},
        };
        bool ok = true;
        for (const auto &a : answers) {
            if (a.got == a.want)
                continue;
            ADD_FAILURE() << a.name << " gives " << a.got << ", not " << a.want << ", on subject '"
                          << std::string(subject.view()) << "' pattern '" << std::string(pattern.view()) << "'";
            ok = false;
        }
        return ok;
    }

  private:
    strmatch_pattern exact_;
    strmatch_pattern folded_;
    wildcard::pattern exact_cxx_;
    wildcard::pattern folded_cxx_;
};

// The one-shot answers; every other entry point is held to them on the way.
Results match_both(const std::string &subject, const std::string &pattern) {
    const HeapString s(subject);
    const HeapString p(pattern);
    const Results r{strmatch(s.get(), p.get()), strmatchi(s.get(), p.get())};
    const HeapBytes sized_pattern(pattern);
    CompiledBoth(sized_pattern).agree(HeapBytes(subject), sized_pattern, r);
    return r;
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

// Every string up to `max_len` over `alphabet`.
std::vector<std::string> all_strings(const std::string &alphabet, std::size_t max_len) {
    std::vector<std::string> strings{""};
    for (std::size_t begin = 0, len = 0; len < max_len; ++len) {
        const std::size_t end = strings.size();
        for (std::size_t i = begin; i < end; ++i)
            for (char c : alphabet)
                strings.push_back(strings[i] + c);
        begin = end;
    }
    return strings;
}

// Exhaustive over a small alphabet that holds a letter in both cases, the two
// wildcards, a byte above 0x7F and a neighbour of the letter ranges. Each
// pattern is compiled once and run over every subject, as callers do. The
// table reference is held to the recursive one here, so that the tests that
// reach further with it stand on this one.
TEST(Equivalence, AllShortSubjectsAndPatterns) {
    const std::string alphabet = "aA*?\xE9[";
    const std::vector<std::string> subjects = all_strings(alphabet, 4);
    const std::vector<std::string> patterns = all_strings(alphabet, 5);
    std::vector<HeapString> terminated(subjects.begin(), subjects.end());
    std::vector<HeapBytes> sized(subjects.begin(), subjects.end());
    std::size_t failures = 0;
    for (std::size_t k = 0; k < patterns.size(); k += test_scale()) {
        const std::string &pattern = patterns[k];
        const HeapString p(pattern);
        const HeapBytes sized_pattern(pattern);
        const CompiledBoth compiled(sized_pattern);
        for (std::size_t i = 0; i < subjects.size(); ++i) {
            const char *s = terminated[i].get();
            const Results want{oracle::strmatch(s, p.get()), oracle::strmatchi(s, p.get())};
            const Results got{strmatch(s, p.get()), strmatchi(s, p.get())};
            const Results table{table::strmatch(subjects[i], pattern), table::strmatchi(subjects[i], pattern)};
            bool ok = compiled.agree(sized[i], sized_pattern, want);
            if (got.exact != want.exact || got.folded != want.folded || table.exact != want.exact ||
                table.folded != want.folded) {
                ADD_FAILURE() << "subject '" << s << "' pattern '" << pattern << "': one-shot " << got.exact << " "
                              << got.folded << ", table " << table.exact << " " << table.folded << ", oracle "
                              << want.exact << " " << want.folded;
                ok = false;
            }
            if (!ok) {
                ASSERT_LT(++failures, 20u);
            }
        }
    }
}

// NUL is an ordinary byte for the entry points that take lengths: a literal
// NUL matches only NUL, and '?' and '*' take it like any other byte.
TEST(Equivalence, NulIsAnOrdinaryByteWhenLengthsAreGiven) {
    const std::string alphabet("\0aA*?", 5);
    const std::vector<std::string> subjects = all_strings(alphabet, 4);
    const std::vector<std::string> patterns = all_strings(alphabet, 5);
    std::vector<HeapBytes> sized(subjects.begin(), subjects.end());
    std::size_t failures = 0;
    for (std::size_t k = 0; k < patterns.size(); k += test_scale()) {
        const std::string &pattern = patterns[k];
        const HeapBytes sized_pattern(pattern);
        const CompiledBoth compiled(sized_pattern);
        for (std::size_t i = 0; i < subjects.size(); ++i) {
            const Results want{table::strmatch(subjects[i], pattern), table::strmatchi(subjects[i], pattern)};
            if (!compiled.agree(sized[i], sized_pattern, want)) {
                ASSERT_LT(++failures, 20u);
            }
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
    for (int n = 0; n < scaled(20000); ++n) {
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

// Segments on both sides of each length that picks a search (8 and 9 bytes:
// compared in full at each candidate, or counted against the scan; 64 and 65
// with '?': bit-parallel or not), in subjects where the filter's bytes occur
// everywhere, so that the linear-time search takes over, from the start or
// after a stretch that the filter skips. The segment is planted at the end,
// just before it as a near miss, or not at all; case flips in the subject
// test the folded forms of each search.
struct ThresholdCase {
    std::string segment;
    std::string filler; // repeated to fill the subject
};

ThresholdCase threshold_case(std::size_t m, std::size_t kind) {
    std::string seg = repeat("ab", m / 2 + 1).substr(0, m);
    switch (kind) {
    case 0: // "aa" inside (ab)^k: never in the filler, whose every place passes the filter
        seg[m / 2 | 1] = 'a';
        break;
    case 1: // periodic but for its last byte
        seg.back() = seg[m - 2];
        break;
    case 2: // as 0, with '?' at every fourth place
    case 3: // as 1, with '?'
        seg = threshold_case(m, kind - 2).segment;
        for (std::size_t i = 3; i + 2 < m; i += 4)
            if (i != (m / 2 | 1) && i + 1 != (m / 2 | 1))
                seg[i] = '?';
        break;
    default: // one rare byte: the filter skips nearly everything
        return {std::string(m - 2, 'a') + "ba", "a"};
    }
    return {seg, "ab"};
}

std::string flip_some_cases(std::string s, std::mt19937 &rng) {
    for (char &c : s)
        if (rng() % 3 == 0 && (c | 0x20) >= 'a' && (c | 0x20) <= 'z')
            c = static_cast<char>(c ^ 0x20);
    return s;
}

TEST(Equivalence, SegmentSearchesAroundTheirThresholds) {
    std::mt19937 rng(9);
    for (std::size_t m : {2, 7, 8, 9, 10, 16, 17, 31, 32, 33, 63, 64, 65, 66, 130}) {
        for (std::size_t kind = 0; kind < 5; ++kind) {
            const ThresholdCase c = threshold_case(m, kind);
            std::string planted = c.segment;
            std::replace(planted.begin(), planted.end(), '?', 'x');
            std::string near_miss = planted;
            near_miss.back() = 'd';
            const std::string everywhere = repeat(c.filler, (3 * m + 300) / c.filler.size());
            for (const std::string &lead : {std::string(), repeat("xyz", 70)}) {
                for (const std::string &end : {std::string(), planted, near_miss + planted, near_miss}) {
                    const std::string subject = lead + everywhere + end;
                    for (const std::string &s : {subject, flip_some_cases(subject, rng)}) {
                        for (const std::string &pattern : {"*" + c.segment + "*", "?*" + c.segment + "*?",
                                                           "*" + c.segment + "*" + c.segment + "*"}) {
                            const Results r = match_both(s, pattern);
                            ASSERT_EQ(r.exact, table::strmatch(s, pattern))
                                << "subject '" << s << "' pattern '" << pattern << "'";
                            ASSERT_EQ(r.folded, table::strmatchi(s, pattern))
                                << "subject '" << s << "' pattern '" << pattern << "'";
                        }
                    }
                }
            }
        }
    }
}

// Many stars, with segments of random length around the same thresholds,
// over an alphabet small enough that partial matches are everywhere.
TEST(Equivalence, RandomManyStarPatternsAroundTheThresholds) {
    std::mt19937 rng(64);
    const std::size_t lengths[] = {1, 2, 7, 8, 9, 15, 16, 17, 63, 64, 65};
    for (int n = 0; n < scaled(3000); ++n) {
        const std::string alphabet = n % 2 == 0 ? "aab" : "aAb?";
        std::string subject(50 + rng() % 400, 'a');
        for (char &c : subject)
            c = "aaaaaaAb"[rng() % 8];
        std::string pattern = rng() % 2 ? "*" : "";
        for (std::size_t k = 1 + rng() % 6; k > 0; --k) {
            std::string seg(lengths[rng() % std::size(lengths)], 'a');
            for (char &c : seg)
                c = alphabet[rng() % alphabet.size()];
            pattern += seg + (rng() % 4 == 0 ? "**" : "*");
        }
        if (rng() % 2)
            pattern += "a?";
        const Results r = match_both(subject, pattern);
        ASSERT_EQ(r.exact, table::strmatch(subject, pattern))
            << "subject '" << subject << "' pattern '" << pattern << "'";
        ASSERT_EQ(r.folded, table::strmatchi(subject, pattern))
            << "subject '" << subject << "' pattern '" << pattern << "'";
    }
}

// Patterns carved out of their subject, so that most nearly match: a head,
// segments and a tail taken from it in order, their lengths drawn around
// every length at which the matcher changes its way of comparing or
// searching (word and vector sizes, the short-segment, planning and
// bit-parallel limits, the long-head limit), often flush with the subject's
// ends or with each other, then spoilt at one byte or given '?' in places.
// The alphabets hold the bytes next to the letter ranges, which a wrong fold
// would pair with letters.
TEST(Equivalence, CarvedPatternsAroundTheThresholds) {
    std::mt19937 rng(2026);
    const std::size_t lengths[] = {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33, 34, 63, 64, 65, 66, 100};
    const char *const alphabets[] = {"ab", "aA@", "a`{", "Zz[", "aaaaB", "?a"};
    const auto draw = [&] { return lengths[rng() % std::size(lengths)]; };
    for (int n = 0; n < scaled(6000); ++n) {
        const std::string alphabet = alphabets[rng() % std::size(alphabets)];
        std::string subject(rng() % 2 ? draw() + draw() : 20 + rng() % 300, 'a');
        for (char &c : subject)
            c = alphabet[rng() % alphabet.size()];
        std::size_t at = 0;
        const auto carve = [&](std::size_t len) {
            len = std::min(len, subject.size() - at);
            std::string piece = subject.substr(at, len);
            at += len;
            return piece;
        };
        std::string pattern = carve(rng() % 3 == 0 ? 0 : draw());
        const std::size_t tail_len = rng() % 3 == 0 ? 0 : draw();
        for (std::size_t k = rng() % 5; k > 0; --k) {
            pattern += rng() % 4 == 0 ? "**" : "*";
            at += rng() % 3 == 0 ? 0 : rng() % 40; // what the star absorbs
            at = std::min(at, subject.size());
            pattern += carve(draw());
        }
        if (tail_len > 0 || pattern.find('*') == std::string::npos) {
            pattern += "*";
            const std::size_t from = subject.size() - std::min(tail_len, subject.size());
            pattern += subject.substr(std::max(from, std::min(at, subject.size())));
        } else if (rng() % 2) {
            pattern += "*";
        }
        if (rng() % 2 && !pattern.empty()) {
            const std::size_t i = rng() % pattern.size();
            if (pattern[i] != '*')
                pattern[i] = rng() % 3 == 0 ? '?' : alphabet[rng() % alphabet.size()] ^ 0x20;
        }
        if (rng() % 8 == 0)
            subject.pop_back(); // one byte short of what the pattern was cut from
        const Results r = match_both(subject, pattern);
        ASSERT_EQ(r.exact, table::strmatch(subject, pattern))
            << "subject '" << subject << "' pattern '" << pattern << "'";
        ASSERT_EQ(r.folded, table::strmatchi(subject, pattern))
            << "subject '" << subject << "' pattern '" << pattern << "'";
    }
}

// The wildcards are found by masks and word tricks (the last star a vector at
// a time, the '?' of a word by a zero-byte test); a byte one bit away from
// '*' or '?' must stay a literal in a long head, in middle segments and in a
// tail long enough for the vector scans.
TEST(Equivalence, BytesOneBitFromAWildcardAreLiterals) {
    for (const char wildcard : {'*', '?'}) {
        for (int bit = 0; bit < 8; ++bit) {
            const std::string run(40, static_cast<char>(wildcard ^ (1 << bit)));
            const std::string half = run.substr(20);
            const std::string subject = "x" + run + "y" + run;
            const std::string patterns[] = {
                "*" + run,
                "x" + run + "*",
                "x" + run + "y" + run,
                "*" + half + "y*",
                "x*" + run + "*" + run,
                "*" + run + "y" + half + "?",
                "?" + run + "y" + run,
                "*y" + run + "?",
            };
            for (const std::string &pattern : patterns) {
                const Results r = match_both(subject, pattern);
                EXPECT_EQ(r.exact, table::strmatch(subject, pattern)) << "pattern '" << pattern << "'";
                EXPECT_EQ(r.folded, table::strmatchi(subject, pattern)) << "pattern '" << pattern << "'";
            }
        }
    }
}

// The pattern from its first star on, of every length from 1 to 12 (the
// one-shot call walks a short one for its end and last star, and measures a
// longer one), with stars anywhere in it. The bytes next to '*', '(' to '+',
// sit on either side of the one compare that lets most bytes by, and each
// subject is its pattern with the stars filled or taken out, so that most
// nearly match.
TEST(Equivalence, EveryRestLengthAfterTheFirstStar) {
    std::mt19937 rng(12);
    const std::string alphabet = "a)+(**";
    for (int n = 0; n < scaled(20000); ++n) {
        std::string rest = "*";
        for (std::size_t len = 1 + rng() % 12; rest.size() < len;)
            rest += alphabet[rng() % alphabet.size()];
        const std::string pattern = (rng() % 3 == 0 ? "A" : "") + rest;
        std::string subject;
        for (const char c : pattern) {
            if (c != '*')
                subject += c == 'A' || rng() % 8 != 0 ? c : ')';
            else
                subject += std::string(rng() % 3, "a+)("[rng() % 4]);
        }
        const Results r = match_both(subject, pattern);
        ASSERT_EQ(r.exact, table::strmatch(subject, pattern)) << "'" << subject << "' '" << pattern << "'";
        ASSERT_EQ(r.folded, table::strmatchi(subject, pattern)) << "'" << subject << "' '" << pattern << "'";
    }
}

// Longer inputs than the exhaustive test reaches, across the sizes where the
// matcher's compares work in blocks and chunks.
TEST(Equivalence, RandomLongerInputsWithFewStarRuns) {
    std::mt19937 rng(20261222);
    const std::string alphabet = "aaaaAb?*\xE9";
    for (int n = 0; n < scaled(20000); ++n) {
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

// Heads longer than the byte-by-byte loop, around its end and the chunks of
// the terminated compare: the whole pattern, or the head of a star, against
// subjects equal to it, one byte longer or shorter, or off in the last byte.
TEST(LongHeads, SubjectsOneByteOff) {
    std::mt19937 rng(11);
    for (std::size_t len : {31, 32, 33, 34, 63, 64, 65, 66, 129}) {
        std::string head;
        while (head.size() < len)
            head += "abAB"[rng() % 4];
        head[rng() % (len - 1)] = '?';
        const std::string subject = head.substr(0, len - 1) + "b";
        std::string off = subject;
        off.back() = 'c';
        for (const std::string &pattern : {head, head + "*", head + "*b", head.substr(0, len - 1) + "b"}) {
            for (const std::string &s : {subject, subject + "b", subject.substr(0, len - 1), off, off + "b"}) {
                const Results r = match_both(s, pattern);
                EXPECT_EQ(r.exact, table::strmatch(s, pattern)) << "'" << s << "' '" << pattern << "'";
                EXPECT_EQ(r.folded, table::strmatchi(s, pattern)) << "'" << s << "' '" << pattern << "'";
            }
        }
    }
}

// A subject of exactly n bytes that `pattern` matches under folding: each
// run of stars takes a share of the bytes left over, each '?' a byte of the
// alphabet, and some letters change case. Empty when the pattern needs more
// than n bytes, or, having no star, other than n.
std::string subject_for(const std::string &pattern, std::size_t n, const std::string &alphabet, std::mt19937 &rng) {
    std::size_t fixed = 0;
    std::vector<std::size_t> runs; // where each run of stars starts
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '*')
            ++fixed;
        else if (i == 0 || pattern[i - 1] != '*')
            runs.push_back(i);
    }
    if (fixed > n || (runs.empty() && fixed != n))
        return {};
    std::vector<std::size_t> share(runs.size(), 0);
    for (std::size_t left = n - fixed; left > 0; --left)
        ++share[rng() % share.size()];
    std::string subject;
    for (std::size_t i = 0, run = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '*') {
            if (run < runs.size() && runs[run] == i)
                for (std::size_t k = share[run++]; k > 0; --k)
                    subject += alphabet[rng() % alphabet.size()];
        } else if (c == '?') {
            subject += alphabet[rng() % alphabet.size()];
        } else {
            const bool letter = (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
            subject += letter && rng() % 4 == 0 ? static_cast<char>(c ^ 0x20) : c;
        }
    }
    return subject;
}

// Every subject length from 0 to 130, both sides of 64 (where the short path
// of position masks gives way to the searches) and of every load width (the
// word pieces of heads and tails, the blocks that overlap at a short text's
// end): heads and tails of every piece class, '?' among them, chains of
// one-byte segments and short segments, and the everyday patterns. Each
// pattern meets a subject made to match it at that length, the same with one
// byte changed, and one at random; all on exact-size copies, so that a read
// outside the subject is reported under the sanitizers.
TEST(ShortTexts, EveryLengthAroundTheBlocksAndWords) {
    std::mt19937 rng(130);
    const std::size_t piece_lengths[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 20};
    const std::size_t segment_lengths[] = {1, 1, 1, 2, 3, 4, 5, 8, 9, 17};
    const std::string alphabet = "abAB.@`{\xE9";
    const auto piece = [&](std::size_t len) {
        std::string out;
        while (out.size() < len)
            out += rng() % 8 == 0 ? '?' : alphabet[rng() % alphabet.size()];
        return out;
    };
    // Middles of each kind the compiled form places by masks, with none to
    // four different bytes: one segment, a chain of one-element segments,
    // a mix; '@', '`' and '{' sit next to the letters, where a fold slips.
    std::vector<std::string> patterns = {"*.txt",    "*.TXT",   "lib*.so*", "*test*", "*TeSt*",   "?????",
                                         "Makefile", "*a*b*c*", "*A*B*C*",  "*.h",    "*?a?*b*",  "a*b?*?c",
                                         "*??*",     "*?*?*",   "*a*a*a*",  "*@`{a*", "*a?*.*b*", "x*@*`*{*B*",
                                         "*ab?*",    "*?ab*",   "*abab*",   "*aba?*"};
    for (int k = 0; k < 40; ++k) {
        std::string pattern = piece(piece_lengths[rng() % std::size(piece_lengths)]);
        for (std::size_t segments = rng() % 5; segments > 0; --segments)
            pattern += (rng() % 4 == 0 ? "**" : "*") + piece(segment_lengths[rng() % std::size(segment_lengths)]);
        if (rng() % 5 != 0)
            pattern += "*";
        pattern += piece(piece_lengths[rng() % std::size(piece_lengths)]);
        patterns.push_back(pattern);
    }
    const std::string subject_bytes = "abtesxlio.AB@`{?*\xE9";
    for (std::size_t n = 0; n <= 130; ++n) {
        for (const std::string &pattern : patterns) {
            std::string made = subject_for(pattern, n, subject_bytes, rng);
            std::string spoilt = made;
            if (!spoilt.empty()) {
                char &c = spoilt[rng() % spoilt.size()];
                c = static_cast<char>(c ^ (rng() % 2 ? 0x20 : 0x01));
            }
            std::string random(n, 'a');
            for (char &c : random)
                c = subject_bytes[rng() % subject_bytes.size()];
            for (const std::string &subject : {made, spoilt, random}) {
                if (subject.size() != n)
                    continue;
                const Results r = match_both(subject, pattern);
                ASSERT_EQ(r.exact, table::strmatch(subject, pattern))
                    << "subject '" << subject << "' pattern '" << pattern << "'";
                ASSERT_EQ(r.folded, table::strmatchi(subject, pattern))
                    << "subject '" << subject << "' pattern '" << pattern << "'";
            }
        }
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
