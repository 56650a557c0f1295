// Ignore files: strmatch_ignore_path against the loop over the same
// translated patterns and RE2::Set with the same translation, on the
// ignore-rule workload of bench/ignore_workload.py (the machine's real
// ignore files and paths), in one run. The peers outside this process (git,
// the npm package `ignore`, Python's pathspec) are timed by
// bench/ignore_run.sh on the same rules and paths. (bench/ignore_bench.cpp
// is the pattern set's own benchmark on the same kind of rules.)
//
// Benchmarks are named  ignore_<workload>/<matcher>/<N>:
//   flat      the first N rules of rules.txt, one file at the top, against
//             every path of paths.txt;
//   nested    the real ignore files at their own folders (N is their rule
//             count) against the same paths;
//   build     new, add and build of the flat N rules ("per_rule").
// The time is for the whole list of paths, "per_path" the time per path.
// Every matcher's verdict is checked against strmatch_ignore_path on every
// path before it is timed. The workload's folder is STRMATCH_IGNORE_WORKLOAD
// (default build-bench/ignore-workload).

#include <strmatch/ignore.h>
#include <strmatch/match.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ignore/rule_lines.h"
#include "ignore/translate.h"

#if STRMATCH_HAVE_RE2
#include <re2/re2.h>
#include <re2/set.h>
#endif

namespace {

std::string workload_dir() {
    const char *dir = std::getenv("STRMATCH_IGNORE_WORKLOAD");
    return dir != nullptr ? dir : "build-bench/ignore-workload";
}

std::string read_file(const std::string &name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Path {
    std::string bytes;
    bool is_dir;
};

struct IgnoreFile {
    std::string base;
    std::string text;
};

struct Workload {
    std::vector<std::string> rules; // the flat list, one rule a line
    std::vector<IgnoreFile> files;  // the real files at their bases
    std::vector<Path> paths;
    bool loaded = false;
};

std::vector<std::string> lines_of(const std::string &text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t lf = text.find('\n', at);
        if (lf == std::string::npos)
            lf = text.size();
        lines.push_back(text.substr(at, lf - at));
        at = lf + 1;
    }
    return lines;
}

const Workload &workload() {
    static const Workload w = [] {
        Workload l;
        const std::string dir = workload_dir();
        l.rules = lines_of(read_file(dir + "/rules.txt"));
        for (const std::string &line : lines_of(read_file(dir + "/paths.txt"))) {
            const bool is_dir = !line.empty() && line.back() == '/';
            l.paths.push_back({is_dir ? line.substr(0, line.size() - 1) : line, is_dir});
        }
        for (const std::string &line : lines_of(read_file(dir + "/files.tsv"))) {
            const std::size_t tab = line.find('\t');
            if (tab != std::string::npos)
                l.files.push_back({line.substr(0, tab), read_file(dir + "/" + line.substr(tab + 1))});
        }
        l.loaded = !l.rules.empty() && !l.paths.empty();
        return l;
    }();
    return w;
}

std::string joined(const std::vector<std::string> &rules, std::size_t n) {
    std::string text;
    for (std::size_t i = 0; i < n && i < rules.size(); ++i)
        text += rules[i] + '\n';
    return text;
}

std::vector<IgnoreFile> flat_files(std::size_t n) { return {{"", joined(workload().rules, n)}}; }

// The engine itself.
struct Engine {
    explicit Engine(const std::vector<IgnoreFile> &files) : ig(strmatch_ignore_new(0)) {
        for (const IgnoreFile &f : files)
            strmatch_ignore_add(ig, f.base.data(), f.base.size(), f.text.data(), f.text.size());
        ok = strmatch_ignore_build(ig) == 0;
    }
    ~Engine() { strmatch_ignore_free(ig); }
    Engine(const Engine &) = delete;
    Engine &operator=(const Engine &) = delete;
    int ignored(const Path &p) const { return strmatch_ignore_path(ig, p.bytes.data(), p.bytes.size(), p.is_dir); }
    strmatch_ignore *ig;
    bool ok = false;
};

// The same rules as patterns in precedence order (the engine's own
// translation), for the peers that take patterns.
struct Translated {
    std::string pattern;
    bool negated;
    bool dir_only;
};

std::vector<Translated> translated(const std::vector<IgnoreFile> &files) {
    // git's precedence: shallower bases first, then the order of the files
    std::vector<std::size_t> order(files.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    auto depth = [&](std::size_t i) {
        const std::string &b = files[i].base;
        return b.empty() ? 0 : 1 + static_cast<long>(std::count(b.begin(), b.end(), '/'));
    };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return depth(a) < depth(b); });
    std::vector<Translated> out;
    for (std::size_t i : order) {
        const IgnoreFile &f = files[i];
        strmatch_ignore_detail::for_each_rule(
            f.text.data(), f.text.size(), [&](const strmatch_ignore_detail::RuleLine &r) {
                strmatch_detail::Buffer<char> bytes;
                strmatch_detail::Buffer<std::size_t> ends;
                strmatch_ignore_detail::translate_rule(f.base.data(), f.base.size(), f.text.data() + r.body_at,
                                                       r.body_len, false, bytes, ends);
                std::size_t start = 0;
                for (std::size_t k = 0; k < ends.size(); ++k) {
                    out.push_back({std::string(bytes.data() + start, ends[k] - start), r.negated, r.dir_only});
                    start = ends[k];
                }
                return true;
            });
    }
    return out;
}

