// git's ignore rules in their literal form: the executable definition that
// the ignore engine is checked against, and that is itself checked against
// git (ignore_test). Written for clarity, not speed: every rule of every
// file is tried in turn, and each is matched by a backtracking walk that
// follows git's own reading of a rule step by step (a literal head compared
// first, then '*', '?', brackets and "**" as git's matcher reads them),
// with none of the engine's translation into dialect patterns.
//
// Where the rules are read:
//  - Lines end at LF; a CR right before it is dropped; the last line needs no
//    LF; a UTF-8 byte order mark at the start is skipped; a line is cut at
//    its first NUL.
//  - A blank line, or one starting with '#', holds no rule. Trailing spaces
//    go unless the last is escaped. '!' negates; one trailing '/' makes the
//    rule folders-only. An empty body holds no rule.
//  - A body without '/' matches the last component of a path below the
//    base; one with a '/' (a leading one dropped) matches the whole path
//    below the base.
// Paths with an empty length match no rule; a verdict also weighs every
// head of the path that ends before a '/', as a folder, from the top.
#ifndef STRMATCH_TESTS_IGNORE_REFERENCE_H
#define STRMATCH_TESTS_IGNORE_REFERENCE_H

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ignore_reference {

enum Verdict { none = 0, excluded = 1, included = 2 };

struct Rule {
    std::string body;
    std::string shown; // as git -v shows it
    bool negated = false;
    bool dir_only = false;
    int file = 0;
    int line = 0;
    int number = 0; // across all files, in the order added
};

struct File {
    std::string base;
    std::vector<Rule> rules;
    std::size_t depth = 0;
    int index = 0;
};

inline bool upper(unsigned char c) { return c >= 'A' && c <= 'Z'; }
inline bool lower(unsigned char c) { return c >= 'a' && c <= 'z'; }
inline unsigned char fold(unsigned char c) { return upper(c) ? static_cast<unsigned char>(c + 32) : c; }

// git's trailing-space rule: a run of spaces at the end goes; a '\' takes
// the byte after it out of any run.
inline std::string trim_spaces(const std::string &s) {
    std::size_t cut = std::string::npos;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == ' ') {
            if (cut == std::string::npos)
                cut = i;
        } else {
            if (s[i] == '\\')
                ++i;
            cut = std::string::npos;
        }
    }
    return cut == std::string::npos ? s : s.substr(0, cut);
}

inline std::vector<Rule> read_rules(std::string_view text, int file) {
    std::vector<Rule> rules;
    if (text.substr(0, 3) == "\xef\xbb\xbf")
        text.remove_prefix(3);
    int number = 0;
    while (!text.empty()) {
        ++number;
        const std::size_t lf = text.find('\n');
        std::string line(text.substr(0, lf));
        text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
        if (line.empty() || line[0] == '#')
            continue;
        if (line.find('\0') != std::string::npos)
            line.resize(line.find('\0'));
        else if (!line.empty() && line.back() == '\r')
            line.pop_back();
        line = trim_spaces(line);
        Rule r;
        r.shown = line;
        r.file = file;
        r.line = number;
        std::string body = line;
        if (!body.empty() && body[0] == '!') {
            r.negated = true;
            body.erase(0, 1);
        }
        if (!body.empty() && body.back() == '/') {
            r.dir_only = true;
            body.pop_back();
        }
        if (body.empty())
            continue;
        r.body = body;
        rules.push_back(r);
    }
    return rules;
}

// git's classes on ASCII.
inline int in_class(std::string_view name, unsigned char c, bool icase, bool *known) {
    const bool up = upper(c), low = lower(c), digit = c >= '0' && c <= '9', alpha = up || low;
    const bool graph = c > 0x20 && c < 0x7f;
    *known = true;
    if (name == "alnum")
        return alpha || digit;
    if (name == "alpha")
        return alpha;
    if (name == "blank")
        return c == ' ' || c == '\t';
    if (name == "cntrl")
        return c < 0x20 || c == 0x7f;
    if (name == "digit")
        return digit;
    if (name == "graph")
        return graph;
    if (name == "lower")
        return low;
    if (name == "print")
        return graph || c == ' ';
    if (name == "punct")
        return graph && !alpha && !digit;
    if (name == "space")
        return c == ' ' || c == '\t' || c == '\n' || c == '\r';
    if (name == "upper")
        return up || (icase && low);
    if (name == "xdigit")
        return digit || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    *known = false;
    return 0;
}

