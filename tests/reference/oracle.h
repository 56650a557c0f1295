// The match procedure in its literal, recursive form: at every run of '*' it
// tries each absorption, shortest first. Exponential in the number of star
// runs, so it serves only as the reference that the library is checked
// against, on inputs kept small enough for it.
#ifndef STRMATCH_TESTS_ORACLE_H
#define STRMATCH_TESTS_ORACLE_H

#include <cstring>

namespace oracle {

inline unsigned char exact(unsigned char c) { return c; }

inline unsigned char upper(unsigned char c) {
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

template <unsigned char (*Fold)(unsigned char)> int procedure(const unsigned char *s, const unsigned char *p) {
    for (;;) {
        if (*p == '\0')
            return *s == '\0';
        if (*p == '*') {
            if (p[1] == '\0')
                return 1;
            const unsigned char *r = p;
            while (*r == '*')
                ++r;
            for (const unsigned char *t = s; *t != '\0'; ++t)
                if (procedure<Fold>(t, r))
                    return 1;
            return procedure<Fold>(s + std::strlen(reinterpret_cast<const char *>(s)), r);
        }
        if (*p == '?') {
            if (*s == '\0')
                return 0; // a '?' needs a character
        } else if (Fold(*s) != Fold(*p)) {
            return 0;
        }
        ++s;
        ++p;
    }
}

inline int strmatch(const char *subject, const char *pattern) {
    return procedure<exact>(reinterpret_cast<const unsigned char *>(subject),
                            reinterpret_cast<const unsigned char *>(pattern));
}

inline int strmatchi(const char *subject, const char *pattern) {
    return procedure<upper>(reinterpret_cast<const unsigned char *>(subject),
                            reinterpret_cast<const unsigned char *>(pattern));
}

} // namespace oracle

#endif
