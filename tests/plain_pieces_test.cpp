// Dialect patterns without dialect elements, which the plain matcher runs
// (dialect/plain_pieces.h): patterns of literals, '?', '*' and '/' built to
// reach each rule (PERIOD at the start, one component, components with and
// without LEADING_DIR), on subjects built to match them and near misses of
// them (a '/' or a leading '.' where a wildcard stands, a component more or
// less, a long run for the block scans), against glibc's fnmatch and the
// reference, strmatch_fnmatch and the compiled form, in every flag
// combination, on exact-size heap copies.
#include "dialect_calls.h"
#include "glob_cases.h"
#include "heap_string.h"
#include "reference/glob_reference.h"
#include <strmatch/fnmatch_compat.h>
#include <strmatch/match.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <fnmatch.h>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using dialect_calls::compiled;
using dialect_calls::describe;
using dialect_calls::fnmatch_compat;

namespace ref = glob_reference;

class CLocale : public ::testing::Environment {
  public:
    void SetUp() override {
        unsetenv("POSIXLY_CORRECT");
        std::setlocale(LC_ALL, "C");
    }
};
const ::testing::Environment *const c_locale = ::testing::AddGlobalTestEnvironment(new CLocale);

class PieceCases {
  public:
    explicit PieceCases(unsigned seed) : rng_(seed) {}

    unsigned next(unsigned n) { return static_cast<unsigned>(rng_() % n); }

    // One to four components of plain pieces, now and then with a '/' at
    // either end or an empty component.
    std::string pattern() {
        static const char *const pieces[] = {"*", "*", "?", "a", "b", ".", "A", "**", ".c", "ab", "x"};
        std::string p = next(8) == 0 ? "/" : "";
        for (unsigned k = 1 + next(4); k > 0; --k) {
            for (unsigned i = next(5); i > 0; --i)
                p += pieces[next(sizeof pieces / sizeof *pieces)];
            if (k > 1)
                p += '/';
        }
        if (next(8) == 0)
            p += '/';
        return p;
    }

    // The pattern with its wildcards filled in: most runs from bytes that
    // no rule stops ("ab"), some with a '/' or '.' where a wildcard takes
    // them, some long enough for the scans' vector blocks; then now and
    // then a leading '.', a trailing component, a byte dropped or a case
    // changed.
    std::string subject(const std::string &pattern) {
        std::string s;
        for (const char c : pattern) {
            if (c == '*') {
                const unsigned len = next(8) == 0 ? 16 + next(40) : next(4);
                for (unsigned k = 0; k < len; ++k)
                    s += fill();
            } else if (c == '?') {
                s += fill();
            } else {
                s += next(16) == 0 ? static_cast<char>(c ^ 0x20) : c;
            }
        }
        switch (next(8)) {
        case 0:
            s.insert(0, ".");
            break;
        case 1:
            s += "/x";
            break;
        case 2:
            if (!s.empty())
                s.erase(next(static_cast<unsigned>(s.size())), 1);
            break;
        case 3:
            s += "/.y/z";
            break;
        default:
            break;
        }
        return s;
    }

  private:
    char fill() {
        const unsigned r = next(16);
        return r == 0 ? '/' : r == 1 ? '.' : r < 9 ? 'a' : 'b';
    }

    std::mt19937_64 rng_;
};

TEST(PlainPieces, AgreeWithGlibcInEveryFlagCombination) {
    const unsigned long long cases = glob_cases::case_count(60000);
    PieceCases gen(2300);
    for (unsigned long long i = 0; i < cases; ++i) {
        const int fnm = glob_cases::fnmatch_flags(static_cast<unsigned>(i % 32));
        const unsigned flags = glob_cases::dialect_flags(fnm);
        const std::string pattern = gen.pattern();
        const std::string subject = gen.subject(pattern);
        const int glibc = fnmatch(pattern.c_str(), subject.c_str(), fnm) == 0 ? 1 : 0;
        ASSERT_EQ(ref::match(subject, pattern, flags, ref::glibc), glibc) << describe(pattern, subject, flags);
        const int want = ref::match(subject, pattern, flags, glob_cases::matcher_quirks);
        ASSERT_EQ(fnmatch_compat(pattern, subject, fnm), want) << describe(pattern, subject, flags);
        ASSERT_EQ(compiled(pattern, subject, flags), want) << describe(pattern, subject, flags);
    }
}

