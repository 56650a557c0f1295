// Brace alternation in its literal form: the pattern expanded into every
// brace-free pattern it stands for, each matched by the glob dialect's
// reference (glob_reference.h). Exponential in the number of braces, so it
// serves small patterns in tests only.
//
// The pattern is read as elements first, as the dialect reads them (an
// escaped byte under ESCAPE, a bracket expression under CLASSES, any other
// byte); only an element that is one '{', ',' or '}' can be a brace. The
// '{' and '}' pair up as parentheses do, from the left; a '{' never closed
// and a '}' that closes nothing are ordinary bytes. A pair with a ',' at its
// own level (inside it, not inside a nested pair) is a brace, whose
// alternatives are the texts between its '{', those ',' and its '}'; every
// other pair, and every ',' outside a brace, is made of ordinary bytes. The
// expansions keep the elements the pattern was read as (see the '[' below).
#ifndef STRMATCH_TESTS_BRACE_EXPANSION_H
#define STRMATCH_TESTS_BRACE_EXPANSION_H

#include "reference/glob_reference.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace brace_expansion {

constexpr unsigned BRACES = 0x80u;

class Expander {
  public:
    Expander(std::string_view pattern, unsigned flags) : p_(pattern) {
        const glob_reference::Matcher reader("", pattern, flags & glob_reference::ALL_FLAGS, glob_reference::sound);
        std::vector<std::size_t> open; // the elements of the '{' still open
        std::vector<std::size_t> comma_top;
        for (std::size_t i = 0; i < p_.size();) {
            const std::size_t end = reader.element_end(i);
            Element e{i, end, Kind::text, 0};
            // A '[' without its ']' is an ordinary byte where it stands,
            // but in an expansion the bytes after it change and could make
            // it start a bracket expression, or an invalid one ("[.");
            // written "[[]" it stays the one byte '[' whatever follows.
            e.ordinary_bracket = (flags & glob_reference::CLASSES) != 0 && p_[i] == '[' && end == i + 1;
            if (end == i + 1 && (p_[i] == '{' || p_[i] == ',' || p_[i] == '}')) {
                const std::size_t k = elements_.size();
                if (p_[i] == '{') {
                    open.push_back(k);
                } else if (p_[i] == '}' && !open.empty()) {
                    elements_[open.back()].partner = k;
                    e.partner = open.back();
                    open.pop_back();
                    e.kind = Kind::close;
                } else if (p_[i] == ',' && !open.empty()) {
                    e.partner = open.back(); // its level, if that '{' closes
                    e.kind = Kind::comma;
                }
            }
            elements_.push_back(e);
            i = end;
        }
        // A '{' closed by a '}' with a ',' at its level opens a brace.
        for (Element &e : elements_)
            if (e.kind == Kind::comma && elements_[e.partner].partner != 0 && is_open(e.partner))
                elements_[e.partner].kind = Kind::open;
            else if (e.kind == Kind::comma)
                e.kind = Kind::text;
        for (Element &e : elements_)
            if (e.kind == Kind::close && elements_[e.partner].kind != Kind::open)
                e.kind = Kind::text;
    }

    // Every pattern the braces stand for, or an empty list when there would
    // be more than `limit`.
    std::vector<std::string> expand(std::size_t limit) const {
        std::vector<std::string> out;
        if (!expand(0, elements_.size(), limit, out))
            out.clear();
        return out;
    }

  private:
    enum class Kind { text, open, comma, close };
    struct Element {
        std::size_t begin, end;
        Kind kind;
        std::size_t partner; // a '{': its '}'; a '}' or ',': its '{'
        bool ordinary_bracket = false;
    };

    // Whether the '{' element k is closed: its partner is set to a later '}'.
    bool is_open(std::size_t k) const {
        const std::size_t close = elements_[k].partner;
        return close > k && elements_[close].partner == k && p_[elements_[close].begin] == '}';
    }

    // The patterns of elements [from, to), appended to each of `out` (one
    // empty pattern to start with).
    bool expand(std::size_t from, std::size_t to, std::size_t limit, std::vector<std::string> &out) const {
        out.assign(1, std::string());
        for (std::size_t k = from; k < to; ++k) {
            const Element &e = elements_[k];
            if (e.kind != Kind::open) {
                for (std::string &s : out)
                    s.append(e.ordinary_bracket ? std::string_view("[[]") : p_.substr(e.begin, e.end - e.begin));
                continue;
            }
            std::vector<std::string> alternatives;
            std::size_t start = k + 1;
            for (std::size_t j = k + 1; j <= e.partner; ++j) {
                const Element &f = elements_[j];
                if (j == e.partner || (f.kind == Kind::comma && f.partner == k)) {
                    std::vector<std::string> these;
                    if (!expand(start, j, limit, these))
                        return false;
                    alternatives.insert(alternatives.end(), these.begin(), these.end());
                    start = j + 1;
                }
            }
            if (out.size() * alternatives.size() > limit)
                return false;
            std::vector<std::string> product;
            for (const std::string &s : out)
                for (const std::string &a : alternatives)
                    product.push_back(s + a);
            out.swap(product);
            k = e.partner;
        }
        return true;
    }

    std::string_view p_;
    std::vector<Element> elements_;
};

// 1 when the subject matches the pattern with `flags` (BRACES among them or
// not), 0 when not, -1 when the pattern stands for more than `limit`
// patterns.
inline int match(std::string_view subject, std::string_view pattern, unsigned flags, std::size_t limit = 4096) {
    const unsigned glob_flags = flags & glob_reference::ALL_FLAGS;
    if ((flags & BRACES) == 0)
        return glob_reference::match(subject, pattern, glob_flags);
    const std::vector<std::string> patterns = Expander(pattern, flags).expand(limit);
    if (patterns.empty())
        return -1;
    for (const std::string &p : patterns)
        if (glob_reference::match(subject, p, glob_flags) == 1)
            return 1;
    return 0;
}

} // namespace brace_expansion

#endif
