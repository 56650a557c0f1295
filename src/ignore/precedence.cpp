#include "ignore/precedence.h"

#include <algorithm>

#include "ignore/bases.h"
#include "ignore/literals.h"
#include "ignore/name_filter.h"
#include "ignore/shape.h"
#include "ignore/translate.h"

namespace strmatch_ignore_detail {
namespace {

using strmatch_detail::Buffer;

// One translated pattern on its way into a lookup: its bytes in the
// scratch buffer, which grow in precedence order.
struct Entry {
    std::size_t lookup; // its slot in its group's lookups until place()
    std::size_t at, len;
    unsigned flags; // ignore/shape.h: the fewest its subjects need
    int rule;
    int group;
};

// The files' indices in precedence order. Two files at one depth with
// different bases never apply to the same path, so only depth and the order
// added matter.
bool files_in_order(const strmatch_ignore &ig, Buffer<std::size_t> &order) {
    if (!order.reserve(ig.files.size()))
        return false;
    for (std::size_t i = 0; i < ig.files.size(); ++i)
        order.push(i);
    std::sort(order.data(), order.data() + order.size(), [&ig](std::size_t a, std::size_t b) {
        const std::size_t da = ig.files[a].depth, db = ig.files[b].depth;
        return da != db ? da < db : a < b;
    });
    return true;
}

constexpr std::size_t kNoDeep = static_cast<std::size_t>(-1);

// One group for each base (folded under ICASE); group_of_file[f] is file
// f's. Then each group's parent: the group of the longest head of its base
// that ends before a '/', else the top's.
bool make_groups(strmatch_ignore &ig, Buffer<int> &group_of_file) {
    if (!reserve_bases(ig, ig.files.size()) || !group_of_file.reserve(ig.files.size()))
        return false;
    for (const File &file : ig.files) {
        const char *base = ig.bytes.data() + file.base_at;
        const std::uint64_t hash = head_hash(base, file.base_len, ig.icase);
        int g = group_of(ig, base, file.base_len, hash);
        if (g < 0) {
            g = static_cast<int>(ig.groups.size());
            if (!ig.groups.push(Group{file.base_at, file.base_len, file.depth, -1, hash, 0, 0, kNoDeep, 0,
                                      Firsts{0, 0, false}, 0, 0}))
                return false;
            file_base(ig, g);
        }
        group_of_file.push(g);
    }
    ig.top = group_of(ig, "", 0, kEmptyHeadHash);
    for (Group &group : ig.groups) {
        if (group.base_len == 0)
            continue;
        const char *base = ig.bytes.data() + group.base_at;
        group.parent = ig.top;
        std::uint64_t head = kEmptyHeadHash;
        for (std::size_t j = 0, start = 0; j < group.base_len; ++j) {
            if (base[j] != '/')
                continue;
            head = next_head_hash(head, name_hash(base + start, j - start, ig.icase));
            start = j + 1;
            const int above = j != 0 ? group_of(ig, base, j, head) : -1;
            if (above >= 0)
                group.parent = above;
        }
    }
    return true;
}

// The slot of a shape in its group's lookups: the names with a key of the
// names' filter (ignore/name_filter.h), those without, deep, then by count.
std::size_t slot_of(const Shape &shape, bool keyed) {
    switch (shape.subject) {
    case Subject::name:
        return keyed ? 0 : 1;
    case Subject::deep:
        return 2;
    case Subject::components:
        break;
    }
    return 2 + shape.count;
}

// A pattern that is a literal goes to the object's table
// (ignore/literals.h), with its key in ig.literal_keys: true for it.
bool take_literal(strmatch_ignore &ig, const char *pattern, std::size_t len, const Shape &shape, int g, int rule,
                  Buffer<LiteralRule> &literals) {
    Group &group = ig.groups[static_cast<std::size_t>(g)];
    const std::size_t key_at = ig.literal_keys.size();
    LiteralKind kind;
    if (!literal_key(pattern, len, shape, ig.bytes.data() + group.base_at, group.base_len, &kind, ig.literal_keys))
        return false;
    const Rule &r = ig.rules[static_cast<std::size_t>(rule)];
    literals.push(LiteralRule{kind, g, key_at, ig.literal_keys.size() - key_at, rule, r.dir_only, Firsts{0, 0, false}});
    group.literal_kinds |= literal_bit(kind);
    ig.literal_kinds |= literal_bit(kind);
    return true;
}

// Notes the first component of an anchored pattern, as a key of the table
// when it is a literal, else in the group's wild_firsts, so that the walk
// asks only the lookups that hold a pattern which may match the path's.
void note_first(strmatch_ignore &ig, const char *pattern, std::size_t len, const Shape &shape, int g, bool literal,
                Buffer<LiteralRule> &literals) {
    if (shape.subject == Subject::name)
        return;
    Group &group = ig.groups[static_cast<std::size_t>(g)];
    Firsts firsts{0, 0, shape.subject == Subject::deep};
    if (shape.subject == Subject::components)
        (literal ? firsts.literal_counts : firsts.set_counts) = count_bit(shape.count);
    const std::size_t key_at = ig.literal_keys.size();
    if (!first_key(pattern, len, ig.bytes.data() + group.base_at, group.base_len, ig.literal_keys)) {
        group.wild_firsts.literal_counts |= firsts.literal_counts;
        group.wild_firsts.set_counts |= firsts.set_counts;
        group.wild_firsts.deep = group.wild_firsts.deep || firsts.deep;
        return;
    }
    literals.push(LiteralRule{LiteralKind::first, g, key_at, ig.literal_keys.size() - key_at, -1, false, firsts});
    group.literal_kinds |= literal_bit(LiteralKind::first);
}

// Translates every rule (without its base, which the walk compares) into
// `entries`, in precedence order, with the group's slot as `lookup` for
// now, and widens each group to the counts of components it needs; the
// literals go to `literals` instead.
bool translate_all(strmatch_ignore &ig, const Buffer<int> &group_of_file, Buffer<char> &bytes, Buffer<Entry> &entries,
                   Buffer<LiteralRule> &literals, Buffer<NameKey> &names) {
    Buffer<std::size_t> order, ends;
    if (!files_in_order(ig, order))
        return false;
    for (const std::size_t f : order) {
        const File &file = ig.files[f];
        const int g = group_of_file[f];
        Group &group = ig.groups[static_cast<std::size_t>(g)];
        for (std::size_t r = file.first_rule; r < file.first_rule + file.rule_count; ++r) {
            const Rule &rule = ig.rules[r];
            std::size_t start = bytes.size();
            ends.truncate(0);
            if (!translate_rule("", 0, ig.bytes.data() + rule.body_at, rule.body_len, ig.icase, bytes, ends))
                return false;
            for (const std::size_t end : ends) {
                const Shape shape = shape_of(bytes.data() + start, end - start);
                const std::size_t at = start + shape.skip, len = end - at;
                // room for a literal and a first component
                if (!literals.reserve(literals.size() + 2))
                    return false;
                const bool literal = take_literal(ig, bytes.data() + at, len, shape, g, static_cast<int>(r), literals);
                note_first(ig, bytes.data() + at, len, shape, g, literal, literals);
                if (literal) {
                    start = end;
                    continue;
                }
                bool keyed = false;
                if (shape.subject == Subject::name && !note_name(ig, g, bytes.data() + at, len, names, &keyed))
                    return false;
                if (shape.subject == Subject::components)
                    group.counts = std::max(group.counts, shape.count);
                if (shape.subject == Subject::deep)
                    group.deep_least = std::min(group.deep_least, shape.count);
                const std::size_t slot = slot_of(shape, keyed);
                const unsigned flags = flags_for(bytes.data() + at, len, shape, ig.icase);
                if (!entries.push(Entry{slot, at, len, flags, static_cast<int>(r), g}))
                    return false;
                start = end;
            }
        }
    }
    return true;
}

// Lays out the groups' lookups and turns each entry's slot into the index
// of its lookup; then orders the entries by lookup, keeping precedence
// order within one (a counting sort: linear in the entries).
bool place(strmatch_ignore &ig, Buffer<Entry> &entries) {
    std::size_t total = 0;
    for (Group &group : ig.groups) {
        group.lookups_at = total;
        total += 3 + group.counts;
    }
    Buffer<std::size_t> starts;
    Buffer<Entry> sorted;
    if (!ig.lookups.assign(total, Lookup{}) || !starts.assign(total + 1, 0) || !sorted.assign(entries.size(), Entry{}))
        return false;
    for (Entry &entry : entries) {
        entry.lookup += ig.groups[static_cast<std::size_t>(entry.group)].lookups_at;
        ++starts[entry.lookup + 1];
    }
    for (std::size_t l = 0; l < total; ++l)
        starts[l + 1] += starts[l];
    for (const Entry &entry : entries)
        sorted[starts[entry.lookup]++] = entry;
    for (std::size_t e = 0; e < entries.size(); ++e)
        entries[e] = sorted[e];
    return true;
}

// Adds the patterns of one lookup's run of entries to one of its sets.
bool fill_set(strmatch_ignore &ig, const Buffer<char> &bytes, const Entry *run, std::size_t count, bool for_files,
              strmatch_set *&set, std::size_t &rules_at) {
    rules_at = ig.rule_of.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (for_files && ig.rules[static_cast<std::size_t>(run[i].rule)].dir_only)
            continue;
        if (set == nullptr && (set = strmatch_set_new()) == nullptr)
            return false;
        if (strmatch_set_add(set, bytes.data() + run[i].at, run[i].len, run[i].flags) < 0 ||
            !ig.rule_of.push(run[i].rule))
            return false;
    }
    return set == nullptr || strmatch_set_build(set) == 0;
}

bool fill(strmatch_ignore &ig) {
    Buffer<int> group_of_file;
    Buffer<char> bytes;
    Buffer<Entry> entries;
    Buffer<LiteralRule> literals;
    Buffer<NameKey> names;
    if (!make_groups(ig, group_of_file) || !translate_all(ig, group_of_file, bytes, entries, literals, names) ||
        !file_literals(ig, literals.data(), literals.size()) || !build_name_filter(ig, names.data(), names.size()) ||
        !place(ig, entries))
        return false;
    for (std::size_t e = 0; e < entries.size();) {
        std::size_t end = e;
        while (end < entries.size() && entries[end].lookup == entries[e].lookup)
            ++end;
        Lookup &lookup = ig.lookups[entries[e].lookup];
        if (!fill_set(ig, bytes, entries.data() + e, end - e, false, lookup.folders, lookup.folders_at) ||
            !fill_set(ig, bytes, entries.data() + e, end - e, true, lookup.files, lookup.files_at))
            return false;
        e = end;
    }
    return true;
}

} // namespace

bool build_lookups(strmatch_ignore &ig) {
    if (fill(ig))
        return true;
    release_lookups(ig);
    return false;
}

void release_lookups(strmatch_ignore &ig) {
    for (Lookup &lookup : ig.lookups) {
        strmatch_set_free(lookup.folders);
        strmatch_set_free(lookup.files);
    }
    ig.lookups.release();
    ig.groups.release();
    ig.rule_of.release();
    ig.base_slots.release();
    ig.literal_keys.release();
    ig.literals.release();
    ig.literal_slots.release();
    ig.literal_kinds = 0;
    ig.name_filter.release();
    ig.top = -1;
}

} // namespace strmatch_ignore_detail
