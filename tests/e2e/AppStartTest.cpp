// Both programs through a real terminal: start-up lines and the debug dump
// on redirected standard output, the menu bar, the about box, Alt+X, and
// the DOS build's banner and clock.

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "support/TmuxSession.h"

namespace nivra::test {
namespace {

class AppE2E : public testing::Test {
protected:
    void SetUp() override {
        if (!TmuxSession::Available()) GTEST_SKIP() << "tmux not installed";
        ASSERT_FALSE(dir_.Path().empty());
        ASSERT_TRUE(dir_.Write("test.cfg",
                               "[FREQ]\nMODE = BINK ; remark\n[INTERFACE]\nMENUCOLORS $70\n"
                               "[KEYS]\nKEY GLOBAL F2 ABOUT\n"));
        ASSERT_TRUE(dir_.Write("LIST.TXT", "Area: TEST\nFILE.ZIP   10K 01-01-97  A file\n"));
    }

    // `args` after the switches; with no list named the open dialog comes
    // up first and is cancelled.
    // `shell` is the command line after the program and its switches.
    std::unique_ptr<TmuxSession> Start(const std::string& program, const std::string& args = "LIST.TXT",
                                       const std::string& shell = "> out.txt",
                                       std::vector<std::pair<std::string, std::string>> env = {}) {
        TmuxOptions o;
        o.workDir = dir_.Path();
        o.env = {{"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}};
        o.env.insert(o.env.end(), env.begin(), env.end());
        const std::string prefix = shell.rfind(">", 0) == 0 ? "exec '" : "'";
        auto s = std::make_unique<TmuxSession>(
            prefix + BuiltFile(program) + "' /D /Ctest.cfg " + args + " " + shell, o);
        EXPECT_TRUE(s->Started());
        EXPECT_TRUE(s->WaitForText(":))")) << s->Screen();
        // With no list named the open dialog comes up at once.
        if (args.empty()) {
            EXPECT_TRUE(s->WaitForText("Open a File")) << s->Screen();
            s->SendKeys({"Escape"});
            EXPECT_TRUE(s->WaitForTextGone("Open a File")) << s->Screen();
        }
        if (!args.empty()) DismissListPrompts(*s);
        return s;
    }

    // A list without area templates says so once, and one without an
    // address asks for the board's.
    static void DismissListPrompts(TmuxSession& s) {
        if (s.WaitForText("No fileareas found!")) {
            s.SendKeys({"Enter"});
            EXPECT_TRUE(s.WaitForTextGone("No fileareas found!")) << s.Screen();
        }
        if (s.WaitForText("Set address To:", 2000)) {
            s.SendKeys({"Escape"});
            EXPECT_TRUE(s.WaitForTextGone("Set address To:")) << s.Screen();
        }
    }

    void Quit(TmuxSession& s) {
        s.SendKeys({"M-x"});
        ASSERT_TRUE(s.WaitForTextGone(":))")) << s.Screen();
    }

    void MenuAboutAndQuit(TmuxSession& s) {
        s.SendKeys({"F10", "Down"});
        ASSERT_TRUE(s.WaitForText("About")) << s.Screen();
        EXPECT_TRUE(s.WaitForText("Filelist info")) << s.Screen();
        s.SendKeys({"Enter"});
        ASSERT_TRUE(s.WaitForText("A program for generation freqs")) << s.Screen();
        EXPECT_TRUE(s.WaitForText("Nivra/2 v 1.20.6 Alpha.")) << s.Screen();
        s.SendKeys({"Enter"});
        ASSERT_TRUE(s.WaitForTextGone("A program for generation freqs")) << s.Screen();
        // F2 bound by the configuration (GLOBAL) opens it too.
        s.SendKeys({"F2"});
        ASSERT_TRUE(s.WaitForText("A program for generation freqs")) << s.Screen();
        s.SendKeys({"Escape"});
        ASSERT_TRUE(s.WaitForTextGone("A program for generation freqs")) << s.Screen();
        s.SendKeys({"M-x"});
        ASSERT_TRUE(s.WaitForExit()) << s.Screen();
        EXPECT_EQ(s.ExitStatus(), 0);
    }

    static int Count(const std::string& text, const std::string& what) {
        int n = 0;
        for (std::size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1)) ++n;
        return n;
    }

    TempDir dir_;
};

TEST_F(AppE2E, Os2BuildDumpsTheConfigurationAndQuits) {
    auto s = Start("nivra");
    MenuAboutAndQuit(*s);
    const std::string out = dir_.Read("out.txt");
    EXPECT_NE(out.find("\nInitializing Turbo Vision library....\n"), std::string::npos) << out;
    EXPECT_EQ(out.rfind("\nSECTION [FREQ] =", 0), 0u) << out;  // the dump comes first
    EXPECT_EQ(out.find("Nivra 1.20.6 Alpha for DOS"), std::string::npos);
    // This build reads the configuration once before the screen opens and
    // once in its reading sequence.
    EXPECT_EQ(Count(out, "SECTION [FREQ] =\n               MODE = \"BINK\"\n"), 2) << out;
    EXPECT_EQ(Count(out, "               MENUCOLORS = 112\n"), 2) << out;
}

TEST_F(AppE2E, DosBuildShowsItsBannerAndClock) {
    auto s = Start("nivrados");
    const std::vector<std::string> rows = s->ScreenRows();
    ASSERT_FALSE(rows.empty());
    // Columns 53 to 66, the time centred in them.
    const std::regex clock("[0-2][0-9]:[0-5][0-9]:[0-5][0-9]");
    ASSERT_GE(rows[0].size(), 64u) << rows[0];
    EXPECT_EQ(rows[0].substr(53, 3), "   ") << rows[0];
    EXPECT_TRUE(std::regex_match(rows[0].substr(56, 8), clock)) << rows[0];
    // It ticks while the program waits for keys.
    EXPECT_TRUE(s->WaitForTextGone(rows[0].substr(56, 8), 3000)) << s->Screen();
    MenuAboutAndQuit(*s);
    const std::string out = dir_.Read("out.txt");
    EXPECT_EQ(out.rfind("Nivra 1.20.6 Alpha for DOS\nInitializing Turbo Vision library....\n", 0), 0u) << out;
    EXPECT_EQ(Count(out, "SECTION [FREQ] =\n"), 1) << out;
}

TEST_F(AppE2E, WithoutListsTheOpenDialogComesFirst) {
    auto s = Start("nivra", "");
    // Cancelled: an empty desktop, and the program goes on.
    EXPECT_EQ(s->Screen().find("Open a File"), std::string::npos) << s->Screen();
    s->SendKeys({"F3"});
    ASSERT_TRUE(s->WaitForText("Open a File")) << s->Screen();
    EXPECT_TRUE(s->WaitForText("LIST.TXT")) << s->Screen();
    s->SendLiteral("LIST.TXT");
    s->SendKeys({"Enter"});
    ASSERT_TRUE(s->WaitForTextGone("Open a File")) << s->Screen();
    EXPECT_TRUE(s->WaitForText("FILE.ZIP   10K 01-01-97  A file")) << s->Screen();
    DismissListPrompts(*s);
    Quit(*s);
}

TEST_F(AppE2E, TracesWaitWhileTheScreenIsOnTheSameTerminal) {
    auto s = Start("nivrados", "LIST.TXT", "; echo EXITED; sleep 30");
    EXPECT_EQ(s->Screen().find("SECTION [FREQ]"), std::string::npos) << s->Screen();
    Quit(*s);
    ASSERT_TRUE(s->WaitForText("EXITED")) << s->Screen();
    // The held lines come out once the screen has gone (the last of them
    // are still on the terminal's screen).
    const std::string screen = s->Screen();
    const std::size_t done = screen.find("Nivra/TNivraApp.Done : Shutdown, RAM ");
    ASSERT_NE(done, std::string::npos) << screen;
    EXPECT_LT(done, screen.find("EXITED"));
}

// On a UTF-8 terminal the held dump shows its Cyrillic values; redirected,
// the same run writes the exact code page 866 bytes.
TEST_F(AppE2E, HeldTraceIsConvertedForTheTerminalNotForAFile) {
    const std::string hello866 = "\x8F\xE0\xA8\xA2\xA5\xE2";  // Привет
    ASSERT_TRUE(dir_.Write("test.cfg", "[FREQ]\nNAME " + hello866 + "\n"));
    {
        auto s = Start("nivrados", "LIST.TXT", "; echo EXITED; sleep 30");
        Quit(*s);
        ASSERT_TRUE(s->WaitForText("EXITED")) << s->Screen();
        const std::string shown = s->ScreenAndHistory();
        EXPECT_NE(shown.find("NAME = \"\u041f\u0440\u0438\u0432\u0435\u0442\""), std::string::npos) << shown;
    }
    auto s = Start("nivrados", "LIST.TXT", "> out.txt");
    Quit(*s);
    ASSERT_TRUE(s->WaitForExit()) << s->Screen();
    EXPECT_NE(dir_.Read("out.txt").find("NAME = \"" + hello866 + "\""), std::string::npos)
        << dir_.Read("out.txt");
}

// A list whose name is UTF-8 on disk: the open dialog lists it in Cyrillic,
// the name typed in Cyrillic finds it, and its window is titled by it.
TEST_F(AppE2E, CyrillicFileNamesInTheOpenDialogAndTheTitle) {
    const std::string name = "\u0421\u043f\u0438\u0441\u043e\u043a.txt";  // Список.txt, UTF-8
    ASSERT_TRUE(dir_.Write(name, "Area: TEST\nFILE.ZIP   10K 01-01-97  A file\n"));
    auto s = Start("nivra", "");
    s->SendKeys({"F3"});
    ASSERT_TRUE(s->WaitForText("Open a File")) << s->Screen();
    EXPECT_TRUE(s->WaitForText(name)) << s->Screen();
    s->SendLiteral(name);
    s->SendKeys({"Enter"});
    ASSERT_TRUE(s->WaitForTextGone("Open a File")) << s->Screen();
    // The list drawn proves the screen is live: no box came up on the way.
    EXPECT_TRUE(s->WaitForText("FILE.ZIP   10K 01-01-97  A file")) << s->Screen();
    EXPECT_EQ(s->Screen().find("File not found"), std::string::npos) << s->Screen();
    DismissListPrompts(*s);
    EXPECT_TRUE(s->WaitForText(name + " \u2550\u2550> ")) << s->Screen();
    Quit(*s);
}

TEST_F(AppE2E, TraceFileFromTheEnvironment) {
    auto s = Start("nivrados", "LIST.TXT", "; echo EXITED; sleep 30", {{"NIVRA_TRACE", "trace.txt"}});
    Quit(*s);
    ASSERT_TRUE(s->WaitForText("EXITED")) << s->Screen();
    const std::string trace = dir_.Read("trace.txt");
    EXPECT_NE(trace.find("\nSECTION [FREQ] =\n               MODE = \"BINK\"\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find("Nivra/TNivraApp.Init : Init Ok, RAM "), std::string::npos) << trace;
    EXPECT_EQ(s->Screen().find("SECTION [FREQ]"), std::string::npos) << s->Screen();
}

}  // namespace
}  // namespace nivra::test
