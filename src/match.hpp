// strmatch for C++17: whole-string wildcard matching over std::string_view,
// and a compiled pattern that owns its bytes. Header-only, over the C
// functions of <strmatch/match.h>; see that header for the pattern language
// and the complexity, which are the same here.
#ifndef STRMATCH_MATCH_HPP
#define STRMATCH_MATCH_HPP

// std::string_view is C++17; without it the rest would fail in ways that do
// not say why. (MSVC reports the language in _MSVC_LANG.)
#if defined(_MSVC_LANG) && _MSVC_LANG > __cplusplus
#define STRMATCH_CPLUSPLUS _MSVC_LANG
#else
#define STRMATCH_CPLUSPLUS __cplusplus
#endif
#if STRMATCH_CPLUSPLUS < 201703L
#undef STRMATCH_CPLUSPLUS
#error "<strmatch/match.hpp> needs C++17 (std::string_view); C and older C++ use <strmatch/match.h>"
#else
#undef STRMATCH_CPLUSPLUS

#include "match.h"

#include <string>
#include <string_view>

namespace wildcard {

// strnmatch on a subject and a pattern of any bytes, NUL bytes included.
// Thread-safe; reads both views in place and keeps nothing. Since 1.1.0.
inline bool match(std::string_view subject, std::string_view pattern) noexcept {
    return strnmatch(subject.data(), subject.size(), pattern.data(), pattern.size()) == 1;
}

// The same with the ASCII letters folded (strnmatchi). Since 1.1.0.
inline bool match_icase(std::string_view subject, std::string_view pattern) noexcept {
    return strnmatchi(subject.data(), subject.size(), pattern.data(), pattern.size()) == 1;
}

// A pattern compiled once for many subjects. It keeps its own copy of the
// pattern, so the string it was made from may go away; copies and moves are
// independent patterns. Matching is const and reads only the object, so many
// threads may match with one pattern at once. Construction copies the
// pattern (std::bad_alloc if that fails) and is O(len). Since 1.1.0.
class pattern {
  public:
    // The empty pattern, case-sensitive: it matches only the empty subject.
    // Assign a pattern to it to use it for more. Since 1.2.0.
    pattern() noexcept : icase_(false) { compile(); }

    explicit pattern(std::string_view text, bool icase = false) : text_(text), icase_(icase) { compile(); }

    pattern(const pattern &other) : text_(other.text_), icase_(other.icase_) { compile(); }
    pattern(pattern &&other) noexcept : text_(std::move(other.text_)), icase_(other.icase_) {
        compile();
        other.compile();
    }
    pattern &operator=(const pattern &other) {
        if (this != &other) {
            text_ = other.text_;
            icase_ = other.icase_;
            compile();
        }
        return *this;
    }
    pattern &operator=(pattern &&other) noexcept {
        if (this != &other) {
            text_ = std::move(other.text_);
            icase_ = other.icase_;
            compile();
            other.compile();
        }
        return *this;
    }
    ~pattern() = default;

    // Whether the whole subject matches; strmatch_exec on the compiled form.
    bool matches(std::string_view subject) const noexcept {
        return strmatch_exec(&compiled_, subject.data(), subject.size()) == 1;
    }

    // The same, so that a pattern serves as a predicate for <algorithm>.
    bool operator()(std::string_view subject) const noexcept { return matches(subject); }

    // The pattern's own copy of the text it was made from, and whether it
    // folds the ASCII letters. The reference is valid as long as the
    // pattern; assigning to the pattern changes what it reads. Since 1.2.0.
    const std::string &text() const noexcept { return text_; }
    bool icase() const noexcept { return icase_; }

  private:
    // The compiled form points into text_, whose bytes may sit inside the
    // object itself (a short string): it is made again wherever text_ moves.
    void compile() noexcept { strmatch_compile(&compiled_, text_.data(), text_.size(), icase_ ? STRMATCH_ICASE : 0u); }

    std::string text_;
    bool icase_;
    strmatch_pattern compiled_;
};

} // namespace wildcard

#endif // C++17
#endif
