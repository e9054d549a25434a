// Code page 866 <-> Unicode and the ASCII fallback.

#include <gtest/gtest.h>

#include <set>

#include "platform/CodePage866.h"

namespace nivra {
namespace {

// Checks the conversions between code page 866 bytes, Unicode, UTF-8 and plain ASCII. The first
// test walks the byte range to show that no two bytes share a character, the second pins chosen
// glyphs, the third feeds in damaged UTF-8 and the last checks the ASCII substitutes. The tests
// share no data of their own and need no order.
TEST(CodePage866Test, EveryByteRoundTripsThroughUnicodeAndUtf8) {
    std::set<char32_t> seen;
    // Byte 0 is left out because it shows as a space, the character byte 0x20 already has, so it
    // could not round-trip.
    for (int b = 1; b < 256; ++b) {
        SCOPED_TRACE(b);
        const char32_t cp = Cp866ToUnicode(static_cast<uint8_t>(b));
        EXPECT_TRUE(seen.insert(cp).second) << "two bytes share one glyph";
        EXPECT_GE(cp, 0x20u) << "a control byte must show as a glyph";
        EXPECT_EQ(UnicodeToCp866(cp), b);
        const std::string one(1, static_cast<char>(b));
        EXPECT_EQ(Utf8ToCp866(Cp866ToUtf8(one)), one);
    }
}

TEST(CodePage866Test, GlyphsThePcShows) {
    struct {
        uint8_t b;
        char32_t cp;
    } cases[] = {
        {0x10, 0x25BA}, {0x11, 0x25C4}, {0x18, 0x2191}, {0x19, 0x2193}, {0x1E, 0x25B2},  // markers, arrows
        {0x07, 0x2022}, {0x7F, 0x2302},                                                  // bullet, house
        {0xB0, 0x2591}, {0xB1, 0x2592}, {0xB2, 0x2593}, {0xDB, 0x2588}, {0xFE, 0x25A0},  // shades, blocks
        {0xC4, 0x2500}, {0xB3, 0x2502}, {0xDA, 0x250C}, {0xD9, 0x2518},                  // single frame
        {0xCD, 0x2550}, {0xBA, 0x2551}, {0xC9, 0x2554}, {0xBC, 0x255D}, {0xCE, 0x256C},  // double frame
        {0x80, 0x0410}, {0x9F, 0x042F}, {0xA0, 0x0430}, {0xAF, 0x043F}, {0xE0, 0x0440},  // А Я а п р
        {0xEF, 0x044F}, {0xF0, 0x0401}, {0xF1, 0x0451}, {0xFC, 0x2116}, {0xFF, 0x00A0},  // я Ё ё № nbsp
        {0x00, 0x0020}, {'A', 'A'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.b);
        EXPECT_EQ(Cp866ToUnicode(c.b), c.cp);
    }
    EXPECT_EQ(UnicodeToCp866(0x20AC), -1);  // euro sign
    // Byte 9 is reached from two characters: its own PC glyph, as the round trip shows, and the
    // tab itself.
    EXPECT_EQ(UnicodeToCp866('\t'), '\t');  // plain controls keep their byte
}

TEST(CodePage866Test, Utf8DecodingRejectsMalformedInput) {
    // Malformed sequences vanish without a substitute while the good text around them stays. In
    // the first case D0 9F decodes to 0x10 << 6 | 0x1F = U+041F, which is byte 0x8F.
    struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"\xd0\x9f\xd1\x80\xd0\xb8", "\x8f\xe0\xa8"},
        {"ok\xc0\xaf", "ok"},      // overlong '/'
        {"\xed\xa0\x80x", "x"},    // surrogate
        {"\xe2\x94", ""},          // cut short
        {"\x80\xbf y", " y"},      // stray continuation bytes
        {"\xf4\x90\x80\x80", ""},  // beyond U+10FFFF
        {"\xe2\x95\x94\xe2\x95\x90", "\xc9\xcd"},
    };
    for (const auto& c : cases) {
        // PrintToString escapes the raw bytes, so a failing case can be read in the report.
        SCOPED_TRACE(testing::PrintToString(c.in));
        EXPECT_EQ(Utf8ToCp866(c.in), c.out);
    }
}

TEST(CodePage866Test, AsciiFallbackIsPrintableAndReadable) {
    for (int b = 0; b < 256; ++b) {
        const char c = Cp866ToAscii(static_cast<uint8_t>(b));
        // The upper bound leaves out 0x7F, a control character. Where char is signed, a result
        // from 0x80 up is negative and fails the lower bound.
        EXPECT_TRUE(c >= 0x20 && c < 0x7F) << b;
    }
    EXPECT_EQ(Cp866ToAscii(0xC4), '-');
    EXPECT_EQ(Cp866ToAscii(0xBA), '|');
    EXPECT_EQ(Cp866ToAscii(0xC9), '+');
    EXPECT_EQ(Cp866ToAscii(0xB1), '#');
    std::string word;
    // Each byte gives exactly one character, so six Cyrillic letters become six Latin ones.
    for (char c : std::string("\x8c\xae\xe1\xaa\xa2\xa0")) word += Cp866ToAscii(static_cast<uint8_t>(c));
    EXPECT_EQ(word, "Moskva");
}

}  // namespace
}  // namespace nivra
