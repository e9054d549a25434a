// Netmail mode on disk: message numbers, lower-case names, whole files
// only, and directories that are missing or cannot take the message.

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <set>

#include "FreqTestSupport.h"
#include "freq/FreqFiles.h"
#include "freq/FreqWriter.h"
#include "freq/NetmailWriter.h"
#include "freq/StoredMessage.h"
#include "platform/FileSystem.h"
#include "support/TempDir.h"

namespace nivra {
namespace {

using test::Addr;
using test::MakeFreq;

// Runs the netmail writer on real temporary directories and checks which message files appear,
// what they hold and which error the run reports. BeginCreateRun lists the directory, WriteFreq or
// WriteFreqs stores the messages, and EndCreateRun ends the run. A test plays another program by
// creating a file between the listing and the write. Settings and a replacement write function
// travel in env_, so the tests set them before the run begins.
std::set<std::string> Entries(const std::string& dir) {
    std::set<std::string> names;
    // A directory that cannot be opened gives an empty set, the same result as an empty directory.
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.insert(e->d_name);
        ::closedir(d);
    }
    return names;
}

class NetmailWriterTest : public test::WriterFixture {
protected:
    void SetUp() override {
        // The base comes first: it sets the fixed clock and the private state directory for the
        // serial file. The netmail directory is then made here because the writer does not create
        // a missing one.
        WriterFixture::SetUp();
        TFreqSettings s;
        s.Mode = TRequestMode::Netmail;
        s.NetmailPath = dir_.File("netmail");
        ::mkdir(s.NetmailPath.c_str(), 0777);
        env_.Settings = s;
    }
    // The single byte is far shorter than a message header, so these files matter by name only;
    // the same "x" later shows that a file was not overwritten.
    void Touch(const std::string& name) { ASSERT_TRUE(dir_.Write("netmail/" + name, "x")); }
    std::set<std::string> Files() { return Entries(dir_.File("netmail")); }
    // Writes `count` freqs in one run; returns how many were written.
    int Run(int count) {
        // Each call is a run of its own with a fresh listing, so it sees files and settings
        // changed since the last call.
        TCreateRun run = BeginCreateRun(env_);
        int ok = 0;
        for (int i = 0; i < count; ++i)
            ok += WriteFreq(MakeFreq("F" + std::to_string(i), Addr(2, 5020, 200)), run);
        EndCreateRun(run);
        lastError_ = run.Error;
        return ok;
    }
    test::TempDir dir_;
    // Error text of the latest Run call only; the next call replaces it.
    std::string lastError_;
};

TEST_F(NetmailWriterTest, NumbersAfterTheHighestOrInTheGapsWithOptimalFill) {
    for (bool optimal : {false, true}) {
        SCOPED_TRACE(optimal ? "OPTIMALMSGFILL" : "highest + 1");
        // A new directory for each mode, or the files of the first pass would shift the numbers of
        // the second. Two freqs exactly fill the gap at 3 and 4, or follow 5 as 6 and 7.
        test::TempDir dir;
        env_.Settings.NetmailPath = dir.Path();
        env_.Settings.OptimalMsgFill = optimal;
        for (const char* n : {"1.msg", "2.msg", "5.msg"}) ASSERT_TRUE(dir.Write(n, "x"));
        EXPECT_EQ(Run(2), 2);
        std::set<std::string> expected = {"1.msg", "2.msg", "5.msg"};
        if (optimal)
            expected.insert({"3.msg", "4.msg"});
        else
            expected.insert({"6.msg", "7.msg"});
        EXPECT_EQ(Entries(dir.Path()), expected);
    }
}

TEST_F(NetmailWriterTest, EmptyDirectoryStartsAtTwoEvenWithOptimalFill) {
    // Number 1 is left free even when gaps are filled: the first run takes 2, and the second, with
    // optimal fill on, goes to 3 and not back to 1.
    EXPECT_EQ(Run(1), 1);
    env_.Settings.OptimalMsgFill = true;
    EXPECT_EQ(Run(1), 1);
    EXPECT_EQ(Files(), (std::set<std::string>{"2.msg", "3.msg"}));
}

TEST_F(NetmailWriterTest, HighestNumberCountsAnyCaseAndIgnoresOtherNames) {
    // Only 7.MSG and 3.msg count. The others have no number, a further suffix, another extension
    // or, with 70000, a number above 65535.
    for (const char* n : {"7.MSG", "readme.msg", "12.Msg.bak", "70000.msg", "3.msg", "9.txt"}) Touch(n);
    ::mkdir(dir_.File("netmail/40.msg").c_str(), 0777);  // a directory is not a message
    EXPECT_EQ(FindHighestMsgNumber(dir_.File("netmail")), 7);
    EXPECT_EQ(Run(1), 1);
    EXPECT_TRUE(Files().count("8.msg"));
}

TEST_F(NetmailWriterTest, NumbersAboveThirtyTwoThousandAreUnsigned) {
    // As a signed 16-bit value 40000 would be negative and lose to any small number.
    Touch("40000.msg");
    EXPECT_EQ(FindHighestMsgNumber(dir_.File("netmail")), 40000);
    EXPECT_EQ(Run(1), 1);
    EXPECT_TRUE(Files().count("40001.msg"));
    // With the last 16-bit number taken there is no highest + 1, so the write has to fail and not
    // wrap around to a low number.
    Touch("65535.msg");
    EXPECT_EQ(Run(1), 0);
    EXPECT_NE(lastError_.find("65535"), std::string::npos) << lastError_;
}

TEST_F(NetmailWriterTest, AMessageWrittenByAnotherProgramMeanwhileIsNotReplaced) {
    TCreateRun run = BeginCreateRun(env_);
    // The run still believes that 2 is free, so the writer must notice the clash when it names the
    // file and move on to 3.
    Touch("2.msg");  // after the listing, before the write
    ASSERT_TRUE(WriteFreq(MakeFreq("A", Addr(2, 5020, 200)), run));
    EndCreateRun(run);
    EXPECT_EQ(dir_.Read("netmail/2.msg"), "x");
    EXPECT_TRUE(Files().count("3.msg"));
}

TEST_F(NetmailWriterTest, AGroupIsNumberedInOrderPastFailuresAndNumbersTakenMeanwhile) {
    // Written as the freq manager writes a run: in groups, each message
    // whole on disk before its name, one flush of the directory a group.
    const std::vector<TFreq> freqs = {MakeFreq("A", Addr(2, 5020, 200)),
                                      MakeFreq(std::string(80, 'L'), Addr(2, 5020, 200)),
                                      MakeFreq("B", Addr(2, 5020, 200)), MakeFreq("C", Addr(2, 5020, 201))};
    std::vector<const TFreq*> group;
    for (const TFreq& f : freqs) group.push_back(&f);
    int writes = 0;
    // Stands in for ::write and keeps its contract, -1 with errno set on failure. The 80-letter
    // name is refused before anything is written, so the second call belongs to B.
    env_.Write = [&writes](int fd, const char* data, unsigned long size) -> long {
        if (++writes == 2) {  // B's message: the disk is full for it alone
            errno = ENOSPC;
            return -1;
        }
        return static_cast<long>(::write(fd, data, size));
    };
    TCreateRun run = BeginCreateRun(env_);
    Touch("3.msg");  // after the listing, before the group is named
    std::vector<bool> ok;
    WriteFreqs(group, run, ok);
    EndCreateRun(run);
    // A takes 2, the long name and B fail, and C finds 3 occupied and becomes 4. One failure
    // neither stops the group nor shifts the outcomes, which stay in the order of the freqs.
    EXPECT_EQ(ok, (std::vector<bool>{true, false, false, true}));
    EXPECT_EQ(Files(), (std::set<std::string>{"2.msg", "3.msg", "4.msg"}));  // no temporary left
    // Offset 72 is the subject. The explicit length 2 keeps the zero byte in the expected string,
    // which would otherwise end at it.
    EXPECT_EQ(dir_.Read("netmail/2.msg").substr(72, 2), std::string("A\0", 2));
    EXPECT_EQ(dir_.Read("netmail/3.msg"), "x");
    EXPECT_EQ(dir_.Read("netmail/4.msg").substr(72, 2), std::string("C\0", 2));
    EXPECT_NE(run.Error.find("No space left"), std::string::npos) << run.Error;
}

TEST_F(NetmailWriterTest, TemporaryFilesOfAKilledRunAreRemoved) {
    // The process id inside the name decides: a leftover goes when its process is gone, while one
    // of this live process stays. The foreign .other.tmp is left alone.
    Touch(".nivra-2147483646-0-0badf00d.tmp");                          // a process id that does not run
    Touch(".nivra-" + std::to_string(::getpid()) + "-9-0badf00d.tmp");  // a write in progress
    Touch(".other.tmp");
    EXPECT_EQ(Run(1), 1);
    EXPECT_EQ(Files(),
              (std::set<std::string>{"2.msg", ".nivra-" + std::to_string(::getpid()) + "-9-0badf00d.tmp",
                                     ".other.tmp"}));
}

TEST_F(NetmailWriterTest, MissingDirectoryFailsVisiblyAndIsNotCreated) {
    env_.Settings.NetmailPath = dir_.File("no/such/netmail");
    EXPECT_EQ(Run(1), 0);
    EXPECT_NE(lastError_.find("does not exist"), std::string::npos) << lastError_;
    // Checks the topmost missing parent, so that not even a part of the path has been made.
    EXPECT_FALSE(IsDirectory(dir_.File("no")));
}

TEST_F(NetmailWriterTest, DirectoryThatIsAFileFailsVisibly) {
    ASSERT_TRUE(dir_.Write("plain", "x"));
    env_.Settings.NetmailPath = dir_.File("plain");
    EXPECT_EQ(Run(1), 0);
    EXPECT_NE(lastError_.find("not a directory"), std::string::npos) << lastError_;
}

TEST_F(NetmailWriterTest, ReadOnlyDirectoryFailsVisibly) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only directories; the full-disk test covers it";
    ::chmod(dir_.File("netmail").c_str(), 0555);
    EXPECT_EQ(Run(1), 0);
    ::chmod(dir_.File("netmail").c_str(), 0755);
    EXPECT_NE(lastError_.find("Permission denied"), std::string::npos) << lastError_;
    EXPECT_TRUE(Files().empty());
}

