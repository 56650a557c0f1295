// A C++ program that finds strmatch through find_package.
#include <strmatch/match.h>

#include <iostream>

int main() {
    static_assert(noexcept(strmatch("", "")), "the functions are declared noexcept");
    std::cout << strmatch("report.txt", "*.txt") << ' ' << strmatch("abc", "A*") << ' ' << strmatchi("abc", "A*")
              << '\n';
}
