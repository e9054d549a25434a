// RunChild and ChildExitCode in both builds without a screen: exit codes as
// the callers judge them, values quoted for the shell arriving as plain
// data, output appended, children kept off the program's terminal input,
// and signals as a fresh program has them.

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "ChildFixture.h"
#include "platform/ShellQuote.h"

namespace nivra::processtest {
namespace {

const BuildKind kBoth[] = {BuildKind::Os2, BuildKind::Dos};

struct Capture {
    BuildKind kind;
    TCapture capture;
};
// Every way a child runs: the DOS build always redirects.
const Capture kAllRuns[] = {
    {BuildKind::Os2, TCapture::Redirect},
    {BuildKind::Os2, TCapture::Pipe},
    {BuildKind::Dos, TCapture::Redirect},
    {BuildKind::Dos, TCapture::Pipe},
};

std::string Trace(const Capture& c) {
    return std::string(KindName(c.kind)) + (c.capture == TCapture::Pipe ? ", pipe" : ", redirect");
}

using ChildRunTest = ChildFixture;

TEST_F(ChildRunTest, ExitCodesComeBackAsTheShellReportsThem) {
    const struct {
        const char* command;
        int code;
    } cases[] = {
        {"true", 0},
        {"exit 3", 3},
        {"false", 1},
        {"kill -TERM $$", 128 + SIGTERM},  // ended by a signal: not 0
        {"kill -KILL $$", 128 + SIGKILL},
        {"no-such-command-here", 127},  // the shell's own verdict
        {"  exit 5  ", 5},              // blanks around the command go
    };
    for (const Capture& run : kAllRuns) {
        for (const auto& c : cases) {
            SCOPED_TRACE(Trace(run) + ": " + c.command);
            Run(run.kind, c.command, File("out.txt"), run.capture);
            EXPECT_EQ(ChildExitCode(), c.code);
            EXPECT_EQ(ChildExitCode(), c.code) << "asked twice, same answer";
        }
    }
}

TEST_F(ChildRunTest, AnInterpreterThatCannotStartFails) {
    for (const Capture& run : kAllRuns) {
        SCOPED_TRACE(Trace(run));
        ScopedBuildProfile profile(run.kind);
        UseShell(File("no-such-shell"));
        ScopedStdin enter("\n", false);  // the DOS build waits for ENTER
        Run(run.kind, "true", File("out.txt"), run.capture);
        EXPECT_NE(ChildExitCode(), 0);
        EXPECT_EQ(ChildExitCode(), 127);
    }
}

// Run from the test's directory with relative names, so that the value's
// first line stays within what a captured line keeps, whatever TMPDIR is.
TEST_F(ChildRunTest, QuotedValuesArriveVerbatimAndRunNothing) {
    const std::string hostile =
        "it's \"q\" $(touch m1) `touch m2` ; touch m3 && rm -rf keep | x & \\ $HOME %s *\nline two; touch m4";
    ASSERT_TRUE(dir_.Write("keep/file", "kept"));
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(dir_.Path().c_str()), 0);
    for (const Capture& run : kAllRuns) {
        SCOPED_TRACE(Trace(run));
        const std::string out = File("out.txt");
        unlink(out.c_str());
        Run(run.kind, "printf %s " + ShellQuote(hostile), out, run.capture);
        EXPECT_EQ(ChildExitCode(), 0);
        // The pipe reader ends the unfinished last line; the shell's
        // redirection writes exactly what the child did.
        const bool piped = run.capture == TCapture::Pipe && run.kind == BuildKind::Os2;
        EXPECT_EQ(Read("out.txt"), piped ? hostile + "\n" : hostile);
        for (const char* marker : {"m1", "m2", "m3", "m4"}) EXPECT_FALSE(dir_.Exists(marker)) << marker;
        EXPECT_EQ(Read("keep/file"), "kept");
    }
    ASSERT_EQ(chdir(cwd), 0);
}

// Run from the test's directory, so that a name that got expanded would
// leave its marker there.
TEST_F(ChildRunTest, TheOutputFileIsQuotedAndAppendedTo) {
    const std::string name = "out $(echo >m5) 'x' `echo >m6`;echo>m7 \"$HOME\".txt";
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(dir_.Path().c_str()), 0);
    for (const Capture& run : kAllRuns) {
        SCOPED_TRACE(Trace(run));
        unlink(name.c_str());
        Run(run.kind, "echo first", name, run.capture);
        Run(run.kind, "echo second", name, run.capture);
        EXPECT_EQ(Read(name), "first\nsecond\n") << "created when missing, then appended to";
        for (const char* marker : {"m5", "m6", "m7"}) EXPECT_FALSE(dir_.Exists(marker)) << marker;
    }
    ASSERT_EQ(chdir(cwd), 0);
}

