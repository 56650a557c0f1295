// The glob dialect of the matcher against glibc's fnmatch in the C locale and
// the reference (glob_reference.h): strmatch_fnmatch and the compiled form
// with the dialect flags, on random cases of every flag combination, on the
// tables of glibc's choices and inconsistencies and on globstar cases. The
// strings are exact-size heap copies, or sit right before an unreadable page,
// so that a read past a terminator or a length is caught.
//
// STRMATCH_DIFF_CASES sets the number of random cases of each test (10^8
// for a full run); the default keeps the suite quick.
#include "dialect_calls.h"
#include "glob_cases.h"
#include "heap_string.h"
#include "reference/c_locale.h"
#include "reference/glob_reference.h"
#include <strmatch/match.h>

#include <strmatch/fnmatch_compat.h>

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fnmatch.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

using dialect_calls::compiled;
using dialect_calls::describe;
using dialect_calls::fnmatch_compat;

namespace ref = glob_reference;
using glob_cases::dialect_flags;

static_assert(STRMATCH_CLASSES == ref::CLASSES && STRMATCH_ESCAPE == ref::ESCAPE &&
                  STRMATCH_PATHNAME == ref::PATHNAME && STRMATCH_PERIOD == ref::PERIOD &&
                  STRMATCH_LEADING_DIR == ref::LEADING_DIR && STRMATCH_GLOBSTAR == ref::GLOBSTAR &&
                  STRMATCH_ICASE == ref::ICASE,
              "the reference takes the library's flag values");
static_assert(STRMATCH_FNM_NOESCAPE == FNM_NOESCAPE && STRMATCH_FNM_PATHNAME == FNM_PATHNAME &&
                  STRMATCH_FNM_PERIOD == FNM_PERIOD && STRMATCH_FNM_LEADING_DIR == FNM_LEADING_DIR &&
                  STRMATCH_FNM_CASEFOLD == FNM_CASEFOLD && STRMATCH_FNM_NOMATCH == FNM_NOMATCH,
              "strmatch_fnmatch takes <fnmatch.h>'s values");

using glob_cases::matcher_quirks;

// The answer that the matcher owes on a case fnmatch can express: glibc's,
// but the sound one where glibc contradicts itself (and the matcher does not
// follow it). Checks on the way that the reference still models glibc.
struct Owed {
    int answer;
    bool glibc_differs;
};

Owed owed(const std::string &pattern, const std::string &subject, int fnm_flags) {
    const int glibc = fnmatch(pattern.c_str(), subject.c_str(), fnm_flags) == 0 ? 1 : 0;
    const unsigned flags = dialect_flags(fnm_flags);
    EXPECT_EQ(ref::match(subject, pattern, flags, ref::glibc), glibc) << describe(pattern, subject, flags);
    const int answer = ref::match(subject, pattern, flags, matcher_quirks);
    return {answer, answer != glibc};
}

TEST(Dialect, FnmatchAgreesWithGlibcOnRandomCasesOfEveryFlagCombination) {
    const unsigned long long cases = glob_cases::case_count(100000);
    glob_cases::Generator gen(1300);
    unsigned long long differing = 0;
    for (unsigned long long i = 0; i < cases; ++i) {
        const int flags = glob_cases::fnmatch_flags(static_cast<unsigned>(i % 32));
        const std::string pattern = gen.pattern();
        const std::string subject = gen.subject(pattern);
        const Owed want = owed(pattern, subject, flags);
        differing += want.glibc_differs;
        ASSERT_EQ(fnmatch_compat(pattern, subject, flags), want.answer)
            << describe(pattern, subject, static_cast<unsigned>(flags))
            << (want.glibc_differs ? " (glibc differs)" : "");
    }
    std::printf("%llu cases, %llu where glibc contradicts itself and the sound answer is taken\n", cases, differing);
}