TEST_F(NetmailWriterTest, AFullDiskLeavesNoMessageAndNoTemporaryFile) {
    // The disk fills up at once, inside the 190-byte header, and one byte into the text. A short
    // count is returned first and ENOSPC on the next call, so the writer has to go on after a
    // partial write to meet the error.
    for (long allowed : {0L, 100L, 191L}) {
        SCOPED_TRACE(allowed);
        long left = allowed;
        env_.Write = [&left](int fd, const char* data, unsigned long size) -> long {
            if (left <= 0) {
                errno = ENOSPC;
                return -1;
            }
            long n = std::min<long>(left, static_cast<long>(size));
            left -= n;
            return static_cast<long>(::write(fd, data, static_cast<std::size_t>(n)));
        };
        EXPECT_EQ(Run(1), 0);
        // The function refers to left, which ends with this pass, so it is removed here; the last
        // run then uses the real write.
        env_.Write = {};
        EXPECT_NE(lastError_.find("No space left"), std::string::npos) << lastError_;
        EXPECT_TRUE(Files().empty());
    }
    EXPECT_EQ(Run(1), 1);  // the freq can be written once there is room
    EXPECT_EQ(Files(), std::set<std::string>{"2.msg"});
}

TEST_F(NetmailWriterTest, HostileNamesAreThePlainSubjectBytes) {
    // The last two: "ИГРА.ZIP" of a KOI8-R and of a UTF-8 list, their bytes.
    const std::string names[] = {"$(touch /tmp/x)",
                                 "`id`;rm -rf ~",
                                 "a'b\"c",
                                 "../../etc/passwd",
                                 "line\nbreak",
                                 "\xE9\xE7\xF2\xE1.ZIP",
                                 "\xD0\x98\xD0\x93\xD0\xA0\xD0\x90.ZIP"};
    TCreateRun run = BeginCreateRun(env_);
    for (const std::string& name : names) ASSERT_TRUE(WriteFreq(MakeFreq(name, Addr(2, 5020, 200)), run));
    EndCreateRun(run);
    for (int i = 0; i < 7; ++i) {
        // The directory began empty, so name i is in message 2 + i. The file name comes from the
        // number alone, and a path such as ../../etc/passwd stays mere subject text.
        std::string msg = dir_.Read("netmail/" + std::to_string(2 + i) + ".msg");
        ASSERT_GE(msg.size(), 190u);
        EXPECT_EQ(msg.substr(72, names[i].size() + 1), names[i] + '\0');
    }
    EXPECT_EQ(Files().size(), 7u);
}

