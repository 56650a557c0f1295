// The pattern set against the loop over compiled patterns and RE2::Set, on
// the everyday names, in one run.
//
// Benchmarks are named  set_<mix>/<matcher>/<N>  for a set of N patterns:
// the time is for the whole list of names (the count in the counter
// "calls", the time per name in "per_name"); set_<mix>/build/<N> times
// making the set (new, add every pattern, build), per pattern in
// "per_pattern", with the heap it holds per pattern in "bytes_per_pattern"
// (set_words/build/<N> for sets of *word* alone, up to 10^6).
// The mixes: "extensions" (*.ext only), "rules" (an ignore list: 40% *.ext,
// 20% literal names, 15% prefix*, 10% *suffix, 10% *word*, 5% *word*.ext)
// and "general" (patterns of '?' and '*' without a literal byte, which no
// lookup can rule out). Each matcher's answers are checked against the loop
// on every name before it is timed.

#include "everyday_names.h"
#include <strmatch/match.h>
#include <strmatch/match_set.h>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#if STRMATCH_HAVE_RE2
#include <re2/re2.h>
#include <re2/set.h>
#endif

namespace {

// ------------------------------------------------------------------ mixes

std::string letters(std::mt19937 &rng, std::size_t min, std::size_t max) {
    std::string s(min + rng() % (max - min + 1), 'a');
    for (char &c : s)
        c = static_cast<char>('a' + rng() % 26);
    return s;
}

// One pattern in fifty is taken from the names' own vocabulary, so that
// names meet matches all through a large set, as in a real list; the others
// are made up and rarely match.
bool from_vocabulary(std::mt19937 &rng) { return rng() % 50 == 0; }

template <std::size_t N> const char *pick(std::mt19937 &rng, const char *const (&list)[N]) { return list[rng() % N]; }

const char *const kExts[] = {"c", "cpp", "h", "txt", "md", "so", "o", "json", "py", "log", "gz", "3"};
const char *const kPrefixes[] = {"src/", "build/", "lib", "test", "docs/", "home/user/", "third_party/"};
const char *const kSuffixes[] = {"_test.cpp", ".so.3", "util.h", "-2", "0042", ".tar.gz"};
const char *const kWords[] = {"test", "conf", "lib", "image", "parse", "note"};
const char *const kNames[] = {"Makefile", "src/main.c", "readme.md", "docs/notes.txt", "CMakeLists", "a"};

std::string extension(std::mt19937 &rng) {
    return "*." + (from_vocabulary(rng) ? std::string(pick(rng, kExts)) : letters(rng, 2, 5));
}

std::string rule(std::mt19937 &rng) {
    const unsigned r = rng() % 100;
    if (r < 40)
        return extension(rng);
    if (r < 60)
        return from_vocabulary(rng) ? pick(rng, kNames) : letters(rng, 3, 8) + "/" + letters(rng, 3, 8) + ".c";
    if (r < 75)
        return (from_vocabulary(rng) ? std::string(pick(rng, kPrefixes)) : letters(rng, 3, 8) + "/") + "*";
    if (r < 85)
        return "*" + (from_vocabulary(rng) ? std::string(pick(rng, kSuffixes)) : letters(rng, 3, 7));
    const std::string word = from_vocabulary(rng) ? std::string(pick(rng, kWords)) : letters(rng, 3, 6);
    if (r < 95)
        return "*" + word + "*";
    return "*" + word + extension(rng);
}

// 20 to 59 '?' with one to three stars among them: each matches only names
// of some least length, and no lookup applies.
std::string general(std::mt19937 &rng) {
    std::string p(20 + rng() % 40, '?');
    for (unsigned stars = 1 + rng() % 3; stars > 0; --stars)
        p.insert(rng() % (p.size() + 1), 1, '*');
    return p;
}

struct Mix {
    const char *name;
    std::string (*make)(std::mt19937 &);
};
const Mix kMixes[] = {{"extensions", extension}, {"rules", rule}, {"general", general}};
const std::size_t kCounts[] = {10, 100, 1000, 10000};

// Small sets, named small_<mix>/<matcher>/<N> (outside the README's mix
// tables), where a set must not cost more than the loop over its patterns;
// and a set of the one pattern "*test*".
const std::size_t kSmallCounts[] = {1, 2, 4, 8, 16};
const Mix kOneWord = {"one_word", [](std::mt19937 &) { return std::string("*test*"); }};

// Building sets of `*word*` patterns alone (words of 3 to 8 random
// letters), the lookup whose build costs most, up to 10^6 patterns:
// set_words/build/<N>, built only.
const Mix kWordsOnly = {"words", [](std::mt19937 &rng) { return "*" + letters(rng, 3, 8) + "*"; }};
const std::size_t kBuildCounts[] = {10000, 100000, 1000000};

std::vector<std::string> patterns_of(const Mix &mix, std::size_t n) {
    std::mt19937 rng(static_cast<unsigned>(1000 + n));
    std::vector<std::string> out;
    for (std::size_t i = 0; i < n; ++i)
        out.push_back(mix.make(rng));
    return out;
}

// ------------------------------------------------------------- matchers

struct SetHandle {
    strmatch_set *set;
    explicit SetHandle(const std::vector<std::string> &patterns) : set(strmatch_set_new()) {
        for (const std::string &p : patterns)
            strmatch_set_add(set, p.data(), p.size(), 0);
        strmatch_set_build(set);
    }
    SetHandle(const SetHandle &) = delete;
    SetHandle &operator=(const SetHandle &) = delete;
    ~SetHandle() { strmatch_set_free(set); }
};

class Loop {
  public:
    explicit Loop(std::vector<std::string> patterns) : patterns_(std::move(patterns)), compiled_(patterns_.size()) {
        for (std::size_t i = 0; i < patterns_.size(); ++i)
            strmatch_compile(&compiled_[i], patterns_[i].data(), patterns_[i].size(), 0);
    }
    int first(const std::string &s) const {
        for (std::size_t i = 0; i < compiled_.size(); ++i)
            if (strmatch_exec(&compiled_[i], s.data(), s.size()) == 1)
                return static_cast<int>(i);
        return -1;
    }
    int last(const std::string &s) const {
        for (std::size_t i = compiled_.size(); i-- > 0;)
            if (strmatch_exec(&compiled_[i], s.data(), s.size()) == 1)
                return static_cast<int>(i);
        return -1;
    }
    std::size_t matches(const std::string &s) const {
        std::size_t count = 0;
        for (const strmatch_pattern &c : compiled_)
            count += static_cast<std::size_t>(strmatch_exec(&c, s.data(), s.size()));
        return count;
    }

