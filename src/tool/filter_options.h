// strmatch-filter's command line: what to match, how, and what to print.
#ifndef STRMATCH_TOOL_FILTER_OPTIONS_H
#define STRMATCH_TOOL_FILTER_OPTIONS_H

#include <cstddef>

// A pattern from -e, or a pattern file from -f, or an ignore file from
// --ignore / --ignore-in, in the order given.
struct Source {
    enum Kind { pattern, pattern_file, ignore_file } kind;
    const char *text; // the pattern, or the file's name
    const char *base; // for ignore files: the folder below which they apply ("" for the top)
};

struct FilterOptions {
    Source *sources = nullptr; // argc entries at most, owned by the caller's argv
    std::size_t source_count = 0;
    unsigned flags = 0; // for the patterns: STRMATCH_ICASE and the dialect flags
    bool ignore_case = false;
    bool invert = false;
    bool why = false;
    bool quiet = false;
    bool count = false;
    bool nul_separated = false;
    bool help = false;
    bool version = false;
    const char *culprit = nullptr; // the argument an error is about
};

// Reads argv into *options (whose `sources` must have room for argc
// entries). Returns nullptr, or the message of the first error.
const char *parse_filter_options(int argc, char **argv, FilterOptions *options);

#endif
