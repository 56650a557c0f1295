// Exact-size heap copies of a string: under AddressSanitizer any read past
// the end of the copy lands outside the allocation and is reported.
#ifndef STRMATCH_TESTS_HEAP_STRING_H
#define STRMATCH_TESTS_HEAP_STRING_H

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

// With its NUL: for the functions that read up to the terminator.
class HeapString {
  public:
    explicit HeapString(const std::string &s) : data_(new char[s.size() + 1]) {
        std::memcpy(data_.get(), s.c_str(), s.size() + 1);
    }
    const char *get() const { return data_.get(); }

  private:
    std::unique_ptr<char[]> data_;
};

// Without a terminator: for the functions that take a length, which must
// read nothing at or beyond it.
class HeapBytes {
  public:
    // An empty string points just past a byte of its own: AddressSanitizer
    // lets a zero-size block be read, but not the end of a one-byte one.
    explicit HeapBytes(std::string_view s) : data_(new char[s.size() == 0 ? 1 : s.size()]), size_(s.size()) {
        if (size_ != 0)
            std::memcpy(data_.get(), s.data(), size_);
    }
    const char *data() const { return size_ == 0 ? data_.get() + 1 : data_.get(); }
    std::size_t size() const { return size_; }
    std::string_view view() const { return {data(), size_}; }

  private:
    std::unique_ptr<char[]> data_;
    std::size_t size_;
};

#endif
