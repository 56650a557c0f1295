// The ignore engine against git's answers: a table of the rules' edge cases,
// random rule files against the plain reference (tests/reference), the same
// against git itself (skipped without git), and hostile input.
#include <strmatch/ignore.h>
#include <strmatch/ignore.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "heap_string.h"
#include "reference/ignore_reference.h"
#include "scale.h"

namespace {

// One rule file: the folder its rules count from, "" for the top, and its bytes. Its place in a
// list is the file number that strmatch_ignore_rule gives back, so the lists here must keep the
// order in which files are added.
struct FileText {
    std::string base;
    std::string text;
};

// The engine and the reference, fed the same files.
struct Both {
    // Each file reaches the engine as heap copies that die at the end of the loop's step, before
    // the build. An engine that kept pointers to the caller's bytes instead of its own copy would
    // read freed memory, which AddressSanitizer reports.
    explicit Both(const std::vector<FileText> &files, bool icase = false)
        : ig(strmatch_ignore_new(icase ? STRMATCH_ICASE : 0u)), ref(icase) {
        for (const FileText &f : files) {
            const HeapBytes base(f.base), text(f.text);
            // The count of rules read must agree too: if one side took a comment or a blank line
            // for a rule, the rule numbers compared later would no longer line up.
            const int n = strmatch_ignore_add(ig, base.data(), base.size(), text.data(), text.size());
            EXPECT_EQ(n, ref.add(f.base, f.text)) << f.text;
        }
        EXPECT_EQ(strmatch_ignore_build(ig), 0);
    }
    ~Both() { strmatch_ignore_free(ig); }
    // The destructor frees ig, so a copy would free the same object twice.
    Both(const Both &) = delete;
    Both &operator=(const Both &) = delete;

    // The path goes in without a terminator, so that a read at or past its length is reported.
    // rule, when given, receives the number of the deciding rule, or -1 when none decides.
    int verdict(const std::string &path, bool is_dir, int *rule = nullptr) const {
        const HeapBytes p(path);
        return strmatch_ignore_verdict(ig, p.data(), p.size(), is_dir, rule);
    }
    int match(const std::string &path, bool is_dir, int *rule = nullptr) const {
        const HeapBytes p(path);
        return strmatch_ignore_match(ig, p.data(), p.size(), is_dir, rule);
    }

