// wildcard::pattern_set: the pattern set of <strmatch/match_set.h> for
// C++17, owning its memory. See that header for what a set answers, its
// cost and its thread safety, which are the same here. Since 1.2.0.
#ifndef STRMATCH_MATCH_SET_HPP
#define STRMATCH_MATCH_SET_HPP

// As <strmatch/match.hpp>: one clear error before C++17.
#if defined(_MSVC_LANG) && _MSVC_LANG > __cplusplus
#define STRMATCH_SET_CPLUSPLUS _MSVC_LANG
#else
#define STRMATCH_SET_CPLUSPLUS __cplusplus
#endif
#if STRMATCH_SET_CPLUSPLUS < 201703L
#undef STRMATCH_SET_CPLUSPLUS
#error "<strmatch/match_set.hpp> needs C++17 (std::string_view); C and older C++ use <strmatch/match_set.h>"
#else
#undef STRMATCH_SET_CPLUSPLUS

#include "match.hpp"
#include "match_set.h"

#include <memory>
#include <new>
#include <string_view>
#include <vector>

namespace wildcard {

class pattern_set {
  public:
    // An empty set; std::bad_alloc when out of memory.
    pattern_set() : set_(strmatch_set_new()) {
        if (!set_)
            throw std::bad_alloc();
    }

    // Copies the pattern into the set with its flags (STRMATCH_ICASE, or any
    // that strmatch_compile takes) and returns its index, 0, 1, 2, ... in
    // the order added; -1 when the flags are refused (strmatch_compile
    // refuses them too), once the set is built, when it holds INT_MAX
    // patterns, or else when out of memory. Bits as strmatch_compile takes
    // them: an integer of any type converts to them, and so does a bool
    // (true is STRMATCH_ICASE).
    int add(std::string_view pattern, unsigned flags = 0) noexcept {
        return strmatch_set_add(set_.get(), pattern.data(), pattern.size(), flags);
    }

    // The same with typed flags (flag::classes | flag::pathname), as
    // wildcard::pattern takes them: such flags are never refused, so -1
    // means a built set, INT_MAX patterns, or out of memory. Since 1.2.0.
    int add(std::string_view pattern, flag_set flags) noexcept { return add(pattern, flags.bits()); }

    // Makes the set ready to match and read-only; std::bad_alloc when out of
    // memory (the set is then as before, and may be built again).
    void build() {
        if (strmatch_set_build(set_.get()) != 0)
            throw std::bad_alloc();
    }

    // The lowest and the highest index of a matching pattern, -1 for none
    // (or before build).
    int first(std::string_view subject) const noexcept {
        return strmatch_set_first(set_.get(), subject.data(), subject.size());
    }
    int last(std::string_view subject) const noexcept {
        return strmatch_set_last(set_.get(), subject.data(), subject.size());
    }

    // Every matching index, in increasing order.
    std::vector<int> matches(std::string_view subject) const {
        std::vector<int> found(8);
        for (;;) {
            const std::size_t count =
                strmatch_set_matches(set_.get(), subject.data(), subject.size(), found.data(), found.size());
            if (count <= found.size()) {
                found.resize(count);
                return found;
            }
            found.resize(count);
        }
    }

    // Whether any pattern matches, so that a set serves as a predicate for
    // <algorithm>. A set moves but does not copy: pass std::cref(set).
    bool operator()(std::string_view subject) const noexcept { return first(subject) != -1; }

  private:
    struct deleter {
        void operator()(strmatch_set *set) const noexcept { strmatch_set_free(set); }
    };
    std::unique_ptr<strmatch_set, deleter> set_;
};

} // namespace wildcard

#endif // C++17
#endif
