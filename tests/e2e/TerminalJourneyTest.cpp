// The curses terminal through a real terminal (tmux): keys as tmux encodes
// them, mouse reports, glyphs and colours, resize, suspend, and the
// terminal given back on exit and on signals.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/TempDir.h"
#include "support/TmuxSession.h"

namespace nivra::test {
namespace {

class TerminalE2E : public testing::Test {
protected:
    void SetUp() override {
        if (!TmuxSession::Available()) GTEST_SKIP() << "tmux not installed";
        ASSERT_FALSE(dir_.Path().empty());
    }

    // The probe with stdout in probe.log: the screen must still reach the
    // terminal.
    std::unique_ptr<TmuxSession> Start(int cols = 80, int rows = 25, const std::string& envPrefix = "") {
        TmuxOptions o;
        o.cols = cols;
        o.rows = rows;
        o.workDir = dir_.Path();
        o.env = {{"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}};
        auto s =
            std::make_unique<TmuxSession>("exec " + envPrefix + " '" + NIVRA_TERM_PROBE + "' > probe.log", o);
        if (!s->Started() || !s->WaitForText("READY")) {
            ADD_FAILURE() << "probe did not start\n" << s->Screen();
            return nullptr;
        }
        return s;
    }

    // Sends one tmux key and waits until the probe has counted it, so keys
    // never merge (an Esc followed too quickly by a key is Alt+key).
    void Send(TmuxSession& s, const std::string& key, bool literal = false) {
        ++sent_;
        if (literal)
            s.SendLiteral(key);
        else
            s.SendKeys({key});
        ASSERT_TRUE(s.WaitForText("#" + std::to_string(sent_) + " ")) << key << "\n" << s.Screen();
    }

    std::vector<std::string> Log() const {
        std::vector<std::string> lines;
        std::string all = dir_.Read("probe.log");
        size_t pos = 0;
        while (pos < all.size()) {
            size_t nl = all.find('\n', pos);
            if (nl == std::string::npos) nl = all.size();
            lines.push_back(all.substr(pos, nl - pos));
            pos = nl + 1;
        }
        return lines;
    }

    TempDir dir_;
    int sent_ = 0;
};

TEST_F(TerminalE2E, KeysArriveAsPcCodes) {
    const struct {
        const char* key;
        const char* logged;
    } cases[] = {
        {"F1", "K:3B00:00"},     {"F10", "K:4400:00"},    {"F12", "K:8600:00"},     {"S-F7", "K:5A00:02"},
        {"M-F7", "K:6E00:08"},   {"C-F5", "K:6200:04"},   {"M-F3", "K:6A00:08"},    {"S-F10", "K:5D00:02"},
        {"Up", "K:4800:00"},     {"C-Left", "K:7300:04"}, {"M-Up", "K:9800:08"},    {"S-Up", "K:4800:02"},
        {"Home", "K:4700:00"},   {"End", "K:4F00:00"},    {"C-PPage", "K:8400:04"}, {"NPage", "K:5100:00"},
        {"IC", "K:5200:00"},     {"DC", "K:5300:00"},     {"BTab", "K:0F00:02"},    {"Enter", "K:1C0D:00"},
        {"BSpace", "K:0E08:00"}, {"Tab", "K:0F09:00"},    {"Escape", "K:011B:00"},  {"C-a", "K:1E01:04"},
        {"C-r", "K:1312:04"},    {"M-x", "K:2D00:08"},    {"M-1", "K:7800:08"},     {"Space", "K:3920:00"},
        {"KP-", "K:4A2D:00"},    {"KP+", "K:4E2B:00"},
    };
    auto s = Start();
    ASSERT_TRUE(s);
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        Send(*s, c.key);
        expected.push_back(c.logged);
    }
    Send(*s, "\xd0\x96", true);  // Ж typed as UTF-8
    expected.push_back("K:0086:00");
    s->SendKeys({"q"});
    ASSERT_TRUE(s->WaitForExit());
    auto log = Log();
    ASSERT_GE(log.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i < std::size(cases) ? cases[i].key : "utf-8");
        EXPECT_EQ(log[i], expected[i]);
    }
}

TEST_F(TerminalE2E, MouseClicksDoubleClicksAndWheel) {
    auto s = Start();
    ASSERT_TRUE(s);
    for (const char* report : {"\x1b[<0;10;5M", "\x1b[<0;10;5m", "\x1b[<0;10;5M", "\x1b[<0;10;5m",
                               "\x1b[<2;1;1M", "\x1b[<65;3;4M"})
        Send(*s, report, true);
    s->SendKeys({"q"});
    ASSERT_TRUE(s->WaitForExit());
    const std::vector<std::string> want = {"M:Down:9,4:1:0", "M:Up:9,4:0:0",   "M:Down:9,4:1:1",
                                           "M:Up:9,4:0:0",   "M:Down:0,0:2:0", "M:WheelDown:2,3:2:0"};
    auto log = Log();
    ASSERT_GE(log.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(log[i], want[i]) << i;
}

TEST_F(TerminalE2E, GlyphsColoursAndModes) {
    auto s = Start();
    ASSERT_TRUE(s);
    EXPECT_NE(s->Screen().find("╔═╗ ░▒▓█ Привет ►◄↑↓ №"), std::string::npos) << s->Screen();
    // Row 0 is bright yellow on blue (0x1E), row 3 bright white on red (0x4F).
    const std::string sgr = s->ScreenWithAttributes();
    EXPECT_NE(sgr.find("\x1b[93m\x1b[44mREADY"), std::string::npos)
        << testing::PrintToString(sgr.substr(0, 200));
    EXPECT_NE(sgr.find("\x1b[97m\x1b[41m╔"), std::string::npos);
    EXPECT_EQ(s->Query("#{mouse_sgr_flag}#{mouse_button_flag}#{keypad_flag}#{alternate_on}"), "1111");
    s->SendKeys({"q"});
    ASSERT_TRUE(s->WaitForExit());
    EXPECT_EQ(s->ExitStatus(), 0);
    EXPECT_EQ(s->Query("#{mouse_sgr_flag}#{mouse_button_flag}#{keypad_flag}#{alternate_on}"), "0000");
}

TEST_F(TerminalE2E, FallsBackOnPoorerTerminals) {
    const struct {
        const char* env;
        const char* wantSgr;   // in the coloured capture of row 0
        const char* wantText;  // on the plain screen
        const char* notText;
    } cases[] = {
        // 8 colours: bright yellow on blue becomes bold yellow on blue.
        {"env TERM=xterm", "\x1b[1m\x1b[33m\x1b[44mREADY", "Привет", ""},
        // COLORTERM promises more than TERM=xterm says.
        {"env TERM=xterm COLORTERM=truecolor", "\x1b[93m\x1b[44mREADY", "Привет", ""},
        // No colour wanted: bold stays, colours go.
        {"env NO_COLOR=1", "\x1b[1mREADY", "Привет", "\x1b[44m"},
        // A locale without UTF-8: line characters and ASCII letters.
        {"env LANG=C LC_ALL=C", "READY", "Privet", "Привет"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.env);
        auto s = Start(80, 25, c.env);
        ASSERT_TRUE(s);
        const std::string sgr = s->ScreenWithAttributes();
        const std::string text = s->Screen();
        EXPECT_NE(sgr.find(c.wantSgr), std::string::npos) << testing::PrintToString(sgr.substr(0, 120));
        EXPECT_NE(text.find(c.wantText), std::string::npos) << text;
        if (*c.notText) {
            EXPECT_EQ(sgr.find(c.notText), std::string::npos) << testing::PrintToString(sgr.substr(0, 120));
        }
        s->SendKeys({"q"});
        EXPECT_TRUE(s->WaitForExit());
    }
}

TEST_F(TerminalE2E, TerminalIsGivenBackOnSignals) {
    for (int sig : {SIGTERM, SIGHUP, SIGSEGV}) {
        SCOPED_TRACE(sig);
        auto s = Start();
        ASSERT_TRUE(s);
        const int pid = s->ProgramPid();
        ASSERT_GT(pid, 0);
        ASSERT_EQ(kill(pid, sig), 0);
        ASSERT_TRUE(s->WaitForExit());
        EXPECT_EQ(s->ExitStatus(), 128 + sig);  // the signal's own end, not a tidy exit
        EXPECT_EQ(s->Query("#{mouse_sgr_flag}#{mouse_button_flag}#{keypad_flag}#{alternate_on}"), "0000");
    }
}

bool Eventually(const std::function<bool()>& pred, int timeoutMs = 5000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return pred();
}

// The state letter of a process in /proc ('T' stopped), or 0.
char ProcessState(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t paren = all.rfind(')');
    return paren != std::string::npos && paren + 2 < all.size() ? all[paren + 2] : 0;
}

// The probe under a shell that outlives it: its pid in pid.txt, its exit
// status in rc.txt, and the terminal's modes after it in stty.txt.
class SignalE2E : public TerminalE2E {
protected:
    std::unique_ptr<TmuxSession> StartWatched() {
        TmuxOptions o;
        o.workDir = dir_.Path();
        o.env = {{"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}};
        auto s = std::make_unique<TmuxSession>("sh -c \"echo \\$\\$ > pid.txt; exec '" +
                                                   std::string(NIVRA_TERM_PROBE) +
                                                   "' > probe.log\"; echo $? > rc.txt; stty -a > stty.txt",
                                               o);
        if (!s->Started() || !s->WaitForText("READY")) {
            ADD_FAILURE() << "probe did not start\n" << s->Screen();
            return nullptr;
        }
        pid_ = std::atoi(dir_.Read("pid.txt").c_str());
        return s;
    }
    int pid_ = -1;
};

// Every signal whose default action ends the program gives the terminal
// back first: modes, alternate screen, mouse reporting, keypad.
TEST_F(SignalE2E, TerminalIsGivenBackOnEveryEndingSignal) {
    for (int sig : {SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU, SIGRTMIN + 3}) {
        SCOPED_TRACE(sig);
        auto s = StartWatched();
        ASSERT_TRUE(s);
        ASSERT_GT(pid_, 0);
        ASSERT_EQ(kill(pid_, sig), 0);
        ASSERT_TRUE(s->WaitForExit());
        EXPECT_EQ(dir_.Read("rc.txt"), std::to_string(128 + sig) + "\n");
        EXPECT_EQ(s->Query("#{mouse_sgr_flag}#{mouse_button_flag}#{keypad_flag}#{alternate_on}"), "0000");
        const std::string stty = dir_.Read("stty.txt");
        std::istringstream words(stty);
        std::set<std::string> set{std::istream_iterator<std::string>(words),
                                  std::istream_iterator<std::string>()};
        for (const char* mode : {"icanon", "echo", "isig", "icrnl", "opost"})
            EXPECT_TRUE(set.count(mode)) << mode << "\n" << stty;
    }
}

// Stopped (SIGTSTP) under a shell with job control, the program gives the
// shell its modes and screen without mouse reporting; brought back (fg:
// SIGCONT), it takes its modes back, draws anew and reads keys.
TEST_F(SignalE2E, StopLendsTheTerminalToTheShellAndContinueTakesItBack) {
    ASSERT_TRUE(dir_.Write("job.sh",
                           "set -m\n"
                           "sh -c 'echo $$ > pid.txt; exec \"$0\" > probe.log' '" +
                               std::string(NIVRA_TERM_PROBE) +
                               "'\n"
                               "stty -a > stty.txt\n"
                               "while [ ! -e go ]; do sleep 0.05; done\n"
                               "fg > /dev/null\n"
                               "echo $? > rc.txt\n"));
    TmuxOptions o;
    o.workDir = dir_.Path();
    o.env = {{"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}};
    TmuxSession s("exec sh job.sh", o);
    ASSERT_TRUE(s.Started());
    ASSERT_TRUE(s.WaitForText("READY")) << s.Screen();
    const int pid = std::atoi(dir_.Read("pid.txt").c_str());
    ASSERT_GT(pid, 0);
    const std::string modes = "#{mouse_sgr_flag}#{mouse_button_flag}#{keypad_flag}#{alternate_on}";
    ASSERT_EQ(s.Query(modes), "1111");

    ASSERT_EQ(kill(pid, SIGTSTP), 0);
    ASSERT_TRUE(Eventually([&] { return ProcessState(pid) == 'T'; })) << ProcessState(pid);
    ASSERT_TRUE(Eventually([&] { return dir_.Read("stty.txt").find("speed") != std::string::npos; }));
    EXPECT_TRUE(Eventually([&] { return s.Query(modes) == "0000"; })) << s.Query(modes);
    std::istringstream words(dir_.Read("stty.txt"));
    std::set<std::string> set{std::istream_iterator<std::string>(words),
                              std::istream_iterator<std::string>()};
    for (const char* mode : {"icanon", "echo", "isig", "icrnl", "opost"})
        EXPECT_TRUE(set.count(mode)) << mode;

    ASSERT_TRUE(dir_.Write("go", ""));
    EXPECT_TRUE(Eventually([&] { return s.Query(modes) == "1111"; })) << s.Query(modes);
    EXPECT_TRUE(s.WaitForText("READY")) << s.Screen();
    EXPECT_TRUE(s.WaitForText("Привет")) << s.Screen();
    s.SendKeys({"x"});
    EXPECT_TRUE(Eventually([&] {
        for (const std::string& line : Log())
            if (line.rfind("K:", 0) == 0 && line.substr(4, 2) == "78") return true;
        return false;
    })) << dir_.Read("probe.log");
    s.SendKeys({"q"});
    ASSERT_TRUE(s.WaitForExit());
    EXPECT_EQ(dir_.Read("rc.txt"), "0\n");
}

TEST_F(TerminalE2E, ResizeRedrawsAndSuspendResumes) {
    auto s = Start();
    ASSERT_TRUE(s);
    s->Resize(100, 30);
    ++sent_;  // the resize is an input too
    ASSERT_TRUE(s->WaitForText("READY 100")) << s->Screen();
    EXPECT_NE(s->Screen().find("R:100x30"), std::string::npos);
    Send(*s, "z");
    ASSERT_TRUE(s->WaitForTextGone("SUSPENDED", 3000));
    EXPECT_TRUE(s->WaitForText("Привет"));
    s->SendKeys({"q"});
    EXPECT_TRUE(s->WaitForExit());
}

}  // namespace
}  // namespace nivra::test