    strmatch_ignore *ig;
    ignore_reference::Ignore ref;
};

// Checks the engine's verdict and deciding rule against the reference's.
void expect_same(const Both &both, const std::string &path, bool is_dir, const std::string &context) {
    // -2 is neither a rule number nor the -1 for "no rule", so a call that forgets to write the
    // rule fails the comparison below. The rule is compared as well as the verdict because two
    // rules can give the same verdict, and only the number shows that the wrong one won.
    int rule = -2;
    const ignore_reference::Rule *want = nullptr;
    const int got = both.verdict(path, is_dir, &rule);
    ASSERT_EQ(got, both.ref.verdict(path, is_dir, &want)) << context << "path '" << path << "' dir " << is_dir;
    ASSERT_EQ(rule, want == nullptr ? -1 : want->number) << context << "path '" << path << "'";
    int mrule = -2;
    const int m = both.match(path, is_dir, &mrule);
    ASSERT_EQ(m, both.ref.match(path, is_dir, &want)) << context << "match of '" << path << "'";
    ASSERT_EQ(mrule, want == nullptr ? -1 : want->number) << context;
}

// Short names that keep the tables below to one row a line.
constexpr int N = STRMATCH_IGNORE_NONE, X = STRMATCH_IGNORE_EXCLUDED, I = STRMATCH_IGNORE_INCLUDED;

struct Case {
    const char *rules; // one file at the top; nullptr for the one with a NUL
    const char *path;
    bool is_dir;
    int verdict; // git check-ignore's, with -v for negations
    const char *why;
};

// Each row is what git 2.39 answers (checked against it by hand and by the
// differential below); a row shows where a translation goes wrong.
const Case kCases[] = {
    {"foo\n", "a/b/foo", false, X, "a rule without '/' matches at any depth"},
    {"/foo\n", "a/foo", false, N, "a leading '/' anchors to the base"},
    {"a/foo\n", "x/a/foo", false, N, "an inner '/' anchors too"},
    {"/foo/bar\n", "foo/barbaz", false, N, "an anchored rule is whole, not a head"},
    {"doc/\n", "doc", false, N, "folders only: a file is not matched"},
    {"doc/\n", "doc", true, X, "folders only: a folder is"},
    {"doc/\n", "doc/x", false, X, "nothing below an excluded folder comes back"},
    {"doc/\n!doc/x\n", "doc/x", false, X, "not even by a later '!' rule"},
    {"doc/*\n!doc/x\n", "doc/x", false, I, "but the files of a folder can be re-included"},
    {"*.o\n!keep.o\n", "keep.o", false, I, "the last match wins"},
    {"!keep.o\n*.o\n", "keep.o", false, X, "the last match wins, whatever its kind"},
    {"*.c\n", "src/x.c", false, X, "a star in a name rule"},
    {"src/*.c\n", "src/lib/x.c", false, N, "a star never crosses '/'"},
    {"src/?\n", "src//", false, N, "nor does '?'"},
    {"a[/]b\n", "a/b", false, N, "nor a bracket"},
    {"**/foo\n", "a/b/foo", false, X, "a leading \"**/\""},
    {"**/foo\n", "foo", false, X, "a leading \"**/\" matches at the top"},
    {"a/**\n", "a/b/c", false, X, "a trailing \"/**\""},
    {"a/**\n", "a", true, N, "a trailing \"/**\" is what is inside"},
    {"a/**/b\n", "a/b", false, X, "an inner \"/**/\" matches zero folders"},
    {"a/**/b\n", "a/x/y/b", false, X, "and several"},
    {"a/***/b\n", "a/x/b", false, X, "three stars as a component are \"**\" too"},
    {"a**b\n", "axxb", false, X, "other runs of stars are one star"},
    {"a/x**y\n", "a/x/y", false, N, "one star, that does not cross '/'"},
    {"foo**/bar\n", "foobar", false, X, "git: \"**\" right after the literal head drops its '/'"},
    {"foo**/bar\n", "foox/y/bar", false, X, "git: and otherwise crosses '/'"},
    {"a/foo**\n", "a/foox/y", false, X, "git: at the end it matches anything"},
    {"a/**\\/b\n", "a/b", false, N, "git: no zero folders before an escaped '/'"},
    {"a/**\\/b\n", "a/x/b", false, X, "an escaped '/' still ends the \"**\""},
    {"\\#x\n", "#x", false, X, "an escaped '#' is no comment"},
    {"#x\n", "#x", false, N, "a comment"},
    {" #x\n", " #x", false, X, "only a '#' that starts the line"},
    {"\\!x\n", "!x", false, X, "an escaped '!' is a literal"},
    {"foo  \n", "foo", false, X, "trailing spaces go"},
    {"foo\\ \n", "foo ", false, X, "unless escaped"},
    {"foo\t\n", "foo\t", false, X, "tabs stay"},
    {"foo\r\n", "foo", false, X, "CRLF"},
    {"foo\r", "foo", false, X, "a CR on a last line without LF"},
    {"foo", "foo", false, X, "a last line without LF"},
    {"\xef\xbb\xbf"
     "foo\n",
     "foo", false, X, "a byte order mark"},
    {nullptr, "ab", false, X, "a NUL ends the rule (as a C string): the rules are \"ab\\0cd\\n\""},
    {"foo\\\n", "foo", false, N, "a trailing '\\' matches nothing"},
    {"foo\\\\\n", "foo\\", false, X, "an escaped '\\'"},
    {"[ab\n", "[ab", false, N, "a '[' without ']' makes the rule match nothing"},
    {"x[[:alpah:]]\n", "xa", false, N, "an unknown class too"},
    {"x[[:alpha:]]\n", "xQ", false, X, "a class"},
    {"x[[:space:]]\n", "x\v", false, N, "git's space class holds no VT"},
    {"x[]a]\n", "x]", false, X, "a ']' first is a member"},
    {"x[!]a]\n", "x]", false, N, "also after '!'"},
    {"x[^a]\n", "xb", false, X, "'^' negates"},
    {"x[a-]\n", "x-", false, X, "a '-' last is a member"},
    {"x[]-a]\n", "x_", false, X, "a range from ']'"},
    {"x[\\]]\n", "x]", false, X, "an escape in a bracket"},
    {"x[z-a]\n", "xb", false, N, "a reversed range is empty"},
    {"x[[:a]\n", "x:", false, X, "\"[:\" without \":]\" is a '[' member"},
    {"x[a-c]\n", "xB", false, N, "case matters"},
    {"/\n", "a", false, N, "a '/' alone is no rule"},
    {"!\n", "a", false, N, "nor a '!' alone"},
    {"*\n!*/\n", "d", true, I, "'!*/' brings folders back"},
};

TEST(Ignore, TableAgainstReference) {
    for (const Case &c : kCases) {
        // The length is spelled out because a plain literal would end at its NUL: 6 bytes are 'a',
        // 'b', NUL, 'c', 'd' and LF.
        const std::string rules = c.rules != nullptr ? c.rules : std::string("ab\0cd\n", 6);
        Both both({{"", rules}});
        int rule = -2;
        EXPECT_EQ(both.verdict(c.path, c.is_dir, &rule), c.verdict) << c.why << ": " << rules;
        // A rule is reported exactly when there is a verdict. A path re-included by a '!' rule
        // therefore carries that rule's number, and only N goes with -1.
        EXPECT_EQ(rule >= 0, c.verdict != N) << c.why;
        // The table fixes the answer by hand; this also holds the reference to it, so that the
        // random tests can lean on the reference.
        expect_same(both, c.path, c.is_dir, c.why);
    }
}

// Like Case, but without a folder flag: the paths here are asked as files, and the rules are read
// with ICASE on.
struct FoldCase {
    const char *rules;
    const char *path;
    int verdict;
    const char *why;
};

// core.ignorecase: git folds the path's byte and the pattern's plain bytes,
// but compares escaped bytes and bracket members as written.
const FoldCase kFoldCases[] = {
    {"FOO\n", "foo", X, "plain bytes fold"},
    {"Dir/x*\n", "dir/XY", X, "in an anchored rule too"},
    {"[A]x\n", "Ax", N, "a bracketed upper-case letter matches nothing"},
    {"[a]x\n", "Ax", X, "a lower-case one both"},
    {"\\Ay\n", "Ay", N, "an escaped upper-case letter matches nothing"},
    {"x[A-Z]\n", "xq", X, "git tries the upper case against a range"},
    {"x[[:upper:]]\n", "xq", X, "and against [:upper:]"},
    {"x[[:lower:]]\n", "xQ", X, "[:lower:] sees the folded byte"},
};

TEST(Ignore, IgnoreCase) {
    for (const FoldCase &c : kFoldCases) {
        Both both({{"", c.rules}}, true);
        EXPECT_EQ(both.verdict(c.path, false), c.verdict) << c.why;
        expect_same(both, c.path, false, c.why);
    }
}

// Every class, negated or not, and ranges across the letters, on every
// byte, folded and not (git's own classes are in the reference; the table
// of ICASE cases above shows git's choices).
TEST(Ignore, BracketsOnEveryByte) {
    // 12 classes, plain and negated, and 8 more brackets make 32 rules. The 'x' before each
    // bracket keeps a byte such as '#', '!' or a space away from the start and the end of the
    // line, where it would mean something else.
    std::vector<std::string> rules;
    for (const char *name : {"alnum", "alpha", "blank", "cntrl", "digit", "graph", "lower", "print", "punct", "space",
                             "upper", "xdigit"}) {
        rules.push_back(std::string("x[[:") + name + ":]]");
        rules.push_back(std::string("x[![:") + name + ":]]");
    }
    // The brackets where folding and parsing are easiest to get wrong: [A-z] and [Z-a] take in the
    // punctuation between 'Z' and 'a', []-a] starts its range at a ']', and [\-_] holds an escaped
    // '-' that makes no range.
    for (const char *more : {"x[A-z]", "x[Z-a]", "x[!a-f]", "x[]-a]", "x[\\-_]", "x[a-]", "x[[:a]", "x[[:]]"})
        rules.push_back(more);
    for (const bool icase : {false, true})
        for (const std::string &rule : rules) {
            Both both({{"", rule + "\n"}}, icase);
            // '/' is left out because "x/" would be a folder separator and no byte for the bracket
            // to see. That leaves 254 bytes for each rule, folded and not.
            for (int c = 1; c < 256; ++c)
                if (c != '/')
                    expect_same(both, std::string("x") + static_cast<char>(c), false,
                                rule + (icase ? " (icase) " : " ") + "byte " + std::to_string(c) + ": ");
        }
}

TEST(Ignore, NestedFilesAtThreeDepths) {
    // later files at one base, and deeper bases, take precedence
    Both both({{"a/b/c", "!x\n"}, {"", "x\n*.log\n"}, {"a", "/b/x\n!*.log\n"}, {"a/b", "c/y\n"}, {"", "!top.log\n"}});
    // The deepest file is added first, so its rules can win only by their base and not by their
    // place in the order. For "a/b/q.log" the top excludes with "*.log", then the file at "a"
    // re-includes with "!*.log"; "a/c/y" has no verdict because "c/y" is anchored to "a/b".
    struct Row {
        const char *path;
        int verdict;
    } rows[] = {{"x", X},       {"a/x", X},       {"a/b/x", X},     {"a/b/c/x", I}, {"a/b/c/d/x", I}, {"z.log", X},
                {"top.log", I}, {"a/top.log", I}, {"a/b/q.log", I}, {"a/b/c/y", X}, {"a/c/y", N},     {"b/x", X}};
    for (const Row &r : rows) {
        EXPECT_EQ(both.verdict(r.path, false), r.verdict) << r.path;
        expect_same(both, r.path, false, "nested ");
    }
    int file = -1, line = -1;
    const char *text = nullptr;
    std::size_t len = 0;
    int rule = -1;
    ASSERT_EQ(both.verdict("a/b/c/x", false, &rule), I);
    ASSERT_EQ(strmatch_ignore_rule(both.ig, rule, &file, &line, &text, &len), 0);
    // Files are numbered in the order of the add calls, whatever their base: "a/b/c" came first
    // and is 0. Lines count from 1.
    EXPECT_EQ(file, 0);
    EXPECT_EQ(line, 1);
    // The text is read by its length, and keeps the '!' of the rule as written.
    EXPECT_EQ(std::string(text, len), "!x");
}

// A path is answered a component at a time, from lookups of each base: the
// rules without '/' (asked with the component), the anchored ones by their
// count of components (asked only at that depth), those with "**" (from the
// fewest components they need), a small bracket written out member by
// member (the first of two), a rule repeated later in its file. Every path
// of up to three components of the rules' own names, folder and file,
// against the reference, with bases that fold together under ICASE ("a/b"
// and "A/B") and a later file at the top, and with no file at the top.
TEST(Ignore, EveryLookupAtSeveralBases) {
    const std::vector<FileText> files{
        {"", "build\n*.o\n/lit\n[mn].p[xy]\nsrc/*.c\n/t/u/v\nx/**/y\n**/deep/z\n*.py[co]\n!keep.o\n*.o\nlog/\n!log/"
             "keep\nA*\n"},
        {"a", "!build\nb/*.o\n**/q\n*.[ch]\nq/\n!b/lit\n"},
        {"a/b", "!*.o\ne\n/c/d\n!z\nq/**\n"},
        {"", "!src/m.c\n!Ab\n"},
        {"A/B", "d\n!c\n"},
    };
    // 28 names give 28 + 784 + 21952 = 22764 paths of one to three components. "A", "B" and
    // "BUILD" are there to meet "a", "b" and "build" when ICASE folds them.
    const char *names[] = {"a",      "b",    "c",   "d",    "e", "t",  "u",    "v",    "build", "x.o",
                           "keep.o", "lit",  "src", "q",    "y", "x",  "deep", "z",    "m.pyc", "n.px",
                           "m.c",    "m.py", "log", "keep", "A", "Ab", "B",    "BUILD"};
    std::vector<std::string> paths;
    for (const char *first : names) {
        paths.push_back(first);
        for (const char *second : names) {
            paths.push_back(std::string(first) + "/" + second);
            for (const char *third : names)
                paths.push_back(std::string(first) + "/" + second + "/" + third);
        }
    }
    // and the same without the files at the top, whose group the walk
    // then starts from none (one base alone, which needs the walk to look
    // for it all the same)
    const std::vector<FileText> below_top{files[1], files[2], files[4]}, one_base{files[2]};
    // The lists without the top matter for the verdicts, too. At the top "A*" excludes the folder
    // "A", and under ICASE "a" as well, and nothing below an excluded folder comes back; only
    // without that file can the rules at "A/B", or at "a" under ICASE, decide a verdict.
    for (const auto *which : {&files, &below_top, &one_base})
        for (const bool icase : {false, true}) {
            Both both(*which, icase);
            const std::string context =
                std::string(which == &files ? "" : "below the top only ") + (icase ? "icase " : "");
            for (const std::string &path : paths)
                for (const bool is_dir : {false, true}) {
                    expect_same(both, path, is_dir, context);
                    // A failed ASSERT in expect_same leaves only that helper, not the test.
                    // Without this check one fault would go on to be reported for many of the
                    // remaining paths.
                    if (HasFatalFailure())
                        return;
                }
        }
}
// The rules the walk answers without a set or asks a set only after a
// filter: literal names, extensions and anchored paths (one hash table),
// the names' filter of literal heads and tails of 1, 2, 4 and 8 bytes, and
// the anchored lookups asked only where a pattern starts with the path's
// first component below the base; each with a later rule of another kind
// over it, folders only, negations, ICASE, bases, and a path below more
// bases than the walk keeps the first components of.
TEST(Ignore, LiteralsAndFiltersAtTheirEdges) {
    // Rules whose literal parts grow over one another, so that a filter that stops at a shorter
    // head or tail gives a wrong answer. At the top "wxyz" is excluded by "*z" and "*yz", then
    // re-included by "!*wxyz"; "stuvwxyz" is excluded once more by the eight-byte tail. In the
    // same way "abc" falls to "a*", while "abcd" comes back through "!abcd*".
    std::vector<FileText> files{
        {"", "keep\n!keep\nlit/\n*.gz\n!*.tar.gz\n*.\nx.tar.gz\n/p/q\np/q/r/\n!/P/Q\nAbcdefgh*\n!abcdefgh\nab*\n"
             "a*\n!abcd*\n*z\n*yz\n!*wxyz\n*stuvwxyz\n\\*lit*\n*.s?\n[!ab]cd\n?\np/*.c\n*/w\np/**/z\n!p/"
             "q/**\nm/*\n"},
        {"p", "!q\nq/r\n*.GZ/\n/z/w\nz/*\n!ab*\n"},
        {"p/q", "c\n!*.c\nw/**\n"},
        {"e", "*.gz\n!*.tar.gz\n"}, // an extension holds no '.'
    };
    std::string deep;
    // Bases "n", "n/n" and so on down to 18 components. Even levels exclude m and odd levels
    // re-include it, so neighbouring bases never hold the same rules.
    for (int level = 0; level < 18; ++level) { // more bases than the walk keeps first components of
        deep += deep.empty() ? "n" : "/n";
        files.push_back({deep, level % 2 == 0 ? "/m\nm/*\n!a*\n" : "!/m\nw\n"});
    }
    // Names at, just below and just above the lengths of the literal heads and tails. "ABCDEFGHI"
    // meets no rule at the top until ICASE folds it; "*lit" and "*litx" hold a real star for the
    // rule that escapes one.
    const char *names[] = {"keep", "lit", "x.gz",     "x.tar.gz",  "y.tar.gz",  "a.",   "p",     "q",    "r",
                           "P",    "Q",   "abcdefgh", "ABCDEFGHI", "ab",        "a",    "abc",   "abcd", "z",
                           "yz",   "xyz", "wxyz",     "stuvwxyz",  "rstuvwxyz", "*lit", "*litx", "x.sq", "xcd",
                           "acd",  "w",   "x.c",      "c",         "m",         "n",    "b",     "e"};
    std::vector<std::string> paths;
    for (const char *first : names) {
        paths.push_back(first);
        for (const char *second : names) {
            paths.push_back(std::string(first) + "/" + second);
            // A third component is added only below "p", "P", "e" and "n", where the nested files
            // lie; doing so below each name would multiply the paths for little gain.
            if (std::string("pPen").find(first[0]) != std::string::npos && first[1] == '\0') // the bases' heads
                for (const char *third : {"q", "r", "z", "w", "x.c", "c", "ab", "m", "n"})
                    paths.push_back(std::string(first) + "/" + second + "/" + third);
        }
    }
    // A path of k components "n" is 2k - 1 characters long, so a limit of 2 * 20 lets k run from 1
    // to 20: through the 18 bases and two folders past the deepest.
    for (std::string below = "n"; below.size() < 2 * 20; below += "/n")
        for (const char *last : {"m", "m/x", "w", "ab", "x"})
            paths.push_back(below + "/" + last);
    for (const bool icase : {false, true}) {
        Both both(files, icase);
        for (const std::string &path : paths)
            for (const bool is_dir : {false, true}) {
                expect_same(both, path, is_dir, icase ? "icase " : "");
                if (HasFatalFailure())
                    return;
            }
    }
}

// Random rule files over a small alphabet, so that rules and paths meet.
class RuleMaker {
  public:
    // The seed fixes the whole sequence, so with one standard library a round's number is enough
    // to repeat a failure. Adding, removing or reordering a call of roll changes what later rounds
    // test.
    explicit RuleMaker(unsigned seed) : rng_(seed) {}

