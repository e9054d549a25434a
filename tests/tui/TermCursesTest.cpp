// The curses terminal on a pseudo-terminal: what it writes (only what
// changed, modes set and given back) and what it reads (decoded keys, a
// lone Esc after its delay). The child process owns the terminal; the
// parent plays the terminal emulator.

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/CodePages.h"
#include "tui/term/TerminalFactory.h"

namespace nivra {
namespace {

struct Child {
    pid_t pid = -1;
    int master = -1;
    int toChild = -1;    // go signals
    int fromChild = -1;  // step reports
};

void Report(int fd, const std::string& s) {
    const std::string line = s + "\n";
    ssize_t ignored = write(fd, line.data(), line.size());
    (void)ignored;
}

void WaitGo(int fd) {
    char c;
    ssize_t ignored = read(fd, &c, 1);
    (void)ignored;
}

// Runs in the child: every step reports on `out` and waits for a go on `in`.
[[noreturn]] void ChildMain(int in, int out) {
    setenv("TERM", "xterm-256color", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    auto term = MakeTerminal();
    if (!term) {
        Report(out, "no terminal");
        _exit(3);
    }
    std::vector<TScreenCell> cells(static_cast<size_t>(term->Columns()) * term->Rows(),
                                   TScreenCell{'.', 0x1F});
    CursorShape cursor = CursorShape::Hidden;
    auto present = [&] { term->Present(cells.data(), term->Columns(), term->Rows(), 3, 2, cursor); };
    present();
    Report(out, "first");
    WaitGo(in);
    present();
    Report(out, "same");
    WaitGo(in);
    cells[5] = {'X', 0x4E};
    cursor = CursorShape::Block;
    present();
    Report(out, "one");
    WaitGo(in);
    for (int i = 0; i < 2; ++i) {
        TermInput key;
        const bool got = term->Read(key, 2000);
        Report(out, got ? std::to_string(key.keyCode) : "none");
        WaitGo(in);
    }
    term.reset();
    Report(out, "closed");
    _exit(0);
}

// A character two cells wide, then its right half overwritten.
[[noreturn]] void ChildDoubleWidth(int in, int out) {
    setenv("TERM", "xterm-256color", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    auto term = MakeTerminal();
    if (!term) {
        Report(out, "no terminal");
        _exit(3);
    }
    std::vector<TScreenCell> cells(static_cast<size_t>(term->Columns()) * term->Rows(),
                                   TScreenCell{'.', 0x1F});
    cells[2] = {'?', 0x1F, U'\u6f22'};
    cells[3] = {'?', 0x1F, kRightHalf};
    cells[4] = {'Z', 0x1F};
    auto present = [&] {
        term->Present(cells.data(), term->Columns(), term->Rows(), 0, 0, CursorShape::Hidden);
    };
    present();
    Report(out, "whole");
    WaitGo(in);
    cells[3] = {'Y', 0x1F};
    present();
    Report(out, "half");
    WaitGo(in);
    term.reset();
    _exit(0);
}

// Opens the terminal and waits to be killed.
[[noreturn]] void ChildUntilKilled(int in, int out) {
    setenv("TERM", "xterm-256color", 1);
    auto term = MakeTerminal();
    std::vector<TScreenCell> cells(static_cast<size_t>(80) * 25);
    if (term) term->Present(cells.data(), 80, 25, 0, 0, CursorShape::Hidden);
    Report(out, term ? "open" : "no terminal");
    WaitGo(in);
    _exit(0);
}

// Suspends (a child program would run now), survives the interrupts sent
// meanwhile, and resumes.
[[noreturn]] void ChildSuspends(int in, int out) {
    setenv("TERM", "xterm-256color", 1);
    auto term = MakeTerminal();
    if (!term) {
        Report(out, "no terminal");
        _exit(3);
    }
    term->Suspend();
    struct sigaction sa {};
    sigaction(SIGINT, nullptr, &sa);
    // Caught, not ignored: what a child execs must get Ctrl+C as usual.
    Report(out, sa.sa_handler == SIG_IGN || sa.sa_handler == SIG_DFL ? "not caught" : "suspended");
    WaitGo(in);
    Report(out, "survived");
    WaitGo(in);
    term->Resume();
    Report(out, "resumed");
    WaitGo(in);
    _exit(0);
}

class CursesTerminalTest : public testing::Test {
protected:
    void Spawn(void (*body)(int, int)) {
        int go[2], rep[2];
        ASSERT_EQ(pipe(go), 0);
        ASSERT_EQ(pipe(rep), 0);
        winsize ws{};
        ws.ws_col = 80;
        ws.ws_row = 25;
        c_.pid = forkpty(&c_.master, nullptr, nullptr, &ws);
        if (c_.pid < 0) GTEST_SKIP() << "no pseudo-terminals here";
        if (c_.pid == 0) {
            close(go[1]);
            close(rep[0]);
            body(go[0], rep[1]);
            _exit(0);
        }
        close(go[0]);
        close(rep[1]);
        c_.toChild = go[1];
        c_.fromChild = rep[0];
    }

    void TearDown() override {
        if (c_.pid > 0) {
            close(c_.toChild);
            int status = 0;
            if (!reaped_) waitpid(c_.pid, &status, 0);
        }
        if (c_.master >= 0) close(c_.master);
        if (c_.fromChild >= 0) close(c_.fromChild);
    }

    // The child's next report; the terminal output it wrote before it is
    // drained into `screenBytes`.
    std::string Step(std::string* screenBytes) {
        std::string line;
        char ch;
        while (read(c_.fromChild, &ch, 1) == 1 && ch != '\n') line += ch;
        std::string bytes;
        pollfd p{c_.master, POLLIN, 0};
        char buf[8192];
        while (poll(&p, 1, 50) > 0) {
            const ssize_t n = read(c_.master, buf, sizeof buf);
            if (n <= 0) break;
            bytes.append(buf, static_cast<size_t>(n));
        }
        if (screenBytes != nullptr) *screenBytes = bytes;
        return line;
    }

    // The pseudo-terminal's line modes (shared by both ends on Linux).
    tcflag_t LineModes() const {
        termios t{};
        tcgetattr(c_.master, &t);
        return t.c_lflag & (ECHO | ICANON | ISIG);
    }

    void Go() { ASSERT_EQ(write(c_.toChild, "g", 1), 1); }

    Child c_;
    bool reaped_ = false;
};

TEST_F(CursesTerminalTest, WritesOnlyChangesReadsKeysAndGivesTheTerminalBack) {
    Spawn(ChildMain);
    if (IsSkipped()) return;
    std::string out;
    ASSERT_EQ(Step(&out), "first");
    EXPECT_NE(out.find("\x1b[?1006h"), std::string::npos) << "SGR mouse on";
    EXPECT_NE(out.find("\x1b[?1002h"), std::string::npos) << "drag tracking on";
    EXPECT_GT(out.size(), 2000u) << "a full screen of cells";
    EXPECT_EQ(LineModes(), 0u) << "raw: no echo, no line editing, no signals from keys";
    Go();
    ASSERT_EQ(Step(&out), "same");
    EXPECT_EQ(out, "") << "an unchanged screen sends nothing";
    Go();
    ASSERT_EQ(Step(&out), "one");
    EXPECT_LT(out.size(), 96u) << testing::PrintToString(out);  // one cell and the cursor, not a screen
    EXPECT_NE(out.find('X'), std::string::npos);
    EXPECT_NE(out.find("\x1b[2 q"), std::string::npos) << "block cursor shape";
    EXPECT_NE(out.find("\x1b[3;4H"), std::string::npos) << "cursor placed";

    // Ctrl+Left in one write; then a lone Esc, which must arrive by itself
    // after the short delay, well within the read's time-out.
    ASSERT_EQ(write(c_.master, "\x1b[1;5D", 6), 6);
    Go();
    EXPECT_EQ(Step(nullptr), std::to_string(0x7300));
    ASSERT_EQ(write(c_.master, "\x1b", 1), 1);
    Go();
    EXPECT_EQ(Step(nullptr), std::to_string(0x011B));

    Go();
    ASSERT_EQ(Step(&out), "closed");
    EXPECT_NE(out.find("\x1b[?1000l"), std::string::npos) << "mouse off";
    EXPECT_NE(out.find("\x1b[?1049l"), std::string::npos) << "main screen back";
    EXPECT_EQ(LineModes(), static_cast<tcflag_t>(ECHO | ICANON | ISIG)) << "the shell's modes back";
}

// Drawn whole across both cells in a UTF-8 locale; when the right half
// changes, the left one shows its stand-in rather than half a character.
TEST_F(CursesTerminalTest, CharactersTwoCellsWideDrawnWholeOrByTheirStandIn) {
    Spawn(ChildDoubleWidth);
    if (IsSkipped()) return;
    std::string out;
    ASSERT_EQ(Step(&out), "whole");
    EXPECT_NE(out.find("\u6f22Z"), std::string::npos) << testing::PrintToString(out);
    Go();
    ASSERT_EQ(Step(&out), "half");
    EXPECT_NE(out.find("?Y"), std::string::npos) << testing::PrintToString(out);
    EXPECT_EQ(out.find("\u6f22"), std::string::npos);
    Go();
}

TEST_F(CursesTerminalTest, SigtermGivesTheTerminalBackAndStillEndsTheProcess) {
    Spawn(ChildUntilKilled);
    if (IsSkipped()) return;
    ASSERT_EQ(Step(nullptr), "open");
    ASSERT_EQ(LineModes(), 0u);
    ASSERT_EQ(kill(c_.pid, SIGTERM), 0);
    int status = 0;
    ASSERT_EQ(waitpid(c_.pid, &status, 0), c_.pid);
    reaped_ = true;
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_EQ(LineModes(), static_cast<tcflag_t>(ECHO | ICANON | ISIG));
    std::string out;
    Step(&out);
    EXPECT_NE(out.find("\x1b[?1000l"), std::string::npos) << "mouse off";
    EXPECT_NE(out.find("\x1b[?1049l"), std::string::npos) << "main screen back";
}

TEST_F(CursesTerminalTest, InterruptsWhileSuspendedAreTheChildsAndActAgainAfterResume) {
    Spawn(ChildSuspends);
    if (IsSkipped()) return;
    ASSERT_EQ(Step(nullptr), "suspended");
    ASSERT_EQ(kill(c_.pid, SIGINT), 0);
    ASSERT_EQ(kill(c_.pid, SIGQUIT), 0);
    Go();
    ASSERT_EQ(Step(nullptr), "survived");
    Go();
    ASSERT_EQ(Step(nullptr), "resumed");
    ASSERT_EQ(LineModes(), 0u);
    ASSERT_EQ(kill(c_.pid, SIGINT), 0);
    int status = 0;
    ASSERT_EQ(waitpid(c_.pid, &status, 0), c_.pid);
    reaped_ = true;
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGINT);
    EXPECT_EQ(LineModes(), static_cast<tcflag_t>(ECHO | ICANON | ISIG)) << "given back on the way out";
}

}  // namespace
}  // namespace nivra
