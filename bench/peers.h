// The matchers that strmatch is measured against, all behind one interface:
// prepared once for a pattern (std::regex compiles it), then called on
// subjects. Each can fold ASCII case or not.
#ifndef STRMATCH_BENCH_PEERS_H
#define STRMATCH_BENCH_PEERS_H

#include <memory>
#include <string>
#include <vector>

namespace peers {

enum class Kind { Strmatch, Fnmatch, Regex, Classic, Floor };

const std::vector<Kind> &all_kinds();
const char *name(Kind kind, bool fold);

// The floor's answer is no match result, so it is left out of agreement checks.
bool answers(Kind kind);

class Matcher {
  public:
    virtual ~Matcher() = default;
    virtual int match(const char *subject) const = 0;
};

std::unique_ptr<Matcher> prepare(Kind kind, bool fold, const std::string &pattern);

} // namespace peers

#endif
