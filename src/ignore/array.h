// A growable array of plain values for the ignore engine. The library links
// into C programs without the C++ runtime, so it allocates with malloc and
// reports a failure by its return value instead of throwing. (The pattern
// set has its own of the same kind; the folders do not include each other.)
#ifndef STRMATCH_IGNORE_ARRAY_H
#define STRMATCH_IGNORE_ARRAY_H

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace strmatch_ignore_detail {

template <class T> class Array {
    static_assert(std::is_trivially_copyable<T>::value, "an array moves its elements with memcpy");

  public:
    Array() = default;
    Array(const Array &) = delete;
    Array &operator=(const Array &) = delete;
    ~Array() { std::free(data_); }

    T *data() { return data_; }
    const T *data() const { return data_; }
    std::size_t size() const { return size_; }
    T &operator[](std::size_t i) { return data_[i]; }
    const T &operator[](std::size_t i) const { return data_[i]; }

    // Room for `wanted` elements in all, doubling so that appends are
    // amortised O(1). False when out of memory; the array is unchanged.
    bool reserve(std::size_t wanted) {
        if (wanted <= capacity_)
            return true;
        constexpr std::size_t kMost = static_cast<std::size_t>(-1) / sizeof(T) / 2;
        if (wanted > kMost)
            return false;
        std::size_t capacity = capacity_ < 8 ? 8 : capacity_;
        while (capacity < wanted)
            capacity *= 2;
        void *grown = std::realloc(data_, capacity * sizeof(T));
        if (grown == nullptr)
            return false;
        data_ = static_cast<T *>(grown);
        capacity_ = capacity;
        return true;
    }

    bool push(const T &value) {
        if (!reserve(size_ + 1))
            return false;
        data_[size_++] = value;
        return true;
    }

    bool append(const T *values, std::size_t count) {
        if (!reserve(size_ + count))
            return false;
        if (count != 0)
            std::memcpy(data_ + size_, values, count * sizeof(T));
        size_ += count;
        return true;
    }

    // Keeps the first `count` elements (to undo a failed append).
    void truncate(std::size_t count) {
        if (count < size_)
            size_ = count;
    }

  private:
    T *data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

} // namespace strmatch_ignore_detail

#endif
