// A growable array of plain values for the tools, which link nothing but the
// C library: malloc and realloc, and a failure as a return value.
#ifndef STRMATCH_TOOL_GROW_H
#define STRMATCH_TOOL_GROW_H

#include <cstddef>
#include <cstdlib>
#include <type_traits>

template <class T> struct Grow {
    static_assert(std::is_trivially_copyable<T>::value, "a grown array moves its elements with realloc");
    T *data = nullptr;
    std::size_t size = 0;
    std::size_t capacity = 0;

    Grow() = default;
    Grow(const Grow &) = delete;
    Grow &operator=(const Grow &) = delete;
    ~Grow() { std::free(data); }

    bool push(const T &value) {
        if (size == capacity) {
            const std::size_t wanted = capacity < 16 ? 16 : capacity * 2;
            void *grown = std::realloc(data, wanted * sizeof(T));
            if (grown == nullptr)
                return false;
            data = static_cast<T *>(grown);
            capacity = wanted;
        }
        data[size++] = value;
        return true;
    }
};

#endif
