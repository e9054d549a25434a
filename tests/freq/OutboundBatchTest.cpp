// Outbound mode with many freqs and more than one writer: one rewrite of
// a board's request file per group, names already pending not added again,
// whose busy flag it is (ours alive, ours left by a killed run, a
// mailer's), two programs writing to one board at once, and the clean-up
// of our flags at start.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <set>

#include "FreqTestSupport.h"
#include "freq/FreqFiles.h"
#include "freq/FreqWriter.h"
#include "freq/OutboundWriter.h"
#include "platform/FileSystem.h"
#include "support/TempDir.h"

namespace nivra {
namespace {

using test::Addr;
using test::MakeFreq;

// Field 22 of /proc/PID/stat, as the writer reads it.
std::string StartOf(pid_t pid) {
    const TFileBytes proc = ReadWholeFile("/proc/" + std::to_string(pid) + "/stat");
    if (!proc) return {};
    const std::string& text = proc.bytes;
    std::size_t pos = text.rfind(')') + 2;
    for (int field = 3; field < 22; ++field) pos = text.find(' ', pos) + 1;
    return text.substr(pos, text.find(' ', pos) - pos);
}

std::set<std::string> Lines(const std::string& text, std::size_t* count = nullptr) {
    std::set<std::string> lines;
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t end = text.find("\r\n", pos);
        if (end == std::string::npos) end = text.size();
        lines.insert(text.substr(pos, end - pos));
        ++n;
        pos = end + 2;
    }
    if (count) *count = n;
    return lines;
}

using OutboundBatchTest = test::OutboundFixture;

TEST_F(OutboundBatchTest, AGroupIsOneWriteAndNamesPendingAlreadyAreNotAddedAgain) {
    ASSERT_TRUE(dir_.Write("Outbound/139c00c8.req", "OLD.ZIP\r\n\r\nfiles.zip\n"));
    int writes = 0;
    env_.Write = [&](int fd, const char* data, unsigned long size) -> long {
        ++writes;
        return ::write(fd, data, size);
    };
    std::vector<TFreq> freqs;
    for (const char* name : {"NEW.ZIP", "old.zip", "FILES.ZIP", "NEW.ZIP", "bad/name", "LAST.ZIP"})
        freqs.push_back(MakeFreq(name, Addr(2, 5020, 200)));
    for (int i = 0; i < 1000; ++i)
        freqs.push_back(MakeFreq("MANY" + std::to_string(i) + ".ZIP", Addr(2, 5020, 200)));
    freqs.push_back(MakeFreq("HOLD.ZIP", Addr(2, 5020, 200), faHold));
    const std::vector<bool> ok = WriteGroup(freqs);
    for (std::size_t i = 0; i < freqs.size(); ++i) EXPECT_EQ(ok[i], i != 4) << freqs[i].FileName;
    EXPECT_NE(error_.find("path separator"), std::string::npos) << error_;
    // The busy flag and the request file, whatever the number of freqs.
    EXPECT_EQ(writes, 2);
    std::string expected = "OLD.ZIP\r\nfiles.zip\r\nNEW.ZIP\r\nLAST.ZIP\r\n";
    for (int i = 0; i < 1000; ++i) expected += "MANY" + std::to_string(i) + ".ZIP\r\n";
    expected += "HOLD.ZIP\r\n";
    EXPECT_EQ(dir_.Read("Outbound/139c00c8.req"), expected);
    EXPECT_TRUE(dir_.Exists("Outbound/139c00c8.flo"));
    EXPECT_TRUE(dir_.Exists("Outbound/139c00c8.hlo"));

    // A later run asking for names pending there already leaves the file
    // as it is and counts them written.
    struct stat before {};
    ASSERT_EQ(::stat(dir_.File("Outbound/139c00c8.req").c_str(), &before), 0);
    writes = 0;
    EXPECT_EQ(
        WriteGroup({MakeFreq("new.zip", Addr(2, 5020, 200)), MakeFreq("MANY7.ZIP", Addr(2, 5020, 200))}),
        (std::vector<bool>{true, true}));
    struct stat after {};
    ASSERT_EQ(::stat(dir_.File("Outbound/139c00c8.req").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(dir_.Read("Outbound/139c00c8.req"), expected);
}

TEST_F(OutboundBatchTest, WhoseFlagItIsDecidesBetweenWritingAndKeepingThePending) {
    // A process that runs while the test runs: a flag naming it is a live
    // flag of ours when the start time matches.
    const pid_t parent = ::getppid();
    const struct Row {
        std::string what, flag;
        bool written;    // the freq goes into the request file
        bool flagStays;  // the flag is there afterwards, unchanged
    } rows[] = {
        {"a mailer's pid", "777\n", false, true},
        {"an empty flag (binkd's own)", "", false, true},
        {"another program's text", "nivra-like\n", false, true},
        {"ours, process gone", "nivra 2147483646 12345\n", true, false},
        {"ours, old form, process gone", "nivra 2147483646\n", true, false},
        {"ours, number reused by a later process", "nivra " + std::to_string(parent) + " 1\n", true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ::unlink(dir_.File("Outbound/139c00c8.req").c_str());
        ASSERT_TRUE(dir_.Write("Outbound/139c00c8.bsy", r.flag));
        // Only a mailer's flag makes the busy question come up.
        EXPECT_EQ(DestinationBusy(Addr(2, 5020, 200), env_.Settings), !r.written);
        const std::vector<bool> ok = WriteGroup({MakeFreq("A.ZIP", Addr(2, 5020, 200))});
        EXPECT_EQ(ok.front(), r.written) << error_;
        EXPECT_EQ(dir_.Exists("Outbound/139c00c8.req"), r.written);
        if (!r.written) {
            EXPECT_NE(error_.find("mailer session"), std::string::npos) << error_;
        }
        EXPECT_EQ(dir_.Exists("Outbound/139c00c8.bsy"), r.flagStays);
        if (r.flagStays) {
            EXPECT_EQ(dir_.Read("Outbound/139c00c8.bsy"), r.flag);
        }
        ::unlink(dir_.File("Outbound/139c00c8.bsy").c_str());
    }
}

TEST_F(OutboundBatchTest, ALiveFlagOfAnotherNivraIsWaitedForNotWrittenPast) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        // Stands for another instance: holds the flag, then lets it go.
        ::close(ready[0]);
        char c = 0;
        if (::write(ready[1], &c, 1) != 1) ::_exit(1);
        ::usleep(300 * 1000);
        ::unlink(dir_.File("Outbound/139c00c8.bsy").c_str());
        ::_exit(0);
    }
    ::close(ready[1]);
    char c;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    ASSERT_TRUE(dir_.Write("Outbound/139c00c8.bsy",
                           "nivra " + std::to_string(holder) + " " + StartOf(holder) + "\n"));
    EXPECT_FALSE(DestinationBusy(Addr(2, 5020, 200), env_.Settings));  // no question for our own flag
    ASSERT_TRUE(dir_.Write("Outbound/139c00c8.req", "OLD.ZIP\r\n"));
    EXPECT_EQ(WriteGroup({MakeFreq("A.ZIP", Addr(2, 5020, 200))}), std::vector<bool>{true}) << error_;
    int status = 0;
    ASSERT_EQ(::waitpid(holder, &status, 0), holder);
    // The write came after the other let its flag go, so its file (here:
    // OLD.ZIP) was read whole and kept.
    EXPECT_EQ(dir_.Read("Outbound/139c00c8.req"), "OLD.ZIP\r\nA.ZIP\r\n");
    EXPECT_FALSE(dir_.Exists("Outbound/139c00c8.bsy"));
}

TEST_F(OutboundBatchTest, TwoProgramsWritingToOneBoardAtOnceLoseNoLine) {
    constexpr int kEach = 300;
    ASSERT_TRUE(MakeDirs(dir_.File("Outbound"), error_));
    auto writeMany = [&](const std::string& prefix) {
        int failed = 0;
        for (int i = 0; i < kEach; ++i) {
            std::string error;
            if (!CreateBinkFreq(MakeFreq(prefix + std::to_string(i), Addr(2, 5020, 200)), env_, error))
                ++failed;
        }
        return failed;
    };
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) ::_exit(writeMany("B") == 0 ? 0 : 1);
    const int failed = writeMany("A");
    int status = 0;
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::size_t count = 0;
    const std::set<std::string> lines = Lines(dir_.Read("Outbound/139c00c8.req"), &count);
    EXPECT_EQ(count, 2u * kEach);
    for (const char* prefix : {"A", "B"})
        for (int i = 0; i < kEach; ++i) EXPECT_EQ(lines.count(prefix + std::to_string(i)), 1u) << prefix << i;
    EXPECT_FALSE(dir_.Exists("Outbound/139c00c8.bsy"));
}

TEST_F(OutboundBatchTest, AtStartOnlyOurFlagsWhoseProcessIsGoneAreRemoved) {
    const std::string live = "nivra " + std::to_string(::getppid()) + " " + StartOf(::getppid()) + "\n";
    const struct {
        const char* path;
        std::string text;
        bool stays;
    } files[] = {
        {"Outbound/139c00c8.bsy", "nivra 2147483646 1\n", false},
        {"Outbound/139c00c9.bsy", "777\n", true},
        {"Outbound/139c00ca.bsy", live, true},
        {"Outbound/139c00c8.pnt/00000007.bsy", "nivra 2147483646\n", false},
        {"Outbound.001/007b0004.BSY", "nivra 2147483645 9\n", false},
        {"Outbound.001/007b0004.pnt/00000001.bsy", "", true},
        {"Outbound/139c00c8.req", "nivra 2147483646\n", true},  // not a flag
        {"Outbound/.nivra-2147483646-0-00000000.tmp", "half", false},
        {"Outbound2/139c00c8.bsy", "nivra 2147483646\n", true},  // another outbound
    };
    for (const auto& f : files) ASSERT_TRUE(dir_.Write(f.path, f.text));
    RemoveStaleOwnFlags(dir_.File("Outbound/"));  // a trailing separator changes nothing
    for (const auto& f : files) EXPECT_EQ(dir_.Exists(f.path), f.stays) << f.path;
    RemoveStaleOwnFlags("");
}

}  // namespace
}  // namespace nivra
