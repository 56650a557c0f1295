// strmatch against its peers, on the same inputs in the same run.
//
// Benchmarks are named  everyday/<pattern>/<matcher>  (time for the whole
// list of names in the JSON output, with the count in the counter "calls",
// and per call on the console; folded_everyday for the case-insensitive
// matchers on the names with random capitals) and
// [folded_]<workload>/<matcher>/<n>  (time for one call on a subject of n
// bytes).
//
// Before a matcher is timed on an input, one call is made in a child process
// that is stopped after a second: a matcher that exceeds it (or crashes, as
// std::regex does when its recursion overflows the stack) is given up at that
// size and every larger one, and its answer must agree with strmatch's.

#include "peers.h"

#include <benchmark/benchmark.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using peers::Kind;

struct Input {
    std::string subject;
    std::string pattern;
};

// ---------------------------------------------------------------- probing

enum class Verdict { Agrees, Disagrees, TooSlow, Crashed };

const char *describe(Verdict v) {
    switch (v) {
    case Verdict::Agrees:
        return "agrees";
    case Verdict::Disagrees:
        return "gave up: its answer differs from strmatch's";
    case Verdict::TooSlow:
        return "gave up: one call takes over a second";
    case Verdict::Crashed:
        return "gave up: it crashed";
    }
    return "?";
}

// Runs `answer` once in a child process that an alarm stops after a second,
// and compares what it returns with `expected`.
Verdict probe(const std::function<int()> &answer, int expected) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        alarm(1);
        _exit(answer());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status))
        return WTERMSIG(status) == SIGALRM ? Verdict::TooSlow : Verdict::Crashed;
    if (!WIFEXITED(status))
        return Verdict::Crashed;
    return WEXITSTATUS(status) == expected ? Verdict::Agrees : Verdict::Disagrees;
}

// Once a matcher is given up on a workload at some size, that size and the
// larger ones are not tried. Repetitions may run in any order, so the
// smallest failing size found so far is kept.
struct GiveUp {
    std::size_t from;
    std::string reason;
};

std::map<std::string, GiveUp> &given_up() {
    static std::map<std::string, GiveUp> series;
    return series;
}

const GiveUp *given_up_at(const std::string &series, std::size_t n) {
    const auto found = given_up().find(series);
    return found != given_up().end() && n >= found->second.from ? &found->second : nullptr;
}

// -------------------------------------------------------------- workloads