enum Result { match, no_match, abort_all, abort_to_double_star };

// git's matcher on pattern p from pi and text t from ti. `start` is where
// this part of the pattern starts (a "**" there counts as after a '/').
class Wild {
  public:
    Wild(std::string_view p, std::string_view t, bool pathname, bool icase, std::size_t start)
        : p_(p), t_(t), pathname_(pathname), icase_(icase), start_(start) {}

    Result run() const { return walk(start_, 0); }

  private:
    int pat(std::size_t i) const { return i < p_.size() ? static_cast<unsigned char>(p_[i]) : -1; }

    Result walk(std::size_t pi, std::size_t ti) const {
        for (; pi < p_.size(); ++pi, ++ti) {
            int pc = pat(pi);
            if (ti == t_.size() && pc != '*')
                return abort_all;
            int tc = static_cast<unsigned char>(t_[ti]);
            if (icase_) {
                tc = fold(static_cast<unsigned char>(tc));
                pc = fold(static_cast<unsigned char>(pc));
            }
            if (pc == '\\') {
                pc = pat(++pi); // as written: not folded
                if (tc != pc)
                    return no_match;
            } else if (pc == '?') {
                if (pathname_ && tc == '/')
                    return no_match;
            } else if (pc == '*') {
                return star(pi, ti);
            } else if (pc == '[') {
                std::size_t end = 0;
                const int hit = bracket(pi + 1, static_cast<unsigned char>(tc), &end);
                if (hit < 0)
                    return abort_all;
                if (!hit || (pathname_ && tc == '/'))
                    return no_match;
                pi = end;
            } else if (tc != pc) {
                return no_match;
            }
        }
        return ti == t_.size() ? match : no_match;
    }

    Result star(std::size_t pi, std::size_t ti) const {
        bool crosses;
        if (pat(pi + 1) == '*') {
            const std::size_t first = pi;
            while (pat(pi + 1) == '*')
                ++pi;
            const std::size_t next = pi + 1;
            const bool before = first == start_ || p_[first - 1] == '/';
            const bool after = next == p_.size() || pat(next) == '/' || (pat(next) == '\\' && pat(next + 1) == '/');
            if (pathname_ && before && after) {
                if (pat(next) == '/' && walk(next + 1, ti) == match)
                    return match;
                crosses = true;
            } else {
                crosses = !pathname_; // without pathname '*' crosses '/' anyway
            }
        } else {
            crosses = !pathname_;
        }
        if (pi + 1 == p_.size()) {
            if (!crosses && t_.substr(ti).find('/') != std::string_view::npos)
                return abort_to_double_star;
            return match;
        }
        for (; ti < t_.size(); ++ti) {
            const Result r = walk(pi + 1, ti);
            if (r != no_match) {
                if (!crosses || r != abort_to_double_star)
                    return r;
            } else if (!crosses && t_[ti] == '/') {
                return abort_to_double_star;
            }
        }
        return abort_all;
    }

    // 1 when the byte tc (folded under icase) is in the bracket whose '['
    // is before pi, 0 when not, -1 when git gives up on the rule. *end is
    // the bracket's ']'.
    int bracket(std::size_t pi, unsigned char tc, std::size_t *end) const {
        bool negated = false;
        if (pat(pi) == '!' || pat(pi) == '^') {
            negated = true;
            ++pi;
        }
        bool hit = false;
        int prev = 0;
        int pc = pat(pi);
        do {
            if (pc < 0)
                return -1;
            if (pc == '\\') {
                pc = pat(++pi);
                if (pc < 0)
                    return -1;
                hit = hit || tc == pc;
            } else if (pc == '-' && prev != 0 && pat(pi + 1) >= 0 && pat(pi + 1) != ']') {
                pc = pat(++pi);
                if (pc == '\\') {
                    pc = pat(++pi);
                    if (pc < 0)
                        return -1;
                }
                hit = hit || (tc <= pc && tc >= prev) || (icase_ && lower(tc) && tc - 32 <= pc && tc - 32 >= prev);
                pc = 0;
            } else if (pc == '[' && pat(pi + 1) == ':') {
                const std::size_t name = pi + 2;
                std::size_t close = name;
                while (pat(close) >= 0 && pat(close) != ']')
                    ++close;
                if (pat(close) < 0)
                    return -1;
                if (close == name || p_[close - 1] != ':') {
                    pc = '[';
                    hit = hit || tc == '[';
                } else {
                    bool known = false;
                    hit = in_class(p_.substr(name, close - name - 1), tc, icase_, &known) || hit;
                    if (!known)
                        return -1;
                    pi = close;
                    pc = 0;
                }
            } else {
                hit = hit || tc == pc;
            }
            prev = pc;
            pc = pat(++pi);
        } while (pc != ']');
        *end = pi;
        return hit != negated;
    }

