/*
 * Checks when trace text is written, where it goes and in which bytes. Without debug mode nothing
 * comes out; with it, text goes to the file named by NIVRA_TRACE, or to standard output if that is
 * unset. Only a terminal with a UTF-8 locale gets code page 866 text converted. The tests steer
 * this through the environment, test::StartWith and SetTraceScreenActive, and swap standard output
 * for a pseudo-terminal where a real terminal matters.
 */
#include "config/Debug.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "ConfigTestUtil.h"
#include "support/CommandLine.h"

namespace nivra {
namespace {

using testing_config::ConfigFixture;
using testing_config::TempDir;

TEST_F(ConfigFixture, TracesOnlyInDebugMode) {
    ::unsetenv("NIVRA_TRACE");
    ::testing::internal::CaptureStdout();
    // The fixture has started without switches, so this line must be missing from the captured
    // text.
    DebugTrace("ListVie2/TFileListViewer.Init", "silent");
    test::StartWith({"/D"});
    DebugTrace("ListVie2/TFileListViewer.Init", "KeyTable loaded, RAM 123");
    // Not a terminal: written at once even while a screen is said to run.
    SetTraceScreenActive(true);
    DebugTrace("Nivra/TNivraApp.Init", "x");
    SetTraceScreenActive(false);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "ListVie2/TFileListViewer.Init : KeyTable loaded, RAM 123\nNivra/TNivraApp.Init : x\n");
}

TEST_F(ConfigFixture, TraceFileFromTheEnvironment) {
    TempDir dir;
    const std::string file = dir.File("trace.txt");
    ::setenv("NIVRA_TRACE", file.c_str(), 1);
    test::StartWith({"/D"});
    ::testing::internal::CaptureStdout();
    DebugTrace("A/B.C", "one");
    DebugWrite("raw line\n");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    ::unsetenv("NIVRA_TRACE");
    // The variable is looked up again on this call. Finding it gone closes the file, so its text
    // is complete when read below, and this line is not in it.
    DebugTrace("A/B.C", "closes the file");
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "A/B.C : one\nraw line\n");
}

// Standard output on a terminal for the life of the object: a raw-mode
// pseudo-terminal whose master side collects what the program writes.
class StdoutOnTerminal {
public:
    StdoutOnTerminal() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        // An early return leaves saved_ at -1, so Ok() reports the failure and Restore() does
        // nothing.
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
        const int slave = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
        if (slave < 0) return;
        // Raw mode switches off output processing; otherwise the terminal would turn each \n into
        // \r\n and the comparisons would fail.
        termios raw{};
        ::tcgetattr(slave, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(slave, TCSANOW, &raw);
        // Empties the buffer while descriptor 1 is still the old output, so that earlier text does
        // not end up in the terminal.
        std::fflush(stdout);
        saved_ = ::dup(STDOUT_FILENO);
        ::dup2(slave, STDOUT_FILENO);
        ::close(slave);
    }
    ~StdoutOnTerminal() {
        Restore();
        if (master_ >= 0) ::close(master_);
    }
    bool Ok() const { return saved_ >= 0 && ::isatty(STDOUT_FILENO); }

    // Everything written so far; waits up to half a second for it to cross.
    std::string Take() {
        // Putting standard output back also flushes what is still buffered into the terminal, so
        // this must precede the reading. After it, the object captures nothing more.
        Restore();
        std::string got;
        pollfd p{master_, POLLIN, 0};
        char buf[4096];
        // A hang-up without data ends the loop too, since POLLIN is then not set.
        while (::poll(&p, 1, 500) > 0 && (p.revents & POLLIN)) {
            const ssize_t n = ::read(master_, buf, sizeof buf);
            if (n <= 0) break;
            got.append(buf, static_cast<std::size_t>(n));
        }
        return got;
    }

private:
    void Restore() {
        // Both Take() and the destructor come here; the second call must not touch the descriptors
        // again.
        if (saved_ < 0) return;
        // The flush must come before dup2, while descriptor 1 still leads to the terminal.
        std::fflush(stdout);
        ::dup2(saved_, STDOUT_FILENO);
        ::close(saved_);
        saved_ = -1;
    }
    int master_ = -1;
    int saved_ = -1;
};

// Sets a variable, or removes it when value is null, and puts the former state back at the end of
// the scope, including "not set at all".
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copies the old value, because the pointer from getenv may not survive the setenv that
        // follows.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

// "Привет" in code page 866, and in UTF-8.
const std::string kCp866Word = "\x8F\xE0\xA8\xA2\xA5\xE2";
// Twelve bytes for the six letters, as Cyrillic letters take two bytes each in UTF-8.
const std::string kUtf8Word = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";

TEST_F(ConfigFixture, TraceOnAUtf8TerminalIsConvertedHeldOrNot) {
    ScopedEnv noFile("NIVRA_TRACE", nullptr);
    ScopedEnv utf8("LC_ALL", "C.UTF-8");
    test::StartWith({"/D"});
    StdoutOnTerminal tty;
    ASSERT_TRUE(tty.Ok());
    DebugWrite("dump " + kCp866Word + " \x01\t\n");  // before the screen: at once
    SetTraceScreenActive(true);
    DebugTrace("A/B.C", "held " + kCp866Word);
    SetTraceScreenActive(false);
    // The control character and the tab pass through unchanged; only the word is converted. The
    // line traced while the screen was active follows in its proper order.
    EXPECT_EQ(tty.Take(), "dump " + kUtf8Word + " \x01\t\nA/B.C : held " + kUtf8Word + "\n");
}

TEST_F(ConfigFixture, TraceKeepsItsBytesForAFileAPipeOrAnotherTerminal) {
    ScopedEnv noFile("NIVRA_TRACE", nullptr);
    test::StartWith({"/D"});
    {
        ScopedEnv utf8("LC_ALL", "C.UTF-8");
        ::testing::internal::CaptureStdout();  // a file, not a terminal
        // The locale is UTF-8 here, yet the bytes stay as they are, because the output is no
        // terminal.
        DebugTrace("A/B.C", kCp866Word);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "A/B.C : " + kCp866Word + "\n");
    }
    {
        // A terminal whose locale is not UTF-8 gets the bytes as they are.
        ScopedEnv plain("LC_ALL", "C");
        StdoutOnTerminal tty;
        ASSERT_TRUE(tty.Ok());
        DebugTrace("A/B.C", kCp866Word);
        EXPECT_EQ(tty.Take(), "A/B.C : " + kCp866Word + "\n");
    }
}

TEST(FreeRamTest, IsAPositiveNumber) {
    const std::string ram = FreeRam();
    ASSERT_FALSE(ram.empty());
    // Digits only, with no sign, blank or unit, so the conversion below reads the whole string.
    EXPECT_EQ(ram.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_GT(std::stoll(ram), 0);
}

}  // namespace
}  // namespace nivra
