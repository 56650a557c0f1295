// The multi-string search of the pattern set (Aho-Corasick): failure links
// added to a trie of keys, so that one pass over the subject finds every key
// that occurs anywhere in it. Built once and only read while matching.
#ifndef STRMATCH_SET_AUTOMATON_H
#define STRMATCH_SET_AUTOMATON_H

#include "core/work_count.h"
#include "set/trie.h"

namespace strmatch_detail {

template <class Fold> class Automaton {
  public:
    static constexpr std::uint32_t kNone = EdgeMap::kNone;

    bool add(const byte *k, std::size_t n, std::uint32_t pattern) { return trie_.add(k, n, false, pattern); }

    // The trie, then the failure links in breadth-first order (a node's link
    // is shallower than the node, so it is final when the node is reached),
    // for every node the nearest node on its failure chain that ends a key,
    // so that a pass visits only the keys that occur, and the dense rows.
    bool build() {
        if (!trie_.build())
            return false;
        const std::uint32_t n = trie_.nodes();
        if (n == 0)
            return true;
        Buffer<std::uint32_t> order;
        Buffer<byte> label;
        Children children;
        if (!fail_.assign(n, 0) || !output_.assign(n, kNone) || !emit_.assign(n, kNone) ||
            !breadth_first(order, label, children))
            return false;
        for (std::uint32_t i = 1; i < n; ++i) { // a link is settled before the nodes that use it
            const std::uint32_t node = order[i];
            const std::uint32_t link = fail_[node];
            output_[node] = ends_key(link) ? link : output_[link];
        }
        if (!code_.assign(n, 0) || !node_at_.append(order.data(), n))
            return false;
        for (std::uint32_t place = 0; place < n; ++place) {
            const std::uint32_t node = order[place];
            emit_[node] = ends_key(node) ? node : output_[node];
            code_[node] = place | (emit_[node] != kNone ? kEmits : 0);
        }
        return dense_rows(order, label, children) && deep_steps(order, label, children);
    }

    bool empty() const { return trie_.empty(); }
    const std::uint32_t *ids() const { return trie_.ids(); }
    // A key is named by its node, in [0, nodes()).
    std::uint32_t nodes() const { return trie_.nodes(); }
    IdRange patterns_at(std::uint32_t key) const { return trie_.patterns_at(key); }

    // visit(key) at every place where a key ends in s[0, n), for each key
    // that ends there. Linear in n plus the number of visits, at most
    // one a key length (the keys ending at one place differ in length).
    template <class Visit> void scan(const byte *s, std::size_t n, Visit &&visit) const {
        if (trie_.empty())
            return;
        if (!narrow_.empty())
            scan_cells(narrow_, s, n, visit);
        else
            scan_cells(dense_, s, n, visit);
    }

  private:
    // A state is named by its node's place in breadth-first order, the root
    // 0, with a flag for the states where a key ends: the shallow states,
    // which most steps stay among, have the first places and the dense rows,
    // so that a step there is one load, and the flag tells without another
    // whether anything ends.
    static constexpr std::uint32_t kEmits = 0x80000000u;
    static constexpr std::uint32_t kPlace = ~kEmits;

    // A dense cell holds a code in the cell's width: the flag in its top
    // bit. Most automata have fewer than 2^15 states, and their cells are
    // kept in 16 bits, so that twice as many rows stay in the nearest cache.
    template <class Cell> static constexpr Cell kCellEmits = static_cast<Cell>(Cell{1} << (8 * sizeof(Cell) - 1));
    template <class Cell> static Cell cell_of(std::uint32_t code) {
        return static_cast<Cell>((code & kPlace) | ((code & kEmits) != 0 ? kCellEmits<Cell> : 0));
    }

    template <class Cell, class Visit>
    void scan_cells(const Buffer<Cell> &cells, const byte *s, std::size_t n, Visit &visit) const {
        Cell code = 0;
        for (std::size_t i = 0; i < n; ++i) {
            STRMATCH_COUNT_WORK_DONE(Work::word_search_byte);
            code = step(cells, static_cast<std::uint32_t>(code & ~kCellEmits<Cell>), s[i]);
            if ((code & kCellEmits<Cell>) == 0)
                continue;
            const std::uint32_t place = static_cast<std::uint32_t>(code & ~kCellEmits<Cell>);
            for (std::uint32_t k = emit_[node_at_[place]]; k != kNone; k = output_[k])
                visit(k);
        }
    }

    bool ends_key(std::uint32_t node) const {
        const IdRange r = trie_.patterns_at(node);
        return r.begin != r.end;
    }

    // The children of each node: those of node i are at[first[i], first[i + 1]).
    struct Children {
        Buffer<std::uint32_t> first;
        Buffer<std::uint32_t> at;
    };

    // The nodes in breadth-first order with their failure links, the byte
    // on the edge into each node, and each node's children.
    bool breadth_first(Buffer<std::uint32_t> &order, Buffer<byte> &label, Children &kids) {
        const std::uint32_t n = trie_.nodes();
        Buffer<std::uint32_t> &first_child = kids.first;
        Buffer<std::uint32_t> &children = kids.at;
        Buffer<std::uint32_t> filled;
        if (!first_child.assign(std::size_t{n} + 1, 0) || !children.assign(trie_.edge_count(), 0) ||
            !label.assign(n, 0) || !order.reserve(n))
            return false;
        trie_.for_each_edge([&](std::uint32_t parent, byte, std::uint32_t) { ++first_child[parent + 1]; });
        for (std::uint32_t i = 0; i < n; ++i)
            first_child[i + 1] += first_child[i];
        if (!filled.append(first_child.data(), n))
            return false;
        trie_.for_each_edge([&](std::uint32_t parent, byte c, std::uint32_t child) {
            children[filled[parent]++] = child;
            label[child] = c;
        });
        order.push(0);
        for (std::size_t next = 0; next < order.size(); ++next) {
            const std::uint32_t node = order[next];
            for (std::uint32_t e = first_child[node]; e < first_child[node + 1]; ++e) {
                const std::uint32_t child = children[e];
                fail_[child] = node == 0 ? 0 : follow(fail_[node], label[child]);
                order.push(child);
            }
        }
        return true;
    }

    // The longest key prefix that the text read so far, then c, ends with,
    // by the trie's edges and the failure links.
    std::uint32_t follow(std::uint32_t state, byte c) const {
        for (;;) {
            const std::uint32_t next = trie_.child(state, c);
            if (next != kNone)
                return next;
            if (state == 0)
                return 0;
            state = fail_[state];
        }
    }

    // The shallowest nodes, the root first, get a row of the whole
    // transition function, over classes of bytes (those on no edge share
    // one), so that most steps are one load instead of a chain of edge
    // lookups. Rows are given while they take at most a few cells per node.
    bool dense_rows(const Buffer<std::uint32_t> &order, const Buffer<byte> &label, const Children &kids) {
        const std::uint32_t n = trie_.nodes();
        std::uint16_t class_of_folded[256] = {};
        classes_count_ = 1; // class 0: bytes on no edge
        for (std::uint32_t node = 1; node < n; ++node) {
            const byte c = label[node];
            if (class_of_folded[c] == 0)
                class_of_folded[c] = static_cast<std::uint16_t>(classes_count_++);
        }
        for (unsigned c = 0; c < 256; ++c)
            classes_[c] = class_of_folded[Fold::fold(static_cast<byte>(c))];
        const std::size_t budget = 16 * std::size_t{n} + 8192;
        std::size_t rows = budget / classes_count_;
        rows = rows < n ? rows : n;
        if (!dense_.assign(rows * classes_count_, 0))
            return false;
        rows_ = static_cast<std::uint32_t>(rows);
        // A row is its link's row (the root's: the root), but where the
        // node has a child: the link is shallower, so its row is made
        // already; a byte on no edge of the node goes where it goes from
        // the link.
        for (std::uint32_t r = 0; r < rows; ++r) {
            const std::uint32_t node = order[r];
            std::uint32_t *cells = dense_.data() + std::size_t{r} * classes_count_; // codes
            if (node != 0)
                std::memcpy(cells, dense_.data() + std::size_t{code_[fail_[node]] & kPlace} * classes_count_,
                            classes_count_ * sizeof *cells);
            for (std::uint32_t e = kids.first[node]; e < kids.first[node + 1]; ++e) {
                const std::uint32_t child = kids.at[e];
                cells[class_of_folded[label[child]]] = code_[child];
            }
        }
        if (n >= 0x8000)
            return true;
        if (!narrow_.assign(dense_.size(), 0))
            return false;
        for (std::size_t i = 0; i < dense_.size(); ++i)
            narrow_[i] = cell_of<std::uint16_t>(dense_[i]);
        dense_.release();
        return true;
    }

    // One step of the automaton: by a dense row where the state has one, or
    // by the edges and links down to a state that has.
    template <class Cell> Cell step(const Buffer<Cell> &cells, std::uint32_t place, byte c) const {
        for (;;) {
            if (place < rows_)
                return cells[std::size_t{place} * classes_count_ + classes_[c]];
            const Deep &d = deep_[place - rows_];
            if (d.children == 1) {
                if (d.label == Fold::fold(c))
                    return cell_of<Cell>(d.next);
            } else if (d.children > 1) {
                const std::uint32_t next = trie_.child(node_at_[place], c);
                if (next != kNone)
                    return cell_of<Cell>(code_[next]);
            }
            place = d.link;
        }
    }

    // A state without a dense row, as a step reads it: its failure link's
    // place and, when it has one child (most of them: the tail of a key
    // that no other key shares), the child's code and byte, so that the
    // step costs a comparison instead of an edge lookup; a state of more
    // children looks its child up in the trie.
    struct Deep {
        std::uint32_t next;
        std::uint32_t link;
        byte label;
        byte children; // 0, 1 or 2 for more
    };

    bool deep_steps(const Buffer<std::uint32_t> &order, const Buffer<byte> &label, const Children &kids) {
        const std::uint32_t n = trie_.nodes();
        if (!deep_.assign(n - rows_, Deep{0, 0, 0, 0}))
            return false;
        for (std::uint32_t place = rows_; place < n; ++place) {
            const std::uint32_t node = order[place];
            const std::uint32_t count = kids.first[node + 1] - kids.first[node];
            Deep &d = deep_[place - rows_];
            d.link = code_[fail_[node]] & kPlace;
            d.children = static_cast<byte>(count < 2 ? count : 2);
            if (count == 1) {
                const std::uint32_t child = kids.at[kids.first[node]];
                d.next = code_[child];
                d.label = label[child];
            }
        }
        return true;
    }

    Trie<Fold> trie_;
    Buffer<std::uint32_t> fail_;
    Buffer<std::uint32_t> output_; // the nearest key end on the failure chain
    Buffer<std::uint32_t> emit_;   // the node itself if it ends a key, else output_
    std::uint16_t classes_[256] = {};
    std::uint32_t classes_count_ = 1;
    Buffer<std::uint32_t> code_;    // of each node: its place and flag
    Buffer<std::uint32_t> node_at_; // of each place
    std::uint32_t rows_ = 0;        // the places below have a dense row
    Buffer<std::uint32_t> dense_;   // cells of 32 bits, or
    Buffer<std::uint16_t> narrow_;  // of 16, if every place fits
    Buffer<Deep> deep_;             // of each place from rows_ on
};

} // namespace strmatch_detail

#endif
