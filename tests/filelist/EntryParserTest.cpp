/*
 * Runs single list lines through the DOS and OS/2 entry parsers and compares the verdict, the
 * columns and the size with values worked out by hand. The fixture holds one set of switches,
 * which a test fills through Use before it hands them to a parser. Below the two line parsers, the
 * column finder, the size token reader and the size converter are also tested alone, so a failure
 * can be traced to its step. The two routines count columns differently: the DOS one from 1, the
 * OS/2 one from 0.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "filelist/EntryParser.h"

namespace nivra {
namespace {

// The switches every parse of a test is handed.
class ParserTest : public ::testing::Test {
protected:
    // Starts from default switches each time, so nothing set for one table row carries over to the
    // next. Call it before parsing; the parsers get the switches as they stand.
    void Use(bool longNames, int namePos) {
        switches_ = ParserSwitches{};
        switches_.longNames = longNames;
        switches_.namePos = namePos;
    }

    ParserSwitches switches_;
};

// Columns here are 1-based: in "FILE.ZIP 1234 01-01-98 text" the name fills 1 to 8, the size
// starts at 10, the date at 15 and the text at 24. Rows with entry false carry zeros that are not
// compared.
struct DosCase {
    const char* line;
    bool longNames;
    bool entry;
    int sizeCol, dateCol, descCol;
    int64_t size;  // as written; the record holds it saturated
};

// Without longNames a name of 13 characters passes (ABCDEFGH.ABCD) and one of 14 does not, dot or
// no dot; longNames lifts that limit but not the stop characters. The third word need not be a
// date: in the last row "Moscow" is taken for it at column 14.
TEST_F(ParserTest, DosBuildRecognisesEntriesByColumnsAndSize) {
    const DosCase cases[] = {
        // the usual form; DescCol is the column after the blank ending the date
        {"FILE.ZIP 1234 01-01-98 text", false, true, 10, 15, 24, 1234},
        {"   FILE.ZIP 1234 01-01-98 text", false, true, 13, 18, 27, 1234},
        {"\bFILE.ZIP 12 01-01-98 x", false, true, 11, 14, 23, 12},
        {"FILE.ZIP 1234 01-01-98", false, true, 10, 15, 23, 1234},  // DescCol past the end
        {"FILE.ZIP 1,234 01-01-98 x", false, true, 10, 16, 25, 1234},
        {"FILE.ZIP 1.5M 01-01-98 x", false, true, 10, 15, 24, 1572864},
        {"FILE.ZIP\t\t123K 01-01-98 x", false, false, 0, 0, 0, 0},  // tab ends the size token first
        // name length and dot rules of short-name mode
        {"LONGFILENAME.ZIP 10 01-01-98 x", false, false, 0, 0, 0, 0},
        {"LONGFILENAME.ZIP 10 01-01-98 x", true, true, 18, 21, 30, 10},
        {"ABCDEFGH.ABCD 10 01-01-98 x", false, true, 15, 18, 27, 10},
        {"ABCDEFGHIJKLMN 10 01-01-98 x", false, false, 0, 0, 0, 0},
        {"ABCDEFGHIJKLMN 10 01-01-98 x", true, true, 16, 19, 28, 10},
        // name stops end the name, so the column blank is missing
        {"FILE+ZIP 12 01-01-98 x", true, false, 0, 0, 0, 0},
        {"\xA0\xA1.ZIP 12 01-01-98 x", true, false, 0, 0, 0, 0},
        // not entries
        {"FILE.ZIP 0 01-01-98 x", false, false, 0, 0, 0, 0},
        {"FILE.ZIP 1234", false, false, 0, 0, 0, 0},  // no date
        {"FILE.ZIP 12KB 01-01-98 x", false, false, 0, 0, 0, 0},
        // 2 GiB and more: entries, the record saturated at 2^31 - 1
        {"FILE.ZIP 2048M 01-01-98 x", false, true, 10, 16, 25, 2147483648},
        {"FILE.ZIP 2147483647 01-01-98 x", false, true, 10, 21, 30, 2147483647},
        {"FILE.ZIP 4,294,967,296 01-01-98 x", false, true, 10, 24, 33, 4294967296},
        {"FILE.ZIP 8388607M 01-01-98 x", false, true, 10, 19, 28, 8796091973632},
        {"FILE.ZIP 8388608M 01-01-98 x", false, false, 0, 0, 0, 0},  // 8 TiB: no size
        {"FILE.ZIP abc 01-01-98 x", false, false, 0, 0, 0, 0},
        {"", false, false, 0, 0, 0, 0},
        {"          ", false, false, 0, 0, 0, 0},
        {"--------------------------------", false, false, 0, 0, 0, 0},
        // a header line that happens to have the shape: the rule says entry
        {"Node 2:450/2 Moscow", false, true, 6, 14, 20, 2},
    };
    for (const DosCase& c : cases) {
        SCOPED_TRACE(c.line);
        Use(c.longNames, 0);
        const EntryParse r = ParseEntryDos(c.line, switches_);
        // ASSERT leaves the whole test at the first wrong verdict, so the rows after it are not
        // run. The columns are compared for entries only.
        ASSERT_EQ(r.isEntry, c.entry);
        if (c.entry) {
            EXPECT_EQ(r.nameCol, 0);
            EXPECT_EQ(r.sizeCol, c.sizeCol);
            EXPECT_EQ(r.dateCol, c.dateCol);
            EXPECT_EQ(r.descCol, c.descCol);
            EXPECT_EQ(r.fullSize, c.size);
            // The 32-bit size stops at its maximum while fullSize keeps the real value: 2048M
            // gives 2147483647 here and 2147483648 there.
            EXPECT_EQ(r.size, c.size > INT32_MAX ? INT32_MAX : c.size);
        }
    }
}

// The column search counts a tab as a blank and the token reader does not. The columns come out as
// they would with a space, but the token is empty and its value -1, and the line is no entry.
TEST_F(ParserTest, TabBeforeSizeFindsColumnsButNoSizeToken) {
    Use(false, 0);
    const EntryColumns cols = FindColumns("FILE.ZIP\t1234 01-01-98 x", switches_);
    EXPECT_EQ(cols.sizeCol, 10);
    EXPECT_EQ(cols.dateCol, 15);
    EXPECT_EQ(cols.descCol, 24);
    const SizeToken tok = ReadSizeToken("FILE.ZIP\t1234 01-01-98 x");
    EXPECT_TRUE(tok.token.empty());
    EXPECT_EQ(tok.value, -1);
    EXPECT_FALSE(ParseEntryDos("FILE.ZIP\t1234 01-01-98 x", switches_).isEntry);
}

// Two failure values are kept apart: 0 when the line is empty or a single character, -1 when
// blanks lead to no token. In the last line the comma is dropped and is no decimal point, so 1,5K
// is 15 * 1024 = 15360.
TEST_F(ParserTest, ReadSizeTokenWithoutFirstWordIsZero) {
    EXPECT_EQ(ReadSizeToken("").value, 0);
    EXPECT_EQ(ReadSizeToken("X").value, 0);
    // Blanks only: past column 1, but no size token after them.
    EXPECT_EQ(ReadSizeToken("   ").value, -1);
    const SizeToken tok = ReadSizeToken("  NAME   1,5K rest");
    EXPECT_EQ(tok.token, "1,5K");
    EXPECT_EQ(tok.value, 15360);
}

// Malformed or too large tokens give -1, while an empty token or a bare suffix gives 0. A fraction
// needs K or M after it, and the result is cut to whole bytes: 2047.99M is 2147473162.24, so
// 2147473162. The upper limit is 2^43: 8388608M is exactly that and is refused.
TEST(ParseSizeTest, SuffixesDecimalsAndErrors) {
    const struct {
        const char* token;
        int64_t value;
    } cases[] = {
        {"1,234", 1234},
        {"123K", 125952},
        {"1.5K", 1536},
        {"1.25M", 1310720},
        {"12B", 12},
        {"1.5", -1},
        {"12KB", -1},
        {"0", 0},
        {"", 0},
        {"K", 0},
        {"1.5B", -1},
        {"1.2.3K", -1},
        {"1.K", 1024},
        {"7m", 7340032},
        {"214748364", 214748364},
        {"2047M", 2146435072},
        {"2047.99M", 2147473162},
        // 2 GiB and more, up to 8 TiB - 1
        {"2147483647", 2147483647},
        {"2048M", 2147483648},
        {"4,294,967,296", 4294967296},
        {"8796093022207", 8796093022207},
        {"8796093022208", -1},
        {"8388608M", -1},
        {"99999999999999999999999", -1},
        {"1.00000000000000000000001K", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token);
        EXPECT_EQ(ParseSize(c.token), c.value);
    }
}

// Columns here are 0-based, so the same plain line has its size at 9, not 10. The namePos values
// used are 0 or 3 for a name starting at exactly that column, and -1 for a name after any leading
// blanks.
struct Os2Case {
    const char* line;
    int namePos;
    bool entry;
    int nameCol, sizeCol, dateCol, descCol;
    int64_t size;  // as written; the record holds it saturated
};

// Where this routine differs from the DOS one: 12KB is a size (12288), and a missing date is
// allowed. Columns with nothing in them then point to the end of the line, as in "FILE.ZIP 1234",
// 13 characters long, with 13 for both date and text.
TEST_F(ParserTest, Os2BuildSingleRoutineWithNamePos) {
    const Os2Case cases[] = {
        {"FILE.ZIP 1234 01-01-98 text", 0, true, 0, 9, 14, 23, 1234},
        {"   FILE.ZIP 1234 01-01-98 text", 0, false, 0, 0, 0, 0, 0},
        {"   FILE.ZIP 1234 01-01-98 text", -1, true, 3, 12, 17, 26, 1234},
        {"   FILE.ZIP 1234 01-01-98 text", 3, true, 3, 12, 17, 26, 1234},
        {"FILE.ZIP 1234", 0, true, 0, 9, 13, 13, 1234},  // no date needed
        {"LONGFILENAME.ZIP 10 01-01-98 x", 0, true, 0, 17, 20, 29, 10},
        {"FILE.ZIP 1.5K 01-01-98 x", 0, true, 0, 9, 14, 23, 1536},
        {"FILE.ZIP 1.25M x", 0, true, 0, 9, 15, 16, 1310720},
        {"FILE.ZIP 12KB x", 0, true, 0, 9, 14, 15, 12288},
        {"FILE.ZIP 1,234 x", 0, true, 0, 9, 15, 16, 1234},
        {"FILE.ZIP 1.5 x", 0, false, 0, 0, 0, 0, 0},
        {"FILE.ZIP 1KM x", 0, false, 0, 0, 0, 0, 0},
        {"FILE.ZIP 1..5K x", 0, false, 0, 0, 0, 0, 0},
        {"FILE.ZIP 0 01-01-98 x", 0, false, 0, 0, 0, 0, 0},
        {"FILE.ZIP\t1234 01-01-98 x", 0, false, 0, 0, 0, 0, 0},  // a tab is no blank here
        // 2 GiB and more: entries, the record saturated at 2^31 - 1
        {"FILE.ZIP 4096M 01-01-98 x", 0, true, 0, 9, 15, 24, 4294967296},
        {"FILE.ZIP 2.5M,000K x", 0, false, 0, 0, 0, 0, 0},
        {"FILE.ZIP 99999999999 x", 0, true, 0, 9, 21, 22, 99999999999},
        {"FILE.ZIP 8796093022208 x", 0, false, 0, 0, 0, 0, 0},  // 8 TiB: no size
        {"FILE.ZIP 9999999999M x", 0, false, 0, 0, 0, 0, 0},
        {"      ", -1, false, 0, 0, 0, 0, 0},
        {"", -1, false, 0, 0, 0, 0, 0},
    };
    for (const Os2Case& c : cases) {
        SCOPED_TRACE(c.line);
        // longNames stays off, yet LONGFILENAME.ZIP is expected to be an entry: the short-name
        // limit does not apply in this routine.
        Use(false, c.namePos);
        const EntryParse r = ParseEntryOs2(c.line, switches_);
        ASSERT_EQ(r.isEntry, c.entry);
        if (c.entry) {
            EXPECT_EQ(r.nameCol, c.nameCol);
            EXPECT_EQ(r.sizeCol, c.sizeCol);
            EXPECT_EQ(r.dateCol, c.dateCol);
            EXPECT_EQ(r.descCol, c.descCol);
            EXPECT_EQ(r.fullSize, c.size);
            EXPECT_EQ(r.size, c.size > INT32_MAX ? INT32_MAX : c.size);
        }
    }
}

// The last argument picks the rules, true for DOS and false for OS/2. The line without a date
// tells them apart, and so does the size column, 10 against 9 for the same text.
TEST_F(ParserTest, ParseEntryLineFollowsTheRulesItIsGiven) {
    Use(false, 0);
    {
        EXPECT_FALSE(ParseEntryLine("FILE.ZIP 1234", switches_, true).isEntry);
        const EntryParse r = ParseEntryLine("FILE.ZIP 1234 01-01-98 text", switches_, true);
        EXPECT_TRUE(r.isEntry);
        EXPECT_EQ(r.sizeCol, 10);
    }
    {
        EXPECT_TRUE(ParseEntryLine("FILE.ZIP 1234", switches_, false).isEntry);
        const EntryParse r = ParseEntryLine("FILE.ZIP 1234 01-01-98 text", switches_, false);
        EXPECT_TRUE(r.isEntry);
        EXPECT_EQ(r.sizeCol, 9);
    }
}

// The line has 355 bytes, and uncut its description would start at 1-based column 256, which no
// longer fits in a byte. Cut to 254 bytes it ends with the date, so the description column falls
// just past the end: 255 counted from 1, 254 counted from 0.
TEST_F(ParserTest, OverlongLinesKeepEveryColumnInItsByte) {
    // Long names must be on, or the DOS routine would refuse the 240-letter name before any column
    // could be checked.
    Use(true, -1);
    const std::string line = std::string(240, 'A') + " 1234 01-01-98 " + std::string(100, 'd');
    const EntryParse dos = ParseEntryDos(line, switches_);
    ASSERT_TRUE(dos.isEntry);
    EXPECT_EQ(dos.sizeCol, 242);
    EXPECT_EQ(dos.descCol, 255);  // the date runs to byte 254, where the text is cut
    const EntryParse os2 = ParseEntryOs2(line, switches_);
    ASSERT_TRUE(os2.isEntry);
    EXPECT_EQ(os2.sizeCol, 241);
    EXPECT_EQ(os2.descCol, 254);
}

}  // namespace
}  // namespace nivra