// The loop: every translated pattern compiled alone, tried from the last
// (the highest precedence) down, for each folder of the path and the path.
struct Loop {
    explicit Loop(const std::vector<IgnoreFile> &files) : rules(translated(files)), compiled(rules.size()) {
        for (std::size_t i = 0; i < rules.size(); ++i)
            strmatch_compile(&compiled[i], rules[i].pattern.data(), rules[i].pattern.size(),
                             strmatch_ignore_detail::pattern_flags(false));
    }
    int verdict(const char *s, std::size_t len, bool is_dir) const {
        for (std::size_t i = rules.size(); i-- > 0;)
            if ((is_dir || !rules[i].dir_only) && strmatch_exec(&compiled[i], s, len))
                return rules[i].negated ? 2 : 1;
        return 0;
    }
    int ignored(const Path &p) const {
        for (std::size_t i = 1; i < p.bytes.size(); ++i)
            if (p.bytes[i] == '/' && verdict(p.bytes.data(), i, true) == 1)
                return 1;
        return verdict(p.bytes.data(), p.bytes.size(), p.is_dir) == 1;
    }
    std::vector<Translated> rules;
    std::vector<strmatch_pattern> compiled;
};

#if STRMATCH_HAVE_RE2
// A translated pattern as a regular expression: the dialect's elements as
// the translation writes them ('*', '?', "**" components, escaped literals,
// brackets of escaped members).
std::string as_regex(const std::string &p) {
    std::string re;
    auto byte = [](unsigned char c) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02x", c);
        return std::string(hex);
    };
    for (std::size_t i = 0; i < p.size(); ++i) {
        const bool component_start = i == 0 || p[i - 1] == '/';
        if (component_start && p.compare(i, 3, "**/") == 0) {
            re += "(?:[^/]*/)*";
            i += 2;
        } else if (component_start && p.compare(i, 2, "**") == 0 && i + 2 == p.size()) {
            re += ".+";
            i += 1;
        } else if (p[i] == '*') {
            re += "[^/]*";
        } else if (p[i] == '?') {
            re += "[^/]";
        } else if (p[i] == '\\' && i + 1 < p.size()) {
            re += byte(static_cast<unsigned char>(p[++i]));
        } else if (p[i] == '[') {
            std::size_t j = i + 1;
            const bool negated = p[j] == '!';
            re += negated ? "[^/" : "[";
            if (negated)
                ++j;
            for (; p[j] != ']'; j += 2) // every member is escaped
                re += byte(static_cast<unsigned char>(p[j + 1]));
            re += ']';
            i = j;
        } else {
            re += byte(static_cast<unsigned char>(p[i]));
        }
    }
    return re;
}

struct Re2Sets {
    explicit Re2Sets(const std::vector<IgnoreFile> &files) : rules(translated(files)) {
        RE2::Options options;
        options.set_encoding(RE2::Options::EncodingLatin1);
        options.set_dot_nl(true);
        options.set_log_errors(false);
        options.set_max_mem(std::int64_t{1} << 31);
        folders = std::make_unique<RE2::Set>(options, RE2::ANCHOR_BOTH);
        for_files = std::make_unique<RE2::Set>(options, RE2::ANCHOR_BOTH);
        for (std::size_t i = 0; i < rules.size(); ++i) {
            const std::string re = as_regex(rules[i].pattern);
            ok = folders->Add(re, nullptr) >= 0 && ok;
            file_rule.push_back(static_cast<int>(i));
            if (!rules[i].dir_only)
                ok = for_files->Add(re, nullptr) >= 0 && ok;
            else
                file_rule.pop_back();
        }
        ok = ok && folders->Compile() && for_files->Compile();
    }
    int verdict(const char *s, std::size_t len, bool is_dir, std::vector<int> &found) const {
        found.clear();
        if (!(is_dir ? folders : for_files)->Match(re2::StringPiece(s, len), &found) || found.empty())
            return 0;
        const int last = *std::max_element(found.begin(), found.end());
        const int rule = is_dir ? last : file_rule[static_cast<std::size_t>(last)];
        return rules[static_cast<std::size_t>(rule)].negated ? 2 : 1;
    }
    int ignored(const Path &p, std::vector<int> &found) const {
        for (std::size_t i = 1; i < p.bytes.size(); ++i)
            if (p.bytes[i] == '/' && verdict(p.bytes.data(), i, true, found) == 1)
                return 1;
        return verdict(p.bytes.data(), p.bytes.size(), p.is_dir, found) == 1;
    }
    std::vector<Translated> rules;
    std::vector<int> file_rule; // the files' set index -> rule
    std::unique_ptr<RE2::Set> folders, for_files;
    bool ok = true;
};
#endif

