#include "config/Strings.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace nivra {
namespace {

// Words are counted from 1. The expected text is kNoMoreWords when there is no such word, which is
// not the same as a word that exists but is empty.
struct WordCase {
    std::string text;
    int n;
    std::string expected;
};

class StringsTest : public ::testing::Test {
protected:
    void SetUp() override { InitStrings(); }
    void TearDown() override { InitStrings(); }
};

TEST_F(StringsTest, ExtractWordUnderPostLoadSets) {
    SetPostLoadStringSets();
    const WordCase cases[] = {
        {"KEY   VALUE", 1, "KEY"},
        {"KEY   VALUE", 2, "VALUE"},
        {"KEY   VALUE", 3, kNoMoreWords},
        {"\tKEY\tVALUE\t", 2, "VALUE"},
        // A quoted stretch belongs to its word, blanks and quotes included.
        {"NAME \"Vasya Pupkin\" X", 2, "\"Vasya Pupkin\""},
        {"NAME \"Vasya Pupkin\" X", 3, "X"},
        {"A x\"b c\"y B", 2, "x\"b c\"y"},
        // Either quote kind flips the same flag: the apostrophe opens, the
        // closing double quote shuts, so the space after "s" splits.
        {"\"Vasya's robot\"", 1, "\"Vasya's"},
        {"\"Vasya's robot\"", 2, "robot\""},
        {"A-B/C.D", 1, "A-B/C.D"},
        {"", 1, kNoMoreWords},
        {"   ", 1, kNoMoreWords},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " #" + std::to_string(c.n));
        EXPECT_EQ(ExtractWord(c.n, c.text), c.expected);
    }
}

TEST_F(StringsTest, ExtractWordUnderStartUpSets) {
    // These sets split at '/' and '.' but not at ':', so the address 2:5020/9999.1 gives the words
    // 2:5020, 9999 and 1.
    const WordCase cases[] = {
        // Each further blank of a run counts an empty word.
        {"A  B", 1, "A"},
        {"A  B", 2, ""},
        {"A  B", 3, "B"},
        {"A  B", 4, kNoMoreWords},
        {"A B", 2, "B"},
        {"2:5020/9999.1", 1, "2:5020"},
        {"2:5020/9999.1", 2, "9999"},
        {"2:5020/9999.1", 3, "1"},
        // Quotes are delimiters here, but what they enclose is one word.
        {"x \"a, b\" y", 2, "a, b"},
        {"it's", 1, "it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " #" + std::to_string(c.n));
        EXPECT_EQ(ExtractWord(c.n, c.text), c.expected);
    }
}

TEST_F(StringsTest, SetsCanBeReplacedAndRestored) {
    SetWordDelimiters("\t =");
    SetBlankSet("");
    EXPECT_EQ(ExtractWord(2, "MODE=NETMAIL"), "NETMAIL");
    // This takes '=' out of the delimiters again, so MODE=NETMAIL turns from two words into one.
    SetPostLoadStringSets();
    EXPECT_EQ(WordDelimiters(), std::string("\t "));
    EXPECT_EQ(BlankSet(), "");
    EXPECT_EQ(QuoteSet(), "\"'");
    EXPECT_EQ(ExtractWord(1, "MODE=NETMAIL"), "MODE=NETMAIL");
    InitStrings();
    EXPECT_EQ(BlankSet(), std::string("\t\n\r "));
}

TEST_F(StringsTest, DecodeLiteral) {
    const std::pair<std::string, std::string> cases[] = {
        {"#65#66", "AB"},
        {"#$41", "A"},
        {"$41$42", "AB"},
        {"^G", "\x07"},
        {"^M^J", "\r\n"},
        {"\"text\"#13", "text\r"},
        {"#13#3\"File not found\"",
         "\r\x03"
         "File not found"},
        {"\"two words\"", "two words"},
        {"plain words", "plain words"},
        {"\"a\"\"b\"", "ab"},
        {"\"#65 ^G $1\"", "#65 ^G $1"},
        // Unquoted characters after a code are digits of that code.
        {"#1A", std::string(1, static_cast<char>(27))},
        {"#0", std::string(1, '\0')},
        {"#321", "A"},  // low byte
        // Hexadecimal: only 0-9 count as code minus 48, any other
        // character (lower case, punctuation) as code minus 55.
        {"$1f-", std::string(1, static_cast<char>(0xE6))},
        {"$a", std::string(1, static_cast<char>(42))},
        {"$!", std::string(1, static_cast<char>(33 - 55))},
        {"#$2/", std::string(1, static_cast<char>(2 * 16 + 47 - 55))},
        {"", ""},
        {"\"unterminated", "unterminated"},
        {"#", std::string(1, '\0')},
        {"^", ""},
    };
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(in);
        EXPECT_EQ(DecodeLiteral(in), out);
    }
}

TEST_F(StringsTest, DecodeLiteralSurvivesLongCodes) {
    // Wraps instead of overflowing a signed code.
    std::string digits(200, '9');
    // All 200 digits belong to one code, so one character comes out; its value is not checked.
    EXPECT_EQ(DecodeLiteral("#" + digits).size(), 1u);
    EXPECT_EQ(DecodeLiteral("$" + std::string(200, 'F')).size(), 1u);
}

