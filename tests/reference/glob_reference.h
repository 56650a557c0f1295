// The glob dialect in its literal, backtracking form: the executable
// definition that the dialect matcher is checked against. It is written for
// clarity, not speed: recursive, allocating, and polynomial only because it
// remembers the answer of every (pattern place, subject place) it has tried,
// so it serves only tests.
//
// Flags are the STRMATCH_* values. Without CLASSES a '[' is an ordinary byte,
// without ESCAPE a '\' is; the rest is POSIX fnmatch(3) in the C locale on
// bytes, with glibc's choices (glob_reference_test checks them against glibc):
//
//  - A '\' at the end of the pattern (with ESCAPE) matches nothing, so such a
//    pattern matches no subject.
//  - '[!' and '[^' negate. A ']' right after '[', '[!' or '[^' is a member.
//    'a-z' is a range by byte value, empty when its ends are reversed; a '-'
//    that is first, last, or right after a range is a member. A range end may
//    be escaped or a collating symbol '[.c.]'.
//  - '[:name:]' (name of 'a'-'y' only) is one of the twelve ASCII classes;
//    another name makes the bracket match nothing. '[:' not followed by such
//    a name and ':]' is a '[' member and the bytes after it. '[=c=]' and
//    '[.c.]' are the byte c; '[=' not followed by 'c=]' is a '[' member; a
//    '[.' without its '.]', or with more or less than one byte inside, makes
//    the bracket match nothing. An escaped byte is a member (with ESCAPE);
//    a '\' at the pattern's end inside a bracket makes it match nothing.
//  - A bracket with no closing ']' (and nothing invalid before the end) is a
//    '[' byte followed by the rest of the pattern read afresh.
//  - A bracket never matches '/' under PATHNAME, nor a leading '.' under
//    PERIOD; a '/' member inside it does not end it.
//  - ICASE folds the subject byte and the plain members, escaped members and
//    the ends of ranges given as bytes (so under ICASE '[A-z]' is 'a'-'z' and
//    misses '_', and '[Z-a]' is empty); it does not fold the byte of '[=c=]'
//    or '[.c.]' (also as a range end), nor the byte tested against a class
//    ('[[:upper:]]' misses 'a').
//  - PERIOD: a '.' at the subject's start, and with PATHNAME after every
//    '/', must meet a literal '.' (plain or escaped) in the pattern; a '*',
//    '?' or bracket at that place fails even if a '.' follows ('*.a' misses
//    ".a").
//  - LEADING_DIR: the pattern may match the subject's part before any '/'.
//  - GLOBSTAR (implies PATHNAME): pattern and subject are split into
//    components at '/' (in the pattern also at an escaped '/', and not
//    inside a bracket); a component
//    that is exactly "**" matches zero or more whole components (none that
//    starts with '.' under PERIOD), one or more when it ends the pattern (so
//    "**" alone matches every subject, the empty one too, unless PERIOD
//    finds a component starting with '.'); every other component matches
//    one component as under PATHNAME. With LEADING_DIR the components may
//    cover the subject's first ones only. A pattern with an invalid bracket
//    matches nothing.
//
// Where glibc 2.36 contradicts its own rules, the reference reproduces it on
// request (a set of Quirk bits; `glibc` is all of them) and otherwise does
// the sound thing (`sound`, the matcher's behaviour):
//  1. After a member matched, glibc skips the rest of the bracket by a looser
//     grammar: it does not check class names, collating symbols or ranges,
//     and takes a malformed '[=' as an error. The result then depends on the
//     order of the members: "[a[:foo:]]" matches "a" but not "b";
//     "[a[.xy.]]" matches "a"; "[a[=b]" misses "a" but matches "b";
//     "[a%-[:alpha:]]" matches "a" and misses "a]" (the range end '[' is
//     read as the start of a class). Sound: the bracket is read by one
//     grammar whatever the subject byte.
//  2. "[[.a.]-]" misses "a": a collating symbol followed by "-]" is taken
//     as a range start. Sound: as for a byte, "-]" makes '-' a member.
//  3. "*?[.]" (PERIOD) misses "a.": after a star, the bracket at the first
//     place past the '?'s is checked as if that place were the subject's
//     start. Sound: only the start (or a component start) is leading.
//  4. "a\/*" (PATHNAME|PERIOD) matches "a/.b": an escaped '/' does not make
//     the next place a component start. Sound: it does, as '/' does.
//  5. "*\/x" (PATHNAME) misses "a/x": after a star, an escaped '/' is looked
//     for only before the first '/'. Sound: it matches as '/' does.
//  6. "[a-" misses "[a-", yet "[[-" matches "[[-": a '-' that ends the
//     pattern right after a bracket member is read as a range without its
//     end, which fails the bracket unless that member matched the byte.
//     Sound: the bracket has no ']', so its '[' is an ordinary byte.
//  7. A run of 2048 letters after "[:" (2047 in the part skipped after a
//     match) fails the bracket, even where it is no class name: a cap.
//     Sound: no limit; such a run is no class name, so '[' and ':' are
//     members ("[[:aaa...a]" matches "a").
//  8. "*[*[:digit:][:-[::]" misses "[Y". After a star glibc takes the first
//     place where the piece up to the next star matches, and does not try a
//     later one. That is sound when the piece reads the same for every byte,
//     but through quirk 1 the bracket here is an ordinary '[' for the byte
//     '[' (then "*..." follows) and a set holding 'Y' for 'Y'. Sound: every
//     place is tried (or, equally, the pieces do not depend on the byte).
#ifndef STRMATCH_TESTS_GLOB_REFERENCE_H
#define STRMATCH_TESTS_GLOB_REFERENCE_H