std::string repeat(const std::string &piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

// Alternating case, for the folding matchers.
std::string mixed_case(std::string s) {
    for (std::size_t i = 0; i < s.size(); i += 2)
        if (s[i] >= 'a' && s[i] <= 'z')
            s[i] = static_cast<char>(s[i] - 32);
    return s;
}

struct Workload {
    const char *name;
    std::function<Input(std::size_t)> make;
};

const std::vector<Workload> &workloads() {
    static const std::vector<Workload> list{
        {"a_star_k8_b",
         [](std::size_t n) {
             return Input{std::string(n, 'a'), repeat("a*", 8) + "b"};
         }},
        {"star_half_b_star",
         [](std::size_t n) {
             return Input{std::string(n, 'a'), "*" + std::string(n / 2, 'a') + "b*"};
         }},
        {"star_half_b",
         [](std::size_t n) {
             return Input{std::string(n, 'a'), "*" + std::string(n / 2, 'a') + "b"};
         }},
        {"stars_n4_b",
         [](std::size_t n) {
             return Input{std::string(n, 'a'), repeat("*a", n / 4 - 1) + "*b"};
         }},
        {"star_aq_n4_b_star",
         [](std::size_t n) {
             return Input{std::string(n, 'a'), "*" + repeat("a?", n / 4) + "b*"};
         }},
        {"literal_equal",
         [](std::size_t n) {
             return Input{std::string(n, 'a'), std::string(n, 'a')};
         }},
        {"literal_last_differs",
         [](std::size_t n) {
             return Input{std::string(n, 'a'), std::string(n - 1, 'a') + "b"};
         }},
        {"x_star",
         [](std::size_t n) {
             return Input{std::string(n, 'a'), "x*"};
         }},
        // Periodic, found nowhere: the two-way search's periodic case.
        {"ab_star_ab_n4_c_star",
         [](std::size_t n) {
             return Input{repeat("ab", n / 2), "*" + repeat("ab", n / 4) + "c*"};
         }},
        // Every byte of the segment, at every offset, is in the subject, so
        // a filter on any two of them passes at every other place.
        {"ab_star_ab_n8_a_ab_n8_star",
         [](std::size_t n) {
             return Input{repeat("ab", n / 2), "*" + repeat("ab", n / 8) + "a" + repeat("ab", n / 8) + "*"};
         }},
        // A 64-byte segment with '?', one rare byte among pieces that occur
        // everywhere: (aaa?)^16 with a 'b' in the middle.
        {"a_star_q64_b_star",
         [](std::size_t n) {
             std::string seg = repeat("aaa?", 16);
             seg[30] = 'b';
             return Input{std::string(n, 'a'), "*" + seg + "*"};
         }},
        // A 64-byte segment with '?' whose every literal is everywhere in the
        // subject: (ab)^32 with '?' at every fourth place and "aa" inside.
        {"ab_star_q64_star",
         [](std::size_t n) {
             std::string seg = repeat("ab", 32);
             seg[33] = 'a';
             for (std::size_t i = 3; i < seg.size(); i += 4)
                 if (i != 33)
                     seg[i] = '?';
             return Input{repeat("ab", n / 2), "*" + seg + "*"};
         }},
        // Random case: every byte of the subject is a filter byte when folded.
        {"aA_star_AAAAAABA_star",
         [](std::size_t n) {
             std::mt19937 rng(8);
             std::string subject(n, 'a');
             for (char &c : subject)
                 c = rng() % 2 ? 'a' : 'A';
             return Input{subject, "*AAAAAABA*"};
         }},
        // Many segments of nine bytes, each found at once.
        {"many_star_a8b",
         [](std::size_t n) {
             return Input{repeat("aaaaaaaab", n / 9), repeat("*aaaaaaaab", n / 9) + "*"};
         }},
    };
    return list;
}

const std::vector<std::size_t> kSizes{16, 64, 256, 1024, 4096, 16384, 65536};

// The first time a series (a workload for one matcher) reaches a size, one
// call is probed; a failure gives the series up from that size on.
void probe_once(const std::string &series, std::size_t n, Kind kind, bool fold, const Input &input) {
    static std::map<std::string, bool> probed;
    bool &done = probed[series + "/" + std::to_string(n)];
    if (done || !peers::answers(kind) || given_up_at(series, n) != nullptr)
        return;
    done = true;
    const int expected = peers::prepare(Kind::Strmatch, fold, input.pattern)->match(input.subject);
    const Verdict v = probe([&] { return peers::prepare(kind, fold, input.pattern)->match(input.subject); }, expected);
    if (v == Verdict::Agrees)
        return;
    given_up()[series] = {n, std::string(describe(v)) + " at n=" + std::to_string(n)};
    std::fprintf(stderr, "%s: %s\n", series.c_str(), given_up()[series].reason.c_str());
}

void run_adversarial(benchmark::State &state, const std::string &series, std::size_t n, Kind kind, bool fold,
                     const Input &input) {
    probe_once(series, n, kind, fold, input);
    if (const GiveUp *g = given_up_at(series, n)) {
        state.SkipWithError(g->reason.c_str());
        return;
    }
    const auto matcher = peers::prepare(kind, fold, input.pattern);
    for (auto _ : state)
        benchmark::DoNotOptimize(matcher->match(input.subject));
}

void register_adversarial() {
    for (bool fold : {false, true}) {
        for (const Workload &w : workloads()) {
            if (fold && std::string(w.name) == "x_star")
                continue; // the first byte decides: nothing to fold
            const bool random_case = std::string(w.name) == "aA_star_AAAAAABA_star";
            for (Kind kind : peers::all_kinds()) {
                const std::string series = std::string(fold ? "folded_" : "") + w.name + "/" + peers::name(kind, fold);
                for (std::size_t n : kSizes) {
                    Input input = w.make(n);
                    if (!peers::applies(kind, fold, input.pattern))
                        continue;
                    if (fold && !random_case)
                        input.subject = mixed_case(input.subject);
                    benchmark::RegisterBenchmark(
                        (series + "/" + std::to_string(n)).c_str(),
                        [=](benchmark::State &state) { run_adversarial(state, series, n, kind, fold, input); });
                }
            }
        }
    }
}

// ---------------------------------------------------------------- everyday

// A deterministic list of file and path names of the kinds a file manager,
// a build tool or a shell meets.
constexpr std::size_t kEverydayNames = 4000;

std::vector<std::string> everyday_names(bool mixed) {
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

const char *const kEverydayPatterns[] = {"*.txt", "lib*.so*", "*test*", "?????", "Makefile", "*a*b*c*"};

void register_everyday() {
    for (bool fold : {false, true}) {
        const std::vector<std::string> names = everyday_names(fold);
        for (const char *pattern : kEverydayPatterns) {
            const auto ours = peers::prepare(Kind::Strmatch, fold, pattern);
            std::vector<int> expected;
            for (const std::string &n : names)
                expected.push_back(ours->match(n.c_str()));
            for (Kind kind : peers::all_kinds()) {
                if (!peers::applies(kind, fold, pattern))
                    continue;
                const std::string full =
                    std::string(fold ? "folded_everyday/" : "everyday/") + pattern + "/" + peers::name(kind, fold);
                benchmark::RegisterBenchmark(full.c_str(), [=](benchmark::State &state) {
                    auto matcher = peers::prepare(kind, fold, pattern);
                    for (std::size_t i = 0; peers::answers(kind) && i < names.size(); ++i) {
                        if (matcher->match(names[i]) != expected[i]) {
                            state.SkipWithError(describe(Verdict::Disagrees));
                            return;
                        }
                    }
                    for (auto _ : state)
                        for (const std::string &n : names)
                            benchmark::DoNotOptimize(matcher->match(n));
                    state.counters["calls"] = static_cast<double>(names.size());
                });
            }
        }
    }
}

// One call on a name takes a few nanoseconds, too little to time alone, so
// an everyday benchmark times the whole list per iteration. The console shows
// its times per call, as the report does; the JSON output keeps the list's.
class PerCallConsole : public benchmark::ConsoleReporter {
  public:
    using ConsoleReporter::ConsoleReporter;

    void ReportRuns(const std::vector<Run> &runs) override {
        std::vector<Run> per_call = runs;
        for (Run &run : per_call) {
            const std::string &name = run.run_name.function_name;
            const bool everyday = name.rfind("everyday/", 0) == 0 || name.rfind("folded_everyday/", 0) == 0;
            if (everyday && run.aggregate_unit == benchmark::kTime) { // not the coefficient of variation
                run.real_accumulated_time /= static_cast<double>(kEverydayNames);
                run.cpu_accumulated_time /= static_cast<double>(kEverydayNames);
            }
        }
        ConsoleReporter::ReportRuns(per_call);
    }
};

// The console is the display unless another format is asked for.
bool console_display(int argc, char **argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--benchmark_format=", 19) == 0 && std::strcmp(argv[i] + 19, "console") != 0)
            return false;
    return true;
}

} // namespace

int main(int argc, char **argv) {
    register_everyday();
    register_adversarial();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (console_display(argc, argv)) {
        PerCallConsole console(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Color
                                                     : benchmark::ConsoleReporter::OO_None);
        benchmark::RunSpecifiedBenchmarks(&console);
    } else {
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    return 0;
}