TEST(Dialect, CompiledAgreesWithGlibcOnRandomCasesOfEveryFlagCombination) {
    const unsigned long long cases = glob_cases::case_count(100000);
    glob_cases::Generator gen(1301);
    for (unsigned long long i = 0; i < cases; ++i) {
        const int fnm = glob_cases::fnmatch_flags(static_cast<unsigned>(i % 32));
        const std::string pattern = gen.pattern();
        const std::string subject = gen.subject(pattern);
        const Owed want = owed(pattern, subject, fnm);
        ASSERT_EQ(compiled(pattern, subject, dialect_flags(fnm)), want.answer)
            << describe(pattern, subject, dialect_flags(fnm)) << (want.glibc_differs ? " (glibc differs)" : "");
    }
}

// Every combination of the seven flags, GLOBSTAR and the compiled form's
// own CLASSES-off and ESCAPE-off among them, against the reference; now and
// then with NUL bytes, which the sized form takes as ordinary bytes.
TEST(Dialect, CompiledAgreesWithTheReferenceOnEveryFlagCombination) {
    const unsigned long long cases = glob_cases::case_count(100000);
    glob_cases::Generator gen(1302);
    for (unsigned long long i = 0; i < cases; ++i) {
        const unsigned flags = static_cast<unsigned>(i % 128);
        std::string pattern = gen.pattern();
        std::string subject = gen.subject(pattern);
        if (gen.next(16) == 0) {
            if (!pattern.empty())
                pattern[gen.next(static_cast<unsigned>(pattern.size()))] = '\0';
            if (!subject.empty() && gen.next(2) == 0)
                subject[gen.next(static_cast<unsigned>(subject.size()))] = '\0';
        }
        ASSERT_EQ(compiled(pattern, subject, flags), ref::match(subject, pattern, flags, matcher_quirks))
            << describe(pattern, subject, flags);
    }
}

// Long patterns of well-formed pieces against long subjects, where glibc is
// the only reference fast enough. The pieces leave out what glibc gets
// wrong: a '?' right after a star, an escaped '/'.
TEST(Dialect, LongCasesAgreeWithGlibc) {
    const char *const pieces[] = {"*",     "*", "?", "a",   "b",   "ab",  "[a-c]", "[!a]", "[[:alpha:]]",
                                  "[]b-]", ".", "/", "\\*", "\\a", "[.]", "B",     "[^b]", "*a*"};
    glob_cases::Generator gen(1303);
    const unsigned long long cases = glob_cases::case_count(100000) / 50;
    for (unsigned long long i = 0; i < cases; ++i) {
        const int fnm = glob_cases::fnmatch_flags(static_cast<unsigned>(i % 32)) & ~FNM_NOESCAPE;
        std::string pattern;
        for (unsigned k = gen.next(120); k > 0; --k) {
            const std::string piece = pieces[gen.next(sizeof pieces / sizeof *pieces)];
            if (piece == "?" && !pattern.empty() && pattern.back() == '*')
                continue;
            pattern += piece;
        }
        std::string subject = gen.subject(pattern);
        for (unsigned k = gen.next(3); k > 0; --k)
            subject += subject; // longer runs for the stars to take
        const int want = fnmatch(pattern.c_str(), subject.c_str(), fnm) == 0 ? 1 : 0;
        ASSERT_EQ(fnmatch_compat(pattern, subject, fnm), want)
            << describe(pattern, subject, static_cast<unsigned>(fnm));
        ASSERT_EQ(compiled(pattern, subject, dialect_flags(fnm)), want)
            << describe(pattern, subject, dialect_flags(fnm));
    }
}

