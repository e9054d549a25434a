// The quick-directory table, the entry colours and HIGHLIGHT, read from
// the configuration as ReadConfig reads them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/Config.h"
#include "dialogs/QuickDirs.h"
#include "filelist/Highlight.h"

namespace nivra {
namespace {

// Checks how configuration text becomes the quick-directory table, the two entry colours and the
// highlight colour of a file name. The settings are global, so each case loads its text with
// LoadConfigText first. The table and entry colours are then checked after ReadQuickDirs, while
// HighlightColor is asked straight after the load. The fixture puts the empty configuration back
// after each of its tests, so nothing leaks into the next one.
class QuickDirsTest : public ::testing::Test {
protected:
    void TearDown() override {
        LoadConfigText("");
        ReadQuickDirs();
    }
    // Flattens each entry to "label=path", with " drive" added when the flag is set, so a whole
    // table compares, and prints on failure, as plain strings.
    static std::vector<std::string> Table() {
        std::vector<std::string> out;
        for (const TQuickDir& d : QuickDirs())
            out.push_back(d.label + "=" + d.path + (d.drive ? " drive" : ""));
        return out;
    }
};

TEST_F(QuickDirsTest, RootFirstThenShortKeysInFileOrder) {
    struct Case {
        const char* config;
        std::vector<std::string> table;
    };
    // A path gains a closing "/" unless it has one. "SHORT 12 /x" is dropped because 12 reads as a
    // number, not a string.
    const Case cases[] = {
        {"", {"/=/ drive"}},
        {"[DIRECTORY]\nSHORT LISTS /fido/lists\nSHORT In /fido/in/\n",
         {"/=/ drive", "LISTS=/fido/lists/", "In=/fido/in/"}},
        // DOS-style settings keep working: "\" is a separator.
        {"[DIRECTORY]\nSHORT LISTS C:\\FIDO\\LISTS\n", {"/=/ drive", "LISTS=C:/FIDO/LISTS/"}},
        // The case of both is kept; a key without two strings is skipped.
        {"[DIRECTORY]\nSHORT Mixed /Fido/Lists\nSHORT lonely\nSHORT 12 /x\nSHORT ok /y\n",
         {"/=/ drive", "Mixed=/Fido/Lists/", "ok=/y/"}},
        // SHORT belongs to [DIRECTORY] only.
        {"[INTERFACE]\nSHORT LISTS /fido/lists\n", {"/=/ drive"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        LoadConfigText(c.config);
        ReadQuickDirs();
        EXPECT_EQ(Table(), c.table);
    }
}

TEST_F(QuickDirsTest, TableHoldsSixtyFourAndIsRebuiltOnEveryReading) {
    std::string config = "[DIRECTORY]\n";
    for (int i = 0; i < 70; ++i) config += "SHORT D" + std::to_string(i) + " /d" + std::to_string(i) + "\n";
    LoadConfigText(config);
    ReadQuickDirs();
    // The root entry takes one of the 64 places, so D0 to D62 fit and D63 to D69 are dropped.
    ASSERT_EQ(QuickDirs().size(), kMaxQuickDirs);
    EXPECT_EQ(QuickDirs().back().label, "D62");

    LoadConfigText("[DIRECTORY]\nSHORT ONLY /only\n");
    ReadQuickDirs();
    EXPECT_EQ(Table(), (std::vector<std::string>{"/=/ drive", "ONLY=/only/"}));
}

TEST_F(QuickDirsTest, EntryColoursTakeTheLowFourBitsAndDefaultOnZero) {
    struct Case {
        const char* config;
        int highShort, highDir;
    };
    // 0x1E & 15 is 14, so the high bits don't matter. A word in place of a number gives the
    // default too.
    const Case cases[] = {
        {"", 5, 10},
        {"[INTERFACE]\nHIGHSHORT 14\nHIGHDIR 3\n", 14, 3},
        {"[INTERFACE]\nHIGHSHORT 0x1E\nHIGHDIR 0x30\n", 14, 10},  // 0x30 & 15 is 0: the default
        {"[INTERFACE]\nHIGHSHORT yellow\nHIGHDIR 0\n", 5, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        LoadConfigText(c.config);
        ReadQuickDirs();
        EXPECT_EQ(HighShortColor(), c.highShort);
        EXPECT_EQ(HighDirColor(), c.highDir);
    }
}

TEST(HighlightColor, FirstMatchingMaskInKeyThenValueOrder) {
    LoadConfigText(
        "[INTERFACE]\n"
        "HIGHLIGHT 14 *.ZIP *.ARJ\n"
        "HIGHLIGHT 12 *.ZIP *.TXT\n"  // *.ZIP again: never used
        "HIGHLIGHT 9\n"               // no mask
        "HIGHLIGHT red *.LST\n"       // no integer colour
        "HIGHLIGHT 2 nodes*\n"
        "[OTHER]\nHIGHLIGHT 4 *.LST\n");
    struct Case {
        const char* name;
        int color;
    };
    // "nodes.txt" fits both *.TXT and nodes*, and the earlier line wins with 12. "NODES.LST" gets
    // 2 because neither *.LST line counts: one has no integer colour, the other is in [OTHER].
    const Case cases[] = {
        {"FILES.ZIP", 14}, {"files.zip", 14}, {"Files.Arj", 14}, {"readme.txt", 12},
        {"list.lst", 0},   {"NODES.LST", 2},  {"nodes.txt", 12}, {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HighlightColor(c.name), c.color);
    }
    LoadConfigText("[DIRECTORY]\nHIGHLIGHT 14 *.ZIP\n");
    EXPECT_EQ(HighlightColor("FILES.ZIP"), 0);
    // This test has no fixture, so it clears the global configuration itself.
    LoadConfigText("");
}

}  // namespace
}  // namespace nivra
