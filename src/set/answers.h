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

int as_index(std::uint32_t id) { return id == kNoMatch ? -1 : static_cast<int>(id); }

// Whether a range's lookup has compared the subject's end with the tails.
enum Tail : bool { kTailUnchecked = false, kTailChecked = true };

STRMATCH_INLINE bool candidate_matches(const Built &b, std::uint32_t id, const char *s, std::size_t n, Tail tail) {
    STRMATCH_COUNT_WORK_DONE(Work::candidate_match);
    return (tail == kTailChecked || b.quick[id].passes(sized_bytes(s), n)) && strmatch_exec(&b.compiled[id], s, n) == 1;
}

// The lowest matching index (kLowest) or the highest. The ranges the
// lookups hand out are held (up to kHeld of them at once) and then read
// together, the candidate nearest the answer's end first, whichever range
// it is in: the first that matches is the answer, since every candidate
// still unread lies beyond it, so only candidates that would beat it are
// matched. When more ranges come than are held, those held are settled so
// first (each unread candidate of theirs is then beyond the best so far,
// and stays beyond the final answer). Ranges are ascending.
template <bool kLowest> class Best {
  public:
    Best(const Built &built, const char *subject, std::size_t len) : b(built), s(subject), n(len) {}

    STRMATCH_INLINE void range(const std::uint32_t *ids, IdRange r, Tail tail) {
        if (r.begin == r.end)
            return;
        if (!b.ranges_meet) { // the only range of the query: nothing to read it together with
            read(
                r.end - r.begin, [&](std::uint32_t k) { return ids[r.begin + k]; }, tail);
            return;
        }
        if (held == kHeld)
            settle();
        pending[held++] = Pending{ids, r.begin, r.end, tail};
    }

    // The answer, once every lookup has handed out its ranges.
    int finish() {
        if (held != 0) // most queries hold nothing: a set of one table reads its range at once
            settle();
        return as_index(best);
    }

  private:
    const Built &b;
    const char *s;
    std::size_t n;
    std::uint32_t best = kNoMatch;
    struct Pending {
        const std::uint32_t *ids;
        std::uint32_t begin, end; // the candidates not read yet
        Tail tail;
    };
    // 256 bytes of stack: more ranges than most subjects bring.
    static constexpr std::size_t kHeld = 16;
    Pending pending[kHeld];
    std::size_t held = 0;

    bool beats(std::uint32_t id) const { return best == kNoMatch || (kLowest ? id < best : id > best); }
    static std::uint32_t nearest(const Pending &p) { return kLowest ? p.ids[p.begin] : p.ids[p.end - 1]; }

    // A range alone, ids id_at(0) < ... < id_at(count - 1), from the end
    // nearest the answer.
    template <class IdAt> STRMATCH_INLINE void read(std::uint32_t count, IdAt id_at, Tail tail) {
        for (std::uint32_t k = 0; k < count; ++k) {
            const std::uint32_t id = id_at(kLowest ? k : count - 1 - k);
            if (!beats(id))
                return;
            if (candidate_matches(b, id, s, n, tail)) {
                best = id;
                return;
            }
        }
    }

    void settle() {
        while (held != 0) {
            std::size_t pick = 0;
            for (std::size_t i = 1; i < held; ++i)
                if (kLowest ? nearest(pending[i]) < nearest(pending[pick])
                            : nearest(pending[i]) > nearest(pending[pick]))
                    pick = i;
            const std::uint32_t id = nearest(pending[pick]);
            if (!beats(id))
                break;
            Pending &p = pending[pick];
            const Tail tail = p.tail;
            if (kLowest)
                ++p.begin;
            else
                --p.end;
            if (p.begin == p.end)
                p = pending[--held];
            if (candidate_matches(b, id, s, n, tail)) {
                best = id;
                break;
            }
        }
        held = 0;
    }
};

// The lowest matching index (kLowest) or the highest of a set that is
// answered by the loop over its patterns (Built::looped), each matched
// after its quick check, with nothing held between them.
template <bool kLowest> STRMATCH_NOINLINE int looped_best(const Built &b, const char *s, std::size_t n) {
    const auto count = static_cast<std::uint32_t>(b.compiled.size());
    for (std::uint32_t k = 0; k < count; ++k) {
        const std::uint32_t id = kLowest ? k : count - 1 - k;
        if (candidate_matches(b, id, s, n, kTailUnchecked))
            return static_cast<int>(id);
    }
    return -1;
}

using First = Best<true>;
using Last = Best<false>;

// Counts every match and keeps the lowest `capacity` indices in the
// caller's array. Matches mostly come in increasing order (each lookup's
// ranges are ascending, and the general patterns are the longest of them),
// so the array stays sorted, each match appended, until one comes out of
// order; from then on it is a max-heap, sorted at the end, so that any
// order costs O(log capacity) per match. A pattern that repeats a lower one
// (set/repeats.h) is not matched: its leader, which every range holding it
// holds too, reports it with its own answer.
struct All {
    const Built &b;
    const char *s;
    std::size_t n;
    int *out;
    std::size_t capacity;
    std::size_t count = 0;
    std::size_t held = 0;
    bool heap = false;

    void range(const std::uint32_t *ids, IdRange r, Tail tail) {
        for (std::uint32_t i = r.begin; i < r.end; ++i)
            decide(ids[i], tail);
    }

    void every(std::uint32_t count) {
        for (std::uint32_t id = 0; id < count; ++id)
            decide(id, kTailUnchecked);
    }

    STRMATCH_INLINE void decide(std::uint32_t id, Tail tail) {
        if (b.repeats.repeats(id) || !candidate_matches(b, id, s, n, tail))
            return;
        keep(static_cast<int>(id));
        if (b.repeats.repeated(id))
            keep_repeats(b.repeats.members(id));
    }

    // Ascending indices above their leader's, just kept: once one is beyond
    // every index a full array keeps, so are the rest, which are only
    // counted. A full array that is not a heap yet holds nothing above the
    // leader (it was appended last, or counted as beyond them all).
    void keep_repeats(Repeats::Members m) {
        const std::uint32_t *to = m.end;
        for (const std::uint32_t *from = m.begin; from != to; ++from) {
            const int id = static_cast<int>(*from);
            if (held == capacity && (!heap || id > out[0])) {
                count += static_cast<std::size_t>(to - from);
                return;
            }
            keep(id);
        }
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
            replace_top(id);
        }
    }

    // The heap's largest index replaced by a smaller one: one walk down,
    // half the work of taking the top out and putting the new one in.
    void replace_top(int id) {
        std::size_t at = 0;
        for (;;) {
            std::size_t child = 2 * at + 1;
            if (child >= held)
                break;
            if (child + 1 < held && out[child + 1] > out[child])
                ++child;
            if (out[child] < id)
                break;
            out[at] = out[child];
            at = child;
        }
        out[at] = id;
    }

    void finish() {
        if (heap)
            std::sort_heap(out, out + held);
    }
};

} // namespace
} // namespace strmatch_detail

#endif
