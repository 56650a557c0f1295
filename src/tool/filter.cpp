// strmatch-filter: reads paths from standard input, one a line (or
// NUL-separated with -z; a trailing '/' marks a folder), and prints those
// that pass: that match one of the patterns, or, with ignore files, that
// git would not ignore. Exit status as grep's: 0 when a path passed, 1 when
// none did, 2 on an error.
#include <strmatch/ignore.h>
#include <strmatch/match_set.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tool/filter_options.h"
#include "tool/finish_output.h"
#include "tool/grow.h"

namespace {

constexpr int kPassed = 0;
constexpr int kNonePassed = 1;
constexpr int kError = 2;
constexpr const char *kProgram = "strmatch-filter";

constexpr const char *kUsage = "usage: strmatch-filter [OPTION]... < PATHS\n"
                               "Prints the paths of standard input (one a line) that match a pattern or that\n"
                               "ignore files do not ignore.\n"
                               "  -e PATTERN           a pattern (repeatable)\n"
                               "  -f FILE              patterns from FILE, one a line\n"
                               "  --ignore FILE        an ignore file (git's rules) for the top\n"
                               "  --ignore-in DIR FILE an ignore file whose rules apply below DIR\n"
                               "  -i                   fold ASCII case (patterns; core.ignorecase for ignore files)\n"
                               "  --pathname --period --globstar --classes --escape --braces\n"
                               "                       the patterns' dialect flags; --glob: classes, escape,\n"
                               "                       pathname and period\n"
                               "  -v                   print the paths that do not pass\n"
                               "  --why                print the deciding file, line and rule before each path\n"
                               "                       (git check-ignore -v form)\n"
                               "  -q                   print nothing; -c: print only the count\n"
                               "  -z                   paths (and output) NUL-separated\n"
                               "Exit status: 0 when a path passed, 1 when none did, 2 on an error.\n";

// Where a pattern or rule came from, as --why shows it.
struct Origin {
    // The pointers are borrowed: `source` and `text` point at argument strings, a literal, the
    // bytes kept in Filter::texts or the text of an ignore rule, so an Origin must not outlive the
    // Filter it came from.
    const char *source; // a file's name, or "-e"
    // Counted from 1. For "-e" it is the pattern's place among the -e patterns, and 0 means that
    // nothing decided, which print_why shows as an empty field.
    int line;
    // Not NUL-terminated when it is a line within a file, so it is read only together with `len`.
    const char *text;
    std::size_t len;
};

struct Filter {
    strmatch_set *patterns = nullptr;
    // Parallel to the set: entry i belongs to the pattern the set numbers i, which holds because
    // add_pattern pushes one origin right after each add. Patterns added elsewhere would shift
    // what --why shows.
    Grow<Origin> pattern_origins;
    strmatch_ignore *ignore = nullptr;
    Grow<const char *> ignore_names; // by the ignore object's file index
    Grow<char *> texts;              // the files read, freed at the end
    bool has_patterns = false;
    bool has_ignores = false;
    bool icase = false;
    // Rule numbers run on across files: after a file of 3 rules, the rules of the next one start
    // at 3.
    int rules = 0; // the ignore rules read so far

