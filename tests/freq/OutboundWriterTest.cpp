// Outbound mode: base names, flavours, the request file rewritten whole,
// names found in any case, busy flags, and names that cannot be a line of
// a request file.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "FreqTestSupport.h"
#include "freq/FreqFiles.h"
#include "freq/FreqWriter.h"
#include "freq/OutboundWriter.h"
#include "platform/FileSystem.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

namespace nivra {
namespace {

using test::Addr;
using test::MakeFreq;

// Each half of the base name is four lower-case hex digits: net 345 is 0x0159 and node 6 is
// 0x0006, which gives 01590006. A point adds a .pnt directory with its number in eight digits. A
// zone other than ownZone adds a suffix of at least three hex digits to the outbound path, so zone
// 1 gives .001 and 0x1234 gives .1234.
TEST(OutboundBaseNameTest, ZonesPointsAndNumbersAsBinkdReadsThem) {
    struct Row {
        FtnAddress to;
        int16_t ownZone;
        const char* outbound;
        const char* expected;
    } rows[] = {
        {Addr(2, 345, 6), 2, "/OUT", "/OUT/01590006"},
        {Addr(2, 345, 6, 7), 2, "/OUT", "/OUT/01590006.pnt/00000007"},
        {Addr(1, 123, 4), 2, "/OUT", "/OUT.001/007b0004"},
        {Addr(2, 5020, 200), 2, "/var/spool/Outbound", "/var/spool/Outbound/139c00c8"},
        // ADDRESS not set: own zone 0, every zone gets its directory
        {Addr(2, 5020, 200), 0, "/out", "/out.002/139c00c8"},
        {Addr(0x1234, 1, 1), 2, "/out", "/out.1234/00010001"},
        // negative numbers as the 16 bits they are stored as
        {Addr(2, -1, -2, -3), 2, "/out", "/out/fffffffe.pnt/0000fffd"},
        {Addr(-25536, 40000, 65535), 2, "/out", "/out.9c40/9c40ffff"},
    };
    // The -25536 row checks the zone suffix as 16 unsigned bits: 65536 - 25536 = 40000 = 0x9c40.
    // The node 65535 beside it becomes ffff, so neither half may grow beyond four digits or carry
    // a sign.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.expected);
        EXPECT_EQ(OutboundBaseName(r.to, r.outbound, r.ownZone), r.expected);
    }
    // Without an outbound path the result is empty even for a good address, so a caller can tell
    // "not set" from a usable base name.
    EXPECT_EQ(OutboundBaseName(Addr(2, 1, 1), "", 2), "");
}

// Flavours rank faImm, faCra, faHold, faDir from strongest to weakest, and a freq with none of
// them gets .flo. With faHold and faDir both set the result is .hlo. Bits that are no flavour,
// such as faPvt and faFReq, change nothing.
TEST(FlavourExtensionTest, LaterRulesWin) {
    struct Row {
        uint32_t attr;
        const char* ext;
    } rows[] = {
        {0, ".flo"},
        {faPvt | faFReq, ".flo"},
        {faDir, ".dlo"},
        {faHold, ".hlo"},
        {faHold | faDir, ".hlo"},
        {faCra, ".clo"},
        {faCra | faHold, ".clo"},
        {faImm, ".ilo"},
        {faImm | faCra | faHold | faDir, ".ilo"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.attr);
        EXPECT_STREQ(FlavourExtension(r.attr), r.ext);
    }
}

using OutboundWriterTest = test::OutboundFixture;

// Both writes share one run, and the second must add to the request file the first one made rather
// than replace it. The lines keep the order of the calls. The flow file stays empty: it carries
// the flavour in its extension, while the names go into the .req file.
TEST_F(OutboundWriterTest, TwoFreqsToOneSystemGiveTwoLinesAndOneFlowFile) {
    TCreateRun run = BeginCreateRun(env_);
    ASSERT_TRUE(WriteFreq(MakeFreq("FILES.ZIP", Addr(2, 5020, 200)), run));
    ASSERT_TRUE(WriteFreq(MakeFreq("NODELIST.Z65", Addr(2, 5020, 200)), run));
    EndCreateRun(run);
    EXPECT_EQ(dir_.Read("Outbound/139c00c8.req"), "FILES.ZIP\r\nNODELIST.Z65\r\n");
    EXPECT_TRUE(dir_.Exists("Outbound/139c00c8.flo"));
    EXPECT_EQ(dir_.Read("Outbound/139c00c8.flo"), "");
    EXPECT_FALSE(dir_.Exists("Outbound/139c00c8.bsy"));  // our flag is gone again
}

// A run writes under the settings it began with, not those of another run
// open at the same time.
TEST_F(OutboundWriterTest, RunsOpenAtOnceWriteUnderTheirOwnSettings) {
    ASSERT_TRUE(MakeDirs(dir_.File("Netmail"), error_));
    // Copies of env_, so changing their settings leaves the first run's settings alone.
    TWriterEnv second = env_;
    second.Settings.BinkOutbound = dir_.File("Second");
    second.Settings.CreateLo = false;
    TWriterEnv netmail = env_;
    netmail.Settings.Mode = TRequestMode::Netmail;
    netmail.Settings.NetmailPath = dir_.File("Netmail");
    // All three runs are begun before the first write. If the settings were kept in one shared
    // place, the last run begun would decide where A.ZIP and B.ZIP go.
    TCreateRun a = BeginCreateRun(env_), b = BeginCreateRun(second), n = BeginCreateRun(netmail);
    EXPECT_TRUE(WriteFreq(MakeFreq("A.ZIP", Addr(2, 5020, 200)), a)) << a.Error;
    EXPECT_TRUE(WriteFreq(MakeFreq("B.ZIP", Addr(2, 5020, 200)), b)) << b.Error;
    EXPECT_TRUE(WriteFreq(MakeFreq("N.ZIP", Addr(2, 5020, 200)), n)) << n.Error;
    // The destination is the base name without an extension, taken from run b's outbound and not
    // from env_.
    EXPECT_EQ(FreqDestination(MakeFreq("B.ZIP", Addr(2, 5020, 200)), b), dir_.File("Second/139c00c8"));
    for (TCreateRun* run : {&a, &b, &n}) EndCreateRun(*run);
    EXPECT_EQ(dir_.Read("Outbound/139c00c8.req"), "A.ZIP\r\n");
    EXPECT_TRUE(dir_.Exists("Outbound/139c00c8.flo"));
    EXPECT_EQ(dir_.Read("Second/139c00c8.req"), "B.ZIP\r\n");
    EXPECT_FALSE(dir_.Exists("Second/139c00c8.flo"));  // CREATE_LO NO in that run only
    // The netmail directory was empty, and the first message written there is number 2, not 1.
    EXPECT_TRUE(dir_.Exists("Netmail/2.msg"));
}

// The request file is compared byte for byte with a stored result, so a change in how old lines
// are kept or joined to the new one shows up here. faCra is chosen because its .clo must match the
// .CLO already there.
TEST_F(OutboundWriterTest, ExistingFilesAreFoundInAnyCaseAndKeepTheirContent) {
    const TFileBytes inputFile = ReadWholeFile(test::TestDataDir("freq") + "/existing.req.input");
    ASSERT_TRUE(inputFile) << inputFile.error.path;
    const std::string& input = inputFile.bytes;
    const TFileBytes expectedFile = ReadWholeFile(test::TestDataDir("freq") + "/existing.req.expected");
    ASSERT_TRUE(expectedFile) << expectedFile.error.path;
    const std::string& expected = expectedFile.bytes;
    ASSERT_TRUE(dir_.Write("Outbound/139C00C8.REQ", input));
    ASSERT_TRUE(dir_.Write("Outbound/139C00C8.CLO", "^/files/outgoing.zip\r\n"));
    ASSERT_TRUE(Write(MakeFreq("NEWFILE.RAR", Addr(2, 5020, 200), faCra))) << error_;
    EXPECT_BYTES_EQ(expected, dir_.Read("Outbound/139C00C8.REQ"));
    EXPECT_EQ(dir_.Read("Outbound/139C00C8.CLO"), "^/files/outgoing.zip\r\n");
    // On a file system that tells case apart, a lower-case twin would be a second file, and the
    // old names and the new one would be split between the two.
    EXPECT_FALSE(dir_.Exists("Outbound/139c00c8.req"));
    EXPECT_FALSE(dir_.Exists("Outbound/139c00c8.clo"));
}

// The point number is hex too: 12 becomes 0000000c. The point's files go into the .pnt directory
// of its node, and zone 1 goes to Outbound.001 because the fixture's own zone is 2.
TEST_F(OutboundWriterTest, PointsAndOtherZonesGoIntoLowerCaseDirectories) {
    ASSERT_TRUE(Write(MakeFreq("A.ZIP", Addr(2, 5020, 200, 12), faHold))) << error_;
    ASSERT_TRUE(Write(MakeFreq("B.ZIP", Addr(1, 123, 4), faImm))) << error_;
    EXPECT_EQ(dir_.Read("Outbound/139c00c8.pnt/0000000c.req"), "A.ZIP\r\n");
    EXPECT_TRUE(dir_.Exists("Outbound/139c00c8.pnt/0000000c.hlo"));
    EXPECT_EQ(dir_.Read("Outbound.001/007b0004.req"), "B.ZIP\r\n");
    EXPECT_TRUE(dir_.Exists("Outbound.001/007b0004.ilo"));
}

TEST_F(OutboundWriterTest, CreateLoNoLeavesOnlyTheRequestFile) {
    env_.Settings.CreateLo = false;
    ASSERT_TRUE(Write(MakeFreq("A.ZIP", Addr(2, 5020, 200))));
    EXPECT_TRUE(dir_.Exists("Outbound/139c00c8.req"));
    EXPECT_FALSE(dir_.Exists("Outbound/139c00c8.flo"));
}

// The file is 138890 bytes long: 10000 lines of 10 fixed characters, line end included, plus 38890
// digits. A read or write that stops at a smaller buffer would lose lines from it.
TEST_F(OutboundWriterTest, TenThousandLineRequestFileIsRewrittenWithoutLoss) {
    std::string big;
    for (int i = 0; i < 10000; ++i) big += "FILE" + std::to_string(i) + ".ZIP\r\n";
    ASSERT_TRUE(dir_.Write("Outbound/139c00c8.req", big));
    ASSERT_TRUE(Write(MakeFreq("LAST.ZIP", Addr(2, 5020, 200))));
    EXPECT_EQ(dir_.Read("Outbound/139c00c8.req"), big + "LAST.ZIP\r\n");
}

// Refused are both kinds of path separator, CR, LF and the empty name, since none of these can
// stand as one plain line. Shell characters, quotes, spaces and bytes above 127 are written
// unchanged.
TEST_F(OutboundWriterTest, HostileNamesAreRefusedOrWrittenAsOnePlainLine) {
    struct Row {
        std::string name;
        bool refused;
    } rows[] = {
        {"../../etc/passwd", true},
        {"dir/file.zip", true},
        {"C:\\AUTOEXEC.BAT", true},
        {"two\nlines", true},
        {"cr\rreturn", true},
        {"", true},
        {"$(touch x)", false},
        {"`id`;rm", false},
        {"it's\"q\"", false},
        // Names from KOI8-R and UTF-8 lists ("ИГРА.ZIP"): the list's bytes.
        {"\xE9\xE7\xF2\xE1.ZIP", false},
        {"\xD0\x98\xD0\x93\xD0\xA0\xD0\x90.ZIP", false},
    };
    // Collects just the accepted rows, so the comparison after the loop also shows that a refused
    // name leaves no partial line behind.
    std::string expected;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(Write(MakeFreq(r.name, Addr(2, 5020, 200))), !r.refused);
        if (r.refused)
            EXPECT_NE(error_.find("request"), std::string::npos) << error_;
        else
            expected += r.name + "\r\n";
    }
    EXPECT_EQ(dir_.Read("Outbound/139c00c8.req"), expected);
}

