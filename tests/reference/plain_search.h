// What the searches behind the matcher are checked against: the leftmost
// place of a segment found by trying every place, and the two-way search
// held to it on a list of texts. Every text and needle is an exact-size copy,
// so a read past either shows under AddressSanitizer.
#ifndef STRMATCH_TESTS_PLAIN_SEARCH_H
#define STRMATCH_TESTS_PLAIN_SEARCH_H

#include "heap_string.h"
#include "plain/two_way.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace plain_search {

using strmatch_detail::byte;

inline const byte *bytes_of(const HeapBytes &s) { return reinterpret_cast<const byte *>(s.data()); }

// The leftmost place where seg matches text, '?' taking any byte.
template <class Fold> std::size_t plain_find(std::string_view text, std::string_view seg) {
    for (std::size_t j = 0; j + seg.size() <= text.size(); ++j) {
        std::size_t i = 0;
        while (i < seg.size() &&
               (seg[i] == '?' || Fold::same(static_cast<byte>(text[j + i]), static_cast<byte>(seg[i]))))
            ++i;
        if (i == seg.size())
            return j;
    }
    return strmatch_detail::npos;
}

template <class Fold> void expect_two_way_finds(const std::string &needle, const std::vector<std::string> &texts) {
    const HeapBytes x(needle);
    const strmatch_detail::TwoWay<Fold> search(bytes_of(x), x.size());
    for (const std::string &text : texts) {
        const HeapBytes y(text);
        ASSERT_EQ(search.find(bytes_of(y), y.size()), plain_find<Fold>(text, needle))
            << "needle '" << needle << "' in '" << text << "'";
    }
}

} // namespace plain_search

#endif