    std::string_view p_, t_;
    bool pathname_, icase_;
    std::size_t start_;
};

inline bool same_bytes(std::string_view a, std::string_view b, bool icase) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (icase ? fold(x) != fold(y) : x != y)
            return false;
    }
    return true;
}

inline bool rule_matches(const Rule &r, std::string_view base, std::string_view path, bool is_dir, bool icase) {
    if (r.dir_only && !is_dir)
        return false;
    std::string_view rel = path;
    if (!base.empty()) {
        if (path.size() < base.size() + 1 || path[base.size()] != '/' ||
            !same_bytes(path.substr(0, base.size()), base, icase))
            return false;
        rel = path.substr(base.size() + 1);
    }
    if (rel.empty())
        return false;
    if (r.body.find('/') == std::string::npos) {
        const std::size_t slash = path.rfind('/');
        const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
        return Wild(r.body, name, false, icase, 0).run() == match;
    }
    std::string_view pat = r.body;
    if (pat[0] == '/')
        pat.remove_prefix(1);
    const std::size_t head = std::min(pat.find_first_of("*?[\\"), pat.size());
    if (head > rel.size() || !same_bytes(pat.substr(0, head), rel.substr(0, head), icase))
        return false;
    if (head == pat.size() && head == rel.size())
        return true;
    const std::string_view rest_pattern = pat.substr(head), rest = rel.substr(head);
    return Wild(rest_pattern, rest, true, icase, 0).run() == match;
}

class Ignore {
  public:
    explicit Ignore(bool icase) : icase_(icase) {}

    int add(std::string base, std::string_view text) {
        File f;
        f.base = std::move(base);
        f.index = static_cast<int>(files_.size());
        f.depth = f.base.empty() ? 0 : 1 + static_cast<std::size_t>(std::count(f.base.begin(), f.base.end(), '/'));
        f.rules = read_rules(text, f.index);
        for (Rule &r : f.rules)
            r.number = rules_++;
        files_.push_back(f);
        return static_cast<int>(f.rules.size());
    }

    // The deciding rule for the path itself: the last match, files in
    // order of depth and then of adding.
    Verdict match(std::string_view path, bool is_dir, const Rule **found = nullptr) const {
        const Rule *best = nullptr;
        if (!path.empty())
            for (std::size_t depth = 0; depth <= max_depth(); ++depth)
                for (const File &f : files_)
                    if (f.depth == depth)
                        for (const Rule &r : f.rules)
                            if (rule_matches(r, f.base, path, is_dir, icase_))
                                best = &r;
        if (found != nullptr)
            *found = best;
        return best == nullptr ? none : best->negated ? included : excluded;
    }

    Verdict verdict(std::string_view path, bool is_dir, const Rule **found = nullptr) const {
        for (std::size_t i = 1; i < path.size(); ++i)
            if (path[i] == '/' && match(path.substr(0, i), true, found) == excluded)
                return excluded;
        return match(path, is_dir, found);
    }

  private:
    std::size_t max_depth() const {
        std::size_t m = 0;
        for (const File &f : files_)
            m = std::max(m, f.depth);
        return m;
    }

    bool icase_;
    std::vector<File> files_;
    int rules_ = 0;
};

} // namespace ignore_reference

#endif
