// strmatch STR1 STR2: prints whether the subject STR1 matches the wildcard
// pattern STR2, case-sensitively and then ASCII-case-insensitively.

#include <strmatch/match.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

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

// Output is buffered, so a closed or full standard output shows only when the
// buffer is flushed. Checking once here catches every failed write.
int finish(int status) {
    errno = 0;
    const bool failed = std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
    int error = errno;
    const bool close_failed = std::fclose(stdout) != 0;
    if (error == 0)
        error = errno;
    if (!failed && !close_failed)
        return status;
    std::fprintf(stderr, "strmatch: write error: %s\n", std::strerror(error != 0 ? error : EIO));
    return kExitWriteError;
}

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
