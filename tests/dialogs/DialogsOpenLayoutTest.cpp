// The open dialog on the program's screen: its height on 25 and 50 rows,
// its controls, and the whole dialog as it looks.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "DialogsFixture.h"
#include "support/GoldenScreen.h"
#include "tui/controls/Button.h"
#include "tui/core/Markers.h"
#include "tui/views/Desktop.h"

namespace nivra::test {
namespace {

class OpenLayoutTest : public FileDialogFixture {
protected:
    // The base SetUp comes first because it sets the work and lists paths used here. FixTimes has
    // to follow the last write, since creating an entry changes its directory's time, and the
    // information pane shows the time of "..". The SHORT line produces the LISTS entry, and the
    // HIGHLIGHT line the colour of NODES.ZIP.
    void SetUp() override {
        FileDialogFixture::SetUp();
        MakeDir("DOCS");
        MakeDir("lists");
        Write("LIST.TXT", "Board list\n");
        Write("NODES.ZIP", "PK");
        Write("empty.lst", "");
        Write("a-very-long-list-name-2024-12.txt", "x\n");
        Write("lists/BBS.LST", "x\n");
        FixTimes();
        Configure("[DIRECTORY]\nSHORT LISTS @LISTS@\n[INTERFACE]\nHIGHLIGHT 14 *.ZIP *.ARJ\n");
    }
};

// The dialog's rows on screen, from its top-left corner on.
std::vector<std::string> DialogRows(int height) {
    // These fifteen rows suit the lowest dialog tested: at height 19 no filler is added and the
    // four closing rows make 19. At height 44, 25 filler rows bring the count to 40 before the
    // same four.
    std::vector<std::string> rows = {
        "╔═[■]═════════════ Open a File ═════════════════╗",
        "║                                               ║",
        "║  Name                                         ║",
        "║   *.*                        ▐↓▌    Open   ▄  ║",
        "║                                   ▀▀▀▀▀▀▀▀▀▀  ║",
        "║  Files                                        ║",
        "║   ../           │               ▲  Cancel  ▄  ║",
        "║   LISTS         │               ■ ▀▀▀▀▀▀▀▀▀▀  ║",
        "║   DOCS/         │               ▒             ║",
        "║   lists/        │               ▒             ║",
        "║   a-very-long-li│               ▒             ║",
        "║   empty.lst     │               ▒             ║",
        "║   LIST.TXT      │               ▒             ║",
        "║   NODES.ZIP     │               ▒             ║",
        "║   [/]           │               ▒             ║",
    };
    // The list runs from row 6 to row height - 4; the bar's arrow ends it.
    while (static_cast<int>(rows.size()) < height - 4)
        rows.push_back("║                 │               ▒             ║");
    rows.push_back("║                 │               ▼             ║");
    rows.push_back("║                                               ║");
    rows.push_back("║ ..               Directory Mar  1, 2024 12:30 ║");
    rows.push_back("╚═══════════════════════════════════════════════╝");
    return rows;
}

TEST_F(OpenLayoutTest, AsHighAsTheDesktopLessFourOn25And50Rows) {
    struct Case {
        int screenRows, dialogRows, listRows, top;
    };
    // The desktop is the screen less the menu bar and the status line.
    const Case cases[] = {{25, 19, 10, 3}, {50, 44, 35, 3}};
    // Two rows go to the menu bar and status line and four more are left free, so 25 gives 19 and
    // 50 gives 44. The list takes the dialog's height less 9: 10 and 35 rows. Column 15 and row 3
    // are where a dialog 49 wide sits when centred on the desktop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screenRows);
        DialogHarness h(80, c.screenRows);
        TOpenFileDialog d(work + "/*.*", "Open a File", "~N~ame", fdOpenButton, 100);
        EXPECT_EQ(d.size, (TPoint{49, c.dialogRows}));
        EXPECT_EQ(d.fileList->size.y, c.listRows);
        EXPECT_EQ(d.fileList->GetBounds(), TRect(3, 6, 34, c.dialogRows - 3));
        EXPECT_EQ(d.infoPane->GetBounds(), TRect(1, c.dialogRows - 2, 48, c.dialogRows - 1));
        bool shown = false;
        // ExecView returns only when the dialog has closed, so the screen check is registered
        // beforehand and runs while the dialog is up. The shown flag catches a callback that never
        // ran, whose expectations would otherwise be skipped silently.
        h.AtIdle([&] {
            shown = true;
            EXPECT_TRUE(ScreenMatches(h.Term(), DialogRows(c.dialogRows), 15, c.top)) << ScreenDump(h.Term());
        });
        h.Program().deskTop->ExecView(&d);
        EXPECT_TRUE(shown);
    }
}

TEST_F(OpenLayoutTest, ButtonsByOptionThreeRowsApartHelpSendsContextHelp) {
    DialogHarness h(80, 25);
    TOpenFileDialog d(work, "Open a File", "~N~ame",
                      fdOKButton | fdOpenButton | fdReplaceButton | fdClearButton | fdHelpButton, 100);
    // Buttons are compared in the order ForEach visits them, so their order counts as well as
    // their places. Tops go 3, 6, 9 and so on to 18. Cancel appears without an option asking for
    // it, and Open and OK send the same command.
    std::vector<std::tuple<std::string, TRect, uint16_t>> buttons;
    d.ForEach([&](TView* v) {
        if (auto* b = dynamic_cast<TButton*>(v)) buttons.emplace_back(b->title, b->GetBounds(), b->command);
    });
    const std::vector<std::tuple<std::string, TRect, uint16_t>> expected = {
        {"~O~pen", TRect(35, 3, 46, 5), cmFileOpen},        {"O~K~", TRect(35, 6, 46, 8), cmFileOpen},
        {"~R~eplace", TRect(35, 9, 46, 11), cmFileReplace}, {"~C~lear", TRect(35, 12, 46, 14), cmFileClear},
        {"Cancel", TRect(35, 15, 46, 17), cmCancel},        {"Help", TRect(35, 18, 46, 20), cmContextHelp},
    };
    EXPECT_EQ(buttons, expected);
}

// Entry colours on screen: the list's own background (black on cyan),
// the entry's foreground; the focused row of the active list keeps its
// background too.
TEST_F(OpenLayoutTest, EntriesDrawnInTheirColoursOnTheRowsBackground) {
    DialogHarness h(80, 25);
    TOpenFileDialog d(work + "/*.*", "Open a File", "~N~ame", fdOpenButton, 100);
    struct Row {
        const char* text;
        uint8_t attr;
    };
    // The high half of an attribute is the background and the low half the foreground: NODES.ZIP
    // has 0x3E, background 3 with the 14 from its HIGHLIGHT line.
    const Row rows[] = {
        {"../", 0x3A},      {"LISTS", 0x35},          {"DOCS/", 0x3A},
        {"lists/", 0x3A},   {"a-very-long-li", 0x3B}, {"empty.lst", 0x3B},
        {"LIST.TXT", 0x3B}, {"NODES.ZIP", 0x3E},      {"[/]", 0x35},
    };
    uint8_t focusedUp = 0, focusedBackground = 0;
    h.AtIdle([&] {
        // The dialog starts at column 15, row 3 and the list at 3, 6 inside it, so the first entry
        // is on row 9; its text begins one cell in, at column 19.
        for (int i = 0; i < 9; ++i) {
            SCOPED_TRACE(rows[i].text);
            EXPECT_EQ(h.Term().Text(19, 9 + i, static_cast<int>(std::strlen(rows[i].text))), rows[i].text);
            EXPECT_TRUE(AttrsMatch(h.Term(), 9 + i, 19, {rows[i].attr, rows[i].attr}));
        }
        // Selected only after the loop, because the active list draws its focused row, here "../",
        // on another background than the table expects. Flush brings the change to the terminal
        // before the attribute is read.
        d.fileList->Select();
        h.Program().Flush();
        focusedUp = h.Term().Attr(19, 9);
        focusedBackground = d.fileList->MapColor(3);
    });
    h.Program().deskTop->ExecView(&d);
    // The background comes from the list's own colour for a focused row; 0x0A is the foreground
    // "../" also has in the unfocused table.
    EXPECT_EQ(focusedUp, (focusedBackground & 0xF0) | 0x0A);
}

TEST_F(OpenLayoutTest, MarkersInTheFirstAndLastCellOfTheColumn) {
    DialogHarness h(80, 25);
    TOpenFileDialog d(work + "/*.*", "Open a File", "~N~ame", fdOpenButton, 100);
    ShowMarkers = true;
    std::string row;
    h.AtIdle([&] {
        d.fileList->Select();
        h.Program().Flush();
        // Sixteen cells from the list's left edge: cell 0 holds the first marker, the text starts
        // at cell 1, cell 14 is the last of the column, and cell 15 is the divider.
        row = h.Term().Text(18, 9, 16);
    });
    h.Program().deskTop->ExecView(&d);
    // ShowMarkers is global, so it is cleared before the ASSERT below, which may leave the test
    // early and let later tests draw markers.
    ShowMarkers = false;
    ASSERT_EQ(row.size(), 16u);
    EXPECT_EQ(static_cast<uint8_t>(row[0]), SpecialChars[0]);
    EXPECT_EQ(row.substr(1, 3), "../");
    EXPECT_EQ(static_cast<uint8_t>(row[14]), SpecialChars[1]);
}

}  // namespace
}  // namespace nivra::test
