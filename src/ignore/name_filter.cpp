#include "ignore/name_filter.h"

#include <cstring>

namespace strmatch_ignore_detail {
namespace {

// The literal head and tail of a translated name: the bytes before its
// first wildcard or bracket and after its last (escapes taken off; every
// member of a bracket the translation writes is escaped), up to
// kNameKeyMost of each.
struct Ends {
    char head[kNameKeyMost], tail[kNameKeyMost];
    std::size_t head_len = 0, tail_len = 0;
    bool wild = false;
};

Ends ends_of(const char *p, std::size_t len) {
    Ends e;
    for (std::size_t i = 0; i < len; ++i) {
        if (p[i] == '*' || p[i] == '?' || p[i] == '[') {
            e.wild = true;
            e.tail_len = 0;
            if (p[i] == '[') // '[', perhaps '!', escaped members, ']'
                for (++i; i < len && p[i] != ']';)
                    i += p[i] == '\\' ? 2 : 1;
            continue;
        }
        const char c = p[i] == '\\' && i + 1 < len ? p[++i] : p[i];
        if (!e.wild && e.head_len < kNameKeyMost)
            e.head[e.head_len++] = c;
        if (e.tail_len == kNameKeyMost) {
            std::memmove(e.tail, e.tail + 1, kNameKeyMost - 1);
            --e.tail_len;
        }
        e.tail[e.tail_len++] = c;
    }
    return e;
}

// The longest key length that n bytes hold: 8, 4, 2, 1, or 0.
std::size_t key_length(std::size_t n) {
    std::size_t k = kNameKeyMost;
    while (k > n)
        k /= 2;
    return k;
}

} // namespace

bool note_name(strmatch_ignore &ig, int g, const char *pattern, std::size_t len, strmatch_detail::Buffer<NameKey> &keys,
               bool *keyed) {
    Group &group = ig.groups[static_cast<std::size_t>(g)];
    const Ends e = ends_of(pattern, len);
    const std::size_t head = key_length(e.head_len), tail = key_length(e.tail_len);
    *keyed = head != 0 || tail != 0;
    if (!*keyed)
        return true;
    // the longer key: it lets fewer components through
    const bool by_tail = tail > head;
    const std::size_t n = by_tail ? tail : head;
    (by_tail ? group.name_tails : group.name_heads) |= 1u << n;
    const char *bytes = by_tail ? e.tail + e.tail_len - n : e.head;
    return keys.push(NameKey{g, by_tail, n, name_word(bytes, n, ig.icase)});
}

bool build_name_filter(strmatch_ignore &ig, const NameKey *keys, std::size_t count) {
    if (count == 0)
        return true;
    // 16 bits a key: a component that no key has comes through 1 time in 16
    std::size_t words = 16;
    while (words * 64 < 16 * count)
        words *= 2;
    if (!ig.name_filter.assign(words, 0))
        return false;
    ig.name_filter_shift = 64;
    for (std::size_t bits = words * 64; bits > 1; bits /= 2)
        --ig.name_filter_shift;
    for (const NameKey *k = keys; k != keys + count; ++k) {
        const std::size_t bit = name_bit(ig, name_salt(k->group, k->tail, k->len), k->bytes);
        ig.name_filter[bit / 64] |= std::uint64_t{1} << (bit % 64);
    }
    return true;
}

} // namespace strmatch_ignore_detail
