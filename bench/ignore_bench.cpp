// The ignore-rule workload: real ignore files' rules, each below the folder
// of its file, translated into dialect patterns the way git reads them (the
// library's own translation, the one <strmatch/ignore.h> files into its
// sets), against the real paths of the trees that hold them: the workload
// of bench/ignore_workload.py (its files.tsv, files/ and paths.txt), which
// the ignore engine's benchmark reads too, made on this machine. One set of
// every pattern against the loop over them and RE2::Set on the same
// patterns.
//
// Benchmarks are named ignore/<matcher>: the time is for the whole list of
// paths, per path in the counter "per_path". Every matcher's answers are
// checked against the loop on every path before it is timed.
#include <strmatch/match.h>
#include <strmatch/match_set.h>

#include "ignore/rule_lines.h"
#include "ignore/translate.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#if STRMATCH_HAVE_RE2
#include <re2/re2.h>
#include <re2/set.h>
#endif

namespace {

std::string read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string data_dir() {
    const char *dir = std::getenv("STRMATCH_IGNORE_WORKLOAD");
    return dir != nullptr ? dir : "build-bench/ignore-workload";
}

struct Workload {
    std::vector<std::string> patterns;
    unsigned flags = 0;
    std::vector<std::string> paths;
};

// Every rule of every file of files.tsv (its base TAB its copy) below its
// own base, as git reads the line.
Workload load() {
    namespace d = strmatch_ignore_detail;
    Workload w;
    w.flags = d::pattern_flags(false);
    std::istringstream files(read_file(data_dir() + "/files.tsv"));
    for (std::string line; std::getline(files, line);) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos)
            continue;
        const std::string base = line.substr(0, tab), text = read_file(data_dir() + "/" + line.substr(tab + 1));
        d::for_each_rule(text.data(), text.size(), [&](const d::RuleLine &rule) {
            strmatch_detail::Buffer<char> bytes;
            strmatch_detail::Buffer<std::size_t> ends;
            if (d::translate_rule(base.data(), base.size(), text.data() + rule.body_at, rule.body_len, false, bytes,
                                  ends)) {
                std::size_t from = 0;
                for (std::size_t i = 0; i < ends.size(); ++i) {
                    w.patterns.emplace_back(bytes.data() + from, ends[i] - from);
                    from = ends[i];
                }
            }
            return true;
        });
    }
    std::istringstream paths(read_file(data_dir() + "/paths.txt"));
    for (std::string line; std::getline(paths, line);)
        if (!line.empty())
            w.paths.push_back(line.back() == '/' ? line.substr(0, line.size() - 1) : line);
    return w;
}

const Workload &workload() {
    static const Workload w = load();
    return w;
}

#if STRMATCH_HAVE_RE2
// A dialect pattern (PATHNAME, GLOBSTAR, CLASSES, ESCAPE) as an expression:
// '*' any run within a component, '?' a byte but '/', "**/" at the start
// or after a '/' any folders, "/**" at the end anything below, a bracket as
// it is with '!' for '^' and '/' left out.
std::string to_regex(const std::string &p) {
    std::string re;
    for (std::size_t i = 0; i < p.size();) {
        const char c = p[i];
        const bool component_start = i == 0 || p[i - 1] == '/';
        if (c == '*' && i + 1 < p.size() && p[i + 1] == '*' && component_start &&
            (i + 2 == p.size() || p[i + 2] == '/')) {
            re += i + 2 == p.size() ? ".*" : "(?:.*/)?";
            i += i + 2 == p.size() ? 2 : 3;
        } else if (c == '*') {
            re += "[^/]*";
            ++i;
        } else if (c == '?') {
            re += "[^/]";
            ++i;
        } else if (c == '\\' && i + 1 < p.size()) {
            re += RE2::QuoteMeta(p.substr(i + 1, 1));
            i += 2;
        } else if (c == '[') {
            std::size_t j = i + 1;
            const bool negated = j < p.size() && (p[j] == '!' || p[j] == '^');
            j += negated;
            if (j < p.size() && p[j] == ']')
                ++j;
            while (j < p.size() && p[j] != ']')
                j += p[j] == '[' && j + 1 < p.size() && p[j + 1] == ':' ? p.find(":]", j + 2) - j + 2 : 1;
            if (j >= p.size()) {
                re += "\\[";
                ++i;
                continue;
            }
            // An escaped member is the byte itself, which RE2 takes escaped
            // only when it is punctuation ("\\c" means something else there).
            std::string members;
            for (std::size_t k = i + 1 + negated; k < j; ++k) {
                if (p[k] == '\\' && k + 1 < j)
                    ++k;
                const bool word = std::isalnum(static_cast<unsigned char>(p[k])) != 0;
                if (!word && (p[k] == '\\' || p[k] == ']' || p[k] == '^' || (p[k] == '[' && p[k + 1] != ':')))
                    members += '\\';
                members += p[k];
            }
            re += std::string("[") + (negated ? "^/" : "") + members + "]";
            i = j + 1;
        } else {
            re += RE2::QuoteMeta(std::string(1, c));
            ++i;
        }
    }
    return re;
}

