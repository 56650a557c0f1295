/*
 * Keeps an open-addressed, linearly probed table that leads from the hash of a base to the index
 * of its group. reserve_bases has to size the table and file_base to enter a group before a lookup
 * can find it. Both lookups share one probe loop and differ in what they compare once the full
 * hash agrees.
 */
#include "ignore/bases.h"

#include "core/hash_bytes.h"

namespace strmatch_ignore_detail {
namespace {

using strmatch_detail::AsciiFold;
using strmatch_detail::ExactFold;

const strmatch_detail::byte *bytes_of(const char *s) { return reinterpret_cast<const strmatch_detail::byte *>(s); }

// Calls found(g) for each group with this hash, until it returns true;
// returns that group, or -1.
template <class Found> int probe(const strmatch_ignore &ig, std::uint64_t hash, Found &&found) {
    // With no slots the mask size() - 1 would wrap round, so an unsized table answers here.
    if (ig.base_slots.empty())
        return -1;
    for (std::size_t s = base_slot(ig, hash);; s = (s + 1) & (ig.base_slots.size() - 1)) {
        const int g = ig.base_slots[s] - 1;
        // A slot holds the group's index plus one, so 0 means empty and ends the search.
        if (g < 0)
            return -1;
        if (ig.groups[static_cast<std::size_t>(g)].hash == hash && found(ig.groups[static_cast<std::size_t>(g)]))
            return g;
    }
}

} // namespace

std::uint64_t below_hash(std::uint64_t head, const char *s, std::size_t len, bool icase) {
    std::size_t start = 0;
    // Runs to len inclusive, so that the last component, with no '/' after it, is hashed too:
    // "a/b" takes "a" at i = 1 and "b" at i = 3.
    for (std::size_t i = 0; i <= len; ++i) {
        if (i != len && s[i] != '/')
            continue;
        head = next_head_hash(head, name_hash(s + start, i - start, icase));
        start = i + 1;
    }
    return head;
}

std::uint64_t head_hash(const char *s, std::size_t len, bool icase) {
    return len == 0 ? kEmptyHeadHash : below_hash(kEmptyHeadHash, s, len, icase);
}

bool same_bytes(const char *a, const char *b, std::size_t len, bool icase) {
    return icase ? strmatch_detail::same_bytes<AsciiFold>(bytes_of(a), bytes_of(b), len)
                 : strmatch_detail::same_bytes<ExactFold>(bytes_of(a), bytes_of(b), len);
}

bool reserve_bases(strmatch_ignore &ig, std::size_t most) {
    std::size_t slots = 8;
    // Doubling keeps the size a power of two, as the masks need: 3 groups give 16 slots.
    while (slots < 4 * most)
        slots *= 2;
    return ig.base_slots.assign(slots, 0);
}

void file_base(strmatch_ignore &ig, int g) {
    std::size_t s = base_slot(ig, ig.groups[static_cast<std::size_t>(g)].hash);
    // Ends only at an empty slot, so no more groups may be filed than were reserved.
    while (ig.base_slots[s] != 0)
        s = (s + 1) & (ig.base_slots.size() - 1);
    ig.base_slots[s] = g + 1;
}

int group_of(const strmatch_ignore &ig, const char *s, std::size_t len, std::uint64_t hash) {
    return probe(ig, hash, [&](const Group &group) {
        return group.base_len == len && same_bytes(ig.bytes.data() + group.base_at, s, len, ig.icase);
    });
}

int next_base_probed(const strmatch_ignore &ig, const char *path, std::size_t len, std::uint64_t hash, int current) {
    const std::size_t known = current < 0 ? 0 : ig.groups[static_cast<std::size_t>(current)].base_len;
    return probe(ig, hash, [&](const Group &group) {
        // The parent test vouches for the first `known` bytes: below "a", the base "a/b" has only
        // "/b" compared.
        return group.parent == current && group.base_len == len &&
               same_bytes(ig.bytes.data() + group.base_at + known, path + known, len - known, ig.icase);
    });
}

} // namespace strmatch_ignore_detail
