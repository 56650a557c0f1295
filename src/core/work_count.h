// Work counters for the tests that check how the cost grows with the input:
// how often a step whose count must stay linear ran (a bracket read, a
// candidate matched by a set). Only a build with STRMATCH_COUNT_WORK defined
// counts (the tests build one); in every other build the macro is empty and
// nothing is kept, so the counters cost the library nothing.
#ifndef STRMATCH_CORE_WORK_COUNT_H
#define STRMATCH_CORE_WORK_COUNT_H

namespace strmatch_detail {
enum class Work {
    bracket_read,     // a step of a bracket reading: a member, or a byte of a name in one
    candidate_match,  // a pattern of a set matched against the subject
    word_search_byte, // a subject byte read by a set's multi-string search
    brace_element,    // a pattern element met by a sweep of the braces' automaton
    kinds             // the number of kinds, not a kind
};
} // namespace strmatch_detail

#ifdef STRMATCH_COUNT_WORK
namespace strmatch_detail {
// Per thread, so that tests on several threads count their own work.
inline thread_local unsigned long long work_counts[static_cast<int>(Work::kinds)];
inline unsigned long long work_count(Work kind) { return work_counts[static_cast<int>(kind)]; }
inline void reset_work_counts() {
    for (unsigned long long &count : work_counts)
        count = 0;
}
} // namespace strmatch_detail
#define STRMATCH_COUNT_WORK_DONE(kind) (++::strmatch_detail::work_counts[static_cast<int>(kind)])
#else
#define STRMATCH_COUNT_WORK_DONE(kind) ((void)0)
#endif

#endif
