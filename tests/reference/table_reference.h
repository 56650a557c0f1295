// A second reference, independent of the first: the textbook table over
// prefixes. Cell j says that the subject read so far matches the pattern's
// first j bytes; each subject byte makes the next row from the last one.
// O(n x m) time whatever the inputs, so it reaches lengths that the
// recursive procedure cannot, and it takes lengths, so NUL is a byte like
// any other.
#ifndef STRMATCH_TESTS_TABLE_REFERENCE_H
#define STRMATCH_TESTS_TABLE_REFERENCE_H

#include <string_view>
#include <vector>

namespace table {

inline unsigned char upper(unsigned char c) {
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

inline int match(std::string_view subject, std::string_view pattern, bool icase) {
    const std::size_t m = pattern.size();
    std::vector<char> row(m + 1, 0);
    std::vector<char> next(m + 1, 0);
    row[0] = 1;
    for (std::size_t j = 1; j <= m; ++j)
        row[j] = row[j - 1] && pattern[j - 1] == '*';
    for (const char sc : subject) {
        const unsigned char s = static_cast<unsigned char>(sc);
        next[0] = 0;
        for (std::size_t j = 1; j <= m; ++j) {
            const unsigned char p = static_cast<unsigned char>(pattern[j - 1]);
            if (p == '*')
                next[j] = next[j - 1] || row[j]; // the star takes nothing, or this byte too
            else
                next[j] = row[j - 1] && (p == '?' || s == p || (icase && upper(s) == upper(p)));
        }
        row.swap(next);
    }
    return row[m];
}

inline int strmatch(std::string_view subject, std::string_view pattern) { return match(subject, pattern, false); }
inline int strmatchi(std::string_view subject, std::string_view pattern) { return match(subject, pattern, true); }

} // namespace table

#endif
