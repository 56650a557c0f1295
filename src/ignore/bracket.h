// A bracket expression as git reads it, turned into the set of bytes it
// matches, and that set written back as a bracket the dialect reads the same
// way. git's brackets differ from fnmatch's in their details (a '\' inside
// escapes, "[:" without ":]" is a '[' member, an unknown class or a missing
// ']' makes the whole rule fail, core.ignorecase folds the byte but not the
// members): going through the set leaves no detail to chance.
#ifndef STRMATCH_IGNORE_BRACKET_H
#define STRMATCH_IGNORE_BRACKET_H

#include <cstddef>
#include <cstdint>

namespace strmatch_ignore_detail {

struct ByteSet {
    std::uint64_t bits[4] = {0, 0, 0, 0};
    void add(unsigned char c) { bits[c >> 6] |= std::uint64_t{1} << (c & 63); }
    bool has(unsigned char c) const { return (bits[c >> 6] >> (c & 63)) & 1; }
};

// Reads the bracket whose '[' is just before p[at] in p[0, len). On success
// returns true, sets *end just past its ']' and *matched to the bytes of a
// path it matches ('/' never; under icase a byte and its other case alike).
// Returns false when git would give up on the rule: no ']', a '\' at the end
// or an unknown class name.
bool read_bracket(const char *p, std::size_t len, std::size_t at, bool icase, std::size_t *end, ByteSet *matched);

// Bytes that spell `set` as one element of a dialect pattern (with CLASSES
// and ESCAPE, and ICASE when icase: the set is then closed under case) into
// out[0, 512 + 3), returning their count; 0 for an empty set, which matches
// nothing.
std::size_t spell_bracket(const ByteSet &set, char *out);
constexpr std::size_t kSpelledBracketMost = 3 + 2 * 256;

// The bytes of `set` into out[0, most), one for each letter and its other
// case under icase (the lower one: ICASE matches both), and their count; 0
// when the set is empty or has more than `most` such bytes.
std::size_t few_members(const ByteSet &set, bool icase, unsigned char *out, std::size_t most);

} // namespace strmatch_ignore_detail

#endif
