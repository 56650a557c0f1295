// The byte sets that bracket expressions become, and their searches, on
// their own: the dialect tests reach a search of each length only by
// chance, here every length up to a few vector blocks meets a member at each
// place and at none, for sets of every run count around the limit of the
// ranges form. Every subject is an exact-size heap copy, so under the
// sanitizers a read past its end is reported.
#include "dialect/byte_ranges.h"
#include "dialect/byte_set.h"
#include "heap_string.h"
#include "scale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using strmatch_detail::ByteRanges;
using strmatch_detail::ByteSet;

using Runs = std::vector<std::pair<unsigned, unsigned>>;

ByteSet set_of(const Runs &runs) {
    ByteSet set{};
    for (const auto &r : runs)
        set.add_range(r.first, r.second);
    return set;
}

Runs runs_of(const ByteSet &set, unsigned limit, bool &fits) {
    Runs runs;
    fits = set.for_each_run([&runs](unsigned char low, unsigned char high) { runs.emplace_back(low, high); }, limit);
    return runs;
}

// The runs of a set, found a byte at a time.
Runs plain_runs(const ByteSet &set) {
    Runs runs;
    for (unsigned b = 0; b < 256; ++b) {
        if (!set.has(static_cast<unsigned char>(b)))
            continue;
        unsigned e = b;
        while (e + 1 < 256 && set.has(static_cast<unsigned char>(e + 1)))
            ++e;
        runs.emplace_back(b, e);
        b = e;
    }
    return runs;
}

TEST(ByteSet, RunsAtTheWordEdgesAndEnds) {
    const std::vector<Runs> cases = {
        {},
        {{0, 255}},
        {{0, 0}},
        {{255, 255}},
        {{63, 64}},
        {{0, 63}, {65, 127}, {129, 255}},
        {{'0', '9'}},
        {{'c', 'c'}, {'h', 'h'}},
        {{0, '.' - 1}, {'.' + 1, 255}},
        {{1, 1}, {3, 3}, {5, 5}, {7, 7}, {9, 9}},
    };
    for (const Runs &runs : cases) {
        const ByteSet set = set_of(runs);
        bool fits;
        EXPECT_EQ(runs_of(set, 8, fits), runs);
        EXPECT_TRUE(fits);
        if (!runs.empty()) {
            const Runs cut = runs_of(set, static_cast<unsigned>(runs.size() - 1), fits);
            EXPECT_FALSE(fits);
            EXPECT_EQ(cut, Runs(runs.begin(), runs.end() - 1));
        }
    }
}

std::size_t plain_find(const ByteSet &set, const unsigned char *s, std::size_t from, std::size_t to) {
    while (from < to && !set.has(s[from]))
        ++from;
    return from;
}

// Random sets of one to six runs, and subjects of every length up to 50 with
// a member at each place or nowhere: the set's and the ranges' searches
// against a search a byte at a time.
TEST(ByteSet, SearchesAgreeWithAPlainScan) {
    std::mt19937 rng(20261224);
    for (int round = 0, rounds = scaled(150); round < rounds; ++round) {
        ByteSet set{};
        const unsigned runs = 1 + rng() % 6;
        for (unsigned r = 0; r < runs; ++r) {
            const unsigned low = static_cast<unsigned>(rng() % 256);
            const unsigned high = std::min(255u, low + static_cast<unsigned>(rng() % (round % 2 == 0 ? 4 : 40)));
            set.add_range(low, high);
        }
        std::vector<unsigned char> members, others;
        for (unsigned b = 0; b < 256; ++b)
            (set.has(static_cast<unsigned char>(b)) ? members : others).push_back(static_cast<unsigned char>(b));
        if (others.empty())
            continue;
        ByteRanges ranges;
        const bool ranged = ranges.assign(set);
        EXPECT_EQ(ranged, plain_runs(set).size() <= ByteRanges::kMaxRanges);
        for (std::size_t n = 0; n <= 50; ++n) {
            for (std::size_t hit = 0; hit <= n; ++hit) { // hit == n: no member
                std::string text(n, '\0');
                for (char &c : text)
                    c = static_cast<char>(others[rng() % others.size()]);
                if (hit < n)
                    text[hit] = static_cast<char>(members[rng() % members.size()]);
                if (hit + 3 < n && rng() % 2 == 0)
                    text[hit + 3] = static_cast<char>(members[rng() % members.size()]);
                const HeapBytes subject(text);
                const auto *s = reinterpret_cast<const unsigned char *>(subject.data());
                SCOPED_TRACE("length " + std::to_string(n) + " member at " + std::to_string(hit));
                EXPECT_EQ(set.find_first(s, 0, n), hit);
                for (std::size_t from = 1; from <= n; ++from)
                    ASSERT_EQ(set.find_first(s, from, n), plain_find(set, s, from, n)) << "from " << from;
                if (!ranged)
                    continue;
                for (unsigned b = 0; b < 256; ++b)
                    ASSERT_EQ(ranges.has(static_cast<unsigned char>(b)), set.has(static_cast<unsigned char>(b)));
                EXPECT_EQ(ranges.find_first(s, 0, n), hit);
                for (std::size_t from = 1; from <= n; ++from)
                    ASSERT_EQ(ranges.find_first(s, from, n), plain_find(set, s, from, n)) << "from " << from;
                EXPECT_EQ(ranges.any_in(s, n), hit < n);
            }
        }
    }
}

TEST(ByteRanges, AddedRangesAndTheLimit) {
    ByteRanges ranges;
    EXPECT_FALSE(ranges.any_in(reinterpret_cast<const unsigned char *>("0123456789abcdef0123"), 20));
    EXPECT_TRUE(ranges.add('0', '9'));
    EXPECT_TRUE(ranges.add('x', 'x'));
    EXPECT_TRUE(ranges.add(0xF0, 0xFF));
    EXPECT_TRUE(ranges.add(0, 0));
    EXPECT_FALSE(ranges.add('a', 'a'));
    const HeapBytes none("abcdefghijklmnopqrstuvwyz_ABC");
    EXPECT_FALSE(ranges.any_in(reinterpret_cast<const unsigned char *>(none.data()), none.size()));
    const std::string with_nul("abcdefghijklmnopq\0rst", 21);
    const HeapBytes nul(with_nul);
    EXPECT_TRUE(ranges.any_in(reinterpret_cast<const unsigned char *>(nul.data()), nul.size()));
    const HeapBytes high("abcdefghijklmnopqrstuvw\xf5");
    EXPECT_TRUE(ranges.any_in(reinterpret_cast<const unsigned char *>(high.data()), high.size()));
    EXPECT_EQ(ranges.find_first(reinterpret_cast<const unsigned char *>(high.data()), 0, high.size()), 23u);
}

} // namespace
