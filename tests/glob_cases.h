// Random patterns and subjects for the glob dialect, and the tables of cases
// that pin down glibc's choices and its inconsistencies. Shared by the test
// of the reference itself and the test of the matcher against both.
#ifndef STRMATCH_TESTS_GLOB_CASES_H
#define STRMATCH_TESTS_GLOB_CASES_H

#include "reference/glob_reference.h"

#include <cstddef>
#include <cstdlib>
#include <fnmatch.h>
#include <random>
#include <string>

namespace glob_cases {

// Which of glibc's inconsistencies (glob_reference.h) the matcher reproduces:
// none. Where glibc contradicts its own rules it gives the sound answer.
constexpr glob_reference::Quirks matcher_quirks = glob_reference::sound;

// The case count of the random tests: modest, so that the suite stays quick
// under the sanitizers; STRMATCH_DIFF_CASES asks for more (10^8 for a full run).
inline unsigned long long case_count(unsigned long long modest) {
    const char *asked = std::getenv("STRMATCH_DIFF_CASES");
    return asked != nullptr ? std::strtoull(asked, nullptr, 10) : modest;
}

// The five fnmatch flags by their bit number, so that a counter walks every
// combination.
inline int fnmatch_flags(unsigned combination) {
    const int bits[] = {FNM_NOESCAPE, FNM_PATHNAME, FNM_PERIOD, FNM_LEADING_DIR, FNM_CASEFOLD};
    int flags = 0;
    for (unsigned b = 0; b < 5; ++b)
        if (combination >> b & 1u)
            flags |= bits[b];
    return flags;
}

// fnmatch's flags as the dialect's: brackets always, escapes unless NOESCAPE.
inline unsigned dialect_flags(int fnm) {
    namespace ref = glob_reference;
    unsigned flags = ref::CLASSES;
    if (!(fnm & FNM_NOESCAPE))
        flags |= ref::ESCAPE;
    if (fnm & FNM_PATHNAME)
        flags |= ref::PATHNAME;
    if (fnm & FNM_PERIOD)
        flags |= ref::PERIOD;
    if (fnm & FNM_LEADING_DIR)
        flags |= ref::LEADING_DIR;
    if (fnm & FNM_CASEFOLD)
        flags |= ref::ICASE;
    return flags;
}

// Single bytes and whole constructs: the bracket syntax and its malformed
// neighbours, the letter ranges' neighbours (@ [ ` {), bytes above 0x7f
// (also right before a star, where a pattern that starts with one must not
// be taken for one that starts with a star), and the path and period pieces.
inline const char *const pattern_pieces[] = {
    "[",         "]",         "!",         "^",       "-",           "\\",    "/",         ".",         "*",
    "?",         "a",         "b",         "z",       "A",           "Z",     ":",         "=",         "@",
    "`",         "{",         "_",         "0",       "9",           " ",     "\x80",      "\xff",      "x",
    "**",        "/.",        "a-z",       "A-Z",     "[!",          "[^",    "[]",        "\\/",       "\\\\",
    "\\*",       "\\[",       "**/",       "/**",     "[a-z]",       "[!a]",  "[]a]",      "[!]]",      "[^/]",
    "[.]",       "[/]",       "[a-]",      "[-a]",    "[Z-a]",       "[@-[]", "[`-{]",     "[A-z]",     "[\\]]",
    "[\\\\]",    "[a\\-z]",   "[[]",       "[*?]",    "[:",          ":]",    "[:alpha:]", "[:upper:]", "[:lower:]",
    "[:digit:]", "[:punct:]", "[:space:]", "[:foo:]", "[:alnum:]",   "[.a.]", "[.-.]",     "[=a=]",     "[.",
    "[=",        ".]",        "=]",        "-]",      "[\x80-\xff]", "\xaa*", "*\xaa",     "\xe9*",
};

inline const char subject_bytes[] = "[]!^-\\/.*?abzAZ:=@`{_09 xyXY";

class Generator {
  public:
    explicit Generator(unsigned long long seed) : rng_(seed) {}

    unsigned next(unsigned n) { return static_cast<unsigned>(rng_() % n); }

    std::string pattern() {
        std::string p;
        const unsigned pieces = next(10);
        for (unsigned k = 0; k < pieces; ++k)
            p += pattern_pieces[next(sizeof pattern_pieces / sizeof *pattern_pieces)];
        return p;
    }

