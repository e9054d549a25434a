/*
 * Checks the application palette in two stages: the defaults MakeAppPalette gives for each screen
 * kind, and the changes ApplyInterfaceSettings then makes from the loaded configuration. Settings
 * are applied in place to the palette passed in, and the same call also sets the global
 * ShowMarkers. LoadConfigText must therefore come before each ApplyInterfaceSettings call. The
 * fixture clears the configuration and the flag after each test, because both outlive a single
 * test.
 */
#include "app/AppPalette.h"

#include <gtest/gtest.h>

#include "config/Config.h"
#include "config/Strings.h"
#include "tui/core/Markers.h"

namespace nivra {
namespace {

class AppPaletteTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitStrings();
        const char* argv[] = {"nivra"};
        InitConfig(1, argv);
    }
    void TearDown() override {
        LoadConfigText("");
        ShowMarkers = false;
    }
};

TEST_F(AppPaletteTest, DefaultsPerScreenMode) {
    // Each eNNN field holds the attribute expected at palette index NNN.
    struct Case {
        AppPaletteKind kind;
        uint8_t e128, e131, e138, e139, e140, e144, e151;
    };
    const Case cases[] = {
        {AppPaletteKind::Color, 0x1B, 0x3F, 0x1F, 0x1D, 0x12, 0x37, 0x1E},
        {AppPaletteKind::BlackWhite, 0x07, 0x7F, 0x0F, 0x0F, 0x0F, 0x07, 0x70},
        {AppPaletteKind::Monochrome, 0x07, 0x09, 0x0F, 0x0F, 0x01, 0x07, 0x70},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        const TPalette p = MakeAppPalette(c.kind);
        ASSERT_EQ(p.Size(), kAppPaletteSize);
        const TPalette& layer = DefaultAppPalette(c.kind);
        // Palette indexes start at 1. Entries up to 127 must be the default layer unchanged, and
        // the application's own entries follow from 128. ASSERT ends the test at the first
        // difference instead of reporting up to 127 of them.
        for (std::size_t i = 1; i <= 127; ++i) ASSERT_EQ(p[i], layer[i]) << i;
        EXPECT_EQ(p[128], c.e128);
        EXPECT_EQ(p[131], c.e131);
        EXPECT_EQ(p[138], c.e138);
        EXPECT_EQ(p[139], c.e139);  // new files
        EXPECT_EQ(p[140], c.e140);  // received files
        for (std::size_t i = 141; i <= 143; ++i) EXPECT_EQ(p[i], 0) << i;
        EXPECT_EQ(p[144], c.e144);
        EXPECT_EQ(p[151], c.e151);
    }
}

TEST_F(AppPaletteTest, ColourKeys) {
    TPalette p = MakeAppPalette(AppPaletteKind::Monochrome);
    // A copy taken before the settings, so that untouched entries can be compared with their
    // defaults.
    const TPalette before = p;
    // Each key writes a run of entries from its own first index, so value n lands at first + n -
    // 1. FILELISTCOLORS starts at 128: its eleventh value goes to 138, and its fourteenth would
    // reach 141, which must stay unchanged. Numbers may be decimal or hexadecimal, with either $
    // or 0x in front.
    LoadConfigText(
        "[INTERFACE]\n"
        "MENUCOLORS 1 2 3\n"
        "FILELISTCOLORS 1 2 3 4 5 6 7 8 9 10 11 12 13 14\n"
        "WINCOLORS $1F 0x1E\n"
        "HELPCOLORS 0x1FF NOTANUMBER 7\n"
        "DIALOGCOLORS 200\n"
        "NEWFILECOLORS $4E $4F\n"
        "RECEIVEDCOLORS $2A\n");
    ApplyInterfaceSettings(p);
    EXPECT_EQ(p[1], 1);
    EXPECT_EQ(p[3], 3);
    EXPECT_EQ(p[4], before[4]);  // three values change three entries
    EXPECT_EQ(p[128], 1);
    EXPECT_EQ(p[138], 11);
    EXPECT_EQ(p[139], 0x4E);  // NEWFILECOLORS, not FILELISTCOLORS' twelfth value
    EXPECT_EQ(p[140], 0x2A);  // RECEIVEDCOLORS, not NEWFILECOLORS' second value
    EXPECT_EQ(p[141], before[141]);
    EXPECT_EQ(p[8], 0x1F);
    EXPECT_EQ(p[9], 0x1E);
    EXPECT_EQ(p[10], before[10]);
    EXPECT_EQ(p[144], 0xFF);         // low byte
    EXPECT_EQ(p[145], before[145]);  // not an integer: unchanged
    // A value that cannot be read still uses up its place: HELPCOLORS starts at 144, so the 7 in
    // third position goes to 146, not 145.
    EXPECT_EQ(p[146], 7);
    EXPECT_EQ(p[32], 200);

    // A later reading without the keys keeps what they wrote.
    LoadConfigText("[INTERFACE]\n");
    ApplyInterfaceSettings(p);
    EXPECT_EQ(p[8], 0x1F);
    EXPECT_EQ(p[128], 1);
}

TEST_F(AppPaletteTest, ShowMarkers) {
    const std::pair<const char*, bool> cases[] = {
        {"[INTERFACE]\nSHOWMARKERS yes\n", true},
        {"[INTERFACE]\nSHOWMARKERS YES\n", true},
        {"[INTERFACE]\nSHOWMARKERS 1\n", false},
        {"[INTERFACE]\nSHOWMARKERS NO\n", false},
        {"[INTERFACE]\n", false},
        {"[FREQ]\nSHOWMARKERS YES\n", false},
    };
    TPalette p = MakeAppPalette(AppPaletteKind::Color);
    for (const auto& [text, on] : cases) {
        SCOPED_TRACE(text);
        // Starting from the opposite value proves that the call writes the flag. With the key
        // absent, or present only in another section, the flag must go back to false, whereas
        // palette entries keep their earlier colours.
        ShowMarkers = !on;
        LoadConfigText(text);
        ApplyInterfaceSettings(p);
        EXPECT_EQ(ShowMarkers, on);
    }
}

}  // namespace
}  // namespace nivra
