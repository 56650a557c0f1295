// The everyday names: a deterministic list of file and path names of the
// kinds a file manager, a build tool or a shell meets, the same list as the
// main benchmark's everyday workload.
#ifndef STRMATCH_BENCH_EVERYDAY_NAMES_H
#define STRMATCH_BENCH_EVERYDAY_NAMES_H

#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace bench {

constexpr std::size_t kEverydayNames = 4000;

inline std::vector<std::string> everyday_names(bool mixed) {
    static const char *const dirs[] = {"",
                                       "src/",
                                       "include/",
                                       "tests/",
                                       "docs/",
                                       "build/lib/",
                                       "usr/share/doc/",
                                       "third_party/zlib/",
                                       "home/user/projects/app/"};
    static const char *const stems[] = {"main",       "util",      "parser",      "lexer",    "config",
                                        "readme",     "notes",     "index",       "libssl",   "libc",
                                        "libstdc++",  "test_util", "string_test", "abc_tool", "Makefile",
                                        "CMakeLists", "changelog", "draft-2",     "a",        "image0042"};
    static const char *const exts[] = {"",      ".c",      ".cpp", ".h",      ".txt",  ".md", ".so",
                                       ".so.3", ".so.1.1", ".o",   ".tar.gz", ".json", ".py", ".log"};
    std::mt19937 rng(42);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < kEverydayNames; ++i) {
        std::string name = std::string(dirs[rng() % 9]) + stems[rng() % 20] + exts[rng() % 14];
        if (rng() % 8 == 0)
            name = stems[rng() % 20]; // bare names, some of them exactly five bytes or "Makefile"
        if (mixed)
            for (char &c : name)
                if (c >= 'a' && c <= 'z' && rng() % 3 == 0)
                    c = static_cast<char>(c - 32);
        names.push_back(name);
    }
    return names;
}

} // namespace bench

#endif
