// Every allocation of the engines that build (pattern sets, ignore files)
// goes through here: malloc's family, since the library links into C
// programs without the C++ runtime, and one place where a test build
// (STRMATCH_COUNT_WORK, see core/work_count.h) can make the k-th allocation
// from now fail, so that the tests reach every path that runs out of
// memory. In every other build it is realloc itself.
#ifndef STRMATCH_CORE_ALLOCATE_H
#define STRMATCH_CORE_ALLOCATE_H

#include <cstddef>
#include <cstdlib>

namespace strmatch_detail {

#ifdef STRMATCH_COUNT_WORK
// How many allocations succeed before one fails (once; then the count is
// -1 again and none fails). Per thread, as the work counters.
inline thread_local long allocations_before_failure = -1;
#endif

// realloc(p, size), or null as when out of memory.
inline void *reallocate(void *p, std::size_t size) {
#ifdef STRMATCH_COUNT_WORK
    if (allocations_before_failure >= 0 && allocations_before_failure-- == 0)
        return nullptr;
#endif
    return std::realloc(p, size);
}

} // namespace strmatch_detail

#endif
