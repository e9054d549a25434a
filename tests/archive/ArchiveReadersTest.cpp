// The built-in ARJ, RAR and ZIP readers: on archives made by the real
// archivers (skipped when one is missing), on hand-made ones of the
// published formats, and on broken and hostile ones, where they must stop
// with what they found, never read outside the bytes and never loop.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ArchiveFixture.h"
#include "archive/ArchiveReaders.h"
#include "platform/DosTime.h"

namespace nivra::archivetest {
namespace {

using Reader = std::function<std::vector<TArchiveMember>(const TByteSource&)>;

// The reader gets the address and length of the caller's string, so a zero byte inside an archive
// does not end it early. The string outlives the call, and the bytes stay valid until the reader
// has returned.
std::vector<TArchiveMember> ReadBytes(const Reader& reader, const std::string& bytes) {
    const TMemorySource src({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    return reader(src);
}

// Keeps the order the reader gave. Comparing the result with a literal list therefore checks order
// and completeness as well as spelling.
std::vector<std::string> Names(const std::vector<TArchiveMember>& members) {
    std::vector<std::string> names;
    for (const TArchiveMember& m : members) names.push_back(m.name);
    return names;
}

// Thirty characters, far beyond a DOS 8.3 name, so a reader that shortens names fails the
// comparisons that use it.
const std::string kLong = "nevernever-febbs-2-200-509.txt";

// Gives each test a fresh set of three inputs: a plain file, one in a subdirectory and one with a
// long name. Their contents are 6, 7 and 10 bytes, and the size checks below depend on those
// lengths.
class RealArchives : public ArchiveFixture {
protected:
    void SetUp() override {
        // This override replaces the base class's SetUp, so the base version has to be called by
        // hand, before the first Write. If an ASSERT here fails, gtest does not run the test body.
        ArchiveFixture::SetUp();
        ASSERT_TRUE(Write("work/files.txt", "hello\n"));
        ASSERT_TRUE(Write("work/sub/inner.txt", "world!\n"));
        ASSERT_TRUE(Write("work/" + kLong, "long name\n"));
    }
    std::string Work() const { return Path("work"); }
};

TEST_F(RealArchives, ZipMadeByZip) {
    if (!Have("zip")) GTEST_SKIP() << "zip not installed";
    ASSERT_TRUE(Sh(Work(), "zip -q one.zip files.txt"));
    ASSERT_TRUE(Sh(Work(), "zip -q -D several.zip files.txt sub/inner.txt " + kLong));
    // zip stores files ending in .zip uncompressed by default, so the inner archive's own headers
    // lie readable inside the outer one. A reader that merely scanned for signatures would report
    // the inner members too.
    ASSERT_TRUE(Sh(Work(), "zip -q nested.zip several.zip"));

    const auto one = ReadZipMembers(TFileSource(Work() + "/one.zip"));
    ASSERT_EQ(1u, one.size());
    EXPECT_EQ("files.txt", one[0].name);
    EXPECT_EQ(6, one[0].size);
    EXPECT_EQ(kMemberAttr, one[0].attr);
    // The file was written moments ago, so its exact stamp is not known here; the check is only
    // that one was read.
    EXPECT_NE(0u, one[0].time);

    const auto several = ReadZipMembers(TFileSource(Work() + "/several.zip"));
    // The order is that of the zip command line, not alphabetical: the reader reports members as
    // the archive holds them.
    EXPECT_EQ((std::vector<std::string>{"files.txt", "sub/inner.txt", kLong}), Names(several));
    EXPECT_EQ(7, several[1].size);

    EXPECT_EQ((std::vector<std::string>{"several.zip"}),
              Names(ReadZipMembers(TFileSource(Work() + "/nested.zip"))));
    // Directory entries are no members.
    ASSERT_TRUE(Sh(Work(), "zip -q -r withdirs.zip sub"));
    // With -r, zip also records an entry for "sub/" itself. The exact comparison fails if that
    // entry comes back beside the file in it.
    EXPECT_EQ((std::vector<std::string>{"sub/inner.txt"}),
              Names(ReadZipMembers(TFileSource(Work() + "/withdirs.zip"))));
}

TEST_F(RealArchives, ArjMadeByArj) {
    if (!Have("arj")) GTEST_SKIP() << "arj not installed";
    ASSERT_TRUE(Sh(Work(), "arj a one.arj files.txt"));
    ASSERT_TRUE(Sh(Work(), "arj a several.arj files.txt sub/inner.txt " + kLong));
    // The same trap as the nested zip: the outer archive must give one name, and none of the three
    // members inside it.
    ASSERT_TRUE(Sh(Work(), "arj a nested.arj several.arj"));

    const auto one = ReadArjMembers(TFileSource(Work() + "/one.arj"));
    ASSERT_EQ(1u, one.size());
    EXPECT_EQ("files.txt", one[0].name);
    EXPECT_EQ(6, one[0].size);
    EXPECT_NE(0u, one[0].time);

    const auto several = ReadArjMembers(TFileSource(Work() + "/several.arj"));
    EXPECT_EQ((std::vector<std::string>{"files.txt", "sub/inner.txt", kLong}), Names(several));
    EXPECT_EQ(7, several[1].size);
    EXPECT_EQ((std::vector<std::string>{"several.arj"}),
              Names(ReadArjMembers(TFileSource(Work() + "/nested.arj"))));
}

// The real arj on this host stamps Unix seconds: the date shown must be
// the file's, in the DOS form every member carries.
TEST_F(RealArchives, ArjMadeOnUnixHasTheFilesDate) {
    if (!Have("arj")) GTEST_SKIP() << "arj not installed";
    ASSERT_TRUE(Sh(Work(), "touch -d '2027-01-04 10:20:30' files.txt && arj a one.arj files.txt"));
    const auto one = ReadArjMembers(TFileSource(Work() + "/one.arj"));
    ASSERT_EQ(1u, one.size());
    // Builds the moment that touch set, in local time as touch reads it. tm_year counts from 1900
    // and tm_mon from 0, so January is 0. The tm_isdst of -1 lets mktime work out daylight saving
    // itself.
    struct tm t {};
    t.tm_year = 2027 - 1900;
    t.tm_mon = 0;
    t.tm_mday = 4;
    t.tm_hour = 10;
    t.tm_min = 20;
    t.tm_sec = 30;
    t.tm_isdst = -1;
    // DOS times count in steps of two seconds. The 30 seconds chosen above are even, so packing
    // loses nothing.
    EXPECT_EQ(PackDosDateTime(mktime(&t)), one[0].time);
    // A DOS archive's stamp is taken as it is.
    const std::string dos = MakeArj({{"a.txt", "a", 0x5A2D3000}});
    EXPECT_EQ(0x5A2D3000u, ReadBytes(ReadArjMembers, dos).at(0).time);
    // The third argument, 2, sets this archive apart from the DOS one: its stamp is taken as Unix
    // seconds and must come back packed as a DOS date. Calling at(0) on an empty result throws, so
    // a missing member fails the test instead of reading past the vector.
    const std::string unix = MakeArj({{"a.txt", "a", 1798972830}}, "", 2);
    EXPECT_EQ(PackDosDateTime(1798972830), ReadBytes(ReadArjMembers, unix).at(0).time);
}

// Archives of more members than a chooser shows at once: every one is
// offered.
TEST(ArchiveReaders, EveryMemberIsListed) {
    std::vector<Member> many;
    // Adding 1000 keeps each number at four digits. With i running from 0 to 299 the last name is
    // list1299.txt, which is what the check on back() expects.
    for (int i = 0; i < 300; ++i) many.push_back({"list" + std::to_string(1000 + i) + ".txt", "x"});
    const struct {
        const char* what;
        Reader reader;
        std::string bytes;
    } cases[] = {{"zip", ReadZipMembers, MakeZip(many)},
                 {"arj", ReadArjMembers, MakeArj(many)},
                 {"rar", ReadRarMembers, MakeRar(many)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto members = ReadBytes(c.reader, c.bytes);
        ASSERT_EQ(300u, members.size());
        EXPECT_EQ("list1299.txt", members.back().name);
    }
}

TEST_F(RealArchives, HandMadeRarIsReadLikeTheRealUnpackerReadsIt) {
    const std::string rar =
        MakeRar({{"files.txt", "hello\n"}, {"sub\\inner.txt", "world!\n"}, {kLong, "long name\n"}});
    ASSERT_TRUE(Write("work/several.rar", rar));
    const auto members = ReadRarMembers(TFileSource(Work() + "/several.rar"));
    // The archive was built with "sub\\inner.txt"; the reader turns the DOS separator into "/", so
    // names look alike whichever archiver wrote them.
    EXPECT_EQ((std::vector<std::string>{"files.txt", "sub/inner.txt", kLong}), Names(members));
    ASSERT_EQ(3u, members.size());
    EXPECT_EQ(7, members[1].size);
    EXPECT_EQ(0x5A2D3000u, members[1].time);
    // The fixture is a real RAR archive: the free unpacker takes it.
    if (Have("unrar-free")) {
        // The out directory must exist before the unpacker runs. Without paths the member lands
        // directly in out, which is why the file is read back as out/inner.txt and not
        // out/sub/inner.txt.
        ASSERT_TRUE(
            Sh(Work(), "mkdir out && unrar-free --extract-no-paths -f several.rar sub/inner.txt out/"));
        EXPECT_EQ("world!\n", dir_.Read("work/out/inner.txt"));
    }
}

TEST_F(RealArchives, MissingOrUnreadableFilesHaveNoMembers) {
    EXPECT_TRUE(ReadZipMembers(TFileSource(Path("none.zip"))).empty());
    EXPECT_TRUE(ReadArjMembers(TFileSource(Work())).empty());  // a directory
    EXPECT_TRUE(ReadRarMembers(TFileSource(Path("none.rar"))).empty());
}

// Every prefix of a good archive: the members read are a prefix of the
// full list (a truncated archive keeps what comes before the cut).
TEST(ArchiveReaders, TruncatedArchivesKeepTheMembersBeforeTheCut) {
    // The 300-byte middle member makes many of the cuts fall inside member data, not just inside
    // headers.
    const std::vector<Member> members = {
        {"a.txt", "aaaa"}, {"sub/b.txt", std::string(300, 'b')}, {"c.txt", "c"}};
    const struct {
        const char* format;
        Reader reader;
        std::string bytes;
    } cases[] = {
        {"ARJ", ReadArjMembers, MakeArj(members)},
        {"RAR", ReadRarMembers, MakeRar(members)},
        {"ZIP", ReadZipMembers, MakeZip(members)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        const std::vector<std::string> all = Names(ReadBytes(c.reader, c.bytes));
        ASSERT_EQ(3u, all.size());
        for (std::size_t cut = 0; cut < c.bytes.size(); ++cut) {
            const std::vector<std::string> got = Names(ReadBytes(c.reader, c.bytes.substr(0, cut)));
            // This has to be a fatal check and come first: std::equal with three iterators walks
            // as far as got does, and would run past the end of all if got were longer.
            ASSERT_LE(got.size(), all.size()) << cut;
            // An empty result passes as well. That matters for ZIP, whose directory stands at the
            // end, so a cut can take the list of members away while their data is still there.
            EXPECT_TRUE(std::equal(got.begin(), got.end(), all.begin())) << cut;
        }
    }
}

// Takes the string by value, so the archive passed in stays intact for the other cases. The
// position must lie inside the string.
std::string WithByte(std::string s, std::size_t at, uint8_t v) {
    s[at] = static_cast<char>(v);
    return s;
}

// The counter adds to the length: Repeat("dir", 60) gives ten parts of 5 characters and fifty of
// 6, 350 in all.
std::string Repeat(const std::string& part, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += part + std::to_string(i) + "/";
    return s;
}

TEST(ArchiveReaders, BrokenAndHostileArchivesStopWithWhatWasFound) {
    const Member a{"a.txt", "aaaa"}, b{"b.txt", "bb"};
    const std::string zip2 = MakeZip({a, b});
    const std::string rarStart = RarStart();
    const std::string arj2 = MakeArj({a, b});
    const std::string name300(300, 'n');
    // Longer than name300, yet expected in the results while name300 is not: the limit applies to
    // the last part of the path, not to the whole of it.
    const std::string deep = Repeat("dir", 60) + "list.txt";  // 400-odd bytes, a short file name
    std::vector<Member> sixty;
    for (int i = 0; i < 60; ++i) sixty.push_back({"m" + std::to_string(100 + i) + ".txt", "x"});

    // Expected lists are exact, so a case fails on an extra member as well as on a missing one.
    // The patched offsets follow the layout of each format's headers and must move with them if
    // the fixture's builders change.
    const struct {
        const char* what;
        Reader reader;
        std::string bytes;
        std::vector<std::string> expected;
    } cases[] = {
        // ZIP
        {"zip: empty", ReadZipMembers, "", {}},
        {"zip: central directory past the end", ReadZipMembers, WithByte(zip2, zip2.size() - 5, 0x7F), {}},
        {"zip: central directory at the end record",
         ReadZipMembers,
         [&] {
             std::string s = zip2;
             // The end record is the last 22 bytes, and its directory offset starts 6 bytes before
             // the end. Pointing that offset at the record itself makes the reader meet a
             // signature that is no central header.
             const uint32_t end = static_cast<uint32_t>(s.size() - 22);
             for (int i = 0; i < 4; ++i) s[s.size() - 6 + i] = static_cast<char>((end >> (8 * i)) & 0xFF);
             return s;
         }(),
         {}},
        {"zip: disk numbers disagree", ReadZipMembers, WithByte(zip2, zip2.size() - 18, 1), {}},
        {"zip: second name runs past the end",
         ReadZipMembers,
         [&] {
             std::string s = zip2;
             // The inner find gives the first central header; searching from one byte further on
             // gives the second. Only the second is damaged, so a.txt must survive.
             const std::size_t second =
                 s.find(std::string("PK\x01\x02", 4), s.find(std::string("PK\x01\x02", 4)) + 1);
             s[second + 29] = static_cast<char>(0xFF);  // name length 0xFF05
             return s;
         }(),
         {"a.txt"}},
        {"zip: names that climb out, absolute, control, dot-dot, 300 bytes",
         ReadZipMembers,
         MakeZip({{"../../evil.txt", "e"},
                  {"/etc/passwd", "p"},
                  {"bad\x01name.txt", "c"},
                  {"..", "d"},
                  {"x/..", "d"},
                  {name300, "n"},
                  {deep, "d"},
                  {"dir/", ""},
                  {"ok.txt", "o"}}),
         {"../../evil.txt", "/etc/passwd", deep, "ok.txt"}},
        {"zip: DOS separators", ReadZipMembers, MakeZip({{"sub\\list.txt", "l"}}), {"sub/list.txt"}},
        {"zip: all sixty members, none held back", ReadZipMembers, MakeZip(sixty),
         [&] {
             std::vector<std::string> n;
             for (const Member& m : sixty) n.push_back(m.name);
             return n;
         }()},
        // RAR
        {"rar: not a RAR", ReadRarMembers, "Rar!\x1A\x07", {}},
        {"rar: RAR 5 marker", ReadRarMembers, WithByte(MakeRar({a}), 6, 1), {}},
        {"rar: archive HEAD_SIZE 0",
         ReadRarMembers,
         [&] {
             std::string s = MakeRar({a});
             // The marker block takes 7 bytes and HEAD_SIZE stands 5 bytes into the next block,
             // hence 12 and 13. A size of 0 would leave a reader standing on the same block for
             // good.
             s[12] = s[13] = 0;
             return s;
         }(),
         {}},
        {"rar: a block with HEAD_SIZE 0 after a member",
         ReadRarMembers,
         rarStart + RarFile(a) + std::string("\0\0\x74\0\x80\0\0", 7) + RarFile(b),
         {"a.txt"}},
        {"rar: a block shorter than its fixed part",
         ReadRarMembers,
         rarStart + RarFile(a) + std::string("\0\0\x74\0\x80\x03\0", 7) + RarFile(b),
         {"a.txt"}},
        {"rar: PACK_SIZE past the end",
         ReadRarMembers,
         [&] {
             std::string s = rarStart + RarFile(a) + RarFile(b);
             // Byte 10 of a file block is the top byte of PACK_SIZE, so the packed data now claims
             // about 2 GB. The member's own header is whole and a.txt is kept, but the next block
             // would lie past the end.
             s[rarStart.size() + 10] = static_cast<char>(0x7F);
             return s;
         }(),
         {"a.txt"}},
        {"rar: NAME_SIZE past the header",
         ReadRarMembers,
         [&] {
             std::string s = rarStart + RarFile(a) + RarFile(b);
             // Byte 27 is the high byte of NAME_SIZE: the 5 of "a.txt" becomes 0x4005, or 16389.
             // With no usable name the member is dropped, and reading stops before b.txt.
             s[rarStart.size() + 27] = 0x40;
             return s;
         }(),
         {}},
        {"rar: directories are no members",
         ReadRarMembers,
         rarStart + RarFile({"docs", ""}, 0x80E0) + RarFile({"old", ""}, 0x8000, 0x10) + RarFile(a),
         {"a.txt"}},
        {"rar: a Unicode name gives its OEM part",
         ReadRarMembers,
         rarStart + RarFile({std::string("list.txt\0\x01\x02", 11), "l"}, 0x8200),
         {"list.txt"}},
        {"rar: hostile names",
         ReadRarMembers,
         rarStart + RarFile({"..\\..\\evil.txt", "e"}) + RarFile({"bad\x1bname", "c"}) +
             RarFile({name300, "n"}) + RarFile({"..", "d"}) + RarFile(a),
         {"../../evil.txt", "a.txt"}},
        // ARJ
        {"arj: no header id", ReadArjMembers, std::string(30000, 'x'), {}},
        {"arj: header id at 25000 is too late", ReadArjMembers, MakeArj({a}, std::string(25000, 'x')), {}},
        {"arj: header id at 24999 is found",
         ReadArjMembers,
         MakeArj({a}, std::string(24999, 'x')),
         {"a.txt"}},
        {"arj: basic header size beyond 2600", ReadArjMembers, WithByte(arj2, 3, 0x20), {}},
        {"arj: compressed size past the end",
         ReadArjMembers,
         [&] {
             std::string s = arj2;
             // The search starts at 4 to get past the id of the main header at the front, so it
             // finds the first member's header. The basic header begins 4 bytes after the id, and
             // its byte 15 is the top byte of the compressed size.
             const std::size_t first = s.find(std::string("\x60\xEA", 2), 4);
             s[first + 4 + 15] = static_cast<char>(0x7F);
             return s;
         }(),
         {"a.txt"}},
        {"arj: first header size larger than the basic header",
         ReadArjMembers,
         [&] {
             std::string s = arj2;
             const std::size_t first = s.find(std::string("\x60\xEA", 2), 4);
             // The first byte of the basic header is the first header's size, which tells where
             // the name starts. At 0xF0, or 240, that start lies beyond this short header, so no
             // name can be read.
             s[first + 4] = static_cast<char>(0xF0);
             return s;
         }(),
         {}},
        {"arj: hostile names",
         ReadArjMembers,
         MakeArj({{"../../evil.txt", "e"}, {"bad\x7fname", "c"}, {name300, "n"}, {".", "d"}, b}),
         {"../../evil.txt", "b.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Not fatal, so one failing case does not hide the rest; the trace above names the case in
        // the failure message.
        EXPECT_EQ(c.expected, Names(ReadBytes(c.reader, c.bytes)));
    }
}

}  // namespace
}  // namespace nivra::archivetest
