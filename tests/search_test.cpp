// The linear-time segment searches on their own, against a plain search.
// The match only hands a text to the two-way or the bit-parallel search once
// the byte filter has stopped paying, so the tests through the public calls
// reach few of their cases: here they meet every short needle of a small
// alphabet, almost periodic needles, matches at both ends of the text and
// texts that a needle exactly fills. Every text and needle is an exact-size
// heap copy, so under the sanitizers a read past either end is reported.
#include "core/first_byte.h"
#include "heap_string.h"
#include "plain/search.h"
#include "plain/two_way.h"
#include "reference/plain_search.h"
#include "scale.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using strmatch_detail::AsciiFold;
using strmatch_detail::byte;
using strmatch_detail::ExactFold;
using strmatch_detail::npos;

using plain_search::bytes_of;
using plain_search::expect_two_way_finds;
using plain_search::plain_find;

std::vector<std::string> all_strings(const std::string &alphabet, std::size_t min_len, std::size_t max_len) {
    std::vector<std::string> out;
    std::vector<std::string> level{""};
    for (std::size_t len = 0; len <= max_len; ++len) {
        if (len >= min_len)
            out.insert(out.end(), level.begin(), level.end());
        std::vector<std::string> longer;
        for (const std::string &s : level)
            for (char c : alphabet)
                longer.push_back(s + c);
        level.swap(longer);
    }
    return out;
}

std::string random_string(const std::string &alphabet, std::size_t len, std::mt19937 &rng) {
    std::string s;
    for (std::size_t i = 0; i < len; ++i)
        s += alphabet[rng() % alphabet.size()];
    return s;
}

// Texts around a needle: the needle alone, at the start, at the end, after
// a near miss, and random texts over the same alphabet.
std::vector<std::string> texts_for(const std::string &needle, const std::string &alphabet, std::mt19937 &rng) {
    std::string near_miss = needle;
    near_miss.back() = needle.back() == alphabet[0] ? alphabet[1] : alphabet[0];
    std::vector<std::string> texts{needle,
                                   needle + random_string(alphabet, 3, rng),
                                   random_string(alphabet, 3, rng) + needle,
                                   near_miss + needle,
                                   needle.substr(1) + needle,
                                   needle.substr(0, needle.size() - 1)};
    for (int i = 0; i < 24; ++i)
        texts.push_back(random_string(alphabet, rng() % (2 * needle.size() + 8), rng));
    return texts;
}

TEST(TwoWay, EveryShortBinaryNeedle) {
    const std::vector<std::string> texts = all_strings("ab", 0, 10);
    for (const std::string &needle : all_strings("ab", 1, 8))
        expect_two_way_finds<ExactFold>(needle, texts);
}

// A period repeated with one byte changed: the needles whose periodicity
// test is closest to going wrong, in texts made of the same period.
TEST(TwoWay, AlmostPeriodicNeedles) {
    std::mt19937 rng(6);
    for (int round = 0; round < scaled(400); ++round) {
        const std::string period = random_string("ab", 1 + rng() % 4, rng);
        std::string needle;
        while (needle.size() < 9 + rng() % 24)
            needle += period;
        std::string changed = needle;
        const std::size_t at = rng() % changed.size();
        changed[at] = changed[at] == 'a' ? 'b' : 'a';
        std::string text;
        while (text.size() < 3 * needle.size())
            text += period;
        std::vector<std::string> texts = texts_for(needle, "ab", rng);
        texts.push_back(text);
        texts.push_back(text + changed);
        texts.push_back(changed + text.substr(0, needle.size()));
        texts.push_back(text.substr(0, rng() % text.size()) + needle);
        expect_two_way_finds<ExactFold>(needle, texts);
        expect_two_way_finds<ExactFold>(changed, texts);
    }
}

