// wildcard::ignore_rules: the ignore files of <strmatch/ignore.h> for C++17,
// owning its memory. See that header for how rules are read, what is
// answered, the cost and thread safety, which are the same here. Since 1.3.0.
#ifndef STRMATCH_IGNORE_HPP
#define STRMATCH_IGNORE_HPP

// As <strmatch/match.hpp>: one clear error before C++17.
#if defined(_MSVC_LANG) && _MSVC_LANG > __cplusplus
#define STRMATCH_IGNORE_CPLUSPLUS _MSVC_LANG
#else
#define STRMATCH_IGNORE_CPLUSPLUS __cplusplus
#endif
#if STRMATCH_IGNORE_CPLUSPLUS < 201703L
#undef STRMATCH_IGNORE_CPLUSPLUS
#error "<strmatch/ignore.hpp> needs C++17 (std::string_view); C and older C++ use <strmatch/ignore.h>"
#else
#undef STRMATCH_IGNORE_CPLUSPLUS

#include "ignore.h"

#include <memory>
#include <new>
#include <stdexcept>
#include <string_view>
#include <type_traits>

namespace wildcard {

class ignore_rules {
  public:
    // Where a rule came from: its file's index (in the order added), its
    // line (from 1) and its text as git shows it (a view into the object,
    // valid until the next add or the object's end).
    struct rule_source {
        int file;
        int line;
        std::string_view text;
    };

    // The deciding rule's verdict and number (-1 for none).
    struct decision {
        int verdict; // STRMATCH_IGNORE_NONE, _EXCLUDED or _INCLUDED
        int rule;
    };

    // Empty rules; `icase` folds ASCII letters as core.ignorecase does.
    // std::bad_alloc when out of memory.
    explicit ignore_rules(bool icase = false) : ig_(strmatch_ignore_new(icase ? STRMATCH_ICASE : 0u)) {
        if (!ig_)
            throw std::bad_alloc();
    }
    // Only a bool reaches `icase`: an integer or an enum there (the C flag
    // bits, STRMATCH_CLASSES say) would convert to it and fold the case, as
    // one did for wildcard::pattern before 1.3.0; the rules take no flag
    // but the folding, so such an argument does not compile.
    template <
        class Flags,
        std::enable_if_t<!std::is_same_v<Flags, bool> && (std::is_integral_v<Flags> || std::is_enum_v<Flags>), int> = 0>
    explicit ignore_rules(Flags) = delete;

    // Reads one ignore file whose rules apply below `base` ("" for the top)
    // and returns the number of rules read; std::logic_error once built,
    // std::bad_alloc when out of memory.
    int add(std::string_view text, std::string_view base = {}) {
        const int n = strmatch_ignore_add(ig_.get(), base.data(), base.size(), text.data(), text.size());
        if (n < 0)
            check_unbuilt();
        return n;
    }

    // Makes the rules ready and read-only; std::bad_alloc when out of memory.
    void build() {
        if (strmatch_ignore_build(ig_.get()) != 0)
            throw std::bad_alloc();
    }

    // The last rule matching the path itself (strmatch_ignore_match); the
    // verdict is -1 before build.
    decision match(std::string_view path, bool is_dir = false) const noexcept {
        decision d{0, -1};
        d.verdict = strmatch_ignore_match(ig_.get(), path.data(), path.size(), is_dir ? 1 : 0, &d.rule);
        return d;
    }

    // git's verdict, folders above included (strmatch_ignore_verdict).
    decision verdict(std::string_view path, bool is_dir = false) const noexcept {
        decision d{0, -1};
        d.verdict = strmatch_ignore_verdict(ig_.get(), path.data(), path.size(), is_dir ? 1 : 0, &d.rule);
        return d;
    }

    // Whether git ignores the path (false before build).
    bool ignored(std::string_view path, bool is_dir = false) const noexcept {
        return strmatch_ignore_path(ig_.get(), path.data(), path.size(), is_dir ? 1 : 0) == 1;
    }

    // Where rule number `rule` came from; std::out_of_range for no such rule.
    rule_source source(int rule) const {
        rule_source s{0, 0, {}};
        const char *text = nullptr;
        std::size_t len = 0;
        if (strmatch_ignore_rule(ig_.get(), rule, &s.file, &s.line, &text, &len) != 0)
            throw std::out_of_range("no such ignore rule");
        s.text = std::string_view(text, len);
        return s;
    }

  private:
    void check_unbuilt() const {
        // add fails only once built or when out of memory, and only a built
        // object answers a match
        if (strmatch_ignore_match(ig_.get(), "", 0, 0, nullptr) >= 0)
            throw std::logic_error("ignore rules added after build");
        throw std::bad_alloc();
    }

    struct deleter {
        void operator()(strmatch_ignore *ig) const noexcept { strmatch_ignore_free(ig); }
    };
    std::unique_ptr<strmatch_ignore, deleter> ig_;
};

} // namespace wildcard

#endif
#endif
