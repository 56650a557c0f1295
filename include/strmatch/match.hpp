// strmatch for C++17: whole-string wildcard matching over std::string_view,
// and a compiled pattern that owns its bytes. Header-only, over the C
// functions of <strmatch/match.h>; see that header for the pattern language
// and the complexity, which are the same here. A view with a null data()
// and a size of 0 is the empty string everywhere here, as for the sized C
// functions.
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

#include <climits>
#include <string>
#include <string_view>
#include <type_traits>

namespace wildcard {

class pattern;

// A flag of strmatch_compile, typed; see <strmatch/match.h> for each one's
// meaning. Since 1.2.0.
enum class flag : unsigned {
    icase = STRMATCH_ICASE,
    classes = STRMATCH_CLASSES,
    escape = STRMATCH_ESCAPE,
    pathname = STRMATCH_PATHNAME,
    period = STRMATCH_PERIOD,
    leading_dir = STRMATCH_LEADING_DIR,
    globstar = STRMATCH_GLOBSTAR,
    braces = STRMATCH_BRACES, // since 1.3.0
};

// A set of flags, made with '|': flag::classes | flag::pathname. Only the
// flags above can be in it, so a pattern made with one always compiles.
// Since 1.2.0.
class flag_set {
  public:
    constexpr flag_set() noexcept = default;
    constexpr flag_set(flag f) noexcept : bits_(static_cast<unsigned>(f)) {}

    constexpr bool has(flag f) const noexcept { return (bits_ & static_cast<unsigned>(f)) != 0; }
    // The bits for strmatch_compile.
    constexpr unsigned bits() const noexcept { return bits_; }

    friend constexpr flag_set operator|(flag_set a, flag_set b) noexcept { return flag_set(a.bits_ | b.bits_); }
    friend constexpr bool operator==(flag_set a, flag_set b) noexcept { return a.bits_ == b.bits_; }
    friend constexpr bool operator!=(flag_set a, flag_set b) noexcept { return a.bits_ != b.bits_; }

