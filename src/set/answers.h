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

// s is the subject as sized_bytes gives it, once a query: never null.
STRMATCH_INLINE bool candidate_matches(const Built &b, std::uint32_t id, const byte *s, std::size_t n, Tail tail) {
    STRMATCH_COUNT_WORK_DONE(Work::candidate_match);
    return (tail == kTailChecked || b.quick[id].passes(s, n)) &&
           strmatch_exec(&b.compiled[id], reinterpret_cast<const char *>(s), n) == 1;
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
    Best(const Built &built, const char *subject, std::size_t len) : b(built), s(sized_bytes(subject)), n(len) {}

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
    const byte *s;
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

// The lowest matching index (kLowest) or the highest among the patterns
// first to end - 1, each matched after its quick check; kNoMatch if none.
template <bool kLowest>
STRMATCH_INLINE std::uint32_t looped_range(const Built &b, const byte *s, std::size_t n, std::uint32_t first,
                                           std::uint32_t end) {
    for (std::uint32_t k = first; k != end; ++k) {
        const std::uint32_t id = kLowest ? k : first + end - 1 - k;
        if (candidate_matches(b, id, s, n, kTailUnchecked))
            return id;
    }
    return kNoMatch;
}

// The same of a set that is answered by the loop over its patterns
// (Built::looped), with nothing held between them; past one block of
// patterns, a block is passed by where none can pass its quick check
// (set/quick_check.h). A set of one block is not asked: its loop costs what
// it did.
template <bool kLowest> STRMATCH_NOINLINE int looped_best(const Built &b, const char *subject, std::size_t n) {
    constexpr std::uint32_t kBlock = QuickBlocks::kPatterns;
    const byte *s = sized_bytes(subject);
    const auto count = static_cast<std::uint32_t>(b.compiled.size());
    if (count <= kBlock)
        return as_index(looped_range<kLowest>(b, s, n, 0, count));
    const std::uint32_t blocks = b.blocks.count();
    for (std::uint32_t k = 0; k < blocks; ++k) {
        const std::uint32_t block = kLowest ? k : blocks - 1 - k;
        if (!b.blocks.may_pass(block, n))
            continue;
        const std::uint32_t first = block * kBlock;
        const std::uint32_t id = looped_range<kLowest>(b, s, n, first, first + kBlock < count ? first + kBlock : count);
        if (id != kNoMatch)
            return static_cast<int>(id);
    }
    return -1;
}

using First = Best<true>;
using Last = Best<false>;

// Counts every match and keeps the lowest `capacity` indices in the
// caller's array, which stays sorted while matches come in increasing
// order, each appended; from the first that comes out of order it is a
// max-heap, sorted at the end, so that any order costs O(log capacity) per
// match. The lookups' ranges come in no order of each other, so the matches
// are held until the end and then kept in order: the candidates each
// matched, sorted (up to kMatchesHeld of them at once), and the repeats of each
// leader among them, which are ascending: a pattern that repeats a lower one
// (set/repeats.h) is not matched, as its leader, which every range holding
// it holds too, reports it with its own answer. Those runs of matches are
// read together, the lowest first, until the array is full: the rest are
// beyond every index it keeps, and only counted, a run at once. Matches
// beyond what is held are kept at once, in any order.
struct All {
    All(const Built &built, const char *subject, std::size_t len, int *indices, std::size_t room)
        : b(built), s(sized_bytes(subject)), n(len), out(indices), capacity(room) {}

    STRMATCH_INLINE void range(const std::uint32_t *ids, IdRange r, Tail tail) {
        for (std::uint32_t i = r.begin; i < r.end; ++i)
            decide(ids[i], tail);
    }

    // The patterns 0 to count - 1 (a set answered by the loop), a block
    // passed by where none can pass its quick check (set/quick_check.h).
    void every(std::uint32_t count) {
        constexpr std::uint32_t kBlock = QuickBlocks::kPatterns;
        for (std::uint32_t id = 0; id < count; ++id) {
            if (id % kBlock == 0 && !b.blocks.may_pass(id / kBlock, n))
                id += kBlock - 1;
            else
                decide(id, kTailUnchecked);
        }
    }

    // The count, once every lookup has handed out its ranges.
    std::size_t finish() {
        if (matched != 0) {
            sort_few(one, matched);
            hold(Run{one, one + matched});
        }
        if (runs != 0)
            keep_runs();
        if (heap)
            std::sort_heap(out, out + held);
        return count;
    }

  private:
    // Ascending indices, each a match.
    struct Run {
        const std::uint32_t *at;
        const std::uint32_t *end;
    };
    // Under half a KiB of stack for what is held: room for more matches
    // than most subjects bring.
    static constexpr std::size_t kMatchesHeld = 32, kRunsHeld = 16;

    const Built &b;
    const byte *s;
    std::size_t n;
    int *out;
    std::size_t capacity;
    std::size_t count = 0;
    std::size_t held = 0; // in out
    bool heap = false;
    std::uint32_t one[kMatchesHeld]; // candidates that matched, not kept yet
    std::size_t matched = 0;
    Run run[kRunsHeld];
    std::size_t runs = 0;

    STRMATCH_INLINE void decide(std::uint32_t id, Tail tail) {
        const Repeats::Role role = b.repeats.role_of(id);
        if (role.repeats() || !candidate_matches(b, id, s, n, tail))
            return;
        const Run repeats = role.repeated() ? repeats_of(id) : Run{nullptr, nullptr};
        if (capacity == 0 || beyond_kept(id)) { // nothing kept, or the group's lowest beyond all kept: counted
            count += 1 + static_cast<std::size_t>(repeats.end - repeats.at);
            return;
        }
        if (matched == kMatchesHeld) { // kept at once, as they come
            for (std::uint32_t held_id : one)
                keep(static_cast<int>(held_id));
            matched = 0;
        }
        one[matched++] = id;
        if (repeats.at != repeats.end)
            hold(repeats);
    }

    // At most kMatchesHeld, most often a few: by insertion.
    static void sort_few(std::uint32_t *ids, std::size_t count) {
        for (std::size_t i = 1; i < count; ++i) {
            const std::uint32_t id = ids[i];
            std::size_t at = i;
            for (; at != 0 && ids[at - 1] > id; --at)
                ids[at] = ids[at - 1];
            ids[at] = id;
        }
    }

    Run repeats_of(std::uint32_t leader) const {
        const Repeats::Members m = b.repeats.members(leader);
        return Run{m.begin, m.end};
    }

    void hold(Run r) {
        if (runs != kRunsHeld)
            run[runs++] = r;
        else
            keep_run(r);
    }

    // The runs held, into an array that holds nothing yet, the lowest index
    // first: the run of the lowest is read on while it stays below every
    // other run's lowest, so that interleaved runs cost one choice an index,
    // others one a stretch; once the array is full every index left is
    // beyond it, and only counted. Into an array that holds some already
    // (matches that came beyond what is held) each run is kept as it comes.
    void keep_runs() {
        if (held != 0 || heap) {
            for (std::size_t i = 0; i < runs; ++i)
                keep_run(run[i]);
            runs = 0;
            return;
        }
        while (runs != 0 && held < capacity) {
            std::size_t pick = 0;
            std::uint32_t below = kNoMatch; // the second lowest of the runs' lowest
            for (std::size_t i = 1; i < runs; ++i) {
                const std::uint32_t lowest = *run[i].at;
                if (lowest < *run[pick].at) {
                    below = *run[pick].at;
                    pick = i;
                } else if (lowest < below) {
                    below = lowest;
                }
            }
            Run &r = run[pick];
            do
                out[held++] = static_cast<int>(*r.at++);
            while (r.at != r.end && *r.at <= below && held < capacity);
            if (r.at == r.end)
                r = run[--runs];
        }
        count += held;
        for (std::size_t i = 0; i < runs; ++i)
            count += static_cast<std::size_t>(run[i].end - run[i].at);
        runs = 0;
    }

    // An ascending run kept as it comes: once one index is beyond all the
    // array keeps, so are the rest, which are only counted.
    void keep_run(Run r) {
        for (; r.at != r.end; ++r.at) {
            if (beyond_kept(*r.at)) {
                count += static_cast<std::size_t>(r.end - r.at);
                return;
            }
            keep(static_cast<int>(*r.at));
        }
    }

    // Whether the array is full and id above every index in it.
    bool beyond_kept(std::uint32_t id) const {
        return held == capacity && static_cast<int>(id) > out[heap ? 0 : held - 1];
    }

    STRMATCH_INLINE void keep(int id) {
        ++count;
        if (!heap && (held == 0 || id > out[held - 1])) {
            if (held < capacity) // else it is above every index kept
                out[held++] = id;
            return;
        }
        keep_out_of_order(id);
    }

    STRMATCH_NOINLINE void keep_out_of_order(int id) {
        if (!heap) {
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
};

} // namespace
} // namespace strmatch_detail

#endif
