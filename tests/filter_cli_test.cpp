// strmatch-filter end to end: the built binary started with an exact
// argument vector and standard input, its output bytes and exit status
// checked.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

// Each test starts the built binary in a child process through filter(), which joins the standard
// streams to pipes and returns both outputs and the exit status as a FilterRun. Tables of Case
// rows cover the runs that need arguments and input alone. Where the tool must read a file, a
// TempFile holds it, and its generated name goes into the arguments and the expected text. The
// TempFile has to outlive the run, since its destructor removes the file. The expected statuses
// are 0 when something is selected, 1 when nothing is, and 2 for an error.
extern char **environ;

namespace {

struct FilterRun {
    std::string out;
    std::string err;
    int status = -1;
};

// Takes over `fd` and closes it. The loop ends when read() gives 0, which happens only once every
// write end of the pipe is closed, or on an error. Appending by length keeps NUL bytes, which the
// -z cases need.
std::string read_all(int fd) {
    std::string data;
    char buf[4096];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;)
        data.append(buf, static_cast<std::size_t>(n));
    close(fd);
    return data;
}

// Runs strmatch-filter with `args` after its name and `input` on standard
// input (small: it is written whole before the output is read); with
// `full`, standard output is /dev/full.
FilterRun filter(const std::vector<std::string> &args, const std::string &input, bool full = false) {
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0)
        ADD_FAILURE() << "pipe failed";
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], STDIN_FILENO);
        // With `full` nothing is attached to the out pipe, so `out` comes back empty while the
        // tool's own writes fail for want of space.
        dup2(full ? open("/dev/full", O_WRONLY) : out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        // The child must drop its copy of in[1] above all: while it is open, the tool's standard
        // input never reaches its end.
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
            close(fd);
        std::vector<char *> argv{const_cast<char *>("strmatch-filter")};
        for (const std::string &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execve(STRMATCH_FILTER, argv.data(), environ);
        // Reached only when execve fails. _exit skips the exit handlers and stdio buffers
        // inherited from the test process, and 127 is a status no test expects.
        _exit(127);
    }
    // The parent gives up the child's ends; an open out[1] or err[1] here would keep read_all from
    // ever seeing the end.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    // A tool that stops on an error may be gone before it reads: its closed
    // pipe must not stop the test (SIGPIPE), and a short write is no fault.
    std::signal(SIGPIPE, SIG_IGN);
    if (write(in[1], input.data(), input.size()) < 0 && errno != EPIPE)
        ADD_FAILURE() << "cannot write to the tool";
    // Ends the tool's input. This has to come before the reads, or a tool that reads to the end
    // would wait forever.
    close(in[1]);
    FilterRun run;
    run.out = read_all(out[0]);
    run.err = read_all(err[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A death by signal becomes 128 plus its number, so an abort (6) gives 134 and cannot pass for
    // 0, 1 or 2.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

// A file in the test's scratch folder, removed at the end.
class TempFile {
  public:
    explicit TempFile(const std::string &text) {
        // mkstemp writes the unique name over the six X's in place, so the string must be
        // modifiable.
        std::string pattern = testing::TempDir() + "strmatch-filter-XXXXXX";
        const int fd = mkstemp(pattern.data());
        if (fd >= 0)
            close(fd);
        name_ = pattern;
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the tool opens it.
        std::ofstream(name_, std::ios::binary) << text;
    }
    ~TempFile() { std::remove(name_.c_str()); }
    TempFile(const TempFile &) = delete;
    TempFile &operator=(const TempFile &) = delete;
    const std::string &name() const { return name_; }

  private:
    std::string name_;
};

// src/lib.c and .hidden.c tell the modes apart: a plain '*' takes both, --glob neither.
const std::string kNames = "main.c\nutil.h\nMakefile\nsrc/lib.c\n.hidden.c\n";

struct Case {
    const char *what;
    std::vector<std::string> args;
    std::string input;
    std::string out;
    int status;
};

TEST(FilterCli, Patterns) {
    // The -vc row counts the names that *.c leaves out: 5 - 3 = 2. The -z strings carry explicit
    // lengths because a plain literal would end at its first NUL; the expected 10 bytes are "a.c"
    // and "b\nx.c", each with its NUL.
    const Case cases[] = {
        {"a pattern, no flags: '*' crosses '/'", {"-e", "*.c"}, kNames, "main.c\nsrc/lib.c\n.hidden.c\n", 0},
        {"--classes", {"--classes", "-e", "*.[ch]"}, kNames, "main.c\nutil.h\nsrc/lib.c\n.hidden.c\n", 0},
        {"--glob: pathname and period", {"--glob", "-e", "*.[ch]"}, kNames, "main.c\nutil.h\n", 0},
        {"--globstar", {"--globstar", "-e", "**/*.c"}, kNames, "main.c\nsrc/lib.c\n.hidden.c\n", 0},
        {"-v", {"-v", "--glob", "-e", "*.[ch]"}, kNames, "Makefile\nsrc/lib.c\n.hidden.c\n", 0},
        {"-c", {"-c", "-e", "*.c"}, kNames, "3\n", 0},
        {"-c with none", {"-c", "-e", "*.rs"}, kNames, "0\n", 1},
        {"-q", {"-q", "-e", "*.c"}, kNames, "", 0},
        {"-q with none", {"-q", "-e", "*.rs"}, kNames, "", 1},
        {"clustered flags", {"-vc", "-e*.c"}, kNames, "2\n", 0},
        {"-i", {"-i", "-e", "MAKE*"}, kNames, "Makefile\n", 0},
        {"several -e", {"-e", "Make*", "-e", "util.?"}, kNames, "util.h\nMakefile\n", 0},
        {"--braces", {"--braces", "-e", "*.{c,h}"}, kNames, "main.c\nutil.h\nsrc/lib.c\n.hidden.c\n", 0},
        {"-z", {"-z", "-e", "*.c"}, std::string("a.c\0b\nx.c\0b.h\0", 15), std::string("a.c\0b\nx.c\0", 10), 0},
        {"no input", {"-e", "*"}, "", "", 1},
        {"a last line without newline", {"-e", "*.c"}, "a.c", "a.c\n", 0},
        {"--why for patterns", {"--why", "-e", "*.h", "-e", "*.c"}, "a.c\n", "-e:2:*.c\ta.c\n", 0},
    };
    for (const Case &c : cases) {
        const FilterRun r = filter(c.args, c.input);
        EXPECT_EQ(r.out, c.out) << c.what;
        EXPECT_EQ(r.status, c.status) << c.what << ": " << r.err;
        EXPECT_EQ(r.err, "") << c.what;
    }
}

TEST(FilterCli, PatternFile) {
    TempFile patterns("*.c\nMake*");
    const FilterRun r = filter({"--why", "-f", patterns.name()}, kNames);
    EXPECT_EQ(r.out, patterns.name() + ":1:*.c\tmain.c\n" + patterns.name() + ":2:Make*\tMakefile\n" + patterns.name() +
                         ":1:*.c\tsrc/lib.c\n" + patterns.name() + ":1:*.c\t.hidden.c\n");
    EXPECT_EQ(r.status, 0);
}

TEST(FilterCli, IgnoreFiles) {
    TempFile top("build/\n*.o\n!keep.o\n"), in_src("*.tmp\n!keep.o\n");
    const std::string input = "./a.c\n./b.o\n./keep.o\n./build/\n./build/x.c\nbuild\nsrc/x.tmp\nsrc/keep.o\nx.tmp\n";
    {
        const FilterRun r = filter({"--ignore", top.name()}, input);
        EXPECT_EQ(r.out, "./a.c\n./keep.o\nbuild\nsrc/x.tmp\nsrc/keep.o\nx.tmp\n") << r.err;
        EXPECT_EQ(r.status, 0);
    }
    {
        // git check-ignore -v's form, and a deeper file's rules
        const FilterRun r =
            filter({"-v", "--why", "--ignore", top.name(), "--ignore-in", "./src/", in_src.name()}, input);
        // -v turns the selection to the ignored paths. The top-level x.tmp is absent because the
        // second file's rules hold only below src/, and "./src/" covers paths written without
        // "./".
        EXPECT_EQ(r.out, top.name() + ":2:*.o\t./b.o\n" + top.name() + ":1:build/\t./build/\n" + top.name() +
                             ":1:build/\t./build/x.c\n" + in_src.name() + ":1:*.tmp\tsrc/x.tmp\n");
        EXPECT_EQ(r.status, 0);
    }
    {
        const FilterRun r = filter({"--why", "--ignore", top.name()}, "keep.o\na.c\n");
        // A negated rule is reported too, while a path that no rule decides gets empty fields.
        EXPECT_EQ(r.out, top.name() + ":3:!keep.o\tkeep.o\n::\ta.c\n");
    }
    {
        const FilterRun r = filter({"-z", "--why", "--ignore", top.name()}, std::string("keep.o\0", 7));
        // "\0003" is a NUL and then the digit 3, as an octal escape takes at most three digits.
        // With -z, NULs replace the colons and the tab: 18 bytes after the file name.
        EXPECT_EQ(r.out, top.name() + std::string("\0003\0!keep.o\0keep.o\0", 18));
    }
    {
        // a path passes when it matches a pattern, or when it is not ignored
        const FilterRun r = filter({"-e", "*.o", "--ignore", top.name()}, "b.o\nbuild/y\nz\n");
        // "b.o" is ignored but matches -e, "z" is not ignored, and "build/y" fails both ways.
        EXPECT_EQ(r.out, "b.o\nz\n");
    }
}

TEST(FilterCli, Warnings) {
    // a pattern that does not mean what it looks like is reported with its
    // file and line, and used as it is
    TempFile patterns("*.c\n[abc\n"), rules("x[[:alpah:]]\nfoo**/bar\na**b\n");
    const FilterRun p = filter({"--classes", "-f", patterns.name()}, "a.c\n[abc\n");
    EXPECT_EQ(p.out, "a.c\n[abc\n");
    EXPECT_EQ(p.status, 0);
    // Byte positions count from 1: in 'x[[:alpah:]]' below, byte 3 is the inner '['.
    EXPECT_EQ(p.err,
              "strmatch-filter: " + patterns.name() + ":2: warning: a '[' without its ']', at byte 1 of '[abc'\n");
    const FilterRun r = filter({"--ignore", rules.name()}, "xa\n");
    EXPECT_EQ(r.err, "strmatch-filter: " + rules.name() +
                         ":1: warning: an unknown class name, at byte 3 of 'x[[:alpah:]]'\n" +
                         "strmatch-filter: " + rules.name() +
                         ":3: warning: a '**' that is not a whole component (a plain star), at byte 2 of 'a**b'\n")
        << "git's '**' after a literal head (line 2) is no plain star";
    EXPECT_EQ(filter({"-e", "[abc"}, "").err, "") << "without --classes a '[' is an ordinary byte";
}

TEST(FilterCli, Errors) {
    const Case cases[] = {
        {"no pattern at all", {}, "a\n", "", 2},
        {"an unknown option", {"-x", "-e", "a"}, "a\n", "", 2},
        {"an unknown long option", {"--frobnicate"}, "a\n", "", 2},
        {"an argument", {"-e", "a", "paths.txt"}, "a\n", "", 2},
        {"-e without a pattern", {"-e"}, "a\n", "", 2},
        {"--ignore-in without its file", {"--ignore-in", "src"}, "a\n", "", 2},
        {"a missing file", {"--ignore", "/nonexistent/.gitignore"}, "a\n", "", 2},
        {"a folder as a file", {"-f", "/"}, "a\n", "", 2},
    };
    for (const Case &c : cases) {
        const FilterRun r = filter(c.args, c.input);
        EXPECT_EQ(r.out, c.out) << c.what;
        EXPECT_EQ(r.status, c.status) << c.what;
        // rfind with position 0 can match only at the very start, so this checks a prefix.
        EXPECT_EQ(r.err.rfind("strmatch-filter: ", 0), 0u) << c.what << ": " << r.err;
    }
    // "*" selects the line, so there is output to lose, and the failed write must give 2 rather
    // than 0.
    const FilterRun full = filter({"-e", "*"}, "a\n", true);
    EXPECT_EQ(full.status, 2);
    EXPECT_NE(full.err.find("write error"), std::string::npos) << full.err;
    const FilterRun help = filter({"--help"}, "");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--ignore-in DIR FILE"), std::string::npos);
}

} // namespace
