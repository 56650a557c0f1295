// The locale that glibc's fnmatch is compared in: the C locale, with
// POSIXLY_CORRECT unset, as a test environment that a test program sets up
// by including this header once.
#ifndef STRMATCH_TESTS_REFERENCE_C_LOCALE_H
#define STRMATCH_TESTS_REFERENCE_C_LOCALE_H

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

namespace c_locale {

// glibc reads POSIXLY_CORRECT once, at its first call; set, it would make '^'
// an ordinary byte after '['.
class CLocale : public ::testing::Environment {
  public:
    void SetUp() override {
        unsetenv("POSIXLY_CORRECT");
        std::setlocale(LC_ALL, "C");
    }
};

inline const ::testing::Environment *const environment = ::testing::AddGlobalTestEnvironment(new CLocale);

} // namespace c_locale

#endif
