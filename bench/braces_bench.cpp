// Brace alternation (STRMATCH_BRACES) against the fastest brace-free forms
// the library runs for the same patterns, in the same run:
//   braces_everyday/<case>/<form>   time for the everyday names (per call on
//                                   the console, "calls" in the JSON)
//   braces_blowup/<shape>/<n>       one call on a subject of n bytes
//   braces_compile/<shape>/<m>      one strmatch_compile of a pattern of m
//                                   bytes
//   braces_set/<mix>/<n>/<form>     strmatch_set_first on a set of n braced
//                                   patterns ("braced") or of their
//                                   expansions ("expanded"), per name
// The forms: "braces" is the braced pattern compiled with STRMATCH_BRACES;
// "braces_globstar" the same with GLOBSTAR (so PATHNAME), the rules under
// which picomatch and minimatch read it (bench/braces_peers);
// "bracket" the same pattern written with a bracket expression where its
// alternatives are single bytes; "set" a pattern set of its expansions;
// "loop" the expansions compiled one by one and tried in turn.
#include "everyday_names.h"

#include <strmatch/match.h>
#include <strmatch/match_set.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Form {
    virtual ~Form() = default;
    virtual int match(const std::string &s) const = 0;
};

class Compiled : public Form {
  public:
    Compiled(const std::string &pattern, unsigned flags) : pattern_(pattern) {
        strmatch_compile(&compiled_, pattern_.data(), pattern_.size(), flags);
    }
    int match(const std::string &s) const override { return strmatch_exec(&compiled_, s.data(), s.size()); }

  private:
    std::string pattern_;
    strmatch_pattern compiled_;
};

class Loop : public Form {
  public:
    Loop(const std::vector<std::string> &patterns, unsigned flags) {
        for (const std::string &p : patterns)
            each_.push_back(std::make_unique<Compiled>(p, flags));
    }
    int match(const std::string &s) const override {
        for (const auto &c : each_)
            if (c->match(s) == 1)
                return 1;
        return 0;
    }

  private:
    std::vector<std::unique_ptr<Compiled>> each_;
};

class Set : public Form {
  public:
    Set(const std::vector<std::string> &patterns, unsigned flags) : set_(strmatch_set_new()) {
        for (const std::string &p : patterns)
            strmatch_set_add(set_, p.data(), p.size(), flags);
        strmatch_set_build(set_);
    }
    ~Set() override { strmatch_set_free(set_); }
    int match(const std::string &s) const override { return strmatch_set_first(set_, s.data(), s.size()) >= 0; }

  private:
    strmatch_set *set_;
};

struct EverydayCase {
    const char *id;
    const char *braced;
    unsigned flags;
    const char *bracket; // or nullptr
    std::vector<std::string> expansions;
};

std::vector<EverydayCase> everyday_cases() {
    const unsigned gs = STRMATCH_GLOBSTAR | STRMATCH_PATHNAME;
    return {
        {"c_or_h", "*.{c,h}", 0, "*.[ch]", {"*.c", "*.h"}},
        {"images", "*.{jpg,jpeg,png,gif,webp}", 0, nullptr, {"*.jpg", "*.jpeg", "*.png", "*.gif", "*.webp"}},
        {"ts_under_src", "src/**/*.{ts,tsx}", gs, nullptr, {"src/**/*.ts", "src/**/*.tsx"}},
        {"readme_or_license", "{README,LICENSE}*", 0, nullptr, {"README*", "LICENSE*"}},
    };
}

// Every name of the list with a few made to match the cases above, so that
// both answers are timed.
std::vector<std::string> names() {
    std::vector<std::string> n = bench::everyday_names(false);
    for (const char *extra : {"a.jpg", "photo.webp", "src/app/main.ts", "src/x/y/view.tsx", "README", "LICENSE.md"})
        n.push_back(extra);
    return n;
}

const std::vector<std::string> &list() {
    static const std::vector<std::string> all = names();
    return all;
}

void register_form(const std::string &name, const std::shared_ptr<Form> &form) {
    benchmark::RegisterBenchmark(name.c_str(), [form](benchmark::State &state) {
        for (auto _ : state)
            for (const std::string &n : list())
                benchmark::DoNotOptimize(form->match(n));
        state.counters["calls"] = static_cast<double>(list().size());
    });
}

