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

std::size_t relax(const byte *p, std::size_t n, unsigned flags, byte *out) {
    const bool classes = (flags & STRMATCH_CLASSES) != 0;
    const bool escape = (flags & STRMATCH_ESCAPE) != 0;
    const bool globstar = (flags & STRMATCH_GLOBSTAR) != 0;
    const bool icase = (flags & STRMATCH_ICASE) != 0;
    const bool braces = (flags & STRMATCH_BRACES) != 0;
    Writer w(out);
    std::size_t i = 0;
    while (i < n) {
        const byte c = p[i];
        if (c == '*') {
            std::size_t end = i;
            while (end < n && p[end] == '*')
                ++end;
            if (globstar && end - i >= 2) { // with the '/' on either side
                w.drop_slash();
                if (end < n && p[end] == '/')
                    ++end;
            }
            w.star();
            i = end;
        } else if (c == '?') {
            w.any_byte();
            ++i;
        } else if (c == '\\' && escape) {
            if (i + 1 == n) {
                w.star();
                break;
            }
            w.literal(p[i + 1]);
            i += 2;
        } else if (c == '{' && braces) { // alternatives: only the matcher's own reader knows them
            w.star();
            break;
        } else if (c == '[' && classes) {
            int single = -1;
            const std::size_t end = read_bracket(p, n, i, icase, &single);
            if (end == kUnsureBracket) {
                w.star();
                break;
            }
            if (single >= 0)
                w.literal(static_cast<byte>(single));
            else
                w.any_byte();
            i = end;
        } else {
            w.literal(c);
            ++i;
        }
    }
    if ((flags & STRMATCH_LEADING_DIR) != 0)
        w.star();
    return w.length();
}

} // namespace strmatch_detail
