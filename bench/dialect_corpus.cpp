// The glob dialect on real names and paths, which match the patterns people
// write for them as often as they do on a real tree (the everyday list of
// bench.cpp mostly does not match). Each row is a dialect pattern with its
// flags, timed as glibc's fnmatch, strmatch_fnmatch and strmatch_exec on the
// pattern compiled with the dialect flags, beside the plain matcher
// (compiled with flags 0) on the nearest plain pattern, the speed the
// dialect aims at. Every matcher's answers are checked against glibc's
// first.
//
// usage: strmatch_dialect_bench NAMES PATHS [REPETITIONS]
//   NAMES, PATHS  files of one subject a line (bench/corpus.sh writes them)
// Prints a Markdown table: ns per call (to a hundredth: the fast rows take
// two or three), the median of REPETITIONS (15) runs
// over the whole corpus, the matchers interleaved in a rotating order.
#include <strmatch/fnmatch_compat.h>
#include <strmatch/match.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fnmatch.h>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Row {
    const char *pattern;
    const char *flag_names;
    int fnm;
    unsigned flags;
    const char *plain; // the nearest plain pattern
};

constexpr unsigned kFnmatchDialect = STRMATCH_CLASSES | STRMATCH_ESCAPE; // fnmatch's defaults

const Row kRows[] = {
    {"*.h", "CLASSES, ESCAPE", 0, kFnmatchDialect, "*.h"},
    {"*.[ch]", "CLASSES, ESCAPE", 0, kFnmatchDialect, "*.h"},
    {"[Mm]akefile", "CLASSES, ESCAPE", 0, kFnmatchDialect, "?akefile"},
    {"*[0-9]*", "CLASSES, ESCAPE", 0, kFnmatchDialect, "*0*"},
    {"*.c", "PATHNAME", FNM_PATHNAME, kFnmatchDialect | STRMATCH_PATHNAME, "*.c"},
    {"*.h", "PATHNAME, PERIOD", FNM_PATHNAME | FNM_PERIOD, kFnmatchDialect | STRMATCH_PATHNAME | STRMATCH_PERIOD,
     "*.h"},
    {"src/*/*.c", "PATHNAME", FNM_PATHNAME, kFnmatchDialect | STRMATCH_PATHNAME, "src*.c"},
    {"*/*", "PATHNAME", FNM_PATHNAME, kFnmatchDialect | STRMATCH_PATHNAME, "*?*"},
    {"*/*.py", "PATHNAME", FNM_PATHNAME, kFnmatchDialect | STRMATCH_PATHNAME, "*?*.py"},
    {"[!.]*", "PERIOD", FNM_PERIOD, kFnmatchDialect | STRMATCH_PERIOD, "?*"},
};

std::vector<std::string> read_lines(const char *path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    if (lines.empty()) {
        std::fprintf(stderr, "no subjects in %s\n", path);
        std::exit(2);
    }
    return lines;
}

volatile int sink;

// ns per call of one pass of `match` over the corpus; inlined into it, so
// that each matcher costs its own call only.
template <class Match> double pass(const Match &match, const std::vector<std::string> &corpus) {
    const auto start = std::chrono::steady_clock::now();
    int sum = 0;
    for (const std::string &s : corpus)
        sum += match(s);
    const auto end = std::chrono::steady_clock::now();
    sink += sum; // the answers are used, so that no call is left out
    return std::chrono::duration<double, std::nano>(end - start).count() / static_cast<double>(corpus.size());
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Figures {
    double hit_rate;
    double glibc, compat, compiled, plain;
};

Figures measure(const Row &row, const std::vector<std::string> &corpus, int repetitions) {
    const std::string pattern = row.pattern;
    const std::string plain = row.plain;
    strmatch_pattern dialect_form, plain_form;
    if (strmatch_compile(&dialect_form, pattern.data(), pattern.size(), row.flags) != 0 ||
        strmatch_compile(&plain_form, plain.data(), plain.size(), 0) != 0)
        std::abort();
    const auto glibc = [&](const std::string &s) { return fnmatch(pattern.c_str(), s.c_str(), row.fnm) == 0 ? 1 : 0; };
    const auto compat = [&](const std::string &s) {
        return strmatch_fnmatch(pattern.c_str(), s.c_str(), row.fnm) == 0 ? 1 : 0;
    };
    const auto compiled = [&](const std::string &s) { return strmatch_exec(&dialect_form, s.data(), s.size()); };
    const auto nearest = [&](const std::string &s) { return strmatch_exec(&plain_form, s.data(), s.size()); };
    std::size_t hits = 0;
    for (const std::string &s : corpus) {
        const int want = glibc(s);
        hits += static_cast<std::size_t>(want);
        if (compat(s) != want || compiled(s) != want) {
            std::fprintf(stderr, "disagreement on '%s' with pattern '%s' (%s)\n", s.c_str(), row.pattern,
                         row.flag_names);
            std::exit(1);
        }
    }
    std::vector<double> times[4];
    for (int r = 0; r < repetitions; ++r)
        for (int k = 0; k < 4; ++k) {
            const int m = (k + r) % 4; // a slow spell of the machine spreads over all four
            times[m].push_back(m == 0   ? pass(glibc, corpus)
                               : m == 1 ? pass(compat, corpus)
                               : m == 2 ? pass(compiled, corpus)
                                        : pass(nearest, corpus));
        }
    return {100.0 * static_cast<double>(hits) / static_cast<double>(corpus.size()), median(times[0]), median(times[1]),
            median(times[2]), median(times[3])};
}

void table(const char *title, const std::vector<std::string> &corpus, int repetitions) {
    std::printf("\n%s: %zu subjects, ns per call (median of %d)\n\n", title, corpus.size(), repetitions);
    std::printf("| pattern | flags | hits | glibc fnmatch | strmatch_fnmatch | compiled, dialect flags | plain "
                "(flags 0) | fnmatch / glibc | compiled / glibc | compiled / plain |\n");
    std::printf("|---|---|--:|--:|--:|--:|---|--:|--:|--:|\n");
    double log_compat = 0, log_compiled = 0;
    for (const Row &row : kRows) {
        const Figures f = measure(row, corpus, repetitions);
        std::printf("| `%s` | %s | %.0f%% | %.2f | %.2f | %.2f | `%s` %.2f | %.2fx | %.2fx | %.2f |\n", row.pattern,
                    row.flag_names, f.hit_rate, f.glibc, f.compat, f.compiled, row.plain, f.plain, f.glibc / f.compat,
                    f.glibc / f.compiled, f.compiled / f.plain);
        std::fflush(stdout);
        log_compat += std::log(f.glibc / f.compat);
        log_compiled += std::log(f.glibc / f.compiled);
    }
    const double rows = sizeof kRows / sizeof *kRows;
    std::printf("\nGeometric mean speed-up over glibc: strmatch_fnmatch %.2fx, compiled %.2fx\n",
                std::exp(log_compat / rows), std::exp(log_compiled / rows));
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s NAMES PATHS [REPETITIONS]\n", argv[0]);
        return 2;
    }
    const int repetitions = argc > 3 ? std::atoi(argv[3]) : 15;
    table("Names", read_lines(argv[1]), repetitions);
    table("Paths", read_lines(argv[2]), repetitions);
}
