// What the sized, compiled and C++ entry points promise beyond the answers
// that the equivalence tests check: null pointers with length 0, the flags
// check, the compiled form's independence from the subject, and a C++
// pattern that outlives the string it was made from.
#include <strmatch/match.h>
#include <strmatch/match.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

TEST(Sized, NullPointerWithLengthZeroIsTheEmptyString) {
    EXPECT_EQ(strnmatch(nullptr, 0, nullptr, 0), 1);
    EXPECT_EQ(strnmatchi(nullptr, 0, "*", 1), 1);
    EXPECT_EQ(strnmatch(nullptr, 0, "?", 1), 0);
    EXPECT_EQ(strnmatch("a", 1, nullptr, 0), 0);
    strmatch_pattern empty;
    ASSERT_EQ(strmatch_compile(&empty, nullptr, 0, 0), 0);
    EXPECT_EQ(strmatch_exec(&empty, nullptr, 0), 1);
    EXPECT_EQ(strmatch_exec(&empty, "a", 1), 0);
}

// The lengths bound the strings, not a NUL: a prefix of a longer buffer is a
// string of its own.
TEST(Sized, LengthsCutLongerBuffers) {
    const char *path = "src/match.cpp";
    EXPECT_EQ(strnmatch(path, 3, "s?c", 3), 1);
    EXPECT_EQ(strnmatch(path, 3, "*.cpp", 5), 0);
    EXPECT_EQ(strnmatch(path, 13, "*.cpp*", 5), 1); // the pattern is "*.cpp"
    EXPECT_EQ(strnmatchi(path, 4, "SRC/", 4), 1);
}

TEST(Compiled, UnknownFlagsAreRefusedAndLeaveThePatternUnusable) {
    for (unsigned flags : {0x100u, 0x200u, 0x80000000u, STRMATCH_ICASE | 0x100u, STRMATCH_BRACES | 0x200u}) {
        strmatch_pattern compiled;
        EXPECT_EQ(strmatch_compile(&compiled, "*", 1, flags), -1) << flags;
        EXPECT_EQ(strmatch_exec(&compiled, "", 0), 0) << flags;
        EXPECT_EQ(strmatch_exec(&compiled, "abc", 3), 0) << flags;
    }
}

// A compiled form holds only a reference to the pattern: a copy of the
// struct works as the original does, and compiling over an old form
// replaces it whole.
TEST(Compiled, CopiesAndRecompiles) {
    const std::string pattern = "*.tar.gz";
    strmatch_pattern compiled;
    ASSERT_EQ(strmatch_compile(&compiled, pattern.data(), pattern.size(), STRMATCH_ICASE), 0);
    const strmatch_pattern copy = compiled;
    EXPECT_EQ(strmatch_exec(&copy, "A.TAR.GZ", 8), 1);
    ASSERT_EQ(strmatch_compile(&compiled, "a*", 2, 0), 0);
    EXPECT_EQ(strmatch_exec(&compiled, "A.TAR.GZ", 8), 0);
    EXPECT_EQ(strmatch_exec(&compiled, "a.tar", 5), 1);
}

std::vector<std::string> names() {
    return {"README.md", "match.cpp", "match.h", "match.hpp", "notes.txt", "Makefile", "main.CPP"};
}

// Patterns short enough to live inside a std::string and long enough not
// to: the copy of the first moves with the object.
const char *const kCxxPatterns[] = {"*.cpp", "m***************************.cpp"};

TEST(Cxx, PatternOutlivesTheStringItWasMadeFrom) {
    for (const char *text : kCxxPatterns) {
        auto make = [&] {
            std::string temporary(text);
            wildcard::pattern p(temporary, true);
            temporary.assign(temporary.size(), 'x'); // the caller's bytes change...
            return p;                                // ...and go away
        };
        const wildcard::pattern p = make();
        EXPECT_TRUE(p.matches("main.CPP")) << text;
        EXPECT_FALSE(p.matches("main.c")) << text;
    }
}

TEST(Cxx, CopiesAndMovesAreIndependentPatterns) {
    for (const char *text : kCxxPatterns) {
        wildcard::pattern original{std::string(text)};
        wildcard::pattern copied(original);
        wildcard::pattern moved(std::move(original));
        EXPECT_TRUE(copied("match.cpp")) << text;
        EXPECT_TRUE(moved("match.cpp")) << text;
        EXPECT_FALSE(moved("main.CPP")) << text;

        wildcard::pattern assigned("?");
        EXPECT_TRUE(assigned("x"));
        assigned = copied;
        EXPECT_TRUE(assigned("match.cpp")) << text;
        wildcard::pattern move_assigned("?");
        move_assigned = std::move(copied);
        EXPECT_TRUE(move_assigned("match.cpp")) << text;
        EXPECT_FALSE(move_assigned("x")) << text;
        assigned = wildcard::pattern("x*", true);
        EXPECT_TRUE(assigned("X1"));
        std::vector<wildcard::pattern> grown; // reallocation moves the patterns
        for (int i = 0; i < 20; ++i)
            grown.emplace_back(text);
        for (const wildcard::pattern &p : grown)
            EXPECT_TRUE(p("match.cpp")) << text;
    }
}