    // Serves rules and paths alike, so the same bytes are read in two ways: "[a]" in a rule is a
    // bracket that matches "a", in a path it is three plain bytes. No name holds a '/', so each is
    // one component, which tree relies on for its depth.
    std::string name() { return pick({"a", "b", "ab", "A", "a.c", "b.o", "x y", "#a", "!a", "[a]", "a\\"}); }

    // Six cases in sixteen give a special element; the other ten fall back to a plain name, so
    // that rules stay likely to match something.
    std::string element() {
        switch (roll(16)) {
        case 0:
            return "*";
        case 1:
            return "?";
        case 2:
            // Well-formed brackets beside broken ones: "[a" never closes and "[[:x:]]" names an
            // unknown class, so both make their rule match nothing, while "[z-a]" is merely an
            // empty range.
            return pick({"[ab]", "[!a]", "[^b]", "[a-c]", "[[:alpha:]]", "[A]", "[]a]", "[a", "[[:x:]]", "[\\]]",
                         "[a-]", "[z-a]", "[[:lower:]]", "[.]"});
        case 3:
            // Escapes of characters that mean something in a rule, and of letters that do not.
            // "\A" counts under ICASE, where an escaped byte is compared as written.
            return pick({"\\*", "\\a", "\\ ", "\\!", "\\#", "\\[", "\\\\", "\\A"});
        case 4:
            return "**";
        case 5:
            return "***";
        default:
            return name();
        }
    }

