// The alternatives of a braced pattern, for filing it in a set: the
// brace-free patterns its braces stand for (its expansions), each read into
// its plain form (set/relax.h). A subject matches a pattern with
// STRMATCH_BRACES exactly when it matches one of its expansions (match.h
// states the rules), so it matches that expansion's plain form: a pattern
// filed under the keys of all of them is handed out for every subject it
// matches, and `*.{js,ts}` costs what `*.js` and `*.ts` cost.
//
// The set is a client of the public API, so it reads the braces itself, by
// the rules match.h states, over the elements relax reads (an escaped byte
// under ESCAPE, a bracket expression under CLASSES, any other byte); only
// an element that is one '{', ',' or '}' can be a brace. '{' and '}' pair up
// as parentheses do; a pair is a brace when a ',' stands at its own level,
// and those ',' separate its alternatives; every other '{', ',' and '}' is
// an ordinary byte. Each expansion is made of whole elements of the pattern,
// so relax reads it as the pattern's elements were read. Like relax, the
// reader only has to be safe: where it is unsure how the matcher reads the
// pattern (a bracket relax cannot read, a '\' at the end), or where the
// expansions would be more than kMostAlternatives or longer than
// kMostAlternativeBytes in all, there are no alternatives, and the set files
// the pattern by relax of its whole text (its part before the first '{').
#ifndef STRMATCH_SET_ALTERNATIVES_H
#define STRMATCH_SET_ALTERNATIVES_H

#include "core/blocks.h"
#include "core/buffer.h"

#include <cstdint>

namespace strmatch_detail {

// Enough for `*.{jpg,jpeg,png,gif,webp}` or two braces of four; beyond
// them a pattern is one filing, as many keys a pattern would cost the
// build and the lookups' lists more than the candidates they leave out.
constexpr std::size_t kMostAlternatives = 16;
constexpr std::size_t kMostAlternativeBytes = 4096;

class Alternatives {
  public:
    // Reads p[0, n) under `flags`. False when out of memory.
    bool read(const byte *p, std::size_t n, unsigned flags);

    // How many expansions the pattern read has (1 when it has no brace), or
    // 0 when it is not filed by them.
    std::size_t count() const { return count_; }

    // Appends the plain form of each expansion to `forms` and where each
    // ends to `ends`, each form at most n + 1 bytes. False when out of
    // memory.
    bool relax_each(Buffer<byte> &forms, Buffer<std::size_t> &ends);

  private:
    enum class Kind : unsigned char { Open, Comma, Close };
    struct Token {
        std::size_t at;
        Kind kind;
        std::uint32_t next; // of an Open or a Comma: the token that ends its alternative
    };
    struct Candidate {
        std::size_t at;
        byte c;
        std::uint32_t partner;
        bool has_comma; // of a '{': a ',' stands at its level
    };

    bool read_tokens(bool *sure);
    bool count_expansions(std::size_t *count);
    void leave_out_but(byte *mask, std::uint32_t open, std::size_t kept) const;
    void split(std::uint32_t open, std::size_t *made);

    const byte *p_ = nullptr;
    std::size_t n_ = 0;
    unsigned flags_ = 0;
    std::size_t count_ = 0;
    Buffer<Candidate> candidates_;  // every '{', ',' and '}' element
    Buffer<Token> tokens_;          // the braces' own bytes, in order
    Buffer<std::uint32_t> pending_; // the '{' open, then the last separator of each brace open
    Buffer<std::size_t> frames_;    // the counts of the levels open
    Buffer<byte> masks_;            // of each expansion, a byte per pattern byte: kept, left out, a brace
    Buffer<byte> text_;             // one expansion's text
    Buffer<byte> form_;             // its plain form
};

// Writes to `out` the plain form that `count` plain forms all require, the
// first at forms[begin, ends[0]) and each next one up to its end, with room
// for the longest + 1 bytes: their common head, a star, the common tail of
// what follows the head. Every subject matching one of them matches it.
std::size_t common_form(const byte *forms, std::size_t begin, const std::size_t *ends, std::size_t count, byte *out);

} // namespace strmatch_detail

#endif
