// Two-way string matching (Crochemore and Perrin, 1991): linear time and
// constant space, over folded bytes so that it serves both matchers. The
// forward scans compare a vector at a time, so long partial matches cost
// little more than reading them.
#ifndef STRMATCH_PLAIN_TWO_WAY_H
#define STRMATCH_PLAIN_TWO_WAY_H

#include "plain/compare.h"

#include <algorithm>

namespace strmatch_detail {

template <class Fold> class TwoWay {
  public:
    TwoWay(const byte *needle, std::size_t m) : x_(needle), m_(m) {
        std::size_t forward_period = 0;
        std::size_t backward_period = 0;
        const std::size_t forward = maximal_suffix(false, &forward_period);
        const std::size_t backward = maximal_suffix(true, &backward_period);
        split_ = std::max(forward, backward);
        period_ = forward >= backward ? forward_period : backward_period;
        periodic_ = mismatch<Fold>(x_, x_ + period_, split_) == split_;
        if (!periodic_)
            period_ = std::max(split_, m_ - split_) + 1;
    }

    // Offset of the first occurrence of the needle in text[0, n), or npos.
    std::size_t find(const byte *y, std::size_t n) const {
        return periodic_ ? find_periodic(y, n) : find_aperiodic(y, n);
    }

  private:
    // Start of the maximal suffix of the needle under the folded byte order
    // (or its reverse), with the period of that suffix.
    std::size_t maximal_suffix(bool reverse, std::size_t *period) const {
        std::size_t before = npos; // one before the suffix start; wraps to -1
        std::size_t j = 0;
        std::size_t k = 1;
        std::size_t p = 1;
        while (j + k < m_) {
            const byte a = Fold::fold(x_[j + k]);
            const byte b = Fold::fold(x_[before + k]);
            if (reverse ? a > b : a < b) {
                j += k;
                k = 1;
                p = j - before;
            } else if (a == b) {
                if (k != p) {
                    ++k;
                } else {
                    j += p;
                    k = 1;
                }
            } else {
                before = j++;
                k = p = 1;
            }
        }
        *period = p;
        return before + 1;
    }

    // Length of the match of the needle's left part, x[from, split), read
    // backwards from the split, at text y; `from` is known to match already.
    std::size_t left_mismatch(const byte *y, std::size_t from) const {
        std::size_t i = split_;
        while (i > from && Fold::same(x_[i - 1], y[i - 1]))
            --i;
        return i;
    }

    // The needle is a repetition of its period: after a full match or a shift
    // by the period, the prefix already known to match is remembered.
    std::size_t find_periodic(const byte *y, std::size_t n) const {
        std::size_t memory = 0;
        for (std::size_t j = 0; n >= m_ && j <= n - m_;) {
            const std::size_t from = std::max(split_, memory);
            const std::size_t i = from + mismatch<Fold>(x_ + from, y + j + from, m_ - from);
            if (i < m_) {
                j += i - split_ + 1;
                memory = 0;
                continue;
            }
            if (left_mismatch(y + j, memory) <= memory)
                return j;
            j += period_;
            memory = m_ - period_;
        }
        return npos;
    }

    // Two occurrences of a needle without a short period stand at least the
    // shift apart, so after a right part that matched the search moves on by it.
    std::size_t find_aperiodic(const byte *y, std::size_t n) const {
        for (std::size_t j = 0; n >= m_ && j <= n - m_;) {
            const std::size_t i = split_ + mismatch<Fold>(x_ + split_, y + j + split_, m_ - split_);
            if (i < m_) {
                j += i - split_ + 1;
                continue;
            }
            if (left_mismatch(y + j, 0) == 0)
                return j;
            j += period_;
        }
        return npos;
    }

    const byte *x_;
    std::size_t m_;
    std::size_t split_ = 0;
    std::size_t period_ = 0;
    bool periodic_ = false;
};

} // namespace strmatch_detail

#endif
