// How the program takes its command line in a real terminal, where an
// absolute path also begins with "/": a list that is named but missing must
// say so, and the lists after it still open.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "support/TmuxSession.h"

namespace nivra::test {
namespace {

TEST(CommandLineJourney, MissingAbsolutePathIsReportedAndTheNextListOpens) {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux not installed";
    TempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    ASSERT_TRUE(dir.Write("q.cfg", "[FREQ]\nTO 2:5020/1\n"));
    ASSERT_TRUE(dir.Write("GOOD.TXT", "FILE.ZIP   10K 01-01-97  A file\n"));
    const std::string missing = dir.Path() + "/no-such-dir/MISSING.TXT";
    TmuxOptions o;
    o.workDir = dir.Path();
    o.env = {{"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}};
    TmuxSession s("exec '" + BuiltFile("nivra") + "' /Cq.cfg '" + missing + "' GOOD.TXT", o);
    ASSERT_TRUE(s.Started());

    // Not taken for a switch: the error names the path, and no open dialog
    // stands in for the list that was asked for.
    ASSERT_TRUE(s.WaitForText("Error reading file")) << s.Screen();
    EXPECT_NE(s.Screen().find("MISSING.TXT"), std::string::npos) << s.Screen();
    EXPECT_EQ(s.Screen().find("Open a File"), std::string::npos) << s.Screen();
    s.SendKeys({"Enter"});
    ASSERT_TRUE(s.WaitForTextGone("Error reading file")) << s.Screen();

    if (s.WaitForText("No fileareas found!", 3000)) s.SendKeys({"Enter"});
    if (s.WaitForText("Set address To:", 3000)) s.SendKeys({"Escape"});
    EXPECT_TRUE(s.WaitForText("GOOD.TXT")) << s.Screen();
    EXPECT_EQ(s.Screen().find("Open a File"), std::string::npos) << s.Screen();
    s.SendKeys({"M-x"});
    EXPECT_TRUE(s.WaitForExit()) << s.Screen();
    EXPECT_EQ(s.ExitStatus(), 0);
}

// Runs `command` through /bin/sh in `dir`, bounded in time, without a
// terminal on standard input; standard output in `out` (standard error too
// when the command says 2>&1). The exit status, or -1.
int RunCaptured(const std::string& dir, const std::string& command, std::string& out) {
    const std::string cmd = "cd '" + dir + "' && timeout 20 " + command + " </dev/null";
    out.clear();
    FILE* p = ::popen(cmd.c_str(), "r");
    if (p == nullptr) return -1;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    const int status = ::pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// --help, -h and --version answer on standard output and end at once, in
// both programs, before any configuration or screen; each program names
// itself, also when it finds no terminal.
TEST(CommandLineJourney, HelpAndVersionAnswerAndEachProgramNamesItself) {
    TempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    for (const char* program : {"nivra", "nivrados"}) {
        SCOPED_TRACE(program);
        const std::string bin = "'" + BuiltFile(program) + "'";
        std::string out;
        for (const char* help : {"--help", "-h", "LIST.TXT --help"}) {
            SCOPED_TRACE(help);
            EXPECT_EQ(RunCaptured(dir.Path(), bin + " " + help + " 2>/dev/null", out), 0);
            EXPECT_EQ(out.rfind(std::string("usage: ") + program + " [LIST...] [/C<config file>] [/D]\n", 0),
                      0u)
                << out;
            EXPECT_NE(out.find("./-name"), std::string::npos) << out;
        }
        EXPECT_EQ(RunCaptured(dir.Path(), bin + " --version 2>/dev/null", out), 0);
        EXPECT_EQ(out, std::string(program) + " 1.20.6 Alpha\n");
        EXPECT_EQ(RunCaptured(dir.Path(), "env TERM=dumb " + bin + " 2>&1 >/dev/null", out), 1);
        EXPECT_EQ(out, std::string(program) + ": no usable terminal\n");
    }
}

// A list whose name begins with "-" opens when given as a path.
TEST(CommandLineJourney, DashNameOpensAsAPath) {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux not installed";
    TempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    ASSERT_TRUE(dir.Write("q.cfg", "[FREQ]\nTO 2:5020/1\n"));
    ASSERT_TRUE(dir.Write("-h", "DASH.ZIP   10K 01-01-97  A file behind a dash\n"));
    TmuxOptions o;
    o.workDir = dir.Path();
    o.env = {{"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}};
    TmuxSession s("exec '" + BuiltFile("nivra") + "' /Cq.cfg ./-h", o);
    ASSERT_TRUE(s.Started());
    if (s.WaitForText("No fileareas found!", 3000)) s.SendKeys({"Enter"});
    if (s.WaitForText("Set address To:", 3000)) s.SendKeys({"Escape"});
    EXPECT_TRUE(s.WaitForText("A file behind a dash")) << s.Screen();
    EXPECT_EQ(s.Screen().find("Error reading file"), std::string::npos) << s.Screen();
    s.SendKeys({"M-x"});
    EXPECT_TRUE(s.WaitForExit()) << s.Screen();
    EXPECT_EQ(s.ExitStatus(), 0);
}

// `nivra /D ... | head -1`: once head has gone, the trace stops and the
// program goes on; it ends when asked, with status 0 and the terminal back.
TEST(CommandLineJourney, ClosedTraceOutputStopsTheTraceNotTheProgram) {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux not installed";
    TempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    ASSERT_TRUE(dir.Write("q.cfg", "[FREQ]\nTO 2:5020/1\n"));
    std::string list;
    for (int i = 0; i < 100; ++i)
        list += "FILE" + std::to_string(i) + ".ZIP   10K 01-01-97  File number " + std::to_string(i) + "\n";
    ASSERT_TRUE(dir.Write("LIST.TXT", list));
    TmuxOptions o;
    o.workDir = dir.Path();
    o.env = {{"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}};
    TmuxSession s(
        "{ '" + BuiltFile("nivra") + "' /D /Cq.cfg LIST.TXT; echo $? > rc.txt; } | head -1 > head.txt", o);
    ASSERT_TRUE(s.Started());
    ASSERT_TRUE(s.WaitForText("File number 0")) << s.Screen();
    for (const auto& [box, key] :
         {std::pair{"No fileareas found!", "Enter"}, std::pair{"Set address To:", "Escape"}}) {
        if (!s.WaitForText(box, 3000)) continue;
        s.SendKeys({key});
        ASSERT_TRUE(s.WaitForTextGone(box)) << s.Screen();
    }
    // Every event is a trace line now, written to the pipe head has left.
    for (int i = 0; i < 30; ++i) s.SendKeys({"Down"});
    EXPECT_TRUE(s.WaitForText("File number 30")) << s.Screen();
    EXPECT_EQ(dir.Read("rc.txt"), "") << "the program ended";
    s.SendKeys({"M-x"});
    ASSERT_TRUE(s.WaitForExit()) << s.Screen();
    EXPECT_EQ(dir.Read("rc.txt"), "0\n");
    const std::string head = dir.Read("head.txt");
    EXPECT_EQ(std::count(head.begin(), head.end(), '\n'), 1) << head;
    EXPECT_EQ(s.Query("#{mouse_sgr_flag}#{alternate_on}"), "00");
}

}  // namespace
}  // namespace nivra::test
