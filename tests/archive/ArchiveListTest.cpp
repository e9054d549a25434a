// The archiver table and its commands, the list command's output, and the
// sample configuration's archiver sections run against the real archivers
// (each skipped when its program is missing).

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "ArchiveFixture.h"
#include "archive/ArchiveList.h"
#include "archive/ArchiveReaders.h"
#include "platform/Profile.h"
#include "platform/ShellQuote.h"
#include "support/TestPaths.h"

namespace nivra::archivetest {
namespace {

std::vector<std::string> Names(const std::vector<TArchiveMember>& members) {
    std::vector<std::string> names;
    for (const TArchiveMember& m : members) names.push_back(m.name);
    return names;
}

std::string SampleConfig() {
    std::ifstream in(std::string(NIVRA_SOURCE_DIR) + "/sample/nivra.cfg");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// LHA level 0, stored (-lh0-), names with "\" as DOS wrote them.
uint16_t Crc16(const std::string& data) {
    uint16_t crc = 0;
    for (unsigned char c : data) {
        crc ^= c;
        for (int i = 0; i < 8; ++i) crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
    }
    return crc;
}

std::string MakeLzh(const std::vector<Member>& members) {
    std::string out;
    for (const Member& m : members) {
        std::string h = "-lh0-";
        Put32(h, static_cast<uint32_t>(m.data.size()));
        Put32(h, static_cast<uint32_t>(m.data.size()));
        Put32(h, m.time);
        h += static_cast<char>(0x20);
        h += '\0';  // level 0
        h += static_cast<char>(m.name.size());
        h += m.name;
        Put16(h, Crc16(m.data));
        unsigned sum = 0;
        for (unsigned char c : h) sum += c;
        out += static_cast<char>(h.size());
        out += static_cast<char>(sum & 0xFF);
        out += h + m.data;
    }
    return out + std::string(1, '\0');
}

using ArchiveTable = ArchiveFixture;

TEST(ArchiveListOutput, MemberLinesColumnsAndMarkers) {
    const struct {
        const char* what;
        int column;
        const char* begin;
        const char* end;
        std::string text;
        std::vector<std::string> expected;
    } cases[] = {
        {"no markers: every line from column 1",
         1,
         "",
         "",
         "a.txt\nB.TXT  12\n\n  \nlast",
         {"a.txt", "B.TXT", "last"}},
        {"a column, short lines give nothing",
         5,
         "",
         "",
         "1234name.txt  rest\n123\n    \r\n1234x\r\n",
         {"name.txt", "x"}},
        {"between the markers only",
         1,
         "----",
         "====",
         "head\n---- --\none.txt\ntwo.txt   5\n====\nthree.txt\n",
         {"one.txt", "two.txt"}},
        {"a marker twice gives both stretches", 1, "--", "==", "--\na\n==\nb\n--\nc\n", {"a", "c"}},
        {"the same text begins and ends",
         3,
         "---",
         "---",
         "x\n---\n  long-member-name-of-30-chars.txt  9\n  ---\n",
         {"long-member-name-of-30-chars.txt"}},
        {"no end marker: to the end", 1, "BEGIN", "", "x\nBEGIN here\nm1\nm2\n", {"m1", "m2"}},
        {"case and bytes kept",
         1,
         "",
         "",
         "MiXeD.Txt\n\x8F\xE0\xA8.txt\n",
         {"MiXeD.Txt", "\x8F\xE0\xA8.txt"}},
        {"a tab ends a name", 1, "", "", "tab.txt\tx\n", {"tab.txt"}},
        // Columns stand two blanks or more apart; one blank is a name's.
        {"blanks inside a name, the name last",
         3,
         "",
         "",
         "  sp ace.txt\n  two  blanks\n  end blank \n",
         {"sp ace.txt", "two", "end blank"}},
        {"the real 7z's listing",
         54,
         "",
         "",
         "2027-01-04 04:16:53 ....A            4           13  *.txt\n"
         "2027-01-04 04:16:53 ....A            2               sp ace.txt\n",
         {"*.txt", "sp ace.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TArchiver a;
        a.NameColumn = c.column;
        a.BeginFiles = c.begin;
        a.EndFiles = c.end;
        EXPECT_EQ(c.expected, Names(ParseListOutput(c.text, a)));
    }
}

TEST_F(ArchiveTable, TableFromTheSectionsOfTheLatestReading) {
    std::string cfg =
        "[DIRECTORY]\nARC2PATH /opt/arc\\\nARCPATH /dos/\nTEMP " + Path("t") + "\n[FREQ]\nEXECPIPE yes\n";
    cfg +=
        "[ARCHIVER]\nEXT .ZIP\nLIST 31 \"unzip -l ~A\"\nBEGINFILES \"---\"\nENDFILES \"===\"\nEXTRACT \"x "
        "~F\"\n";
    cfg += "[ARCHIVER]\nEXT .arj\nLIST \"arj l ~A\"\n";
    cfg += "[ARCHIVER]\nEXT .0123456789012345678901234567890123\nLIST\nEXTRACT\n";
    cfg += "[DOSARCHIVER]\nEXT .LZH\n";
    for (int i = 0; i < 20; ++i) cfg += "[ARCHIVER]\nEXT .X" + std::to_string(i) + "\n";
    Configure(cfg);
    const auto& t = ConfiguredArchivers().table;
    ASSERT_EQ(21u, t.size());
    EXPECT_EQ(".ZIP", t[0].Ext);
    EXPECT_EQ("unzip -l ~A", t[0].ListCmd);
    EXPECT_EQ(31, t[0].NameColumn);
    EXPECT_EQ("---", t[0].BeginFiles);
    EXPECT_EQ("===", t[0].EndFiles);
    EXPECT_EQ("x ~F", t[0].ExtractCmd);
    EXPECT_EQ("arj l ~A", t[1].ListCmd);
    EXPECT_EQ(1, t[1].NameColumn);
    EXPECT_EQ(30u, t[2].Ext.size());
    EXPECT_EQ("", t[2].ListCmd);
    EXPECT_EQ(".X17", t[20].Ext);
    EXPECT_EQ("/opt/arc/", ConfiguredArchivers().arcPath);
    // A TEMP that is not there is not made: the start-up directory serves.
    EXPECT_EQ(PrivateTempDirectory(), TempDirectory());
    EXPECT_TRUE(ConfiguredArchivers().pipe);

    // A second reading: the first section lost its keys; nothing of the
    // old ZIP section stays behind in it.
    Configure("[ARCHIVER]\nEXT .ARJ\n");
    ASSERT_EQ(1u, ConfiguredArchivers().table.size());
    EXPECT_EQ("", ConfiguredArchivers().table[0].ListCmd);
    EXPECT_EQ("", ConfiguredArchivers().table[0].ExtractCmd);
    EXPECT_EQ(1, ConfiguredArchivers().table[0].NameColumn);
    EXPECT_EQ("", ConfiguredArchivers().arcPath);
    EXPECT_EQ(PrivateTempDirectory(), TempDirectory());
    EXPECT_FALSE(ConfiguredArchivers().pipe);

    ScopedBuildProfile dos(BuildKind::Dos);
    Configure(cfg);
    ASSERT_EQ(1u, ConfiguredArchivers().table.size());
    EXPECT_EQ(".LZH", ConfiguredArchivers().table[0].Ext);
    EXPECT_EQ("/dos/", ConfiguredArchivers().arcPath);
}

TEST_F(ArchiveTable, ArchiverForByExtension) {
    arcs_.table = {{".ZIP"}, {".zip"}, {".Arj"}, {""}, {".TAR.GZ"}};
    const struct {
        const char* path;
        int expected;
    } cases[] = {
        {"LIST.ZIP", 0}, {"dir/list.zip", 0}, {"dir\\List.Zip", 0}, {"a.b.arj", 2}, {"list.txt", -2},
        {"noext", -2},   {".ZIP", -1},        {"dir/.zip", -1},     {"list.", -1},  {"dir/", -1},
        {"", -1},        {"x.tar.gz", -2},    {"x.zip.txt", -2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(c.expected, ArchiverFor(arcs_, c.path));
    }
}

// Every value reaches the program as one argument, exactly as it was,
// whatever it holds, and the template is read once: a "~F" inside the
// archive's name stays as it is.
TEST_F(ArchiveTable, CommandsCarryEveryValueAsOneWord) {
    const std::string archive = Path("it's a ~F $(touch pwned) `id`;.zip");
    const std::string member = "../we ird\"$HOME'~T.txt";
    arcs_.table = {{".ZIP", "printf '%s\\n' ~A ~F ~T", 1, "printf '%s\\n' ~A ~F ~T"}};
    arcs_.arcPath = "";
    const std::string out = Path("out.txt");
    for (TArcKind kind : {TArcKind::List, TArcKind::Extract}) {
        ::unlink(out.c_str());
        RunChild(ArcCommand(arcs_, 0, kind, archive, member), out, TCapture::Redirect);
        std::string temp = TempDirectory();
        temp.pop_back();
        EXPECT_EQ(archive + "\n" + (kind == TArcKind::List ? "*.*" : member) + "\n" + temp + "\n",
                  dir_.Read("out.txt"));
    }
    EXPECT_FALSE(dir_.Exists("pwned"));
    arcs_.arcPath = "/usr/bin/";
    EXPECT_EQ(0u, ArcCommand(arcs_, 0, TArcKind::List, "a.zip", "").find("/usr/bin/printf"));
    arcs_.table = {{".ZIP"}};
    EXPECT_EQ("", ArcCommand(arcs_, 0, TArcKind::List, "a.zip", ""));
    EXPECT_EQ("", ArcCommand(arcs_, 3, TArcKind::Extract, "a.zip", "m"));
}

TEST_F(ArchiveTable, MembersSortedColouredAndNeverCut) {
    Configure("[INTERFACE]\nHIGHLIGHT 14 *.ZIP *.ARJ\nHIGHLIGHT 12 *.ZIP *.TXT\nHIGHLIGHT 9\n");
    std::vector<TArchiveMember> m(5);
    m[0].name = "readme.txt";
    m[1].name = "nevernever-febbs-2-200-509.txt";
    m[2].name = "nevernever-febbs-2-200-510.txt";  // the same first 20 characters
    m[3].name = "README.TXT";
    m[4].name = "Inner.Zip";
    m.push_back(m[0]);
    PrepareMembers(m);
    EXPECT_EQ((std::vector<std::string>{"Inner.Zip", "nevernever-febbs-2-200-509.txt",
                                        "nevernever-febbs-2-200-510.txt", "README.TXT", "readme.txt"}),
              Names(m));
    EXPECT_EQ(14, m[0].color);
    EXPECT_EQ(12, m[1].color);
    EXPECT_EQ(kMemberAttr, m[0].attr);
    EXPECT_EQ(kPlainMemberColor, MemberColor("list.lst"));
}

// Member names come as the archive stores them: UTF-8 from today's
// packers, cp866 from DOS ones. Either way HIGHLIGHT ignores the case of
// their letters.
TEST_F(ArchiveTable, MemberColoursIgnoreCaseOfStoredLetters) {
    Configure("[INTERFACE]\nHIGHLIGHT 13 \u00d6*.TXT\nHIGHLIGHT 11 *.\u041b\u0421\u0422\n");
    struct Case {
        const char* stored;
        int color;
    };
    const Case cases[] = {
        {"\u00f6stra.txt", 13},                   // östra.txt, UTF-8
        {"\u0441\u043f.\u043b\u0441\u0442", 11},  // сп.лст, UTF-8
        {"\xE1\xAF.\xAB\xE1\xE2", 11},            // сп.лст, cp866
        {"ostra.txt", kPlainMemberColor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(c.color, MemberColor(c.stored));
    }
}

TEST_F(ArchiveTable, BuiltInReaderOnlyForTheExtensionWrittenInCapitals) {
    ASSERT_TRUE(Write("a.zip", MakeZip({{"files.txt", "x"}})));
    arcs_.table = {{".zip"}};
    EXPECT_TRUE(ListArchive(arcs_, Path("a.zip")).members.empty());
    arcs_.table = {{".ZIP"}};
    EXPECT_EQ((std::vector<std::string>{"files.txt"}), Names(ListArchive(arcs_, Path("a.zip")).members));
}

// A second archive lists only its own members: the output file starts
// empty every time.
TEST_F(ArchiveTable, ListCommandOutputStartsEmptyEachTime) {
    arcs_.table = {{".LST", "cat ~A", 1}};
    ASSERT_TRUE(Write("one.lst", "a.txt\nb.txt\n"));
    ASSERT_TRUE(Write("two.lst", "c.txt\n"));
    EXPECT_EQ((std::vector<std::string>{"a.txt", "b.txt"}),
              Names(ListArchive(arcs_, Path("one.lst")).members));
    const TListResult two = ListArchive(arcs_, Path("two.lst"));
    EXPECT_EQ((std::vector<std::string>{"c.txt"}), Names(two.members));
    EXPECT_EQ("cat " + ShellQuote(Path("two.lst")), two.command);
    EXPECT_TRUE(IsTempFile(TempDirectory() + kListOutputName));
}

struct RealCase {
    const char* ext;
    const char* program;  // needed to run the sample's commands
    const char* maker;    // shell command making x<ext> in the work dir; null: hand-made
    std::string bytes;
};

// The sample configuration's sections do what they say with the Debian
// archivers: list the three members (one in a subdirectory, one with a
// long name) and extract the one in the subdirectory to TEMP.
TEST_F(ArchiveTable, SampleSectionsWorkWithTheRealArchivers) {
    const std::string longName = "nevernever-febbs-2-200-509.txt";
    const std::vector<Member> dos = {
        {"files.txt", "hello\n"}, {"sub\\inner.txt", "world!\n"}, {longName, "l\n"}};
    const RealCase cases[] = {
        {".zip", "unzip", "zip -q x.zip files.txt sub/inner.txt nevernever-febbs-2-200-509.txt", ""},
        {".arj", "arj", "arj a x.arj files.txt sub/inner.txt nevernever-febbs-2-200-509.txt", ""},
        {".7z", "7z", "7z a -bd x.7z files.txt sub/inner.txt nevernever-febbs-2-200-509.txt", ""},
        {".rar", "unrar-free", nullptr, MakeRar(dos)},
        {".lzh", "lha", nullptr, MakeLzh(dos)},
    };
    Configure(SampleConfig());
    for (BuildKind kind : {BuildKind::Os2, BuildKind::Dos}) {
        ScopedBuildProfile profile(kind);
        Configure(SampleConfig());
        for (const RealCase& c : cases) {
            SCOPED_TRACE(std::string(c.ext) + (kind == BuildKind::Dos ? " nivrados" : " nivra"));
            if (!Have(c.program)) continue;
            const std::string work = Path(std::string("w") + c.ext + (kind == BuildKind::Dos ? "d" : "o"));
            ASSERT_TRUE(Write(work.substr(dir_.Path().size() + 1) + "/files.txt", "hello\n"));
            ASSERT_TRUE(Write(work.substr(dir_.Path().size() + 1) + "/sub/inner.txt", "world!\n"));
            ASSERT_TRUE(Write(work.substr(dir_.Path().size() + 1) + "/" + longName, "l\n"));
            const std::string archive = work + "/x" + c.ext;
            if (c.maker != nullptr) {
                ASSERT_TRUE(Sh(work, c.maker));
            } else {
                ASSERT_TRUE(Write(archive.substr(dir_.Path().size() + 1), c.bytes));
            }
            ::testing::internal::CaptureStdout();  // the DOS build's child report
            const TListResult listed = ListArchive(arcs_, archive);
            TExtractResult got;
            if (listed.members.size() == 3) got = ExtractMember(arcs_, archive, listed.members[2].name);
            ::testing::internal::GetCapturedStdout();
            EXPECT_EQ((std::vector<std::string>{"files.txt", longName, "sub/inner.txt"}),
                      Names(listed.members));
            EXPECT_TRUE(got.ok) << got.command << " exit " << got.exitCode;
            EXPECT_EQ(TempDirectory() + "inner.txt", got.file);
            std::ifstream in(got.file);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ("world!\n", text);
            ::unlink(got.file.c_str());
        }
    }
}

// The help's [ARCHIVER] example, copied into a configuration as it
// stands, lists and extracts a real zip: its column and BEGINFILES /
// ENDFILES are what unzip -l needs.
TEST_F(ArchiveTable, TheHelpsArchiverExampleWorksWithUnzip) {
    if (!Have("zip") || !Have("unzip")) GTEST_SKIP() << "zip or unzip not installed";
    std::ifstream in(std::string(NIVRA_SOURCE_DIR) + "/help/nivra.hlp.txt");
    std::string line, example;
    bool inTopic = false, inExample = false;
    while (std::getline(in, line)) {
        if (line.rfind(".topic ", 0) == 0) inTopic = line.rfind(".topic SecArchiver ", 0) == 0;
        if (inTopic && line == " [ARCHIVER]") inExample = true;
        if (inExample && line.empty()) break;
        if (inExample) example += line.substr(1) + "\n";
    }
    ASSERT_NE(example.find("LIST"), std::string::npos) << "no example in the [ARCHIVER] topic";
    Configure(example);
    ASSERT_TRUE(Write("w/a.txt", "first\n"));
    ASSERT_TRUE(Write("w/b.txt", "second\n"));
    ASSERT_TRUE(Sh(Path("w"), "zip -q x.zip a.txt b.txt"));
    const TListResult listed = ListArchive(arcs_, Path("w/x.zip"));
    EXPECT_EQ((std::vector<std::string>{"a.txt", "b.txt"}), Names(listed.members));
    const TExtractResult got = ExtractMember(arcs_, Path("w/x.zip"), "b.txt");
    EXPECT_TRUE(got.ok) << got.command << " exit " << got.exitCode;
    if (got.ok) ::unlink(got.file.c_str());
}

}  // namespace
}  // namespace nivra::archivetest

namespace nivra::archivetest {
namespace {

// Names with blanks and pattern characters, through the sample's sections
// and the real archivers: the chooser offers them whole and extraction
// takes exactly the member chosen, nothing more (unzip and 7z take "*.txt"
// for a pattern unless told otherwise).
TEST_F(ArchiveTable, MemberNamesArePlainNamesForTheRealArchivers) {
    // In the chooser's order: by name ignoring case.
    const std::vector<std::string> names = {"*.txt", "a.txt", "sp ace.txt", "[a].txt"};
    const RealCase cases[] = {
        {".zip", "unzip", "zip -q x.zip '*.txt' a.txt '[a].txt' 'sp ace.txt'", ""},
        {".7z", "7z", "7z a -bd x.7z '*.txt' a.txt '[a].txt' 'sp ace.txt'", ""},
    };
    Configure(SampleConfig());
    for (const RealCase& c : cases) {
        SCOPED_TRACE(c.ext);
        if (!Have(c.program) || (std::string(c.ext) == ".zip" && !Have("zip"))) continue;
        const std::string work = Path(std::string("n") + c.ext);
        for (const std::string& n : names)
            ASSERT_TRUE(Write(work.substr(dir_.Path().size() + 1) + "/" + n, n));
        ASSERT_TRUE(Sh(work, c.maker));
        const std::string archive = work + "/x" + c.ext;
        const TListResult listed = ListArchive(arcs_, archive);
        ASSERT_EQ(names, Names(listed.members));
        for (const std::string& n : names) {
            SCOPED_TRACE(n);
            const TExtractResult got = ExtractMember(arcs_, archive, n);
            ASSERT_TRUE(got.ok) << got.command << " exit " << got.exitCode;
            EXPECT_EQ(n, dir_.Read(got.file.substr(dir_.Path().size() + 1)));
            std::vector<std::string> extracted;
            for (const std::string& e : DirEntries(TempDirectory()))
                if (e.rfind("$$$$$$$$.", 0) != 0) extracted.push_back(e);
            EXPECT_EQ(std::vector<std::string>{n}, extracted);
            ::unlink(got.file.c_str());
        }
    }
}

// A ZIP member whose size takes ten digits shifts unzip's name column;
// the names come from the archive itself, whatever its LIST says.
TEST_F(ArchiveTable, NamesOfZipMembersDoNotDependOnTheListColumns) {
    Configure(SampleConfig());
    std::string zip = MakeZip({{"big list.txt", "b"}, {"small.txt", "s"}});
    // The first central header's uncompressed size: 4 000 000 000.
    const std::size_t central = zip.find(std::string("PK\x01\x02", 4));
    const uint32_t big = 4000000000u;
    for (int i = 0; i < 4; ++i) zip[central + 24 + i] = static_cast<char>((big >> (8 * i)) & 0xFF);
    ASSERT_TRUE(Write("big.zip", zip));
    const TListResult listed = ListArchive(arcs_, Path("big.zip"));
    EXPECT_EQ((std::vector<std::string>{"big list.txt", "small.txt"}), Names(listed.members));
    ASSERT_EQ(2u, listed.members.size());
    EXPECT_EQ(big, static_cast<uint64_t>(listed.members[0].size));
}

}  // namespace
}  // namespace nivra::archivetest