TEST_F(NetmailWriterTest, MessageTextIsPidThenDescriptionLines) {
    TCreateRun run = BeginCreateRun(env_);
    ASSERT_TRUE(
        WriteFreq(MakeFreq("A.ZIP", Addr(2, 5020, 200), faLoc | faFReq, {"first", "", "third"}), run));
    EndCreateRun(run);
    std::string msg = dir_.Read("netmail/2.msg");
    std::string text = msg.substr(190);
    // An empty description line becomes a bare carriage return without DESC, which is why two of
    // them stand between first and third.
    EXPECT_NE(text.find(std::string(kPidLine) + "\r\x01"
                                                "DESC first\r\r\x01"
                                                "DESC third\r"),
              std::string::npos);
    EXPECT_EQ(text.back(), '\r');
    EXPECT_EQ(static_cast<unsigned char>(msg[186]), (faLoc | faFReq) & 0xFF);
}

// Tossers drop a netmail of control lines only as "empty": every freq
// carries a visible text, the names with their descriptions, also a
// joined one and one without any description.
TEST_F(NetmailWriterTest, MessageTextShowsEveryRequestedNameWithItsDescription) {
    TFreqCollection freqs;
    auto add = [&](std::string name, std::vector<std::string> desc, int line) {
        TFreq f = MakeFreq(std::move(name), Addr(2, 5020, 200), faLoc | faFReq, std::move(desc));
        f.Line = line;
        freqs.Insert(std::make_unique<TFreq>(f));
    };
    add("FILES.ZIP", {"All files", "of the board"}, 1);
    add("NEWS.RAR", {}, 2);
    add("NODELIST.Z65", {"", "\x01INTL 1:1/1 1:1/1"}, 3);
    JoinFreqs(freqs);
    ASSERT_EQ(freqs.Count(), 1);
    // Added after JoinFreqs, so it stays a freq of its own and becomes 3.msg although it goes to
    // the same address.
    add("ALONE.ZIP", {}, 4);
    TCreateRun run = BeginCreateRun(env_);
    for (int i = 0; i < freqs.Count(); ++i) ASSERT_TRUE(WriteFreq(*freqs.At(i), run)) << run.Error;
    EndCreateRun(run);
    const std::string joined = dir_.Read("netmail/2.msg").substr(190);
    // An empty line sets off the visible text. The first description line follows its name after
    // two spaces, and later ones are indented by four. An empty first line leaves the name alone,
    // and the \x01 is shown as ? so that it cannot pass for a control line.
    const std::string visible =
        "\rFILES.ZIP  All files\r    of the board\rNEWS.RAR\rNODELIST.Z65\r    ?INTL 1:1/1 1:1/1\r";
    EXPECT_TRUE(joined.ends_with(visible)) << joined;
    const std::string alone = dir_.Read("netmail/3.msg").substr(190);
    EXPECT_TRUE(alone.ends_with(std::string(kPidLine) + "\r\rALONE.ZIP\r")) << alone;
}