TEST_F(ChildRunTest, TheWholeCommandGoesToTheOutputFileAndItsOwnRedirectionsStand) {
    for (const Capture& run : kAllRuns) {
        SCOPED_TRACE(Trace(run));
        const std::string out = File("whole.txt");
        const std::string own = File("own.txt");
        unlink(out.c_str());
        unlink(own.c_str());
        struct {
            std::string command;
            std::string expected;  // in the output file
        } cases[] = {
            {"echo one; echo two", "one\ntwo\n"},  // a list, not its last command
            {"echo kept # a comment", "kept\n"},   // the redirection is not commented out
            {"echo queued >>" + ShellQuote(own) + "; echo shown", "shown\n"},  // the template's own file
        };
        std::string all;
        for (const auto& c : cases) {
            Run(run.kind, c.command, out, run.capture);
            all += c.expected;
        }
        EXPECT_EQ(Read("whole.txt"), all);
        EXPECT_EQ(Read("own.txt"), "queued\n");
    }
}

TEST_F(ChildRunTest, CaretsReachTheShellUndoubled) {
    for (const Capture& run : kAllRuns) {
        SCOPED_TRACE(Trace(run));
        const std::string out = File("caret.txt");
        unlink(out.c_str());
        Run(run.kind, "echo 'a^b'", out, run.capture);
        EXPECT_EQ(Read("caret.txt"), "a^b\n");
    }
}

// The OS/2 build keeps its screen while the child runs, so the child must
// not read the keys the program reads: standard input is /dev/null and
// /dev/tty cannot be opened. The test's own standard input is a pipe that
// never ends; a child that got it would wait until `timeout` kills it (124).
TEST_F(ChildRunTest, Os2ChildrenThatReadTheTerminalSeeItsEndAtOnce) {
    ScopedStdin never("", true);
    for (TCapture capture : {TCapture::Redirect, TCapture::Pipe}) {
        SCOPED_TRACE(capture == TCapture::Pipe ? "pipe" : "redirect");
        const std::string out = File("read.txt");
        unlink(out.c_str());
        Run(BuildKind::Os2,
            "{ timeout 10 cat; echo \"stdin=$?\"; timeout 10 sh -c 'read x < /dev/tty' 2>/dev/null; echo "
            "\"tty=$?\"; }",
            out, capture);
        const std::string text = Read("read.txt");
        EXPECT_NE(text.find("stdin=0\n"), std::string::npos) << text;
        EXPECT_EQ(text.find("tty=0\n"), std::string::npos) << text;
        EXPECT_EQ(text.find("tty=124\n"), std::string::npos) << text;
    }
}

// The DOS build hands the terminal over: the child reads this program's
// standard input.
TEST_F(ChildRunTest, DosChildrenReadTheProgramsStandardInput) {
    ScopedStdin typed("hello\nrest", false);
    Run(BuildKind::Dos, "read x; printf %s \"$x\"", File("typed.txt"));
    EXPECT_EQ(ChildExitCode(), 0);
    EXPECT_EQ(Read("typed.txt"), "hello");
}

