// How much of their random and exhaustive parts the tests run. Under an
// emulator (the cross builds run their tests under qemu-user) a test costs
// many times what it does natively; STRMATCH_TEST_SCALE=N there runs about
// one round (or exhaustive case) in N, at least one, so that every test
// still runs. Unset, or not a number above 1, it runs everything.
#ifndef STRMATCH_TESTS_SCALE_H
#define STRMATCH_TESTS_SCALE_H

#include <cstddef>
#include <cstdlib>

inline std::size_t test_scale() {
    const char *value = std::getenv("STRMATCH_TEST_SCALE");
    if (value == nullptr)
        return 1;
    const long n = std::strtol(value, nullptr, 10);
    return n > 1 ? static_cast<std::size_t>(n) : 1;
}

// `rounds` of a random test, scaled down.
inline int scaled(int rounds) {
    const int n = rounds / static_cast<int>(test_scale());
    return n > 0 ? n : 1;
}

#endif
