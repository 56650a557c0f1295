// The ignore object's life: new, add, build, the rule accessor and free
// (matching is the walk's).
#include <strmatch/ignore.h>

#include <climits>
#include <cstdlib>
#include <new>

#include "core/api.h"
#include "ignore/precedence.h"
#include "ignore/rule_lines.h"
#include "ignore/state.h"

using namespace strmatch_ignore_detail;

namespace {

// A base's number of components: its '/'s and one, or none for the top.
std::size_t depth_of(const char *base, std::size_t len) {
    if (len == 0)
        return 0;
    std::size_t depth = 1;
    // "a/b" gives 1 + 1 = 2, one more than its parent "a".
    for (std::size_t i = 0; i < len; ++i)
        depth += base[i] == '/';
    return depth;
}

// Copies the file and reads its rules; on failure the object is as before.
int add_file(strmatch_ignore &ig, const char *base, std::size_t base_len, const char *text, std::size_t len) {
    // The sizes to go back to if a later step fails.
    const std::size_t bytes_before = ig.bytes.size(), rules_before = ig.rules.size();
    if (ig.files.size() >= static_cast<std::size_t>(INT_MAX) || !ig.bytes.append(base, base_len) ||
        !ig.bytes.append(text, len)) {
        // Also drops the base when it went in and the text did not.
        ig.bytes.truncate(bytes_before);
        return -1;
    }
    // Places are kept as offsets, not pointers, because the bytes may move as later files are
    // added. The rule count is filled in once the rules are read.
    const File file{bytes_before, base_len, bytes_before + base_len, len, depth_of(base, base_len), rules_before, 0};
    const int file_index = static_cast<int>(ig.files.size());
    // Taken after both appends and valid through the loop, which adds rules but no bytes.
    const char *copy = ig.bytes.data() + file.text_at;
    const bool read = for_each_rule(copy, len, [&](const RuleLine &line) {
        if (ig.rules.size() >= static_cast<std::size_t>(INT_MAX) || line.line > static_cast<std::size_t>(INT_MAX))
            return false;
        // The line's offsets count from the start of the text, so text_at is added: 5 in a text
        // copied to 11 becomes 16.
        return ig.rules.push(Rule{file_index, static_cast<int>(line.line), file.text_at + line.text_at, line.text_len,
                                  file.text_at + line.body_at, line.body_len, line.negated, line.dir_only});
    });
    // The file is pushed last, so a failure leaves only bytes and rules to take back.
    if (!read || !ig.files.push(file)) {
        ig.bytes.truncate(bytes_before);
        ig.rules.truncate(rules_before);
        return -1;
    }
    ig.files[ig.files.size() - 1].rule_count = ig.rules.size() - rules_before;
    // The number of rules added; 0 is a success, for a text without rules.
    return static_cast<int>(ig.rules.size() - rules_before);
}

// A null pointer with a length of 0 reads as an empty string.
const char *sized(const char *p) { return p != nullptr ? p : ""; }

} // namespace

STRMATCH_API strmatch_ignore *strmatch_ignore_new(unsigned flags) noexcept {
    if ((flags & ~STRMATCH_ICASE) != 0)
        return nullptr;
    void *memory = std::malloc(sizeof(strmatch_ignore));
    if (memory == nullptr)
        return nullptr;
    // malloc runs no constructor, so the object is built in place; strmatch_ignore_free undoes
    // both steps by hand.
    strmatch_ignore *ig = new (memory) strmatch_ignore();
    ig->icase = (flags & STRMATCH_ICASE) != 0;
    return ig;
}

STRMATCH_API int strmatch_ignore_add(strmatch_ignore *ig, const char *base, std::size_t base_len, const char *text,
                                     std::size_t len) noexcept {
    // The lookups are made from the rules present at build time, so a built object takes no more
    // files.
    if (ig == nullptr || ig->built)
        return -1;
    return add_file(*ig, sized(base), base_len, sized(text), len);
}

STRMATCH_API int strmatch_ignore_build(strmatch_ignore *ig) noexcept {
    if (ig == nullptr)
        return -1;
    if (ig->built)
        return 0;
    if (!build_lookups(*ig))
        return -1;
    // Set only on success: after a failure the object still counts as not built, and a further
    // call tries again.
    ig->built = true;
    return 0;
}

STRMATCH_API int strmatch_ignore_rule(const strmatch_ignore *ig, int rule, int *file, int *line, const char **text,
                                      std::size_t *len) noexcept {
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (ig == nullptr || rule < 0 || static_cast<std::size_t>(rule) >= ig->rules.size())
        return -1;
    const Rule &r = ig->rules[static_cast<std::size_t>(rule)];
    if (file != nullptr)
        *file = r.file;
    if (line != nullptr)
        *line = r.line;
    // Points into the object's own bytes with no NUL after the rule, so a caller needs the length
    // too, and must not use it once the object is freed.
    if (text != nullptr)
        *text = ig->bytes.data() + r.text_at;
    if (len != nullptr)
        *len = r.text_len;
    return 0;
}

STRMATCH_API void strmatch_ignore_free(strmatch_ignore *ig) noexcept {
    if (ig == nullptr)
        return;
    // Has to come before the destructor, while the members it works on still exist.
    release_lookups(*ig);
    ig->~strmatch_ignore();
    std::free(ig);
}