TEST(Cxx, PatternIsAPredicateForTheStandardAlgorithms) {
    const std::vector<std::string> files = names();
    EXPECT_EQ(std::count_if(files.begin(), files.end(), wildcard::pattern("match.*")), 3);
    EXPECT_EQ(std::count_if(files.begin(), files.end(), wildcard::pattern("*.cpp", true)), 2);
    EXPECT_EQ(std::find_if(files.begin(), files.end(), wildcard::pattern("*.txt")) - files.begin(), 4);
}

TEST(Cxx, ViewsMayHoldNul) {
    using namespace std::string_literals;
    EXPECT_TRUE(wildcard::match("a\0b"s, "a?b"));
    EXPECT_TRUE(wildcard::match("a\0b"s, "a\0b"s));
    EXPECT_FALSE(wildcard::match("a\0b"s, "a")); // the pattern "a" ends at its NUL
    EXPECT_TRUE(wildcard::match_icase("A\0B"s, "*\0b"s));
    EXPECT_TRUE(wildcard::pattern("*\0*"s)("x\0"s));
    EXPECT_FALSE(wildcard::pattern("*\0*"s)("x0"));
}

// A default-constructed pattern is the empty pattern: the empty subject and
// nothing else, even where a wildcard-only pattern would match more; once
// assigned, it is the assigned pattern.
TEST(Cxx, DefaultPatternIsTheEmptyPattern) {
    const wildcard::pattern empty;
    EXPECT_TRUE(empty.matches(""));
    for (std::string_view subject : {std::string_view("a"), std::string_view("*"), std::string_view("\0", 1)})
        EXPECT_FALSE(empty(subject)) << subject;
    EXPECT_EQ(empty.text(), "");
    EXPECT_FALSE(empty.icase());

    std::vector<wildcard::pattern> slots(3); // default-constructed in place
    slots[1] = wildcard::pattern("*.C", true);
    EXPECT_TRUE(slots[1]("main.c"));
    EXPECT_FALSE(slots[0]("main.c"));
    EXPECT_TRUE(slots[2](""));
}

// The text and the folding read back as given, through copies and moves, and
// the text is the pattern's own copy, NUL bytes included.
TEST(Cxx, PatternReadsBackItsTextAndFolding) {
    using namespace std::string_literals;
    for (const std::string &text : {"*.cpp"s, ""s, "a\0*"s, std::string(300, '?')}) {
        for (bool icase : {false, true}) {
            std::string source = text;
            const wildcard::pattern p(source, icase);
            source.assign(source.size(), 'x');
            EXPECT_EQ(p.text(), text);
            EXPECT_NE(p.text().data(), source.data());
            EXPECT_EQ(p.icase(), icase);
            wildcard::pattern copy(p);
            EXPECT_EQ(copy.text(), text);
            EXPECT_EQ(copy.icase(), icase);
            const wildcard::pattern moved(std::move(copy));
            EXPECT_EQ(moved.text(), text);
            EXPECT_EQ(moved.icase(), icase);
            wildcard::pattern assigned;
            assigned = moved;
            EXPECT_EQ(assigned.text(), text);
            EXPECT_EQ(assigned.icase(), icase);
        }
    }
}

// The struct's size and alignment are part of the ABI: the same in every
// language mode (the header test checks C89 and C++98 against these).
static_assert(sizeof(strmatch_pattern) == 256, "strmatch_pattern keeps its size");
union widest {
    void *pointer;
    unsigned long long integer;
};
static_assert(alignof(strmatch_pattern) == alignof(widest), "strmatch_pattern keeps its alignment");

static_assert(std::is_nothrow_default_constructible<wildcard::pattern>::value, "the empty pattern needs no memory");
static_assert(noexcept(wildcard::match("", "")), "matching does not throw");
static_assert(noexcept(std::declval<const wildcard::pattern &>()("")), "matching does not throw");
static_assert(std::is_nothrow_move_constructible<wildcard::pattern>::value, "moves do not throw");

} // namespace
