// The matcher's faster paths, each at the inputs where a slip in it would
// show: a wrong answer in any build, or a read outside the caller's bytes,
// which the sanitizer build reports. Every subject and pattern is an
// exact-size heap copy, and each case runs through every entry point and,
// for the searches, through the internal search itself, against the table
// reference or a plain search.
#include "heap_string.h"
#include "plain/search.h"
#include "plain/two_way.h"
#include "reference/plain_search.h"
#include "reference/table_reference.h"
#include "scale.h"
#include <strmatch/match.h>
#include <strmatch/match.hpp>

#include <gtest/gtest.h>

#include <set>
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

// Every entry point, exact and folded, on one subject and pattern. The
// compiled forms are made from the exact-size copy of the pattern, so that
// compiling reads nothing past it either.
void expect_every_entry_point(const std::string &subject, const std::string &pattern) {
    const HeapBytes s(subject);
    const HeapBytes p(pattern);
    const HeapString ts(subject);
    const HeapString tp(pattern);
    const int exact = table::strmatch(subject, pattern);
    const int folded = table::strmatchi(subject, pattern);
    strmatch_pattern compiled_exact;
    strmatch_pattern compiled_folded;
    ASSERT_EQ(strmatch_compile(&compiled_exact, p.data(), p.size(), 0), 0);
    ASSERT_EQ(strmatch_compile(&compiled_folded, p.data(), p.size(), STRMATCH_ICASE), 0);
    const bool has_nul = subject.find('\0') != std::string::npos || pattern.find('\0') != std::string::npos;
    const std::string where = "subject '" + subject + "' pattern '" + pattern + "'";
    EXPECT_EQ(strnmatch(s.data(), s.size(), p.data(), p.size()), exact) << "strnmatch, " << where;
    EXPECT_EQ(strnmatchi(s.data(), s.size(), p.data(), p.size()), folded) << "strnmatchi, " << where;
    EXPECT_EQ(strmatch_exec(&compiled_exact, s.data(), s.size()), exact) << "strmatch_exec, " << where;
    EXPECT_EQ(strmatch_exec(&compiled_folded, s.data(), s.size()), folded) << "strmatch_exec ICASE, " << where;
    EXPECT_EQ(wildcard::pattern(p.view())(s.view()), exact == 1) << "wildcard::pattern, " << where;
    EXPECT_EQ(wildcard::pattern(p.view(), true)(s.view()), folded == 1) << "wildcard::pattern icase, " << where;
    if (!has_nul) {
        EXPECT_EQ(strmatch(ts.get(), tp.get()), exact) << "strmatch, " << where;
        EXPECT_EQ(strmatchi(ts.get(), tp.get()), folded) << "strmatchi, " << where;
    }
}

bool is_letter(int c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }

// The bit-parallel search keeps one mask per byte value; under folding a
// letter sets its bit in the masks of both its cases, and in no other. Every
// byte of the segment against every byte of the text, at the segment's first
// and last bit, shows a mask set on the wrong byte or missing.
template <class Fold> void expect_bit_parallel_masks() {
    for (int c = 0; c < 256; ++c) {
        const std::string literal(1, static_cast<char>(c));
        if (c == '?')
            continue;
        for (const std::string &seg : {literal + "?", "?" + std::string(62, '?') + literal}) {
            const HeapBytes s(seg);
            for (int t = 0; t < 256; ++t) {
                const std::string text = std::string(seg.size() - 1, 'x') + static_cast<char>(t) + "y";
                const HeapBytes y(text);
                const std::size_t want = plain_find<Fold>(text, seg);
                ASSERT_EQ(strmatch_detail::find_bit_parallel<Fold>(bytes_of(y), y.size(), bytes_of(s), s.size()), want)
                    << "segment byte " << c << ", text byte " << t << ", segment length " << seg.size();
            }
        }
    }
}