// A tosser keeps its high-water mark in the replyTo word of 1.msg and
// exports only messages above it; the operator may have deleted those.
TEST_F(NetmailWriterTest, NumbersStayAboveTheHighWaterMarkOf1Msg) {
    // The next number is above both the mark and, without optimal fill, the highest message: mark
    // 40 gives 41, but 51 beside 50.msg. Optimal fill searches only above the mark, so with 3 and
    // 41 taken it picks 42 and ignores the free numbers from 4 to 40.
    struct Row {
        const char* what;
        int mark;  // 1.msg's replyTo; -1: a 1.msg too short to hold one
        std::vector<const char*> others;
        bool optimal;
        const char* expected;
    } rows[] = {
        {"mark above every message", 40, {}, false, "41.msg"},
        {"messages above the mark", 40, {"50.msg"}, false, "51.msg"},
        {"optimal fill above the mark", 40, {"3.msg", "41.msg"}, true, "42.msg"},
        {"no mark kept", 0, {"3.msg"}, false, "4.msg"},
        {"a 1.msg that is no header", -1, {}, false, "2.msg"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        test::TempDir dir;
        env_.Settings.NetmailPath = dir.Path();
        env_.Settings.OptimalMsgFill = r.optimal;
        // 191 bytes are a whole header and one byte of text, zeroed so that mark 0 needs no
        // further step; 10 bytes end before the replyTo word.
        std::string one(r.mark < 0 ? 10 : 191, '\0');
        if (r.mark > 0) {
            // The mark is stored low byte first, so 40 becomes the bytes 40 and 0.
            one[kReplyToOffset] = static_cast<char>(r.mark & 0xFF);
            one[kReplyToOffset + 1] = static_cast<char>(r.mark >> 8);
        }
        ASSERT_TRUE(dir.Write("1.msg", one));
        for (const char* n : r.others) ASSERT_TRUE(dir.Write(n, "x"));
        EXPECT_EQ(Run(1), 1) << lastError_;
        EXPECT_TRUE(dir.Exists(r.expected)) << ::testing::PrintToString(Entries(dir.Path()));
        // The other files plus 1.msg and the one new message; nothing else may be left behind.
        EXPECT_EQ(Entries(dir.Path()).size(), r.others.size() + 2);
    }
}

}  // namespace
}  // namespace nivra

