// The glob reference against glibc's fnmatch in the C locale: its model of
// glibc must give glibc's answer on every case, its sound mode must part
// from that model only on the listed inconsistencies, and the tables of
// glibc's choices and of globstar cases hold. This test needs no matcher,
// so that the reference can be trusted before the matcher is checked by it.
#include "glob_cases.h"
#include "reference/c_locale.h"
#include "reference/glob_reference.h"

#include <gtest/gtest.h>

#include <fnmatch.h>
#include <string>

namespace {

namespace ref = glob_reference;
using glob_cases::dialect_flags;

bool glibc(const std::string &pattern, const std::string &subject, int flags) {
    return fnmatch(pattern.c_str(), subject.c_str(), flags) == 0;
}

std::string describe(const std::string &pattern, const std::string &subject, int flags) {
    return "pattern '" + pattern + "' subject '" + subject + "' fnmatch flags " + std::to_string(flags);
}

TEST(GlobReference, ModelsGlibcOnRandomCasesOfEveryFlagCombination) {
    const unsigned long long cases = glob_cases::case_count(200000);
    glob_cases::Generator gen(20261224);
    unsigned long long matches = 0, inconsistent = 0;
    for (unsigned long long i = 0; i < cases; ++i) {
        const int flags = glob_cases::fnmatch_flags(static_cast<unsigned>(i % 32));
        const std::string pattern = gen.pattern();
        const std::string subject = gen.subject(pattern);
        const bool want = glibc(pattern, subject, flags);
        const int model = ref::match(subject, pattern, dialect_flags(flags), ref::glibc);
        ASSERT_EQ(model, want ? 1 : 0) << describe(pattern, subject, flags);
        matches += want;
        inconsistent += ref::match(subject, pattern, dialect_flags(flags), ref::sound) != model;
    }
    // Both outcomes must be common for the comparison to mean anything.
    EXPECT_GT(matches, cases / 20);
    EXPECT_LT(matches, cases - cases / 20);
    std::printf("%llu cases, %llu matches, %llu where glibc's inconsistencies apply\n", cases, matches, inconsistent);
}

TEST(GlobReference, GlibcChoices) {
    for (const glob_cases::Choice &c : glob_cases::glibc_choices) {
        const std::string what = describe(c.pattern, c.subject, c.fnm_flags);
        EXPECT_EQ(glibc(c.pattern, c.subject, c.fnm_flags), c.match) << what;
        EXPECT_EQ(ref::match(c.subject, c.pattern, dialect_flags(c.fnm_flags), ref::glibc), c.match) << what;
        EXPECT_EQ(ref::match(c.subject, c.pattern, dialect_flags(c.fnm_flags), ref::sound), c.match) << what;
    }
}

TEST(GlobReference, GlibcInconsistenciesAndTheirSoundAnswers) {
    for (const glob_cases::Inconsistency &c : glob_cases::glibc_inconsistencies) {
        const std::string what = describe(c.pattern, c.subject, c.fnm_flags);
        EXPECT_NE(c.glibc, c.sound) << what;
        EXPECT_EQ(glibc(c.pattern, c.subject, c.fnm_flags), c.glibc) << what;
        EXPECT_EQ(ref::match(c.subject, c.pattern, dialect_flags(c.fnm_flags), ref::glibc), c.glibc) << what;
        EXPECT_EQ(ref::match(c.subject, c.pattern, dialect_flags(c.fnm_flags), ref::sound), c.sound) << what;
    }
}

// A long run of letters after "[:": glibc gives up at 2048 of them (quirk 7),
// the sound reading has no limit.
TEST(GlobReference, LongClassNames) {
    for (const std::size_t len : {255u, 2046u, 2047u, 2048u, 5000u}) {
        const std::string letters(len, 'a');
        const std::string not_a_class = "[[:" + letters + "]";     // '[', ':' and 'a' members
        const std::string skipped = "[b[:" + letters + "]";        // the same after a member
        const std::string unknown_class = "[[:" + letters + ":]]"; // a name, but no class
        for (const std::string subject : {"a", ":", "b"}) {
            const std::string what = std::to_string(len) + " " + subject;
            const bool model = ref::match(subject, not_a_class, dialect_flags(0), ref::glibc) == 1;
            EXPECT_EQ(glibc(not_a_class, subject, 0), model) << what;
            EXPECT_EQ(model, len < ref::glibc_name_limit && subject != "b") << what;
            EXPECT_EQ(ref::match(subject, not_a_class, dialect_flags(0)), subject != "b" ? 1 : 0) << what;
            const bool skip_model = ref::match(subject, skipped, dialect_flags(0), ref::glibc) == 1;
            EXPECT_EQ(glibc(skipped, subject, 0), skip_model) << what;
            EXPECT_EQ(ref::match(subject, skipped, dialect_flags(0)), 1) << what;
            EXPECT_FALSE(glibc(unknown_class, subject, 0)) << what;
            EXPECT_EQ(ref::match(subject, unknown_class, dialect_flags(0)), 0) << what;
        }
    }
}

TEST(GlobReference, Globstar) {
    for (const glob_cases::Globstar &c : glob_cases::globstar_cases)
        EXPECT_EQ(ref::match(c.subject, c.pattern, c.flags | ref::GLOBSTAR), c.match ? 1 : 0)
            << "pattern '" << c.pattern << "' subject '" << c.subject << "' flags " << c.flags;
}

// Without a component that is exactly "**", GLOBSTAR is PATHNAME: the
// component reading and the whole-pattern reading agree.
TEST(GlobReference, GlobstarWithoutGlobstarsIsPathname) {
    const unsigned long long cases = glob_cases::case_count(200000);
    glob_cases::Generator gen(4242);
    for (unsigned long long i = 0; i < cases; ++i) {
        const unsigned flags = (static_cast<unsigned>(i) & (ref::ALL_FLAGS & ~ref::GLOBSTAR)) | ref::PATHNAME;
        const std::string pattern = gen.pattern();
        const std::string subject = gen.subject(pattern);
        // Skip the patterns with a "**" component (an escaped '/' separates too).
        std::string wrapped = "/" + pattern + "/";
        for (std::size_t at; (at = wrapped.find("\\/")) != std::string::npos;)
            wrapped.replace(at, 2, "/");
        if (wrapped.find("/**/") != std::string::npos)
            continue;
        ASSERT_EQ(ref::match(subject, pattern, flags | ref::GLOBSTAR), ref::match(subject, pattern, flags))
            << "pattern '" << pattern << "' subject '" << subject << "' flags " << flags;
    }
}

TEST(GlobReference, UnknownFlagsAreRefused) {
    EXPECT_EQ(ref::match("a", "a", 0x80u), -1);
    EXPECT_EQ(ref::match("a", "a", ref::ALL_FLAGS), 1);
}

} // namespace
