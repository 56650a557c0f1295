// A pattern filed under several keys, one for each of its alternatives'
// plain forms (set/alternatives.h). The lookups then hand it out for a
// subject once for each of its keys the subject has, and `matches` reports
// every candidate that matches, so the keys of one pattern are taken only
// when they are apart: when no subject can be handed out by two of them.
// Each rule below says why the lookup it stands for cannot hand out one
// subject under both keys; any pair it does not know is taken as not apart,
// which only costs the pattern its several keys. (Alternatives are filed by
// their plain forms alone, never by their last components, which are read
// from a pattern's own text: those keys are taken as meeting everything.)
#ifndef STRMATCH_SET_FILINGS_H
#define STRMATCH_SET_FILINGS_H

#include "core/fold.h"
#include "set/strategy.h"

namespace strmatch_detail {

// What a pattern is filed by: its own bytes, or a plain form.
struct FiledText {
    const byte *p;
    std::size_t len;
};

// One key of a pattern: the plan of one plain form.
struct Filing {
    Plan plan;
    FiledText text;

    const byte *key() const { return text.p + plan.key_at; }
};

namespace filings {

template <class Fold> bool same(const byte *a, std::size_t na, const byte *b, std::size_t nb) {
    if (na != nb)
        return false;
    for (std::size_t i = 0; i < na; ++i)
        if (!Fold::same(a[i], b[i]))
            return false;
    return true;
}

template <class Fold> bool starts_with(const byte *s, std::size_t n, const byte *k, std::size_t kn) {
    return kn <= n && same<Fold>(s, kn, k, kn);
}

template <class Fold> bool ends_with(const byte *s, std::size_t n, const byte *k, std::size_t kn) {
    return kn <= n && same<Fold>(s + n - kn, kn, k, kn);
}

// Whether a subject equal to the literal x may be handed out by filing f:
// the lookups' rules (set/candidates.h) applied to x itself.
template <class Fold> bool literal_meets(const byte *x, std::size_t n, const Filing &f) {
    const byte *k = f.key();
    const std::size_t kn = f.plan.key_len;
    switch (f.plan.strategy) {
    case Strategy::Literal:
        return same<Fold>(x, n, k, kn);
    case Strategy::Extension: // the bytes after the subject's last dot
        for (std::size_t i = n; i-- > 0;)
            if (x[i] == '.')
                return same<Fold>(x + i + 1, n - i - 1, k, kn);
        return false;
    case Strategy::Prefix:
        return starts_with<Fold>(x, n, k, kn);
    case Strategy::Suffix:
        return ends_with<Fold>(x, n, k, kn);
    case Strategy::Length:
        return n == f.text.len;
    case Strategy::Word:
    case Strategy::General:
    case Strategy::LastComponent: // an alternative is not filed by its last component
    case Strategy::LastComponentHead:
        break;
    }
    return true;
}

// Whether no subject is handed out by both a and b. A subject has one
// extension and one length; two literals, extensions or lengths that
// differ never meet. Every key a subject starts with is a head of every
// longer one, so two heads meet only when one starts the other; tails
// likewise. A literal meets another filing only where its own bytes do.
template <class Fold> bool apart(const Filing &a, const Filing &b) {
    const Strategy s = a.plan.strategy;
    if (s == b.plan.strategy) {
        const byte *ka = a.key();
        const byte *kb = b.key();
        const std::size_t na = a.plan.key_len;
        const std::size_t nb = b.plan.key_len;
        switch (s) {
        case Strategy::Literal:
        case Strategy::Extension:
            return !same<Fold>(ka, na, kb, nb);
        case Strategy::Length:
            return a.text.len != b.text.len;
        case Strategy::Prefix:
            return !starts_with<Fold>(ka, na, kb, nb) && !starts_with<Fold>(kb, nb, ka, na);
        case Strategy::Suffix:
            return !ends_with<Fold>(ka, na, kb, nb) && !ends_with<Fold>(kb, nb, ka, na);
        case Strategy::Word:
        case Strategy::General:
        case Strategy::LastComponent:
        case Strategy::LastComponentHead:
            return false;
        }
    }
    if (s == Strategy::Literal)
        return !literal_meets<Fold>(a.key(), a.plan.key_len, b);
    if (b.plan.strategy == Strategy::Literal)
        return !literal_meets<Fold>(b.key(), b.plan.key_len, a);
    return false;
}

// Whether a and b are the same key, filed once.
template <class Fold> bool same_key(const Filing &a, const Filing &b) {
    if (a.plan.strategy != b.plan.strategy)
        return false;
    if (a.plan.strategy == Strategy::Length)
        return a.text.len == b.text.len;
    return same<Fold>(a.key(), a.plan.key_len, b.key(), b.plan.key_len);
}

// Drops the keys of f[0, count) that repeat an earlier one and returns how
// many are left, or 0 when two of those left are not apart, or one is
// general (which every subject meets).
template <class Fold> unsigned keep_apart(Filing *f, unsigned count) {
    unsigned kept = 0;
    for (unsigned k = 0; k < count; ++k) {
        bool repeat = false;
        for (unsigned j = 0; j < kept && !repeat; ++j)
            repeat = same_key<Fold>(f[j], f[k]);
        if (!repeat)
            f[kept++] = f[k];
    }
    for (unsigned k = 0; k < kept; ++k) {
        if (f[k].plan.strategy == Strategy::General)
            return 0;
        for (unsigned j = 0; j < k; ++j)
            if (!apart<Fold>(f[j], f[k]))
                return 0;
    }
    return kept;
}

} // namespace filings

inline unsigned keep_apart(Filing *f, unsigned count, bool icase) {
    return icase ? filings::keep_apart<AsciiFold>(f, count) : filings::keep_apart<ExactFold>(f, count);
}

} // namespace strmatch_detail

#endif