  private:
    std::vector<std::string> patterns_; // the compiled forms point into these
    std::vector<strmatch_pattern> compiled_;
};

#if STRMATCH_HAVE_RE2
// '*' and '?' over bytes: Latin-1, '.' matching newlines too, anchored at
// both ends by the set.
std::string translate(const std::string &glob) {
    std::string re;
    for (char c : glob) {
        if (c == '*')
            re += ".*";
        else if (c == '?')
            re += '.';
        else
            re += RE2::QuoteMeta(std::string(1, c));
    }
    return re;
}

std::unique_ptr<RE2::Set> re2_set(const std::vector<std::string> &patterns) {
    RE2::Options options;
    options.set_encoding(RE2::Options::EncodingLatin1);
    options.set_dot_nl(true);
    options.set_log_errors(false);
    options.set_max_mem(std::int64_t{1} << 30);
    auto set = std::make_unique<RE2::Set>(options, RE2::ANCHOR_BOTH);
    for (const std::string &p : patterns)
        if (set->Add(translate(p), nullptr) < 0)
            return nullptr;
    return set->Compile() ? std::move(set) : nullptr;
}

// The lowest matching index, as `first` answers; -2 when the DFA ran out
// of memory.
int re2_first(const RE2::Set &set, const std::string &s, std::vector<int> &found) {
    found.clear();
    RE2::Set::ErrorInfo error;
    if (!set.Match(s, &found, &error))
        return error.kind == RE2::Set::kNoError ? -1 : -2;
    return *std::min_element(found.begin(), found.end());
}
#endif

// ------------------------------------------------------------ benchmarks

const std::vector<std::string> &names() {
    static const std::vector<std::string> list = bench::everyday_names(false);
    return list;
}

void per_name_counters(benchmark::State &state, const std::vector<std::string> &list = names()) {
    const auto calls = static_cast<double>(list.size());
    state.counters["calls"] = calls;
    state.counters["per_name"] =
        benchmark::Counter(calls, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Times `answer` over every name, once it has given the loop's answer on each.
template <class Answer, class Expected>
void time_answers(benchmark::State &state, const Answer &answer, const Expected &expected,
                  const std::vector<std::string> &list = names()) {
    for (const std::string &n : list) {
        if (answer(n) != expected(n)) {
            state.SkipWithError(("differs from the loop on " + n).c_str());
            return;
        }
    }
    for (auto _ : state)
        for (const std::string &n : list)
            benchmark::DoNotOptimize(answer(n));
    per_name_counters(state, list);
}

// Times making the set (new, add every pattern, build) per pattern, with
// the heap it holds per pattern; `patterns` gives the list, made on first use.
void register_build(const std::string &name, std::function<const std::vector<std::string> &()> patterns) {
    benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State &state) {
        const std::vector<std::string> &list = patterns();
        const std::size_t before = mallinfo2().uordblks;
        const SetHandle held(list);
        const std::size_t after = mallinfo2().uordblks;
        for (auto _ : state) {
            const SetHandle made(list);
            benchmark::DoNotOptimize(made.set);
        }
        const auto n = static_cast<double>(list.size());
        state.counters["per_pattern"] =
            benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
        state.counters["bytes_per_pattern"] = static_cast<double>(after - before) / n;
    });
}

void register_mix(const Mix &mix, std::size_t n, const char *family = "set_") {
    const std::string prefix = std::string(family) + mix.name + "/";
    const std::string count = "/" + std::to_string(n);
    const auto patterns = std::make_shared<const std::vector<std::string>>(patterns_of(mix, n));
    const auto loop = std::make_shared<const Loop>(*patterns);
    const auto set = std::make_shared<const SetHandle>(*patterns);
    const auto loop_first = [loop](const std::string &s) { return loop->first(s); };
    const auto loop_last = [loop](const std::string &s) { return loop->last(s); };
    const auto loop_matches = [loop](const std::string &s) { return loop->matches(s); };

    benchmark::RegisterBenchmark((prefix + "first" + count).c_str(), [=](benchmark::State &state) {
        time_answers(
            state, [&](const std::string &s) { return strmatch_set_first(set->set, s.data(), s.size()); }, loop_first);
    });
    benchmark::RegisterBenchmark((prefix + "last" + count).c_str(), [=](benchmark::State &state) {
        time_answers(
            state, [&](const std::string &s) { return strmatch_set_last(set->set, s.data(), s.size()); }, loop_last);
    });
    benchmark::RegisterBenchmark((prefix + "matches" + count).c_str(), [=](benchmark::State &state) {
        int found[16];
        time_answers(
            state, [&](const std::string &s) { return strmatch_set_matches(set->set, s.data(), s.size(), found, 16); },
            loop_matches);
    });
    benchmark::RegisterBenchmark((prefix + "loop_first" + count).c_str(),
                                 [=](benchmark::State &state) { time_answers(state, loop_first, loop_first); });
    benchmark::RegisterBenchmark((prefix + "loop_last" + count).c_str(),
                                 [=](benchmark::State &state) { time_answers(state, loop_last, loop_last); });
    benchmark::RegisterBenchmark((prefix + "loop_matches" + count).c_str(),
                                 [=](benchmark::State &state) { time_answers(state, loop_matches, loop_matches); });
#if STRMATCH_HAVE_RE2
    benchmark::RegisterBenchmark((prefix + "re2_set" + count).c_str(), [=](benchmark::State &state) {
        const std::unique_ptr<RE2::Set> re2 = re2_set(*patterns);
        if (!re2) {
            state.SkipWithError("RE2::Set does not build");
            return;
        }
        std::vector<int> found;
        for (const std::string &s : names()) {
            if (re2_first(*re2, s, found) == -2) {
                state.SkipWithError("RE2::Set ran out of memory while matching");
                return;
            }
        }
        time_answers(
            state, [&](const std::string &s) { return re2_first(*re2, s, found); }, loop_first);
    });
#endif
    register_build(prefix + "build" + count, [patterns]() -> const std::vector<std::string> & { return *patterns; });
}

// ------------------------------------------------------ real rule lists
//
// The rule-list mix drawn from this machine's own file names by
// bench/real_rules.py (build-bench/rules-data/, or STRMATCH_RULES_DATA):
// set_real/<answer>/<N> over 20,000 of those names in their sorted order,
// set_real/<answer>_shuffled/<N> over the same names in a random order, each
// its own allocation, so that the subjects come from scattered memory.

std::vector<std::string> lines_of(const std::string &path) {
    std::vector<std::string> lines;
    std::FILE *f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        return lines;
    std::string line;
    for (int c; (c = std::fgetc(f)) != EOF;) {
        if (c != '\n') {
            line += static_cast<char>(c);
        } else if (!line.empty()) {
            lines.push_back(line);
            line.clear();
        }
    }
    std::fclose(f);
    return lines;
}

void register_real() {
    const char *dir = std::getenv("STRMATCH_RULES_DATA");
    const std::string folder = dir != nullptr ? dir : "build-bench/rules-data";
    const auto patterns = std::make_shared<const std::vector<std::string>>(lines_of(folder + "/patterns.txt"));
    std::vector<std::string> all = lines_of(folder + "/names.txt");
    if (patterns->empty() || all.empty())
        return;
    all.resize(std::min<std::size_t>(all.size(), 20000));
    std::vector<std::string> in_order = all;
    std::sort(in_order.begin(), in_order.end());
    std::mt19937 rng(7);
    std::shuffle(all.begin(), all.end(), rng);
    const auto sorted = std::make_shared<const std::vector<std::string>>(std::move(in_order));
    const auto shuffled = std::make_shared<const std::vector<std::string>>(std::move(all));
    const std::string count = "/" + std::to_string(patterns->size());
    const auto set = std::make_shared<std::unique_ptr<SetHandle>>();
    const auto loop = std::make_shared<std::unique_ptr<Loop>>();
    const auto made = [=] {
        if (!*set) {
            *set = std::make_unique<SetHandle>(*patterns);
            *loop = std::make_unique<Loop>(*patterns);
        }
    };
    for (const auto &order :
         {std::make_pair(std::string(""), sorted), std::make_pair(std::string("_shuffled"), shuffled)}) {
        const auto list = order.second;
        const auto at = [&](const char *answer) { return std::string("set_real/") + answer + order.first + count; };
        benchmark::RegisterBenchmark(at("first").c_str(), [=](benchmark::State &state) {
            made();
            const strmatch_set *s = (*set)->set;
            time_answers(
                state, [s](const std::string &n) { return strmatch_set_first(s, n.data(), n.size()); },
                [=](const std::string &n) { return (*loop)->first(n); }, *list);
        });
        benchmark::RegisterBenchmark(at("last").c_str(), [=](benchmark::State &state) {
            made();
            const strmatch_set *s = (*set)->set;
            time_answers(
                state, [s](const std::string &n) { return strmatch_set_last(s, n.data(), n.size()); },
                [=](const std::string &n) { return (*loop)->last(n); }, *list);
        });
        benchmark::RegisterBenchmark(at("matches").c_str(), [=](benchmark::State &state) {
            made();
            const strmatch_set *s = (*set)->set;
            int found[16];
            time_answers(
                state, [&](const std::string &n) { return strmatch_set_matches(s, n.data(), n.size(), found, 16); },
                [=](const std::string &n) { return (*loop)->matches(n); }, *list);
        });
        benchmark::RegisterBenchmark(at("loop_first").c_str(), [=](benchmark::State &state) {
            made();
            const auto first = [=](const std::string &n) { return (*loop)->first(n); };
            time_answers(state, first, first, *list);
        });
#if STRMATCH_HAVE_RE2
        benchmark::RegisterBenchmark(at("re2_set").c_str(), [=](benchmark::State &state) {
            made();
            const std::unique_ptr<RE2::Set> re2 = re2_set(*patterns);
            if (!re2) {
                state.SkipWithError("RE2::Set does not build");
                return;
            }
            std::vector<int> found;
            time_answers(
                state, [&](const std::string &n) { return re2_first(*re2, n, found); },
                [=](const std::string &n) { return (*loop)->first(n); }, *list);
        });
#endif
    }
    benchmark::RegisterBenchmark(("set_real/build" + count).c_str(), [=](benchmark::State &state) {
        const std::size_t before = mallinfo2().uordblks;
        const SetHandle held(*patterns);
        const std::size_t after = mallinfo2().uordblks;
        for (auto _ : state) {
            const SetHandle made_now(*patterns);
            benchmark::DoNotOptimize(made_now.set);
        }
        const auto n = static_cast<double>(patterns->size());
        state.counters["per_pattern"] =
            benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
        state.counters["bytes_per_pattern"] = static_cast<double>(after - before) / n;
    });
}

// ------------------------------------------------------------- blow-ups
//
// The shapes that made a set's cost grow faster than its subject: a word
// repeated all through the subject, found at every occurrence, and many
// words that the subject does not hold. Benchmarks are named
// set_blowup_<shape>/<answer>/<n> for a subject of n bytes, beside
// set_blowup_<shape>/floor/<n>, one read of the subject (the least any
// answer must do), so that each growth from 4 KiB to 64 KiB and to 1 MiB
// can be set beside the floor's.

std::string repeated_to(const std::string &word, std::size_t n) {
    std::string s;
    while (s.size() + word.size() <= n)
        s += word;
    return s + word.substr(0, n - s.size());
}

std::vector<std::string> numbered(const std::string &head, std::size_t count, const std::string &tail) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < count; ++i)
        out.push_back(head + std::to_string(i) + tail);
    return out;
}

