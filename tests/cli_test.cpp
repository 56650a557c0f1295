// The tool end to end: the built binary is started with an exact argument
// vector (no shell in between), and its output bytes and exit status checked.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char **environ;

namespace {

enum class Stdout { Pipe, Closed, DevFull };

struct ToolRun {
    std::string out;
    std::string err;
    int status = -1;
};

std::string read_all(int fd) {
    std::string data;
    char buf[4096];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) != 0;) {
        if (n < 0)
            break;
        data.append(buf, static_cast<std::size_t>(n));
    }
    close(fd);
    return data;
}

// Runs the tool with exactly `args` as its argument vector, argument 0
// included, so an empty vector starts it with none at all.
ToolRun run_tool(const std::vector<std::string> &args, Stdout mode = Stdout::Pipe) {
    int out[2];
    int err[2];
    if (pipe(out) != 0 || pipe(err) != 0)
        ADD_FAILURE() << "pipe failed";
    const pid_t pid = fork();
    if (pid == 0) {
        if (mode == Stdout::Pipe)
            dup2(out[1], STDOUT_FILENO);
        else if (mode == Stdout::DevFull)
            dup2(open("/dev/full", O_WRONLY), STDOUT_FILENO);
        else
            close(STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        close(err[0]);
        close(err[1]);
        std::vector<char *> argv;
        for (const std::string &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execve(STRMATCH_TOOL, argv.data(), environ);
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    ToolRun run;
    run.out = read_all(out[0]);
    run.err = read_all(err[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

struct CliCase {
    const char *name;
    std::vector<std::string> args;
    std::string out;
    int status;
};

void expect_run(const CliCase &c) {
    const ToolRun run = run_tool(c.args);
    EXPECT_EQ(run.out, c.out) << c.name;
    EXPECT_EQ(run.err, "") << c.name;
    EXPECT_EQ(run.status, c.status) << c.name;
}

// The usage text shows the name the tool was started under. A program may
// also be started with no arguments at all, not even its name (some kernels
// then give it an empty one). Kept apart from the other cases: under valgrind
// the name is valgrind's, and it cannot start a program with no arguments.
const CliCase kUsageCases[] = {
    {"no argument", {"strmatch"}, "strmatch str1 str2", 2},
    {"one argument", {"strmatch", "abc"}, "strmatch str1 str2", 2},
    {"name as invoked", {"./bin/x", "abc"}, "./bin/x str1 str2", 2},
    {"empty name", {"", "abc"}, "strmatch str1 str2", 2},
    {"empty argument vector", {}, "strmatch str1 str2", 2},
};

TEST(CliUsage, NameAndNoNewline) {
    for (const CliCase &c : kUsageCases)
        expect_run(c);
}

const CliCase kCases[] = {
    {"case differs", {"strmatch", "abc", "A*"}, "strmatch:0\nstrmatchi:1\n", 0},
    {"both match", {"strmatch", "mississippi", "m*iss*ppi"}, "strmatch:1\nstrmatchi:1\n", 0},
    {"neither matches", {"strmatch", "abc", "*d"}, "strmatch:0\nstrmatchi:0\n", 0},
    {"extra arguments ignored", {"strmatch", "abc", "A*", "x", "*"}, "strmatch:0\nstrmatchi:1\n", 0},
    {"empty arguments", {"strmatch", "", ""}, "strmatch:1\nstrmatchi:1\n", 0},
    {"star reaches the matcher", {"strmatch", "any thing", "*"}, "strmatch:1\nstrmatchi:1\n", 0},
    {"bytes above 0x7F", {"strmatch", "\xE9t\xE9", "\xE9?\xE9"}, "strmatch:1\nstrmatchi:1\n", 0},
    {"no locale folding", {"strmatch", "\xE9", "\xC9"}, "strmatch:0\nstrmatchi:0\n", 0},
};

TEST(Cli, OutputAndExitStatus) {
    for (const CliCase &c : kCases)
        expect_run(c);
}

TEST(Cli, UnwritableStdoutIsAnError) {
    const struct {
        Stdout mode;
        std::vector<std::string> args;
        const char *reason;
    } cases[] = {
        {Stdout::DevFull, {"strmatch", "abc", "A*"}, "No space left on device"},
        {Stdout::DevFull, {"strmatch"}, "No space left on device"},
        {Stdout::Closed, {"strmatch", "abc", "A*"}, "Bad file descriptor"},
    };
    for (const auto &c : cases) {
        const ToolRun run = run_tool(c.args, c.mode);
        EXPECT_EQ(run.err, std::string("strmatch: write error: ") + c.reason + "\n");
        EXPECT_EQ(run.status, 1);
    }
}

} // namespace