    // A subject for the pattern: random bytes, the pattern with bytes
    // dropped or changed, or the pattern's bytes with its wildcards filled in.
    std::string subject(const std::string &pattern) {
        std::string s;
        switch (next(4)) {
        case 0: {
            const unsigned len = next(10);
            for (unsigned k = 0; k < len; ++k)
                s += byte();
            break;
        }
        case 1:
            for (const char c : pattern)
                if (next(4) != 0)
                    s += next(8) == 0 ? byte() : c;
            break;
        default:
            for (std::size_t i = 0; i < pattern.size(); ++i) {
                const char c = pattern[i];
                if (c == '*') {
                    for (unsigned k = next(4); k > 0; --k)
                        s += byte();
                } else if (c == '?') {
                    s += byte();
                } else if (c == '[' && next(2) == 0) {
                    const std::size_t close = pattern.find(']', i + 2);
                    if (close != std::string::npos) {
                        s += pattern[i + 1 + next(static_cast<unsigned>(close - i))];
                        i = close;
                    } else {
                        s += c;
                    }
                } else if (c == '\\' && i + 1 < pattern.size() && next(4) != 0) {
                    s += pattern[++i];
                } else {
                    s += next(16) == 0 ? byte() : c;
                }
            }
        }
        return s;
    }

  private:
    char byte() {
        const unsigned r = next(40);
        if (r < sizeof subject_bytes - 1)
            return subject_bytes[r];
        return static_cast<char>(0x80 + next(128)); // the high half
    }