namespace nivra {
namespace {

// The subject field holds 71 characters: a longer name would go out cut,
// as a request for a file that nobody asked for, while the line is marked
// requested. It fails instead and stays pending.
TEST_F(NetmailWriterTest, NameLongerThanTheSubjectFailsAndWritesNothing) {
    const std::string fits(71, 'n');
    // 72 is the first length that fails, since the 72-byte field also needs its terminating zero.
    for (const std::string& name : {std::string(72, 'l'), std::string(200, 'l')}) {
        SCOPED_TRACE(name.size());
        TCreateRun run = BeginCreateRun(env_);
        EXPECT_FALSE(WriteFreq(MakeFreq(name, Addr(2, 5020, 200)), run));
        EndCreateRun(run);
        EXPECT_NE(run.Error.find("71"), std::string::npos) << run.Error;
        EXPECT_TRUE(Files().empty());
    }
    TCreateRun run = BeginCreateRun(env_);
    ASSERT_TRUE(WriteFreq(MakeFreq(fits, Addr(2, 5020, 200)), run));
    EndCreateRun(run);
    // The refused names used up no number, so the longest name that fits becomes 2.msg and fills
    // the subject field to its last byte.
    EXPECT_EQ(dir_.Read("netmail/2.msg").substr(72, 72), fits + '\0');
}

}  // namespace
}  // namespace nivra
