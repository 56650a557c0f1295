// An ignore object that runs out of memory while it reads and builds: every
// allocation of adding and building made to fail in turn (core/allocate.h,
// in the matcher built with its work counters on). The call that meets the
// failure reports it (-1), the object stays as it was (nothing leaks: the
// sanitizer build's leak checker sees the rest), and once memory is back
// the same object builds and answers as one that never ran short.
#include <strmatch/ignore.h>

#include "core/allocate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using strmatch_detail::allocations_before_failure;

struct FileText {
    std::string base, text;
};

// Files at three bases (two that fold together under ICASE), with a rule
// of every kind the build files apart: names, anchored rules of one, two
// and three components, rules with "**", a small bracket written out, and
// enough names that the buffers grow through a few reallocations.
std::vector<FileText> files() {
    std::string many;
    for (int i = 0; i < 10; ++i)
        many += "n" + std::to_string(i) + "\n*.e" + std::to_string(i) + "\n";
    return {{"", "*.o\n/top\nsrc/*.c\na/b/c\nx/**/y\n*.py[co]\n!keep.o\nlog/\n" + many},
            {"a", "!*.o\nb/*.h\n**/q\n"},
            {"a/b", "c\n/d/e\n"},
            {"A/B", "!c\n"},
            {"", "!top\n"}};
}

const char *const kPaths[] = {"x.o",   "keep.o",  "top", "src/m.c", "a/b/c",   "x/m/y", "m.pyc", "log",
                              "a/x.o", "a/b/x.h", "a/q", "a/b/c",   "a/b/d/e", "n7",    "z.e7",  "A/B/c"};

std::vector<int> verdicts(const strmatch_ignore *ig) {
    std::vector<int> out;
    for (const std::string p : kPaths)
        for (const int is_dir : {0, 1}) {
            int rule = -2;
            out.push_back(strmatch_ignore_verdict(ig, p.data(), p.size(), is_dir, &rule));
            out.push_back(rule);
        }
    return out;
}

// Whether the armed failure happened (and so is disarmed).
bool failed() { return allocations_before_failure == -1; }

strmatch_ignore *build(const std::vector<FileText> &list, bool icase) {
    strmatch_ignore *ig = strmatch_ignore_new(icase ? STRMATCH_ICASE : 0u);
    for (const FileText &f : list)
        EXPECT_GE(strmatch_ignore_add(ig, f.base.data(), f.base.size(), f.text.data(), f.text.size()), 0);
    EXPECT_EQ(strmatch_ignore_build(ig), 0);
    return ig;
}

TEST(IgnoreAllocation, EveryFailureOfAddAndBuildIsReportedAndRecovered) {
    const std::vector<FileText> list = files();
    for (const bool icase : {false, true}) {
        strmatch_ignore *plain = build(list, icase);
        const std::vector<int> want = verdicts(plain);
        strmatch_ignore_free(plain);
        bool reached_the_end = false;
        long k = 0;
        for (; !reached_the_end; ++k) {
            SCOPED_TRACE("allocation " + std::to_string(k) + " fails" + (icase ? ", icase" : ""));
            strmatch_ignore *ig = strmatch_ignore_new(icase ? STRMATCH_ICASE : 0u);
            ASSERT_NE(ig, nullptr);
            allocations_before_failure = k;
            for (const FileText &f : list) {
                int read = strmatch_ignore_add(ig, f.base.data(), f.base.size(), f.text.data(), f.text.size());
                if (read == -1) {
                    EXPECT_TRUE(failed());
                    read = strmatch_ignore_add(ig, f.base.data(), f.base.size(), f.text.data(), f.text.size());
                }
                EXPECT_GT(read, 0);
            }
            if (strmatch_ignore_build(ig) != 0) {
                EXPECT_TRUE(failed());
                EXPECT_EQ(strmatch_ignore_path(ig, "x.o", 3, 0), -1); // still unbuilt
                EXPECT_EQ(strmatch_ignore_build(ig), 0);
            } else {
                reached_the_end = !failed(); // every allocation made, none failed
                allocations_before_failure = -1;
            }
            EXPECT_EQ(verdicts(ig), want);
            strmatch_ignore_free(ig);
        }
        EXPECT_GT(k, 50) << k; // the object allocated, and each allocation failed once
    }
}

} // namespace
