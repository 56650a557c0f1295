#include "peers.h"

#include "classic.h"
#include "match.h"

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
    int match(const char *subject) const override { return fnmatch(pattern_.c_str(), subject, flags_) == 0 ? 1 : 0; }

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
    int match(const char *subject) const override { return std::regex_match(subject, re_) ? 1 : 0; }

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
    int match(const char *subject) const override { return fn_(subject, pattern_.c_str()); }

  private:
    int (*fn_)(const char *, const char *);
    std::string pattern_;
};

// Not a matcher: the cost of reading both inputs once, with the C library's
// vectorised routines.
class Floor final : public Matcher {
  public:
    explicit Floor(std::string pattern) : pattern_(std::move(pattern)) {}
    int match(const char *subject) const override {
        const std::size_t n = std::strlen(subject);
        const std::size_t m = std::strlen(pattern_.c_str());
        return std::memcmp(subject, pattern_.c_str(), n < m ? n : m) == 0;
    }

  private:
    std::string pattern_;
};

} // namespace

const std::vector<Kind> &all_kinds() {
    static const std::vector<Kind> kinds{Kind::Strmatch, Kind::Fnmatch, Kind::Regex, Kind::Classic, Kind::Floor};
    return kinds;
}

const char *name(Kind kind, bool fold) {
    switch (kind) {
    case Kind::Strmatch:
        return fold ? "strmatchi" : "strmatch";
    case Kind::Fnmatch:
        return "fnmatch";
    case Kind::Regex:
        return "std_regex";
    case Kind::Classic:
        return "classic_loop";
    case Kind::Floor:
        return "floor";
    }
    return "?";
}

bool answers(Kind kind) { return kind != Kind::Floor; }

std::unique_ptr<Matcher> prepare(Kind kind, bool fold, const std::string &pattern) {
    switch (kind) {
    case Kind::Strmatch:
        return std::make_unique<Function>(fold ? strmatchi : strmatch, pattern);
    case Kind::Fnmatch:
        return std::make_unique<Fnmatch>(fold, pattern);
    case Kind::Regex:
        return std::make_unique<Regex>(fold, pattern);
    case Kind::Classic:
        return std::make_unique<Function>(fold ? classic_matchi : classic_match, pattern);
    case Kind::Floor:
        return std::make_unique<Floor>(pattern);
    }
    return nullptr;
}

} // namespace peers
