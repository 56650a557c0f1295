// A C++ program that finds strmatch through find_package: the C header and
// the C++ interface.
#include <strmatch/match.h>
#include <strmatch/match.hpp>

#include <iostream>
#include <string>

int main() {
    static_assert(noexcept(strmatch("", "")), "the functions are declared noexcept");
    const wildcard::pattern upper_a(std::string("A*"), true);
    std::cout << wildcard::match("report.txt", "*.txt") << ' ' << strmatch("abc", "A*") << ' ' << upper_a("abc")
              << '\n';
}
