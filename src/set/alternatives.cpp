// Reading a braced pattern's alternatives (see set/alternatives.h).
#include "set/alternatives.h"

#include "set/relax.h"

#include <strmatch/match.h>

#include <cstring>

namespace strmatch_detail {
namespace {

constexpr std::uint32_t kNone = 0xffffffffu;

// A count of expansions past the bound stays just past it, so that no
// number of braces overflows it.
constexpr std::size_t kPast = kMostAlternatives + 1;
std::size_t capped_sum(std::size_t a, std::size_t b) { return a + b < kPast ? a + b : kPast; }
std::size_t capped_product(std::size_t a, std::size_t b) { return a * b < kPast ? a * b : kPast; }

// What an expansion's mask holds for a pattern byte.
constexpr byte kKept = 0, kLeftOut = 1, kBrace = 2;

} // namespace

bool Alternatives::read(const byte *p, std::size_t n, unsigned flags) {
    p_ = p;
    n_ = n;
    flags_ = flags;
    count_ = 0;
    tokens_.truncate(0);
    if ((flags & STRMATCH_BRACES) == 0)
        return true;
    bool sure = true;
    if (!read_tokens(&sure))
        return false;
    if (!sure)
        return true;
    std::size_t count = 0;
    if (!count_expansions(&count))
        return false;
    if (count <= kMostAlternatives && count * (n + 1) <= kMostAlternativeBytes)
        count_ = count;
    return true;
}

// Every '{', ',' and '}' element as a candidate, paired as parentheses
// (`partner`: of a '{' the '}' that closes it, of a '}' its '{', of a ','
// the '{' open nearest before it), then those that are braces kept as
// tokens: a pair with a ',' at its level, and its ','.
bool Alternatives::read_tokens(bool *sure) {
    const bool escape = (flags_ & STRMATCH_ESCAPE) != 0;
    const bool classes = (flags_ & STRMATCH_CLASSES) != 0;
    const bool icase = (flags_ & STRMATCH_ICASE) != 0;
    candidates_.truncate(0);
    pending_.truncate(0);
    for (std::size_t i = 0; i < n_;) {
        const byte c = p_[i];
        if (c == '\\' && escape) {
            if (i + 1 == n_) {
                *sure = false;
                return true;
            }
            i += 2;
            continue;
        }
        if (c == '[' && classes) {
            int single = -1;
            const std::size_t end = read_bracket(p_, n_, i, icase, &single);
            if (end == kUnsureBracket) {
                *sure = false;
                return true;
            }
            i = end;
            continue;
        }
        if (c == '{' || c == ',' || c == '}') {
            const auto id = static_cast<std::uint32_t>(candidates_.size());
            Candidate k{i, c, kNone, false};
            if (c == '{') {
                if (!pending_.push(id))
                    return false;
            } else if (!pending_.empty()) {
                k.partner = pending_[pending_.size() - 1];
                if (c == '}') {
                    candidates_[k.partner].partner = id;
                    pending_.truncate(pending_.size() - 1);
                } else {
                    candidates_[k.partner].has_comma = true;
                }
            }
            if (!candidates_.push(k))
                return false;
        }
        ++i;
    }
    pending_.truncate(0); // now the last separator read of each brace open
    for (const Candidate &k : candidates_) {
        const bool paired = k.partner != kNone;
        const auto id = static_cast<std::uint32_t>(tokens_.size());
        if (k.c == '{' && paired && k.has_comma) {
            if (!tokens_.push(Token{k.at, Kind::Open, kNone}) || !pending_.push(id))
                return false;
        } else if (k.c == ',' && paired && candidates_[k.partner].partner != kNone) {
            tokens_[pending_[pending_.size() - 1]].next = id;
            pending_[pending_.size() - 1] = id;
            if (!tokens_.push(Token{k.at, Kind::Comma, kNone}))
                return false;
        } else if (k.c == '}' && paired && candidates_[k.partner].has_comma) {
            tokens_[pending_[pending_.size() - 1]].next = id;
            pending_.truncate(pending_.size() - 1);
            if (!tokens_.push(Token{k.at, Kind::Close, kNone}))
                return false;
        }
    }
    return true;
}

// A brace stands for the sum of its alternatives' counts, a sequence for
// the product of its braces': one pass, with the sum and the product of
// each level still open on a stack.
bool Alternatives::count_expansions(std::size_t *count) {
    frames_.truncate(0);
    std::size_t sum = 0, product = 1; // of the level being read
    for (const Token &t : tokens_) {
        switch (t.kind) {
        case Kind::Open:
            if (!frames_.push(sum) || !frames_.push(product))
                return false;
            sum = 0;
            product = 1;
            break;
        case Kind::Comma:
            sum = capped_sum(sum, product);
            product = 1;
            break;
        case Kind::Close: {
            const std::size_t alternatives = capped_sum(sum, product);
            product = capped_product(frames_[frames_.size() - 1], alternatives);
            sum = frames_[frames_.size() - 2];
            frames_.truncate(frames_.size() - 2);
            break;
        }
        }
    }
    *count = product;
    return true;
}

// In one expansion's mask, every alternative of the brace opened by token
// `open` but the `kept`-th left out, with the braces inside them.
void Alternatives::leave_out_but(byte *mask, std::uint32_t open, std::size_t kept) const {
    std::size_t k = 0;
    for (std::uint32_t s = open; tokens_[s].kind != Kind::Close; s = tokens_[s].next, ++k) {
        const std::size_t from = tokens_[s].at + 1;
        if (k != kept)
            std::memset(mask + from, kLeftOut, tokens_[tokens_[s].next].at - from);
    }
}

// Each expansion made so far that reaches the brace opened by token `open`
// (none of its alternatives around it is left out) becomes one for each of
// its alternatives. The braces are taken in the order they open, outer ones
// first, so each expansion is made once, and the masks never outnumber
// count_, for which there is room.
void Alternatives::split(std::uint32_t open, std::size_t *made) {
    std::size_t alternatives = 0;
    for (std::uint32_t s = open; tokens_[s].kind != Kind::Close; s = tokens_[s].next)
        ++alternatives;
    const std::size_t before = *made;
    for (std::size_t m = 0; m < before; ++m) {
        byte *mask = masks_.data() + m * n_;
        if (mask[tokens_[open].at] != kBrace)
            continue;
        for (std::size_t k = 1; k < alternatives; ++k) {
            byte *copy = masks_.data() + (*made)++ * n_;
            std::memcpy(copy, mask, n_);
            leave_out_but(copy, open, k);
        }
        leave_out_but(mask, open, 0);
    }
}

bool Alternatives::relax_each(Buffer<byte> &forms, Buffer<std::size_t> &ends) {
    if (!masks_.assign(count_ * n_, kKept) || !text_.reserve(n_ + 1) || !form_.reserve(n_ + 1))
        return false;
    for (const Token &t : tokens_)
        masks_[t.at] = kBrace;
    std::size_t made = 1;
    for (std::uint32_t t = 0; t < tokens_.size(); ++t)
        if (tokens_[t].kind == Kind::Open)
            split(t, &made);
    for (std::size_t m = 0; m < made; ++m) {
        const byte *mask = masks_.data() + m * n_;
        std::size_t len = 0;
        for (std::size_t i = 0; i < n_; ++i)
            if (mask[i] == kKept)
                text_.data()[len++] = p_[i];
        const std::size_t relaxed = relax(text_.data(), len, flags_ & ~STRMATCH_BRACES, form_.data());
        if (!forms.append(form_.data(), relaxed) || !ends.push(forms.size()))
            return false;
    }
    return true;
}

std::size_t common_form(const byte *forms, std::size_t begin, const std::size_t *ends, std::size_t count, byte *out) {
    const byte *first = forms + begin;
    std::size_t head = ends[0] - begin;
    std::size_t from = begin;
    for (std::size_t k = 0; k < count; ++k) {
        std::size_t same = 0;
        while (same < head && from + same < ends[k] && forms[from + same] == first[same])
            ++same;
        head = same;
        from = ends[k];
    }
    std::size_t tail = ends[0] - begin - head;
    from = begin;
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t rest = ends[k] - from - head;
        std::size_t same = 0;
        while (same < tail && same < rest && forms[ends[k] - 1 - same] == forms[ends[0] - 1 - same])
            ++same;
        tail = same;
        from = ends[k];
    }
    std::size_t len = 0;
    for (std::size_t i = 0; i < head; ++i)
        out[len++] = first[i];
    if (len == 0 || out[len - 1] != '*')
        out[len++] = '*';
    const byte *tail_at = forms + ends[0] - tail;
    for (std::size_t i = tail != 0 && tail_at[0] == '*' ? 1 : 0; i < tail; ++i)
        out[len++] = tail_at[i];
    return len;
}

} // namespace strmatch_detail
