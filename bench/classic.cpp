/*
 * Matches a whole NUL-terminated string against a '*' and '?' pattern in one loop, instantiated
 * once for exact bytes and once with ASCII letters folded.
 */
#include "classic.h"

namespace {

unsigned char upper(unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c; }

template <bool Fold> bool same(char a, char b) {
    const auto x = static_cast<unsigned char>(a);
    const auto y = static_cast<unsigned char>(b);
    return Fold ? upper(x) == upper(y) : x == y;
}

template <bool Fold> int run(const char *s, const char *p) {
    const char *star = nullptr;
    const char *resume = nullptr;
    while (*s != '\0') {
        if (*p == '*') {
            star = ++p;
            resume = s;
        } else if (*p == '?' || (*p != '\0' && same<Fold>(*p, *s))) {
            ++s;
            ++p;
        } else if (star != nullptr) {
            // With "aab" and "*ab", 'b' fails on the second 'a', so p returns to 'a' and s
            // restarts at index 1.
            p = star;
            s = ++resume;
        } else {
            return 0;
        }
    }
    // Stars left over match the empty rest, so "a**" accepts "a".
    while (*p == '*')
        ++p;
    return *p == '\0';
}

} // namespace

int classic_match(const char *subject, const char *pattern) { return run<false>(subject, pattern); }
int classic_matchi(const char *subject, const char *pattern) { return run<true>(subject, pattern); }