    // One to three components of one or two pieces each. A piece is asked of element one time in
    // three, and element is special six times in sixteen, so about one piece in eight is special.
    std::string body() {
        std::string b;
        const int parts = 1 + roll(3);
        for (int i = 0; i < parts; ++i) {
            // Later components need their '/'; the first gets one a quarter of the time, which
            // anchors even a rule of a single component.
            if (i != 0 || roll(4) == 0)
                b += '/';
            const int elements = 1 + roll(2);
            for (int k = 0; k < elements; ++k)
                b += roll(3) == 0 ? element() : name();
        }
        return b;
    }

    std::string line() {
        // Four cases in fourteen return at once: a blank line, a comment, and the two forms with
        // "**" at an end, which random pieces would seldom build. These forms get no '!', folder
        // mark or trailing blank of their own from the steps below.
        switch (roll(14)) {
        case 0:
            return "";
        case 1:
            return "# " + name();
        case 2:
            return "**/" + body();
        case 3:
            return body() + "/**";
        default:
            break;
        }
        std::string l = body();
        if (roll(3) == 0)
            l = "!" + l;
        if (roll(3) == 0)
            l += '/';
        // The blanks come after the '/', so a line such as "a/ " names folders only if the
        // trailing space is cut before the last '/' is looked for.
        if (roll(6) == 0)
            l += pick({" ", "  ", "\\ ", "\t"});
        return l;
    }

