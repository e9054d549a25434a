// The nodelist model: the keywords that place each line, the fields of a
// system, the questions before a request, the index kept between runs and a
// nodelist replaced while the program runs.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "config/Config.h"
#include "nodelist/Nodelist.h"
#include "nodelist/NodelistScan.h"
#include "nodelist/NodelistSettings.h"
#include "support/TempDir.h"

namespace nivra {
namespace {

using test::TempDir;

// The casts narrow each number to int16_t, so arguments must stay within 32767, as 5020 does.
// Leaving out the point gives 0, the node itself.
FtnAddress Addr(int z, int n, int f, int p = 0) {
    FtnAddress a;
    a.Zone = int16_t(z), a.Net = int16_t(n), a.Node = int16_t(f), a.Point = int16_t(p);
    return a;
}

// Every keyword, comments, both line ends, a duplicate, damaged lines, and
// lines after the end-of-file byte that must not count.
const char* const kNodelist =
    ";A FidoNet Nodelist for Friday, January 1, 2027 -- Day number 001 : 12345\r\n"
    ";\r\n"
    "Zone,2,Zone_2_Coordinator,Europe,Sysop_Zone,-Unpublished-,300,CM,IBN,INA:z2.example.org\r\n"
    "Region,50,Russia,Moscow,Region_Sysop,7-095-000-0000,9600,CM,XA,V34\r\n"
    "Host,5020,Moscow_Net,Moscow,Host_Sysop,7-095-111-1111,9600,CM,XA\n"
    ",1,Plain_Node,Moscow,Ivan_Ivanov,7-095-222-2222,9600,CM,XA,IBN:24555,INA:bbs.example.ru,U,ENC,XYZ\r\n"
    "Hub,100,The_Hub,Moscow,Hub_Sysop,7-095-333-3333,9600,CM,XW\r\n"
    "Pvt,2,Private_IP,Moscow,Pvt_Sysop,-Unpublished-,300,CM,XX,IBN\r\n"
    "Pvt,3,Private_Dark,Moscow,Dark_Sysop,-Unpublished-,300,CM,XX\r\n"
    "Hold,4,Held_Node,Moscow,Hold_Sysop,7-095-444-4444,9600,XA\r\n"
    "Down,5,Down_Node,Moscow,Down_Sysop,7-095-555-5555,9600,XA\r\n"
    ",6,Mail_Only,Moscow,Mo_Sysop,7-095-666-6666,9600,CM,MO\r\n"
    "Point,7,A_Point,Moscow,Point_Sysop,-Unpublished-,300,XA\r\n"
    ",1,Duplicate_Of_One,Moscow,Someone_Else,7-095-777-7777,9600,CM,XA\r\n"
    ",x9,Bad_Number,Moscow,Bad,0,0,CM\r\n"
    ",10,Too_Few_Fields,Moscow\r\n"
    "Bogus,11,Unknown_Keyword,Moscow,Bad,0,0,CM\r\n"
    "Host,50x,Bad_Host,Nowhere,Bad,0,0,CM\r\n"
    ",12,Orphan_Of_Bad_Host,Nowhere,Bad,0,0,CM,XA\r\n"
    "Host,5030,Other_Net,Moscow,Other,0,300,CM\r\n"
    ",12,In_Other_Net,Moscow,Other_Sysop,0,300,CM,XA\r\n"
    "\x1a\r\n"
    ",13,After_The_End,Moscow,Ghost,0,0,CM,XA\r\n";

// One address to look up and what the scan must say of it. When listed is false the test stops
// before parsing, so name and status in such a row are never compared.
struct Case {
    FtnAddress address;
    bool listed;
    const char* name;
    NodeStatus status;
};

TEST(NodelistScan, KeywordsPlaceEveryLineAndDamagedOnesAreSkipped) {
    // The records carry no text, only an address and the Offset and Length of a line in the
    // scanned buffer.
    const TNodelistScan scan = ScanNodelist(kNodelist);
    EXPECT_EQ(scan.Duplicates, 1);
    EXPECT_EQ(scan.Damaged, 5);  // bad number, too few fields, unknown keyword, bad host, its orphan
    const Case cases[] = {
        {Addr(2, 2, 0), true, "Zone 2 Coordinator", NodeStatus::Zone},
        {Addr(2, 50, 0), true, "Russia", NodeStatus::Region},
        {Addr(2, 5020, 0), true, "Moscow Net", NodeStatus::Host},
        {Addr(2, 5020, 1), true, "Plain Node", NodeStatus::Node},
        {Addr(2, 5020, 100), true, "The Hub", NodeStatus::Hub},
        {Addr(2, 5020, 2), true, "Private IP", NodeStatus::Pvt},
        {Addr(2, 5020, 4), true, "Held Node", NodeStatus::Hold},
        {Addr(2, 5020, 5), true, "Down Node", NodeStatus::Down},
        {Addr(2, 5020, 6, 7), true, "A Point", NodeStatus::Point},
        {Addr(2, 5030, 12), true, "In Other Net", NodeStatus::Node},
        {Addr(2, 5020, 12), false, "", NodeStatus::Node},
        {Addr(2, 5020, 10), false, "", NodeStatus::Node},
        {Addr(2, 5030, 13), false, "", NodeStatus::Node},
        {Addr(1, 5020, 1), false, "", NodeStatus::Node},
    };
    // Holds the same bytes as the scanned literal, so each record's Offset and Length apply to it
    // unchanged.
    const std::string text = kNodelist;
    for (const Case& c : cases) {
        SCOPED_TRACE(FormatAddress(c.address));
        TNodeRecord key;
        key.Zone = AddressNumber(c.address.Zone), key.Net = AddressNumber(c.address.Net);
        key.Node = AddressNumber(c.address.Node), key.Point = AddressNumber(c.address.Point);
        // The binary search needs Records sorted by RecordKeyLess. It stops at the first record
        // not below the key, which may be a later address: 2:5020/12 stops at 2:5020/100. The
        // second comparison on the next line turns such a near hit into "not found".
        const auto it = std::lower_bound(scan.Records.begin(), scan.Records.end(), key, RecordKeyLess);
        const bool found = it != scan.Records.end() && !RecordKeyLess(key, *it);
        ASSERT_EQ(found, c.listed);
        if (!found) continue;
        TNodeEntry e;
        // The entry is parsed again from the line the record points at, so a wrong offset or
        // length shows up here as a failed parse or another node's name. For 2:5020/1 it also
        // shows that the first of the two lines won, since the later one is called
        // Duplicate_Of_One.
        ASSERT_TRUE(ParseNodeLine(std::string_view(text).substr(it->Offset, it->Length), e));
        EXPECT_EQ(e.Name, c.name);
        EXPECT_EQ(e.Status, c.status);
    }
}

TEST(NodelistScan, FieldsFlagsAndUserFlags) {
    TNodeEntry e;
    ASSERT_TRUE(
        ParseNodeLine(",1,Plain_Node,Moscow_City,Ivan_Ivanov,7-095-222-2222,9600,CM,XA,IBN:24555,"
                      "INA:bbs.example.ru,U,ENC,XYZ",
                      e));
    EXPECT_EQ(e.Location, "Moscow City");
    EXPECT_EQ(e.Sysop, "Ivan Ivanov");
    EXPECT_EQ(e.Phone, "7-095-222-2222");
    EXPECT_EQ(e.Baud, "9600");
    // The lone U is not kept as a flag of its own. It marks what follows, and each later field
    // gets the prefix "U,", so the seven fields from CM to XYZ become six flags.
    const std::vector<std::string> flags = {"CM", "XA", "IBN:24555", "INA:bbs.example.ru", "U,ENC", "U,XYZ"};
    EXPECT_EQ(e.Flags, flags);
    // The flag is stored as "IBN:24555", yet asking for the bare name finds it: the part after the
    // colon does not take part in the match.
    EXPECT_TRUE(HasFlag(e, "IBN"));
    EXPECT_FALSE(HasFlag(e, "ENC")) << "a user flag is no nodelist flag";
    // The explanations run parallel to the flags, one for each in the same order, so words[4]
    // belongs to "U,ENC". The size is asserted first because the indexing below relies on it.
    const std::vector<std::string> words = ExplainFlags(e);
    ASSERT_EQ(words.size(), flags.size());
    EXPECT_EQ(words[0], "CM: accepts mail 24 hours a day");
    EXPECT_EQ(words[2], "IBN:24555: binkp over the Internet");
    EXPECT_EQ(words[4], "user flag ENC");
    // A Boss line is no entry of its own. It only sets the address for the lines below it, which
    // is the work of ScanNodelist.
    EXPECT_FALSE(ParseNodeLine("Boss,2:5020/1", e));
    EXPECT_FALSE(ParseNodeLine(",1,Short", e));
}

TEST(NodelistScan, PointListUnderBossLines) {
    // Under a Boss line the number in the second field is a point of that boss, whether the
    // keyword is empty, Pvt or Point. No Zone or Host line is needed, as Boss gives the full
    // address.
    const TNodelistScan scan = ScanNodelist(
        ";S Points\n"
        "Boss,2:5020/1042\n"
        ",1,Point_One,Moscow,P1,-Unpublished-,300,XA\n"
        "Pvt,2,Point_Two,Moscow,P2,-Unpublished-,300\n"
        "Boss,2:5020/bad\n"
        ",3,Orphan,Moscow,P3,-Unpublished-,300\n"
        "Boss,2:5030/7\n"
        "Point,4,Point_Four,Moscow,P4,-Unpublished-,300\n");
    ASSERT_EQ(scan.Records.size(), 3u);
    // The unreadable Boss line and the point after it. Point 3 must be dropped rather than join
    // 2:5020/1042, the last good boss.
    EXPECT_EQ(scan.Damaged, 2);
    EXPECT_EQ(scan.Records[0].Node, 1042);
    EXPECT_EQ(scan.Records[0].Point, 1);
    EXPECT_EQ(scan.Records[1].Point, 2);
    EXPECT_EQ(scan.Records[2].Net, 5030);
    EXPECT_EQ(scan.Records[2].Point, 4);
}

TEST(NodeEntry, WhatStandsAgainstARequest) {
    // EXPECT is used because gtest's ASSERT macros return without a value and cannot stand in a
    // lambda that returns an entry. After a failed parse the row still runs, with whatever the
    // entry then holds.
    const auto entry = [](const char* line) {
        TNodeEntry e;
        EXPECT_TRUE(ParseNodeLine(line, e)) << line;
        return e;
    };
    struct Row {
        const char* line;
        const char* obstacle;  // a part of the text, "" when none
    };
    // Rows 2 and 3 differ in IBN alone: with no phone number, that flag is what makes the node
    // reachable. In the last row XA stands after U, so it counts as a user flag and does not show
    // that file requests are accepted.
    const Row rows[] = {
        {",1,Fine,X,S,1-1,9600,CM,XA", ""},
        {"Pvt,2,Ip,X,S,-Unpublished-,300,CM,XX,IBN", ""},
        {"Pvt,3,Dark,X,S,-Unpublished-,300,CM,XX", "no way to call"},
        {"Hold,4,Held,X,S,1-1,9600,XA", "Hold"},
        {"Down,5,Down,X,S,1-1,9600,XA", "Down"},
        {",6,NoFreq,X,S,1-1,9600,CM,MO", "file-request"},
        {",7,UserOnly,X,S,1-1,9600,CM,U,XA", "file-request"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        const TNodeEntry e = entry(r.line);
        const std::string why = FreqObstacle(&e);
        // The empty case needs an exact comparison, since find("") succeeds on every string and
        // would let an unexpected obstacle pass.
        if (*r.obstacle == '\0') {
            EXPECT_EQ(why, "");
        } else {
            EXPECT_NE(why.find(r.obstacle), std::string::npos) << why;
        }
    }
    // A null entry stands for an address that the nodelist does not have.
    EXPECT_NE(FreqObstacle(nullptr).find("not listed"), std::string::npos);
}

// gtest builds a new fixture object for each test, so nodelists and indexes are not shared between
// tests.
class NodelistService : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& text) {
        EXPECT_TRUE(dir_.Write(name, text));
        return dir_.File(name);
    }
    // A new version put in place the way nodelist processors do: written
    // beside and renamed over the old one.
    void Replace(const std::string& name, const std::string& text) {
        ASSERT_TRUE(dir_.Write(name + ".new", text));
        // rename swaps the name in one step, so a reader opening the path gets the whole old file
        // or the whole new one, never a half-written mixture.
        ASSERT_EQ(std::rename(dir_.File(name + ".new").c_str(), dir_.File(name).c_str()), 0);
    }
    // Nodelists go into dir_ and the indexes made from them into state_, so index files never
    // appear among the nodelists.
    TempDir dir_, state_;
};

TEST_F(NodelistService, AnswersFromTheIndexAndKeepsItForTheNextStart) {
    const std::string path = Write("NODELIST.001", kNodelist);
    {
        // The inner block ends this list's life before the index is read from disk below, as after
        // a program run.
        TNodelist list({path}, state_.File("nivra"));
        ASSERT_TRUE(list.WaitReady(5000));
        const TNodeLookup hit = list.Lookup(Addr(2, 5020, 1));
        ASSERT_EQ(hit.Answer, NodeAnswer::Listed);
        EXPECT_EQ(hit.Entry.Sysop, "Ivan Ivanov");
        EXPECT_EQ(FormatAddress(hit.Entry.Address), "2:5020/1");
        EXPECT_EQ(list.Lookup(Addr(2, 5020, 999)).Answer, NodeAnswer::NotListed);
        EXPECT_TRUE(list.TakeProblems().empty());
    }
    const std::string index = IndexPathFor(state_.File("nivra"), path);
    TFileIdentity id;
    ASSERT_TRUE(IdentityOfPath(path, id));
    std::vector<TNodeRecord> records;
    ASSERT_TRUE(LoadNodeIndex(index, id, records));
    EXPECT_EQ(records.size(), ScanNodelist(kNodelist).Records.size());
    // An index of another version of the file, or one cut short, is not taken.
    TFileIdentity other = id;
    // One byte of difference in size is enough for the index to be refused.
    other.Size += 1;
    EXPECT_FALSE(LoadNodeIndex(index, other, records));
    // The identity passed next still matches the nodelist, so here the refusal has to come from
    // the shortened index itself.
    ASSERT_EQ(::truncate(index.c_str(), 40), 0);
    EXPECT_FALSE(LoadNodeIndex(index, id, records));
    // With only the cut index on disk, this start has to go back to the nodelist and still answer.
    TNodelist again({path}, state_.File("nivra"));
    ASSERT_TRUE(again.WaitReady(5000));
    EXPECT_EQ(again.Lookup(Addr(2, 5020, 100)).Entry.Name, "The Hub");
}

TEST_F(NodelistService, ANodelistReplacedWhileRunningIsIndexedAgainNeverMixed) {
    const std::string path = Write("NODELIST.001",
                                   "Zone,2,Z2,Europe,Z,0,300,CM\n"
                                   "Host,5020,Net,Moscow,H,0,300,CM\n"
                                   ",1,Old_Name,Moscow,Old_Sysop,0,300,CM,XA\n");
    TNodelist list({path}, state_.File("nivra"));
    ASSERT_TRUE(list.WaitReady(5000));
    ASSERT_EQ(list.Lookup(Addr(2, 5020, 1)).Entry.Name, "Old Name");
    // The new version moves node 1's line; an answer read from the old
    // index in the new file would be another line's.
    Replace("NODELIST.001",
            "Zone,2,Z2,Europe,Z,0,300,CM\n"
            "Host,5020,Net,Moscow,H,0,300,CM\n"
            ",2,Inserted,Moscow,Someone,0,300,CM,XA\n"
            ",1,New_Name,Moscow,New_Sysop,0,300,CM\n");
    std::string seen;
    // The replacement is noticed some time after the rename, so the test polls: at most 400 rounds
    // with 10 ms of sleep, about 4 seconds. Answers other than Listed are allowed meanwhile and
    // simply lead to another round.
    for (int i = 0; i < 400 && seen != "New Name"; ++i) {
        const TNodeLookup l = list.Lookup(Addr(2, 5020, 1));
        if (l.Answer == NodeAnswer::Listed) {
            seen = l.Entry.Name;
            // The first two lines are the same in both versions, so the old offset of node 1 is
            // exactly where ",2,Inserted" now begins. An old record used on the new file would
            // show that name.
            ASSERT_TRUE(seen == "Old Name" || seen == "New Name") << seen;
            if (seen == "New Name") {
                EXPECT_EQ(l.Entry.Sysop, "New Sysop");
            }
        }
        ::usleep(10000);
    }
    EXPECT_EQ(seen, "New Name");
    EXPECT_EQ(list.Lookup(Addr(2, 5020, 2)).Entry.Name, "Inserted");
}

TEST_F(NodelistService, AMissingNodelistIsReportedOnceAndAnswersNothing) {
    TNodelist list({dir_.File("NODELIST.404")}, state_.File("nivra"));
    // Ready means that the first attempt is over, not that a nodelist was found.
    EXPECT_TRUE(list.WaitReady(5000));
    EXPECT_EQ(list.Lookup(Addr(2, 5020, 1)).Answer, NodeAnswer::NotListed);
    const std::vector<std::string> problems = list.TakeProblems();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("NODELIST.404"), std::string::npos);
    // The answer is dropped on purpose: the call checks that another lookup does not report the
    // same missing file again.
    list.Lookup(Addr(2, 5020, 1));
    EXPECT_TRUE(list.TakeProblems().empty());
    // With no paths at all the answer is Unconfigured, which callers can tell from an address
    // missing in a configured list.
    TNodelist none({}, state_.File("nivra"));
    EXPECT_EQ(none.Lookup(Addr(2, 5020, 1)).Answer, NodeAnswer::Unconfigured);
}