void register_everyday() {
    const std::vector<std::string> &list = ::list();
    for (const EverydayCase &c : everyday_cases()) {
        std::vector<std::pair<std::string, std::shared_ptr<Form>>> forms;
        forms.emplace_back("braces", std::make_shared<Compiled>(c.braced, c.flags | STRMATCH_BRACES));
        register_form(std::string("braces_everyday/") + c.id + "/braces_globstar",
                      std::make_shared<Compiled>(c.braced, STRMATCH_GLOBSTAR | STRMATCH_BRACES));
        if (c.bracket != nullptr)
            forms.emplace_back("bracket", std::make_shared<Compiled>(c.bracket, c.flags | STRMATCH_CLASSES));
        forms.emplace_back("set", std::make_shared<Set>(c.expansions, c.flags));
        forms.emplace_back("loop", std::make_shared<Loop>(c.expansions, c.flags));
        std::vector<int> expected;
        for (const std::string &n : list)
            expected.push_back(forms[0].second->match(n));
        for (const auto &f : forms) {
            for (std::size_t i = 0; i < list.size(); ++i)
                if (f.second->match(list[i]) != expected[i]) {
                    std::fprintf(stderr, "%s/%s differs on %s\n", c.id, f.first.c_str(), list[i].c_str());
                    std::abort();
                }
            register_form(std::string("braces_everyday/") + c.id + "/" + f.first, f.second);
        }
    }
}

// The shapes that make expanding matchers blow up, each with a subject of
// n bytes that it does not match (so that the whole subject is read).
struct Shape {
    const char *id;
    std::string pattern;
    unsigned flags;
    char fill;
};

std::string repeated(const std::string &s, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i)
        out += s;
    return out;
}

std::string alternatives(std::size_t count) {
    std::string p = "*{";
    for (std::size_t i = 0; i < count; ++i)
        p += (i > 0 ? "," : "") + std::string("w") + std::to_string(i);
    return p + "}";
}

std::string nested(std::size_t levels) { return "*" + repeated("{a,", levels) + "b" + repeated("}", levels) + "c"; }

std::vector<Shape> shapes() {
    return {
        {"pairs_x20", "*" + repeated("{a,b}", 20) + "c", 0, 'a'},
        {"alternatives_1e4", alternatives(10000), 0, 'w'},
        {"nested_1e3", nested(1000), 0, 'a'},
        {"stars_in_braces", repeated("{*a,*b*}", 8) + "c", 0, 'a'},
    };
}

// What reading the subject once costs: strlen and a memcmp of it against
// itself, the floor of the main benchmark, whose growth the shapes' is
// compared with.
void register_floor() {
    for (std::size_t n = 4096; n <= 65536; n *= 2) {
        const std::string name = "braces_blowup/floor/" + std::to_string(n);
        benchmark::RegisterBenchmark(name.c_str(), [n](benchmark::State &state) {
            const std::string subject(n, 'a');
            for (auto _ : state) {
                const char *s = subject.c_str();
                benchmark::DoNotOptimize(s);
                const std::size_t len = std::strlen(s);
                benchmark::DoNotOptimize(std::memcmp(s, subject.data(), len));
            }
        });
    }
}

void register_blowup() {
    for (const Shape &shape : shapes()) {
        for (std::size_t n = 4096; n <= 65536; n *= 2) {
            const std::string name = std::string("braces_blowup/") + shape.id + "/" + std::to_string(n);
            benchmark::RegisterBenchmark(name.c_str(), [shape, n](benchmark::State &state) {
                const std::string subject(n, shape.fill);
                strmatch_pattern c;
                strmatch_compile(&c, shape.pattern.data(), shape.pattern.size(), shape.flags | STRMATCH_BRACES);
                if (strmatch_exec(&c, subject.data(), subject.size()) != 0) {
                    state.SkipWithError("the subject matches");
                    return;
                }
                for (auto _ : state)
                    benchmark::DoNotOptimize(strmatch_exec(&c, subject.data(), subject.size()));
            });
        }
    }
}

void register_compile() {
    for (std::size_t count = 1000; count <= 16000; count *= 2) {
        const std::string pattern = alternatives(count);
        const std::string name = "braces_compile/" + std::to_string(pattern.size());
        benchmark::RegisterBenchmark(name.c_str(), [pattern](benchmark::State &state) {
            strmatch_pattern c;
            for (auto _ : state)
                benchmark::DoNotOptimize(strmatch_compile(&c, pattern.data(), pattern.size(), STRMATCH_BRACES));
        });
    }
}

// Sets of n braced patterns, each numbered so that none repeats another,
// against the same sets with every pattern written as its expansions: a
// braced pattern filed under each alternative's key costs what those cost.
struct Numbered {
    const char *braced; // with '#' for the number
    std::vector<const char *> expansions;
    unsigned flags;
};