    std::string file() {
        std::string text;
        const int lines = 1 + roll(8);
        for (int i = 0; i < lines; ++i)
            text += line() + (roll(5) == 0 ? "\r\n" : "\n");
        // Only the LF goes, so a last line that ended in CRLF now ends in a bare CR, which must be
        // dropped all the same.
        if (roll(3) == 0 && !text.empty() && text.back() == '\n')
            text.pop_back(); // a last line without LF
        return text;
    }

    // A tree: folders and files, named from the same alphabet.
    // With `icase`, no two names differ by case alone, as on the
    // case-insensitive file systems that core.ignorecase is for.
    std::vector<std::pair<std::string, bool>> tree(int size, bool icase = false) {
        // The top is "" and is there from the start, so there is always a folder to choose as a
        // parent.
        std::vector<std::string> dirs{""};
        std::vector<std::pair<std::string, bool>> paths;
        std::set<std::string> seen;
        for (int i = 0; i < size; ++i) {
            // This refers into dirs, and the push_back below may move its elements: parent must
            // not be used after it.
            const std::string &parent = dirs[static_cast<std::size_t>(roll(static_cast<int>(dirs.size())))];
            // A folder with four '/' gets no children, so paths have at most five components. A
            // skipped turn is not made up for, here or on a repeated name: size is the most a tree
            // can hold, not its exact count.
            if (std::count(parent.begin(), parent.end(), '/') >= 4)
                continue;
            const std::string path = (parent.empty() ? "" : parent + "/") + name();
            // Only the key is folded; the path keeps its case. With icase "A" is dropped once "a"
            // is taken, without it both stay. Plain repeats go either way, so that no path is both
            // a file and a folder and the answers in ask_git, kept by path, match the tree one for
            // one.
            std::string key = path;
            for (char &c : key)
                c = icase ? static_cast<char>(ignore_reference::fold(static_cast<unsigned char>(c))) : c;
            if (!seen.insert(key).second)
                continue;
            const bool is_dir = roll(3) == 0;
            if (is_dir)
                dirs.push_back(path);
            // A folder becomes a possible parent in the same turn in which it is listed, so it
            // stands before its children. The test against git makes the tree on disk in this
            // order and needs no other care for missing parents.
            paths.push_back({path, is_dir});
        }
        return paths;
    }

