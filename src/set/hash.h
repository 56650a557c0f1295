// Hashing for the pattern set: a hash of byte strings that folds case or not
// (the same Fold as the matcher's), a table from keys to the patterns that
// hold them, and a table from (node, byte) to the next node, the edges of the
// set's tries. Both tables are open-addressed with linear probing and filled
// once, at build time; a lookup reads and never writes.
#ifndef STRMATCH_SET_HASH_H
#define STRMATCH_SET_HASH_H

#include "core/blocks.h"
#include "core/buffer.h"
#include "core/fold.h"
#include "core/hash_bytes.h"

#include <algorithm>
#include <cstdint>

namespace strmatch_detail {

// Lexicographic order of folded bytes, shorter first on a common prefix.
template <class Fold> int compare_bytes(const byte *a, std::size_t an, const byte *b, std::size_t bn) {
    const std::size_t n = an < bn ? an : bn;
    for (std::size_t i = 0; i < n; ++i) {
        const byte x = Fold::fold(a[i]);
        const byte y = Fold::fold(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return an == bn ? 0 : (an < bn ? -1 : 1);
}

// The smallest power of two that keeps a table at most half full.
inline std::size_t table_size(std::size_t entries) {
    std::size_t size = 16;
    while (size < 2 * entries)
        size *= 2;
    return size;
}

// A contiguous run of pattern indices in ascending order, within the index
// list of the structure that hands it out.
struct IdRange {
    std::uint32_t begin;
    std::uint32_t end;
};

// Keys (byte strings in storage that outlives the table) each with the
// patterns that hold it. Equal keys under Fold share one entry.
template <class Fold> class KeyTable {
  public:
    struct Item {
        const byte *key;
        std::size_t len;
        std::uint32_t pattern;
    };

    // Takes the items (reordering them) and returns false when out of memory.
    bool build(Buffer<Item> &items) {
        Item *first = items.begin();
        Item *last = items.end();
        std::sort(first, last, [](const Item &a, const Item &b) {
            const int order = compare_bytes<Fold>(a.key, a.len, b.key, b.len);
            return order != 0 ? order < 0 : a.pattern < b.pattern;
        });
        if (!ids_.reserve(items.size()))
            return false;
        for (const Item &item : items) {
            const bool new_key = keys_.empty() || keys_[keys_.size() - 1].len != item.len ||
                                 !same_bytes<Fold>(keys_[keys_.size() - 1].key, item.key, item.len);
            const auto at = static_cast<std::uint32_t>(ids_.size());
            if (new_key && !keys_.push(Key{item.key, item.len, hash_bytes<Fold>(item.key, item.len), {at, at}}))
                return false;
            ids_.push(item.pattern);
            keys_[keys_.size() - 1].ids.end = at + 1;
        }
        for (const Key &key : keys_)
            lengths_[length_word(key.len)] |= length_bit(key.len);
        if (keys_.empty())
            return true;
        if (!slots_.assign(table_size(keys_.size()), kEmpty))
            return false;
        mask_ = slots_.size() - 1;
        for (std::uint32_t k = 0; k < keys_.size(); ++k) {
            std::size_t slot = keys_[k].hash & mask_;
            while (slots_[slot] != kEmpty)
                slot = (slot + 1) & mask_;
            slots_[slot] = k;
        }
        return true;
    }

    bool empty() const { return keys_.empty(); }
    const std::uint32_t *ids() const { return ids_.data(); }

    // The patterns whose key equals s[0, n) under Fold; an empty range if
    // none. The length test alone, which rules out most subjects, is kept
    // small enough to be inlined at every lookup.
    STRMATCH_INLINE IdRange find(const byte *s, std::size_t n) const {
        if ((lengths_[length_word(n)] & length_bit(n)) == 0)
            return {0, 0};
        return probe(s, n);
    }

  private:
    STRMATCH_INLINE IdRange probe(const byte *s, std::size_t n) const {
        const std::uint64_t h = hash_bytes<Fold>(s, n);
        for (std::size_t slot = h & mask_; slots_[slot] != kEmpty; slot = (slot + 1) & mask_) {
            const Key &key = keys_[slots_[slot]];
            if (key.hash == h && key.len == n && same_bytes<Fold>(key.key, s, n))
                return key.ids;
        }
        return {0, 0};
    }

    struct Key {
        const byte *key;
        std::size_t len;
        std::uint64_t hash;
        IdRange ids;
    };
    static constexpr std::uint32_t kEmpty = 0xffffffffu;

    // Most subjects are ruled out by their length alone, before any hash:
    // a bit for each key length below 255, the last bit for all the others
    // (paths are often longer than 63 bytes, and hashing them costs).
    static constexpr std::size_t kLengthBits = 256;
    static std::size_t capped_length(std::size_t len) { return len < kLengthBits - 1 ? len : kLengthBits - 1; }
    static std::size_t length_word(std::size_t len) { return capped_length(len) / 64; }
    static std::uint64_t length_bit(std::size_t len) { return std::uint64_t{1} << (capped_length(len) % 64); }

    std::uint64_t lengths_[kLengthBits / 64] = {};
    Buffer<Key> keys_;
    Buffer<std::uint32_t> ids_;
    Buffer<std::uint32_t> slots_;
    std::size_t mask_ = 0;
};

// The edges of a trie: (node, byte) to the child node.
class EdgeMap {
  public:
    static constexpr std::uint32_t kNone = 0xffffffffu;

    // The child's value as inserted (or as changed by update), kNone if none.
    std::uint32_t find(std::uint32_t node, byte c) const {
        if (slots_.empty())
            return kNone;
        const std::uint64_t key = edge_key(node, c);
        for (std::size_t slot = slot_of(key); slots_[slot].key != kFree; slot = (slot + 1) & mask_)
            if (slots_[slot].key == key)
                return slots_[slot].child;
        return kNone;
    }

    // Replaces every child value v with change(v).
    template <class Change> void update(Change &&change) {
        for (Slot &slot : slots_)
            if (slot.key != kFree)
                slot.child = change(slot.child);
    }

    // Adds the edge, which must not be there yet. False when out of memory.
    bool insert(std::uint32_t node, byte c, std::uint32_t child) {
        if (2 * (count_ + 1) > slots_.size() && !grow())
            return false;
        place(Slot{edge_key(node, c), child});
        ++count_;
        return true;
    }

    // Every edge once, in no particular order: visit(parent, byte, child).
    template <class Visit> void for_each(Visit &&visit) const {
        for (const Slot &slot : slots_)
            if (slot.key != kFree)
                visit(static_cast<std::uint32_t>(slot.key >> 8), static_cast<byte>(slot.key & 0xff), slot.child);
    }

    std::size_t size() const { return count_; }

  private:
    struct Slot {
        std::uint64_t key;
        std::uint32_t child;
    };
    static constexpr std::uint64_t kFree = ~std::uint64_t{0};

    static std::uint64_t edge_key(std::uint32_t node, byte c) { return (std::uint64_t{node} << 8) | c; }
    // One multiply: the high bits of the product depend on every bit of the
    // key, and the table takes those.
    std::size_t slot_of(std::uint64_t key) const {
        return static_cast<std::size_t>((key * 0x9e3779b97f4a7c15ULL) >> shift_);
    }

    void place(const Slot &s) {
        std::size_t slot = slot_of(s.key);
        while (slots_[slot].key != kFree)
            slot = (slot + 1) & mask_;
        slots_[slot] = s;
    }

    bool grow() {
        Buffer<Slot> old;
        old.append(slots_.data(), slots_.size());
        if (old.size() != slots_.size() || !slots_.assign(table_size(count_ + 1) * 2, Slot{kFree, 0}))
            return false;
        mask_ = slots_.size() - 1;
        shift_ = 64;
        for (std::size_t size = slots_.size(); size > 1; size /= 2)
            --shift_;
        for (const Slot &s : old)
            if (s.key != kFree)
                place(s);
        return true;
    }

    Buffer<Slot> slots_;
    std::size_t mask_ = 0;
    unsigned shift_ = 64;
    std::size_t count_ = 0;
};

} // namespace strmatch_detail

#endif
