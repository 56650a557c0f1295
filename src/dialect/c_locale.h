// The C locale as a bracket expression sees it: its case, where only A-Z
// move, and its twelve character classes, all within ASCII.
#ifndef STRMATCH_DIALECT_C_LOCALE_H
#define STRMATCH_DIALECT_C_LOCALE_H

#include "core/blocks.h"

#include <cstddef>
#include <cstring>

namespace strmatch_detail {

// The C locale's tolower: only A-Z move.
inline byte fold_lower(byte c) { return static_cast<byte>(static_cast<unsigned>(c - 'A') < 26u ? c + ('a' - 'A') : c); }

// The twelve POSIX classes, as "[:name:]" names them.
enum class CharClass : unsigned char {
    alnum,
    alpha,
    blank,
    cntrl,
    digit,
    graph,
    lower,
    print,
    punct,
    space,
    upper,
    xdigit
};

// Whether byte c is in class k, as the C locale defines it.
inline bool in_char_class(CharClass k, byte c) {
    const bool upper = c >= 'A' && c <= 'Z', lower = c >= 'a' && c <= 'z', digit = c >= '0' && c <= '9';
    const bool graph = c > 0x20 && c < 0x7F;
    switch (k) {
    case CharClass::alnum:
        return upper || lower || digit;
    case CharClass::alpha:
        return upper || lower;
    case CharClass::blank:
        return c == ' ' || c == '\t';
    case CharClass::cntrl:
        return c < 0x20 || c == 0x7F;
    case CharClass::digit:
        return digit;
    case CharClass::graph:
        return graph;
    case CharClass::lower:
        return lower;
    case CharClass::print:
        return graph || c == ' ';
    case CharClass::punct:
        return graph && !upper && !lower && !digit;
    case CharClass::space:
        return c == ' ' || (c >= '\t' && c <= '\r');
    case CharClass::upper:
        return upper;
    case CharClass::xdigit:
        return digit || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    }
    return false;
}

// The class called name[0, len) in `k`; false for a name that is none.
inline bool char_class_named(const byte *name, std::size_t len, CharClass &k) {
    struct Named {
        const char *name;
        CharClass k;
    };
    static const Named kNamed[] = {
        {"alnum", CharClass::alnum}, {"alpha", CharClass::alpha}, {"blank", CharClass::blank},
        {"cntrl", CharClass::cntrl}, {"digit", CharClass::digit}, {"graph", CharClass::graph},
        {"lower", CharClass::lower}, {"print", CharClass::print}, {"punct", CharClass::punct},
        {"space", CharClass::space}, {"upper", CharClass::upper}, {"xdigit", CharClass::xdigit}};
    for (const Named &n : kNamed)
        if (std::strlen(n.name) == len && std::memcmp(n.name, name, len) == 0) {
            k = n.k;
            return true;
        }
    return false;
}

} // namespace strmatch_detail

#endif