// Patterns of many '[' that no ']' closes, and of ']' that an escape, a
// class, "[=c=]" or "[.c.]" takes, where a reading of one '[' learns from
// the reading of an earlier one that it reaches the end (dialect/
// bracket_reader.h): the answers owed, under every flag combination.
TEST(Dialect, UnclosedBracketsAgreeWithGlibc) {
    const char *const pieces[] = {"[",  "[",  "]",  "\\", "\\]", "!",  "^", "-", "a",         "b", "*", "?",
                                  "[:", ":]", "[=", "=]", "[.",  ".]", ":", "=", "[:alpha:]", "/", ".", "a-"};
    glob_cases::Generator gen(1304);
    const unsigned long long cases = glob_cases::case_count(100000) / 5;
    for (unsigned long long i = 0; i < cases; ++i) {
        const int fnm = glob_cases::fnmatch_flags(static_cast<unsigned>(i % 32));
        std::string pattern;
        for (unsigned k = 1 + gen.next(24); k > 0; --k)
            pattern += pieces[gen.next(sizeof pieces / sizeof *pieces)];
        const std::string subject = gen.subject(pattern);
        const Owed want = owed(pattern, subject, fnm);
        ASSERT_EQ(fnmatch_compat(pattern, subject, fnm), want.answer)
            << describe(pattern, subject, static_cast<unsigned>(fnm));
        const unsigned flags = dialect_flags(fnm) | (i % 3 == 0 ? STRMATCH_GLOBSTAR : 0u);
        ASSERT_EQ(compiled(pattern, subject, flags), ref::match(subject, pattern, flags, matcher_quirks))
            << describe(pattern, subject, flags);
    }
}

// The shapes that strmatch_fnmatch and the compiled form decide before the
// general match ("x*", "*x*", "*x", a head then "*x*"), with elements of
// every kind (bracket expressions of one to five ranges, negated, folded,
// malformed, holding '/' or '.'), on subjects whose member sits at each end
// of a vector block or nowhere, under every flag combination.
TEST(Dialect, ShortcutShapesAgreeWithGlibc) {
    const char *const elements[] = {
        "a",           "A",     "?",     ".",   "/",   "[0-9]", "[!.]", "[ch]", "[CH]", "[a-cx-z]", "[a-bd-ef-gh-ij-k]",
        "[[:digit:]]", "[/]",   "[.-0]", "\\*", "\\/", "\\",    "[",    "[a",   "[]a]", "[!]a]",    "[z-a]",
        "[^a-c]",      "[A-Z]", "[!a-z]"};
    const char *const shapes[] = {"*%*",
                                  "**%***",
                                  "*%",
                                  "%*",
                                  "%",
                                  "ab*%*",
                                  "x/*%*",
                                  "*.%",
                                  "*/%",
                                  "*%/x",
                                  "*%x*",
                                  "?*%*",
                                  "[ab]*%",
                                  "%**",
                                  "*/*%",
                                  "%/*/%",
                                  "*%.%",
                                  "*/%/*",
                                  "*%qqqqqqqqqqqqqqqq%"};
    std::vector<std::string> subjects = {"",      ".",    "a",      "A",      "/",       "a/b",   ".a",    "x0",
                                         "a/.b",  "0/a",  "ab0",    "x/0",    "x/.0",    "ab/c0", "abc.h", "a.C",
                                         "x.h",   "[",    "[a",     "\\",     "*",       "]",     "!",     "b/x",
                                         "x/0/x", ".a/b", "x/.a/b", "a/.b/c", "a/b/c.h", "[/x"};
    for (std::size_t n : {7u, 8u, 15u, 16u, 17u, 31u, 32u, 33u, 40u}) {
        const std::string filler(n, 'q');
        subjects.push_back(filler);
        subjects.push_back(filler + "0");
        subjects.push_back("0" + filler);
        subjects.push_back(filler + "/0");
        subjects.push_back(filler.substr(0, n / 2) + "h" + filler.substr(n / 2));
        subjects.push_back("ab" + filler + ".c");
    }
    for (const char *shape : shapes) {
        for (const char *element : elements) {
            std::string pattern = shape;
            pattern.replace(pattern.find('%'), 1, element);
            for (const std::string &subject : subjects) {
                for (unsigned combination = 0; combination < 32; ++combination) {
                    const int fnm = glob_cases::fnmatch_flags(combination);
                    const int want = owed(pattern, subject, fnm).answer;
                    ASSERT_EQ(fnmatch_compat(pattern, subject, fnm), want)
                        << describe(pattern, subject, static_cast<unsigned>(fnm));
                    ASSERT_EQ(compiled(pattern, subject, dialect_flags(fnm)), want)
                        << describe(pattern, subject, dialect_flags(fnm));
                }
            }
        }
    }
}