    // Gives 0 to n - 1. n must be at least 1, as the distribution has no meaning for an empty
    // range.
    int roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  private:
    std::string pick(std::initializer_list<const char *> choices) {
        return *(choices.begin() + roll(static_cast<int>(choices.size())));
    }
    std::mt19937 rng_;
};

// The folders of a tree, at most three deep, that get files of their own.
std::vector<std::string> bases_of(const std::vector<std::pair<std::string, bool>> &tree, RuleMaker &maker) {
    // The top is put in without a draw. The test against the reference thus gets a third file
    // there, while the test against git passes over it.
    std::vector<std::string> bases{""};
    std::set<std::size_t> depths_taken;
    for (const auto &p : tree) {
        const std::size_t depth = 1 + static_cast<std::size_t>(std::count(p.first.begin(), p.first.end(), '/'));
        // The draw comes last, so it is made only for folders shallow enough; moving it forward
        // would shift the random sequence for the files made afterwards.
        if (p.second && depth <= 3 && maker.roll(2) == 0)
            bases.push_back(p.first);
    }
    return bases;
}

TEST(Ignore, RandomRulesAgainstReference) {
    const int rounds = scaled(300);
    for (int round = 0; round < rounds; ++round) {
        RuleMaker maker(static_cast<unsigned>(round));
        const auto tree = maker.tree(40);
        // Two files at one base, so that a rule in the later file has to win over one in the
        // earlier. Items in braces are evaluated from left to right, which keeps their content
        // fixed by the seed.
        std::vector<FileText> files{{"", maker.file()}, {"", maker.file()}};
        for (const std::string &base : bases_of(tree, maker))
            files.push_back({base, maker.file()});
        // Rounds 3, 7, 11 and so on fold case. The tree is made without icase even then, as no
        // file system is involved: "a" and "A" may both be asked.
        const bool icase = round % 4 == 3;
        Both both(files, icase);
        const std::string context = "round " + std::to_string(round) + ": ";
        for (const auto &p : tree)
            expect_same(both, p.first, p.second, context);
        if (HasFatalFailure())
            return;
    }
}

// git itself, in a scratch repository: the rule files as core.excludesFile,
// .git/info/exclude and .gitignore files, the tree on disk, and
// `git check-ignore --no-index -v -n -z --stdin` for every path.
class GitRepo {
  public:
    GitRepo() {
        // mkdtemp writes the real name over the six X, so it needs a string of its own to change.
        // If it fails root_ stays empty, which ready and the destructor both check.
        std::string pattern = testing::TempDir() + "strmatch-ignore-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr)
            root_ = pattern;
    }
    ~GitRepo() {
        // Without the check for an empty root_ the command would run for a folder that was never
        // made.
        if (!root_.empty())
            run("rm -rf '" + root_ + "'");
    }
    // Two copies would share one folder, and the first to go would delete it under the other.
    GitRepo(const GitRepo &) = delete;
    GitRepo &operator=(const GitRepo &) = delete;

    // The repository is a folder "r" inside root_. The excludes file and the input and output of
    // check-ignore lie beside it, so they never turn up in the work tree.
    bool ready() const { return !root_.empty() && run("git init -q '" + root_ + "/r' 2>/dev/null") == 0; }