struct BlowUp {
    const char *name;
    std::vector<std::string> (*patterns)();
    std::string (*subject)(std::size_t n);
};

const BlowUp kBlowUps[] = {
    // one pattern under a word that the subject repeats, and more that it needs
    {"repeated_word", [] { return std::vector<std::string>{"*abc*x*?"}; },
     [](std::size_t n) { return repeated_to("abc", n); }},
    // a thousand patterns under one repeated word
    {"repeated_word_1000", [] { return numbered("*abcdef*x", 1000, "*?"); },
     [](std::size_t n) { return repeated_to("abcdef", n); }},
    // a path of one component again and again
    {"repeated_component", [] { return std::vector<std::string>{"*test*.py*"}; },
     [](std::size_t n) { return repeated_to("test/", n); }},
    // 131,072 words, none of them in the subject
    {"many_words", [] { return numbered("*w", 131072, "*"); }, [](std::size_t n) { return std::string(n, 'q'); }},
};
const std::size_t kBlowUpSizes[] = {4096, 65536, 1048576};

void register_blow_up(const BlowUp &shape) {
    const std::string prefix = std::string("set_blowup_") + shape.name + "/";
    const auto patterns = std::make_shared<const std::vector<std::string>>(shape.patterns());
    // Made on first use, so that a run filtered to other benchmarks does not build it.
    const auto set = std::make_shared<std::unique_ptr<SetHandle>>();
    const auto loop = std::make_shared<std::unique_ptr<Loop>>();
    const auto made = [=] {
        if (!*set) {
            *set = std::make_unique<SetHandle>(*patterns);
            *loop = std::make_unique<Loop>(*patterns);
        }
    };
    for (std::size_t n : kBlowUpSizes) {
        const auto subject = std::make_shared<const std::string>(shape.subject(n));
        const std::string size = "/" + std::to_string(n);
        const auto answer = [=](const char *name, auto call, auto expected) {
            benchmark::RegisterBenchmark((prefix + name + size).c_str(), [=](benchmark::State &state) {
                made();
                const std::string &s = *subject;
                if (call(**set, s) != expected(**loop, s)) {
                    state.SkipWithError("differs from the loop");
                    return;
                }
                for (auto _ : state)
                    benchmark::DoNotOptimize(call(**set, s));
            });
        };
        const auto first = [](const SetHandle &h, const std::string &s) {
            return strmatch_set_first(h.set, s.data(), s.size());
        };
        const auto last = [](const SetHandle &h, const std::string &s) {
            return strmatch_set_last(h.set, s.data(), s.size());
        };
        const auto matches = [](const SetHandle &h, const std::string &s) {
            return strmatch_set_matches(h.set, s.data(), s.size(), nullptr, 0);
        };
        answer("first", first, [](const Loop &l, const std::string &s) { return l.first(s); });
        answer("last", last, [](const Loop &l, const std::string &s) { return l.last(s); });
        answer("matches", matches, [](const Loop &l, const std::string &s) { return l.matches(s); });
        benchmark::RegisterBenchmark((prefix + "floor" + size).c_str(), [=](benchmark::State &state) {
            for (auto _ : state)
                benchmark::DoNotOptimize(std::count(subject->begin(), subject->end(), '\n'));
        });
    }
}

} // namespace

int main(int argc, char **argv) {
    for (const Mix &mix : kMixes)
        for (std::size_t n : kCounts)
            register_mix(mix, n);
    for (const Mix &mix : kMixes)
        for (std::size_t n : kSmallCounts)
            register_mix(mix, n, "small_");
    register_mix(kOneWord, 1, "small_");
    for (std::size_t n : kBuildCounts) {
        const auto made = std::make_shared<std::vector<std::string>>();
        register_build("set_words/build/" + std::to_string(n), [made, n]() -> const std::vector<std::string> & {
            if (made->empty())
                *made = patterns_of(kWordsOnly, n);
            return *made;
        });
    }
    register_real();
    for (const BlowUp &shape : kBlowUps)
        register_blow_up(shape);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