// Folded: letters pair with their other case, the bytes next to the letter
// ranges ('@' '[' '`' '{') pair with nothing.
TEST(TwoWay, FoldedNeedlesAmongTheLetterRangesNeighbours) {
    std::mt19937 rng(7);
    const std::string alphabet = "aAbB[{@`";
    for (const std::string &needle : all_strings("aB[`", 1, 6)) {
        std::vector<std::string> texts = texts_for(needle, alphabet, rng);
        std::string flipped = needle;
        for (char &c : flipped)
            if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z' && rng() % 2 == 0)
                c = static_cast<char>(c ^ 0x20);
        texts.push_back(flipped);
        texts.push_back(random_string(alphabet, 5, rng) + flipped);
        expect_two_way_finds<AsciiFold>(needle, texts);
    }
}

// A segment with '?' of every length up to the state's 64 bits: random
// segments, and texts holding them with the '?' filled in and the cases
// flipped, at the start, at the end and in between.
template <class Fold> void check_bit_parallel(const std::string &seg_alphabet, const std::string &text_alphabet) {
    std::mt19937 rng(8);
    for (std::size_t m = 1; m <= 64; ++m) {
        for (int round = 0; round < scaled(12); ++round) {
            const std::string seg = random_string(seg_alphabet, m, rng);
            std::string filled = seg;
            for (char &c : filled) {
                if (c == '?')
                    c = text_alphabet[rng() % text_alphabet.size()];
                else if (Fold::kFolds && (c | 0x20) >= 'a' && (c | 0x20) <= 'z' && rng() % 2 == 0)
                    c = static_cast<char>(c ^ 0x20);
            }
            const std::string before = random_string(text_alphabet, rng() % 8, rng);
            std::vector<std::string> texts{filled,           before + filled,
                                           filled + before,  before + filled + before,
                                           filled.substr(1), filled.substr(0, m - 1) + before};
            for (int i = 0; i < 8; ++i)
                texts.push_back(random_string(text_alphabet, rng() % (2 * m + 8), rng));
            const HeapBytes s(seg);
            for (const std::string &text : texts) {
                const HeapBytes t(text);
                ASSERT_EQ(strmatch_detail::find_bit_parallel<Fold>(bytes_of(t), t.size(), bytes_of(s), m),
                          plain_find<Fold>(text, seg))
                    << "segment '" << seg << "' in '" << text << "'";
            }
        }
    }
}

// The texts hold 0xFF too, the last entry of the mask table.
TEST(BitParallel, ExactSegmentsUpTo64Bytes) { check_bit_parallel<ExactFold>("ab?", "ab*\xff"); }

TEST(BitParallel, FoldedSegmentsAmongTheLetterRangesNeighbours) {
    check_bit_parallel<AsciiFold>("aAzZ@`[{?", "aAzZ@`[{*\xff");
}

// The block scans for one byte (core/first_byte.h) at every length up to a
// few blocks, with the byte at every place, twice, or nowhere, on exact-size
// copies: the first and the last place, as a byte loop finds them.
TEST(ByteScans, FirstAndLastPlaceAtEveryLengthAndPlace) {
    for (std::size_t n = 0; n <= 100; ++n) {
        std::vector<std::string> texts{std::string(n, 'a')};
        for (std::size_t at = 0; at < n; ++at) {
            std::string one(n, 'a');
            one[at] = '/';
            texts.push_back(one);
            std::string two = one;
            two[n - 1 - (at / 2)] = '/';
            texts.push_back(two);
        }
        for (const std::string &t : texts) {
            const HeapBytes text(t);
            const std::size_t first = t.find('/');
            const std::size_t last = t.rfind('/');
            EXPECT_EQ(strmatch_detail::first_byte(bytes_of(text), n, '/'), first == std::string::npos ? n : first) << t;
            EXPECT_EQ(strmatch_detail::last_byte(bytes_of(text), n, '/'), last == std::string::npos ? npos : last) << t;
        }
    }
}

} // namespace
