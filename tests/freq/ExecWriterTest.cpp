// External-command mode: the command line built from the template with
// every value one quoted word, run through a real /bin/sh, its output file
// and what the operator is told when it fails.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "FreqTestSupport.h"
#include "freq/ExecWriter.h"
#include "freq/FreqWriter.h"
#include "platform/Profile.h"
#include "support/TempDir.h"

// POSIX leaves this declaration to the program; ShellRunner passes it on so that the shell
// inherits the test's environment.
extern char** environ;

namespace nivra {
namespace {

using test::Addr;
using test::MakeFreq;

// `/bin/sh -c command` with its output appended to outputFile: what the
// shell runner does, without the screen.
int ShellRunner(std::string_view command, std::string_view outputFile, TCapture) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A string_view need not end in a zero byte, and the spawn calls take C strings, so both are
    // copied.
    const std::string out(outputFile), cmd(command);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0666);
    // This must follow the open: descriptor 2 becomes a copy of 1, which by then is the output
    // file. In the other order standard error would go to the test's own output.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const char* argv[] = {"/bin/sh", "-c", cmd.c_str(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawn(&pid, "/bin/sh", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // A shell ended by a signal gives -1, as does one that could not be started, so neither can be
    // taken for an exit code from 0 to 255.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ExecWriterTest : public test::WriterFixture {
protected:
    void SetUp() override {
        // The base set-up runs first, so the values assigned below are the ones that stand.
        WriterFixture::SetUp();
        TFreqSettings s;
        s.Mode = TRequestMode::Exec;
        env_.Settings = s;
        TRequestLogSettings l;
        l.TempDir = dir_.File("temp");
        env_.Log = l;
        env_.Runner = ShellRunner;
    }
    void SetTemplate(std::string tpl) { env_.Settings.ExecTemplate = std::move(tpl); }
    // Makes a complete create run for one freq, so a change to env_ between two calls applies to
    // the next. The run is local, so its error text is copied to error_ for the test to read after
    // the run has ended.
    bool Write(const TFreq& f) {
        TCreateRun run = BeginCreateRun(env_);
        bool ok = WriteFreq(f, run);
        EndCreateRun(run);
        error_ = run.Error;
        return ok;
    }
    test::TempDir dir_;
    std::string error_;
};

TEST_F(ExecWriterTest, HostileNamesArriveAsOneArgumentAndRunNothing) {
    const std::string marker = dir_.File("marker");
    const std::string names[] = {
        "$(touch " + marker + ")",
        "`touch " + marker + "`",
        "x; touch " + marker,
        "a'b\"c d",
        "two\nlines; touch " + marker,
        "../../etc/passwd",
        "/abs/name",
        "|touch " + marker + "&",
        "\xE9\xE7\xF2\xE1.ZIP",
        "\xD0\x98\xD0\x93\xD0\xA0\xD0\x90.ZIP",  // KOI8-R and UTF-8 "ИГРА.ZIP"
    };
    // printf repeats its format for each argument, so every word the shell sees gets its own
    // brackets. A name split into two words would show up as an extra pair.
    SetTemplate("printf '[%s]' ~FN ~AT");
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Write(MakeFreq(name, Addr(2, 5020, 200)))) << error_;
    }
    // Had the shell executed the touch in any of the names, this file would exist.
    EXPECT_FALSE(dir_.Exists("marker"));
    std::string expected;
    // The runs append to one file, so it holds the results of all names in order.
    for (const std::string& name : names) expected += "[" + name + "][2:5020/200]";
    EXPECT_EQ(dir_.Read("temp/$$$$$$$$.FRQ"), expected);
}

TEST_F(ExecWriterTest, DefaultTemplateQuotesNameAndAddress) {
    // A quote inside a value closes the quoted word, is added as an escaped quote, and the word is
    // opened again. The template is the default one, since SetUp sets none.
    EXPECT_EQ(ExecCommand(MakeFreq("it's.zip", Addr(2, 5020, 200, 3)), env_.Settings),
              "'it'\\''s.zip' '2:5020/200.3'");
}

TEST_F(ExecWriterTest, FailureReportsExitCodeAndTheLastLines) {
    // This run writes five lines, and the message keeps the last three, joined by " / ". That is
    // why "two" must not appear in it. The doubled backslashes leave \n for the shell's printf to
    // turn into line feeds.
    SetTemplate("printf 'one\\ntwo\\nthree\\nfour\\n'; echo 'no such node' ~AT >&2; exit 3");
    ASSERT_TRUE(dir_.Write("temp/$$$$$$$$.FRQ", "older output of an earlier run\n"));
    EXPECT_FALSE(Write(MakeFreq("A.ZIP", Addr(2, 5020, 200))));
    EXPECT_NE(error_.find("exit code 3"), std::string::npos) << error_;
    EXPECT_NE(error_.find("three / four / no such node 2:5020/200"), std::string::npos) << error_;
    EXPECT_EQ(error_.find("two"), std::string::npos) << error_;
    EXPECT_NE(error_.find(dir_.File("temp/$$$$$$$$.FRQ")), std::string::npos) << error_;
    // Output is appended, never replaced.
    EXPECT_EQ(dir_.Read("temp/$$$$$$$$.FRQ").rfind("older output", 0), 0u);

    // The output file still holds the text of the runs before, so "wrote nothing" has to be judged
    // by what this command added, not by the file being empty.
    SetTemplate("exit 1");
    EXPECT_FALSE(Write(MakeFreq("A.ZIP", Addr(2, 5020, 200))));
    EXPECT_NE(error_.find("wrote nothing"), std::string::npos) << error_;
}