std::string numbered(const char *text, std::size_t k) {
    std::string out;
    for (const char *c = text; *c != '\0'; ++c)
        out += *c == '#' ? std::to_string(k) : std::string(1, *c);
    return out;
}

class PatternSet : public Form {
  public:
    explicit PatternSet(const std::vector<std::pair<std::string, unsigned>> &patterns) : set_(strmatch_set_new()) {
        for (const auto &p : patterns)
            strmatch_set_add(set_, p.first.data(), p.first.size(), p.second);
        strmatch_set_build(set_);
    }
    ~PatternSet() override { strmatch_set_free(set_); }
    int match(const std::string &s) const override { return strmatch_set_first(set_, s.data(), s.size()) >= 0; }

  private:
    strmatch_set *set_;
};

void register_sets() {
    const unsigned gs = STRMATCH_BRACES | STRMATCH_GLOBSTAR | STRMATCH_PATHNAME;
    const std::vector<std::pair<const char *, std::vector<Numbered>>> mixes = {
        {"js_or_ts", {{"*.{js#,ts#}", {"*.js#", "*.ts#"}, STRMATCH_BRACES}}},
        {"mix",
         {{"*.{c#,h#}", {"*.c#", "*.h#"}, STRMATCH_BRACES},
          {"src/**/*.{ts#,tsx#}", {"src/**/*.ts#", "src/**/*.tsx#"}, gs},
          {"{README#,LICENSE#}*", {"README#*", "LICENSE#*"}, STRMATCH_BRACES},
          {"*.{jpg#,png#,gif#}", {"*.jpg#", "*.png#", "*.gif#"}, STRMATCH_BRACES}}},
    };
    for (const auto &mix : mixes) {
        for (std::size_t n = 1000; n <= 10000; n *= 10) {
            std::vector<std::pair<std::string, unsigned>> braced, expanded;
            std::vector<std::string> names = list();
            for (std::size_t k = 0; k < n; ++k) {
                const Numbered &shape = mix.second[k % mix.second.size()];
                braced.emplace_back(numbered(shape.braced, k), shape.flags);
                for (const char *e : shape.expansions)
                    expanded.emplace_back(numbered(e, k), shape.flags & ~STRMATCH_BRACES);
                if (k % (n / 10) == 0) // ten names that match, every other one by the second alternative
                    names.push_back(numbered(shape.expansions[(k / (n / 10)) % 2], k));
            }
            for (std::string &name : names) // a pattern's own text matches it: a wildcard stands for itself
                for (char &c : name)
                    c = c == '*' ? 'x' : c;
            const auto one = std::make_shared<PatternSet>(braced);
            const auto other = std::make_shared<PatternSet>(expanded);
            for (const std::string &name : names)
                if (one->match(name) != other->match(name)) {
                    std::fprintf(stderr, "braces_set/%s differs on %s\n", mix.first, name.c_str());
                    std::abort();
                }
            const std::string at = std::string("braces_set/") + mix.first + "/" + std::to_string(n) + "/";
            for (const auto &form : {std::make_pair("braced", one), std::make_pair("expanded", other)}) {
                const std::shared_ptr<Form> f = form.second;
                benchmark::RegisterBenchmark((at + form.first).c_str(), [f, names](benchmark::State &state) {
                    for (auto _ : state)
                        for (const std::string &name : names)
                            benchmark::DoNotOptimize(f->match(name));
                    state.counters["calls"] = static_cast<double>(names.size());
                });
            }
        }
    }
}

} // namespace

int main(int argc, char **argv) {
    // The names, one a line, for the peers to match the same ones.
    if (argc == 2 && std::strcmp(argv[1], "--names") == 0) {
        for (const std::string &n : list())
            std::printf("%s\n", n.c_str());
        return 0;
    }
    // How many names each case's pattern matches with GLOBSTAR, which the
    // peers' counts must equal for their times to compare.
    if (argc == 2 && std::strcmp(argv[1], "--counts") == 0) {
        for (const EverydayCase &c : everyday_cases()) {
            const Compiled form(c.braced, STRMATCH_GLOBSTAR | STRMATCH_BRACES);
            int matched = 0;
            for (const std::string &n : list())
                matched += form.match(n);
            std::printf("%s %d\n", c.id, matched);
        }
        return 0;
    }
    register_everyday();
    register_floor();
    register_blowup();
    register_compile();
    register_sets();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