TEST(Dialect, GlibcChoices) {
    for (const glob_cases::Choice &c : glob_cases::glibc_choices) {
        const std::string what = describe(c.pattern, c.subject, static_cast<unsigned>(c.fnm_flags));
        EXPECT_EQ(fnmatch_compat(c.pattern, c.subject, c.fnm_flags), c.match ? 1 : 0) << what;
        EXPECT_EQ(compiled(c.pattern, c.subject, dialect_flags(c.fnm_flags)), c.match ? 1 : 0) << what;
    }
}

TEST(Dialect, WhereGlibcContradictsItself) {
    for (const glob_cases::Inconsistency &c : glob_cases::glibc_inconsistencies) {
        const std::string what = describe(c.pattern, c.subject, static_cast<unsigned>(c.fnm_flags));
        const int want = (matcher_quirks & c.quirk) != 0 ? c.glibc : c.sound;
        EXPECT_EQ(fnmatch_compat(c.pattern, c.subject, c.fnm_flags), want) << what;
        EXPECT_EQ(compiled(c.pattern, c.subject, dialect_flags(c.fnm_flags)), want) << what;
    }
    // glibc's class-name cap (quirk 7)
    const std::string long_run = "[[:" + std::string(ref::glibc_name_limit, 'a') + "]";
    const int capped = (matcher_quirks & ref::name_cap) != 0;
    EXPECT_EQ(fnmatch_compat(long_run, "a", 0), capped ? 0 : 1);
    EXPECT_EQ(compiled(long_run, "a", dialect_flags(0)), capped ? 0 : 1);
    EXPECT_EQ(compiled(long_run, "b", dialect_flags(0)), 0);
}

TEST(Dialect, Globstar) {
    for (const glob_cases::Globstar &c : glob_cases::globstar_cases) {
        const unsigned flags = c.flags | STRMATCH_GLOBSTAR;
        EXPECT_EQ(compiled(c.pattern, c.subject, flags), c.match ? 1 : 0) << describe(c.pattern, c.subject, flags);
        // PATHNAME spelled out or not: GLOBSTAR implies it
        EXPECT_EQ(compiled(c.pattern, c.subject, flags | STRMATCH_PATHNAME), c.match ? 1 : 0)
            << describe(c.pattern, c.subject, flags);
    }
}

// Many globstars and components, beyond what the tables hold: against the
// reference, on subjects made of the pattern's own components.
TEST(Dialect, GlobstarOnRandomPaths) {
    const char *const components[] = {"**", "**", "a", "b", "*", "?", ".a", "*.o", "[ab]", "", "x*", "\\*"};
    glob_cases::Generator gen(1304);
    const unsigned long long cases = glob_cases::case_count(100000) / 4;
    for (unsigned long long i = 0; i < cases; ++i) {
        const unsigned flags =
            STRMATCH_GLOBSTAR | (static_cast<unsigned>(i) & (STRMATCH_ICASE | STRMATCH_CLASSES | STRMATCH_ESCAPE |
                                                             STRMATCH_PERIOD | STRMATCH_LEADING_DIR));
        std::string pattern, subject;
        for (unsigned k = 1 + gen.next(5); k > 0; --k)
            pattern += std::string(pattern.empty() && gen.next(2) ? "" : "/") + components[gen.next(12)];
        if (!pattern.empty() && pattern[0] == '/' && gen.next(2))
            pattern.erase(0, 1);
        for (unsigned k = gen.next(6); k > 0; --k) {
            subject += '/';
            subject += "ab.xo*"[gen.next(6)];
            if (gen.next(2))
                subject += 'o';
        }
        if (!subject.empty() && gen.next(2))
            subject.erase(0, 1);
        ASSERT_EQ(compiled(pattern, subject, flags), ref::match(subject, pattern, flags, matcher_quirks))
            << describe(pattern, subject, flags);
    }
}