TEST_F(StringsTest, TrimAndCase) {
    EXPECT_EQ(Trim(" \t\r\nabc \r\n"), "abc");
    EXPECT_EQ(TrimLeft("  a b  "), "a b  ");
    EXPECT_EQ(TrimRight("  a b  "), "  a b");
    EXPECT_EQ(Trim("\v x \v"), "\v x \v");  // only space, tab, LF, CR
    // cp866: а(A0)..п(AF) -> А(80)..П(8F), р(E0)..я(EF) -> Р(90)..Я(9F).
    const std::string lower = "abz\xA0\xAF\xE0\xEF\xF1\x80";
    // The two lower-case ranges move by different distances: A0 - 20 = 80, but E0 - 50 = 90, in
    // hexadecimal. F1 lies outside both and stays.
    const std::string upper = "ABZ\x80\x8F\x90\x9F\xF1\x80";
    EXPECT_EQ(UpCaseCopy(lower), upper);
    std::string s = upper;
    LowCaseStr(s);
    // The way back is not exact: the last byte was 80 from the start, yet it becomes A0 like the
    // one that came from A0.
    EXPECT_EQ(s, "abz\xA0\xAF\xE0\xEF\xF1\xA0");
    s = "Mixed\xE5";
    UpCaseStr(s);
    EXPECT_EQ(s, "MIXED\x95");
}

TEST_F(StringsTest, NumberConversions) {
    const std::pair<std::string, int32_t> ints[] = {
        {"0", 0},
        {"123", 123},
        {"-12", -12},
        {"+7", 7},
        {" 42 ", 42},
        {"- 5", -5},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", 0},
        {"99999999999999999999", 0},
        {"12a", 0},
        {"", 0},
        {"-", 0},
        {"1 2", 0},
    };
    for (const auto& [in, out] : ints) {
        SCOPED_TRACE(in);
        EXPECT_EQ(StrToInt(in), out);
    }
    EXPECT_DOUBLE_EQ(StrToReal("1.5"), 1.5);
    EXPECT_DOUBLE_EQ(StrToReal("-2.5e2"), -250.0);
    EXPECT_DOUBLE_EQ(StrToReal("1,5"), 0.0);
    EXPECT_DOUBLE_EQ(StrToReal("abc"), 0.0);
    EXPECT_EQ(HexToInt("$1F"), 0x1Fu);
    EXPECT_EQ(HexToInt("0x1f"), 0x1Fu);
    EXPECT_EQ(HexToInt("  0XFFFFFFFF"), 0xFFFFFFFFu);
    EXPECT_EQ(HexToInt("$123456789"), 0x23456789u);  // low 32 bits
    EXPECT_EQ(IntToStr(-32768), "-32768");
    EXPECT_EQ(IntToStr(0), "0");
}

TEST_F(StringsTest, HexStrAndPadZero) {
    EXPECT_EQ(HexStr(0x1F), "      1F");
    // Zero has no digits at all here, just the eight blanks of the field; PadZero makes it
    // readable.
    EXPECT_EQ(HexStr(0), "        ");
    EXPECT_EQ(HexStr(0xDEADBEEF), "DEADBEEF");
    // Leading blanks give way to zeros up to the given width. The width is a minimum: five digits
    // with width 3 stay five.
    EXPECT_EQ(PadZero(HexStr(0x1F), 4), "001F");
    EXPECT_EQ(PadZero(HexStr(0), 8), "00000000");
    EXPECT_EQ(PadZero("12345", 3), "12345");
}

TEST_F(StringsTest, ReplaceAll) {
    std::string s = "~FN from ~AT, ~FN";
    ReplaceAll(s, "~FN", "FILE.ZIP");
    EXPECT_EQ(s, "FILE.ZIP from ~AT, FILE.ZIP");

    // A replacement holding the searched text stops at the cap, unchanged.
    s = "a~Xb";
    ReplaceAll(s, "~X", "~X");
    EXPECT_EQ(s, "a~Xb");
    s = "x";
    // Each replacement leaves an x to be found again, so only the length limit ends the loop.
    ReplaceAll(s, "x", "xx");
    EXPECT_GT(s.size(), 250u);  // grows, but never past the limit
    EXPECT_LE(s.size(), kMaxStr);

    s = "";
    ReplaceAll(s, "a", "b");
    EXPECT_EQ(s, "");
    s = "abc";
    // An empty search text would match at each position, so it has to leave the string alone.
    ReplaceAll(s, "", "b");
    EXPECT_EQ(s, "abc");
}

TEST_F(StringsTest, ReplaceAllOverwriteMode) {
    std::string s = "From: ~AT   end";
    ReplaceAll(s, "~AT", "2:5020/9999", TReplaceMode::Overwrite);
    EXPECT_EQ(s, "From: 2:5020/99");  // length kept, excess dropped
    s = "~AB~A";
    ReplaceAll(s, "~A", "xyz", TReplaceMode::Overwrite);
    EXPECT_EQ(s, "xyzxy");
    // The mode is the call's: the next one inserts again.
    s = "~AB";
    ReplaceAll(s, "~A", "xyz");
    EXPECT_EQ(s, "xyzB");
}

TEST_F(StringsTest, StrToCStrNeverOverruns) {
    std::array<char, 6> field{};
    // The '#' filler makes visible which bytes a call has written.
    field.fill('#');
    StrToCStr("", field);
    EXPECT_EQ(field[0], '#');  // empty text writes nothing
    StrToCStr("AB", field);
    EXPECT_EQ(std::string(field.data()), "AB");
    field.fill('#');
    StrToCStr("ABCDEFGH", field);
    // One byte of the six is kept for the terminator, so five letters fit. The explicit length 6
    // brings that zero byte into the comparison.
    EXPECT_EQ(std::string(field.data(), 6), std::string("ABCDE\0", 6));
}

}  // namespace
}  // namespace nivra
