#include "peers.h"

#include "classic.h"
#include "limit.h"
#include <strmatch/match.h>

#include <fnmatch.h>

#include <cstring>
#include <regex>

namespace peers {
namespace {

// glibc's fnmatch, with no flags but case folding: '/' and a leading '.' are
// ordinary characters then, and the workloads hold no '[' or '\', so its
// answers are those of strmatch.
class Fnmatch final : public Matcher {
  public:
    Fnmatch(bool fold, std::string pattern) : flags_(fold ? FNM_CASEFOLD : 0), pattern_(std::move(pattern)) {}
    int match(const std::string &subject) const override {
        return fnmatch(pattern_.c_str(), subject.c_str(), flags_) == 0 ? 1 : 0;
    }

  private:
    int flags_;
    std::string pattern_;
};

// The wildcard pattern translated to an ECMAScript expression; regex_match
// anchors it at both ends.
class Regex final : public Matcher {
  public:
    Regex(bool fold, const std::string &pattern)
        : re_(translate(pattern), fold ? std::regex::ECMAScript | std::regex::icase : std::regex::ECMAScript) {}
    int match(const std::string &subject) const override { return std::regex_match(subject, re_) ? 1 : 0; }

  private:
    static std::string translate(const std::string &pattern) {
        std::string re;
        for (char c : pattern) {
            if (c == '*') {
                re += ".*";
            } else if (c == '?') {
                re += '.';
            } else {
                if (std::strchr("^$\\.*+?()[]{}|/", c) != nullptr)
                    re += '\\';
                re += c;
            }
        }
        return re;
    }

    std::regex re_;
};

// A matcher that is a plain function of subject and pattern, called through
// a pointer: strmatch's functions and the classic loop are measured alike.
class Function final : public Matcher {
  public:
    Function(int (*fn)(const char *, const char *), std::string pattern) : fn_(fn), pattern_(std::move(pattern)) {}
    int match(const std::string &subject) const override { return fn_(subject.c_str(), pattern_.c_str()); }

  private:
    int (*fn_)(const char *, const char *);
    std::string pattern_;
};

// The sized entry points, with the lengths that the strings already hold.
class Sized final : public Matcher {
  public:
    Sized(bool fold, std::string pattern) : fn_(fold ? strnmatchi : strnmatch), pattern_(std::move(pattern)) {}
    int match(const std::string &subject) const override {
        return fn_(subject.data(), subject.size(), pattern_.data(), pattern_.size());
    }

  private:
    int (*fn_)(const char *, std::size_t, const char *, std::size_t);
    std::string pattern_;
};

// A pattern compiled once for all subjects.
class Compiled final : public Matcher {
  public:
    Compiled(bool fold, std::string pattern) : pattern_(std::move(pattern)) {
        strmatch_compile(&compiled_, pattern_.data(), pattern_.size(), fold ? STRMATCH_ICASE : 0);
    }
    int match(const std::string &subject) const override {
        return strmatch_exec(&compiled_, subject.data(), subject.size());
    }

  private:
    std::string pattern_;
    strmatch_pattern compiled_;
};

// Compiled again inside every call: what a caller pays who compiles
// where a one-shot call would do.
class CompileEach final : public Matcher {
  public:
    CompileEach(bool fold, std::string pattern) : flags_(fold ? STRMATCH_ICASE : 0), pattern_(std::move(pattern)) {}
    int match(const std::string &subject) const override {
        strmatch_pattern compiled;
        strmatch_compile(&compiled, pattern_.data(), pattern_.size(), flags_);
        return strmatch_exec(&compiled, subject.data(), subject.size());
    }

  private:
    unsigned flags_;
    std::string pattern_;
};

// glibc's substring search, for the patterns "*literal*": the search that
// such a pattern asks for, with nothing else around it.
class Memmem final : public Matcher {
  public:
    explicit Memmem(const std::string &pattern) : needle_(pattern.substr(1, pattern.size() - 2)) {}
    int match(const std::string &subject) const override {
        return memmem(subject.data(), subject.size(), needle_.data(), needle_.size()) != nullptr ? 1 : 0;
    }

  private:
    std::string needle_;
};

// Not a matcher: the cost of reading both inputs once, with the C library's
// vectorised routines.
class Floor final : public Matcher {
  public:
    explicit Floor(std::string pattern) : pattern_(std::move(pattern)) {}
    int match(const std::string &subject) const override {
        const std::size_t n = std::strlen(subject.c_str());
        const std::size_t m = std::strlen(pattern_.c_str());
        return std::memcmp(subject.c_str(), pattern_.c_str(), n < m ? n : m) == 0;
    }

  private:
    std::string pattern_;
};

// The function written by hand for the pattern (limit.h), given the length.
class Limit final : public Matcher {
  public:
    explicit Limit(limit::Function fn) : fn_(fn) {}
    int match(const std::string &subject) const override { return fn_(subject.data(), subject.size()); }

  private:
    limit::Function fn_;
};

} // namespace

const std::vector<Kind> &all_kinds() {
    static const std::vector<Kind> kinds{Kind::Strmatch, Kind::Sized, Kind::Compiled, Kind::CompileEach, Kind::Fnmatch,
                                         Kind::Memmem,   Kind::Regex, Kind::Classic,  Kind::Floor,       Kind::Limit};
    return kinds;
}

const char *name(Kind kind, bool fold) {
    switch (kind) {
    case Kind::Strmatch:
        return fold ? "strmatchi" : "strmatch";
    case Kind::Sized:
        return fold ? "strnmatchi" : "strnmatch";
    case Kind::Compiled:
        return "compiled";
    case Kind::CompileEach:
        return "compile_exec";
    case Kind::Memmem:
        return "memmem";
    case Kind::Fnmatch:
        return "fnmatch";
    case Kind::Regex:
        return "std_regex";
    case Kind::Classic:
        return "classic_loop";
    case Kind::Floor:
        return "floor";
    case Kind::Limit:
        return "limit";
    }
    return "?";
}

bool answers(Kind kind) { return kind != Kind::Floor; }

bool applies(Kind kind, bool fold, const std::string &pattern) {
    if (kind == Kind::Limit)
        return limit::for_pattern(pattern, fold) != nullptr;
    if (kind != Kind::Memmem)
        return true;
    return !fold && pattern.size() >= 2 && pattern.front() == '*' && pattern.back() == '*' &&
           pattern.find_first_of("*?", 1) == pattern.size() - 1;
}

std::unique_ptr<Matcher> prepare(Kind kind, bool fold, const std::string &pattern) {
    switch (kind) {
    case Kind::Strmatch:
        return std::make_unique<Function>(fold ? strmatchi : strmatch, pattern);
    case Kind::Sized:
        return std::make_unique<Sized>(fold, pattern);
    case Kind::Compiled:
        return std::make_unique<Compiled>(fold, pattern);
    case Kind::CompileEach:
        return std::make_unique<CompileEach>(fold, pattern);
    case Kind::Memmem:
        return std::make_unique<Memmem>(pattern);
    case Kind::Fnmatch:
        return std::make_unique<Fnmatch>(fold, pattern);
    case Kind::Regex:
        return std::make_unique<Regex>(fold, pattern);
    case Kind::Classic:
        return std::make_unique<Function>(fold ? classic_matchi : classic_match, pattern);
    case Kind::Floor:
        return std::make_unique<Floor>(pattern);
    case Kind::Limit:
        return std::make_unique<Limit>(limit::for_pattern(pattern, fold));
    }
    return nullptr;
}

} // namespace peers