  private:
    friend class pattern; // which makes one of the C bits that strmatch_compile accepts
    constexpr explicit flag_set(unsigned bits) noexcept : bits_(bits) {}
    unsigned bits_ = 0;
};

constexpr flag_set operator|(flag a, flag b) noexcept { return flag_set(a) | flag_set(b); }

namespace detail {

// An argument of an integer type (but not bool) in a flags place is the C
// bits of strmatch_compile (STRMATCH_CLASSES | STRMATCH_PATHNAME), taken as
// flags; without this, such a value would convert to a bool and mean
// "fold the case".
template <class Bits>
using if_flag_bits = std::enable_if_t<std::is_integral_v<Bits> && !std::is_same_v<Bits, bool>, int>;

// The bits of an integer of any type: one outside the range of unsigned (a
// negative one, or one wider than unsigned) is all ones, which
// strmatch_compile refuses, instead of a truncation that could name other
// flags.
template <class Bits> constexpr unsigned flag_bits(Bits bits) noexcept {
    if constexpr (std::is_signed_v<Bits>) {
        if (bits < 0)
            return ~0u;
    }
    return static_cast<unsigned long long>(bits) > UINT_MAX ? ~0u : static_cast<unsigned>(bits);
}

} // namespace detail

// strnmatch on a subject and a pattern of any bytes, NUL bytes included.
// Thread-safe; reads both views in place and keeps nothing. Since 1.1.0.
inline bool match(std::string_view subject, std::string_view pattern) noexcept {
    return strnmatch(subject.data(), subject.size(), pattern.data(), pattern.size()) == 1;
}

// The same with the ASCII letters folded (strnmatchi). Since 1.1.0.
inline bool match_icase(std::string_view subject, std::string_view pattern) noexcept {
    return strnmatchi(subject.data(), subject.size(), pattern.data(), pattern.size()) == 1;
}

namespace detail {

// match in the dialect of strmatch_compile's bits; flags 0 and icase alone
// take the one-shot calls.
inline bool match_bits(std::string_view subject, std::string_view pattern, unsigned bits) noexcept {
    if (bits == 0)
        return wildcard::match(subject, pattern);
    if (bits == STRMATCH_ICASE)
        return wildcard::match_icase(subject, pattern);
    strmatch_pattern compiled;
    strmatch_compile(&compiled, pattern.data(), pattern.size(), bits);
    return strmatch_exec(&compiled, subject.data(), subject.size()) == 1;
}

} // namespace detail

// The whole subject against the pattern in the dialect of `flags`: the
// result of strmatch_exec on the pattern compiled with them, compiled on the
// stack for this call. With no flag or icase alone it is match or
// match_icase. Thread-safe; nothing kept, nothing allocated. Since 1.2.0.
inline bool match(std::string_view subject, std::string_view pattern, flag_set flags) noexcept {
    return detail::match_bits(subject, pattern, flags.bits());
}

// The same with the C bits of strmatch_compile taken as flags
// (STRMATCH_CLASSES | STRMATCH_ESCAPE); bits that strmatch_compile refuses
// match nothing, as the compiled pattern it leaves unusable does. Since 1.3.0.
template <class Bits, detail::if_flag_bits<Bits> = 0>
inline bool match(std::string_view subject, std::string_view pattern, Bits flags) noexcept {
    return detail::match_bits(subject, pattern, detail::flag_bits(flags));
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

    // Case-sensitive, or with the ASCII letters folded when `icase` is true.
    // Only a bool reaches it: an integer is taken as flags (below), and an
    // enum other than wildcard::flag does not compile.
    explicit pattern(std::string_view text, bool icase = false)
        : text_(text), icase_(icase), flags_(icase ? flag_set(flag::icase) : flag_set()) {
        compile();
    }
    // In the dialect of `flags`. Since 1.2.0.
    pattern(std::string_view text, flag_set dialect) : text_(text), icase_(dialect.has(flag::icase)), flags_(dialect) {
        compile();
    }
    // In the dialect of the C bits of strmatch_compile, taken as flags:
    // pattern("[ab].c", STRMATCH_CLASSES) has bracket expressions, and 0 and
    // 1 (STRMATCH_ICASE) mean what false and true mean. Bits that
    // strmatch_compile refuses make a pattern that matches nothing, with no
    // flags() and icase() false. Since 1.3.0; before, an integer converted
    // to `bool icase`.
    template <class Bits, detail::if_flag_bits<Bits> = 0>
    explicit pattern(std::string_view text, Bits flags) : text_(text), icase_(false) {
        take_bits(detail::flag_bits(flags));
    }
    // An enum of another type in the flags place (an unscoped one would
    // convert to `bool icase`): spell the flags as wildcard::flag, or as
    // the C bits. Since 1.3.0.
    template <class Enum, std::enable_if_t<std::is_enum_v<Enum> && !std::is_same_v<Enum, flag>, int> = 0>
    pattern(std::string_view text, Enum flags) = delete;

    pattern(const pattern &other)
        : text_(other.text_), icase_(other.icase_), refused_(other.refused_), flags_(other.flags_) {
        compile();
    }
    pattern(pattern &&other) noexcept
        : text_(std::move(other.text_)), icase_(other.icase_), refused_(other.refused_), flags_(other.flags_) {
        compile();
        other.compile();
    }
    pattern &operator=(const pattern &other) {
        if (this != &other) {
            text_ = other.text_;
            icase_ = other.icase_;
            refused_ = other.refused_;
            flags_ = other.flags_;
            compile();
        }
        return *this;
    }
    pattern &operator=(pattern &&other) noexcept {
        if (this != &other) {
            text_ = std::move(other.text_);
            icase_ = other.icase_;
            refused_ = other.refused_;
            flags_ = other.flags_;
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

    // The flags it was made with (flag::icase alone for `icase` true, none
    // for refused bits). Since 1.2.0.
    flag_set flags() const noexcept { return flags_; }

  private:
    // The compiled form points into text_, whose bytes may sit inside the
    // object itself (a short string): it is made again wherever text_ moves.
    // A pattern of refused bits is compiled with bits that are refused
    // still, so that it and its copies match nothing.
    void compile() noexcept {
        strmatch_compile(&compiled_, text_.data(), text_.size(), refused_ ? ~0u : flags_.bits());
    }

    void take_bits(unsigned bits) noexcept {
        refused_ = strmatch_compile(&compiled_, text_.data(), text_.size(), bits) != 0;
        if (!refused_) {
            flags_ = flag_set(bits);
            icase_ = flags_.has(flag::icase);
        }
    }

    std::string text_;
    bool icase_;
    bool refused_ = false;
    flag_set flags_;
    strmatch_pattern compiled_;
};

} // namespace wildcard

#endif // C++17
#endif