#include <cstddef>
#include <map>
#include <string_view>
#include <tuple>
#include <vector>

namespace glob_reference {

enum : unsigned {
    ICASE = 0x01u,
    CLASSES = 0x02u,
    ESCAPE = 0x04u,
    PATHNAME = 0x08u,
    PERIOD = 0x10u,
    LEADING_DIR = 0x20u,
    GLOBSTAR = 0x40u,
    ALL_FLAGS = 0x7fu,
};

// glibc's inconsistencies, by their number above.
enum Quirk : unsigned {
    skip_grammar = 1u << 1,
    symbol_before_dash = 1u << 2,
    lead_after_question = 1u << 3,
    escaped_slash_period = 1u << 4,
    star_escaped_slash = 1u << 5,
    dash_at_end = 1u << 6,
    name_cap = 1u << 7,
    star_commits = 1u << 8,
};
using Quirks = unsigned;
constexpr Quirks sound = 0;
constexpr Quirks glibc = 0x1feu;

inline unsigned char lower(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// The twelve classes over ASCII; anything else is not a class.
inline bool is_class_name(std::string_view name) {
    for (const char *known :
         {"alnum", "alpha", "blank", "cntrl", "digit", "graph", "lower", "print", "punct", "space", "upper", "xdigit"})
        if (name == known)
            return true;
    return false;
}

inline bool in_class(std::string_view name, unsigned char c) {
    const bool upper = c >= 'A' && c <= 'Z', low = c >= 'a' && c <= 'z', digit = c >= '0' && c <= '9';
    const bool alpha = upper || low, graph = c > 0x20 && c < 0x7f;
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
        return c == ' ' || (c >= '\t' && c <= '\r');
    if (name == "upper")
        return upper;
    return digit || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); // xdigit
}

// What a bracket expression does with one subject byte.
struct Bracket {
    enum Kind {
        member,     // the byte is in the set (after negation)
        not_member, // it is not
        invalid,    // the bracket matches nothing
        ordinary,   // no closing ']': the '[' is an ordinary byte
    } kind;
    std::size_t end; // just past the closing ']' for member and not_member
};

// glibc's longest class name, reading as a class: the run of letters after
// "[:" that makes a bracket fail (one less while it skips a matched one).
constexpr std::size_t glibc_name_limit = 2048;

class Matcher {
  public:
    Matcher(std::string_view subject, std::string_view pattern, unsigned flags, Quirks quirks)
        : s_(subject), p_(pattern), flags_(flags & GLOBSTAR ? flags | PATHNAME : flags), quirks_(quirks) {}

    int run() const {
        if (flags_ & GLOBSTAR)
            return globstar_match();
        return match(0, p_.size(), 0, flags_ & PERIOD, true);
    }