void per_path_counters(benchmark::State &state) {
    const auto calls = static_cast<double>(workload().paths.size());
    state.counters["paths"] = calls;
    state.counters["per_path"] =
        benchmark::Counter(calls, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Times `ignored` over every path, once it has given the engine's verdict
// on each.
template <class Ignored> void time_paths(benchmark::State &state, const Engine &engine, Ignored ignored) {
    if (!workload().loaded || !engine.ok) {
        state.SkipWithError("no workload: run bench/ignore_workload.py");
        return;
    }
    for (const Path &p : workload().paths)
        if (ignored(p) != engine.ignored(p)) {
            state.SkipWithError(("a verdict differs on " + p.bytes).c_str());
            return;
        }
    for (auto _ : state) {
        int count = 0;
        for (const Path &p : workload().paths)
            count += ignored(p);
        benchmark::DoNotOptimize(count);
    }
    per_path_counters(state);
}

std::vector<IgnoreFile> files_for(const std::string &kind, std::size_t n) {
    return kind == "nested" ? workload().files : flat_files(n);
}

void engine_bench(benchmark::State &state, const std::string &kind) {
    const Engine engine(files_for(kind, static_cast<std::size_t>(state.range(0))));
    time_paths(state, engine, [&](const Path &p) { return engine.ignored(p); });
}

void loop_bench(benchmark::State &state, const std::string &kind) {
    const auto files = files_for(kind, static_cast<std::size_t>(state.range(0)));
    const Engine engine(files);
    const Loop loop(files);
    time_paths(state, engine, [&](const Path &p) { return loop.ignored(p); });
}

#if STRMATCH_HAVE_RE2
void re2_bench(benchmark::State &state, const std::string &kind) {
    const auto files = files_for(kind, static_cast<std::size_t>(state.range(0)));
    const Engine engine(files);
    const Re2Sets re2(files);
    if (!re2.ok) {
        state.SkipWithError("RE2::Set does not build");
        return;
    }
    std::vector<int> found;
    time_paths(state, engine, [&](const Path &p) { return re2.ignored(p, found); });
}
#endif

void build_bench(benchmark::State &state) {
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    const std::string text = joined(workload().rules, n);
    for (auto _ : state) {
        strmatch_ignore *ig = strmatch_ignore_new(0);
        strmatch_ignore_add(ig, "", 0, text.data(), text.size());
        benchmark::DoNotOptimize(strmatch_ignore_build(ig));
        strmatch_ignore_free(ig);
    }
    state.counters["per_rule"] =
        benchmark::Counter(static_cast<double>(std::min(n, workload().rules.size())),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void register_all() {
    for (const long n : {500L, 1000L, 5000L}) {
        benchmark::RegisterBenchmark("ignore_flat/strmatch", engine_bench, std::string("flat"))->Arg(n);
        benchmark::RegisterBenchmark("ignore_flat/loop", loop_bench, std::string("flat"))->Arg(n);
#if STRMATCH_HAVE_RE2
        benchmark::RegisterBenchmark("ignore_flat/re2_set", re2_bench, std::string("flat"))->Arg(n);
#endif
        benchmark::RegisterBenchmark("ignore_build", build_bench)->Arg(n);
    }
    benchmark::RegisterBenchmark("ignore_build", build_bench)->Arg(50000);
    const long nested = 0;
    benchmark::RegisterBenchmark("ignore_nested/strmatch", engine_bench, std::string("nested"))->Arg(nested);
    benchmark::RegisterBenchmark("ignore_nested/loop", loop_bench, std::string("nested"))->Arg(nested);
#if STRMATCH_HAVE_RE2
    benchmark::RegisterBenchmark("ignore_nested/re2_set", re2_bench, std::string("nested"))->Arg(nested);
#endif
}

} // namespace

int main(int argc, char **argv) {
    register_all();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
