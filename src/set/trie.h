// The trie of the pattern set: keys, each with the patterns that need it,
// walked from one end of a subject, handing out the patterns of every key
// that the subject starts (or ends) with: one edge lookup per byte read, and
// the walk stops at the first byte no key continues with. Where keys share a
// long stretch with no branch and no key ending inside it (the folders of a
// list of path rules), the walk compares the stretch with the subject's next
// bytes at once, after one lookup, instead of a lookup a byte (its chains).
// The multi-string search (set/automaton.h) is built on it. Built once and
// only read while matching.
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
        key_bytes_ += n;
        return entries_.push(Entry{node, pattern});
    }

    // Groups the registered patterns by node, ascending within each node:
    // each placed after those of its node registered before it, and the set
    // registers its patterns in ascending order (as add says). With
    // `chains`, for the walks, also finds the chains.
    bool build(bool chains = false) {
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
        if (chains && key_bytes_ >= kLongKeys * entries_.size() && !find_chains())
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
        return found == EdgeMap::kNone ? found : found & ~kFlags;
    }

    // Every edge once: visit(parent, byte, child).
    template <class Visit> void for_each_edge(Visit &&visit) const {
        edges_.for_each([&](std::uint32_t parent, byte c, std::uint32_t child) { visit(parent, c, child & ~kFlags); });
    }
    std::size_t edge_count() const { return edges_.size(); }

    // visit(range) for every key that s[0, n) starts with (ends with, walked
    // backwards), shortest first. A trie without chains (short keys, as of
    // names) walks without looking for them.
    template <bool kBackwards, class Visit> void walk(const byte *s, std::size_t n, Visit &&visit) const {
        if (entries_.empty() || n == 0)
            return;
        if (chains_.empty())
            walk_from<kBackwards, false>(s, n, visit);
        else
            walk_from<kBackwards, true>(s, n, visit);
    }

  private:
    // The flags on an edge: its child ends a key, so that a walk reads a
    // node's patterns only where it has some; its child starts a chain.
    static constexpr std::uint32_t kEnds = 0x80000000u;
    static constexpr std::uint32_t kChained = 0x40000000u;
    static constexpr std::uint32_t kFlags = kEnds | kChained;
    static constexpr std::uint32_t kMostNodes = kChained - 1;

    template <bool kBackwards, bool kChains, class Visit>
    STRMATCH_INLINE void walk_from(const byte *s, std::size_t n, Visit &visit) const {
        std::uint32_t edge = root_[kBackwards ? s[n - 1] : s[0]]; // keys are never empty
        for (std::size_t i = 1; edge != EdgeMap::kNone; ++i) {    // i bytes read
            const std::uint32_t node = edge & ~kFlags;
            if ((edge & kEnds) != 0)
                visit(patterns_at(node));
            if (kChains && (edge & kChained) != 0) { // no key ends inside the chain: followed whole or not at all
                const Chain &c = chains_[chain_of_.find(node, 0)];
                if (n - i < c.len)
                    return;
                for (std::uint32_t k = 0; k < c.len; ++k)
                    if (Fold::fold(kBackwards ? s[n - 1 - i - k] : s[i + k]) != chain_bytes_[c.at + k])
                        return;
                i += c.len - 1;
                edge = c.end;
                continue;
            }
            if (i == n)
                return;
            edge = edges_.find(node, Fold::fold(kBackwards ? s[n - 1 - i] : s[i]));
        }
    }

    // A chain: from its first node, `len` bytes (folded) lead through nodes
    // of one child each, at none of which a key ends, to the node of the
    // edge `end` (with its flags). Chains shorter than kShortestChain are not
    // made: one lookup a byte costs them less than the chain's own lookup.
    struct Chain {
        std::uint32_t at; // in chain_bytes_
        std::uint32_t len;
        std::uint32_t end;
    };
    static constexpr std::uint32_t kShortestChain = 8;
    // Chains are found only where the keys are this long on average (the
    // folders of path rules): keys of names are short, a chain of theirs
    // short too, and a walk through them would only pay its test.
    static constexpr std::size_t kLongKeys = 16;
    std::size_t key_bytes_ = 0;

    // A chain starts at each node of one child that the walk reaches other
    // than through a chain: a child of the root, of a node of several
    // children, or of one where a key ends. It runs as far as the nodes have
    // one child and no key ends at them. The edge into its first node is
    // flagged, and its end is read after the flags are set, so that a chain
    // that ends where another starts leads into it.
    bool find_chains() {
        Buffer<std::uint32_t> children, only, parent;
        Buffer<byte> only_byte, starts;
        if (!children.assign(nodes_, 0) || !only.assign(nodes_, 0) || !parent.assign(nodes_, 0) ||
            !only_byte.assign(nodes_, 0) || !starts.assign(nodes_, 0))
            return false;
        edges_.for_each([&](std::uint32_t from, byte c, std::uint32_t child) {
            ++children[from];
            only[from] = child & ~kFlags;
            only_byte[from] = c;
            parent[child & ~kFlags] = from;
        });
        const auto ends_key = [&](std::uint32_t node) { return first_[node] != first_[node + 1]; };
        const auto inner = [&](std::uint32_t node) { return children[node] == 1 && !ends_key(node); };
        for (std::uint32_t node = 1; node < nodes_; ++node) {
            if (children[node] != 1 || (parent[node] != 0 && inner(parent[node])))
                continue;
            const auto at = static_cast<std::uint32_t>(chain_bytes_.size());
            std::uint32_t last = node;
            do {
                if (!chain_bytes_.push(only_byte[last]))
                    return false;
                last = only[last];
            } while (inner(last));
            const auto len = static_cast<std::uint32_t>(chain_bytes_.size()) - at;
            if (len < kShortestChain) {
                chain_bytes_.truncate(at);
                continue;
            }
            starts[node] = 1;
            if (!chain_of_.insert(node, 0, static_cast<std::uint32_t>(chains_.size())) ||
                !chains_.push(Chain{at, len, last}))
                return false;
        }
        edges_.update([&](std::uint32_t child) { return starts[child & ~kFlags] != 0 ? child | kChained : child; });
        for (Chain &c : chains_) { // `end` was the last node: now the edge into it, with its flags
            const std::uint32_t from = parent[c.end];
            c.end = edges_.find(from, only_byte[from]);
        }
        return true;
    }

    Buffer<Chain> chains_;
    Buffer<byte> chain_bytes_;
    EdgeMap chain_of_; // (first node, 0) to its chain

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