    // Where the element at pattern place i ends: past an escaped byte, past
    // a bracket expression's ']' (at the pattern's end for an invalid one,
    // which takes the rest), else past the one byte. The grammar is the
    // sound one, which does not depend on the subject.
    std::size_t element_end(std::size_t i) const {
        const unsigned char c = pat(i);
        if (c == '\\' && has(ESCAPE))
            return i + 1 < p_.size() ? i + 2 : i + 1;
        if (c == '[' && has(CLASSES)) {
            const Bracket b = Matcher(s_, p_, flags_, sound).bracket(i + 1, p_.size(), 0);
            if (b.kind == Bracket::invalid)
                return p_.size();
            return b.kind == Bracket::ordinary ? i + 1 : b.end;
        }
        return i + 1;
    }

  private:
    bool has(unsigned f) const { return (flags_ & f) != 0; }
    bool as_glibc(Quirk q) const { return (quirks_ & q) != 0; }
    unsigned char fold(unsigned char c) const { return has(ICASE) ? lower(c) : c; }
    unsigned char pat(std::size_t i) const { return static_cast<unsigned char>(p_[i]); }
    unsigned char sub(std::size_t i) const { return static_cast<unsigned char>(s_[i]); }
    bool slash_is_special() const { return has(PATHNAME); }
    bool period_after_slash() const { return has(PATHNAME) && has(PERIOD); }

    // Does the pattern piece [pi, pe) match the subject from si? `leading`:
    // si is a place where a '.' must meet a literal '.'. `whole`: the piece
    // must take the subject to its end (false for one globstar component,
    // whose end is the component's end, given as a limit on s_ below).
    int match(std::size_t pi, std::size_t pe, std::size_t si, bool leading, bool whole) const {
        return match_in(pi, pe, si, s_.size(), leading, whole);
    }

    // Where a piece up to a star left off (for glibc's way with stars).
    struct Resume {
        std::size_t pi = 0, si = 0;
        bool leading = false;
        bool at_star = false;
    };

    // With `resume`, the match stops at the next star, notes the place there
    // and reports success.
    int match_in(std::size_t pi, std::size_t pe, std::size_t si, std::size_t se, bool leading, bool whole,
                 Resume *resume = nullptr) const {
        if (resume != nullptr)
            return match_piece(pi, pe, si, se, leading, whole, resume);
        // Remembered, so that many stars cost polynomial time, not exponential.
        const Key key{pi, pe, si, se, leading, whole};
        const auto known = memo_.find(key);
        if (known != memo_.end())
            return known->second;
        const int r = match_piece(pi, pe, si, se, leading, whole, nullptr);
        memo_.emplace(key, r);
        return r;
    }

    int match_piece(std::size_t pi, std::size_t pe, std::size_t si, std::size_t se, bool leading, bool whole,
                    Resume *resume) const {
        while (pi < pe) {
            const unsigned char c = pat(pi);
            const bool dot_here = si < se && sub(si) == '.' && leading;
            if (c == '*' && resume != nullptr) {
                *resume = {pi, si, leading, true};
                return 1;
            }
            if (c == '*')
                return star(pi, pe, si, se, leading, whole);
            if (c == '?') {
                if (si == se || (sub(si) == '/' && slash_is_special()) || dot_here)
                    return 0;
                ++pi;
                ++si;
                leading = false;
                continue;
            }
            if (c == '[' && has(CLASSES)) {
                if (si == se || (sub(si) == '/' && slash_is_special()) || dot_here)
                    return 0; // glibc checks these before it reads the bracket
                const Bracket b = bracket(pi + 1, pe, sub(si));
                if (b.kind == Bracket::invalid || b.kind == Bracket::not_member)
                    return 0;
                if (b.kind == Bracket::member) {
                    pi = b.end;
                    ++si;
                    leading = false;
                    continue;
                }
                // an ordinary '[': falls through to the literal below
            }
            unsigned char literal = c;
            bool escaped = false;
            if (c == '\\' && has(ESCAPE)) {
                if (pi + 1 == pe)
                    return 0; // a trailing backslash matches nothing
                literal = pat(++pi);
                escaped = true;
            }
            if (si == se || fold(sub(si)) != fold(literal))
                return 0;
            ++pi;
            ++si;
            leading = literal == '/' && period_after_slash() && (!escaped || !as_glibc(escaped_slash_period));
        }
        if (!whole)
            return si == se;
        return si == se || (has(LEADING_DIR) && sub(si) == '/');
    }

