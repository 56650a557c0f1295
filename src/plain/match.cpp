// The entry points over NUL-terminated and over sized strings. Both run the
// match of algorithm.h; the NUL-terminated form compares the pattern's head
// as it reads both strings, so that a mismatch there ends the match before
// the rest of the subject, or its length, is looked at.
#include <strmatch/match.h>

#include "core/api.h"
#include "plain/algorithm.h"

#include <algorithm>

namespace strmatch_detail {
namespace {

std::size_t length(const byte *s) { return std::strlen(reinterpret_cast<const char *>(s)); }

// As run_matches, for a subject whose length is not known yet. Each chunk is
// first searched for the subject's NUL (every pattern element needs a byte,
// so a NUL inside means no match) and only then compared, so nothing past the
// NUL is read. Chunks double in size: an early mismatch reads little of a long
// subject, and a long literal costs only a few calls.
template <class Fold> bool terminated_prefix_matches(const byte *s, const byte *p, std::size_t len) {
    constexpr std::size_t kFirstChunk = 64;
    constexpr std::size_t kLargestChunk = std::size_t{1} << 20;
    for (std::size_t chunk = kFirstChunk; len > 0; chunk = std::min(2 * chunk, kLargestChunk)) {
        const std::size_t n = std::min(chunk, len);
        if (std::memchr(s, '\0', n) != nullptr || !run_matches<Fold>(s, p, n))
            return false;
        s += n;
        p += n;
        len -= n;
    }
    return true;
}

// From the pattern's first star on, the lengths are needed: the tail is
// matched at the subject's end, and the last star found first. A rest of a
// few bytes, such as ".txt", is walked once for its end and its last star
// together, at less cost than a call to strlen and a walk back; a longer
// one is measured by strlen and searched back from its end a vector at a
// time, having cost only the few bytes walked in vain.
constexpr std::size_t kWalkedRest = 8;

template <class Fold> STRMATCH_NOINLINE int terminated_stars(const byte *s, const byte *p) {
    std::size_t last = 0; // p[0] is a star
    for (std::size_t i = 1; i < kWalkedRest; ++i) {
        const byte pc = p[i];
        if (pc > '*') // neither the end nor a star: one test for most bytes
            continue;
        if (pc == '\0') {
            const std::size_t n = length(s);
            return last_byte_differs<Fold>(s, n, p, i) ? 0 : match_from_last_star<Fold>(s, n, p, i, last);
        }
        if (pc == '*')
            last = i;
    }
    return match_stars<Fold>(s, length(s), p, length(p));
}

// Length of the pattern's run up to its first star or its end.
std::size_t span_to_star(const byte *p) {
    // strchr and strlen are vectorised in common C libraries; strcspn often is
    // not specialised for a single byte.
    const char *star = std::strchr(reinterpret_cast<const char *>(p), '*');
    return star != nullptr ? static_cast<std::size_t>(bytes(star) - p) : length(p);
}

// A head longer than the short loop reads, from where that loop stopped.
template <class Fold> STRMATCH_NOINLINE int terminated_long_head(const byte *s, const byte *p) {
    const std::size_t len = span_to_star(p);
    if (!terminated_prefix_matches<Fold>(s, p, len))
        return 0;
    return p[len] == '\0' ? s[len] == '\0' : terminated_stars<Fold>(s + len, p + len);
}

// The loop tests each pattern byte as it goes, so a mismatch in the first
// byte costs a few instructions, and every other way out is a tail call, so
// the commonest outcomes need no stack frame.
template <class Fold> int match_terminated(const char *subject, const char *pattern) {
    const byte *s = bytes(subject);
    const byte *p = bytes(pattern);
    for (std::size_t i = 0;; ++i) {
        const byte pc = p[i];
        const byte sc = s[i]; // readable: every byte before it matched a literal or '?'
        if (pc == '*')
            return terminated_stars<Fold>(s + i, p + i);
        if (pc == '?') {
            if (sc == '\0')
                return 0;
        } else if (!Fold::same(sc, pc)) {
            return 0; // a literal, or the pattern's end, that differs
        } else if (pc == '\0') {
            return 1; // both ended together
        }
        if (i == kShortHead)
            return terminated_long_head<Fold>(s + i + 1, p + i + 1);
    }
}

} // namespace
} // namespace strmatch_detail

using namespace strmatch_detail;

STRMATCH_API int strmatch(const char *str1, const char *str2) noexcept {
    return match_terminated<ExactFold>(str1, str2);
}

STRMATCH_API int strmatchi(const char *str1, const char *str2) noexcept {
    return match_terminated<AsciiFold>(str1, str2);
}

STRMATCH_API int strnmatch(const char *str1, std::size_t len1, const char *str2, std::size_t len2) noexcept {
    return match_sized<ExactFold>(sized_bytes(str1), len1, sized_bytes(str2), len2);
}

STRMATCH_API int strnmatchi(const char *str1, std::size_t len1, const char *str2, std::size_t len2) noexcept {
    return match_sized<AsciiFold>(sized_bytes(str1), len1, sized_bytes(str2), len2);
}