    static int run(const std::string &command) {
        // system gives a wait status, from which the exit code has to be taken; a command that did
        // not exit by itself counts as -1.
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string path(const std::string &rel) const { return root_ + "/r/" + rel; }
    std::string excludes() const { return root_ + "/excludes"; }

    static void write(const std::string &file, const std::string &text) {
        // Binary, because CR, LF and NUL have to reach the file as they were generated.
        std::ofstream out(file, std::ios::binary);
        out << text;
    }

  private:
    std::string root_;
};

// One answer of check-ignore. An empty source means that no pattern matched the path.
struct GitAnswer {
    std::string source;
    int line;
    std::string pattern;
};

// Asks for all paths in one run of git, which is far cheaper than a process for each. With -z
// names are separated by NUL and written without quoting, so a space or a backslash in a name
// needs no decoding.
std::map<std::string, GitAnswer> ask_git(const GitRepo &repo, const std::vector<std::pair<std::string, bool>> &tree,
                                         bool icase) {
    std::string input;
    for (const auto &p : tree)
        input += p.first + '\0';
    const std::string in = repo.path("../in"), out = repo.path("../out");
    GitRepo::write(in, input);
    const std::string command = "cd '" + repo.path("") + "' && git -c core.ignorecase=" + (icase ? "true" : "false") +
                                " -c core.excludesFile='" + repo.excludes() +
                                "' check-ignore --no-index -v -n -z --stdin < '" + in + "' > '" + out + "'";
    std::map<std::string, GitAnswer> answers;
    // check-ignore exits with 0 when some path is ignored and with 1 when none is, and both are
    // answers. Above that it failed: the empty map then trips the caller's check on the number of
    // answers.
    if (GitRepo::run(command) > 1)
        return answers;
    std::ifstream result(out, std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(result)), std::istreambuf_iterator<char>());
    std::vector<std::string> fields;
    std::size_t at = 0;
    // With -z each field, the last one too, is closed by a NUL. An empty field still counts, as an
    // unmatched path has three of them before its name.
    while (at < all.size()) {
        const std::size_t nul = all.find('\0', at);
        fields.push_back(all.substr(at, nul - at));
        at = nul + 1;
    }
    for (std::size_t i = 0; i + 3 < fields.size(); i += 4)
        answers[fields[i + 3]] = {fields[i], fields[i].empty() ? 0 : std::atoi(fields[i + 1].c_str()), fields[i + 2]};
    return answers;
}

// How many path checks against git: a few thousand in the suite, as many as
// STRMATCH_IGNORE_GIT_CHECKS asks for by hand.
long git_checks_wanted() {
    // A value that atol cannot read counts as 0, and then no round is run.
    const char *value = std::getenv("STRMATCH_IGNORE_GIT_CHECKS");
    return value != nullptr ? std::atol(value) : 3000 / static_cast<long>(test_scale());
}

TEST(Ignore, RandomRulesAgainstGit) {
    if (GitRepo::run("git --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "git is not installed";
    const long wanted = git_checks_wanted();
    long checked = 0;
    // The count is looked at only between rounds, so the last tree is always finished: with at
    // most 60 paths a tree, up to 59 checks more than wanted.
    for (unsigned round = 0; checked < wanted; ++round) {
        // A new repository for each round, so that no .gitignore or folder of the round before can
        // change git's answers.
        GitRepo repo;
        ASSERT_TRUE(repo.ready());
        RuleMaker maker(1000 + round);
        const bool icase = round % 4 == 3;
        // icase is passed on here, unlike in the test against the reference: these names are made
        // on disk, where two that differ by case alone could collide.
        const auto tree = maker.tree(60, icase);
        for (const auto &p : tree)
            if (p.second)
                ::mkdir(repo.path(p.first).c_str(), 0755);
            else
                GitRepo::write(repo.path(p.first), "");
        // git's order at the top: core.excludesFile, .git/info/exclude, .gitignore
        std::vector<FileText> files{{"", maker.file()}, {"", maker.file()}, {"", maker.file()}};
        // sources[i] is the name under which git reports files[i]. The two lists must grow
        // together, since the file number from the engine is used as an index into sources.
        std::vector<std::string> sources{repo.excludes(), ".git/info/exclude", ".gitignore"};
        GitRepo::write(repo.excludes(), files[0].text);
        GitRepo::write(repo.path(".git/info/exclude"), files[1].text);
        GitRepo::write(repo.path(".gitignore"), files[2].text);
        for (const std::string &base : bases_of(tree, maker)) {
            // The .gitignore at the top is written already; a second file for "" would overwrite
            // it on disk while the engine kept both.
            if (base.empty())
                continue;
            files.push_back({base, maker.file()});
            sources.push_back(base + "/.gitignore");
            GitRepo::write(repo.path(sources.back()), files.back().text);
        }
        Both both(files, icase);
        const auto answers = ask_git(repo, tree, icase);
        ASSERT_EQ(answers.size(), tree.size()) << "git check-ignore failed";
        for (const auto &p : tree) {
            // at throws for a path that git did not answer, rather than adding an empty answer
            // that would read as "no rule".
            const GitAnswer &git = answers.at(p.first);
            int rule = -1;
            const int verdict = both.verdict(p.first, p.second, &rule);
            std::string where = "none";
            // The deciding rule is put in git's own form, source:line:pattern, so that one
            // comparison covers the file, the line and the text. Both sides say "none" when no
            // rule decides.
            if (rule >= 0) {
                int file = 0, line = 0;
                const char *text = nullptr;
                std::size_t len = 0;
                strmatch_ignore_rule(both.ig, rule, &file, &line, &text, &len);
                where =
                    sources[static_cast<std::size_t>(file)] + ":" + std::to_string(line) + ":" + std::string(text, len);
            }
            const std::string want =
                git.source.empty() ? "none" : git.source + ":" + std::to_string(git.line) + ":" + git.pattern;
            // With -v git also reports the pattern that re-includes a path, so the verdict has to
            // be read from the pattern. A leading '!' there is a real negation: a literal one is
            // written "\!" and starts with the backslash.
            const int git_verdict = git.source.empty() ? N : git.pattern[0] == '!' ? I : X;
            ASSERT_EQ(where, want) << "round " << round << " path '" << p.first << "' dir " << p.second << "\n"
                                   << [&] {
                                          // Runs only when the assertion fails, as the message is
                                          // not evaluated otherwise. It prints each rule file
                                          // under its source, so that the round can be redone by
                                          // hand.
                                          std::string all;
                                          for (std::size_t i = 0; i < files.size(); ++i)
                                              all += "--- " + sources[i] + "\n" + files[i].text + "\n";
                                          return all;
                                      }();
            ASSERT_EQ(verdict, git_verdict) << p.first;
            // The engine has just agreed with git on this path, so this also holds the reference
            // to git's verdict and rule.
            expect_same(both, p.first, p.second, "git round ");
            ++checked;
        }
    }
    std::printf("%ld path checks against git\n", checked);
}

// The sanitizers slow the set's build of a million rules tenfold: they get a
// hundred thousand.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kManyRules = 100000;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// GCC announces the sanitizer by a macro, Clang through __has_feature. That test has an #if of its
// own because a compiler without __has_feature could not parse it on the same line as the
// defined().
constexpr int kManyRules = 100000;
#else
constexpr int kManyRules = 1000000;
#endif
#else
constexpr int kManyRules = 1000000;
#endif

TEST(Ignore, ThreadsShareOneObject) {
    RuleMaker maker(7);
    const auto tree = maker.tree(200);
    Both both({{"", maker.file()}, {"", maker.file() + maker.file()}});
    // The expected answers come from a single thread before the others start, so a difference can
    // only come from asking at the same time.
    std::vector<int> want;
    for (const auto &p : tree)
        want.push_back(both.verdict(p.first, p.second));
    std::vector<std::thread> threads;
    // Each thread counts in its own element, so the counting needs no lock. The sums are read only
    // after the joins.
    std::vector<int> wrong(4, 0);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < scaled(50); ++round)
                for (std::size_t i = 0; i < tree.size(); ++i)
                    wrong[static_cast<std::size_t>(t)] += both.verdict(tree[i].first, tree[i].second) != want[i];
        });
    for (std::thread &t : threads)
        t.join();
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

TEST(Ignore, HostileInput) {
    // Each byte value once, NUL, LF, '/' and the pattern characters among them; it serves both as
    // rules and as a path.
    std::string bytes;
    for (int c = 0; c < 256; ++c)
        bytes += static_cast<char>(c);
    const std::string long_line(1 << 20, '*');
    std::string brackets(1 << 20, '[');
    std::string many;
    // 1000 names repeated, folder rules mixed with plain ones. As 1000 is no multiple of 3 a name
    // gets both kinds: "r7" is plain at 7 and 1007 and a folder rule at 2007, so many rules
    // compete for one lookup.
    for (int i = 0; i < scaled(kManyRules); ++i)
        many += "r" + std::to_string(i % 1000) + (i % 3 == 0 ? "/\n" : "\n");
    const std::vector<std::string> texts{
        bytes, "\\", "[", "[a-", "x\\\n[[:", long_line, brackets, "a/" + long_line + "b", "\xff\xfe\n\0\0\n" + bytes,
        many};
    for (const std::string &text : texts) {
        strmatch_ignore *ig = strmatch_ignore_new(0);
        const HeapBytes t(text);
        // The base has length 0 but a pointer that is not null, and nothing may be read through it
        // as a base. The number of rules is left open; only a failure, -1, is ruled out.
        EXPECT_GE(strmatch_ignore_add(ig, t.data(), 0, t.data(), t.size()), 0);
        ASSERT_EQ(strmatch_ignore_build(ig), 0);
        for (const std::string &path : {std::string("a"), std::string("r7"), bytes, std::string(1 << 16, 'a'),
                                        std::string("\xff/\0/b", 5), std::string("a/b")}) {
            const HeapBytes p(path);
            const int v = strmatch_ignore_path(ig, p.data(), p.size(), 0);
            // There is no expected answer for such input: it is enough that the call ends with a
            // proper yes or no, within the bounds of the heap copies.
            EXPECT_TRUE(v == 0 || v == 1);
        }
        strmatch_ignore_free(ig);
    }
}

TEST(Ignore, Interface) {
    EXPECT_EQ(strmatch_ignore_new(STRMATCH_CLASSES), nullptr);
    EXPECT_EQ(strmatch_ignore_add(nullptr, nullptr, 0, nullptr, 0), -1);
    EXPECT_EQ(strmatch_ignore_build(nullptr), -1);
    EXPECT_EQ(strmatch_ignore_match(nullptr, "a", 1, 0, nullptr), -1);
    EXPECT_EQ(strmatch_ignore_path(nullptr, "a", 1, 0), -1);
    strmatch_ignore_free(nullptr);
    strmatch_ignore *ig = strmatch_ignore_new(0);
    EXPECT_EQ(strmatch_ignore_add(ig, nullptr, 0, "# c\n\na\n!b/\n", 11), 2);
    // The order of calls is fixed: add, then build, then ask. Questions before the build give -1,
    // a second build changes nothing and succeeds, and an add after it is refused.
    EXPECT_EQ(strmatch_ignore_match(ig, "a", 1, 0, nullptr), -1) << "not built";
    EXPECT_EQ(strmatch_ignore_path(ig, "a", 1, 0), -1);
    EXPECT_EQ(strmatch_ignore_build(ig), 0);
    EXPECT_EQ(strmatch_ignore_build(ig), 0);
    EXPECT_EQ(strmatch_ignore_add(ig, nullptr, 0, "c\n", 2), -1) << "built";
    // Starts at a value that is no answer here, to show that the empty path writes -1 and does not
    // leave the variable alone.
    int rule = 5;
    EXPECT_EQ(strmatch_ignore_match(ig, "", 0, 0, &rule), N);
    EXPECT_EQ(rule, -1);
    EXPECT_EQ(strmatch_ignore_path(ig, "x/a", 3, 0), 1);
    // The two rules are 0 and 1, so 2 and -1 lie just outside on either side. Each of the output
    // pointers may be null, as the calls from here on show.
    EXPECT_EQ(strmatch_ignore_rule(ig, 2, nullptr, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(strmatch_ignore_rule(ig, -1, nullptr, nullptr, nullptr, nullptr), -1);
    int line = 0;
    EXPECT_EQ(strmatch_ignore_rule(ig, 1, nullptr, &line, nullptr, nullptr), 0);
    EXPECT_EQ(line, 4);
    strmatch_ignore_free(ig);

    // The C++ wrapper takes the text first and the base second, the other way round from the C
    // function, and reports misuse by exceptions instead of -1.
    wildcard::ignore_rules rules;
    EXPECT_EQ(rules.add("build/\n*.o\n!keep.o\n"), 3);
    EXPECT_EQ(rules.add("*.tmp\n", "src"), 1);
    rules.build();
    EXPECT_TRUE(rules.ignored("build/x.c"));
    EXPECT_FALSE(rules.ignored("keep.o"));
    EXPECT_TRUE(rules.ignored("src/a.tmp"));
    EXPECT_FALSE(rules.ignored("a.tmp"));
    const auto d = rules.verdict("lib/keep.o");
    EXPECT_EQ(d.verdict, I);
    EXPECT_EQ(rules.source(d.rule).text, "!keep.o");
    EXPECT_EQ(rules.source(d.rule).line, 3);
    EXPECT_THROW(rules.add("x\n"), std::logic_error);
    // Four rules were added, numbered 0 to 3, so 9 names none of them.
    EXPECT_THROW(rules.source(9), std::out_of_range);
}

} // namespace