// The compiled form's own flag combinations too: CLASSES or ESCAPE off, and
// GLOBSTAR, which keeps such patterns in the dialect's matcher.
TEST(PlainPieces, CompiledAgreesWithTheReferenceInEveryFlagCombination) {
    const unsigned long long cases = glob_cases::case_count(60000);
    PieceCases gen(2301);
    for (unsigned long long i = 0; i < cases; ++i) {
        const unsigned flags = static_cast<unsigned>(i % 128);
        const std::string pattern = gen.pattern();
        const std::string subject = gen.subject(pattern);
        ASSERT_EQ(compiled(pattern, subject, flags), ref::match(subject, pattern, flags, glob_cases::matcher_quirks))
            << describe(pattern, subject, flags);
    }
}

// Plain pieces then one bracket expression, which the compiled form reads
// as a set for the subject's last byte (plain/compiled.cpp), and
// strmatch_fnmatch through its own shortcut for it: brackets that
// take '.', '/', a case pair, a class, none or all but one byte, and
// malformed ones, after pieces of every rule, on subjects that end with a
// member or with a byte next to one.
TEST(PlainPieces, ThenABracketAgreeWithGlibcAndTheReferenceInEveryFlagCombination) {
    const char *const brackets[] = {"[ch]", "[!.]", "[.c]", "[/a]", "[a-c]", "[[:digit:]]", "[[:punct:]]", "[Aa]",
                                    "[!a]", "[a",   "[]",   "[]a]", "[\\]]", "[\\a]",       "[a]b"};
    const char ends[] = {'c', 'h', '.', '/', 'a', 'A', 'b', '0', '\\', ']', 'x'};
    const unsigned long long cases = glob_cases::case_count(60000);
    PieceCases gen(2302);
    for (unsigned long long i = 0; i < cases; ++i) {
        const unsigned flags = static_cast<unsigned>(i % 128);
        const std::string pieces = gen.next(8) == 0 ? "" : gen.pattern(); // the bracket first, now and then
        const std::string pattern = pieces + brackets[gen.next(sizeof brackets / sizeof *brackets)];
        std::string subject = gen.next(8) == 0 ? "" : gen.subject(pieces);
        subject += ends[gen.next(sizeof ends)];
        ASSERT_EQ(compiled(pattern, subject, flags), ref::match(subject, pattern, flags, glob_cases::matcher_quirks))
            << describe(pattern, subject, flags);
        // strmatch_fnmatch on the same, where fnmatch's flags can say them.
        const int fnm = glob_cases::fnmatch_flags(static_cast<unsigned>(i % 32));
        const unsigned fnm_flags = glob_cases::dialect_flags(fnm);
        const int glibc = fnmatch(pattern.c_str(), subject.c_str(), fnm) == 0 ? 1 : 0;
        ASSERT_EQ(ref::match(subject, pattern, fnm_flags, ref::glibc), glibc) << describe(pattern, subject, fnm_flags);
        ASSERT_EQ(fnmatch_compat(pattern, subject, fnm),
                  ref::match(subject, pattern, fnm_flags, glob_cases::matcher_quirks))
            << describe(pattern, subject, fnm_flags);
    }
}

// Each rule at the lengths where the scans for '/' change their reading (a
// byte loop, two words, vector blocks with the last one moved back), with
// the '/' or '.' that decides at each place.
TEST(PlainPieces, EachRuleAroundTheScansBlocks) {
    struct Rule {
        const char *pattern;
        int fnm;
    };
    const Rule rules[] = {
        {"*", FNM_PERIOD},
        {"*a", FNM_PATHNAME},
        {"*a", FNM_PATHNAME | FNM_PERIOD},
        {"?*", FNM_PATHNAME | FNM_LEADING_DIR},
        {"*/*a", FNM_PATHNAME},
        {"b*/*", FNM_PATHNAME | FNM_PERIOD},
        {"*/?*/*", FNM_PATHNAME | FNM_LEADING_DIR},
        {"*a", FNM_PATHNAME | FNM_CASEFOLD},
    };
    for (const Rule &rule : rules) {
        for (std::size_t n = 0; n <= 70; ++n) {
            const std::string run(n, 'a');
            std::vector<std::string> subjects = {run, "b" + run, run + "/a", "b" + run + "/ba", "b/" + run + "a"};
            for (std::size_t at = 0; at < n; at += 1 + n / 16) {
                for (const char c : {'/', '.'}) {
                    std::string s = "b" + run + "/b" + run;
                    s[1 + at] = c;
                    subjects.push_back(s);
                    subjects.push_back(s.substr(1 + at));
                }
            }
            const unsigned flags = glob_cases::dialect_flags(rule.fnm);
            for (const std::string &s : subjects) {
                const int want = fnmatch(rule.pattern, s.c_str(), rule.fnm) == 0 ? 1 : 0;
                ASSERT_EQ(fnmatch_compat(rule.pattern, s, rule.fnm), want) << describe(rule.pattern, s, flags);
                ASSERT_EQ(compiled(rule.pattern, s, flags), want) << describe(rule.pattern, s, flags);
            }
        }
    }
}

