// The pattern set's storage and its C API: the patterns' own copies, and
// once built, their compiled forms filed under the lookups of
// set/strategy.h (set/filed.h), which pick for a subject the patterns worth
// matching (set/candidates.h) for the three answers (set/answers.h).
#include <strmatch/match_set.h>

#include "core/api.h"
#include "set/alternatives.h"
#include "set/answers.h"
#include "set/candidates.h"
#include "set/filings.h"
#include "set/relax.h"

#include <climits>
#include <cstring>
#include <new>

namespace strmatch_detail {

struct Stored {
    std::size_t at; // in the set's text
    std::size_t len;
    unsigned flags;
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
    void *memory = reallocate(nullptr, sizeof(T));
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

struct ByLength {
    std::size_t len;
    std::uint32_t id;
};

bool is_dialect(unsigned flags) { return (flags & ~STRMATCH_ICASE) != 0; }

// The room the plain forms of the dialect patterns take (set/relax.h: at
// most one byte more than the pattern; a braced one's alternatives
// (set/alternatives.h) as many more, and their common form two; the plain
// form of its last component one more), made at once so that the keys filed
// from them stay in place.
bool reserve_plain_forms(Built &b, const strmatch_set &set, Alternatives &alternatives, Buffer<byte> &scratch) {
    std::size_t room = 0;
    std::size_t longest = 0;
    for (const Stored &s : set.stored) {
        if (!is_dialect(s.flags))
            continue;
        if (!alternatives.read(stored_bytes(set, s), s.len, s.flags))
            return false;
        room += (alternatives.count() + 2) * (s.len + 2);
        longest = s.len > longest ? s.len : longest;
    }
    return b.plain_forms.reserve(room) && scratch.reserve(longest + 2);
}

// The plain forms of the dialect pattern p that `read` has read, appended to
// the set's (within the room reserved) and to `alternatives`: its
// alternatives' where it has more than one, apart from repeats, and then
// the common form they all require, for its quick check and for its one key
// when their keys are not apart; else its one plain form. *own gets the
// pattern's own. False when out of memory.
bool plain_forms_of(Built &b, const byte *p, const Stored &s, Alternatives &read, Buffer<byte> &forms,
                    Buffer<std::size_t> &ends, Buffer<byte> &scratch, Buffer<FiledText> &alternatives, FiledText *own) {
    forms.truncate(0);
    ends.truncate(0);
    if (read.count() != 0 && !read.relax_each(forms, ends))
        return false;
    std::size_t count = 0;
    for (std::size_t k = 0; k < ends.size(); ++k) {
        const std::size_t at = k == 0 ? 0 : ends[k - 1];
        const FiledText t{b.plain_forms.end(), ends[k] - at};
        bool repeat = false;
        for (std::size_t j = alternatives.size() - count; j < alternatives.size() && !repeat; ++j)
            repeat = alternatives[j].len == t.len &&
                     (t.len == 0 || std::memcmp(alternatives[j].p, forms.data() + at, t.len) == 0);
        if (repeat)
            continue;
        b.plain_forms.append(forms.data() + at, t.len);
        if (!alternatives.push(t))
            return false;
        ++count;
    }
    if (count == 1) {
        *own = alternatives[alternatives.size() - 1];
        return true;
    }
    own->p = b.plain_forms.end();
    own->len = count > 1 ? common_form(forms.data(), 0, ends.data(), ends.size(), scratch.data())
                         : relax(p, s.len, s.flags, scratch.data());
    b.plain_forms.append(scratch.data(), own->len);
    return count > 1 || alternatives.push(*own);
}

// The plain form of the last component of the dialect pattern p, appended
// to the set's (within the room reserved), which under PATHNAME it requires
// of the subject's last component (set/relax.h); none (a null text) where
// the set reads no such requirement. A braced pattern has none: it is
// filed by its alternatives, each of which may end elsewhere.
constexpr FiledText kNoComponent{nullptr, 0};
FiledText last_component_of(Built &b, const byte *p, const Stored &s, Buffer<byte> &scratch) {
    const std::size_t at = is_dialect(s.flags) ? last_component_at(p, s.len, s.flags) : kNoLastComponent;
    if (at == kNoLastComponent)
        return kNoComponent;
    const FiledText t{b.plain_forms.end(), relax(p + at, s.len - at, s.flags, scratch.data())};
    b.plain_forms.append(scratch.data(), t.len);
    return t;
}

// The keys a pattern could be filed under: the choices of its plain form
// (set/strategy.h) and, where it has one, of its last component's, which
// rule out only subjects whose last component cannot match (set/relax.h).
// A plain form whose shape alone decides keeps it, as a literal, an
// extension or a length rules out more than a component does; a general
// one gives way to its last component's.
struct Options {
    Filing filings[4]; // three choices of the plain form, one of the last component
    unsigned count = 0;
};

Options options_of(const FiledText &t, const FiledText &last) {
    Options o;
    const Choices c = plan_choices(t.p, t.len);
    const Choices l = last.p != nullptr ? last_component_choices(last.p, last.len) : Choices{};
    const bool shape_alone = c.count == 1 && plan_weight(c.plans[0]) == 0;
    if (shape_alone && (c.plans[0].strategy != Strategy::General || l.count == 0)) {
        o.filings[o.count++] = Filing{c.plans[0], t};
        return o;
    }
    for (unsigned k = 0; !shape_alone && k < c.count; ++k)
        o.filings[o.count++] = Filing{c.plans[k], t};
    for (unsigned k = 0; k < l.count; ++k)
        o.filings[o.count++] = Filing{l.plans[k], last};
    return o;
}

// A strategy with its key, as one number: patterns filed alike share it.
std::uint64_t share_key(const Plan &plan, const FiledText &t, unsigned flags) {
    const bool icase = (flags & STRMATCH_ICASE) != 0;
    const byte *key = t.p + plan.key_at;
    const std::uint64_t h = icase ? hash_bytes<AsciiFold>(key, plan.key_len) : hash_bytes<ExactFold>(key, plan.key_len);
    return mix_bits(h ^ (static_cast<std::uint64_t>(plan.strategy) << 1 | (icase ? 1 : 0)));
}

// The number of bits of x: log2(x) + 1 for x > 0, rounded down.
unsigned bit_width(std::size_t x) {
    unsigned bits = 0;
    for (; x != 0; x >>= 1)
        ++bits;
    return bits;
}

// Of the strategies a pattern could be filed under, the one that hands it
// out for the fewest subjects, as far as the build can tell: a key rules
// out more subjects the more it weighs (set/strategy.h: a byte of a word
// one, of an anchored run two), and the patterns that share it come along;
// a key many patterns share is also one many subjects hold (a folder's
// rules all start with the folder, and its paths too). So a choice costs
// kShareCost for each doubling of the patterns sharing its key, less its
// weight, and the cheapest is taken (the first, the weightiest, on a tie):
// a head that a whole list shares gives way to the tails that tell them
// apart, but a head of a few patterns is not given up for a short word that
// most paths hold. `shares` holds the keys of every choice of every
// pattern, sorted.
constexpr long kShareCost = 8;
Filing least_shared(const Options &o, unsigned flags, const Buffer<std::uint64_t> &shares) {
    if (o.count == 1)
        return o.filings[0];
    Filing chosen = o.filings[0];
    long cheapest = 0;
    for (unsigned k = 0; k < o.count; ++k) {
        const Filing &f = o.filings[k];
        const std::uint64_t key = share_key(f.plan, f.text, flags);
        const auto found = std::equal_range(shares.begin(), shares.end(), key);
        const auto sharing = static_cast<std::size_t>(found.second - found.first);
        const long cost = kShareCost * static_cast<long>(bit_width(sharing)) - static_cast<long>(plan_weight(f.plan));
        if (k == 0 || cost < cheapest) {
            cheapest = cost;
            chosen = f;
        }
    }
    return chosen;
}

// At most this many patterns filed by a word are matched each instead.
constexpr std::size_t kFewWords = 4;

// The weightiest choice that is not a word, or general (a pattern with a
// word has a star, so it is never filed by its length).
Filing without_word(const Options &o) {
    for (unsigned k = 0; k < o.count; ++k)
        if (o.filings[k].plan.strategy != Strategy::Word)
            return o.filings[k];
    return Filing{Plan{Strategy::General, 0, 0}, o.filings[0].text};
}

// At most this many patterns are matched each, by the loop over them.
constexpr std::size_t kLoopedAtMost = 4;

// Whether the loop over the patterns answers as fast as the lookups: when
// no pattern is filed under a lookup (they would hand out every one), and when there
// are so few that the lookups' fixed cost a query (finding the extension,
// hashing it, walking the tries, the word search) is more than matching each
// pattern after its quick check (set/quick_check.h), which rules most out
// at once. The loop's answers are the loop's by construction.
bool looped(const Built &b) {
    return (!b.exact_used && !b.folded_used && b.lengths.empty()) || b.compiled.size() <= kLoopedAtMost;
}

// The filing of one plain form (and of its last component, where `last`
// holds one): the least shared of their choices, and not a word when the
// set has few.
Filing filing_of(const FiledText &t, const FiledText &last, unsigned flags, const Buffer<std::uint64_t> &shares,
                 bool few_words) {
    const Options o = options_of(t, last);
    const Filing f = least_shared(o, flags, shares);
    return f.plan.strategy == Strategy::Word && few_words ? without_word(o) : f;
}

// The keys of a pattern with several alternatives, in out (set/filings.h):
// each alternative's own plan where those keys are apart, else each one's
// tail, or each one's head, where those are; none (0) where none are.
unsigned alternative_filings(const FiledText *alternatives, unsigned count, unsigned flags,
                             const Buffer<std::uint64_t> &shares, bool few_words, Filing *out) {
    const bool icase = (flags & STRMATCH_ICASE) != 0;
    for (unsigned k = 0; k < count; ++k)
        out[k] = filing_of(alternatives[k], kNoComponent, flags, shares, few_words);
    unsigned kept = keep_apart(out, count, icase);
    for (const Strategy alike : {Strategy::Suffix, Strategy::Prefix}) {
        if (kept != 0)
            break;
        unsigned have = 0;
        for (unsigned k = 0; k < count; ++k) {
            const Choices c = plan_choices(alternatives[k].p, alternatives[k].len);
            for (unsigned j = 0; j < c.count && have == k; ++j)
                if (c.plans[j].strategy == alike)
                    out[have++] = Filing{c.plans[j], alternatives[k]};
        }
        kept = have == count ? keep_apart(out, count, icase) : 0;
    }
    return kept;
}

// A pattern under PATHNAME filed under one key of a lookup that compares
// the subject's end (set/candidates.h), whose plain form starts with a
// folder: its quick check reads the end of that head instead of the tail
// its lookup compares (set/quick_check.h), so that the rules of many
// folders sharing a tail ("<folder>/**/*.o") are told apart by their
// folders, and the candidates of those lookups are quick checked.
void check_head(Built &b, const Filing &f, const FiledText &plain, std::uint32_t id, unsigned flags) {
    const Strategy s = f.plan.strategy;
    if ((flags & STRMATCH_PATHNAME) == 0 ||
        (s != Strategy::Extension && s != Strategy::Suffix && s != Strategy::LastComponent))
        return;
    const std::size_t head = literal_head(plain.p, plain.len);
    if (!QuickCheck::fits_head(head) || std::memchr(plain.p, '/', head) == nullptr)
        return;
    const bool icase = (flags & STRMATCH_ICASE) != 0;
    b.quick[id] = QuickCheck::of_head(plain.p, head, icase);
    (icase ? b.folded.heads_checked : b.exact.heads_checked) = true;
}

bool file(Built &b, Buffer<ByLength> &by_length, const Filing &f, std::uint32_t id, unsigned flags) {
    switch (f.plan.strategy) {
    case Strategy::General:
        return b.general.push(id);
    case Strategy::Length:
        return by_length.push(ByLength{f.text.len, id});
    default:
        return (flags & STRMATCH_ICASE) == 0 ? b.exact.file(f.text.p, f.plan, id) : b.folded.file(f.text.p, f.plan, id);
    }
}

bool fill(Built &b, const strmatch_set &set) {
    const std::size_t n = set.stored.size();
    Alternatives read;
    Buffer<byte> scratch, forms;
    Buffer<std::size_t> ends;
    Buffer<FiledText> texts;
    Buffer<FiledText> lasts;             // of each pattern, its last component's plain form, or none
    Buffer<FiledText> alternatives;      // of each pattern, its own first
    Buffer<std::size_t> alternatives_at; // where each pattern's begin, and one past the last's
    Buffer<std::uint64_t> shares;
    if (!b.compiled.assign(n, strmatch_pattern{}) || !reserve_plain_forms(b, set, read, scratch) || !texts.reserve(n) ||
        !lasts.reserve(n) || !b.quick.reserve(n) || !alternatives_at.reserve(n + 1))
        return false;
    for (std::uint32_t id = 0; id < n; ++id) {
        const Stored &s = set.stored[id];
        const byte *p = stored_bytes(set, s);
        strmatch_compile(&b.compiled[id], reinterpret_cast<const char *>(p), s.len, s.flags); // accepted by add
        // A dialect pattern is filed by its plain form, which every subject
        // it matches also matches (set/relax.h), or by those of its
        // alternatives, one of which every such subject matches
        // (set/alternatives.h).
        alternatives_at.push(alternatives.size());
        FiledText t{p, s.len};
        if (is_dialect(s.flags)) {
            if (!read.read(p, s.len, s.flags) || !plain_forms_of(b, p, s, read, forms, ends, scratch, alternatives, &t))
                return false;
        } else if (!alternatives.push(t)) {
            return false;
        }
        texts.push(t); // within the room reserved
        lasts.push(last_component_of(b, p, s, scratch));
        b.quick.push(QuickCheck::of(t.p, t.len, (s.flags & STRMATCH_ICASE) != 0, lasts[id].p, lasts[id].len));
        for (std::size_t a = alternatives_at[id]; a < alternatives.size(); ++a) {
            const Options o = options_of(alternatives[a], lasts[id]);
            for (unsigned k = 0; o.count > 1 && k < o.count; ++k)
                if (!shares.push(share_key(o.filings[k].plan, o.filings[k].text, s.flags)))
                    return false;
        }
    }
    alternatives_at.push(alternatives.size());
    std::sort(shares.begin(), shares.end());
    const auto text_of = [&](std::uint32_t id, std::size_t *len) {
        *len = set.stored[id].len;
        return stored_bytes(set, set.stored[id]);
    };
    if (!b.repeats.build(static_cast<std::uint32_t>(n), text_of,
                         [&](std::uint32_t id) { return set.stored[id].flags; }))
        return false;
    // Words few enough are matched each, as general patterns: one pass of
    // the multi-string search costs about 20 instructions a subject byte,
    // what four to six strmatch_exec of "*word*" (one substring search each)
    // cost on names of 18 to 85 bytes; from five words on the pass costs
    // less, and at sixteen words (where the line was drawn before) it cost a
    // quarter of matching each.
    std::size_t words[2] = {0, 0}; // exact, folded
    for (std::uint32_t id = 0; id < n; ++id) {
        const unsigned flags = set.stored[id].flags;
        for (std::size_t a = alternatives_at[id]; a < alternatives_at[id + 1]; ++a) {
            const FiledText &t = alternatives[a];
            if (least_shared(options_of(t, lasts[id]), flags, shares).plan.strategy == Strategy::Word)
                ++words[(flags & STRMATCH_ICASE) != 0];
        }
    }
    // A pattern with several alternatives is filed under each one's key
    // where those are apart (set/filings.h), so that each subject hands it
    // out at most once; else under the key of the form they all require.
    Buffer<ByLength> by_length;
    for (std::uint32_t id = 0; id < n; ++id) {
        if (!b.repeats.filed(id)) // a repeat between the lowest and the highest of its group
            continue;
        const unsigned flags = set.stored[id].flags;
        const bool few_words = words[(flags & STRMATCH_ICASE) != 0] <= kFewWords;
        const std::size_t first = alternatives_at[id];
        const auto count = static_cast<unsigned>(alternatives_at[id + 1] - first);
        Filing filings[kMostAlternatives];
        unsigned kept =
            count > 1 ? alternative_filings(alternatives.data() + first, count, flags, shares, few_words, filings) : 0;
        if (kept == 0) {
            filings[0] = filing_of(texts[id], lasts[id], flags, shares, few_words);
            kept = 1;
            check_head(b, filings[0], texts[id], id, flags);
        }
        for (unsigned k = 0; k < kept; ++k)
            if (!file(b, by_length, filings[k], id, flags))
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
    b.looped = looped(b);
    if (b.looped && !b.blocks.build(b.quick))
        return false;
    b.ranges_meet = b.exact.tables_used() + b.folded.tables_used() + !b.lengths.empty() + !b.general.empty() > 1;
    return true;
}

// First or last through the lookups, out of line: a query of a set
// answered by the loop then does not pay for this one's frame (the ranges
// first and last hold, a KiB of stack).
template <bool kLowest> STRMATCH_NOINLINE int best_looked_up(const Built &b, const char *subject, std::size_t len) {
    Best<kLowest> v{b, subject, len};
    candidates(b, subject, len, v);
    return v.finish();
}

// Matches by the loop or the lookups, out of line too: a set of one
// pattern does not pay for this frame (the ranges held) either.
STRMATCH_NOINLINE std::size_t all_matches(const Built &b, const char *subject, std::size_t len, int *indices,
                                          std::size_t capacity) {
    All v{b, subject, len, indices, capacity};
    if (b.looped)
        v.every(static_cast<std::uint32_t>(b.compiled.size()));
    else
        candidates(b, subject, len, v);
    return v.finish();
}

// A set of one pattern answers by that pattern's match alone, 1 or 0: its
// quick check would only repeat the match's own first tests. (Reaching it
// from the set itself, a test before the set's own, made sets of a few
// patterns slower by more than it saved.)
int only_match(const strmatch_pattern *only, const char *subject, std::size_t len) {
    STRMATCH_COUNT_WORK_DONE(Work::candidate_match);
    return strmatch_exec(only, subject, len);
}

// First or last of a built set: its one pattern's index 0 where it matches
// (1 - 1), -1 where it does not (0 - 1); else by the loop or the lookups.
template <bool kLowest> int best(const strmatch_set *set, const char *subject, std::size_t len) {
    if (set == nullptr || set->built == nullptr)
        return -1;
    const Built &b = *set->built;
    if (b.compiled.size() == 1)
        return only_match(b.compiled.data(), subject, len) - 1;
    return b.looped ? looped_best<kLowest>(b, subject, len) : best_looked_up<kLowest>(b, subject, len);
}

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
    // The texts settle before the build: the compiled patterns and the keys
    // point into them.
    set->text.shrink_to_fit();
    Built *b = create<Built>();
    if (b == nullptr || !fill(*b, *set)) {
        destroy(b);
        return -1;
    }
    set->built = b;
    // No pattern is added once the set is built: the room kept for more goes.
    set->stored.shrink_to_fit();
    b->general.shrink_to_fit();
    return 0;
}

STRMATCH_API int strmatch_set_first(const strmatch_set *set, const char *subject, std::size_t len) noexcept {
    return best<true>(set, subject, len);
}

STRMATCH_API int strmatch_set_last(const strmatch_set *set, const char *subject, std::size_t len) noexcept {
    return best<false>(set, subject, len);
}

STRMATCH_API std::size_t strmatch_set_matches(const strmatch_set *set, const char *subject, std::size_t len,
                                              int *indices, std::size_t capacity) noexcept {
    if (set == nullptr || set->built == nullptr)
        return 0;
    const Built &b = *set->built;
    if (b.compiled.size() == 1) {
        const int matched = only_match(b.compiled.data(), subject, len);
        if (matched != 0 && indices != nullptr && capacity != 0)
            indices[0] = 0;
        return static_cast<std::size_t>(matched);
    }
    return all_matches(b, subject, len, indices, indices != nullptr ? capacity : 0);
}

STRMATCH_API void strmatch_set_free(strmatch_set *set) noexcept {
    if (set == nullptr)
        return;
    destroy(set->built);
    destroy(set);
}