    Filter() = default;
    // A copy would free the same handles and texts a second time.
    Filter(const Filter &) = delete;
    Filter &operator=(const Filter &) = delete;
    ~Filter() {
        strmatch_set_free(patterns);
        strmatch_ignore_free(ignore);
        for (std::size_t i = 0; i < texts.size; ++i)
            std::free(texts.data[i]);
    }
};

// The result is false whatever the message, so that a loader can report and fail in one return
// statement.
bool complain(const char *what, const char *detail) {
    std::fprintf(stderr, "%s: %s: %s\n", kProgram, what, detail);
    return false;
}

bool out_of_memory() { return complain("error", "out of memory"); }

// The whole of a file, or false (said on standard error) when it cannot be
// read.
bool read_file(const char *name, Filter &f, const char **text, std::size_t *len) {
    std::FILE *in = std::fopen(name, "rb");
    if (in == nullptr)
        return complain(name, std::strerror(errno));
    char *bytes = nullptr;
    std::size_t size = 0, capacity = 0;
    for (;;) {
        // Growing only when full (4096, 8192, 16384 bytes) means fread is never asked for zero
        // bytes, whose result of 0 would look like the end of the file. It also gives an empty
        // file a buffer, so `bytes` is not null after the loop.
        if (size == capacity) {
            capacity = capacity == 0 ? 4096 : capacity * 2;
            // Kept apart from `bytes` because a failed realloc leaves the old block allocated, and
            // it must still be freed.
            char *grown = static_cast<char *>(std::realloc(bytes, capacity));
            if (grown == nullptr) {
                std::free(bytes);
                std::fclose(in);
                return out_of_memory();
            }
            bytes = grown;
        }
        const std::size_t got = std::fread(bytes + size, 1, capacity - size, in);
        size += got;
        // A short read only goes round again; a read of nothing ends the loop, at the end of the
        // file or on an error, which ferror tells apart below.
        if (got == 0)
            break;
    }
    const bool failed = std::ferror(in) != 0;
    // Saved before fclose, which may set errno itself and hide the reason of the failed read.
    const int error = errno;
    std::fclose(in);
    if (failed) {
        std::free(bytes);
        return complain(name, std::strerror(error));
    }
    // From here the Filter owns the bytes, and patterns may point into them until it is destroyed.
    // If the push fails nobody owns them, so they are freed here.
    if (!f.texts.push(bytes)) {
        std::free(bytes);
        return out_of_memory();
    }
    *text = bytes;
    *len = size;
    return true;
}

// What strmatch_check found, in words.
const char *check_reason(int code) {
    switch (code) {
    case STRMATCH_CHECK_UNTERMINATED_BRACKET:
        return "a '[' without its ']'";
    case STRMATCH_CHECK_UNKNOWN_CLASS:
        return "an unknown class name";
    case STRMATCH_CHECK_COLLATING_SYMBOL:
        return "a collating symbol that is not one byte";
    case STRMATCH_CHECK_TRAILING_ESCAPE:
        return "a '\\' at the end";
    case STRMATCH_CHECK_REVERSED_RANGE:
        return "a range whose ends are reversed";
    case STRMATCH_CHECK_EMPTY_BRACKET:
        return "a bracket expression that takes no byte";
    case STRMATCH_CHECK_PLAIN_GLOBSTAR:
        return "a '**' that is not a whole component (a plain star)";
    case STRMATCH_CHECK_UNBALANCED_BRACE:
        return "an unbalanced brace";
    default:
        return "a construct that does not mean what it looks like";
    }
}

// A pattern that does not mean what it looks like, on standard error with
// its file and line; matching goes on with it as it is.
void warn(const char *source, int line, std::size_t offset, int code, const char *text, std::size_t len) {
    // The offset counts from 0 and is shown from 1. The precision bounds the text, which has no
    // NUL of its own when it comes from a file.
    std::fprintf(stderr, "%s: %s:%d: warning: %s, at byte %zu of '%.*s'\n", kProgram, source, line, check_reason(code),
                 offset + 1, static_cast<int>(len), text);
}

void check_pattern(unsigned flags, const Origin &origin) {
    std::size_t offset = 0;
    const int code = strmatch_check(origin.text, origin.len, flags, &offset);
    // A finding is only a warning: nothing is returned, and add_pattern files the pattern all the
    // same.
    if (code > 0)
        warn(origin.source, origin.line, offset, code, origin.text, origin.len);
}

// An ignore rule is checked as the dialect pattern it reads most like: its
// body with the ignore engine's flags. A "**" right after the literal head
// of an anchored rule is git's leading "**" there, not a plain star.
void check_rule(const strmatch_ignore *ig, int rule, const char *source, bool icase) {
    int file = 0, line = 0;
    const char *text = nullptr;
    std::size_t len = 0;
    if (strmatch_ignore_rule(ig, rule, &file, &line, &text, &len) != 0)
        return;
    // The '!' of a negated rule and one trailing '/' are not part of the glob. "!build/" gives
    // from = 1 and to = 6, so "build" is checked.
    std::size_t from = len != 0 && text[0] == '!' ? 1 : 0, to = len;
    if (to > from && text[to - 1] == '/')
        --to;
    const unsigned flags =
        STRMATCH_PATHNAME | STRMATCH_GLOBSTAR | STRMATCH_CLASSES | STRMATCH_ESCAPE | (icase ? STRMATCH_ICASE : 0u);
    std::size_t offset = 0;
    const int code = strmatch_check(text + from, to - from, flags, &offset);
    if (code <= 0)
        return;
    std::size_t head = from;
    while (head < to && std::strchr("*?[\\", text[head]) == nullptr)
        ++head;
    const bool anchored = std::memchr(text + from, '/', to - from) != nullptr;
    if (code == STRMATCH_CHECK_PLAIN_GLOBSTAR && anchored && from + offset == head)
        return;
    // The offset was relative to the body, but the whole rule is printed: offset 1 in the body of
    // "!a[" is 2 in the rule, shown as byte 3.
    warn(source, line, from + offset, code, text, len);
}

bool add_pattern(Filter &f, unsigned flags, const Origin &origin) {
    f.has_patterns = true;
    check_pattern(flags, origin);
    // The origin is pushed only once the set has taken the pattern, which keeps the two numberings
    // in step.
    if (strmatch_set_add(f.patterns, origin.text, origin.len, flags) < 0 || !f.pattern_origins.push(origin))
        return out_of_memory();
    return true;
}

// One pattern a line; the last line needs no newline.
bool add_pattern_file(Filter &f, unsigned flags, const char *name) {
    const char *text = nullptr;
    std::size_t len = 0;
    if (!read_file(name, f, &text, &len))
        return false;
    int line = 1;
    for (std::size_t at = 0; at < len; ++line) {
        const void *lf = std::memchr(text + at, '\n', len - at);
        const std::size_t end = lf != nullptr ? static_cast<std::size_t>(static_cast<const char *>(lf) - text) : len;
        if (!add_pattern(f, flags, Origin{name, line, text + at, end - at}))
            return false;
        // Steps over the newline; after a last line without one, `at` is len + 1, which ends the
        // loop too.
        at = end + 1;
    }
    return true;
}

// A folder as the user writes it: "./src/" is "src", "." the top.
void trim_folder(const char **dir, std::size_t *len) {
    // Only the pointer and the length move; the bytes are not written. The inner loop takes
    // repeated slashes, so ".//src" and "././src" both become "src", while "/src" and "../src"
    // keep their beginning.
    while (*len >= 2 && (*dir)[0] == '.' && (*dir)[1] == '/') {
        *dir += 2;
        *len -= 2;
        while (*len != 0 && (*dir)[0] == '/') {
            ++*dir;
            --*len;
        }
    }
    if (*len == 1 && (*dir)[0] == '.')
        *len = 0;
    while (*len != 0 && (*dir)[*len - 1] == '/')
        --*len;
}

bool add_ignore_file(Filter &f, const Source &s) {
    f.has_ignores = true;
    const char *text = nullptr;
    std::size_t len = 0;
    if (!read_file(s.text, f, &text, &len))
        return false;
    const char *base = s.base;
    std::size_t base_len = std::strlen(base);
    trim_folder(&base, &base_len);
    const int first = f.rules;
    const int count = strmatch_ignore_add(f.ignore, base, base_len, text, len);
    // One name is pushed for each file added, even one without rules, so that the file index the
    // engine reports for a rule finds its name here.
    if (count < 0 || !f.ignore_names.push(s.text))
        return out_of_memory();
    f.rules += count;
    // Runs after the add because check_rule reads each rule back from the engine by its number.
    for (int r = first; r < f.rules; ++r)
        check_rule(f.ignore, r, s.text, f.icase);
    return true;
}

bool load(const FilterOptions &o, Filter &f) {
    f.patterns = strmatch_set_new();
    f.ignore = strmatch_ignore_new(o.ignore_case ? STRMATCH_ICASE : 0u);
    f.icase = o.ignore_case;
    if (f.patterns == nullptr || f.ignore == nullptr)
        return out_of_memory();
    // Counts the -e patterns alone: in "-e a -f list -e b" the last is shown as "-e:2".
    int ordinal = 0;
    for (std::size_t i = 0; i < o.source_count; ++i) {
        const Source &s = o.sources[i];
        bool ok = true;
        if (s.kind == Source::pattern)
            ok = add_pattern(f, o.flags, Origin{"-e", ++ordinal, s.text, std::strlen(s.text)});
        else if (s.kind == Source::pattern_file)
            ok = add_pattern_file(f, o.flags, s.text);
        else
            ok = add_ignore_file(f, s);
        if (!ok)
            return false;
    }
    // Both engines are built once, after the last source is added and before run asks them about a
    // path.
    if (strmatch_set_build(f.patterns) != 0 || strmatch_ignore_build(f.ignore) != 0)
        return out_of_memory();
    return true;
}

struct Path {
    // Points into the record that run reads, so it holds only until the next one is read, and it
    // ends at `len`, not at a NUL.
    const char *bytes;
    std::size_t len;
    bool is_dir;
};

// A record as a path: "./" in front goes (find's output), and a trailing
// '/' marks a folder.
Path path_of(const char *record, std::size_t len) {
    Path p{record, len, false};
    if (p.len != 0 && p.bytes[p.len - 1] == '/') {
        // Noted before the slashes go, since nothing after this can tell a folder: "src//" becomes
        // "src" with is_dir set.
        p.is_dir = true;
        while (p.len != 0 && p.bytes[p.len - 1] == '/')
            --p.len;
    }
    trim_folder(&p.bytes, &p.len);
    return p;
}

// Whether the path passes (before -v), and what decided.
bool passes(const Filter &f, const Path &p, Origin *why) {
    *why = Origin{"", 0, "", 0};
    // Patterns come first, and a match settles it without asking the ignore files; with both kinds
    // given, either is enough to pass.
    if (f.has_patterns) {
        const int index = strmatch_set_first(f.patterns, p.bytes, p.len);
        if (index >= 0) {
            *why = f.pattern_origins.data[index];
            return true;
        }
    }
    // With patterns alone, a path that none of them matches fails, and `why` stays blank.
    if (!f.has_ignores)
        return false;
    // Stays -1 when no rule decides, which leaves the blank origin in `why`.
    int rule = -1;
    const int verdict = strmatch_ignore_verdict(f.ignore, p.bytes, p.len, p.is_dir, &rule);
    int file = 0;
    if (rule >= 0 && strmatch_ignore_rule(f.ignore, rule, &file, &why->line, &why->text, &why->len) == 0)
        why->source = f.ignore_names.data[file];
    // Every verdict but excluded passes, so a path that no rule excludes is printed.
    return verdict != STRMATCH_IGNORE_EXCLUDED;
}

// git check-ignore -v's form: "SOURCE:LINE:RULE<TAB>PATH", or with -z the
// four fields each ended by a NUL; "::" and an empty line for no rule.
void print_why(const Origin &why, bool nul_separated) {
    const char between = nul_separated ? '\0' : ':';
    std::fputs(why.source, stdout);
    std::putchar(between);
    if (why.line > 0)
        std::printf("%d", why.line);
    std::putchar(between);
    // Written by length, as the text may lie in the middle of a file's bytes.
    std::fwrite(why.text, 1, why.len, stdout);
    std::putchar(nul_separated ? '\0' : '\t');
}

int run(const FilterOptions &o, const Filter &f) {
    const int separator = o.nul_separated ? '\0' : '\n';
    char *record = nullptr;
    std::size_t capacity = 0;
    long count = 0;
    ssize_t got;
    // getdelim allocates the record and grows it as needed; the one buffer serves all records and
    // is freed after the loop. It returns -1 both at the end and on an error, hence the ferror
    // below.
    while ((got = getdelim(&record, &capacity, separator, stdin)) > 0) {
        std::size_t len = static_cast<std::size_t>(got);
        // The last record may lack its separator, and then no byte is cut.
        if (record[len - 1] == static_cast<char>(separator))
            --len;
        Origin why;
        // Equal means skip: without -v a path that fails is skipped, with -v one that passes.
        if (passes(f, path_of(record, len), &why) == o.invert)
            continue;
        ++count;
        // One counted path already fixes the exit status, so the rest of the input is left unread.
        if (o.quiet)
            break;
        if (o.count)
            continue;
        if (o.why)
            print_why(why, o.nul_separated);
        // The record is printed as it was read, with its "./" or trailing '/', not as the trimmed
        // path that was matched.
        std::fwrite(record, 1, len, stdout);
        std::putchar(separator);
    }
    const bool read_failed = std::ferror(stdin) != 0;
    std::free(record);
    if (read_failed) {
        complain("standard input", std::strerror(errno));
        return kError;
    }
    if (o.count && !o.quiet)
        std::printf("%ld\n", count);
    // The count is of selected paths, so with -v status 0 means that some path did not pass.
    return count != 0 ? kPassed : kNonePassed;
}

int usage_error(const char *message, const char *culprit) {
    if (culprit != nullptr)
        std::fprintf(stderr, "%s: %s: '%s'\n", kProgram, message, culprit);
    else
        std::fprintf(stderr, "%s: %s\n", kProgram, message);
    std::fprintf(stderr, "Try '%s --help'.\n", kProgram);
    return kError;
}

} // namespace

int main(int argc, char **argv) {
    FilterOptions options;
    Grow<Source> sources;
    // One slot per argument, made up front with placeholder values; the parser gets the bare array
    // below, and source_count says how many slots are in use.
    for (int i = 0; i < argc; ++i)
        if (!sources.push(Source{Source::pattern, "", ""}))
            return out_of_memory(), kError;
    // Taken after the last push, as growing the array may move it.
    options.sources = sources.data;
    const char *error = parse_filter_options(argc, argv, &options);
    if (error != nullptr)
        return usage_error(error, options.culprit);
    // Help and version are answered before the check for sources, so they work with no pattern or
    // file given.
    if (options.help) {
        std::fputs(kUsage, stdout);
        return finish_output(kProgram, kPassed, kError);
    }
    if (options.version) {
        std::printf("strmatch-filter %s\n", STRMATCH_VERSION);
        return finish_output(kProgram, kPassed, kError);
    }
    if (options.source_count == 0)
        return usage_error("nothing to match: give -e, -f, --ignore or --ignore-in", nullptr);
    Filter filter;
    // What failed has already been said on standard error, so only the status is left to return.
    if (!load(options, filter))
        return kError;
    return finish_output(kProgram, run(options, filter), kError);
}