TEST_F(OutboundWriterTest, AFailedWriteLeavesTheRequestFileAsItWasAndNoNewFlowFile) {
    ASSERT_TRUE(dir_.Write("Outbound/139c00c8.req", "OLD.ZIP\r\n"));
    // Fails each write made through env_, the busy flag's included, with the errno of a full disk.
    // The error text checked below comes from that errno.
    env_.Write = [](int, const char*, unsigned long) -> long {
        errno = ENOSPC;
        return -1;
    };
    EXPECT_FALSE(Write(MakeFreq("NEW.ZIP", Addr(2, 5020, 200))));
    // An empty function puts the system's own write back, which the retry below needs.
    env_.Write = {};
    EXPECT_NE(error_.find("No space left"), std::string::npos) << error_;
    EXPECT_EQ(dir_.Read("Outbound/139c00c8.req"), "OLD.ZIP\r\n");
    EXPECT_FALSE(dir_.Exists("Outbound/139c00c8.flo"));
    EXPECT_FALSE(dir_.Exists("Outbound/139c00c8.bsy"));
    ASSERT_TRUE(Write(MakeFreq("NEW.ZIP", Addr(2, 5020, 200))));  // the retry writes it once
    EXPECT_EQ(dir_.Read("Outbound/139c00c8.req"), "OLD.ZIP\r\nNEW.ZIP\r\n");
}

