/*
 * Turns the text of a bracket into a set of 256 bits, one for each byte value, and writes such a
 * set back as pattern text or as a short list of bytes. read_bracket first gathers the members in
 * Hits, then tests each byte value against them, and negation comes in only at that second step.
 * spell_bracket and few_members work from the finished set alone.
 */
#include "ignore/bracket.h"

#include <cstring>

namespace strmatch_ignore_detail {
namespace {

bool is_upper(unsigned char c) { return c >= 'A' && c <= 'Z'; }
bool is_lower(unsigned char c) { return c >= 'a' && c <= 'z'; }
unsigned char to_lower(unsigned char c) { return is_upper(c) ? static_cast<unsigned char>(c - 'A' + 'a') : c; }

// git's classes, on ASCII (its own ctype: space is "\t\n\r " only).
bool in_git_class(int which, unsigned char c) {
    const bool upper = is_upper(c), lower = is_lower(c), digit = c >= '0' && c <= '9';
    const bool alpha = upper || lower, graph = c > 0x20 && c < 0x7f;
    // The numbers are the indexes of the names in git_class, so both must keep the same order; the
    // default stands for 11, "xdigit".
    switch (which) {
    case 0:
        return alpha || digit;
    case 1:
        return alpha;
    case 2:
        return c == ' ' || c == '\t';
    case 3:
        return c < 0x20 || c == 0x7f;
    case 4:
        return digit;
    case 5:
        return graph;
    case 6:
        return lower;
    case 7:
        return graph || c == ' ';
    case 8:
        return graph && !alpha && !digit;
    case 9:
        return c == ' ' || c == '\t' || c == '\n' || c == '\r';
    case 10:
        return upper;
    default:
        return digit || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    }
}

int git_class(const char *name, std::size_t len) {
    static const char *const names[] = {"alnum", "alpha", "blank", "cntrl", "digit", "graph",
                                        "lower", "print", "punct", "space", "upper", "xdigit"};
    for (int i = 0; i < 12; ++i)
        if (std::strlen(names[i]) == len && std::memcmp(names[i], name, len) == 0)
            return i;
    return -1;
}

// What git tests is the path's byte folded to lower case (under icase)
// against the members as written: `hits` collects the folded bytes that hit.
struct Hits {
    ByteSet folded;
    bool icase;

