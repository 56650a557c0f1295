// The pattern set: the patterns' own copies, and once built, their compiled
// forms and the lookups of set/strategy.h that pick, for a subject, the
// patterns worth matching. Every answer comes from strmatch_exec on the
// candidates, so it is the loop's answer as long as no lookup leaves out a
// pattern that matches; each lookup's comment says why it does not.
#include <strmatch/match_set.h>

#include "core/api.h"
#include "set/strategy.h"
#include "set/trie.h"

#include <climits>
#include <new>

namespace strmatch_detail {

struct Stored {
    std::size_t at; // in the set's text
    std::size_t len;
    unsigned flags;
};

// The lookups of one way of comparing bytes: the patterns without flags use
// the exact ones and those with STRMATCH_ICASE alone the folded ones.
template <class Fold> struct Lookups {
    using Item = typename KeyTable<Fold>::Item;

    KeyTable<Fold> literals;
    KeyTable<Fold> extensions;
    Trie<Fold> prefixes;
    Trie<Fold> suffixes;
    Automaton<Fold> words;
    Buffer<Item> literal_items;   // until built
    Buffer<Item> extension_items; // until built

    bool file(const byte *p, const Plan &plan, std::uint32_t id) {
        const byte *key = p + plan.key_at;
        switch (plan.strategy) {
        case Strategy::Literal:
            return literal_items.push(Item{key, plan.key_len, id});
        case Strategy::Extension:
            return extension_items.push(Item{key, plan.key_len, id});
        case Strategy::Prefix:
            return prefixes.add(key, plan.key_len, false, id);
        case Strategy::Suffix:
            return suffixes.add(key, plan.key_len, true, id);
        case Strategy::Word:
            return words.add(key, plan.key_len, id);
        case Strategy::Length:
        case Strategy::General:
            break;
        }
        return false; // filed by the set itself
    }

    // Whether any pattern is filed here: a set of general patterns alone
    // then pays nothing for the lookups it does not use.
    bool used() const {
        return !literals.empty() || !extensions.empty() || !prefixes.empty() || !suffixes.empty() || !words.empty();
    }

    bool build() {
        const bool built = literals.build(literal_items) && extensions.build(extension_items) && prefixes.build() &&
                           suffixes.build() && words.build();
        literal_items.release();
        extension_items.release();
        return built;
    }
};

// Everything a built set matches with. Made whole or not at all, so that a
// build that runs out of memory leaves the set as it was.
struct Built {
    Buffer<strmatch_pattern> compiled;
    Lookups<ExactFold> exact;
    Lookups<AsciiFold> folded;
    Buffer<std::size_t> lengths;      // of the star-free patterns filed by length, ascending
    Buffer<std::uint32_t> length_ids; // their indices, ascending within a length
    Buffer<std::uint32_t> general;    // ascending
    bool exact_used = false;
    bool folded_used = false;
};

} // namespace strmatch_detail

struct strmatch_set {
    strmatch_detail::Buffer<strmatch_detail::byte> text;
    strmatch_detail::Buffer<strmatch_detail::Stored> stored;
    strmatch_detail::Built *built = nullptr;
};