    std::mt19937_64 rng_;
};

// glibc's choices where POSIX leaves one open, as glibc 2.36 makes them in
// the C locale: the matcher gives these answers too.
struct Choice {
    const char *pattern;
    const char *subject;
    int fnm_flags;
    bool match;
};

inline const Choice glibc_choices[] = {
    // A trailing backslash matches nothing; without escapes it is a byte.
    {"a\\", "a\\", 0, false},
    {"a\\", "a", 0, false},
    {"\\", "\\", 0, false},
    {"*\\", "a\\", 0, false},
    {"a\\", "a\\", FNM_NOESCAPE, true},
    {"\\a", "a", 0, true},
    {"\\a", "\\a", FNM_NOESCAPE, true},
    {"\\*", "*", 0, true},
    {"\\*", "x", 0, false},
    {"[\\a]", "\\", 0, false},
    {"[\\a]", "\\", FNM_NOESCAPE, true},
    {"[\\", "[\\", 0, false},
    {"[\\", "[\\", FNM_NOESCAPE, true},
    {"[a\\", "[a\\", 0, false},
    // Without its ']' a '[' is an ordinary byte, and what follows is read afresh.
    {"[", "[", 0, true},
    {"[ab", "[ab", 0, true},
    {"[ab", "a", 0, false},
    {"[!", "[!", 0, true},
    {"[]", "[]", 0, true},
    {"[!]", "[!]", 0, true},
    {"[[", "[[", 0, true},
    {"[[-", "[[-", 0, true},
    {"[-", "[-", 0, true},
    {"[a-z-", "[a-z-", 0, true},
    {"[[:alpha:]", "[[:alpha:]", 0, false}, // the rest, "[:alpha:]", is a bracket that takes one byte
    {"[[:alpha:]", "[a", 0, true},
    {"x[a-\\", "x[a-\\", FNM_NOESCAPE, true},
    // ']' first is a member; '!' and '^' negate.
    {"[]]", "]", 0, true},
    {"[]a]", "a", 0, true},
    {"[!]]", "]", 0, false},
    {"[!]]", "a", 0, true},
    {"[!]a]", "a", 0, false},
    {"[!a]", "b", 0, true},
    {"[^a]", "b", 0, true},
    {"[^a]", "a", 0, false},
    {"[a^]", "^", 0, true},
    {"[]-a]", "^", 0, true}, // a range from ']'
    // Ranges by byte value, '-' first or last, reversed ranges empty.
    {"[a-c]", "b", 0, true},
    {"[c-a]", "b", 0, false},
    {"[a-]", "-", 0, true},
    {"[-a]", "-", 0, true},
    {"[a-c-e]", "-", 0, true},
    {"[a-c-e]", "d", 0, false},
    {"[\\]-a]", "_", 0, true},
    {"[a-\\]]", "a", 0, false}, // 'a' to ']' is empty
    {"[+--]", ",", 0, true},
    {"[\x80-\xff]", "\xc3", 0, true},
    {"[a-\xff]", "\x80", 0, true},
    {"[!\x80-\xff]", "\xc3", 0, false},
    {"[\xe9]", "\xc9", FNM_CASEFOLD, false}, // only ASCII letters fold
    // Ranges under folding: the ends and the byte are folded to lower case.
    {"[A-Z]", "a", FNM_CASEFOLD, true},
    {"[a-z]", "Q", FNM_CASEFOLD, true},
    {"[A-z]", "_", 0, true},
    {"[A-z]", "_", FNM_CASEFOLD, false},
    {"[Z-a]", "_", 0, true},
    {"[Z-a]", "_", FNM_CASEFOLD, false},
    {"[@-Z]", "[", 0, false},
    {"[@-Z]", "[", FNM_CASEFOLD, true},
    // The twelve classes over ASCII; other names match nothing; a name has
    // only the letters 'a' to 'y'.
    {"[[:alpha:]]", "a", 0, true},
    {"[[:alpha:]]", "1", 0, false},
    {"[[:alpha:]]", "\xe9", 0, false},
    {"[[:xdigit:]]", "F", 0, true},
    {"[[:xdigit:]]", "g", 0, false},
    {"[[:blank:]]", "\t", 0, true},
    {"[[:space:]]", "\v", 0, true},
    {"[[:cntrl:]]", "\x7f", 0, true},
    {"[[:print:]]", " ", 0, true},
    {"[[:graph:]]", " ", 0, false},
    {"[[:punct:]]", "_", 0, true},
    {"[[:alnum:]]", "_", 0, false},
    {"[![:digit:]]", "5", 0, false},
    {"[[:foo:]]", "f", 0, false},
    {"[[:foo:]]", "[", 0, false},
    {"[[:foo:]a]", "a", 0, false},
    {"[[::]]", ":", 0, false},
    {"[[:ab:]", "[a", 0, false},
    {"[[:a]", "a", 0, true},
    {"[[:a]", "[", 0, true},
    {"[[:zzz:]]", "z]", 0, true}, // 'z' is in no class name: '[', ':', 'z', then a ']' byte
    {"[[:alpha:", "[[:alpha:", 0, true},
    {"[[:upper:]]", "a", FNM_CASEFOLD, false}, // classes test the byte as it is
    {"[[:lower:]]", "A", FNM_CASEFOLD, false},
    // Equivalence classes and collating symbols of one byte.
    {"[[=a=]]", "a", 0, true},
    {"[[=a=]]", "A", FNM_CASEFOLD, false}, // not folded
    {"[[=a]", "=", 0, true},
    {"[[=]", "=", 0, true},
    {"[[=]]", "=]", 0, true},
    {"[[=a", "[[=a", 0, true},
    {"[[.a.]]", "a", 0, true},
    {"[[.a.]]", "A", FNM_CASEFOLD, false}, // not folded
    {"[[.-.]a]", "-", 0, true},
    {"[[...]]", ".", 0, true},
    {"[[.a.]-c]", "b", 0, true},
    {"[a-[.c.]]", "b", 0, true},
    {"[[.ab.]]", "a", 0, false},
    {"[[..]]", ".", 0, false},
    {"[[.a]", "[", 0, false}, // a '[.' without its '.]' fails even an unterminated bracket
    {"[[.a]", "[[.a", 0, false},
    // With PATHNAME no wildcard or bracket matches '/'; a '/' member does
    // not end a bracket.
    {"*", "a/b", FNM_PATHNAME, false},
    {"*", "a/b", 0, true},
    {"?", "/", FNM_PATHNAME, false},
    {"[/]", "/", FNM_PATHNAME, false},
    {"[!a]", "/", FNM_PATHNAME, false},
    {"[a/b]", "a", FNM_PATHNAME, true},
    {"[a/b]", "/", 0, true},
    {"a*/b", "ax/b", FNM_PATHNAME, true},
    {"*/*", "a/b/c", FNM_PATHNAME, false},
    {"*/", "a/", FNM_PATHNAME, true},
    {"a/*", "a/", FNM_PATHNAME, true},
    // With PERIOD a leading '.' needs a literal '.' right there.
    {"*", ".a", FNM_PERIOD, false},
    {"?a", ".a", FNM_PERIOD, false},
    {"[.]a", ".a", FNM_PERIOD, false},
    {"[!a]a", ".a", FNM_PERIOD, false},
    {".*", ".a", FNM_PERIOD, true},
    {"\\.a", ".a", FNM_PERIOD, true},
    {"*.a", ".a", FNM_PERIOD, false},
    {"*?", ".", FNM_PERIOD, false},
    {"a*", "a.b", FNM_PERIOD, true},
    {"*", "a/.b", FNM_PERIOD, true},
    {"*/*", "a/.b", FNM_PATHNAME | FNM_PERIOD, false},
    {"a/*", "a/.b", FNM_PATHNAME | FNM_PERIOD, false},
    {"a/.*", "a/.b", FNM_PATHNAME | FNM_PERIOD, true},
    {"a/[.]b", "a/.b", FNM_PATHNAME | FNM_PERIOD, false},
    {"a/?b", "a/.b", FNM_PERIOD, true},
    // LEADING_DIR: the pattern may stop right before any '/'.
    {"a", "a/b", FNM_LEADING_DIR, true},
    {"a", "ab", FNM_LEADING_DIR, false},
    {"", "/a", FNM_LEADING_DIR, true},
    {"a/b", "a", FNM_LEADING_DIR, false},
    {"a/", "a//", FNM_LEADING_DIR, true},
    {"a*", "ab/c", FNM_PATHNAME | FNM_LEADING_DIR, true},
    {"*", "/", FNM_PATHNAME | FNM_LEADING_DIR, true},
    {"a*b", "ax/yb/z", FNM_LEADING_DIR, true},
    {"a*b", "ax/yb/z", FNM_PATHNAME | FNM_LEADING_DIR, false},
    {"a?", "a/", FNM_PATHNAME | FNM_LEADING_DIR, false},
    // A bracket right after a star, and an unterminated one there.
    {"*[ab]", "xxb", 0, true},
    {"*[", "x[", 0, true},
    {"*[a", "x[a", 0, true},
    {"*[!a]", "aab", 0, true},
    {"*[!a]", "aaa", 0, false},
};

// Where glibc 2.36 contradicts its own rules (see glob_reference.h, quirks
// 1-8; 7 has a test of its own): what glibc answers and what the matcher answers instead.
struct Inconsistency {
    glob_reference::Quirk quirk;
    const char *pattern;
    const char *subject;
    int fnm_flags;
    bool glibc;
    bool sound;
};

inline const Inconsistency glibc_inconsistencies[] = {
    // 1. the rest of a bracket after a matched member is read by another grammar
    {glob_reference::skip_grammar, "[a[:foo:]]", "a", 0, true, false},
    {glob_reference::skip_grammar, "[a[.xy.]]", "a", 0, true, false},
    {glob_reference::skip_grammar, "[a[=b]", "a", 0, false, true},
    {glob_reference::skip_grammar, "[a%-[:alpha:]]", "a", 0, true, false},
    {glob_reference::skip_grammar, "[a%-[:alpha:]]", "a]", 0, false, true},
    // 2. a collating symbol before "-]"
    {glob_reference::symbol_before_dash, "[[.a.]-]", "a", 0, false, true},
    // 3. the place after a star's '?' taken for a leading one
    {glob_reference::lead_after_question, "*?[.]", "a.", FNM_PERIOD, false, true},
    // 4. an escaped '/' that starts no component for PERIOD
    {glob_reference::escaped_slash_period, "a\\/*", "a/.b", FNM_PATHNAME | FNM_PERIOD, true, false},
    // 5. an escaped '/' after a star under PATHNAME
    {glob_reference::star_escaped_slash, "*\\/x", "a/x", FNM_PATHNAME, false, true},
    // 6. a '-' ending an unterminated bracket
    {glob_reference::dash_at_end, "[a-", "[a-", 0, false, true},
    // 8. a star that stops at the first place where the piece after it matches
    {glob_reference::star_commits, "*[*[:digit:][:-[::]", "[Y", 0, false, true},
};

// GLOBSTAR, against the reference only (glibc has no such flag).
struct Globstar {
    const char *pattern;
    const char *subject;
    unsigned flags; // besides GLOBSTAR
    bool match;
};

inline const Globstar globstar_cases[] = {
    {"**/x", "x", 0, true},
    {"**/x", "a/x", 0, true},
    {"**/x", "a/b/x", 0, true},
    {"**/x", "ax", 0, false},
    {"**/x", "a/bx", 0, false},
    {"a/**/b", "a/b", 0, true},
    {"a/**/b", "a/x/y/b", 0, true},
    {"a/**/b", "ab", 0, false},
    {"a/**/b", "a/xb", 0, false},
    {"a/**/b", "a/x/b/c", 0, false},
    {"x/**", "x/y", 0, true},
    {"x/**", "x/y/z", 0, true},
    {"x/**", "x/", 0, true},
    {"x/**", "x", 0, false},
    {"x/**", "xy", 0, false},
    {"**", "", 0, true},
    {"**", "a/b/c", 0, true},
    {"**", "/", 0, true},
    {"**/**", "a", 0, true},
    {"**/**", "", 0, true},
    {"**/**/**/x", "x", 0, true},
    {"a/**/**/b", "a/b", 0, true},
    {"a/**/**/b", "a/x/y/z/b", 0, true},
    {"**/", "a/", 0, true},
    {"**/", "a", 0, false},
    {"/**", "/", 0, true},
    {"/**", "", 0, false},
    {"a//b", "a//b", 0, true},
    {"a//b", "a/b", 0, false},
    // '**' that is not a whole component is a star
    {"a**b", "axxb", 0, true},
    {"a**b", "ax/b", 0, false},
    {"**a", "x/a", 0, false},
    {"a/**b", "a/xb", 0, true},
    {"a/b**", "a/b/c", 0, false},
    {"***/x", "a/b/x", 0, false},
    // implies PATHNAME
    {"*", "a/b", 0, false},
    {"?", "/", 0, false},
    {"[/]", "/", glob_reference::CLASSES, false},
    // escaped or bracketed stars are no globstar
    {"\\*\\*/x", "**/x", glob_reference::ESCAPE, true},
    {"\\*\\*/x", "a/x", glob_reference::ESCAPE, false},
    {"\\**/x", "*a/x", glob_reference::ESCAPE, true},
    {"\\**/x", "a/b/x", glob_reference::ESCAPE, false},
    {"\\**/x", "\\a/x", 0, true}, // without ESCAPE the backslash is a byte
    {"[**]/x", "*/x", glob_reference::CLASSES, true},
    {"[**]/x", "a/b/x", glob_reference::CLASSES, false},
    {"[*]*/x", "*a/x", glob_reference::CLASSES, true},
    {"[*/]*/x", "*a/x", glob_reference::CLASSES, true}, // a bracket holding '/' is within one component
    {"**\\/x", "a/b/x", glob_reference::ESCAPE, true},  // an escaped '/' separates too
    // PERIOD: a globstar takes no component that starts with '.'
    {"**/x", ".a/x", glob_reference::PERIOD, false},
    {"**/x", "a/.b/x", glob_reference::PERIOD, false},
    {"**/x", ".a/x", 0, true},
    {"**", ".a", glob_reference::PERIOD, false},
    {"**", "a/.b", glob_reference::PERIOD, false},
    {".a/**/x", ".a/b/x", glob_reference::PERIOD, true},
    {"**/.x", "a/.x", glob_reference::PERIOD, true},
    {"**/*", "a/.x", glob_reference::PERIOD, false},
    {"x/**", "x/.y", glob_reference::PERIOD, false},
    // LEADING_DIR: the pattern may cover the first components only
    {"a/**", "a/b/c", glob_reference::LEADING_DIR, true},
    {"**/b", "a/b/c", glob_reference::LEADING_DIR, true},
    {"x", "x/y", glob_reference::LEADING_DIR, true},
    {"x/**", "x", glob_reference::LEADING_DIR, false},
    {"**", ".a/b", glob_reference::PERIOD | glob_reference::LEADING_DIR, false},
    {"**", "a/.b", glob_reference::PERIOD | glob_reference::LEADING_DIR, true},
    // ICASE and brackets within components
    {"**/X", "a/x", glob_reference::ICASE, true},
    {"**/[a-c]*.o", "src/lib/b.o", glob_reference::CLASSES, true},
    {"**/[a-c]*.o", "src/lib/d.o", glob_reference::CLASSES, false},
    // an invalid bracket anywhere: nothing matches
    {"**/[[:foo:]]", "a/f", glob_reference::CLASSES, false},
};

} // namespace glob_cases

#endif