    // No folding here: under icase a lone 'A' is added as written, and since the tested byte is
    // lower case by then, it hits nothing.
    void byte(unsigned char c) { folded.add(c); }
    void range(unsigned char low, unsigned char high) {
        // The counter is wider than a byte, as one of type unsigned char would wrap at a high of
        // 255 and never end.
        for (unsigned c = low; c <= high; ++c) {
            folded.add(static_cast<unsigned char>(c));
            // git also tries the upper case of a folded byte against a range
            if (icase && is_upper(static_cast<unsigned char>(c)))
                folded.add(to_lower(static_cast<unsigned char>(c)));
        }
    }
    void klass(int which) {
        for (unsigned c = 0; c < 256; ++c) {
            const unsigned char b = static_cast<unsigned char>(c);
            // [:upper:] under icase takes the folded lower-case letters
            if (in_git_class(which, b) || (icase && which == 10 && is_lower(b)))
                folded.add(b);
        }
    }
};

} // namespace

bool read_bracket(const char *p, std::size_t len, std::size_t at, bool icase, std::size_t *end, ByteSet *matched) {
    std::size_t i = at;
    bool negated = false;
    if (i < len && (p[i] == '!' || p[i] == '^')) {
        negated = true;
        ++i;
    }
    Hits hits{ByteSet{}, icase};
    unsigned char previous = 0; // a byte that may start a range; 0 for none
    for (bool first = true;; first = false) {
        if (i == len)
            return false;
        // A ']' in first place, also after the negation, is a member: "[]a]" holds ']' and 'a'.
        if (p[i] == ']' && !first)
            break;
        unsigned char c = static_cast<unsigned char>(p[i]);
        if (c == '\\') {
            if (++i == len)
                return false;
            c = static_cast<unsigned char>(p[i]);
            hits.byte(c);
            previous = c;
        } else if (c == '-' && previous != 0 && i + 1 < len && p[i + 1] != ']') {
            // A '-' with no start before it or with ']' after it does not get here and is a plain
            // member, as in "[a-]".
            unsigned char high = static_cast<unsigned char>(p[++i]);
            if (high == '\\') {
                if (++i == len)
                    return false;
                high = static_cast<unsigned char>(p[i]);
            }
            // A reversed range adds nothing, but its start was added when it was read: "[c-a]"
            // holds 'c' alone.
            if (previous <= high)
                hits.range(previous, high);
            // The end of a range cannot start another: "[a-c-e]" is 'a' to 'c', then '-' and 'e'.
            previous = 0;
        } else if (c == '[' && i + 1 < len && p[i + 1] == ':') {
            const std::size_t name = i + 2;
            std::size_t close = name;
            while (close < len && p[close] != ']')
                ++close;
            if (close == len)
                return false;
            // With an empty name, p[close - 1] is the ':' that opened it, and the length passed to
            // git_class would wrap below zero.
            if (close == name || p[close - 1] != ':') {
                hits.byte('['); // no ":]": a '[' member, and ':' is read next
                previous = '[';
            } else {
                const int which = git_class(p + name, close - name - 1);
                if (which < 0)
                    return false;
                hits.klass(which);
                previous = 0;
                // Left on the class's own ']', which the ++i below steps over, so that it does not
                // close the bracket.
                i = close;
            }
        } else {
            hits.byte(c);
            previous = c;
        }
        ++i;
    }
    *end = i + 1;
    // Bytes are only ever added to *matched, so it has to come in empty. Under icase "[!a]" leaves
    // out 'A' as well, since 'A' is tested as 'a'.
    for (unsigned c = 0; c < 256; ++c) {
        const unsigned char b = static_cast<unsigned char>(c);
        const unsigned char tested = icase ? to_lower(b) : b;
        if (b != '/' && hits.folded.has(tested) != negated)
            matched->add(b);
    }
    return true;
}

std::size_t spell_bracket(const ByteSet &set, char *out) {
    std::size_t members = 0;
    for (unsigned c = 0; c < 256; ++c)
        members += set.has(static_cast<unsigned char>(c));
    if (members == 0)
        return 0;
    // Just '/' is absent, so one '?' does for the whole bracket.
    if (members == 255 && !set.has('/')) {
        out[0] = '?';
        return 1;
    }
    // Every member escaped, so that none of ']', '-', '!', '^' or '[' has a
    // meaning; the shorter of the set and its complement (without '/').
    const bool negate = members > 128;
    std::size_t n = 0;
    out[n++] = '[';
    if (negate)
        out[n++] = '!';
    for (unsigned c = 0; c < 256; ++c) {
        const unsigned char b = static_cast<unsigned char>(c);
        // Skips '/' even when the complement is written, and otherwise whatever is not to be
        // listed. At most 128 bytes are left, so the text stays within 258 bytes.
        if (b == '/' || set.has(b) == negate)
            continue;
        out[n++] = '\\';
        out[n++] = static_cast<char>(b);
    }
    out[n++] = ']';
    return n;
}

std::size_t few_members(const ByteSet &set, bool icase, unsigned char *out, std::size_t most) {
    std::size_t n = 0;
    for (unsigned c = 0; c < 256; ++c) {
        const auto b = static_cast<unsigned char>(c);
        // Under icase 'A' is passed over when 'a' is in the set too; an upper-case letter without
        // its lower case is kept.
        if (!set.has(b) || (icase && b >= 'A' && b <= 'Z' && set.has(static_cast<unsigned char>(b + 32))))
            continue;
        // One byte too many gives the same 0 as an empty set, with out already filled, so out
        // counts only when the result is not 0.
        if (n == most)
            return 0;
        out[n++] = b;
    }
    return n;
}

} // namespace strmatch_ignore_detail
