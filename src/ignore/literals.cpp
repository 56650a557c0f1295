#include "ignore/literals.h"

#include "core/hash_bytes.h"
#include "ignore/bases.h"

namespace strmatch_ignore_detail {
namespace {

// Appends the bytes p[0, len) of a pattern as the literal they spell, or
// returns false where one is a wildcard or a bracket: the translation
// escapes every literal '*', '?', '[' and '\'.
bool append_literal(const char *p, std::size_t len, strmatch_detail::Buffer<char> &key) {
    for (std::size_t i = 0; i < len; ++i) {
        char c = p[i];
        if (c == '*' || c == '?' || c == '[')
            return false;
        if (c == '\\') {
            if (++i == len)
                return false;
            c = p[i];
        }
        if (!key.push(c))
            return false;
    }
    return true;
}

// The extension "*.E" of a name: E holds no '.', so the subjects that end in
// ".E" are exactly those whose last '.' starts E.
bool append_extension(const char *p, std::size_t len, strmatch_detail::Buffer<char> &key) {
    if (len < 2 || p[0] != '*' || p[1] != '.')
        return false;
    const std::size_t at = key.size();
    if (!append_literal(p + 2, len - 2, key))
        return false;
    for (std::size_t i = at; i < key.size(); ++i)
        if (key[i] == '.')
            return false;
    return true;
}

// A name's or an extension's hash is its own; a path's or a first
// component's is the head's that the walk hashes: the group's base, then
// the key's bytes after it as components.
std::uint64_t key_hash(const strmatch_ignore &ig, const LiteralRule &r, const char *key) {
    if (r.kind == LiteralKind::name || r.kind == LiteralKind::extension)
        return name_hash(key, r.key_len, ig.icase);
    const Group &group = ig.groups[static_cast<std::size_t>(r.group)];
    const std::size_t below = group.base_len == 0 ? 0 : group.base_len + 1;
    return below_hash(group.hash, key + below, r.key_len - below, ig.icase);
}

} // namespace

bool literal_key(const char *pattern, std::size_t len, const Shape &shape, const char *base, std::size_t base_len,
                 LiteralKind *kind, strmatch_detail::Buffer<char> &key) {
    const std::size_t at = key.size();
    bool found = false;
    if (shape.subject == Subject::name) {
        *kind = LiteralKind::name;
        found = append_literal(pattern, len, key);
        if (!found) {
            key.truncate(at);
            *kind = LiteralKind::extension;
            found = append_extension(pattern, len, key);
        }
    } else if (shape.subject == Subject::components) {
        *kind = LiteralKind::path;
        found = key.append(base, base_len) && (base_len == 0 || key.push('/')) && append_literal(pattern, len, key);
    }
    if (!found)
        key.truncate(at);
    return found;
}

bool first_key(const char *pattern, std::size_t len, const char *base, std::size_t base_len,
               strmatch_detail::Buffer<char> &key) {
    std::size_t end = 0;
    while (end < len && pattern[end] != '/')
        ++end; // the translation never escapes a '/'
    const std::size_t at = key.size();
    if (key.append(base, base_len) && (base_len == 0 || key.push('/')) && append_literal(pattern, end, key))
        return true;
    key.truncate(at);
    return false;
}

bool file_literals(strmatch_ignore &ig, const LiteralRule *rules, std::size_t count) {
    if (count == 0)
        return true;
    // at most a quarter full: a probe that misses mostly meets an empty slot
    std::size_t slots = 16;
    while (slots < 4 * count)
        slots *= 2;
    if (!ig.literal_slots.assign(slots, LiteralSlot{0, 0}) || !ig.literals.reserve(count))
        return false;
    const std::size_t mask = slots - 1;
    for (const LiteralRule *r = rules; r != rules + count; ++r) {
        const char *key = ig.literal_keys.data() + r->key_at;
        const std::uint64_t hash = slot_hash(key_hash(ig, *r, key), r->kind, r->group);
        std::size_t s = static_cast<std::size_t>(hash) & mask;
        Literal *same = nullptr;
        for (; ig.literal_slots[s].entry != 0 && same == nullptr; s = (s + 1) & mask) {
            Literal &l = ig.literals[ig.literal_slots[s].entry - 1];
            if (ig.literal_slots[s].tag == slot_tag(hash) && l.group == r->group && l.kind == r->kind &&
                l.key_len == r->key_len && same_bytes(ig.literal_keys.data() + l.key_at, key, r->key_len, ig.icase))
                same = &l;
        }
        if (same == nullptr) {
            ig.literals.push(Literal{r->key_at, r->key_len, r->group, r->kind, -1, -1, Firsts{0, 0, false}});
            ig.literal_slots[s] = LiteralSlot{slot_tag(hash), static_cast<std::uint32_t>(ig.literals.size())};
            same = &ig.literals[ig.literals.size() - 1];
        }
        same->firsts.literal_counts |= r->firsts.literal_counts;
        same->firsts.set_counts |= r->firsts.set_counts;
        same->firsts.deep = same->firsts.deep || r->firsts.deep;
        // the rules come in precedence order: a later one of a key decides
        if (r->rule >= 0) {
            same->folders_rule = r->rule;
            if (!r->dir_only)
                same->files_rule = r->rule;
        }
    }
    return true;
}

} // namespace strmatch_ignore_detail