TEST(Dialect, FlagsOutsideTheDialectAreRefused) {
    EXPECT_EQ(strmatch_fnmatch("a", "a", FNM_EXTMATCH), -1);
    EXPECT_EQ(strmatch_fnmatch("a", "a", FNM_EXTMATCH | FNM_PATHNAME), -1);
    EXPECT_EQ(strmatch_fnmatch("a", "a", 1 << 6), -1);
    EXPECT_EQ(strmatch_fnmatch("a", "a", 1 << 30), -1);
    EXPECT_EQ(strmatch_fnmatch("a", "a", -1), -1);
    EXPECT_EQ(strmatch_fnmatch("a", "a", FNM_PATHNAME | FNM_NOESCAPE | FNM_PERIOD | FNM_LEADING_DIR | FNM_CASEFOLD), 0);
    EXPECT_EQ(strmatch_fnmatch("a", "b", 0), FNM_NOMATCH);
    strmatch_pattern c;
    EXPECT_EQ(strmatch_compile(&c, "a", 1, 0x100u), -1);
    EXPECT_EQ(strmatch_exec(&c, "a", 1), 0);
    EXPECT_EQ(strmatch_compile(&c, "a", 1, 0x7fu), 0);
    EXPECT_EQ(strmatch_exec(&c, "a", 1), 1);
}

// A string whose last byte (its NUL, for the terminated form) is the last
// readable byte before a page that cannot be read.
class AtPageEnd {
  public:
    AtPageEnd(std::string_view s, bool terminated) {
        page_ = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        const std::size_t size = s.size() + (terminated ? 1 : 0);
        pages_ = (size + page_ - 1) / page_ + 1;
        map_ = mmap(nullptr, pages_ * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (map_ == MAP_FAILED)
            std::abort();
        char *guard = static_cast<char *>(map_) + (pages_ - 1) * page_;
        data_ = guard - size;
        if (!s.empty())
            std::memcpy(data_, s.data(), s.size());
        if (terminated)
            data_[s.size()] = '\0';
        if (mprotect(guard, page_, PROT_NONE) != 0)
            std::abort();
    }
    AtPageEnd(const AtPageEnd &) = delete;
    AtPageEnd &operator=(const AtPageEnd &) = delete;
    ~AtPageEnd() { munmap(map_, pages_ * page_); }
    const char *data() const { return data_; }

  private:
    std::size_t page_ = 0, pages_ = 0;
    void *map_ = nullptr;
    char *data_ = nullptr;
};

TEST(Dialect, ReadsNothingPastTheStrings) {
    glob_cases::Generator gen(1305);
    for (unsigned i = 0; i < 3000; ++i) {
        const int fnm = glob_cases::fnmatch_flags(i % 32);
        const std::string pattern = gen.pattern();
        const std::string subject = gen.subject(pattern);
        const int want = ref::match(subject, pattern, dialect_flags(fnm), matcher_quirks);
        {
            const AtPageEnd p(pattern, true), s(subject, true);
            const int r = strmatch_fnmatch(p.data(), s.data(), fnm);
            ASSERT_EQ(r == 0 ? 1 : 0, want) << describe(pattern, subject, static_cast<unsigned>(fnm));
        }
        const unsigned flags = i % 128;
        const AtPageEnd p(pattern, false), s(subject, false);
        strmatch_pattern c;
        ASSERT_EQ(strmatch_compile(&c, p.data(), pattern.size(), flags), 0);
        ASSERT_EQ(strmatch_exec(&c, s.data(), subject.size()), ref::match(subject, pattern, flags, matcher_quirks))
            << describe(pattern, subject, flags);
    }
}

} // namespace
