// libFuzzer target. Each input is read two ways:
// - as a subject and a pattern separated by the first NUL byte (a second NUL
//   ends the pattern), for the NUL-terminated functions;
// - as a first byte that chooses where the rest splits into a subject and a
//   pattern, both of which may hold NUL bytes, for the sized functions, the
//   compiled form and the C++ interface.
// Every answer is checked against the table reference, which is exact for
// any number of stars and takes lengths; the strings are exact-size heap
// copies, so a read past a terminator or a length is reported.

#include "heap_string.h"
#include "match.h"
#include "match.hpp"
#include "table_reference.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

void require(bool ok, const char *what) {
    if (!ok) {
        std::fprintf(stderr, "strmatch fuzz: %s\n", what);
        std::abort();
    }
}

void check_terminated(std::string_view input) {
    const std::size_t split = input.find('\0');
    const std::string subject(input.substr(0, split));
    std::string pattern = split != std::string_view::npos ? std::string(input.substr(split + 1)) : std::string();
    pattern.resize(std::strlen(pattern.c_str()));

    const HeapString s(subject);
    const HeapString p(pattern);
    require(strmatch(s.get(), p.get()) == table::strmatch(subject, pattern), "strmatch differs from the reference");
    require(strmatchi(s.get(), p.get()) == table::strmatchi(subject, pattern), "strmatchi differs from the reference");
}

int compiled_match(std::string_view subject, const HeapBytes &pattern, unsigned flags) {
    strmatch_pattern compiled;
    require(strmatch_compile(&compiled, pattern.data(), pattern.size(), flags) == 0, "strmatch_compile failed");
    const HeapBytes s(subject);
    return strmatch_exec(&compiled, s.data(), s.size());
}

void check_sized(std::string_view input) {
    if (input.empty())
        return;
    const std::size_t rest = input.size() - 1;
    const std::size_t split = rest * static_cast<unsigned char>(input[0]) / 255;
    const std::string_view subject = input.substr(1, split);
    const std::string_view pattern = input.substr(1 + split);
    const int exact = table::strmatch(subject, pattern);
    const int folded = table::strmatchi(subject, pattern);

    const HeapBytes s(subject);
    const HeapBytes p(pattern);
    require(strnmatch(s.data(), s.size(), p.data(), p.size()) == exact, "strnmatch differs from the reference");
    require(strnmatchi(s.data(), s.size(), p.data(), p.size()) == folded, "strnmatchi differs from the reference");
    require(compiled_match(subject, p, 0) == exact, "strmatch_exec differs from the reference");
    require(compiled_match(subject, p, STRMATCH_ICASE) == folded,
            "strmatch_exec with STRMATCH_ICASE differs from the reference");
    require(wildcard::match(s.view(), p.view()) == (exact == 1), "wildcard::match differs from the reference");
    require(wildcard::pattern(p.view(), true)(s.view()) == (folded == 1),
            "wildcard::pattern differs from the reference");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    check_terminated(input);
    check_sized(input);
    return 0;
}
