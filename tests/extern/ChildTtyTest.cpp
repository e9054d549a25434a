// A child program on a real terminal (a pseudo-terminal): whatever the
// child does to the terminal's modes, the program gets its own modes back
// when it resumes and the shell's when it ends; Ctrl+C aimed at the child
// leaves the program running; the wait for ENTER reads a cooked line; the
// OS/2 build's children keep off the screen. The forked process is the
// program; this process plays the terminal emulator.

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include "config/Config.h"
#include "extern/ChildScreen.h"
#include "platform/Profile.h"
#include "process/Child.h"
#include "tui/term/TerminalFactory.h"
#include "tui/views/Application.h"

namespace nivra {
namespace {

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

void Shell(const char* config) {
    LoadConfigText(config);
    ReadShellSettings();
}

// The program: one child per step, each step reported with the child's
// exit code, then a go awaited.
[[noreturn]] void ProgramMain(int in, int out) {
    setenv("TERM", "xterm-256color", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    unsetenv("COMSPEC");
    SetBuildProfile(BuildKind::Dos);
    Shell("");
    auto term = MakeTerminal();
    if (!term) {
        Report(out, "no terminal");
        _exit(3);
    }
    {
        TApplication app(std::move(term));
        TScopedScreenChildHost host;
        app.InitParts();
        app.Flush();
        Report(out, "ready");
        const char* const steps[] = {
            "stty sane",                             // the shell's modes left on
            "stty raw -echo -icrnl -opost intr ^T",  // odd modes left on
            "kill -INT 0; sleep 5",                  // Ctrl+C to the whole group
        };
        for (const char* command : steps) {
            WaitGo(in);
            RunChild(command, "/dev/null", TCapture::Redirect);
            Report(out, "code " + std::to_string(ChildExitCode()));
        }
        WaitGo(in);
        Shell("[DIRECTORY]\nDOSSHELL \"/nonexistent/sh\"\n");
        RunChild("true", "/dev/null", TCapture::Redirect);
        Report(out, "code " + std::to_string(ChildExitCode()));
        WaitGo(in);
        SetBuildProfile(BuildKind::Os2);
        Shell("");
        RunChild("echo MARK-ERR >&2; timeout 5 cat; echo MARK-OUT", "/dev/null", TCapture::Redirect);
        Report(out, "code " + std::to_string(ChildExitCode()));
        WaitGo(in);
        RunChild("echo PIPED-LINE; sleep 1; exit 6", "/dev/null", TCapture::Pipe);
        Report(out, "code " + std::to_string(ChildExitCode()));
        WaitGo(in);
    }
    Report(out, "closed");
    _exit(0);
}

class ChildTtyTest : public testing::Test {
protected:
    void Spawn() {
        int go[2], rep[2];
        ASSERT_EQ(pipe(go), 0);
        ASSERT_EQ(pipe(rep), 0);
        winsize ws{};
        ws.ws_col = 80;
        ws.ws_row = 25;
        pid_ = forkpty(&master_, nullptr, nullptr, &ws);
        if (pid_ < 0) GTEST_SKIP() << "no pseudo-terminals here";
        if (pid_ == 0) {
            close(go[1]);
            close(rep[0]);
            ProgramMain(go[0], rep[1]);
        }
        close(go[0]);
        close(rep[1]);
        toChild_ = go[1];
        fromChild_ = rep[0];
    }

    void TearDown() override {
        if (pid_ > 0) {
            close(toChild_);
            int status = 0;
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (waitpid(pid_, &status, WNOHANG) == 0) {
                if (std::chrono::steady_clock::now() > end) {
                    kill(pid_, SIGKILL);
                    waitpid(pid_, &status, 0);
                    break;
                }
                Drain(20);
            }
        }
        if (master_ >= 0) close(master_);
        if (fromChild_ >= 0) close(fromChild_);
    }

    // What the program wrote on the terminal within waitMs of silence.
    std::string Drain(int waitMs) {
        std::string bytes;
        pollfd p{master_, POLLIN, 0};
        char buf[8192];
        while (poll(&p, 1, waitMs) > 0) {
            const ssize_t n = read(master_, buf, sizeof buf);
            if (n <= 0) break;
            bytes.append(buf, static_cast<size_t>(n));
        }
        return bytes;
    }

    // The program's next report; its terminal output meanwhile goes to
    // `screen`. Empty when the program died.
    std::string Step(std::string* screen = nullptr) {
        std::string line;
        std::string bytes;
        char ch;
        for (;;) {
            pollfd p[2] = {{fromChild_, POLLIN, 0}, {master_, POLLIN, 0}};
            if (poll(p, 2, 10000) <= 0) break;
            if (p[1].revents & POLLIN) bytes += Drain(0);
            if (p[0].revents & (POLLIN | POLLHUP)) {
                if (read(fromChild_, &ch, 1) != 1) break;
                if (ch == '\n') break;
                line += ch;
            }
        }
        bytes += Drain(50);
        if (screen != nullptr) *screen = bytes;
        return line;
    }

    // Reads the terminal until `text` shows (true) or 10 s pass.
    bool WaitForText(const std::string& text, std::string& seen) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (seen.find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() > end) return false;
            seen += Drain(20);
        }
        return true;
    }

