// The list code pages: every defined byte round-trips through Unicode, a
// character takes its own page's byte before a PC glyph's, and lines become
// cells with the characters cp866 lacks kept aside.

#include <gtest/gtest.h>

#include <string>

#include "platform/CodePage866.h"
#include "platform/CodePages.h"

namespace nivra {
namespace {

TEST(CodePages, EveryDefinedByteRoundTrips) {
    for (TCodePage page : kAllCodePages) {
        if (page == TCodePage::Utf8) continue;
        SCOPED_TRACE(CodePageName(page));
        for (int b = 0x80; b < 256; ++b) {  // below: ASCII, shown as the PC shows it
            const char32_t cp = PageToUnicode(page, static_cast<uint8_t>(b));
            if (cp == 0xFFFD) continue;  // 1251 leaves 0x98 undefined
            EXPECT_EQ(UnicodeToPage(page, cp), b) << b;
        }
    }
    // § is 1251's 0xA7, not the PC glyph of control byte 0x15.
    EXPECT_EQ(UnicodeToPage(TCodePage::Cp1251, U'\u00a7'), 0xA7);
    EXPECT_EQ(UnicodeToPage(TCodePage::Cp437, U'\u00e5'), 0x86);
    EXPECT_EQ(UnicodeToPage(TCodePage::Koi8r, U'\u00e5'), -1);
    EXPECT_EQ(UnicodeToPage(TCodePage::Cp1251, 0xFFFD), -1);
}

TEST(CodePages, LinesToCells) {
    const struct {
        TCodePage page;
        std::string bytes;
        const char* shown;  // UTF-8 of the cells, wide ones included
        size_t wide;        // how many cells cp866 cannot hold
    } cases[] = {
        {TCodePage::Cp866, "\x88\xA3\xE0\xA0 \xC9\xCD", "Игра ╔═", 0},
        {TCodePage::Cp437, "V\x86r \x84 \xD5\xCD\xB8 \xE1", "Vår ä ╒═╕ ß", 3},
        {TCodePage::Cp850, "Programa\x87\xC6o", "Programação", 2},
        {TCodePage::Cp1251, "\xC8\xE3\xF0\xE0 \xA7 \x98", "Игра § �", 1},
        {TCodePage::Koi8r, "\xE9\xC7\xD2\xC1 \xA0\xA1", "Игра ═║", 0},
        {TCodePage::Utf8, "\xEF\xBB\xBF\xD0\x98\xD0\xB3\xD1\x80\xD0\xB0", "Игра", 0},  // BOM takes no cell
        // The combining ring joins its "a", a bad byte, a cut character.
        {TCodePage::Utf8, "a\xCC\x8A\xFF\xE2\x82", "å��", 3},
        // Cyrillic "Е" + U+0308 is cp866's "Ё"; "q" + U+0301 stays "q".
        {TCodePage::Utf8, "\xD0\x95\xCC\x88q\xCC\x81", "Ёq", 0},
        // Two cells for a CJK character: itself and its right half (kRightHalf,
        // no character: U+FFFD here).
        {TCodePage::Utf8, "\xE6\xBC\xA2!", "漢�!", 2},
        {TCodePage::Utf8, "\xE2\x94\x80\xC3\xA5", "─å", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(CodePageName(c.page)) + " " + c.shown);
        TShownText t;
        ShowInCells(c.page, c.bytes, t);
        std::string utf8;
        size_t next = 0;
        for (size_t i = 0; i < t.cells.size(); ++i) {
            if (next < t.wide.size() && t.wide[next].first == static_cast<int>(i))
                AppendUtf8(utf8, t.wide[next++].second);
            else
                AppendUtf8(utf8, Cp866ToUnicode(static_cast<uint8_t>(t.cells[i])));
        }
        EXPECT_EQ(utf8, c.shown);
        EXPECT_EQ(t.wide.size(), c.wide);
    }
}

}  // namespace
}  // namespace nivra
