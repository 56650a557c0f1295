// The end of a tool's run: its output is buffered, so a closed or full
// standard output shows only when the buffer is flushed. Checking once here
// catches every failed write.
#ifndef STRMATCH_TOOL_FINISH_OUTPUT_H
#define STRMATCH_TOOL_FINISH_OUTPUT_H

#include <cerrno>
#include <cstdio>
#include <cstring>

// Flushes and closes standard output and returns `status`, or, when that
// fails, says why on standard error as "PROGRAM: write error: ..." and
// returns `write_error`.
inline int finish_output(const char *program, int status, int write_error) {
    errno = 0;
    const bool failed = std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
    int error = errno;
    const bool close_failed = std::fclose(stdout) != 0;
    if (error == 0)
        error = errno;
    if (!failed && !close_failed)
        return status;
    std::fprintf(stderr, "%s: write error: %s\n", program, std::strerror(error != 0 ? error : EIO));
    return write_error;
}

#endif
