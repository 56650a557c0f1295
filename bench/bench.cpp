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

#include "everyday_names.h"
#include "peers.h"

#include <strmatch/fnmatch_compat.h>
#include <strmatch/match.h>

#include <benchmark/benchmark.h>
#include <fnmatch.h>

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

// The names are those of everyday_names.h, which the set benchmark shares.
using bench::everyday_names;
using bench::kEverydayNames;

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

// ---------------------------------------------------------------- dialects

// The glob dialect, named  dialect_everyday/<case>/<matcher>  (time for the
// whole list of names) and  dialect_<shape>/<matcher>/<n>  (one call on a
// subject of n bytes). The matchers: glibc's fnmatch, strmatch_fnmatch with
// the same flags, strmatch_exec on the pattern compiled with the dialect
// flags, and the floor. glibc has no GLOBSTAR: such cases have no fnmatch.

enum class Dialect { Glibc, Compat, Compiled, CompileExec, Floor };

const char *dialect_name(Dialect d) {
    switch (d) {
    case Dialect::Glibc:
        return "fnmatch";
    case Dialect::Compat:
        return "strmatch_fnmatch";
    case Dialect::Compiled:
        return "compiled";
    case Dialect::CompileExec:
        return "compile_exec";
    case Dialect::Floor:
        return "floor";
    }
    return "?";
}

struct DialectInput {
    std::string subject;
    std::string pattern;
    int fnm;        // fnmatch's flags, or -1 where fnmatch has no equivalent
    unsigned flags; // strmatch_compile's
};

class DialectMatcher {
  public:
    DialectMatcher(Dialect d, const std::string &pattern, int fnm, unsigned flags)
        : kind_(d), pattern_(pattern), fnm_(fnm), flags_(flags), floor_(peers::prepare(Kind::Floor, false, pattern)) {
        if (strmatch_compile(&compiled_, pattern_.data(), pattern_.size(), flags) != 0)
            std::abort();
    }
    int match(const std::string &subject) const {
        switch (kind_) {
        case Dialect::Glibc:
            return fnmatch(pattern_.c_str(), subject.c_str(), fnm_) == 0 ? 1 : 0;
        case Dialect::Compat:
            return strmatch_fnmatch(pattern_.c_str(), subject.c_str(), fnm_) == 0 ? 1 : 0;
        case Dialect::Compiled:
            return strmatch_exec(&compiled_, subject.data(), subject.size());
        case Dialect::CompileExec: {
            strmatch_pattern compiled;
            strmatch_compile(&compiled, pattern_.data(), pattern_.size(), flags_);
            return strmatch_exec(&compiled, subject.data(), subject.size());
        }
        case Dialect::Floor:
            return floor_->match(subject);
        }
        return 0;
    }

  private:
    Dialect kind_;
    std::string pattern_;
    int fnm_;
    unsigned flags_;
    strmatch_pattern compiled_;
    std::unique_ptr<peers::Matcher> floor_;
};

std::vector<Dialect> dialect_matchers(int fnm, bool with_floor, bool with_compile = false) {
    std::vector<Dialect> list;
    if (fnm >= 0) {
        list.push_back(Dialect::Glibc);
        list.push_back(Dialect::Compat);
    }
    list.push_back(Dialect::Compiled);
    if (with_compile)
        list.push_back(Dialect::CompileExec);
    if (with_floor)
        list.push_back(Dialect::Floor);
    return list;
}

constexpr unsigned kFnmatchDialect = STRMATCH_CLASSES | STRMATCH_ESCAPE; // fnmatch's defaults

struct DialectEveryday {
    const char *id;
    const char *pattern;
    int fnm;
    unsigned flags;
};

const DialectEveryday kDialectEveryday[] = {
    {"c_or_h", "*.[ch]", 0, kFnmatchDialect},
    {"makefile", "[Mm]akefile", 0, kFnmatchDialect},
    {"digit", "*[0-9]*", 0, kFnmatchDialect},
    {"no_dot_period", "[!.]*", FNM_PERIOD, kFnmatchDialect | STRMATCH_PERIOD},
    {"src_dir_c_pathname", "src/*/*.c", FNM_PATHNAME, kFnmatchDialect | STRMATCH_PATHNAME},
    {"globstar_o", "**/*.o", -1, kFnmatchDialect | STRMATCH_GLOBSTAR},
};

void register_dialect_everyday() {
    const std::vector<std::string> names = everyday_names(false);
    for (const DialectEveryday &c : kDialectEveryday) {
        const DialectMatcher ours(Dialect::Compiled, c.pattern, c.fnm, c.flags);
        std::vector<int> expected;
        for (const std::string &n : names)
            expected.push_back(ours.match(n));
        for (Dialect d : dialect_matchers(c.fnm, false)) {
            const std::string full = std::string("dialect_everyday/") + c.id + "/" + dialect_name(d);
            benchmark::RegisterBenchmark(full.c_str(), [=](benchmark::State &state) {
                const DialectMatcher matcher(d, c.pattern, c.fnm, c.flags);
                for (std::size_t i = 0; i < names.size(); ++i) {
                    if (matcher.match(names[i]) != expected[i]) {
                        state.SkipWithError(describe(Verdict::Disagrees));
                        return;
                    }
                }
                for (auto _ : state)
                    for (const std::string &n : names)
                        benchmark::DoNotOptimize(matcher.match(n));
                state.counters["calls"] = static_cast<double>(names.size());
            });
        }
    }
}

struct DialectShape {
    const char *name;
    std::function<DialectInput(std::size_t)> make;
};

