// An exact-size heap copy of a string, NUL included: under AddressSanitizer
// any read past the NUL lands outside the allocation and is reported.
#ifndef STRMATCH_TESTS_HEAP_STRING_H
#define STRMATCH_TESTS_HEAP_STRING_H

#include <cstring>
#include <memory>
#include <string>

class HeapString {
  public:
    explicit HeapString(const std::string &s) : data_(new char[s.size() + 1]) {
        std::memcpy(data_.get(), s.c_str(), s.size() + 1);
    }
    const char *get() const { return data_.get(); }

  private:
    std::unique_ptr<char[]> data_;
};

#endif