TEST(BitParallelMasks, EveryByteAgainstEveryByte) {
    expect_bit_parallel_masks<ExactFold>();
    expect_bit_parallel_masks<AsciiFold>();
}

std::string other_case(std::string s) {
    for (char &c : s)
        if (is_letter(static_cast<byte>(c)))
            c = static_cast<char>(c ^ 0x20);
    return s;
}

// Through the entry points: a segment of two alternating bytes with '?' in
// places and one byte out of turn, in a subject that alternates the same
// two. The filter passes at every other place and the compare fails there,
// so the search soon hands the rest of the text to the bit-parallel search,
// which must find the segment, in either case, at the end. The pairs are
// every letter with the next byte, in both cases: each letter range's
// neighbours too.
TEST(BitParallelMasks, HandedOverFromTheFilterForEveryLetter) {
    for (int c = '@'; c <= '{'; ++c) {
        std::string seg;
        for (std::size_t i = 0; i < 20; ++i)
            seg += static_cast<char>(i % 2 == 0 ? c : c + 1);
        seg[9] = static_cast<char>(c);
        std::string planted = seg;
        planted[3] = planted[7] = planted[15] = '?';
        const std::string pattern_seg = planted;
        planted[3] = planted[7] = planted[15] = 'x';
        std::string filler;
        for (std::size_t i = 0; i < 100; ++i)
            filler += seg.substr(0, 2);
        for (const std::string &end : {planted, other_case(planted), std::string()}) {
            for (const std::string &subject : {filler + end, other_case(filler) + end}) {
                expect_every_entry_point(subject, "*" + pattern_seg + "*");
                expect_every_entry_point(subject, "?*" + pattern_seg);
            }
        }
    }
}

// Literal pieces of a block (64 bytes) and more are compared a vector at a
// time, the pattern's '?' masked out. A subject that holds a '?' or '*'
// where the pattern has a literal must not match: the mask comes from the
// pattern, never from the subject.
TEST(LongPieces, WildcardBytesInTheSubjectStayBytes) {
    for (std::size_t len : {64, 65, 95, 96, 127, 128, 129, 191, 200}) {
        std::string literal;
        for (std::size_t i = 0; i < len; ++i)
            literal += "abcdefghij"[i % 10];
        const std::set<std::size_t> places{0, 1, 15, 16, 31, 32, 33, 63, 64, len / 2, len - 2, len - 1};
        for (const std::size_t at : places) {
            if (at >= len)
                continue;
            std::string mixed = literal; // a '?' of the pattern elsewhere
            mixed[at == 0 ? len - 1 : 0] = '?';
            for (const char wildcard : {'?', '*'}) {
                std::string subject = literal;
                subject[at] = wildcard;
                for (const std::string &piece : {literal, mixed}) {
                    for (const std::string &pattern :
                         {piece, piece + "*", "*" + piece, piece + "*" + piece, "x*" + piece + "*", "*" + piece + "*"})
                        expect_every_entry_point(subject, pattern);
                    expect_every_entry_point(subject + subject, piece + "*" + piece);
                }
            }
        }
    }
}

// Pieces of '?' only are length checks: nothing of them is read, neither
// while compiling nor while matching. Patterns end on them, so a read past
// one lands outside the pattern's copy.
TEST(WildcardPieces, EveryLengthUpTo70) {
    for (std::size_t k = 0; k <= 70; ++k) {
        const std::string q(k, '?');
        const std::string patterns[] = {q, "*" + q, q + "*", q + "*" + q, "a*" + q, q + "*a", "*" + q + "*"};
        for (const std::string &pattern : patterns)
            for (const std::size_t n : {k == 0 ? 0 : k - 1, k, k + 1, 2 * k + 1})
                expect_every_entry_point(std::string(n, 'a'), pattern);
    }
}

