// strmatch STR1 STR2: prints whether the subject STR1 matches the wildcard
// pattern STR2, case-sensitively and then ASCII-case-insensitively.

#include <strmatch/match.h>

#include <cstdio>

#include "tool/finish_output.h"

namespace {

constexpr int kExitMatched = 0;
constexpr int kExitWriteError = 1;
constexpr int kExitUsage = 2;

// A program may be started with an empty argument vector, or with an empty
// name; the usage text still needs a name to show.
const char *program_name(int argc, char **argv) {
    if (argc < 1 || argv[0] == nullptr || argv[0][0] == '\0')
        return "strmatch";
    return argv[0];
}

int finish(int status) { return finish_output("strmatch", status, kExitWriteError); }

} // namespace

int main(int argc, char **argv) {
    if (argc < 3) {
        std::printf("%s str1 str2", program_name(argc, argv));
        return finish(kExitUsage);
    }
    const char *str1 = argv[1];
    const char *str2 = argv[2];
    std::printf("strmatch:%u\n", static_cast<unsigned>(strmatch(str1, str2)));
    std::printf("strmatchi:%u\n", static_cast<unsigned>(strmatchi(str1, str2)));
    return finish(kExitMatched);
}
