// libFuzzer target: the input is a subject and a pattern, separated by the
// first NUL byte (a second NUL ends the pattern). Every input checks that
// each function answers 0 or 1 and that a case-sensitive match is also a
// case-insensitive one; inputs small enough for the literal, recursive
// procedure are checked against it as well.

#include "heap_string.h"
#include "match.h"
#include "oracle.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::size_t star_runs(const std::string &pattern) {
    std::size_t runs = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i)
        if (pattern[i] == '*' && (i == 0 || pattern[i - 1] != '*'))
            ++runs;
    return runs;
}

// The reference is exponential in the star runs: keep its inputs small.
bool small_enough_for_reference(const std::string &subject, const std::string &pattern) {
    return star_runs(pattern) <= 3 && subject.size() <= 96 && pattern.size() <= 96;
}

void require(bool ok, const char *what) {
    if (!ok) {
        std::fprintf(stderr, "strmatch fuzz: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const char *begin = reinterpret_cast<const char *>(data);
    const char *end = begin + size;
    const char *split = static_cast<const char *>(std::memchr(begin, '\0', size));
    const std::string subject(begin, split != nullptr ? split : end);
    std::string pattern = split != nullptr ? std::string(split + 1, end) : std::string();
    pattern.resize(std::strlen(pattern.c_str()));

    const HeapString s(subject);
    const HeapString p(pattern);
    const int exact = strmatch(s.get(), p.get());
    const int folded = strmatchi(s.get(), p.get());
    require(exact == 0 || exact == 1, "strmatch returned neither 0 nor 1");
    require(folded == 0 || folded == 1, "strmatchi returned neither 0 nor 1");
    require(exact == 0 || folded == 1, "strmatch matched but strmatchi did not");
    if (small_enough_for_reference(subject, pattern)) {
        require(exact == oracle::strmatch(s.get(), p.get()), "strmatch differs from the reference");
        require(folded == oracle::strmatchi(s.get(), p.get()), "strmatchi differs from the reference");
    }
    return 0;
}