TEST_F(ExecWriterTest, PipeOnlyInTheOs2BuildWithExecPipe) {
    // The first row expects Pipe, so this starting value makes the test fail if the runner is
    // never called.
    TCapture seen = TCapture::Redirect;
    env_.Runner = [&seen](std::string_view, std::string_view, TCapture c) {
        seen = c;
        return 0;
    };
    struct Row {
        BuildKind build;
        bool execPipe;
        TCapture expected;
    } rows[] = {
        {BuildKind::Os2, true, TCapture::Pipe},
        {BuildKind::Os2, false, TCapture::Redirect},
        {BuildKind::Dos, true, TCapture::Redirect},
    };
    for (const Row& r : rows) {
        ScopedBuildProfile profile(r.build);
        env_.Settings.ExecPipe = r.execPipe;
        EXPECT_TRUE(Write(MakeFreq("A.ZIP", Addr(2, 5020, 200))));
        EXPECT_EQ(seen, r.expected);
    }
}

// The real child runner: the output file's name, all dollar signs, must
// reach the shell quoted. A runner that cannot start "true" is a fault of
// its own, never a reason to pass over the quoting.
TEST_F(ExecWriterTest, RealRunnerAppendsToTheLiteralOutputFile) {
    env_.Runner = {};
    // The probe writes to a file of its own, so it adds nothing to the output compared at the end.
    RunChild("true", dir_.File("probe"), TCapture::Redirect);
    ASSERT_EQ(ChildExitCode(), 0) << "the real child runner cannot run a program";
    SetTemplate("echo ~FN");
    const std::string marker = dir_.File("marker");
    // None of these names has a backslash, which the echo of some shells would interpret, making
    // the output differ from the name.
    const std::string names[] = {"$(id) ok", "`touch " + marker + "`", "x; touch " + marker, "a'b"};
    std::string expected;
    for (const std::string& name : names) {
        ASSERT_TRUE(Write(MakeFreq(name, Addr(2, 5020, 200)))) << error_;
        expected += name + "\n";
    }
    EXPECT_EQ(dir_.Read("temp/$$$$$$$$.FRQ"), expected);
    EXPECT_FALSE(dir_.Exists("marker"));
}

// Without a pipe the shell's redirection takes standard error too: a
// failing command's complaint is in the file and in the message.
TEST_F(ExecWriterTest, RealRunnerKeepsStandardErrorOfAFailingCommand) {
    env_.Runner = {};
    for (bool execPipe : {false, true}) {
        SCOPED_TRACE(execPipe ? "EXECPIPE YES" : "EXECPIPE NO");
        env_.Settings.ExecPipe = execPipe;
        // The address arrives with its own quotes, which close and reopen those of the template.
        // The shell joins the pieces into the single word "board 2:5020/200".
        SetTemplate("echo out ~FN; echo 'board ~AT' unknown >&2; exit 4");
        EXPECT_FALSE(Write(MakeFreq("A.ZIP", Addr(2, 5020, 200))));
        EXPECT_NE(error_.find("exit code 4: out A.ZIP / board 2:5020/200 unknown"), std::string::npos)
            << error_;
        EXPECT_EQ(error_.find("wrote nothing"), std::string::npos) << error_;
        EXPECT_NE(dir_.Read("temp/$$$$$$$$.FRQ").find("board 2:5020/200 unknown\n"), std::string::npos);
        // The next round must start without this file, or its search for the complaint could be
        // met by text left from this one. The assertion also proves that the file was there.
        ASSERT_EQ(::unlink(dir_.File("temp/$$$$$$$$.FRQ").c_str()), 0);
    }
}

// The first directory given is taken as it stands. The second counts only when it is absolute and
// gets "/nivra" added; a relative or null one falls through to the home directory, and with no
// home either the result is the current directory.
TEST(ExecOutputDirTest, TempThenStateHomeThenHome) {
    EXPECT_EQ(ExecOutputDir("/tmp/nv", "/state", "/home/u"), "/tmp/nv");
    EXPECT_EQ(ExecOutputDir("", "/state", "/home/u"), "/state/nivra");
    EXPECT_EQ(ExecOutputDir("", "relative", "/home/u"), "/home/u/.local/state/nivra");
    EXPECT_EQ(ExecOutputDir("", nullptr, "/home/u"), "/home/u/.local/state/nivra");
    EXPECT_EQ(ExecOutputDir("", nullptr, nullptr), ".");
}

TEST(LastLinesTest, KeepsTheLastNonEmptyLinesPrintable) {
    // Empty lines are passed over and do not use up the count, the CR goes with its line end, and
    // the escape byte becomes "?" while the printable "[1m" after it stays.
    EXPECT_EQ(LastLines("a\n\nb\r\nc\x1b[1m\n\n", 3), "a / b / c?[1m");
    // The last line counts even without a line feed.
    EXPECT_EQ(LastLines("a\nb\nc\nd", 2), "c / d");
    EXPECT_EQ(LastLines("", 3), "");
}

}  // namespace
}  // namespace nivra
