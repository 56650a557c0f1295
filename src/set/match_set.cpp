// The pattern set's storage and its C API: the patterns' own copies, and
// once built, their compiled forms filed under the lookups of
// set/strategy.h (set/filed.h), which pick for a subject the patterns worth
// matching (set/candidates.h) for the three answers (set/answers.h).
#include <strmatch/match_set.h>

#include "core/api.h"
#include "set/answers.h"
#include "set/candidates.h"

#include <climits>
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
