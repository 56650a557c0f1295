// GLOBSTAR: pattern and subject split at '/' into components (the subject
// has at least one, possibly empty; in the pattern a '/' inside a bracket
// expression does not split, an escaped one does), a pattern component that
// is exactly "**" matching zero or more whole subject components (one or
// more when it ends the pattern), and every other component matched as a
// PATHNAME pattern of its own.
//
// The globstars play the part of stars over components, and the runs of
// other components between them the part of fixed segments: each run is
// placed at its leftmost place after the previous one and never revisited,
// for the reason given in plain/algorithm.h. Under PERIOD a globstar absorbs no
// component that starts with '.'; the leftmost place stays safe, since a
// component pattern that matches a name with a leading '.' starts with a
// literal '.' and matches no other name, so two placements of a run cover
// components of the same kind.
//
// Time: O(n * m) at worst (each run tried at each component, each try a
// flat match of its components); no recursion, no allocation.
#ifndef STRMATCH_DIALECT_GLOBSTAR_H
#define STRMATCH_DIALECT_GLOBSTAR_H

#include "dialect/flat.h"

namespace strmatch_detail {

// The components of a subject, or of a pattern, one after the other. In a
// pattern a '/' inside a bracket expression separates nothing, and an
// escaped '/' separates as '/' does.
class Components {
  public:
    // A subject's components.
    Components(const byte *s, std::size_t n) : s_(s), n_(n) { find_end(); }
    // A pattern's components, read as `d` reads them, the bracket readings
    // of every copy sharing `unclosed`.
    Components(const byte *p, std::size_t m, const Dialect &d, UnclosedBrackets &unclosed)
        : s_(p), n_(m), pattern_(&d), unclosed_(&unclosed) {
        find_end();
    }

    bool done() const { return start_ > n_; }
    const byte *data() const { return s_ + start_; }
    std::size_t size() const { return end_ - start_; }
    bool starts_with_dot() const { return size() > 0 && s_[start_] == '.'; }
    bool is_globstar() const { return size() == 2 && s_[start_] == '*' && s_[start_ + 1] == '*'; }
    void advance() {
        start_ = end_ + separator_;
        if (!done())
            find_end();
    }

  private:
    void find_end() {
        separator_ = 1;
        if (pattern_ == nullptr) {
            const void *slash = std::memchr(s_ + start_, '/', n_ - start_);
            end_ = slash != nullptr ? static_cast<std::size_t>(static_cast<const byte *>(slash) - s_) : n_;
            return;
        }
        const byte *p = s_ + start_, *const end = s_ + n_;
        while (p != end && *p != '/') {
            if (pattern_->escape && *p == '\\' && end - p > 1) {
                if (p[1] == '/') {
                    separator_ = 2;
                    break;
                }
                p += 2;
            } else if (pattern_->classes && *p == '[') {
                // A malformed one matches nothing, and neither does the
                // component that it then ends.
                BracketShape shape;
                bracket_takes(p, end, pattern_->icase, pattern_->escape, 0, shape, *unclosed_);
                p = shape.invalid ? end : shape.next;
            } else {
                ++p;
            }
        }
        end_ = static_cast<std::size_t>(p - s_);
    }

    const byte *s_;
    std::size_t n_;
    const Dialect *pattern_ = nullptr;
    UnclosedBrackets *unclosed_ = nullptr;
    std::size_t start_ = 0;
    std::size_t end_ = 0;
    std::size_t separator_ = 1;
};

inline bool component_matches(const Components &pattern, const Components &subject, const Dialect &inner) {
    return dialect_match_flat(subject.data(), subject.size(), pattern.data(), pattern.size(), inner);
}

// The run of non-globstar pattern components at `run` against the subject
// components at `at`, one for one; `at` ends past the last one matched.
inline bool run_matches_here(Components run, Components &at, const Dialect &inner) {
    for (; !run.done() && !run.is_globstar(); run.advance(), at.advance())
        if (at.done() || !component_matches(run, at, inner))
            return false;
    return true;
}

inline bool globstar_match(const byte *s, std::size_t n, const byte *p, std::size_t m, const Dialect &d) {
    Dialect inner = d;
    inner.leading_dir = false;
    inner.globstar = false;
    inner.pathname = true;
    // The walks over the pattern's components go back to a run's start for
    // each subject component tried, within the O(n * m) bound.
    UnclosedBrackets unclosed(p + m, d.escape);
    Components pc(p, m, d, unclosed);
    Components sc(s, n);
    if (!run_matches_here(pc, sc, inner))
        return false;
    while (!pc.done() && !pc.is_globstar())
        pc.advance();
    if (pc.done())
        return sc.done() || d.leading_dir;
    for (;;) {
        while (!pc.done() && pc.is_globstar())
            pc.advance();
        if (pc.done()) {
            // A closing globstar takes the rest, one component at least,
            // none with a leading '.' under PERIOD; with LEADING_DIR it may
            // stop after the first.
            if (sc.done() || (d.period && sc.starts_with_dot()))
                return false;
            if (d.leading_dir)
                return true;
            for (; !sc.done(); sc.advance())
                if (d.period && sc.starts_with_dot())
                    return false;
            return true;
        }
        const Components run = pc;
        Components rest = pc;
        while (!rest.done() && !rest.is_globstar())
            rest.advance();
        const bool final = rest.done();
        for (Components at = sc;; at.advance()) {
            if (at.done())
                return false;
            Components after = at;
            if (run_matches_here(run, after, inner) && (!final || after.done() || d.leading_dir)) {
                if (final)
                    return true;
                sc = after;
                break;
            }
            if (d.period && at.starts_with_dot())
                return false; // the globstar cannot absorb it
        }
        pc = rest;
    }
}

} // namespace strmatch_detail

#endif
