// Colour decisions and the terminal type chosen from the environment.

#include <gtest/gtest.h>

#include <set>

#include "tui/term/ColorMapping.h"
#include "tui/term/TerminalFactory.h"

namespace nivra {
namespace {

// Checks how terminal facts become a colour level, how PC attributes become curses styles and pair
// numbers, and how the environment becomes a list of terminal types. The functions get their facts
// as arguments, so tables of cases can drive them without opening a terminal.
TEST(ColorMappingTest, ColourSupportFromTerminfoAndEnvironment) {
    struct {
        const char* what;
        // In order: terminal name, a string left empty here, NO_COLOR, whether there is colour,
        // then the counts of colours and pairs.
        TerminalFacts facts;
        ColorSupport want;
    } cases[] = {
        {"256-colour terminal", {"xterm-256color", "", false, true, 256, 65536}, ColorSupport::Colors16},
        {"16 colours, enough pairs", {"rxvt-16color", "", false, true, 16, 256}, ColorSupport::Colors16},
        {"16 colours, too few pairs", {"x", "", false, true, 16, 64}, ColorSupport::Colors8},
        {"8 colours (TERM=xterm, linux)", {"xterm", "", false, true, 8, 64}, ColorSupport::Colors8},
        {"no colour (vt100)", {"vt100", "", false, false, -1, -1}, ColorSupport::Monochrome},
        {"NO_COLOR set", {"xterm-256color", "", true, true, 256, 65536}, ColorSupport::Monochrome},
        {"mono entry", {"xterm-mono", "", false, true, 8, 64}, ColorSupport::Monochrome},
    };
    // Sixteen colours need 16 x 16 = 256 pairs; with 64 the choice falls to 8 colours, since 8 x 8
    // = 64. More than 16 colours still gives Colors16, and NO_COLOR or a mono entry overrules any
    // count.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ChooseColorSupport(c.facts), c.want);
    }
}

// The high digit is the background, the low one the foreground. For 0x1E, foreground 14 is 6 plus
// the bright bit; swapping red and blue turns 6 into 3, so it becomes 11, or 3 with bold on 8
// colours. Background 1 becomes 4.
TEST(ColorMappingTest, AttributesPerColourSupport) {
    struct {
        uint8_t attr;
        ColorSupport support;
        // Foreground, background, then bold, reverse and underline. Monochrome keeps the colours
        // at 7 on 0 and tells attributes apart by the three flags.
        CellStyle want;
    } cases[] = {
        // PC blue (1) is curses blue (4), PC red (4) is curses red (1).
        {0x1E, ColorSupport::Colors16, {11, 4, false, false, false}},
        {0x4F, ColorSupport::Colors16, {15, 1, false, false, false}},
        {0x30, ColorSupport::Colors16, {0, 6, false, false, false}},
        {0x8F, ColorSupport::Colors16, {15, 8, false, false, false}},  // bright background, not blink
        // 8 colours: bright foreground as bold, bright background stepped down.
        {0x1E, ColorSupport::Colors8, {3, 4, true, false, false}},
        {0xF0, ColorSupport::Colors8, {0, 7, false, false, false}},
        {0x07, ColorSupport::Colors8, {7, 0, false, false, false}},
        // Monochrome: the PC monochrome attributes.
        {0x07, ColorSupport::Monochrome, {7, 0, false, false, false}},
        {0x0F, ColorSupport::Monochrome, {7, 0, true, false, false}},
        {0x70, ColorSupport::Monochrome, {7, 0, false, true, false}},
        {0x01, ColorSupport::Monochrome, {7, 0, false, false, true}},
        {0x09, ColorSupport::Monochrome, {7, 0, true, false, true}},
        {0x71, ColorSupport::Monochrome, {7, 0, false, true, true}},  // reverse and underlined
    };
    for (const auto& c : cases) {
        // Cast to int because a uint8_t would be printed as a character.
        SCOPED_TRACE(testing::Message() << std::hex << int(c.attr) << " support " << int(c.support));
        EXPECT_EQ(MapAttribute(c.attr, c.support), c.want);
    }
}

TEST(ColorMappingTest, PairNumbersAreDistinctAndWhiteOnBlackIsPairZero) {
    for (int size : {8, 16}) {
        std::set<int> seen;
        for (int fg = 0; fg < size; ++fg)
            for (int bg = 0; bg < size; ++bg) {
                // Distinct numbers below size * size fit the 64 or 256 pairs the colour level asks
                // for.
                const int p = PairNumber(fg, bg, size);
                EXPECT_TRUE(seen.insert(p).second) << fg << "/" << bg;
                EXPECT_LT(p, size * size);
            }
        // Curses reserves pair 0 for the default colours, so white on black has to land there; a
        // plain fg * size + bg would give 56 for size 8.
        EXPECT_EQ(PairNumber(7, 0, size), 0);
    }
}

// The names are tried in order, so their order matters. The environment's own type comes first
// unless it is plain xterm with truecolor, which moves xterm-256color ahead. Names are not
// repeated, and an empty TERM adds none.
TEST(TerminalFactoryTest, OptionsFromTheEnvironment) {
    struct {
        const char* what;
        TerminalEnvironment env;
        std::vector<std::string> names;
        bool utf8;
    } cases[] = {
        {"plain", {"xterm-256color", "", false, "UTF-8"}, {"xterm-256color", "xterm"}, true},
        {"truecolor on a basic entry",
         {"xterm", "truecolor", false, "utf8"},
         {"xterm-256color", "xterm"},
         true},
        {"console keeps its entry",
         {"linux", "24bit", false, "UTF-8"},
         {"linux", "xterm-256color", "xterm"},
         true},
        {"no TERM", {"", "", false, "ANSI_X3.4-1968"}, {"xterm-256color", "xterm"}, false},
        {"unknown here, tried first",
         {"xterm-kitty", "", false, "KOI8-R"},
         {"xterm-kitty", "xterm-256color", "xterm"},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CursesOptions o = DecideCursesOptions(c.env);
        EXPECT_EQ(o.termNames, c.names);
        // Both spellings, "UTF-8" and "utf8", count as UTF-8; the other character sets in the
        // table do not.
        EXPECT_EQ(o.utf8, c.utf8);
    }
}

}  // namespace
}  // namespace nivra