// The shapes that gave other glob matchers time or stack blow-ups. None of
// them matches, and the first and last bytes of pattern and subject agree,
// so every matcher has to read on.
const std::vector<DialectShape> &dialect_shapes() {
    static const std::vector<DialectShape> list{
        // *a*a*a...*b*, n/4 stars, through the dialect (brackets and escapes on)
        {"stars_n4_b_star",
         [](std::size_t n) {
             return DialectInput{std::string(n, 'a'), repeat("*a", n / 4 - 1) + "*b*", 0, kFnmatchDialect};
         }},
        // *[a-z]*[a-z]...*[0-9]*, n/8 brackets
        {"star_range_n8_digit_star",
         [](std::size_t n) {
             return DialectInput{std::string(n, 'a'), repeat("*[a-z]", n / 8) + "*[0-9]*", 0, kFnmatchDialect};
         }},
        // a bracket of 40,000 members, none of them 'a', between stars
        {"star_bracket_40k_star",
         [](std::size_t n) {
             const std::string members = repeat("bcdefghijklmnopqrstuvwxyz0123456789", 40000 / 35 + 1).substr(0, 40000);
             return DialectInput{std::string(n, 'a'), "*[" + members + "]*", 0, kFnmatchDialect};
         }},
        // *a*a...*b*a under PATHNAME on one long component: the stars stay in
        // it, and each must not scan it again for its end
        {"stars_n4_b_a_pathname",
         [](std::size_t n) {
             return DialectInput{std::string(n, 'a'), repeat("*a", n / 4 - 1) + "*b*a", FNM_PATHNAME,
                                 kFnmatchDialect | STRMATCH_PATHNAME};
         }},
        // n/2 components against a star for each and one more
        {"components_n2_pathname",
         [](std::size_t n) {
             return DialectInput{repeat("a/", n / 2 - 1) + "b", repeat("*/", n / 2) + "b", FNM_PATHNAME,
                                 kFnmatchDialect | STRMATCH_PATHNAME};
         }},
        // n/16 globstars before a component found nowhere and the last one
        {"globstars_n16",
         [](std::size_t n) {
             return DialectInput{repeat("a/", n / 2 - 1) + "b", repeat("**/", n / 16) + "c/b", -1,
                                 kFnmatchDialect | STRMATCH_GLOBSTAR};
         }},
    };
    return list;
}

const std::vector<std::size_t> kDialectSizes{1024, 4096, 16384, 65536};

// Patterns of '[' that no ']' closes, where each '[' was once read to the
// pattern's end: the pattern is as long as the subject, so the cost of
// reading it shows, and compile_exec compiles it in every call (the
// compiled column times the match alone). They match (every '[' is an
// ordinary byte), read to the end.
const std::vector<DialectShape> &dialect_bracket_shapes() {
    static const std::vector<DialectShape> list{
        // [[[[... against [[[[...
        {"unclosed_opens",
         [](std::size_t n) {
             return DialectInput{std::string(n, '['), std::string(n, '['), 0, kFnmatchDialect};
         }},
        // *[*[*[... against [[[[...
        {"unclosed_star_opens",
         [](std::size_t n) {
             return DialectInput{std::string(n, '['), repeat("*[", n / 2), 0, kFnmatchDialect};
         }},
        // [-[-[-... against itself: readings from alternate '[' never meet
        {"unclosed_open_dash",
         [](std::size_t n) {
             return DialectInput{repeat("[-", n / 2), repeat("[-", n / 2), 0, kFnmatchDialect};
         }},
    };
    return list;
}

const std::vector<std::size_t> kBracketSizes{4096, 65536, 1048576};

void run_dialect_shape(benchmark::State &state, const std::string &series, std::size_t n, Dialect d,
                       const DialectInput &input) {
    static std::map<std::string, bool> probed;
    bool &done = probed[series + "/" + std::to_string(n)];
    if (!done && d != Dialect::Floor && given_up_at(series, n) == nullptr) {
        done = true;
        const int expected =
            DialectMatcher(Dialect::Compiled, input.pattern, input.fnm, input.flags).match(input.subject);
        const Verdict v = probe(
            [&] { return DialectMatcher(d, input.pattern, input.fnm, input.flags).match(input.subject); }, expected);
        if (v != Verdict::Agrees) {
            given_up()[series] = {n, std::string(describe(v)) + " at n=" + std::to_string(n)};
            std::fprintf(stderr, "%s: %s\n", series.c_str(), given_up()[series].reason.c_str());
        }
    }
    if (const GiveUp *g = given_up_at(series, n)) {
        state.SkipWithError(g->reason.c_str());
        return;
    }
    const DialectMatcher matcher(d, input.pattern, input.fnm, input.flags);
    for (auto _ : state)
        benchmark::DoNotOptimize(matcher.match(input.subject));
}

void register_dialect_shapes(const std::vector<DialectShape> &shapes, const std::vector<std::size_t> &sizes,
                             bool with_compile) {
    for (const DialectShape &shape : shapes) {
        for (std::size_t n : sizes) {
            const DialectInput input = shape.make(n);
            for (Dialect d : dialect_matchers(input.fnm, true, with_compile)) {
                const std::string series = std::string("dialect_") + shape.name + "/" + dialect_name(d);
                benchmark::RegisterBenchmark((series + "/" + std::to_string(n)).c_str(), [=](benchmark::State &state) {
                    run_dialect_shape(state, series, n, d, input);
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
            const bool everyday = name.rfind("everyday/", 0) == 0 || name.rfind("folded_everyday/", 0) == 0 ||
                                  name.rfind("dialect_everyday/", 0) == 0;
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
    register_dialect_everyday();
    register_dialect_shapes(dialect_shapes(), kDialectSizes, false);
    register_dialect_shapes(dialect_bracket_shapes(), kBracketSizes, true);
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
