#include <gtest/gtest.h>

#include <string>

#include "platform/CodePage866.h"

namespace nivra {
namespace {

TEST(CodePageTextTest, TextKeepsAsciiAndConvertsTheRest) {
    const struct {
        std::string cp866;
        std::string utf8;
    } cases[] = {
        {"plain\t\r\n\x01\x7F", "plain\t\r\n\x01\x7F"},  // no PC glyphs for control bytes
        {"\x91\xAF\xA8\xE1\xAE\xAA.txt", "\xD0\xA1\xD0\xBF\xD0\xB8\xD1\x81\xD0\xBE\xD0\xBA.txt"},  // Список
        {"\xF0\xF1", "\xD0\x81\xD1\x91"},                                                          // Ё ё
        {"\xC9\xCD\xBB", "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97"},  // ╔═╗
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(Cp866TextToUtf8(c.cp866), c.utf8);
        std::string back;
        ASSERT_TRUE(Utf8TextToCp866(c.utf8, back));
        EXPECT_EQ(back, c.cp866);
    }
}

TEST(CodePageTextTest, EveryByteRoundTrips) {
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        std::string back;
        ASSERT_TRUE(Utf8TextToCp866(Cp866TextToUtf8(one), back)) << b;
        EXPECT_EQ(back, one) << b;
    }
}

TEST(CodePageTextTest, NotAllCp866MeansNoText) {
    const char* const cases[] = {
        "caf\xC3\xA9",   // é: no cp866 form
        "\xE2\x98\xBA",  // the glyph of byte 1 is not text
        "\xE6\x97\xA5",  // a CJK character
        "\xD0",          // cut short
        "\x91\xAF\xA8",  // cp866 bytes, malformed as UTF-8
        "\xC0\xAF",      // overlong
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        std::string out;
        EXPECT_FALSE(Utf8TextToCp866(text, out));
    }
}

// The test that decides whether a name or a child's output line is shown as
// UTF-8 or as its cp866 bytes: one bad byte anywhere makes it cp866.
TEST(CodePageTextTest, IsUtf8TakesOnlyWholeWellFormedText) {
    const struct {
        std::string text;
        bool utf8;
    } cases[] = {
        {"", true},
        {"FILES.ZIP", true},
        {"\xD0\x9F\xD1\x80\xD0\xB8", true},                   // Cyrillic
        {"caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x98\x80", true},  // two, three and four bytes
        {std::string("a\0b", 3), true},                       // a NUL is ASCII
        {"\x8F\xE0\xA8", false},                              // cp866 text
        {"ok\xD0", false},                                    // cut off at the end
        {"\xD0ok", false},                                    // a lead byte without its follower
        {"\xC0\xAF", false},                                  // overlong
        {"\xED\xA0\x80", false},                              // a surrogate
        {"\xF4\x90\x80\x80", false},                          // above U+10FFFF
        {"fine\x80", false},                                  // a lone follower after good text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(IsUtf8(c.text), c.utf8);
    }
}

}  // namespace
}  // namespace nivra
