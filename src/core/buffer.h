// A growable array of plain values for the engines that build (pattern
// sets, ignore files). The library links into C programs without the C++
// runtime, so it allocates with malloc's family (core/allocate.h) and
// reports a failure by its return value instead of throwing.
#ifndef STRMATCH_CORE_BUFFER_H
#define STRMATCH_CORE_BUFFER_H

#include "core/allocate.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace strmatch_detail {

template <class T> class Buffer {
    static_assert(std::is_trivially_copyable<T>::value, "a buffer moves its elements with memcpy");

  public:
    Buffer() = default;
    Buffer(const Buffer &) = delete;
    Buffer &operator=(const Buffer &) = delete;
    ~Buffer() { std::free(data_); }

    T *data() { return data_; }
    const T *data() const { return data_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T &operator[](std::size_t i) { return data_[i]; }
    const T &operator[](std::size_t i) const { return data_[i]; }
    T *begin() { return data_; }
    T *end() { return data_ + size_; }
    const T *begin() const { return data_; }
    const T *end() const { return data_ + size_; }

    // Room for `wanted` elements in all, doubling so that appends are
    // amortised O(1). False when out of memory; the buffer is unchanged.
    bool reserve(std::size_t wanted) {
        if (wanted <= capacity_)
            return true;
        constexpr std::size_t kMost = static_cast<std::size_t>(-1) / sizeof(T) / 2;
        if (wanted > kMost)
            return false;
        std::size_t capacity = capacity_ < 8 ? 8 : capacity_;
        while (capacity < wanted)
            capacity *= 2;
        void *grown = reallocate(data_, capacity * sizeof(T));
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

    // `count` elements, each a copy of `value`.
    bool assign(std::size_t count, const T &value) {
        if (!reserve(count))
            return false;
        for (std::size_t i = 0; i < count; ++i)
            data_[i] = value;
        size_ = count;
        return true;
    }

    // Keeps the first `count` elements; never shrinks the storage.
    void truncate(std::size_t count) {
        if (count < size_)
            size_ = count;
    }

    // Gives back the room beyond the elements, for a buffer that is done
    // growing; when the allocator cannot, the buffer stays as it was, whole.
    void shrink_to_fit() {
        if (size_ == capacity_)
            return;
        if (size_ == 0) {
            release();
            return;
        }
        void *shrunk = reallocate(data_, size_ * sizeof(T));
        if (shrunk == nullptr)
            return;
        data_ = static_cast<T *>(shrunk);
        capacity_ = size_;
    }

    // Gives the storage back.
    void release() {
        std::free(data_);
        data_ = nullptr;
        size_ = capacity_ = 0;
    }

    std::size_t bytes_held() const { return capacity_ * sizeof(T); }

  private:
    T *data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

} // namespace strmatch_detail

#endif