namespace strmatch_detail {
namespace {

template <class T> T *create() {
    void *memory = std::malloc(sizeof(T));
    return memory != nullptr ? new (memory) T() : nullptr;
}

template <class T> void destroy(T *object) {
    if (object != nullptr) {
        object->~T();
        std::free(object);
    }
}

const byte *stored_bytes(const strmatch_set &set, const Stored &p) {
    static const byte nothing = 0;
    return set.text.empty() ? &nothing : set.text.data() + p.at;
}

bool matches(const Built &b, std::uint32_t id, const char *s, std::size_t n) {
    return strmatch_exec(&b.compiled[id], s, n) == 1;
}

struct ByLength {
    std::size_t len;
    std::uint32_t id;
};

bool fill(Built &b, const strmatch_set &set) {
    const std::size_t n = set.stored.size();
    if (!b.compiled.assign(n, strmatch_pattern{}))
        return false;
    Buffer<ByLength> by_length;
    for (std::uint32_t id = 0; id < n; ++id) {
        const Stored &s = set.stored[id];
        const byte *p = stored_bytes(set, s);
        strmatch_compile(&b.compiled[id], reinterpret_cast<const char *>(p), s.len, s.flags); // accepted by add
        if (s.flags != 0 && s.flags != STRMATCH_ICASE) {
            if (!b.general.push(id)) // another dialect: only strmatch_exec knows it
                return false;
            continue;
        }
        const Plan plan = plan_pattern(p, s.len);
        bool filed = true;
        if (plan.strategy == Strategy::General)
            filed = b.general.push(id);
        else if (plan.strategy == Strategy::Length)
            filed = by_length.push(ByLength{s.len, id});
        else
            filed = s.flags == 0 ? b.exact.file(p, plan, id) : b.folded.file(p, plan, id);
        if (!filed)
            return false;
    }
    std::sort(by_length.begin(), by_length.end(),
              [](const ByLength &x, const ByLength &y) { return x.len != y.len ? x.len < y.len : x.id < y.id; });
    if (!b.lengths.reserve(by_length.size()) || !b.length_ids.reserve(by_length.size()))
        return false;
    for (const ByLength &e : by_length) {
        b.lengths.push(e.len);
        b.length_ids.push(e.id);
    }
    if (!b.exact.build() || !b.folded.build())
        return false;
    b.exact_used = b.exact.used();
    b.folded_used = b.folded.used();
    return true;
}

// ------------------------------------------------------------- lookups
//
// Each hands the visitor ranges of candidate indices (ascending within a
// range). A visitor may stop reading a range early: first and last need
// only an index beyond their best so far.

// The subject's extension: the bytes after its last dot, if it has one.
// "*.ext" with a dot-free ext matches exactly the subjects that end in
// ".ext", and their last dot is that one.
template <class Fold, class Visitor>
void look_up_extension(const KeyTable<Fold> &table, const byte *s, std::size_t n, Visitor &v) {
    if (table.empty())
        return;
    for (std::size_t i = n; i-- > 0;) {
        if (s[i] == '.') {
            v.range(table.ids(), table.find(s + i + 1, n - i - 1));
            return;
        }
    }
}

// Duplicates matter only to a visitor that counts: a key that occurs twice
// in the subject is reported twice. Keys are taken in windows of ranks, one
// pass over the subject each, with a bit per key on the stack.
template <class Fold, class Visitor>
void look_up_words(const Automaton<Fold> &words, const byte *s, std::size_t n, Visitor &v) {
    if (words.empty())
        return;
    if (!Visitor::kCountsEachOnce) {
        words.scan(s, n, [&](std::uint32_t, IdRange r) { v.range(words.ids(), r); });
        return;
    }
    constexpr std::uint32_t kWindow = 2048;
    for (std::uint32_t from = 0; from < words.keys(); from += kWindow) {
        std::uint64_t seen[kWindow / 64] = {};
        words.scan(s, n, [&](std::uint32_t rank, IdRange r) {
            const std::uint32_t bit = rank - from; // wraps for the ranks below the window
            if (bit >= kWindow || ((seen[bit / 64] >> (bit % 64)) & 1) != 0)
                return;
            seen[bit / 64] |= std::uint64_t{1} << (bit % 64);
            v.range(words.ids(), r);
        });
    }
}

// A literal matches only a subject equal to it; a pattern filed by its head
// (or tail) only subjects that start (or end) with it, or with the part of
// it that was kept as the key, and the walks hand out every key the subject
// starts or ends with; one filed by a word only subjects that hold the word,
// and the automaton finds every word a subject holds.
template <class Fold, class Visitor> void look_up(const Lookups<Fold> &l, const byte *s, std::size_t n, Visitor &v) {
    v.range(l.literals.ids(), l.literals.find(s, n));
    look_up_extension(l.extensions, s, n, v);
    l.prefixes.walk(s, n, false, [&](IdRange r) { v.range(l.prefixes.ids(), r); });
    l.suffixes.walk(s, n, true, [&](IdRange r) { v.range(l.suffixes.ids(), r); });
    look_up_words(l.words, s, n, v);
}

// A star-free pattern matches only subjects of its own length.
template <class Visitor> void look_up_length(const Built &b, std::size_t n, Visitor &v) {
    if (b.lengths.empty())
        return;
    const std::size_t *lo = std::lower_bound(b.lengths.begin(), b.lengths.end(), n);
    const std::size_t *hi = std::upper_bound(lo, b.lengths.end(), n);
    v.range(b.length_ids.data(), IdRange{static_cast<std::uint32_t>(lo - b.lengths.begin()),
                                         static_cast<std::uint32_t>(hi - b.lengths.begin())});
}

// Every candidate, the general patterns last so that first and last have
// their best bound before the longest list.
template <class Visitor> void candidates(const Built &b, const char *subject, std::size_t n, Visitor &v) {
    const byte *s = sized_bytes(subject);
    if (b.exact_used)
        look_up(b.exact, s, n, v);
    if (b.folded_used)
        look_up(b.folded, s, n, v);
    look_up_length(b, n, v);
    const auto general = static_cast<std::uint32_t>(b.general.size());
    if (general == b.compiled.size())
        v.every(general); // every pattern is general: the loop itself, without the list
    else
        v.range(b.general.data(), IdRange{0, general});
}

constexpr std::uint32_t kNoMatch = 0xffffffffu;

struct First {
    static constexpr bool kCountsEachOnce = false;
    const Built &b;
    const char *s;
    std::size_t n;
    std::uint32_t best = kNoMatch;

    void range(const std::uint32_t *ids, IdRange r) {
        for (std::uint32_t i = r.begin; i < r.end && ids[i] < best; ++i) {
            if (matches(b, ids[i], s, n)) {
                best = ids[i];
                return;
            }
        }
    }