    // A run of '*' and '?' at pi: the '?'s take one byte each, the stars
    // any run of bytes (within the component under PATHNAME).
    int star(std::size_t pi, std::size_t pe, std::size_t si, std::size_t se, bool leading, bool whole) const {
        if (si < se && sub(si) == '.' && leading)
            return 0;
        std::size_t qi = pi;
        while (qi < pe && (pat(qi) == '*' || pat(qi) == '?')) {
            if (pat(qi) == '?') {
                if (si == se || (sub(si) == '/' && slash_is_special()))
                    return 0;
                ++si;
            }
            ++qi;
        }
        std::size_t limit = se;
        if (slash_is_special())
            for (std::size_t k = si; k < se; ++k)
                if (sub(k) == '/') {
                    limit = k;
                    break;
                }
        if (qi == pe) // the stars end the piece: they take the rest of the component
            return !whole || limit == se || has(LEADING_DIR);
        // glibc looks for an escaped '/' after a star only before the component's end (quirk 5)
        const bool escaped_slash = pat(qi) == '\\' && has(ESCAPE) && qi + 1 < pe && pat(qi + 1) == '/';
        const bool up_to_limit = !(escaped_slash && slash_is_special() && as_glibc(star_escaped_slash));
        const bool commits = as_glibc(star_commits) && !(pat(qi) == '/' && slash_is_special());
        for (std::size_t k = si; k < limit || (k == limit && up_to_limit); ++k) {
            // glibc keeps the star's leading place for a bracket right after the '?'s (quirk 3)
            const bool lead = as_glibc(lead_after_question) && k == si && pat(qi) == '[' && leading;
            if (!commits) {
                if (match_in(qi, pe, k, se, lead, whole))
                    return 1;
                continue;
            }
            // glibc takes the first place where the piece up to the next star
            // matches and never comes back (quirk 8)
            Resume r;
            if (match_in(qi, pe, k, se, lead, whole, &r))
                return r.at_star ? match_in(r.pi, pe, r.si, se, r.leading, whole) : 1;
        }
        return 0;
    }

