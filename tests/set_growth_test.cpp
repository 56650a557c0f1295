// How a pattern set's work grows with the subject and with the number of
// patterns, counted (the matcher built with its work counters on, see
// core/work_count.h), not timed. The work of a query is the bytes its
// multi-string search reads plus, for every candidate matched, the
// subject's length (what strmatch_exec may read for it). The bound of
// match_set.h makes it linear in the subject and, each candidate matched at
// most once per query, no larger for many words the subject does not hold.
#include <strmatch/match_set.h>

#include "core/work_count.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using strmatch_detail::Work;
using strmatch_detail::work_count;

struct Query {
    const char *answer;
    std::function<void(const strmatch_set *, const std::string &)> run;
};

const Query kQueries[] = {
    {"first", [](const strmatch_set *set, const std::string &s) { strmatch_set_first(set, s.data(), s.size()); }},
    {"last", [](const strmatch_set *set, const std::string &s) { strmatch_set_last(set, s.data(), s.size()); }},
    {"matches",
     [](const strmatch_set *set, const std::string &s) {
         int found[4];
         strmatch_set_matches(set, s.data(), s.size(), found, 4);
     }},
};

struct Input {
    std::vector<std::string> patterns;
    std::string subject;
};

std::string repeated(const std::string &word, std::size_t times) {
    std::string s;
    for (std::size_t i = 0; i < times; ++i)
        s += word;
    return s;
}

std::vector<std::string> numbered(const std::string &head, std::size_t count, const std::string &tail) {
    std::vector<std::string> patterns;
    for (std::size_t i = 0; i < count; ++i)
        patterns.push_back(head + std::to_string(i) + tail);
    return patterns;
}

// A shape at scale k and at scale 8k, and how much the bound lets the work
// grow between them: 8 when the subject grows, 1 when only the patterns do.
struct Shape {
    const char *name;
    std::function<Input(std::size_t)> at;
    std::size_t k;
    double allowed;
};

const Shape kShapes[] = {
    {"a repeated word, one pattern",
     [](std::size_t k) {
         return Input{{"*abc*x*?"}, repeated("abc", k)};
     },
     512, 8},
    {"a repeated word, a hundred patterns",
     [](std::size_t k) {
         return Input{numbered("*abcdef*x", 100, "*?"), repeated("abcdef", k)};
     },
     64, 8},
    {"a repeated path head",
     [](std::size_t k) {
         return Input{{"*test*.py*"}, repeated("test/", k)};
     },
     256, 8},
    {"many words, none held",
     [](std::size_t k) {
         return Input{numbered("*w", k, "*"), std::string(4096, 'q')};
     },
     2048, 1},
};

// The work of one query, and the most candidates any query matched.
struct Measured {
    double work = 0;
    unsigned long long candidates = 0;
};

Measured measure(const Input &in, const Query &q) {
    strmatch_set *set = strmatch_set_new();
    for (const std::string &p : in.patterns)
        EXPECT_GE(strmatch_set_add(set, p.data(), p.size(), 0), 0);
    EXPECT_EQ(strmatch_set_build(set), 0);
    strmatch_detail::reset_work_counts();
    q.run(set, in.subject);
    Measured m;
    m.candidates = work_count(Work::candidate_match);
    m.work = static_cast<double>(work_count(Work::word_search_byte)) +
             static_cast<double>(m.candidates) * static_cast<double>(in.subject.size() + 1);
    strmatch_set_free(set);
    return m;
}

TEST(SetGrowth, EachCandidateOnceAndTheWorkLinear) {
    for (const Shape &shape : kShapes) {
        const Input small = shape.at(shape.k);
        const Input large = shape.at(8 * shape.k);
        for (const Query &q : kQueries) {
            SCOPED_TRACE(std::string(shape.name) + ", " + q.answer);
            const Measured a = measure(small, q);
            const Measured b = measure(large, q);
            EXPECT_LE(a.candidates, small.patterns.size());
            EXPECT_LE(b.candidates, large.patterns.size());
            EXPECT_GT(a.work, 0);
            EXPECT_LE(b.work / a.work, 1.3 * shape.allowed) << a.work << " -> " << b.work;
        }
    }
}

