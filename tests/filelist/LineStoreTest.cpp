/*
 * Pins down how a list file becomes a table of lines: the checksum and line feed counter first,
 * then the store that splits a file, classifies its lines and reports progress. The store tests
 * write a scratch file, set a build profile and call Init before they query anything, and repeat
 * this for the DOS and OS/2 builds, since line counts, columns and read block sizes differ between
 * the two. Expected values are spelled out or recomputed by a plain loop.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StoreTestUtil.h"
#include "filelist/Crc32.h"
#include "filelist/EntryParser.h"
#include "filelist/ListStore.h"
#include "platform/Profile.h"

namespace nivra {
namespace {

using namespace storetest;

// The first argument is the running register, taken and returned without inversion. That is why a
// result can be passed straight in as the seed for the next chunk, and why zero bytes leave a seed
// of 0 at 0.
TEST(Crc32, MatchesTheIndexDefinition) {
    EXPECT_EQ(Crc32Update(0, "abc", 3), 0xCA6598D0u);
    EXPECT_EQ(Crc32Update(0, "", 0), 0u);
    // Chunked updates give the same value as one call.
    std::string text(100000, '\0');
    // The i / 13 term keeps the bytes from simply repeating every 256 positions.
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(i * 7 + i / 13);
    uint32_t whole = Crc32Update(0, text.data(), text.size());
    uint32_t parts = Crc32Update(Crc32Update(0, text.data(), 333), text.data() + 333, text.size() - 333);
    EXPECT_EQ(whole, parts);
    // Every length and alignment against the table definition, byte by byte.
    uint32_t table[256];
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    for (std::size_t skip = 0; skip < 3; ++skip) {
        // Lengths 0 to 16 come one by one, then the step widens with the length: 16, 18, 20 and so
        // on, up to 32, 35.
        for (std::size_t len = 0; len < 700; len += 1 + len / 16) {
            // A seed other than zero shows that the starting value really enters the result.
            uint32_t want = 0x1234u;
            for (std::size_t i = 0; i < len; ++i)
                want = table[(want ^ static_cast<uint8_t>(text[skip + i])) & 255] ^ (want >> 8);
            ASSERT_EQ(Crc32Update(0x1234u, text.data() + skip, len), want) << len << " at " << skip;
        }
    }
}

TEST(Crc32, CountsLineFeedsInEveryAlignment) {
    std::string text;
    // Every byte that is no line feed has its top bit set. At i = 10 it is 0x8A, a line feed plus
    // that bit, which must not be counted.
    for (int i = 0; i < 517; ++i) text += (i % 3 == 0) ? '\n' : static_cast<char>(0x80 + i % 100);
    for (std::size_t skip = 0; skip < 20; ++skip) {
        std::size_t naive = 0;
        for (std::size_t i = skip; i < text.size(); ++i) naive += text[i] == '\n';
        EXPECT_EQ(CountLineFeeds(text.data() + skip, text.size() - skip), naive) << skip;
    }
}

// Line splitting: CR alone ends no line, long lines are cut at 251, and the
// DOS build does not open an empty line after a final line feed.
TEST(ListStore, SplitsLinesByTheRulesOfEachBuild) {
    // Of the 300 bytes 251 are kept and the other 49 dropped; they do not become a line of their
    // own, so "X" follows directly.
    const std::string longLine(300, 'x');
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> dos;
        std::vector<std::string> os2;
    };
    // In "A\rB\nC" the text stops at the CR but the next line starts only after the LF, so B
    // appears in neither build. The string with a NUL needs its explicit length, or it would end
    // after "A".
    const Case cases[] = {
        {"no final break", "A\nB", {"A", "B"}, {"A", "B"}},
        {"CR LF", "A\r\nB\r\n", {"A", "B"}, {"A", "B", ""}},
        {"lone CR inside", "A\rB\nC", {"A", "C"}, {"A", "C"}},
        {"final CR", "A\nB\r", {"A", "B"}, {"A", "B"}},
        {"only line feeds", "\n\n\n", {"", "", ""}, {"", "", "", ""}},
        {"one byte", "x", {"x"}, {"x"}},
        {"NUL bytes kept",
         std::string("A\0B\nC", 5),
         {std::string("A\0B", 3), "C"},
         {std::string("A\0B", 3), "C"}},
        {"300-byte line", longLine + "\nX", {longLine.substr(0, 251), "X"}, {longLine.substr(0, 251), "X"}},
        {"tabs kept", "a\tb\n", {"a\tb"}, {"a\tb", ""}},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        for (BuildKind kind : {BuildKind::Dos, BuildKind::Os2}) {
            SCOPED_TRACE(std::string(c.name) + (kind == BuildKind::Dos ? " (DOS)" : " (OS/2)"));
            // The profile has to be in force before Init, because the split depends on the build.
            ScopedBuildProfile profile(kind);
            WriteBytes(dir.File("l.txt"), c.bytes);
            TListStore store;
            ASSERT_TRUE(store.Init(dir.File("l.txt"), stoEraseIndex));
            EXPECT_EQ(AllLines(store), kind == BuildKind::Dos ? c.dos : c.os2);
        }
    }
}

TEST(ListStore, ClassifiesHeaderAddressesEntriesAndOtherLines) {
    const std::string list =
        "Board list of 2:5020/1, also 2:5020/2.3\n"
        "Phone: none\n"
        "\n"
        "FILE.ZIP 1234 01-01-98 text\n"
        "NOSIZE.ZIP 0 01-01-98 x\n"
        "Later 2:5020/3\n";
    ScratchDir dir;
    WriteBytes(dir.File("l.txt"), list);
    for (BuildKind kind : {BuildKind::Dos, BuildKind::Os2}) {
        SCOPED_TRACE(kind == BuildKind::Dos ? "DOS" : "OS/2");
        ScopedBuildProfile profile(kind);
        TListStore store;
        store.SetTemplates(nullptr);
        ASSERT_TRUE(store.Init(dir.File("l.txt"), stoEraseIndex));
        TLineRec addr = store.GetLineRec(0);
        EXPECT_EQ(addr.Type(), ltAddressLine);
        EXPECT_EQ(addr.ScanStart, 1);
        // 39 is the length of this line and the 1-based column where its second address ends; the
        // field holds no size here.
        EXPECT_EQ(addr.SizeCol, 39);
        EXPECT_EQ(store.GetLineRec(1).Type(), ltOther);
        EXPECT_EQ(store.GetLineRec(2).Type(), ltOther);
        TLineRec entry = store.GetLineRec(3);
        EXPECT_EQ(entry.Type(), ltFileEntry);
        EXPECT_EQ(entry.Size, 1234);
        // In "FILE.ZIP 1234 01-01-98 text" the size starts at the tenth character, the date at the
        // 15th and the description at the 24th, counted from 1.
        if (kind == BuildKind::Dos) {
            EXPECT_EQ(entry.SizeCol, 10);
            EXPECT_EQ(entry.DateCol, 15);
            EXPECT_EQ(entry.DescCol, 24);
        } else {
            EXPECT_EQ(entry.SizeCol, 9);  // 0-based, stored as the routine gives them
            EXPECT_EQ(entry.DescCol, 23);
        }
        // The line has the shape of an entry, but a size of 0 keeps it from being one.
        EXPECT_EQ(store.GetLineRec(4).Type(), ltOther);
        EXPECT_EQ(store.GetLineRec(5).Type(), ltOther);  // after the first entry: no scan
        ASSERT_EQ(store.Addresses.Count(), 2);
        EXPECT_EQ(FormatAddress(store.Addresses.At(0)), "2:5020/1");
        EXPECT_EQ(FormatAddress(store.Addresses.At(1)), "2:5020/2.3");
        EXPECT_EQ(store.MaxLineLen(), 39);

        TLineInfo info;
        store.GetLine(3, info);
        EXPECT_EQ(info.Text, "FILE.ZIP 1234 01-01-98 text");
        EXPECT_EQ(info.Type(), ltFileEntry);
        EXPECT_EQ(info.Size, 1234);
    }
}

TEST(ListStore, ReportsProgressAtTheStatedRhythm) {
    std::string list;
    for (int i = 0; i < 2000; ++i)
        list += "FILE" + std::to_string(i) + ".ZIP 1000 01-01-98 some description text\n";
    ScratchDir dir;
    WriteBytes(dir.File("l.txt"), list);
    for (BuildKind kind : {BuildKind::Dos, BuildKind::Os2}) {
        SCOPED_TRACE(kind == BuildKind::Dos ? "DOS" : "OS/2");
        ScopedBuildProfile profile(kind);
        RecordingStore store;
        ASSERT_TRUE(store.Init(dir.File("l.txt"), stoEraseIndex));
        ASSERT_FALSE(store.calls.empty());
        EXPECT_EQ(store.calls.front(), std::make_pair(static_cast<int>(pkStart), 1));
        // The list is 96890 bytes long, so DOS reports two blocks (0 and 65536) and OS/2 six, the
        // last at 81920.
        const int32_t block = kind == BuildKind::Dos ? 65536 : 16384;
        std::vector<int32_t> scan = store.Values(pkScan);
        // The division rounds up, as a partly filled last block is reported too.
        ASSERT_EQ(scan.size(), (list.size() + block - 1) / block);
        for (std::size_t i = 0; i < scan.size(); ++i) EXPECT_EQ(scan[i], static_cast<int32_t>(i) * block);
        std::vector<int32_t> build = store.Values(pkBuild);
        EXPECT_EQ(build, (std::vector<int32_t>{0, 300, 600, 900, 1200, 1500, 1800}));
        EXPECT_FALSE(store.Saw(pkReadBack));
    }
}

}  // namespace
}  // namespace nivra