    void every(std::uint32_t count) {
        for (std::uint32_t id = 0; id < count && id < best; ++id) {
            if (matches(b, id, s, n)) {
                best = id;
                return;
            }
        }
    }
};

struct Last {
    static constexpr bool kCountsEachOnce = false;
    const Built &b;
    const char *s;
    std::size_t n;
    std::uint32_t best = kNoMatch;

    void range(const std::uint32_t *ids, IdRange r) {
        for (std::uint32_t i = r.end; i > r.begin && (best == kNoMatch || ids[i - 1] > best); --i) {
            if (matches(b, ids[i - 1], s, n)) {
                best = ids[i - 1];
                return;
            }
        }
    }

    void every(std::uint32_t count) {
        for (std::uint32_t id = count; id > 0 && (best == kNoMatch || id - 1 > best); --id) {
            if (matches(b, id - 1, s, n)) {
                best = id - 1;
                return;
            }
        }
    }
};

// Counts every match and keeps the lowest `capacity` indices in the
// caller's array. Matches mostly come in increasing order (each lookup's
// ranges are ascending, and the general patterns are the longest of them),
// so the array stays sorted, each match appended, until one comes out of
// order; from then on it is a max-heap, sorted at the end, so that any
// order costs O(log capacity) per match.
struct All {
    static constexpr bool kCountsEachOnce = true;
    const Built &b;
    const char *s;
    std::size_t n;
    int *out;
    std::size_t capacity;
    std::size_t count = 0;
    std::size_t held = 0;
    bool heap = false;

    void range(const std::uint32_t *ids, IdRange r) {
        for (std::uint32_t i = r.begin; i < r.end; ++i)
            if (matches(b, ids[i], s, n))
                keep(static_cast<int>(ids[i]));
    }

    void every(std::uint32_t count) {
        for (std::uint32_t id = 0; id < count; ++id)
            if (matches(b, id, s, n))
                keep(static_cast<int>(id));
    }

    void keep(int id) {
        ++count;
        if (!heap) {
            if (held == 0 || id > out[held - 1]) {
                if (held < capacity) // else it is above every index kept
                    out[held++] = id;
                return;
            }
            std::make_heap(out, out + held);
            heap = true;
        }
        if (held < capacity) {
            out[held++] = id;
            std::push_heap(out, out + held);
        } else if (held != 0 && id < out[0]) {
            std::pop_heap(out, out + held);
            out[held - 1] = id;
            std::push_heap(out, out + held);
        }
    }

    void finish() {
        if (heap)
            std::sort_heap(out, out + held);
    }
};

int as_index(std::uint32_t id) { return id == kNoMatch ? -1 : static_cast<int>(id); }

} // namespace
} // namespace strmatch_detail

using namespace strmatch_detail;

STRMATCH_API strmatch_set *strmatch_set_new(void) noexcept { return create<strmatch_set>(); }

STRMATCH_API int strmatch_set_add(strmatch_set *set, const char *pattern, std::size_t len, unsigned flags) noexcept {
    if (set == nullptr || set->built != nullptr || set->stored.size() >= static_cast<std::size_t>(INT_MAX))
        return -1;
    strmatch_pattern probe;
    if (strmatch_compile(&probe, pattern, len, flags) != 0)
        return -1;
    const std::size_t at = set->text.size();
    if (!set->text.append(sized_bytes(pattern), len))
        return -1;
    if (!set->stored.push(Stored{at, len, flags})) {
        set->text.truncate(at);
        return -1;
    }
    return static_cast<int>(set->stored.size() - 1);
}

STRMATCH_API int strmatch_set_build(strmatch_set *set) noexcept {
    if (set == nullptr)
        return -1;
    if (set->built != nullptr)
        return 0;
    Built *b = create<Built>();
    if (b == nullptr || !fill(*b, *set)) {
        destroy(b);
        return -1;
    }
    set->built = b;
    return 0;
}

STRMATCH_API int strmatch_set_first(const strmatch_set *set, const char *subject, std::size_t len) noexcept {
    if (set == nullptr || set->built == nullptr)
        return -1;
    First v{*set->built, subject, len};
    candidates(*set->built, subject, len, v);
    return as_index(v.best);
}

STRMATCH_API int strmatch_set_last(const strmatch_set *set, const char *subject, std::size_t len) noexcept {
    if (set == nullptr || set->built == nullptr)
        return -1;
    Last v{*set->built, subject, len};
    candidates(*set->built, subject, len, v);
    return as_index(v.best);
}

STRMATCH_API std::size_t strmatch_set_matches(const strmatch_set *set, const char *subject, std::size_t len,
                                              int *indices, std::size_t capacity) noexcept {
    if (set == nullptr || set->built == nullptr)
        return 0;
    All v{*set->built, subject, len, indices, indices != nullptr ? capacity : 0};
    candidates(*set->built, subject, len, v);
    v.finish();
    return v.count;
}

STRMATCH_API void strmatch_set_free(strmatch_set *set) noexcept {
    if (set == nullptr)
        return;
    destroy(set->built);
    destroy(set);
}