    // Reads the bracket expression whose '[' is just before pi, for the
    // subject byte b.
    Bracket bracket(std::size_t pi, std::size_t pe, unsigned char b) const {
        const unsigned char fb = fold(b);
        bool negated = false;
        if (pi < pe && (pat(pi) == '!' || pat(pi) == '^')) {
            negated = true;
            ++pi;
        }
        bool found = false;
        bool first = true;
        for (;;) {
            if (pi == pe)
                return {Bracket::ordinary, 0};
            unsigned char c = pat(pi);
            if (c == ']' && !first)
                break;
            first = false;
            if (found && as_glibc(skip_grammar))
                return skip_rest(pi, pe, negated);
            // One element: a class, an equivalence class, or a byte or
            // collating symbol that may start a range.
            unsigned char low;
            bool low_is_symbol = false;
            if (c == '\\' && has(ESCAPE)) {
                if (pi + 1 == pe)
                    return {Bracket::invalid, 0};
                low = fold(pat(pi + 1));
                pi += 2;
            } else if (c == '[' && pi + 1 < pe && pat(pi + 1) == ':') {
                std::size_t q = pi + 2;
                while (q < pe && pat(q) >= 'a' && pat(q) < 'z')
                    ++q;
                if (q - (pi + 2) >= glibc_name_limit && as_glibc(name_cap))
                    return {Bracket::invalid, 0}; // quirk 7
                if (q + 1 < pe && pat(q) == ':' && pat(q + 1) == ']') {
                    const std::string_view name = p_.substr(pi + 2, q - pi - 2);
                    if (!is_class_name(name))
                        return {Bracket::invalid, 0};
                    found = found || in_class(name, b);
                    pi = q + 2;
                    continue;
                }
                low = fold(c); // not a class: '[' is a member, and ':' the next one
                ++pi;
            } else if (c == '[' && pi + 1 < pe && pat(pi + 1) == '=') {
                if (pi + 4 < pe && pat(pi + 3) == '=' && pat(pi + 4) == ']') {
                    found = found || b == pat(pi + 2);
                    pi += 5;
                    continue;
                }
                low = fold(c); // not an equivalence class: '[' is a member, and '=' the next one
                ++pi;
            } else if (c == '[' && pi + 1 < pe && pat(pi + 1) == '.') {
                std::size_t q = pi + 2;
                while (q < pe && !(pat(q) == '.' && q + 1 < pe && pat(q + 1) == ']'))
                    ++q;
                if (q == pe || q != pi + 3)
                    return {Bracket::invalid, 0}; // unterminated, or not one byte
                low = pat(pi + 2);
                low_is_symbol = true;
                pi = q + 2;
            } else {
                low = fold(c);
                ++pi;
            }
            // A range needs '-' and then an end that is not ']'; a symbol
            // also when glibc sees only "-]" (quirk 2).
            const bool dash = pi < pe && pat(pi) == '-' && pi + 1 < pe;
            const bool range = dash && (pat(pi + 1) != ']' || (low_is_symbol && as_glibc(symbol_before_dash)));
            if (!range) {
                found = found || (low_is_symbol ? b == low : fb == low);
                if (!found && pi + 1 == pe && pat(pi) == '-' && as_glibc(dash_at_end))
                    return {Bracket::invalid, 0}; // quirk 6
                continue;
            }
            if (pat(pi + 1) == ']')
                continue; // the symbol was taken for a range start and is lost; '-' is the next member
            pi += 1;
            unsigned char high;
            if (pat(pi) == '[' && pi + 1 < pe && pat(pi + 1) == '.') {
                std::size_t q = pi + 2;
                while (q < pe && !(pat(q) == '.' && q + 1 < pe && pat(q + 1) == ']'))
                    ++q;
                if (q == pe || q != pi + 3)
                    return {Bracket::invalid, 0};
                high = pat(pi + 2);
                pi = q + 2;
            } else {
                high = pat(pi);
                ++pi;
                if (high == '\\' && has(ESCAPE)) {
                    if (pi == pe)
                        return {Bracket::invalid, 0};
                    high = pat(pi);
                    ++pi;
                }
                high = fold(high);
            }
            found = found || (low <= fb && fb <= high);
        }
        return {found != negated ? Bracket::member : Bracket::not_member, pi + 1};
    }

    // glibc's reading of a bracket's rest once a member matched (quirk 1).
    Bracket skip_rest(std::size_t pi, std::size_t pe, bool negated) const {
        for (;;) {
            if (pi == pe)
                return {Bracket::ordinary, 0};
            const unsigned char c = pat(pi++);
            if (c == ']')
                break;
            if (c == '\\' && has(ESCAPE)) {
                if (pi == pe)
                    return {Bracket::invalid, 0};
                ++pi;
            } else if (c == '[' && pi < pe && pat(pi) == ':') {
                std::size_t q = pi + 1;
                while (q < pe && pat(q) >= 'a' && pat(q) < 'z')
                    ++q;
                if (q - (pi + 1) >= glibc_name_limit - 1 && as_glibc(name_cap))
                    return {Bracket::invalid, 0}; // quirk 7
                if (q + 1 < pe && pat(q) == ':' && pat(q + 1) == ']')
                    pi = q + 2;
                // otherwise the bytes after '[' are read on as members
            } else if (c == '[' && pi < pe && pat(pi) == '=') {
                if (!(pi + 3 < pe && pat(pi + 2) == '=' && pat(pi + 3) == ']'))
                    return {Bracket::invalid, 0};
                pi += 4;
            } else if (c == '[' && pi < pe && pat(pi) == '.') {
                std::size_t q = pi + 1;
                while (q < pe && !(pat(q) == '.' && q + 1 < pe && pat(q + 1) == ']'))
                    ++q;
                if (q == pe)
                    return {Bracket::invalid, 0};
                pi = q + 2;
            }
        }
        return {negated ? Bracket::not_member : Bracket::member, pi};
    }

    // --- GLOBSTAR: components ---

    struct Piece {
        std::size_t begin, end;
        bool globstar;
    };

