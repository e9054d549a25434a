// Geometry, draw buffers, key helpers, command sets and the application
// palettes: the value types every view stands on.

#include <gtest/gtest.h>

#include "tui/core/CommandSet.h"
#include "tui/core/DrawBuffer.h"
#include "tui/core/Geometry.h"
#include "tui/core/Keys.h"
#include "tui/core/Palette.h"

namespace nivra {
namespace {

TEST(GeometryTest, RectOperations) {
    const TRect r(2, 3, 10, 8);
    struct Case {
        const char* what;
        TRect got;
        TRect want;
    };
    const Case cases[] = {
        {"move", TRect(r).Move(1, -2), TRect(3, 1, 11, 6)},
        {"grow", TRect(r).Grow(1, 2), TRect(1, 1, 11, 10)},
        {"shrink", TRect(r).Grow(-1, -1), TRect(3, 4, 9, 7)},
        {"intersect overlapping", TRect(r).Intersect(TRect(5, 0, 20, 5)), TRect(5, 3, 10, 5)},
        {"union", TRect(r).Union(TRect(0, 5, 4, 12)), TRect(0, 3, 10, 12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.got, c.want);
    }
    EXPECT_TRUE(TRect(r).Intersect(TRect(20, 20, 30, 30)).Empty());
    // The bottom-right corner is exclusive.
    EXPECT_TRUE(r.Contains({2, 3}));
    EXPECT_TRUE(r.Contains({9, 7}));
    EXPECT_FALSE(r.Contains({10, 7}));
    EXPECT_FALSE(r.Contains({9, 8}));
    EXPECT_EQ(r.Width(), 8);
    EXPECT_EQ(r.Height(), 5);
}

std::string Text(const TDrawBuffer& b, int from, int n) {
    std::string s;
    for (int i = from; i < from + n; ++i) s += char(b[i].ch);
    return s;
}

TEST(DrawBufferTest, HighlightRunsKeepAndClip) {
    TDrawBuffer b(10);
    b.MoveChar(0, '.', 0x17, 10);
    EXPECT_EQ(b.MoveCStr(1, "~O~pen ~x~", 0x4E70), 6);
    EXPECT_EQ(Text(b, 0, 10), ".Open x...");
    const uint8_t attrs[] = {0x17, 0x4E, 0x70, 0x70, 0x70, 0x70, 0x4E, 0x17};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(b[i].attr, attrs[i]);
    }
    // Attribute 0 keeps colours, character 0 keeps text.
    b.MoveStr(0, "AB", 0);
    EXPECT_EQ(b[0].attr, 0x17);
    EXPECT_EQ(b[0].ch, 'A');
    b.MoveChar(0, 0, 0x2F, 2);
    EXPECT_EQ(Text(b, 0, 2), "AB");
    EXPECT_EQ(b[1].attr, 0x2F);
    // Writes past the end and before the start are dropped.
    EXPECT_EQ(b.MoveStr(8, "xyz", 0x07), 2);
    b.MoveChar(-3, 'q', 0x07, 4);
    EXPECT_EQ(b[0].ch, 'q');
    EXPECT_EQ(b[1].ch, 'B');
    b.MoveBuf(2, "longer than asked", 0x07, 3);
    EXPECT_EQ(Text(b, 2, 4), "lon ");
}

TEST(DrawBufferTest, HotKeyAndLength) {
    EXPECT_EQ(CStrLen("~F~ile"), 4);
    EXPECT_EQ(HotKey("~F~ile"), 'F');
    EXPECT_EQ(HotKey("E~x~it"), 'X');
    EXPECT_EQ(HotKey("Prev area"), 0);
    EXPECT_EQ(HotKey("trailing~"), 0);
    EXPECT_EQ(HotKey("~\xE4~\xA0\xA9\xAB"), '\x94');  // a lower-case Cyrillic hot letter gives its capital
}

TEST(KeysTest, AltAndCtrlLetters) {
    struct Case {
        char ch;
        uint16_t alt;
    };
    const Case cases[] = {{'A', kbAltA}, {'x', kbAltX}, {'Q', kbAltQ},
                          {'1', kbAlt1}, {'9', kbAlt9}, {'0', kbAlt0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ch);
        EXPECT_EQ(GetAltCode(c.ch), c.alt);
        EXPECT_EQ(GetAltChar(c.alt), char(std::toupper(c.ch)));
    }
    EXPECT_EQ(GetAltChar(kbF1), 0);
    EXPECT_EQ(GetAltChar(kbCtrlA), 0);
    EXPECT_EQ(GetCtrlChar(kbCtrlA), 'A');
    EXPECT_EQ(GetCtrlChar(kbCtrlZ), 'Z');
    // Tab, Enter and Backspace carry Ctrl+I, Ctrl+M, Ctrl+H characters but
    // are not those keys.
    EXPECT_EQ(GetCtrlChar(kbTab), 0);
    EXPECT_EQ(GetCtrlChar(kbEnter), 0);
    EXPECT_EQ(GetCtrlChar(kbBack), 0);
    // A few codes of the key-name table, as bound by number in settings.
    EXPECT_EQ(kbCtrlPgDn, 0x7600);
    EXPECT_EQ(kbAltF12, 0x8C00);
    EXPECT_EQ(kbGrayPlus, 0x4E2B);
    EXPECT_EQ(kbCtrlEnter, 0x1C0A);
    EXPECT_EQ(kbShiftF10, 0x5D00);
}

TEST(CommandSetTest, OnlyLowCodesCanBeDisabled) {
    TCommandSet s;
    EXPECT_TRUE(s.Has(0));
    s.DisableCmd(25);
    EXPECT_FALSE(s.Has(25));
    s.DisableCmd(255);
    EXPECT_FALSE(s.Has(255));
    s.DisableCmd(256);
    s.DisableCmd(30000);
    EXPECT_TRUE(s.Has(256));
    EXPECT_TRUE(s.Has(30000));
    TCommandSet some = TCommandSet::None();
    some += 25;
    some += 7;
    s.EnableCmd(some);
    EXPECT_TRUE(s.Has(25));
    s.DisableCmd(some);
    EXPECT_FALSE(s.Has(7));
    EXPECT_TRUE(s.Has(8));
}

TEST(PaletteTest, ApplicationPalettesLeaveProgramEntriesEmpty) {
    for (AppPaletteKind k : {AppPaletteKind::Color, AppPaletteKind::BlackWhite, AppPaletteKind::Monochrome}) {
        SCOPED_TRACE(int(k));
        const TPalette& p = DefaultAppPalette(k);
        ASSERT_EQ(p.Size(), kAppPaletteSize);
        // Every role has a colour; only the reserved last entry of each
        // window and dialog palette is empty.
        for (size_t i = 1; i <= 127; ++i) {
            bool reserved = (i >= 8 && i < 32) ? (i - 8) % 8 == 7 : (i >= 32 && (i - 32) % 32 == 31);
            if (!reserved) {
                EXPECT_NE(p[i], 0) << "entry " << i;
            }
        }
        for (size_t i = 128; i <= 151; ++i) {
            EXPECT_EQ(p[i], 0) << "entry " << i;
        }
    }
    // Out-of-range indices read 0 rather than past the end.
    EXPECT_EQ(DefaultAppPalette(AppPaletteKind::Color)[152], 0);
    EXPECT_EQ(DefaultAppPalette(AppPaletteKind::Color)[0], 0);
}

}  // namespace
}  // namespace nivra