// Short segments in short subjects are filtered a vector, a word or a byte at
// a time, depending on how many bytes the subject holds past the filter's
// reach, and the last block is moved back to end with the subject. Every
// subject length from 0 to 70, for each segment width up to the short
// limit and one past it, with the filter's bytes at the segment's ends or
// inside it ('?' around them), or none ('?' only: it fits at the first
// place), the segment at the start, the end, the middle or nowhere.
std::vector<std::string> short_segments(std::size_t width) {
    const std::string letters = std::string("bcdefghijk").substr(0, width);
    std::vector<std::string> segments{letters, std::string(width, '?')};
    if (width >= 2) {
        segments.push_back("?" + letters.substr(1));
        segments.push_back(letters.substr(0, width - 1) + "?");
    }
    if (width >= 3)
        segments.push_back(letters.front() + std::string(width - 2, '?') + letters.back());
    if (width >= 4)
        segments.push_back("?" + letters.substr(1, width - 2) + "?");
    return segments;
}

std::string filled_in(std::string seg) {
    for (char &c : seg)
        if (c == '?')
            c = 'q';
    return seg;
}

TEST(ShortSegments, EverySubjectLengthUpTo70) {
    for (std::size_t width = 1; width <= strmatch_detail::kShortSegment + 1; ++width) {
        for (const std::string &seg : short_segments(width)) {
            const HeapBytes s(seg);
            const std::string planted = filled_in(seg);
            for (std::size_t n = 0; n <= 70; ++n) {
                std::set<std::size_t> places{n + 1}; // beyond the subject: not planted
                if (n >= width)
                    places.insert({0, (n - width) / 2, n - width});
                for (const std::size_t at : places) {
                    std::string subject(n, 'a');
                    if (at + width <= n)
                        subject.replace(at, width, at % 2 == 0 ? planted : other_case(planted));
                    const HeapBytes y(subject);
                    ASSERT_EQ(strmatch_detail::find_segment<ExactFold>(bytes_of(y), y.size(), bytes_of(s), s.size()),
                              plain_find<ExactFold>(subject, seg))
                        << "segment '" << seg << "' in '" << subject << "'";
                    ASSERT_EQ(strmatch_detail::find_segment<AsciiFold>(bytes_of(y), y.size(), bytes_of(s), s.size()),
                              plain_find<AsciiFold>(subject, seg))
                        << "segment '" << seg << "' in '" << subject << "'";
                    expect_every_entry_point(subject, "*" + seg + "*");
                    if (n % 5 == 0)
                        expect_every_entry_point(subject, "a*" + seg + "*a");
                }
            }
        }
    }
}

// Periodic needles, where the two-way search remembers how much of the
// needle already matched, and the same with their last byte changed (no
// longer periodic), at every text length from the needle's up to two blocks
// more, each flush with the text's end, at its start, or off in a byte.
TEST(PeriodicNeedles, EveryTextLengthAroundTheBlocks) {
    const char *const periods[] = {"a", "ab", "aab", "abaab"};
    const std::size_t lengths[] = {9, 15, 16, 17, 31, 32, 33, 63, 64, 65};
    for (const char *period : periods) {
        const std::string unit(period);
        for (const std::size_t m : lengths) {
            std::string needle;
            while (needle.size() < m)
                needle += unit;
            needle.resize(m);
            std::string off = needle;
            off.back() = off.back() == 'a' ? 'b' : 'a';
            for (std::size_t n = m; n <= m + 66; n += test_scale()) {
                std::string lead;
                while (lead.size() < n - m)
                    lead += unit;
                lead.resize(n - m);
                const std::vector<std::string> texts{lead + needle, lead + off, needle + lead, off + lead};
                for (const std::string &x : {needle, off}) {
                    expect_two_way_finds<ExactFold>(x, texts);
                    expect_two_way_finds<AsciiFold>(x, texts);
                }
                if (n % 4 == 0)
                    for (const std::string &text : texts)
                        expect_every_entry_point(text, "*" + needle);
            }
        }
    }
}

} // namespace