// The candidates a query matches where a lookup could hand out a whole
// list: a head that every pattern shares (longer than the words the
// automaton keeps), a folder's rules whose tails tell them apart, and
// words few enough to be matched each, counted for their own way of
// comparing bytes.
TEST(SetGrowth, SharedKeysHandOutFewCandidates) {
    struct Case {
        const char *name;
        std::vector<std::string> exact;
        std::vector<std::string> folded;
        unsigned flags;
        std::string subject;
        unsigned long long most;
    };
    const std::string head = "src/components/widgets/toolbar/icons/";
    std::vector<std::string> under_head = numbered(head, 1000, "_*.pb");
    under_head.push_back(head + "*");
    const Case cases[] = {
        {"a 37-byte head before each number", numbered(head, 1000, "_*.pb"), {}, 0, head + "417_x.pb", 2},
        // the walk compares the head's stretch (from its second byte to its
        // last) at once, and goes no further where the subject leaves it or
        // ends inside it
        {"a subject leaving a shared head at its second byte",
         under_head,
         {},
         0,
         "s#" + head.substr(2) + "417_x.pb",
         0},
        {"a subject leaving a shared head at its last byte",
         under_head,
         {},
         0,
         head.substr(0, head.size() - 1) + "#417_x.pb",
         0},
        {"a subject ending inside a shared head", under_head, {}, 0, head.substr(0, 27), 0},
        {"a subject that is the shared head", under_head, {}, 0, head, 1},
        // under PATHNAME the names' heads tell a folder's rules apart, and
        // a path whose last component holds none of them meets none
        {"a folder's rules, told apart by their names' heads",
         numbered("base/dir/**/test", 500, "_*"),
         {},
         STRMATCH_PATHNAME | STRMATCH_GLOBSTAR,
         "base/dir/x/test7_y/test41_a",
         1},
        {"a folder's rules, and a name none of them starts",
         numbered("base/dir/**/test", 500, "_*"),
         {},
         STRMATCH_PATHNAME | STRMATCH_GLOBSTAR,
         "base/dir/test7_/x/atest7_",
         0},
        {"a folder's rules, told apart by their whole names, folded",
         {},
         numbered("base/dir/**/Name", 500, ""),
         STRMATCH_PATHNAME | STRMATCH_GLOBSTAR,
         "BASE/dir/x/name41",
         1},
        {"a folder's rules, told apart by their short names",
         numbered("base/dir/**/n", 500, ""),
         {},
         STRMATCH_PATHNAME | STRMATCH_GLOBSTAR,
         "base/dir/x/y/n7",
         3},
        // a head as long as the longest key weighs, but shared by thousands:
        // the paths under the folder hold it too
        {"a long folder's rules, told apart by their short names",
         numbered("work/tree/build/benchmarks/peers/checkout/**/n", 2000, ""),
         {},
         STRMATCH_PATHNAME | STRMATCH_GLOBSTAR,
         "work/tree/build/benchmarks/peers/checkout/x/y/n7",
         3},
        // a word of one pattern weighs little against a head of two: most
        // paths hold ".py", few start with the folder (beside more words
        // than are matched each)
        {"a head two patterns share, not the short word of one of them",
         [] {
             std::vector<std::string> p = numbered("*w", 20, "q*");
             p.insert(p.end(), {"pkg/lib/**/*.py[co]", "pkg/lib/**/*.so"});
             return p;
         }(),
         {},
         STRMATCH_PATHNAME | STRMATCH_GLOBSTAR | STRMATCH_CLASSES,
         "src/app.py/setup.py/a.pyc",
         0},
        // copies of one pattern are decided once for them all (set/repeats.h)
        {"a thousand copies of one pattern, beside others",
         [] {
             std::vector<std::string> p(1000, "*.c");
             p.insert(p.end(), {"*.h", "x*", "*y", "z"});
             return p;
         }(),
         {},
         0,
         "main.c",
         1},
        {"folded words counted apart from exact ones",
         {"*ab*", "*cd*"},
         numbered("*w", 40, "q*"),
         0,
         std::string(100, 'z'),
         2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        strmatch_set *set = strmatch_set_new();
        for (const std::string &p : c.exact)
            ASSERT_GE(strmatch_set_add(set, p.data(), p.size(), c.flags), 0);
        for (const std::string &p : c.folded)
            ASSERT_GE(strmatch_set_add(set, p.data(), p.size(), c.flags | STRMATCH_ICASE), 0);
        ASSERT_EQ(strmatch_set_build(set), 0);
        for (const Query &q : kQueries) {
            SCOPED_TRACE(q.answer);
            strmatch_detail::reset_work_counts();
            q.run(set, c.subject);
            EXPECT_LE(work_count(Work::candidate_match), c.most);
        }
        strmatch_set_free(set);
    }
}

// A braced pattern costs what its alternatives cost as patterns apart: a
// thousand of each shape, filed under each alternative's key, hand out for
// a subject only the patterns whose keys it has (three heads of "LICENSE417"
// are "LICENSE4", "LICENSE41" and itself).
TEST(SetGrowth, BracedPatternsHandOutWhatTheirAlternativesWould) {
    struct Case {
        const char *name;
        std::vector<std::string> patterns;
        unsigned flags;
        std::string subject;
        unsigned long long most;
    };
    const unsigned braces = STRMATCH_BRACES;
    const unsigned path = braces | STRMATCH_PATHNAME | STRMATCH_GLOBSTAR;
    std::vector<std::string> same_folded, sixteen;
    for (int k = 0; k < 1000; ++k) {
        std::string p = "*.{e0_" + std::to_string(k);
        for (int e = 1; e < 16; ++e)
            p += ",e" + std::to_string(e) + "_" + std::to_string(k);
        sixteen.push_back(p + "}");
    }
    for (int k = 0; k < 1000; ++k)
        same_folded.push_back("*.{js" + std::to_string(k) + ",JS" + std::to_string(k) + "}");
    const Case cases[] = {
        {"extensions", numbered("*.{js", 1000, ",ts}"), braces, "app.js417", 1},
        {"extensions under ICASE", numbered("*.{JS", 1000, ",TS}"), braces | STRMATCH_ICASE, "APP.Js417", 1},
        {"heads", numbered("{README,LICENSE}", 1000, "*"), braces, "LICENSE417.md", 3},
        {"tails under a globstar", numbered("src/**/*.{ts,tsx}", 1000, ""), path, "src/app/view.tsx417", 1},
        {"literals", numbered("{a,b}", 1000, "{c,d}"), braces, "b417d", 1},
        {"keys the same under ICASE, filed once", same_folded, braces | STRMATCH_ICASE, "x.Js417", 1},
        {"sixteen alternatives, the most filed apart", sixteen, braces, "x.e15_417", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        strmatch_set *set = strmatch_set_new();
        for (const std::string &p : c.patterns)
            ASSERT_GE(strmatch_set_add(set, p.data(), p.size(), c.flags), 0);
        ASSERT_EQ(strmatch_set_build(set), 0);
        for (const Query &q : kQueries) {
            SCOPED_TRACE(q.answer);
            strmatch_detail::reset_work_counts();
            q.run(set, c.subject);
            EXPECT_GE(work_count(Work::candidate_match), 1u); // the pattern that matches
            EXPECT_LE(work_count(Work::candidate_match), c.most);
        }
        strmatch_set_free(set);
    }
}

} // namespace