// Whatever this program ignores, blocks or catches, the child starts with
// every signal at its default action.
TEST_F(ChildRunTest, ChildrenGetDefaultSignalDispositions) {
    struct sigaction ignore {
    }, oldInt{}, oldPipe{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &oldInt);
    sigaction(SIGPIPE, &ignore, &oldPipe);
    sigset_t term, oldMask;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &term, &oldMask);
    const struct {
        const char* command;
        int code;
    } cases[] = {
        {"kill -INT $$; exit 0", 128 + SIGINT},
        {"kill -PIPE $$; exit 0", 128 + SIGPIPE},
        {"kill -TERM $$; exit 0", 128 + SIGTERM},
    };
    for (BuildKind kind : kBoth) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(KindName(kind)) + ": " + c.command);
            Run(kind, c.command, File("sig.txt"));
            EXPECT_EQ(ChildExitCode(), c.code);
        }
    }
    pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);
    sigaction(SIGPIPE, &oldPipe, nullptr);
    sigaction(SIGINT, &oldInt, nullptr);
}

// The OS/2 build's redirect names only standard output. Standard error
// stays the program's when that is a file (a trace); on a terminal it would
// write over the screen and goes to /dev/null (the pty test shows that).
TEST_F(ChildRunTest, Os2ChildsStandardErrorIsTheProgramsWhenThatIsAFile) {
    ::testing::internal::CaptureStderr();
    Run(BuildKind::Os2, "{ echo to-the-file; echo to-stderr >&2; }", File("side.txt"));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Read("side.txt"), "to-the-file\n");
    EXPECT_EQ(err, "to-stderr\n") << "a file as standard error is the child's too";
}

// Descriptors this program holds open (the terminal's copies, lists,
// pipes) are not the child's.
TEST_F(ChildRunTest, ChildrenInheritOnlyTheirStandardDescriptors) {
    const int held = open("/dev/null", O_RDONLY);  // not close-on-exec
    ASSERT_GE(held, 3);
    for (const Capture& run : kAllRuns) {
        SCOPED_TRACE(Trace(run));
        const std::string out = File("fds.txt");
        unlink(out.c_str());
        Run(run.kind, "ls /proc/self/fd", out, run.capture);
        // ls itself opens one to read the directory: 0, 1, 2 and that one.
        const std::string fds = Read("fds.txt");
        EXPECT_EQ(std::count(fds.begin(), fds.end(), '\n'), 4) << fds;
    }
    close(held);
}

}  // namespace
}  // namespace nivra::processtest

namespace nivra::processtest {
namespace {

// A process that has ended (gone, or a zombie no one has reaped yet).
bool Ended(long pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    const std::size_t paren = line.rfind(')');
    return paren != std::string::npos && paren + 2 < line.size() && line[paren + 2] == 'Z';
}

bool EndsSoon(long pid) {
    for (int i = 0; i < 300 && !Ended(pid); ++i) usleep(10000);
    return Ended(pid);
}

// A hung archiver is ended with everything it started once the cancel
// check says so (Esc, the program asked to end); in the DOS build only the
// end of the program does it (Ctrl+C is the child's there).
TEST_F(ChildRunTest, CancelEndsTheChildAndWhatItStarted) {
    const std::string pidFile = File("sleeper.pid");
    const std::string command = "sleep 30 & echo $! > " + ShellQuote(pidFile) + "; wait";
    for (const Capture& run :
         {Capture{BuildKind::Os2, TCapture::Redirect}, Capture{BuildKind::Os2, TCapture::Pipe}}) {
        SCOPED_TRACE(Trace(run));
        int asked = 0;
        SetChildCancelCheck([&] { return ++asked > 20 && ::access(pidFile.c_str(), F_OK) == 0; });
        Run(run.kind, command, File("out.txt"), run.capture);
        EXPECT_TRUE(ChildCancelled());
        EXPECT_NE(0, ChildExitCode());
        SetChildCancelCheck({});
        std::ifstream in(pidFile);
        long sleeper = 0;
        ASSERT_TRUE(in >> sleeper);
        EXPECT_TRUE(EndsSoon(sleeper));
        ::unlink(pidFile.c_str());
        // The next child is not taken for cancelled.
        Run(run.kind, "true", File("out.txt"), run.capture);
        EXPECT_FALSE(ChildCancelled());
        EXPECT_EQ(0, ChildExitCode());
    }
}

}  // namespace
}  // namespace nivra::processtest
