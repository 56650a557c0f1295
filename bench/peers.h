// The matchers that strmatch is measured against, and strmatch's own entry
// points, all behind one interface: prepared once for a pattern (std::regex
// and strmatch_compile compile it), then called on subjects held as
// std::string, whose lengths are known, as a C++ caller's are. Each can fold
// ASCII case or not.
#ifndef STRMATCH_BENCH_PEERS_H
#define STRMATCH_BENCH_PEERS_H

#include <memory>
#include <string>
#include <vector>

namespace peers {

enum class Kind { Strmatch, Sized, Compiled, CompileEach, Fnmatch, Memmem, Regex, Classic, Floor, Limit };

const std::vector<Kind> &all_kinds();
const char *name(Kind kind, bool fold);

// The floor's answer is no match result, so it is left out of agreement checks.
bool answers(Kind kind);

// Whether the matcher can run this pattern: memmem is a substring search, so
// it takes only "*literal*" without folding; the limit exists only for the
// everyday patterns it was written for.
bool applies(Kind kind, bool fold, const std::string &pattern);

class Matcher {
  public:
    virtual ~Matcher() = default;
    virtual int match(const std::string &subject) const = 0;
};

std::unique_ptr<Matcher> prepare(Kind kind, bool fold, const std::string &pattern);

} // namespace peers

#endif
