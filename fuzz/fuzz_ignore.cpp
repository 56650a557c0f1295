// libFuzzer target for the ignore engine. An input is read as:
//   byte 0: bit 0 core.ignorecase, bit 1 the path is a folder, bit 2 the
//           path is put below the folder "d";
//   byte 1: the length L of the path, taken from the input's end;
//   between them the rule text, split at its first 0x02 byte into the text
//   of a file at the top and that of a file in the folder "d".
// Every verdict (the walk's and the path's own match, with the deciding
// rule) is checked against the plain reference of git's rules in tests/, on
// inputs short enough for its backtracking walk and paths that git could be
// asked about (no empty component); the others only have to give a
// verdict. The strings are exact-size heap copies, so a read past a
// length is reported.

#include "heap_string.h"
#include "reference/ignore_reference.h"
#include <strmatch/ignore.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// The reference walks every '*' by backtracking: keep it to short inputs.
constexpr std::size_t kReferenceText = 300;
constexpr std::size_t kReferencePath = 64;

void check(bool ok) {
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 2)
        return 0;
    const bool icase = data[0] & 1, is_dir = (data[0] & 2) != 0, below = (data[0] & 4) != 0;
    const std::string rest(reinterpret_cast<const char *>(data) + 2, size - 2);
    const std::size_t path_len = data[1] < rest.size() ? data[1] : rest.size();
    std::string path = rest.substr(rest.size() - path_len);
    if (below)
        path = "d/" + path;
    const std::string text = rest.substr(0, rest.size() - path_len);
    const std::size_t split = text.find('\x02');
    const std::string top = text.substr(0, split);
    const std::string in_d = split == std::string::npos ? std::string() : text.substr(split + 1);

    strmatch_ignore *ig = strmatch_ignore_new(icase ? STRMATCH_ICASE : 0u);
    check(ig != nullptr);
    const HeapBytes t1(top), t2(in_d), base("d");
    const int n1 = strmatch_ignore_add(ig, nullptr, 0, t1.data(), t1.size());
    const int n2 = strmatch_ignore_add(ig, base.data(), base.size(), t2.data(), t2.size());
    check(n1 >= 0 && n2 >= 0 && strmatch_ignore_build(ig) == 0);
    const HeapBytes p(path);
    int rule = -2, own_rule = -2;
    const int verdict = strmatch_ignore_verdict(ig, p.data(), p.size(), is_dir, &rule);
    const int own = strmatch_ignore_match(ig, p.data(), p.size(), is_dir, &own_rule);
    check(verdict >= 0 && verdict <= 2 && own >= 0 && own <= 2);
    check(strmatch_ignore_path(ig, p.data(), p.size(), is_dir) == (verdict == STRMATCH_IGNORE_EXCLUDED));
    // git never asks about a path with an empty component: the engine need
    // only answer, not agree
    const bool sane =
        !path.empty() && path.front() != '/' && path.back() != '/' && path.find("//") == std::string::npos;
    if (sane && text.size() <= kReferenceText && path.size() <= kReferencePath) {
        ignore_reference::Ignore ref(icase);
        check(ref.add("", top) == n1 && ref.add("d", in_d) == n2);
        const ignore_reference::Rule *want = nullptr;
        check(ref.verdict(path, is_dir, &want) == verdict);
        check(rule == (want == nullptr ? -1 : want->number));
        check(ref.match(path, is_dir, &want) == own);
        check(own_rule == (want == nullptr ? -1 : want->number));
    }
    strmatch_ignore_free(ig);
    return 0;
}
