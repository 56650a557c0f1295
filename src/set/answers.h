// The three answers of a pattern set, as visitors of the candidates that
// set/candidates.h hands out: the lowest or the highest matching index
// (Best) and every match (All). A visitor matches each candidate it reads
// with strmatch_exec and keeps what its answer needs.
#ifndef STRMATCH_SET_ANSWERS_H
#define STRMATCH_SET_ANSWERS_H

#include "core/work_count.h"
#include "set/filed.h"

namespace strmatch_detail {
// Only match_set.cpp includes this: internal linkage lets the compiler
// inline each piece into its one caller, as in one file.
namespace {

constexpr std::uint32_t kNoMatch = 0xffffffffu;

bool candidate_matches(const Built &b, std::uint32_t id, const char *s, std::size_t n) {
    STRMATCH_COUNT_WORK_DONE(Work::candidate_match);
    return strmatch_exec(&b.compiled[id], s, n) == 1;
}

// The lowest matching index (kLowest) or the highest. Ranges are ascending,
// so a range is read from the end nearest the answer, and no further than
// an index that would not beat the best so far.
template <bool kLowest> struct Best {
    const Built &b;
    const char *s;
    std::size_t n;
    std::uint32_t best = kNoMatch;

    void range(const std::uint32_t *ids, IdRange r) {
        read(r.end - r.begin, [&](std::uint32_t k) { return ids[r.begin + k]; });
    }

    void every(std::uint32_t count) {
        read(count, [](std::uint32_t k) { return k; });
    }

  private:
    bool beats(std::uint32_t id) const { return best == kNoMatch || (kLowest ? id < best : id > best); }

    // The ids id_at(0) < ... < id_at(count - 1), from the nearest end.
    template <class IdAt> void read(std::uint32_t count, IdAt id_at) {
        for (std::uint32_t k = 0; k < count; ++k) {
            const std::uint32_t id = id_at(kLowest ? k : count - 1 - k);
            if (!beats(id))
                return;
            if (candidate_matches(b, id, s, n)) {
                best = id;
                return;
            }
        }
    }
};

using First = Best<true>;
using Last = Best<false>;

// Counts every match and keeps the lowest `capacity` indices in the
// caller's array. Matches mostly come in increasing order (each lookup's
// ranges are ascending, and the general patterns are the longest of them),
// so the array stays sorted, each match appended, until one comes out of
// order; from then on it is a max-heap, sorted at the end, so that any
// order costs O(log capacity) per match.
struct All {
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
            if (candidate_matches(b, ids[i], s, n))
                keep(static_cast<int>(ids[i]));
    }

    void every(std::uint32_t count) {
        for (std::uint32_t id = 0; id < count; ++id)
            if (candidate_matches(b, id, s, n))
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

#endif
