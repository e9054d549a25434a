// MSGID serials: never shared by two messages, within a run, across runs
// and between two programs writing into one netmail directory at once.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "FreqTestSupport.h"
#include "freq/FreqWriter.h"
#include "freq/MsgSerial.h"
#include "support/TempDir.h"

namespace nivra {
namespace {

using test::Addr;
using test::MakeFreq;

TEST(MsgSerialTest, TheFileKeepsTheHighestSoTheClockCannotGoBack) {
    test::TempDir dir;
    const std::string file = dir.File("state/nivra/msgid.serial");
    struct Row {
        uint64_t now;
        uint32_t expected;
    } rows[] = {
        {1000, 1000},                // a fresh file starts at the clock (its directories made)
        {1000, 1001},                // the same second: one above
        {1000, 1002}, {5000, 5000},  // the clock ahead of the mark
        {10, 5001},                  // the clock set back: the mark holds
    };
    for (const Row& r : rows) EXPECT_EQ(NextMsgSerial(file, r.now), r.expected) << r.now;
    EXPECT_EQ(dir.Read("state/nivra/msgid.serial"), "5001\n");
    // A mark near the end of the range wraps past zero, which it skips.
    ASSERT_TRUE(dir.Write("state/nivra/msgid.serial", "4294967295\n"));
    EXPECT_EQ(NextMsgSerial(file, 10), 10u);
}

TEST(MsgSerialTest, WithoutAUsableFileTheProcessStillNeverRepeats) {
    test::TempDir dir;
    ASSERT_TRUE(dir.Write("blocker", "a file where the directory should be"));
    std::set<uint32_t> seen;
    for (int i = 0; i < 50; ++i)
        EXPECT_TRUE(seen.insert(NextMsgSerial(dir.File("blocker/nivra/msgid.serial"), 7)).second);
    for (int i = 0; i < 50; ++i) EXPECT_TRUE(seen.insert(NextMsgSerial("", 7)).second);
}

class NetmailSerialTest : public test::WriterFixture {
protected:
    void SetUp() override {
        WriterFixture::SetUp();
        TFreqSettings s;
        s.Mode = TRequestMode::Netmail;
        s.NetmailPath = dir_.File("netmail");
        ::mkdir(s.NetmailPath.c_str(), 0777);
        env_.Settings = s;
    }
    // Writes count freqs from one address in one run.
    bool Run(int count, const std::string& tag) {
        TCreateRun run = BeginCreateRun(env_);
        bool ok = true;
        for (int i = 0; i < count; ++i)
            ok = WriteFreq(MakeFreq(tag + std::to_string(i), Addr(2, 5020, 200)), run) && ok;
        EndCreateRun(run);
        return ok;
    }
    // The MSGID serials of every message in the directory.
    std::multiset<std::string> Serials(int& messages) {
        std::multiset<std::string> serials;
        messages = 0;
        for (int n = 2; n < 2000; ++n) {
            const std::string name = "netmail/" + std::to_string(n) + ".msg";
            if (!dir_.Exists(name)) continue;
            ++messages;
            const std::string text = dir_.Read(name);
            const std::size_t at = text.find("\x01MSGID: 2:5020/1234.5 ");
            EXPECT_NE(at, std::string::npos) << name;
            if (at != std::string::npos) serials.insert(text.substr(at + 22, 8));
        }
        return serials;
    }
    test::TempDir dir_;
};

// The clock is fixed, so every message is written "in the same hundredth":
// a serial made of the time alone would be one for all of them.
TEST_F(NetmailSerialTest, EveryMessageOfOneRunAndOfTheNextHasItsOwnSerial) {
    ASSERT_TRUE(Run(40, "A"));
    ASSERT_TRUE(Run(40, "B"));
    int messages = 0;
    const std::multiset<std::string> serials = Serials(messages);
    EXPECT_EQ(messages, 80);
    EXPECT_EQ(std::set<std::string>(serials.begin(), serials.end()).size(), 80u);
}

TEST_F(NetmailSerialTest, TwoProgramsAtOnceNeverShareASerial) {
    constexpr int kEach = 150;
    pid_t children[2];
    for (pid_t& child : children) {
        child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) _exit(Run(kEach, "P") ? 0 : 1);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    int messages = 0;
    const std::multiset<std::string> serials = Serials(messages);
    EXPECT_EQ(messages, 2 * kEach);
    EXPECT_EQ(std::set<std::string>(serials.begin(), serials.end()).size(),
              static_cast<std::size_t>(2 * kEach));
}

}  // namespace
}  // namespace nivra
