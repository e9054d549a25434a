/*
 * Exercises the index kept beside a file list: a store builds it from the list, saves it when it
 * closes, and a later store opening the same list either reuses it or refuses it and builds anew.
 * Most tests run that cycle by opening a store in an inner block, letting the block's end close
 * it, then changing the list, the index bytes or the settings before the next open. What passes
 * between the stores is the index on disk, at the same path. The remaining tests check the byte
 * layout, the naming and the DOS times directly, and the changing of marks in the index of a
 * closed list.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "StoreTestUtil.h"
#include "filelist/AreaTemplate.h"
#include "filelist/Crc32.h"
#include "filelist/EntryParser.h"
#include "filelist/IndexFile.h"
#include "filelist/ListStore.h"
#include "platform/DosTime.h"
#include "platform/Profile.h"

namespace nivra {
namespace {

using namespace storetest;

// A list with header addresses, two areas back to back (the first without
// files), an area whose header carries a board address, and entries.
std::string SampleList(int entries) {
    std::string s = "Files of Station BBS 2:5020/100\nAlso on 2:5020/101.1\n\n";
    s += FrameHeader("Empty area", "none");
    s += FrameHeader("Utilities", "2:5020/200");
    for (int i = 0; i < entries; ++i)
        s += "UTIL" + std::to_string(i) + ".ZIP 12" + std::to_string(i) + "K 01-01-98 tool\n";
    s += FrameHeader("Games", "2:5020/300");
    s += "GAME.ARJ 1,234 01-01-98 a game\n";
    return s;
}

// Flattens what a store derived from a list into strings: areas first, then addresses, then the
// width. One comparison then covers all three and a failure prints them readably.
std::vector<std::string> Summary(const TListStore& s) {
    std::vector<std::string> out;
    for (const TAreaRec& a : s.Areas)
        out.push_back("area " + std::to_string(a.FirstLine) + " " + a.Name + " " + FormatAddress(a.Address));
    for (const FtnAddress& a : s.Addresses.Items()) out.push_back("addr " + FormatAddress(a));
    out.push_back("maxlen " + std::to_string(s.MaxLineLen()));
    return out;
}

class IndexTest : public ::testing::Test {
protected:
    void SetUp() override {
        templates_ = ParseTemplates(kFrameTemplates);
        ASSERT_EQ(templates_.Count(), 1);
        list_ = dir_.File("bbs.lst");
        index_ = dir_.File("bbs.VDX");
        WriteBytes(list_, SampleList(40));
        // A fixed time lets a test rewrite the list and set the same time again, so that the time
        // can be ruled out as the cause of a rebuild.
        SetMtime(list_, 900000000);
    }
    // The templates have to be set before Init, because Init is where the areas are found.
    bool Open(RecordingStore& s, uint32_t options) {
        s.SetTemplates(&templates_);
        return s.Init(list_, options);
    }
    bool Open(RecordingStore& s, uint32_t options, const std::string& path) {
        s.SetTemplates(&templates_);
        return s.Init(path, options);
    }

    ScratchDir dir_;
    TAreaTemplates templates_;
    std::string list_, index_;
};

TEST_F(IndexTest, ReopenReusesTableWithTagsAreasAndAddresses) {
    for (BuildKind kind : {BuildKind::Dos, BuildKind::Os2}) {
        SCOPED_TRACE(kind == BuildKind::Dos ? "DOS" : "OS/2");
        ScopedBuildProfile profile(kind);
        // Without this the second pass would open the index left by the first one instead of
        // building its own.
        std::filesystem::remove(index_);
        std::vector<std::string> lines, summary;
        std::vector<TLineRec> recs;
        {
            RecordingStore first;
            ASSERT_TRUE(Open(first, stoCreateIndex));
            EXPECT_FALSE(first.IndexReused());
            EXPECT_TRUE(first.Saw(pkBuild));
            ASSERT_EQ(first.Areas.Count(), 3);
            // This is a yes or no value, not a count: two of the three areas carry an address and
            // it is still 1.
            EXPECT_EQ(first.Header().AreasWithAddresses, 1);
            first.SetLineFlags(12, first.LineTypeFlags(12) | lfTagged);
            lines = AllLines(first);
            summary = Summary(first);
            for (int32_t n = 0; n < first.LineCount(); ++n) recs.push_back(first.GetLineRec(n));
        }
        // The index is a header followed by one 16-byte record for each line, whatever the line
        // holds.
        ASSERT_EQ(ReadBytes(index_).size(), kIndexHeaderSize + 16 * lines.size());
        RecordingStore second;
        ASSERT_TRUE(Open(second, stoCreateIndex));
        EXPECT_TRUE(second.IndexReused());
        EXPECT_TRUE(second.Saw(pkReadBack));
        EXPECT_FALSE(second.Saw(pkBuild));
        EXPECT_EQ(AllLines(second), lines);
        EXPECT_EQ(Summary(second), summary);
        for (int32_t n = 0; n < second.LineCount(); ++n)
            EXPECT_EQ(second.GetLineRec(n), recs[static_cast<std::size_t>(n)]) << n;
        EXPECT_TRUE(second.LineTypeFlags(12) & lfTagged);
        EXPECT_EQ(second.Header().AreasWithAddresses, 1);
    }
}

TEST_F(IndexTest, AreasAndAddressesOfTheSampleList) {
    RecordingStore s;
    ASSERT_TRUE(Open(s, stoEraseIndex));
    // An area whose node is "none" gets 0:0/0 and adds nothing to the address list. The width 31
    // comes from the very first line; the longest entry, "UTIL39.ZIP 1239K 01-01-98 tool", has 30
    // characters.
    EXPECT_EQ(Summary(s),
              (std::vector<std::string>{"area 3 Empty area 0:0/0", "area 7 Utilities 2:5020/200",
                                        "area 51 Games 2:5020/300", "addr 2:5020/100", "addr 2:5020/101.1",
                                        "addr 2:5020/200", "addr 2:5020/300", "maxlen 31"}));
    EXPECT_EQ(s.GetLineRec(3).Type(), ltAreaHeader);
    EXPECT_EQ(s.GetLineRec(10).Type(), ltAreaHeader);
    EXPECT_EQ(s.GetLineRec(11).Type(), ltFileEntry);
}

// A store finds areas only by the table its maker gives it: one installed
// for the whole process (by another owner's configuration) never reaches it.
TEST_F(IndexTest, AStoreReadsOnlyTheTemplatesItIsGiven) {
    SetAreaTemplates(std::make_unique<TAreaTemplates>(ParseTemplates(kFrameTemplates)));
    TListStore bare;
    ASSERT_TRUE(bare.Init(list_, stoEraseIndex));
    EXPECT_EQ(bare.Areas.Count(), 0);
    TListStore given;
    // The same process-wide table now works, because it is handed over explicitly; only this call
    // tells the two stores apart.
    given.SetTemplates(AreaTemplates());
    ASSERT_TRUE(given.Init(list_, stoEraseIndex));
    EXPECT_EQ(given.Areas.Count(), 3);
    // The table belongs to the whole process, so it is cleared for the tests that run after this
    // one.
    SetAreaTemplates(nullptr);
}

TEST_F(IndexTest, BuildsDecideWhetherAnIndexIsKept) {
    struct Case {
        BuildKind kind;
        uint32_t options;
        bool kept;
    };
    // The DOS build keeps an index unless told to erase it, and the OS/2 build keeps one only when
    // asked. In the last row both options are given and erasing wins.
    const Case cases[] = {
        {BuildKind::Dos, 0, true},
        {BuildKind::Dos, stoEraseIndex, false},
        {BuildKind::Os2, 0, false},
        {BuildKind::Os2, stoCreateIndex, true},
        {BuildKind::Os2, stoCreateIndex | stoEraseIndex, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.options) + (c.kind == BuildKind::Dos ? " DOS" : " OS/2"));
        ScopedBuildProfile profile(c.kind);
        std::filesystem::remove(index_);
        {
            RecordingStore s;
            ASSERT_TRUE(Open(s, c.options));
            // Told ahead, so that pending freqs can rely on their marks.
            EXPECT_EQ(s.KeepsIndex(), c.kept);
        }
        // Checked after the block has closed the store, since the index on disk is settled only
        // then.
        EXPECT_EQ(Exists(index_), c.kept);
    }
}

TEST_F(IndexTest, OS2WithoutCreateIndexReusesButNeverUpdates) {
    ScopedBuildProfile profile(BuildKind::Os2);
    {
        RecordingStore s;
        ASSERT_TRUE(Open(s, stoCreateIndex));
    }
    const std::string before = ReadBytes(index_);
    {
        RecordingStore s;
        ASSERT_TRUE(Open(s, 0));
        EXPECT_TRUE(s.IndexReused());
        s.SetLineFlags(12, s.LineTypeFlags(12) | lfTagged);
    }
    EXPECT_EQ(ReadBytes(index_), before);
}

TEST_F(IndexTest, ThousandLinesGiveSixteenThousandFiveHundredTwelveBytes) {
    ScopedBuildProfile profile(BuildKind::Dos);
    std::string list;
    for (int i = 0; i < 1000; ++i) list += "line " + std::to_string(i) + "\n";
    WriteBytes(list_, list);
    {
        RecordingStore s;
        ASSERT_TRUE(Open(s, 0));
        EXPECT_EQ(s.LineCount(), 1000);
    }
    // 1000 records of 16 bytes are 16000, and the header adds 512.
    EXPECT_EQ(ReadBytes(index_).size(), 16512u);
}

// Anything that does not describe this list exactly is rebuilt, silently.
TEST_F(IndexTest, DamagedOrForeignIndexIsRebuilt) {
    ScopedBuildProfile profile(BuildKind::Dos);
    {
        RecordingStore s;
        ASSERT_TRUE(Open(s, 0));
    }
    const std::string good = ReadBytes(index_);
    const std::string listBytes = ReadBytes(list_);
    std::string otherIndex;
    {
        // One entry more than the usual list, so its index is sound in itself but describes
        // another list.
        WriteBytes(dir_.File("other.lst"), SampleList(41));
        RecordingStore o;
        o.SetTemplates(&templates_);
        ASSERT_TRUE(o.Init(dir_.File("other.lst"), 0));
    }
    otherIndex = ReadBytes(dir_.File("other.VDX"));

    // Changes the body but leaves the stored CRC as it was, so the two disagree. The case below
    // hits byte 512 + 80 + 9 = 601, which is byte 9 of record 5.
    auto withRecordByte = [&](std::size_t at) {
        std::string s = good;
        s[at] ^= 0x01;
        return s;
    };
    // BodyCRC is stored at byte 12 of the header, low byte first; the records stay intact.
    auto withBodyCrc = [&](uint32_t crc) {
        std::string s = good;
        PutLe32(reinterpret_cast<uint8_t*>(s.data()) + 12, crc);
        return s;
    };
    // With the CRC recomputed over the longer body, that check passes. The header still holds the
    // old line count, so the refusal has to come from the size or the count.
    std::string longer = good + std::string(16, '\0');  // one record too many, CRC made to fit
    PutLe32(reinterpret_cast<uint8_t*>(longer.data()) + 12,
            Crc32Update(0, longer.data() + kIndexHeaderSize, longer.size() - kIndexHeaderSize));
    // Computed from the position instead of drawn from a generator, so each run tests the same
    // bytes.
    std::string random(good.size(), '\0');
    for (std::size_t i = 0; i < random.size(); ++i) random[i] = static_cast<char>((i * 2654435761u) >> 13);

    struct Case {
        const char* name;
        std::string index;
    };
    const Case cases[] = {
        {"one record byte changed", withRecordByte(kIndexHeaderSize + 16 * 5 + 9)},
        {"wrong BodyCRC", withBodyCrc(0)},
        {"truncated", good.substr(0, good.size() - 7)},
        {"header only", good.substr(0, kIndexHeaderSize)},
        {"of another list", otherIndex},
        {"one record too many", longer},
        {"random bytes", random},
        {"empty", ""},
    };
    // Every pass overwrites the index that the pass before rebuilt, so the cases do not depend on
    // each other.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(index_, c.index);
        RecordingStore s;
        ASSERT_TRUE(Open(s, 0));
        EXPECT_FALSE(s.IndexReused());
        EXPECT_EQ(s.Areas.Count(), 3);
    }
    // After the last rebuild the index is good again.
    RecordingStore s;
    ASSERT_TRUE(Open(s, 0));
    EXPECT_TRUE(s.IndexReused());
    // The list itself must come through all these rebuilds untouched.
    EXPECT_EQ(ReadBytes(list_), listBytes);
}

// AreasWithAddresses (byte 20) and MaxLineLen (byte 24) lie outside every
// CRC: damaged, they must not put a list into DFS mode or change its width.
// The reused table gives what the build gave, and the index is mended. The
// second list has areas without addresses, a long first line of a header
// far down the list and a longer inner header line, which the pass never
// visits and so never counts.
TEST_F(IndexTest, DamagedHeaderFieldsAreTakenFromTheReadBack) {
    ScopedBuildProfile profile(BuildKind::Dos);
    std::string plain = FrameHeader("First", "none");
    for (int i = 0; i < 400; ++i) plain += "F" + std::to_string(i) + ".ZIP 100 01-01-98 file\n";
    // The frame line has 10 + 120 = 130 characters and sets the width. The Area line below it has
    // 6 + 200 = 206, so a width of 206 would mean that inner header lines were counted.
    plain += "==========" + std::string(120, '-') + "\nArea: " + std::string(200, 'N') +
             "\nNode: none\n==========\n";
    plain += "LAST.ZIP 5 01-01-98 x\n";
    struct Field {
        std::size_t at;
        int32_t value;
    };
    // The two lists differ in AreasWithAddresses, so writing 0 is real damage for the first and no
    // change for the second, and writing 1 the other way round. Negative values must be put right
    // as well.
    const Field damages[] = {{20, 0}, {20, 1}, {20, -1}, {24, 0}, {24, 251}, {24, -5}};
    for (const std::string& bytes : {SampleList(40), plain}) {
        WriteBytes(list_, bytes);
        SetMtime(list_, 900000000);
        // Removes the index of the list before, so that the header kept in fresh comes from a
        // build and can serve as the reference.
        std::remove(index_.c_str());
        TIndexHeader fresh;
        {
            RecordingStore s;
            ASSERT_TRUE(Open(s, 0));
            fresh = s.Header();
        }
        EXPECT_EQ(fresh.AreasWithAddresses, bytes == plain ? 0 : 1);
        if (bytes == plain) {
            EXPECT_EQ(fresh.MaxLineLen, 130);
        }
        const std::string good = ReadBytes(index_);
        for (const Field& d : damages) {
            SCOPED_TRACE("byte " + std::to_string(d.at) + " = " + std::to_string(d.value));
            std::string damaged = good;
            PutLe32(reinterpret_cast<uint8_t*>(damaged.data()) + d.at, static_cast<uint32_t>(d.value));
            // Only header bytes differ from the good index, so its records still pass the CRC
            // check.
            WriteBytes(index_, damaged);
            {
                RecordingStore s;
                ASSERT_TRUE(Open(s, 0));
                EXPECT_EQ(s.Header().AreasWithAddresses, fresh.AreasWithAddresses);
                EXPECT_EQ(s.Header().MaxLineLen, fresh.MaxLineLen);
                EXPECT_EQ(s.MaxLineLen(), fresh.MaxLineLen);
            }
            EXPECT_EQ(ReadBytes(index_), good) << "the index is mended";
        }
    }
}

TEST_F(IndexTest, ChangedListIsRebuilt) {
    ScopedBuildProfile profile(BuildKind::Dos);
    {
        RecordingStore s;
        ASSERT_TRUE(Open(s, 0));
    }
    // One byte changed, same size and time.
    std::string bytes = ReadBytes(list_);
    // Flips one bit in the middle of the list. The size stays the same and the time is set back
    // below, which leaves the content as the only sign of the change.
    bytes[bytes.size() / 2] ^= 0x20;
    WriteBytes(list_, bytes);
    SetMtime(list_, 900000000);
    {
        RecordingStore s;
        ASSERT_TRUE(Open(s, 0));
        EXPECT_FALSE(s.IndexReused());
    }
    // Touched: a new modification time.
    SetMtime(list_, 900000100);
    // The store above saved an index for the changed bytes, so now only the time, 100 seconds
    // later, differs from what the index recorded.
    RecordingStore s;
    ASSERT_TRUE(Open(s, 0));
    EXPECT_FALSE(s.IndexReused());
}

TEST_F(IndexTest, IndexThatCannotBeWrittenLeavesTheListOpen) {
    ScopedBuildProfile profile(BuildKind::Dos);
    std::filesystem::create_directory(index_);  // the index name is taken by a directory
    {
        RecordingStore s;
        ASSERT_TRUE(Open(s, 0));
        EXPECT_EQ(s.Areas.Count(), 3);
        // Closed by hand because the result of the write is read from the store afterwards, which
        // is not possible once the block has destroyed it.
        s.Done();
        EXPECT_EQ(s.IndexWriteResult(), TIndexWrite::Failed);
        EXPECT_NE(s.IndexWriteErrno(), 0);
    }
    EXPECT_TRUE(std::filesystem::is_directory(index_));
    std::filesystem::remove(index_);
    // With the directory gone the first pass builds and writes the index. The second reuses it,
    // changes nothing, and so has nothing to write.
    for (TIndexWrite want : {TIndexWrite::Written, TIndexWrite::UpToDate}) {
        RecordingStore s;
        ASSERT_TRUE(Open(s, 0));
        s.Done();
        EXPECT_EQ(s.IndexWriteResult(), want);
    }
    // Temporary names continue the index name after a further dot. The index itself ends at "VDX",
    // so it does not match.
    for (const auto& e : std::filesystem::directory_iterator(dir_.Path()))
        EXPECT_EQ(e.path().filename().string().find("bbs.VDX."), std::string::npos)
            << "left a temporary file";
}

// Headers that a run-by-run re-creation would get wrong: a name captured by
// a template that failed on its third line and then used by the template
// that matched (it has no name field), and headers back to back.
TEST_F(IndexTest, ReadBackGivesTheBuildsAreasForTrickyHeaders) {
    // Both templates accept a "=====" line followed by an "Area" line. Only Three wants a Zone
    // line after them, which this list never has, and only Three has the name field ~A.
    const TAreaTemplates two = ParseTemplates(
        "[TEMPLATE Three]\n=====~i\nArea: ~A\nZone: ~Q\n[END]\n"
        "[TEMPLATE Two]\n=====~i\nArea~i\n[END]\n");
    WriteBytes(list_,
               "Board 2:5020/1\n=====\nArea: Lost name\nno zone here\nFILE.ZIP 10 01-01-98 x\n"
               "=====\nArea: Next\n=====\nArea: Adjacent\nFILE2.ZIP 10 01-01-98 x\n");
    for (BuildKind kind : {BuildKind::Dos, BuildKind::Os2}) {
        SCOPED_TRACE(kind == BuildKind::Dos ? "DOS" : "OS/2");
        ScopedBuildProfile profile(kind);
        std::filesystem::remove(index_);
        std::vector<std::string> built;
        {
            RecordingStore s;
            s.SetTemplates(&two);
            ASSERT_TRUE(s.Init(list_, stoCreateIndex));
            built = Summary(s);
        }
        EXPECT_EQ(built, (std::vector<std::string>{"area 1 Lost name 0:0/0", "area 5 Lost name 0:0/0",
                                                   "area 7 Lost name 0:0/0", "addr 2:5020/1", "maxlen 23"}));
        RecordingStore again;
        again.SetTemplates(&two);
        ASSERT_TRUE(again.Init(list_, stoCreateIndex));
        // Stops the test here if the index was refused, since the comparison below would then set
        // one build against another and prove nothing about the read back.
        ASSERT_TRUE(again.IndexReused());
        EXPECT_EQ(Summary(again), built);
        // The index body is checked with the same block scan as the list.
        EXPECT_GT(again.Values(pkScan).size(), 1u);
    }
}

TEST_F(IndexTest, TemporaryListIsErasedOnceReadInTheOS2BuildOnly) {
    for (BuildKind kind : {BuildKind::Dos, BuildKind::Os2}) {
        SCOPED_TRACE(kind == BuildKind::Dos ? "DOS" : "OS/2");
        ScopedBuildProfile profile(kind);
        // Written anew for each build, as the OS/2 pass erases the list.
        WriteBytes(list_, SampleList(3));
        RecordingStore s;
        ASSERT_TRUE(Open(s, stoEraseList | stoEraseIndex));
        // The store is still open here, so the list goes during Init and not when the store
        // closes.
        EXPECT_EQ(Exists(list_), kind == BuildKind::Dos);
        EXPECT_EQ(s.GetLineText(0), "Files of Station BBS 2:5020/100");  // still readable
    }
}

// Opening an index file as a list must not overwrite or erase it.
TEST_F(IndexTest, ListNamedLikeItsIndexIsLeftAlone) {
    // With 0 the DOS build would normally write an index at this path, and with stoEraseIndex it
    // would erase one, so the two values cover both ways of losing the list.
    for (uint32_t options : {0u, stoEraseIndex}) {
        ScopedBuildProfile profile(BuildKind::Dos);
        WriteBytes(index_, "not really an index\n");
        {
            RecordingStore s;
            ASSERT_TRUE(Open(s, options, index_));
            // Gives the store a changed mark that it would otherwise want to save on closing.
            s.SetLineFlags(0, ltOther | lfTagged);
        }
        EXPECT_EQ(ReadBytes(index_), "not really an index\n");
    }
}

// The list alone does not decide the records: the build, the parser
// switches and the templates do too. Any change rebuilds the index, which
// then gives what a fresh build under the new settings gives, and is reused
// while they stay.
TEST_F(IndexTest, SettingsThatShapeTheRecordsRebuildTheIndex) {
    // Lines that the builds and switches read differently; no final line
    // feed, so both builds count the same lines.
    WriteBytes(list_, "Files of Station BBS 2:5020/100\nAlso on 5020/101\n\n" +
                          FrameHeader("Utilities", "2:5020/200") +
                          "UTIL.ZIP 12K 01-01-98 tool\nNODATE.ZIP 1234\nLONG_FILE_NAME_X.ZIP 100 01-01-98 x\n"
                          " INDENT.ZIP 10 01-01-98 x\nLAST.ZIP 5 01-01-98 end");
    SetMtime(list_, 900000000);
    // Finds the same kind of frame but expects "Board:" where the usual template has "Node:".
    const TAreaTemplates otherTemplates = ParseTemplates(
        "Other templates\n[TEMPLATE Frame]\n==========~i\nArea: ~A\nBoard: ~Q\n==========~i\n[END]\n");
    struct Case {
        const char* name;
        BuildKind kind;
        ParserSwitches switches;
        const TAreaTemplates* templates;
        bool reused;
    };
    // The first row is the control and must stay first, because it is also the setting under which
    // the index is first built. In the switch rows the three values stand for short addresses,
    // long names and the name position.
    const Case cases[] = {
        {"same settings", BuildKind::Dos, {}, &templates_, true},
        {"OS/2 build", BuildKind::Os2, {}, &templates_, false},
        {"LONGNAMES YES", BuildKind::Dos, {true, true, 0}, &templates_, false},
        {"SHORTADDRESS NO", BuildKind::Dos, {false, false, 0}, &templates_, false},
        {"NAMEPOS NO", BuildKind::Dos, {true, false, -1}, &templates_, false},
        {"other AREATPL", BuildKind::Dos, {}, &otherTemplates, false},
        {"no AREATPL", BuildKind::Dos, {}, nullptr, false},
    };
    // The build profile holds only until Init returns, so the store is closed outside it.
    // stoCreateIndex is passed because the OS/2 build would not keep an index without it.
    auto open = [&](const Case& c, RecordingStore& s) {
        ScopedBuildProfile profile(c.kind);
        s.SetSwitches(c.switches);
        s.SetTemplates(c.templates);
        return s.Init(list_, stoCreateIndex);
    };
    const Case original = cases[0];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case runs in four steps: the original settings build an index, the changed settings
        // open it, the same settings open it again, and finally they build with no index present.
        // The last result is the measure for the others.
        std::filesystem::remove(index_);
        {
            RecordingStore first;
            ASSERT_TRUE(open(original, first));
        }
        std::vector<std::string> lines, summary;
        std::vector<TLineRec> recs;
        auto records = [](const TListStore& s) {
            std::vector<TLineRec> r;
            for (int32_t n = 0; n < s.LineCount(); ++n) r.push_back(s.GetLineRec(n));
            return r;
        };
        {
            RecordingStore changed;
            ASSERT_TRUE(open(c, changed));
            EXPECT_EQ(changed.IndexReused(), c.reused);
            EXPECT_EQ(changed.Saw(pkBuild), !c.reused);
            lines = AllLines(changed);
            summary = Summary(changed);
            recs = records(changed);
        }
        RecordingStore again;
        ASSERT_TRUE(open(c, again));
        EXPECT_TRUE(again.IndexReused());
        EXPECT_TRUE(again.Saw(pkReadBack));
        // Forces a true build for the comparison; otherwise fresh would just read back the index
        // under test.
        std::filesystem::remove(index_);
        RecordingStore fresh;
        ASSERT_TRUE(open(c, fresh));
        EXPECT_EQ(AllLines(fresh), lines);
        EXPECT_EQ(Summary(fresh), summary);
        EXPECT_EQ(records(fresh), recs);
    }
}

// An index from before the fingerprint was kept holds 0 there: it is
// rebuilt once, and the new one is reused.
TEST_F(IndexTest, IndexWithoutFingerprintIsRebuiltOnce) {
    ScopedBuildProfile profile(BuildKind::Dos);
    {
        RecordingStore s;
        ASSERT_TRUE(Open(s, 0));
    }
    std::string old = ReadBytes(index_);
    // The fingerprint takes the eight bytes 28 to 35. The records and their CRC are not touched,
    // so nothing else can cause the rebuild.
    std::fill(old.begin() + 28, old.begin() + 36, '\0');
    WriteBytes(index_, old);
    {
        RecordingStore s;
        ASSERT_TRUE(Open(s, 0));
        EXPECT_FALSE(s.IndexReused());
        EXPECT_EQ(s.Areas.Count(), 3);
    }
    RecordingStore s;
    ASSERT_TRUE(Open(s, 0));
    EXPECT_TRUE(s.IndexReused());
    EXPECT_EQ(s.Areas.Count(), 3);
}

// An index written before sizes of 2 GiB and more became entries holds
// such lines as other lines: its fingerprint lacks the rule's bit, so it
// is rebuilt.
TEST_F(IndexTest, IndexFromBeforeTheLargeSizeRuleIsRebuilt) {
    ScopedBuildProfile profile(BuildKind::Dos);
    {
        RecordingStore s;
        ASSERT_TRUE(Open(s, 0));
    }
    std::string old = ReadBytes(index_);
    // If the bit were not set to begin with, clearing it would change nothing and the test would
    // say nothing about the rule.
    ASSERT_NE(old[29] & kLargeSizeRule, 0);
    old[29] = static_cast<char>(old[29] & ~kLargeSizeRule);
    WriteBytes(index_, old);
    {
        RecordingStore s;
        ASSERT_TRUE(Open(s, 0));
        EXPECT_FALSE(s.IndexReused());
    }
    RecordingStore s;
    ASSERT_TRUE(Open(s, 0));
    EXPECT_TRUE(s.IndexReused());
}

TEST(IndexFile, HeaderRoundTripAndNames) {
    // The values have distinct bytes, so a swapped byte order shows: 0xDEADBEEF at byte 8 must
    // start with EF and end with DE at byte 11.
    TIndexHeader h{123, 0x12345678, 0xDEADBEEF, 0xCAFEBABE, 1000, 1, 251};
    uint8_t bytes[kIndexHeaderSize];
    EncodeIndexHeader(h, bytes);
    EXPECT_EQ(bytes[0], 123);
    EXPECT_EQ(bytes[8], 0xEF);
    EXPECT_EQ(bytes[11], 0xDE);
    EXPECT_EQ(bytes[24], 251);
    for (std::size_t i = 28; i < kIndexHeaderSize; ++i) ASSERT_EQ(bytes[i], 0) << i;
    EXPECT_EQ(DecodeIndexHeader(bytes), h);
    h.Fingerprint = {2, 3, -1, 0x11223344};
    EncodeIndexHeader(h, bytes);
    // The first two values take a byte each, -1 takes two bytes as FF FF, and the 32-bit value
    // follows low byte first, up to byte 35.
    const uint8_t fingerprint[] = {2, 3, 0xFF, 0xFF, 0x44, 0x33, 0x22, 0x11};
    for (std::size_t i = 0; i < sizeof fingerprint; ++i) EXPECT_EQ(bytes[28 + i], fingerprint[i]) << i;
    for (std::size_t i = 36; i < kIndexHeaderSize; ++i) ASSERT_EQ(bytes[i], 0) << i;
    EXPECT_EQ(DecodeIndexHeader(bytes), h);

    // The fourth value is stored at bytes 4 to 7 of the record, low byte first, so 0x01020304
    // begins with 04.
    TLineRec r{0x11, 27, 0, 0x01020304, 0, 10, 15, 24, 125952};
    uint8_t rec[kLineRecSize];
    EncodeLineRec(r, rec);
    EXPECT_EQ(rec[4], 0x04);
    EXPECT_EQ(rec[7], 0x01);
    EXPECT_EQ(DecodeLineRec(rec), r);

    // Only an extension of the last path part is replaced. The dot in "/a.d/files" belongs to a
    // directory, so the name is extended instead, and "list.tar.gz" loses just ".gz".
    EXPECT_EQ(IndexNameFor("/a/b/BBS.TXT"), "/a/b/BBS.VDX");
    EXPECT_EQ(IndexNameFor("/a.d/files"), "/a.d/files.VDX");
    EXPECT_EQ(IndexNameFor("list.tar.gz"), "list.tar.VDX");
    // DOS time: 1998-01-02 03:04:06 local.
    std::tm tm{};
    tm.tm_year = 98;
    tm.tm_mon = 0;
    tm.tm_mday = 2;
    tm.tm_hour = 3;
    tm.tm_min = 4;
    tm.tm_sec = 6;
    // Leaves it to mktime to find out whether summer time applies, so that the local time comes
    // back unchanged in any time zone.
    tm.tm_isdst = -1;
    // DOS counts years from 1980 and seconds in steps of two, so 98 becomes 18 and 6 becomes 3.
    EXPECT_EQ(PackDosDateTime(std::mktime(&tm)), (18u << 9 | 1u << 5 | 2u) << 16 | (3u << 11 | 4u << 5 | 3u));
    // The year 1970 lies before the DOS range, and the result is its first moment, 1 January 1980
    // at midnight: year 0, month 1, day 1.
    EXPECT_EQ(PackDosDateTime(0), (1u << 5 | 1u) << 16);
}

}  // namespace
}  // namespace nivra

namespace nivra {
namespace {

using namespace storetest;

// Marks changed in the index of a closed list: only a sound index is
// rewritten; anything else is left as it is for the next load to rebuild.
void OnTestSignal(int) {}

// A signal that arrives while the index is read (a resize, the end asked
// of the program) interrupts the read; that is no failure to read it.
TEST(ChangeIndexMarksTest, ASignalDuringTheReadIsNoFailure) {
    ScratchDir dir;
    // One record filled with a non-zero byte, whose first byte is then replaced by the type and
    // the mark.
    std::string body(kLineRecSize, '\x07');
    body[0] = static_cast<char>(ltFileEntry | lfTagged);
    TIndexHeader h;
    h.LineCount = 1;
    h.BodyCRC = Crc32Update(0, body.data(), body.size());
    std::string bytes(kIndexHeaderSize, '\0');
    EncodeIndexHeader(h, reinterpret_cast<uint8_t*>(bytes.data()));
    bytes += body;
    // A pipe stands for a slow file: the read waits until the signal came.
    const std::string path = dir.File("SLOW.VDX");
    ASSERT_EQ(0, mkfifo(path.c_str(), 0600));
    struct sigaction sa {
    }, old{};
    sa.sa_handler = OnTestSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no SA_RESTART: read() comes back with EINTR
    ASSERT_EQ(0, sigaction(SIGUSR1, &sa, &old));
    // The signal has to interrupt the thread that reads, so it is sent to this thread and not to
    // the process, where any thread could receive it.
    const pthread_t reader = pthread_self();
    std::thread writer([&] {
        // A reader that gave up must fail the test, not end it.
        sigset_t pipeSignal;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
        // Opening a pipe for writing waits until the other end is opened for reading, so the
        // pauses below are counted from the moment the reader has the file.
        const int fd = ::open(path.c_str(), O_WRONLY);
        // Time for the reader to block in read() with no data there. The signal then arrives
        // first, and the bytes follow after a second pause.
        usleep(150000);
        pthread_kill(reader, SIGUSR1);
        usleep(50000);
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        (void)written;
        ::close(fd);
    });
    const bool changed = ChangeIndexMarks(path, {{0, TMarkChange::Requested}});
    // Joined before the old handler returns: a SIGUSR1 arriving under the default action would end
    // the whole process.
    writer.join();
    sigaction(SIGUSR1, &old, nullptr);
    EXPECT_TRUE(changed);
    // Opening a pipe for reading would wait for a writer, so this can finish only because a
    // regular file has taken its place.
    const std::string now = ReadBytes(path);
    ASSERT_EQ(bytes.size(), now.size());
    // The request mark replaces the tag; the two are not held together.
    EXPECT_EQ(ltFileEntry | lfRequested, static_cast<uint8_t>(now[kIndexHeaderSize]));
}

TEST(ChangeIndexMarksTest, ChangesASoundIndexAndLeavesABrokenOneAlone) {
    ScratchDir dir;
    // Builds an index in memory with one record for each flag byte. Without goodCrc the stored CRC
    // is one too high, which makes the index unsound while its size still fits.
    auto index = [](std::vector<uint8_t> flags, bool goodCrc) {
        std::string body;
        for (uint8_t f : flags)
            body += std::string(1, static_cast<char>(f)) + std::string(kLineRecSize - 1, '\x07');
        TIndexHeader h;
        h.LineCount = static_cast<int32_t>(flags.size());
        h.BodyCRC = Crc32Update(0, body.data(), body.size()) + (goodCrc ? 0 : 1);
        std::string bytes(kIndexHeaderSize, '\0');
        EncodeIndexHeader(h, reinterpret_cast<uint8_t*>(bytes.data()));
        return bytes + body;
    };
    const std::string path = dir.File("LIST.VDX");
    const uint8_t entry = ltFileEntry, other = ltOther;
    WriteBytes(path,
               index({uint8_t(entry | lfTagged), uint8_t(entry | lfTagged), uint8_t(other | lfTagged), entry},
                     true));
    // Record 0 trades its tag for a request and record 1 just loses it. Record 2 is not a file
    // entry, so it loses the tag but gets no request. Numbers 9 and -1 are outside the four
    // records and are skipped without failing the call.
    ASSERT_TRUE(ChangeIndexMarks(path, {{0, TMarkChange::Requested},
                                        {1, TMarkChange::Forget},
                                        {2, TMarkChange::Requested},
                                        {9, TMarkChange::Requested},
                                        {-1, TMarkChange::Forget}}));
    // Comparing whole files also proves that BodyCRC was recomputed for the changed flags.
    EXPECT_EQ(ReadBytes(path), index({uint8_t(entry | lfRequested), entry, other, entry}, true));

    const std::string broken = index({uint8_t(entry | lfTagged)}, false);
    WriteBytes(path, broken);
    EXPECT_FALSE(ChangeIndexMarks(path, {{0, TMarkChange::Requested}}));
    EXPECT_EQ(ReadBytes(path), broken);
    WriteBytes(path, broken.substr(0, broken.size() - 3));
    EXPECT_FALSE(ChangeIndexMarks(path, {{0, TMarkChange::Requested}}));
    // With no index at that path there is nothing to change, and the call reports false.
    EXPECT_FALSE(ChangeIndexMarks(dir.File("NONE.VDX"), {{0, TMarkChange::Forget}}));
}

}  // namespace
}  // namespace nivra
