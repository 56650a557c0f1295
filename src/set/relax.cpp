// Reading a dialect pattern into its plain form (see set/relax.h).
#include "set/relax.h"

#include "core/fold.h"

#include <strmatch/match.h>

namespace strmatch_detail {
namespace {

// The plain form as it is written, with the one rule that keeps it safe.
class Writer {
  public:
    explicit Writer(byte *out) : out_(out) {}

    // A literal; '*' and '?' cannot be one in the plain form, so they are
    // written as '?', which matches them too.
    void literal(byte c) { out_[len_++] = c == '*' || c == '?' ? '?' : c; }
    void any_byte() { out_[len_++] = '?'; }
    void star() {
        if (len_ == 0 || out_[len_ - 1] != '*')
            out_[len_++] = '*';
    }
    // Drops the '/' just written, which a globstar's star then stands for.
    void drop_slash() {
        if (len_ != 0 && out_[len_ - 1] == '/')
            --len_;
    }
    std::size_t length() const { return len_; }

  private:
    byte *out_;
    std::size_t len_ = 0;
};

} // namespace

std::size_t read_bracket(const byte *p, std::size_t n, std::size_t at, bool icase, int *single) {
    std::size_t i = at + 1;
    const bool negated = i < n && (p[i] == '!' || p[i] == '^');
    if (negated)
        ++i;
    const std::size_t first = i;
    if (i < n && p[i] == ']') // a ']' first is a member
        ++i;
    for (; i < n && p[i] != ']'; ++i)
        if (p[i] == '[' || p[i] == '\\' || p[i] == '/')
            return kUnsureBracket;
    if (i == n)
        return kUnsureBracket;
    const std::size_t members = i - first;
    *single = -1;
    if (!negated && members == 1)
        *single = p[first];
    else if (!negated && icase && members == 2 && p[first] != p[first + 1] &&
             AsciiFold::fold(p[first]) == AsciiFold::fold(p[first + 1]))
        *single = p[first];
    return i + 1;
}

namespace {

// One element of a dialect pattern as relax reads it: a run of stars, a
// byte that matches one byte ('?', a bracket of more than one byte), a
// literal (a byte, an escaped one, a bracket of one), or what only the
// matcher's own reader knows (then the rest of the pattern is not read).
struct Element {
    enum Kind { Stars, AnyByte, Literal, Unsure } kind;
    std::size_t end; // past the element
    byte literal;    // of a Literal
};

Element read_element(const byte *p, std::size_t n, std::size_t i, unsigned flags) {
    const byte c = p[i];
    if (c == '*') {
        std::size_t end = i;
        while (end < n && p[end] == '*')
            ++end;
        return {Element::Stars, end, 0};
    }
    if (c == '?')
        return {Element::AnyByte, i + 1, 0};
    if (c == '\\' && (flags & STRMATCH_ESCAPE) != 0)
        return i + 1 == n ? Element{Element::Unsure, n, 0} : Element{Element::Literal, i + 2, p[i + 1]};
    if (c == '{' && (flags & STRMATCH_BRACES) != 0) // alternatives: only the matcher's own reader knows them
        return {Element::Unsure, n, 0};
    if (c == '[' && (flags & STRMATCH_CLASSES) != 0) {
        int single = -1;
        const std::size_t end = read_bracket(p, n, i, (flags & STRMATCH_ICASE) != 0, &single);
        if (end == kUnsureBracket)
            return {Element::Unsure, n, 0};
        return single >= 0 ? Element{Element::Literal, end, static_cast<byte>(single)}
                           : Element{Element::AnyByte, end, 0};
    }
    return {Element::Literal, i + 1, c};
}

} // namespace

std::size_t relax(const byte *p, std::size_t n, unsigned flags, byte *out) {
    const bool globstar = (flags & STRMATCH_GLOBSTAR) != 0;
    Writer w(out);
    for (std::size_t i = 0; i < n;) {
        const Element e = read_element(p, n, i, flags);
        std::size_t end = e.end;
        switch (e.kind) {
        case Element::Stars:
            if (globstar && end - i >= 2) { // with the '/' on either side
                w.drop_slash();
                if (end < n && p[end] == '/')
                    ++end;
            }
            w.star();
            break;
        case Element::AnyByte:
            w.any_byte();
            break;
        case Element::Literal:
            w.literal(e.literal);
            break;
        case Element::Unsure:
            w.star();
            break;
        }
        i = end;
    }
    if ((flags & STRMATCH_LEADING_DIR) != 0)
        w.star();
    return w.length();
}

std::size_t last_component_at(const byte *p, std::size_t n, unsigned flags) {
    if ((flags & STRMATCH_PATHNAME) == 0 || (flags & STRMATCH_LEADING_DIR) != 0)
        return kNoLastComponent;
    std::size_t at = 0;
    for (std::size_t i = 0; i < n;) {
        const Element e = read_element(p, n, i, flags);
        if (e.kind == Element::Unsure)
            return kNoLastComponent;
        if (e.kind == Element::Literal && e.literal == '/') // a '/' or an escaped one; no bracket of one is
            at = e.end;
        i = e.end;
    }
    return at;
}

} // namespace strmatch_detail
