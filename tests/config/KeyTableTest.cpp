/*
 * Checks how 16-bit key codes, scan code in the high byte and character in the low one, are bound
 * to commands. A table starts with default bindings, LoadKeys adds the KEY lines of one scope from
 * the [KEYS] section, and AddViewerFallbackKeys comes last. A key that is already bound is not
 * bound again, so this order sets the precedence: defaults, then the file, then the fallback.
 */
#include "config/KeyTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ConfigTestUtil.h"
#include "config/Commands.h"

namespace nivra {
namespace {

using testing_config::ConfigFixture;

// Function and Alt keys carry no character, so their low byte is 0; Ctrl+G carries character 7. F2
// is 0x3C * 256 = 15360, the number a KEY line uses for it further down.
constexpr uint16_t kF2 = 0x3C00, kF7 = 0x4100, kCtrlG = 0x2207, kAltL = 0x2600, kF3 = 0x3D00;

TEST(KeyTableTest, SortedAndFirstBindingWins) {
    KeyTable t;
    EXPECT_TRUE(t.Insert(0x5000, 1));
    EXPECT_TRUE(t.Insert(0x0100, 2));
    EXPECT_TRUE(t.Insert(0xFF00, 3));
    // The second binding of a key is refused. So are key 0 and command 0, since 0 is what the
    // lookups return for "nothing found".
    EXPECT_FALSE(t.Insert(0x5000, 9));
    EXPECT_FALSE(t.Insert(0, 9));
    EXPECT_FALSE(t.Insert(0x1234, 0));
    EXPECT_EQ(t.Count(), 3u);
    EXPECT_EQ(t.Lookup(0x5000), 1);
    EXPECT_EQ(t.Lookup(0xFF00), 3);  // unsigned order
    EXPECT_EQ(t.Lookup(0x4FFF), 0);
    EXPECT_EQ(t.Bindings().front().key, 0x0100);
    EXPECT_EQ(t.Bindings().back().key, 0xFF00);
}

TEST(KeyTableTest, VocabulariesAndDefaults) {
    // The sizes are fixed here, so adding or removing a name means changing these numbers as well.
    ASSERT_EQ(KeyNames().size(), 174u);
    ASSERT_EQ(CommandNames().size(), 49u);
    std::set<std::string> names;
    for (const KeyName& k : KeyNames()) names.insert(k.name);
    EXPECT_EQ(names.size(), 174u);  // no duplicates

    const std::pair<const char*, uint16_t> keys[] = {
        {"CTRL-A", 0x1E01},
        {"CTRL-Z", 0x2C1A},
        {"ALT-A", 0x1E00},
        {"ALT-X", 0x2D00},
        {"F1", 0x3B00},
        {"F10", 0x4400},
        {"SHIFT-F10", 0x5D00},
        {"CTRL-F1", 0x5E00},
        {"ALT-F10", 0x7100},
        {"F12", 0x8600},
        {"ALT-9", 0x8000},
        {"ALT-0", 0x8100},
        {"GRAYPLUS", 0x4E2B},
        {"CTRL-GREYPLUS", 0x9000},
        {"ALT-GRAYPLUS", 0x4E00},
        {"ESC", 0x011B},
        {"CTRL-ENTER", 0x1C0A},
        {"ALT-TAB", 0xA500},
        {"SPACE", 0},
    };
    for (const auto& [name, code] : keys) {
        SCOPED_TRACE(name);
        // A name that has no code gives 0, as SPACE does.
        EXPECT_EQ(KeyCodeByName(name), code);
    }
    EXPECT_EQ(CommandCodeByName("FILEOPEN"), 800);
    EXPECT_EQ(CommandCodeByName("HELP"), cmContextHelp);
    EXPECT_EQ(CommandCodeByName("END"), cmEnd);
    EXPECT_EQ(CommandCodeByName("SEARCHALL"), cmSearchAll);
    EXPECT_EQ(CommandCodeByName("NODEINFO"), cmNodeInfo);
    EXPECT_EQ(CommandCodeByName("NEWNEXT"), cmNextNew);
    EXPECT_EQ(CommandCodeByName("NEWFILES"), cmNewFiles);
    EXPECT_EQ(CommandCodeByName("FILTER"), cmFilter);
    EXPECT_EQ(CommandCodeByName("FILTERCLEAR"), cmClearFilter);
    EXPECT_EQ(CommandCodeByName("exit"), 0);  // callers upper-case first

    const KeyTable main = CreateKeyTable(MainDefaultKeys());
    EXPECT_EQ(main.Count(), 11u);
    EXPECT_EQ(main.Lookup(KeyCodeByName("CTRL-F7")), cmSearchAll);
    EXPECT_EQ(main.Lookup(KeyCodeByName("CTRL-R")), cmReadConfig);
    EXPECT_EQ(main.Lookup(KeyCodeByName("ALT-X")), 1);
    EXPECT_EQ(CreateKeyTable(GlobalDefaultKeys()).Count(), 5u);
    const KeyTable viewer = CreateKeyTable(ViewerDefaultKeys());
    EXPECT_EQ(viewer.Count(), 25u);
    // The character alone decides for a key like this one: & is 0x26, the low byte of 0x0826.
    EXPECT_EQ(viewer.LookupTyped(0x0826 /* & */), cmFilter);
    EXPECT_EQ(viewer.Lookup(KeyCodeByName("CTRL-L")), 0);  // the redraw key
    EXPECT_EQ(viewer.Lookup(KeyCodeByName("CTRL-U")), cmClearFilter);
    EXPECT_EQ(viewer.Lookup(KeyCodeByName("CTRL-N")), cmNextNew);
    EXPECT_EQ(viewer.Lookup(KeyCodeByName("CTRL-P")), cmPrevNew);
    EXPECT_EQ(viewer.Lookup(0x3920), cmTagFile);
    EXPECT_EQ(viewer.Lookup(KeyCodeByName("CTRL-PGDN")), cmEnd);
    EXPECT_EQ(viewer.Lookup(KeyCodeByName("SHIFT-F10")), cmFileInfo);
}

class LoadKeysTest : public ConfigFixture {};

TEST_F(LoadKeysTest, KeyLinesOfTheScope) {
    LoadConfigText(
        "[KEYS]\n"
        "KEY viewer ctrl-g gotoline\n"  // any case
        "KEY VIEWER F7 HELP\n"          // F7 is already SEARCH
        "KEY MAIN ALT-L FREQLIST\n"     // other scope
        "KEY VIEWER NOSUCHKEY EXIT\n"
        "KEY VIEWER F2 NOSUCHCOMMAND\n"
        "KEY VIEWER F2\n"                  // two values
        "KEY VIEWER F2 ABOUT EXTRA\n"      // four values
        "KEY VIEWER 15360 30000\n"         // F2 by numbers
        "KEY VIEWER 0x13F00 READCONFIG\n"  // low 16 bits: F5
        "KEY VIEWER 65536 EXIT\n"          // low 16 bits are 0
        "KEY 1 F3 EXIT\n");                // scope not a string
    // Starts from the defaults so that the F7 line meets a key already taken and has to lose.
    KeyTable viewer = CreateKeyTable(ViewerDefaultKeys());
    const std::size_t before = viewer.Count();
    // The scope matches in any letter case: the file has both viewer and VIEWER.
    LoadKeys(viewer, "Viewer");
    EXPECT_EQ(viewer.Lookup(kCtrlG), cmGoToLine);
    EXPECT_EQ(viewer.Lookup(kF7), cmFindText);
    EXPECT_EQ(viewer.Lookup(kAltL), 0);
    // From the numeric line: 15360 is 0x3C00, and 30000 is the command ABOUT. The F2 lines before
    // it were dropped for an unknown command or a wrong number of values, so the key was still
    // free.
    EXPECT_EQ(viewer.Lookup(kF2), cmAbout);
    EXPECT_EQ(viewer.Lookup(0x3F00), cmReadConfig);
    EXPECT_EQ(viewer.Lookup(kF3), 0);
    // Three lines take effect: Ctrl+G, F2 by number, and 0x13F00 cut to 0x3F00.
    EXPECT_EQ(viewer.Count(), before + 3);

    // Loading again changes nothing.
    LoadKeys(viewer, "VIEWER");
    EXPECT_EQ(viewer.Count(), before + 3);

    // The same text read for the other scope binds the ALT-L line that the viewer passed over.
    KeyTable main = CreateKeyTable(MainDefaultKeys());
    LoadKeys(main, "MAIN");
    EXPECT_EQ(main.Lookup(kAltL), cmFreqList);
}

// A key named by a plain character (or its number) binds it as typed,
// whatever scan code comes with it; a letter both cases. The plain + and -
// select by mask unless a line took them.
TEST_F(LoadKeysTest, PlainCharactersAreBoundAsTyped) {
    LoadConfigText(
        "[KEYS]\n"
        "KEY MAIN Q EXIT\n"
        "KEY MAIN 119 WINCLOSE\n"  // w
        "KEY MAIN ! ABOUT\n"
        "KEY VIEWER - TAGFILE\n"
        "KEY VIEWER QQ EXIT\n");  // no such key
    KeyTable main = CreateKeyTable(MainDefaultKeys());
    LoadKeys(main, "MAIN");
    // The name Q binds q (0x71) and Q (0x51), but the number 119 binds w alone. Alt+Q has
    // character 0 and Ctrl+Q has 0x11, so neither counts as a typed Q.
    const struct {
        uint16_t typed;  // as the keyboard gives it: scan code and character
        uint16_t command;
    } cases[] = {
        {0x1071 /* q */, 1},       {0x1051 /* Q */, 1},
        {0x1177 /* w */, 4},       {0x1157 /* W: a code is one character */, 0},
        {0x0221 /* ! */, cmAbout}, {0x1000 /* Alt+Q */, 0},
        {0x1011 /* Ctrl+Q */, 0},  {0x2D00 /* Alt+X */, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(main.LookupTyped(c.typed), c.command) << std::hex << c.typed;

    KeyTable viewer = CreateKeyTable(ViewerDefaultKeys());
    LoadKeys(viewer, "VIEWER");
    // Has to run after LoadKeys, because it fills only keys that are still free: - already belongs
    // to TAGFILE, while + gets its fallback.
    AddViewerFallbackKeys(viewer);
    EXPECT_EQ(viewer.LookupTyped(0x0D2B), cmSelectMask);
    EXPECT_EQ(viewer.LookupTyped(0x0C2D), cmTagFile);     // the line's, not the fallback
    EXPECT_EQ(viewer.LookupTyped(0x4E2B), cmSelectMask);  // grey +
    // The grey minus sends the same character 0x2D as the plain one, yet keeps its own command, so
    // a binding of the full code comes before one of the character.
    EXPECT_EQ(viewer.LookupTyped(0x4A2D), cmDeSelectMask);
    // The name QQ must not be shortened to Q, so q stays unbound.
    EXPECT_EQ(viewer.LookupTyped(0x1071), 0);
}

TEST_F(LoadKeysTest, NoKeysSectionChangesNothing) {
    LoadConfigText("[FREQ]\nKEY VIEWER F2 ABOUT\n");
    KeyTable t = CreateKeyTable(GlobalDefaultKeys());
    LoadKeys(t, "VIEWER");
    // The KEY line stands under [FREQ] and is not read, which leaves just the five global
    // defaults.
    EXPECT_EQ(t.Count(), 5u);
}

}  // namespace
}  // namespace nivra