// The two failures have to be told apart: a path that cannot be made is reported with the path, a
// missing setting with the name of the setting.
TEST_F(OutboundWriterTest, AnOutboundPathBlockedByAFileFailsVisibly) {
    ASSERT_TRUE(dir_.Write("Outbound", "not a directory"));
    EXPECT_FALSE(Write(MakeFreq("A.ZIP", Addr(2, 5020, 200))));
    EXPECT_NE(error_.find("Outbound"), std::string::npos) << error_;
    env_.Settings.BinkOutbound.clear();
    EXPECT_FALSE(Write(MakeFreq("A.ZIP", Addr(2, 5020, 200))));
    EXPECT_NE(error_.find("BINKOUTBOUND"), std::string::npos) << error_;
}

// A dangling link in the way was reported with the errno of the check that
// followed mkdir ("No such file or directory").
TEST_F(OutboundWriterTest, MakeDirsNamesWhatIsInTheWay) {
    // The link's target is never made. mkdir finds the name taken, while a check that follows the
    // link finds nothing, so this case needs its own handling beside the plain file.
    ASSERT_TRUE(dir_.Write("plain", "x"));
    ASSERT_EQ(::symlink(dir_.File("nowhere").c_str(), dir_.File("dangling").c_str()), 0);
    for (const char* blocker : {"plain", "dangling"}) {
        SCOPED_TRACE(blocker);
        std::string error;
        // The message must name the part of the path that blocks, not the whole path asked for,
        // which ends in /Outbound.
        EXPECT_FALSE(MakeDirs(dir_.File(blocker) + "/Outbound", error));
        EXPECT_EQ(error,
                  "Cannot make directory " + dir_.File(blocker) + ": a file of that name is in the way");
    }
}