// Every answer of one pattern on a subject: glibc's (where the flags are
// fnmatch's), the reference's, strmatch_fnmatch's and the compiled form's.
void expect_all_agree(const std::string &pattern, const std::string &subject, int fnm);

// The same under a few of the flag combinations, a different few for each
// case, so that a table of cases walks all of them without running each
// under all 32.
class FlagRotation {
  public:
    void expect_all_agree(const std::string &pattern, const std::string &subject) {
        for (unsigned k = 0; k < 4; ++k)
            ::expect_all_agree(pattern, subject, glob_cases::fnmatch_flags((next_ + 9 * k) % 32));
        ++next_;
    }

  private:
    unsigned next_ = 0;
};

void expect_all_agree(const std::string &pattern, const std::string &subject, int fnm) {
    const unsigned flags = glob_cases::dialect_flags(fnm);
    const int glibc = fnmatch(pattern.c_str(), subject.c_str(), fnm) == 0 ? 1 : 0;
    ASSERT_EQ(ref::match(subject, pattern, flags, ref::glibc), glibc) << describe(pattern, subject, flags);
    const int want = ref::match(subject, pattern, flags, glob_cases::matcher_quirks);
    ASSERT_EQ(fnmatch_compat(pattern, subject, fnm), want) << describe(pattern, subject, flags);
    ASSERT_EQ(compiled(pattern, subject, flags), want) << describe(pattern, subject, flags);
    // The compiled form without CLASSES or ESCAPE, which fnmatch cannot say.
    const unsigned bare = flags & ~(ref::CLASSES | ref::ESCAPE);
    ASSERT_EQ(compiled(pattern, subject, bare), ref::match(subject, pattern, bare, glob_cases::matcher_quirks))
        << describe(pattern, subject, bare);
}

// Components of stars only before the last ("*/*", "**/*/*.py"), which
// the compiled form counts in one forward pass and strmatch_fnmatch skips
// as its walk of the pattern meets each '/': subjects with one '/' less,
// as many and one more, empty components, components that start with a
// '.', long ones for the block scans, and last components that end as
// the pattern's does or next to it.
TEST(PlainPieces, ComponentsOfStarsBeforeTheLast) {
    FlagRotation flags;
    const char *const fronts[] = {"*/", "**/", "*/*/", "*/**/*/"};
    const char *const lasts[] = {"*", "**", "*.py", "*A", "?", "a*", "", "*a?", "py", "*.tar.py"};
    const std::vector<std::string> components = {
        "", "a", ".a", "x.py", "b.PY", std::string(40, 'b'), ".", "tar.py", std::string(40, 'b') + ".py"};
    for (const char *front : fronts) {
        const std::size_t slashes = static_cast<std::size_t>(std::count(front, front + std::strlen(front), '/'));
        for (const char *last : lasts) {
            const std::string pattern = std::string(front) + last;
            for (std::size_t count = slashes == 1 ? 1 : slashes - 1; count <= slashes + 2; ++count) {
                for (std::size_t k = 0; k < components.size() * 3; ++k) {
                    // count components, chosen so that each kind stands first, in the middle and last
                    std::string subject;
                    for (std::size_t c = 0; c < count; ++c) {
                        subject += components[(k + c * (k / components.size() + 1)) % components.size()];
                        if (c + 1 < count)
                            subject += '/';
                    }
                    flags.expect_all_agree(pattern, subject);
                }
            }
        }
    }
}

// Plain pieces then a bracket expression, where the compiled form tests
// the subject's last byte and the one before it together (and the pieces
// "*x" need nothing more): each pattern on every pair of final bytes from
// the bytes that decide, after stems of several lengths.
TEST(PlainPieces, ThenABracketTheLastTwoBytes) {
    FlagRotation flags;
    const char *const pieces[] = {"*.", "**.", "*a", "*", "", "a", "*.*", "?.", "*.x", "*/", "*A"};
    const char *const brackets[] = {"[ch]", "[Aa]", "[.c]", "[!.]", "[a-c]", "[/c]"};
    const char finals[] = {'.', 'c', 'h', 'C', 'a', 'A', '/', 'x'};
    const std::string stems[] = {"", "a", "x/", ".b", std::string(20, 'y')};
    for (const char *piece : pieces)
        for (const char *bracket : brackets) {
            const std::string pattern = std::string(piece) + bracket;
            for (const std::string &stem : stems)
                for (const char before : finals)
                    for (const char last : finals) {
                        const std::string pair{before, last};
                        flags.expect_all_agree(pattern, stem + pair);
                        flags.expect_all_agree(pattern, pair.substr(1));
                    }
        }
}