    // The pattern's components: split at each '/' and escaped '/' that is
    // not inside a bracket expression (read by the sound grammar). False
    // when the pattern holds an invalid bracket, which no subject passes.
    bool pattern_components(std::vector<Piece> &out) const {
        std::size_t start = 0;
        std::size_t i = 0;
        while (i < p_.size()) {
            const unsigned char c = pat(i);
            if (c == '/') {
                out.push_back({start, i, false});
                start = ++i;
            } else if (c == '\\' && has(ESCAPE) && i + 1 < p_.size()) {
                if (pat(i + 1) == '/') {
                    out.push_back({start, i, false});
                    start = i += 2;
                } else {
                    i += 2;
                }
            } else if (c == '[' && has(CLASSES)) {
                // Any byte gives the bracket's extent: the grammar does not
                // depend on it in the sound mode.
                const Bracket b = Matcher(s_, p_, flags_, sound).bracket(i + 1, p_.size(), 0);
                if (b.kind == Bracket::invalid)
                    return false;
                i = b.kind == Bracket::ordinary ? i + 1 : b.end;
            } else {
                ++i;
            }
        }
        out.push_back({start, p_.size(), false});
        for (Piece &piece : out)
            piece.globstar = p_.substr(piece.begin, piece.end - piece.begin) == "**";
        return true;
    }

    std::vector<Piece> subject_components() const {
        std::vector<Piece> out;
        std::size_t start = 0;
        for (std::size_t i = 0; i < s_.size(); ++i)
            if (s_[i] == '/') {
                out.push_back({start, i, false});
                start = i + 1;
            }
        out.push_back({start, s_.size(), false});
        return out;
    }

    // One pattern component against one subject component: the subject part
    // ends at its component's end. An escaped '/' in a component was split
    // off, so a component never holds a '/' of its own but for a bracket.
    bool component_matches(const Piece &p, const Piece &s) const {
        return match_in(p.begin, p.end, s.begin, s.end, has(PERIOD), false) != 0;
    }

    int globstar_match() const {
        std::vector<Piece> pc;
        if (!pattern_components(pc))
            return 0;
        return components(pc, 0, subject_components(), 0) ? 1 : 0;
    }

    bool every_component_visible(const std::vector<Piece> &sc, std::size_t from, std::size_t to) const {
        for (std::size_t k = from; k < to; ++k)
            if (has(PERIOD) && sc[k].end > sc[k].begin && sub(sc[k].begin) == '.')
                return false;
        return true;
    }

    bool components(const std::vector<Piece> &pc, std::size_t i, const std::vector<Piece> &sc, std::size_t j) const {
        const Key key{i, pc.size(), j, sc.size(), true, true};
        const auto known = component_memo_.find(key);
        if (known != component_memo_.end())
            return known->second != 0;
        const bool r = components_uncached(pc, i, sc, j);
        component_memo_.emplace(key, r ? 1 : 0);
        return r;
    }

    bool components_uncached(const std::vector<Piece> &pc, std::size_t i, const std::vector<Piece> &sc,
                             std::size_t j) const {
        if (i == pc.size())
            return j == sc.size() || (has(LEADING_DIR) && j > 0);
        if (pc[i].globstar) {
            // at the end it takes one at least: "x/**" misses "x", and "**"
            // alone takes the one component of the empty subject
            const std::size_t fewest = i + 1 == pc.size() ? 1 : 0;
            for (std::size_t take = fewest; j + take <= sc.size(); ++take) {
                if (!every_component_visible(sc, j, j + take))
                    break;
                if (components(pc, i + 1, sc, j + take))
                    return true;
            }
            return false;
        }
        if (j == sc.size())
            return false;
        return component_matches(pc[i], sc[j]) && components(pc, i + 1, sc, j + 1);
    }

    std::string_view s_, p_;
    unsigned flags_;
    Quirks quirks_;
    using Key = std::tuple<std::size_t, std::size_t, std::size_t, std::size_t, bool, bool>;
    mutable std::map<Key, int> memo_, component_memo_;
};

// 1 when the subject matches the pattern, 0 when not, -1 for a flag bit
// outside ALL_FLAGS.
inline int match(std::string_view subject, std::string_view pattern, unsigned flags, Quirks quirks = sound) {
    if (flags & ~static_cast<unsigned>(ALL_FLAGS))
        return -1;
    return Matcher(subject, pattern, flags, quirks).run();
}

} // namespace glob_reference

#endif