std::unique_ptr<RE2::Set> re2_set(const std::vector<std::string> &patterns) {
    RE2::Options options;
    options.set_encoding(RE2::Options::EncodingLatin1);
    options.set_log_errors(false);
    options.set_max_mem(std::int64_t{1} << 30);
    auto set = std::make_unique<RE2::Set>(options, RE2::ANCHOR_BOTH);
    for (const std::string &p : patterns)
        if (set->Add(to_regex(p), nullptr) < 0)
            set->Add("[^\\x00-\\xff]", nullptr); // matches nothing, keeps the numbering
    return set->Compile() ? std::move(set) : nullptr;
}
#endif

template <class Answer, class Expected>
void time_paths(benchmark::State &state, const Answer &answer, const Expected &expected) {
    const std::vector<std::string> &paths = workload().paths;
    std::size_t differ = 0;
    for (const std::string &p : paths) {
        const bool d = answer(p) != expected(p);
        if (d && differ < 5 && std::getenv("STRMATCH_IGNORE_DEBUG"))
            std::fprintf(stderr, "%s: %d vs %d (%s)\n", p.c_str(), answer(p), expected(p),
                         expected(p) >= 0 ? workload().patterns[static_cast<std::size_t>(expected(p))].c_str() : "");
        differ += d;
    }
    if (differ != 0) {
        state.SkipWithError(("differs from the loop on " + std::to_string(differ) + " paths").c_str());
        return;
    }
    for (auto _ : state)
        for (const std::string &p : paths)
            benchmark::DoNotOptimize(answer(p));
    const auto calls = static_cast<double>(paths.size());
    state.counters["paths"] = calls;
    state.counters["patterns"] = static_cast<double>(workload().patterns.size());
    state.counters["per_path"] =
        benchmark::Counter(calls, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

struct Loop {
    std::vector<strmatch_pattern> compiled;
    explicit Loop(const Workload &w) : compiled(w.patterns.size()) {
        for (std::size_t i = 0; i < w.patterns.size(); ++i)
            strmatch_compile(&compiled[i], w.patterns[i].data(), w.patterns[i].size(), w.flags);
    }
    int last(const std::string &s) const {
        for (std::size_t i = compiled.size(); i-- > 0;)
            if (strmatch_exec(&compiled[i], s.data(), s.size()) == 1)
                return static_cast<int>(i);
        return -1;
    }
};

struct Set {
    strmatch_set *set = strmatch_set_new();
    explicit Set(const Workload &w) {
        for (const std::string &p : w.patterns)
            strmatch_set_add(set, p.data(), p.size(), w.flags);
        strmatch_set_build(set);
    }
    ~Set() { strmatch_set_free(set); }
    Set(const Set &) = delete;
    Set &operator=(const Set &) = delete;
};

void register_all() {
    const auto loop = std::make_shared<std::unique_ptr<Loop>>();
    const auto set = std::make_shared<std::unique_ptr<Set>>();
    const auto made = [=] {
        if (!*set) {
            *loop = std::make_unique<Loop>(workload());
            *set = std::make_unique<Set>(workload());
        }
    };
    const auto loop_last = [=](const std::string &s) { return (*loop)->last(s); };
    benchmark::RegisterBenchmark("ignore/last", [=](benchmark::State &state) {
        made();
        const strmatch_set *s = (*set)->set;
        time_paths(
            state, [s](const std::string &p) { return strmatch_set_last(s, p.data(), p.size()); }, loop_last);
    });
    benchmark::RegisterBenchmark("ignore/first", [=](benchmark::State &state) {
        made();
        const strmatch_set *s = (*set)->set;
        const auto loop_first = [=](const std::string &p) {
            for (std::size_t i = 0; i < (*loop)->compiled.size(); ++i)
                if (strmatch_exec(&(*loop)->compiled[i], p.data(), p.size()) == 1)
                    return static_cast<int>(i);
            return -1;
        };
        time_paths(
            state, [s](const std::string &p) { return strmatch_set_first(s, p.data(), p.size()); }, loop_first);
    });
    benchmark::RegisterBenchmark("ignore/loop_last", [=](benchmark::State &state) {
        made();
        time_paths(state, loop_last, loop_last);
    });
#if STRMATCH_HAVE_RE2
    benchmark::RegisterBenchmark("ignore/re2_set", [=](benchmark::State &state) {
        made();
        const std::unique_ptr<RE2::Set> re2 = re2_set(workload().patterns);
        if (!re2) {
            state.SkipWithError("RE2::Set does not build");
            return;
        }
        std::vector<int> found;
        time_paths(
            state,
            [&](const std::string &p) {
                found.clear();
                return re2->Match(p, &found) ? *std::max_element(found.begin(), found.end()) : -1;
            },
            loop_last);
    });
#endif
}

} // namespace

int main(int argc, char **argv) {
    if (workload().patterns.empty() || workload().paths.empty()) {
        std::fprintf(stderr, "no rules or paths in %s: run bench/ignore_workload.py first\n", data_dir().c_str());
        return 1;
    }
    register_all();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