// A star then a literal tail ("*.h"), which strmatch_fnmatch compares
// from the subject's end: tails of one to nine bytes on subjects shorter
// than the tail, as long, and longer, with the tail's bytes changed in
// case or one at a time.
TEST(PlainPieces, StarThenALiteralTail) {
    const std::string tails[] = {"h", ".h", ".py", "Makefile", "a.tar.gz"};
    for (const std::string &tail : tails) {
        const std::string pattern = "*" + tail;
        std::vector<std::string> subjects = {"", tail, "x" + tail, tail.substr(1), "." + tail, "a/" + tail};
        for (std::size_t at = 0; at < tail.size(); ++at) {
            std::string changed = "xy" + tail;
            changed[2 + at] ^= 0x20; // another case, or another byte
            subjects.push_back(changed);
            changed[2 + at] = 'q';
            subjects.push_back(changed);
        }
        for (const std::string &subject : subjects)
            for (unsigned combination = 0; combination < 32; ++combination)
                expect_all_agree(pattern, subject, glob_cases::fnmatch_flags(combination));
    }
}

// A star then a last segment that is not plain pieces and a bracket
// ("*.[ch]pp", "*[Mm]ake"), which strmatch_fnmatch decides by the
// segment's last element against the subject's last byte and then each
// other element against its own byte (back from the last, where the
// segment is short and holds no '/'), or else in place: subjects built to
// match each segment, and the same with one byte changed, a '.' first, a
// '/' in the star's part.
TEST(PlainPieces, StarThenALastSegment) {
    struct Segment {
        const char *pattern; // after the star
        const char *match;   // a run that it takes
    };
    const Segment segments[] = {
        {".[ch]pp", ".cpp"},
        {"[ch].o", "h.o"},
        {"?[a-c]x", "zbx"},
        {"\\*[ch]", "*c"},
        {".[!.]h", ".xh"},
        {"[Mm]ake", "Make"},
        {"/[ch]x", "/cx"},
        {"a[[:digit:]]", "a7"},
        {"[ab]?", "b/"},
        {"x[a-c][a-c][a-c][a-c][a-c][a-c][a-c][a-c][a-c][a-c][a-c][a-c][a-c][a-c][a-c][a-c]y", "xabcabcabcabcabcay"},
        {"[ch]\\/[ch]", "c/h"},
        {"[.]x", ".x"},
    };
    FlagRotation flags;
    for (const Segment &segment : segments) {
        const std::string pattern = std::string("*") + segment.pattern;
        const std::string run = segment.match;
        std::vector<std::string> subjects = {
            run, "ab" + run, ".a" + run, "a/b" + run, std::string(20, 'q') + run, run.substr(1), "A" + run + "x"};
        for (std::size_t at = 0; at < run.size(); ++at) {
            std::string changed = "zz" + run;
            changed[2 + at] = changed[2 + at] == 'q' ? 'r' : 'q';
            subjects.push_back(changed);
            changed[2 + at] = static_cast<char>(run[at] ^ 0x20);
            subjects.push_back(changed);
        }
        for (const std::string &subject : subjects)
            for (unsigned k = 0; k < 8; ++k)
                flags.expect_all_agree(pattern, subject);
    }
}

// A last bracket expression at a leading place, where under PERIOD it may
// not take a '.' however its members read: after a '/' that a component of
// stars before it leaves to the walk of the pattern ("**/[.c]"), and at the
// subject's start.
TEST(PlainPieces, ABracketAtALeadingPlace) {
    const char *const patterns[] = {"**/[.c]", "**/?[.c]", "[.c]", "*[.c]", "**/**/[.c]", "**/[!a]", "**/[.]"};
    const char *const subjects[] = {".", "/.", "a/.", "a/c", "/c", "a/.c", ".c", "a/b/.", "//."};
    for (const char *pattern : patterns)
        for (const char *subject : subjects)
            for (unsigned combination = 0; combination < 32; ++combination)
                expect_all_agree(pattern, subject, glob_cases::fnmatch_flags(combination));
}

} // namespace