    termios Modes() const {
        termios t{};
        tcgetattr(master_, &t);
        return t;
    }
    static bool SameModes(const termios& a, const termios& b) {
        return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
               a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
    }
    tcflag_t LineModes() const { return Modes().c_lflag & (ECHO | ICANON | ISIG); }

    void Go() { ASSERT_EQ(write(toChild_, "g", 1), 1); }

    pid_t pid_ = -1;
    int master_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
};

TEST_F(ChildTtyTest, TheTerminalComesBackWhateverTheChildDidToIt) {
    Spawn();
    if (IsSkipped()) return;
    const termios shell = Modes();
    ASSERT_EQ(Step(), "ready");
    const termios program = Modes();
    ASSERT_EQ(LineModes(), 0u) << "the program's raw modes";

    std::string screen;
    Go();
    EXPECT_EQ(Step(&screen), "code 0") << "child left the shell's modes on";
    EXPECT_TRUE(SameModes(Modes(), program));
    EXPECT_NE(screen.find("SWAP! Running /bin/sh -c { stty sane } >>'/dev/null'"), std::string::npos);
    EXPECT_NE(screen.find("\x1b[?1006h"), std::string::npos) << "mouse modes on again";

    // The report after it is written in the shell's modes again: with the
    // child's -opost its line ends would lose their CR.
    Go();
    EXPECT_EQ(Step(&screen), "code 0") << "child left odd modes on";
    EXPECT_TRUE(SameModes(Modes(), program));
    EXPECT_NE(screen.find("NoSubCode error sub-code = 0. ***\r\n"), std::string::npos)
        << testing::PrintToString(screen.substr(0, 400));

    Go();
    EXPECT_EQ(Step(), "code " + std::to_string(128 + SIGINT)) << "the child took Ctrl+C, the program lives";
    EXPECT_TRUE(SameModes(Modes(), program));

    // No interpreter: ENTER is awaited on the plain screen in the shell's
    // modes, so a cooked line (Enter sends CR) ends the wait.
    Go();
    std::string seen;
    ASSERT_TRUE(WaitForText("Press ENTER to continue", seen)) << seen;
    EXPECT_NE(seen.find("Result=127. (127.)"), std::string::npos);
    EXPECT_TRUE(SameModes(Modes(), shell));
    ASSERT_EQ(write(master_, "\r", 1), 1);
    EXPECT_EQ(Step(), "code 127");
    EXPECT_TRUE(SameModes(Modes(), program));

    // The OS/2 build keeps its screen: the child's standard error and
    // input are not the terminal (cat ends at once, not after 5 s).
    Go();
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(Step(&screen), "code 0");
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(4));
    EXPECT_EQ(screen.find("MARK-ERR"), std::string::npos);
    EXPECT_EQ(screen.find("MARK-OUT"), std::string::npos);
    EXPECT_TRUE(SameModes(Modes(), program));

    // Piped output shows in the window while the child still runs.
    Go();
    seen.clear();
    EXPECT_TRUE(WaitForText("PIPED-LINE", seen)) << seen;
    EXPECT_NE(seen.find("Output"), std::string::npos) << "the window's title";
    pollfd report{fromChild_, POLLIN, 0};
    EXPECT_EQ(poll(&report, 1, 0), 0) << "shown before the child ended";
    EXPECT_EQ(Step(), "code 6");
    EXPECT_TRUE(SameModes(Modes(), program));

    Go();
    EXPECT_EQ(Step(), "closed");
    EXPECT_TRUE(SameModes(Modes(), shell)) << "the shell's modes on the way out";
}

}  // namespace
}  // namespace nivra
