// Reading the text of one ignore file into its rules, line by line, as git
// reads it. This is where a line becomes a rule: what is matched (the body)
// and the two bits that are not part of any pattern (negated, folders only).
#ifndef STRMATCH_IGNORE_RULE_LINES_H
#define STRMATCH_IGNORE_RULE_LINES_H

#include <cstddef>
#include <cstring>

namespace strmatch_ignore_detail {

// One rule of a file; every offset counts from the start of the file's text.
struct RuleLine {
    std::size_t text_at, text_len; // the rule as git shows it: the line without its end, trailing spaces, or a NUL on
    std::size_t body_at, body_len; // what the rule matches: no '!', no trailing spaces or '/'
    std::size_t line;              // from 1
    bool negated;                  // a '!' rule
    bool dir_only;                 // a trailing '/': folders only
};

// The body of a line ends at its first NUL (git keeps each rule as a C
// string), and drops a CR before the LF.
inline std::size_t rule_end(const char *line, std::size_t len) {
    const void *nul = len != 0 ? std::memchr(line, '\0', len) : nullptr;
    if (nul != nullptr)
        return static_cast<std::size_t>(static_cast<const char *>(nul) - line);
    if (len != 0 && line[len - 1] == '\r')
        return len - 1;
    return len;
}

// Trailing spaces (not tabs) go, unless the last of them is escaped: a '\'
// takes the byte after it, whatever it is, out of the run.
inline std::size_t without_trailing_spaces(const char *p, std::size_t len) {
    std::size_t end = len, run_start = len;
    bool in_run = false;
    for (std::size_t i = 0; i < len; ++i) {
        if (p[i] == ' ') {
            if (!in_run)
                run_start = i;
            in_run = true;
            continue;
        }
        if (p[i] == '\\')
            ++i; // a lone '\' at the end keeps everything before it
        in_run = false;
    }
    if (in_run)
        end = run_start;
    return end;
}

// Makes a rule of one line, or returns false for a line that holds none: a
// blank line, a comment, or one whose body is empty (" ", "!", "/"), which
// could match no path.
inline bool read_rule(const char *text, std::size_t at, std::size_t len, std::size_t number, RuleLine &rule) {
    const char *line = text + at;
    if (len == 0 || line[0] == '#')
        return false;
    std::size_t end = without_trailing_spaces(line, rule_end(line, len));
    const std::size_t shown = end;
    std::size_t start = 0;
    rule.negated = end != 0 && line[0] == '!';
    if (rule.negated)
        start = 1;
    rule.dir_only = end > start && line[end - 1] == '/';
    if (rule.dir_only)
        --end;
    if (end == start)
        return false;
    rule.text_at = at;
    rule.text_len = shown;
    rule.body_at = at + start;
    rule.body_len = end - start;
    rule.line = number;
    return true;
}

// git skips a UTF-8 byte order mark at the start of an ignore file.
inline std::size_t after_byte_order_mark(const char *text, std::size_t len) {
    return len >= 3 && std::memcmp(text, "\xef\xbb\xbf", 3) == 0 ? 3 : 0;
}

// Calls take(const RuleLine &) for each rule of text[0, len), in order, and
// stops with false as soon as take returns false. The last line needs no LF.
template <class Take> bool for_each_rule(const char *text, std::size_t len, Take &&take) {
    std::size_t at = after_byte_order_mark(text, len);
    std::size_t number = 1;
    while (at < len) {
        const void *lf = std::memchr(text + at, '\n', len - at);
        const std::size_t end = lf != nullptr ? static_cast<std::size_t>(static_cast<const char *>(lf) - text) : len;
        RuleLine rule;
        if (read_rule(text, at, end - at, number, rule) && !take(rule))
            return false;
        at = end + 1;
        ++number;
    }
    return true;
}

} // namespace strmatch_ignore_detail

#endif