TEST_F(OutboundWriterTest, BusyFlagsInAnyCaseAndOurOwnStaleFlag) {
    const FtnAddress to = Addr(2, 5020, 200);
    ASSERT_TRUE(MakeDirs(dir_.File("Outbound"), error_));
    // An outbound directory without flags means not busy.
    EXPECT_FALSE(DestinationBusy(to, env_.Settings));
    for (const char* flag : {"139c00c8.bsy", "139C00C8.BSY", "139c00c8.csy", "139C00C8.Csy"}) {
        SCOPED_TRACE(flag);
        // The text has no "nivra" in front, so the flag counts as a mailer's; both .bsy and .csy
        // are looked for.
        ASSERT_TRUE(dir_.Write(std::string("Outbound/") + flag, "12345\n"));
        EXPECT_TRUE(DestinationBusy(to, env_.Settings));
        ::unlink(dir_.File(std::string("Outbound/") + flag).c_str());
    }
    EXPECT_TRUE(dir_.Write("Outbound/139c00c8.pnt/00000001.bsy", ""));
    // Flags belong to one address: the point's flag makes the point busy, but not its node. An
    // empty flag counts as well.
    EXPECT_TRUE(DestinationBusy(Addr(2, 5020, 200, 1), env_.Settings));
    EXPECT_FALSE(DestinationBusy(to, env_.Settings));
    // A flag of ours whose process is gone does not count, and is replaced.
    ASSERT_TRUE(dir_.Write("Outbound/139c00c8.bsy", "nivra 2147483646\n"));
    // Linux gives out process numbers up to 4194304 at most, so 2147483646 cannot belong to a
    // running process.
    EXPECT_FALSE(DestinationBusy(to, env_.Settings));
    ASSERT_TRUE(Write(MakeFreq("A.ZIP", to)));
    EXPECT_FALSE(dir_.Exists("Outbound/139c00c8.bsy"));
    // A mailer's flag: a session runs that may delete the request file
    // when it ends, so nothing is written and the flag stays.
    for (const char* flag : {"139c00c8.bsy", "139C00C8.BSY"}) {
        SCOPED_TRACE(flag);
        ASSERT_TRUE(dir_.Write(std::string("Outbound/") + flag, "777\n"));
        EXPECT_FALSE(Write(MakeFreq("B.ZIP", to)));
        EXPECT_NE(error_.find("mailer session"), std::string::npos) << error_;
        // The text is compared, not just the file's presence, because replacing the mailer's flag
        // with ours would also leave a file there.
        EXPECT_EQ(dir_.Read(std::string("Outbound/") + flag), "777\n");
        // A.ZIP comes from the write that replaced our stale flag; B.ZIP must not appear in either
        // round.
        EXPECT_EQ(dir_.Read("Outbound/139c00c8.req"), "A.ZIP\r\n");
        ::unlink(dir_.File(std::string("Outbound/") + flag).c_str());
    }
}

}  // namespace
}  // namespace nivra
