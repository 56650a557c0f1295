/*
 * Turns argv into a FilterOptions in one pass. parse_filter_options hands each word to
 * short_options or long_option, which share its index and move it past any value they take.
 * Patterns and file names are stored as pointers into argv, so argv must outlive the options. The
 * first error ends the pass and leaves whatever was set before it in place.
 */
#include "tool/filter_options.h"

#include <strmatch/match.h>

#include <cstring>

namespace {

struct LongFlag {
    const char *name;
    unsigned flags;
};

// The dialect's flags by name; --glob is the shell's set of glob(7).
constexpr LongFlag kDialectFlags[] = {
    {"--pathname", STRMATCH_PATHNAME},
    {"--period", STRMATCH_PERIOD},
    {"--globstar", STRMATCH_GLOBSTAR | STRMATCH_PATHNAME},
    {"--classes", STRMATCH_CLASSES},
    {"--escape", STRMATCH_ESCAPE},
    {"--braces", STRMATCH_BRACES},
    {"--glob", STRMATCH_CLASSES | STRMATCH_ESCAPE | STRMATCH_PATHNAME | STRMATCH_PERIOD},
};

// Does not check for room: each call uses up at least one word of argv, so the argc entries the
// caller provides are enough.
void add_source(FilterOptions *o, Source::Kind kind, const char *text, const char *base) {
    o->sources[o->source_count++] = Source{kind, text, base};
}

// A single-letter option, alone or in a cluster ("-vc"); -e and -f take the
// rest of the word or the next argument.
const char *short_options(int argc, char **argv, int *i, FilterOptions *o) {
    const char *word = argv[*i];
    for (std::size_t k = 1; word[k] != '\0'; ++k) {
        switch (word[k]) {
        case 'i':
            o->ignore_case = true;
            continue;
        case 'v':
            o->invert = true;
            continue;
        case 'q':
            o->quiet = true;
            continue;
        case 'c':
            o->count = true;
            continue;
        case 'z':
            o->nul_separated = true;
            continue;
        case 'h':
            o->help = true;
            continue;
        case 'e':
        case 'f': {
            // In "-vefoo" k is 2 at the 'e' and the value is "foo"; in "-ve" nothing is left, so
            // the next argument is taken, even one that starts with '-'.
            const char *value = word + k + 1;
            if (*value == '\0') {
                if (*i + 1 >= argc)
                    return word[k] == 'e' ? "option -e needs a pattern" : "option -f needs a file";
                value = argv[++*i];
            }
            add_source(o, word[k] == 'e' ? Source::pattern : Source::pattern_file, value, "");
            // The value ends the cluster: in "-ev" the 'v' is the pattern, not an option.
            return nullptr;
        }
        default:
            return "unknown option";
        }
    }
    return nullptr;
}

const char *long_option(int argc, char **argv, int *i, FilterOptions *o) {
    const char *word = argv[*i];
    for (const LongFlag &f : kDialectFlags)
        if (std::strcmp(word, f.name) == 0) {
            // Flags add up over repeated options; none clears another's.
            o->flags |= f.flags;
            return nullptr;
        }
    if (std::strcmp(word, "--why") == 0) {
        o->why = true;
    } else if (std::strcmp(word, "--help") == 0) {
        o->help = true;
    } else if (std::strcmp(word, "--version") == 0) {
        o->version = true;
    } else if (std::strcmp(word, "--ignore") == 0) {
        if (*i + 1 >= argc)
            return "option --ignore needs a file";
        add_source(o, Source::ignore_file, argv[++*i], "");
    } else if (std::strcmp(word, "--ignore-in") == 0) {
        if (*i + 2 >= argc)
            return "option --ignore-in needs a folder and a file";
        // Read in a statement of its own, because C++ does not fix the order in which a call's
        // arguments are evaluated and the folder comes before the file.
        const char *dir = argv[++*i];
        add_source(o, Source::ignore_file, argv[++*i], dir);
    } else {
        return "unknown option";
    }
    return nullptr;
}

} // namespace

const char *parse_filter_options(int argc, char **argv, FilterOptions *o) {
    for (int i = 1; i < argc; ++i) {
        const char *word = argv[i];
        const char *error = nullptr;
        if (std::strcmp(word, "--") == 0) {
            if (i + 1 < argc)
                return "no arguments are read after the options: the paths come on standard input";
            break;
        }
        // An empty word and a lone "-" are refused here too.
        if (word[0] != '-' || word[1] == '\0') {
            o->culprit = word;
            return "no arguments are read after the options: the paths come on standard input";
        }
        error = word[1] == '-' ? long_option(argc, argv, &i, o) : short_options(argc, argv, &i, o);
        if (error != nullptr) {
            // `word` still points at the option, even when `i` has moved on to its value.
            o->culprit = word;
            return error;
        }
    }
    if (o->ignore_case)
        o->flags |= STRMATCH_ICASE;
    return nullptr;
}