TEST_F(NodelistService, TheNewestDayNumberedFileOfADirectory) {
    EXPECT_EQ(ResolveNodelistFile(dir_.Path(), "NODELIST"), "");
    // The files are empty because the choice rests on names. 200 beats 100 whatever the letter
    // case, ZIP is no day number, and POINTS24.300 has a higher number but another base name.
    Write("NODELIST.100", "");
    Write("nodelist.200", "");
    Write("NODELIST.ZIP", "");
    Write("POINTS24.300", "");
    EXPECT_EQ(ResolveNodelistFile(dir_.Path(), "NODELIST"), dir_.File("nodelist.200"));
    // Across the new year the small number is the newer list.
    ASSERT_EQ(::unlink(dir_.File("nodelist.200").c_str()), 0);
    // Once 100 is gone as well, only days 360 and 3 are left, and 003 must win although 360 is the
    // larger number.
    Write("NODELIST.360", "");
    Write("NODELIST.003", "");
    ASSERT_EQ(::unlink(dir_.File("NODELIST.100").c_str()), 0);
    EXPECT_EQ(ResolveNodelistFile(dir_.Path(), "NODELIST"), dir_.File("NODELIST.003"));
    // A path that names a file is taken as it stands, even with the newer 003 beside it.
    EXPECT_EQ(ResolveNodelistFile(dir_.File("NODELIST.360"), "NODELIST"), dir_.File("NODELIST.360"));
}

// NODELIST and POINTLIST named relatively are beside the configuration,
// wherever the program was started.
TEST(NodelistSettings, RelativePathsAreTakenFromTheConfigurationsDirectory) {
    TempDir dir;
    ASSERT_TRUE(dir.Write("nivra.cfg", "[DIRECTORY]\nNODELIST nodelist\nPOINTLIST /var/ftn/POINTS24.001\n"));
    LoadConfig(dir.File("nivra.cfg"));
    const TNodelistSettings s = ReadNodelistSettings();
    // The temporary directory may be reached through a symbolic link, so the expected path is
    // resolved before it is compared.
    EXPECT_EQ(s.Nodelist, std::filesystem::canonical(dir.Path()).string() + "/nodelist");
    EXPECT_EQ(s.Pointlist, "/var/ftn/POINTS24.001");
    // ReadNodelistSettings takes no argument and reads the configuration loaded last, so these
    // paths are cleared before other tests run in the same process.
    LoadConfigText("");
}

}  // namespace
}  // namespace nivra
