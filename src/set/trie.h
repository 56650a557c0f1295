// The trie of the pattern set: keys, each with the patterns that need it,
// walked from one end of a subject, handing out the patterns of every key
// that the subject starts (or ends) with: one edge lookup per byte read, and
// the walk stops at the first byte no key continues with. The multi-string
// search (set/automaton.h) is built on it. Built once and only read while
// matching.
#ifndef STRMATCH_SET_TRIE_H
#define STRMATCH_SET_TRIE_H

#include "set/hash.h"

namespace strmatch_detail {

template <class Fold> class Trie {
  public:
    // Registers `pattern` under the key k[0, n), read forwards or backwards;
    // patterns are registered in ascending order. False when out of memory.
    bool add(const byte *k, std::size_t n, bool backwards, std::uint32_t pattern) {
        if (nodes_ == 0)
            nodes_ = 1; // the root
        std::uint32_t node = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const byte c = Fold::fold(backwards ? k[n - 1 - i] : k[i]);
            std::uint32_t child = edges_.find(node, c); // no flags before build
            if (child == EdgeMap::kNone) {
                if (nodes_ >= kMostNodes)
                    return false; // as out of memory: the top bit of a node's number is a flag
                child = nodes_;
                if (!edges_.insert(node, c, child))
                    return false;
                ++nodes_;
            }
            node = child;
        }
        return entries_.push(Entry{node, pattern});
    }

    // Groups the registered patterns by node, ascending within each node:
    // each placed after those of its node registered before it, and the set
    // registers its patterns in ascending order (as add says).
    bool build() {
        Buffer<std::uint32_t> next;
        if (!first_.assign(std::size_t{nodes_} + 1, 0) || !ids_.assign(entries_.size(), 0))
            return false;
        for (const Entry &e : entries_)
            ++first_[e.node + 1];
        for (std::uint32_t i = 0; i < nodes_; ++i)
            first_[i + 1] += first_[i];
        if (!next.append(first_.data(), nodes_))
            return false;
        for (const Entry &e : entries_)
            ids_[next[e.node]++] = e.pattern;
        edges_.update([&](std::uint32_t child) { return child | (first_[child] != first_[child + 1] ? kEnds : 0); });
        if (entries_.empty())
            return true;
        if (!root_.assign(256, EdgeMap::kNone))
            return false;
        for (unsigned c = 0; c < 256; ++c)
            root_[c] = edges_.find(0, Fold::fold(static_cast<byte>(c)));
        return true;
    }

    bool empty() const { return entries_.empty(); }
    std::uint32_t nodes() const { return nodes_; }
    const std::uint32_t *ids() const { return ids_.data(); }
    IdRange patterns_at(std::uint32_t node) const { return {first_[node], first_[node + 1]}; }
    std::uint32_t child(std::uint32_t node, byte c) const {
        const std::uint32_t found = edges_.find(node, Fold::fold(c));
        return found == EdgeMap::kNone ? found : found & ~kEnds;
    }

    // Every edge once: visit(parent, byte, child).
    template <class Visit> void for_each_edge(Visit &&visit) const {
        edges_.for_each([&](std::uint32_t parent, byte c, std::uint32_t child) { visit(parent, c, child & ~kEnds); });
    }
    std::size_t edge_count() const { return edges_.size(); }

    // visit(range) for every key that s[0, n) starts with (ends with, walked
    // backwards), shortest first.
    template <class Visit> void walk(const byte *s, std::size_t n, bool backwards, Visit &&visit) const {
        if (entries_.empty() || n == 0)
            return;
        std::uint32_t edge = root_[backwards ? s[n - 1] : s[0]]; // keys are never empty
        for (std::size_t i = 1; edge != EdgeMap::kNone; ++i) {
            const std::uint32_t node = edge & ~kEnds;
            if ((edge & kEnds) != 0)
                visit(patterns_at(node));
            if (i == n)
                return;
            edge = edges_.find(node, Fold::fold(backwards ? s[n - 1 - i] : s[i]));
        }
    }

  private:
    // The flag on an edge whose child ends a key, so that a walk reads a
    // node's patterns only where it has some.
    static constexpr std::uint32_t kEnds = 0x80000000u;
    static constexpr std::uint32_t kMostNodes = kEnds - 1;

    struct Entry {
        std::uint32_t node;
        std::uint32_t pattern;
    };

    EdgeMap edges_;
    std::uint32_t nodes_ = 0;
    Buffer<Entry> entries_;
    Buffer<std::uint32_t> first_; // patterns of node i: ids_[first_[i], first_[i + 1])
    Buffer<std::uint32_t> ids_;
    Buffer<std::uint32_t> root_; // the edges out of the root, by byte, with their flags
};

} // namespace strmatch_detail

#endif
