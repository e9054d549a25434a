// Message box and input box: layout on screen, buttons by flags, results.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlsFixture.h"
#include "platform/FileNameText.h"
#include "support/GoldenScreen.h"
#include "tui/controls/Button.h"
#include "tui/controls/History.h"
#include "tui/controls/HistoryList.h"
#include "tui/core/Commands.h"
#include "tui/stddlg/Dialog.h"
#include "tui/stddlg/MsgBox.h"
#include "tui/term/HeadlessTerminal.h"
#include "tui/views/Desktop.h"

namespace nivra {
namespace {

using test::ControlsFixture;

// Runs the standard message and input boxes on an in-memory terminal and checks their screens,
// button lists and answers. A box call returns when the box has closed, so tests queue the keys or
// install the empty-queue hook beforehand. The hook sees the screen while the box is still open,
// and with no key queued the box ends with cmCancel. Layout by flags is tested on dialogs that are
// built but not run. Input boxes share a history that outlives them, so it is cleared around their
// tests.
class MessageBoxTest : public ControlsFixture {};

TEST_F(MessageBoxTest, ErrorBoxWithOkGoldenScreen) {
    // Desktop rows 1-24 of an 80 x 25 screen: the 40 x 9 box stands at
    // columns 20-59, rows 8-16.
    bool checked = false;
    // Installed before MessageBox because that call blocks until the box closes. The guard limits
    // the comparison to the first call, when the box is sure to be on screen.
    term->SetEmptyQueueHook([&] {
        if (checked) return;
        checked = true;
        EXPECT_TRUE(test::ScreenMatches(*term,
                                        {
                                            "╔═[■]═══════════ Error ════════════════╗",
                                            "║                                      ║",
                                            "║            File not found            ║",
                                            "║                                      ║",
                                            "║                                      ║",
                                            "║                                      ║",
                                            "║                 OK    ▄              ║",
                                            "║               ▀▀▀▀▀▀▀▀▀              ║",
                                            "╚══════════════════════════════════════╝",
                                        },
                                        20, 8))
            << test::ScreenDump(*term);
        // The focused button face, its hot letter, its shadow.
        EXPECT_TRUE(
            test::AttrsMatch(*term, 14, 35, {0x2F, 0x2F, 0x2F, 0x2F, 0x2E, 0x2F, 0x2F, 0x2F, 0x2F, 0x70}));
        // Attr takes column then row, while AttrsMatch above takes row then column. The button
        // starts at box column 15, so its face runs from screen column 20 + 15 = 35 on row 8 + 6 =
        // 14, and its lower shadow starts one column right and one row down.
        EXPECT_EQ(term->Attr(36, 15), 0x70);
        EXPECT_EQ(term->Attr(33, 10), 0x70);  // the text
        EXPECT_EQ(term->Attr(20, 8), 0x7F);   // the active frame
    });
    // The leading \x03 centres the text: 14 letters leave 13 cells on both sides of the 40. The
    // literal is split because F is a hex digit, and "\x03F" would be read as the single character
    // 0x3F.
    EXPECT_EQ(MessageBox("\x03"
                         "File not found",
                         mfError | mfOKButton),
              cmCancel);
    // Without this the test would pass with none of the screen checks made, had the hook not run.
    EXPECT_TRUE(checked);
}

// Buttons are 10 wide with gaps of 2, and the row is centred in the 40 columns. Three take 34, so
// they start at (40 - 34) / 2 = 3, then 15 and 27; two take 22 and start at 9; one starts at 15.
TEST_F(MessageBoxTest, ButtonsByFlagsCentredInOrder) {
    struct Case {
        uint16_t flags;
        std::vector<std::string> titles;
        std::vector<int> xs;
        const char* title;
    };
    const Case cases[] = {
        {mfWarning | mfOKButton, {"O~K~"}, {15}, "Warning"},
        {mfInformation | mfOKCancel, {"O~K~", "Cancel"}, {9, 21}, "Information"},
        {mfConfirmation | mfYesNoCancel, {"~Y~es", "~N~o", "Cancel"}, {3, 15, 27}, "Confirm"},
        {mfError | mfYesButton | mfNoButton, {"~Y~es", "~N~o"}, {9, 21}, "Error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        std::unique_ptr<TDialog> d = MakeMessageBox(TRect(0, 0, 40, 9), "text", c.flags);
        EXPECT_EQ(d->title, c.title);
        std::vector<TButton*> buttons;
        // The checks by index below rely on ForEach visiting the buttons from left to right; the
        // cast drops the other views.
        d->ForEach([&](TView* v) {
            if (auto* b = dynamic_cast<TButton*>(v)) buttons.push_back(b);
        });
        // An ASSERT, since a different count would make the indexing below run past the end of a
        // vector.
        ASSERT_EQ(buttons.size(), c.titles.size());
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i]->title, c.titles[i]);
            EXPECT_EQ(buttons[i]->GetBounds(), TRect(c.xs[i], 6, c.xs[i] + 10, 8));
            // The default flag belongs to the first button alone, whichever command that button
            // gives.
            EXPECT_EQ((buttons[i]->flags & bfDefault) != 0, i == 0);
        }
    }
}

TEST_F(MessageBoxTest, AnswersByKey) {
    struct Case {
        const char* name;
        std::vector<uint16_t> keys;
        uint16_t result;
    };
    // Focus starts on Yes and moves through No to Cancel. Enter takes the focused button, not the
    // one with the default flag, so Tab then Enter gives cmNo.
    const Case cases[] = {
        {"Enter takes the first button", {kbEnter}, cmYes},
        {"plain hot letter", {'n'}, cmNo},
        {"Alt hot letter", {kbAltY}, cmYes},
        {"Tab then Enter", {kbTab, kbEnter}, cmNo},
        {"Right then Enter", {kbRight, kbEnter}, cmNo},
        {"Right twice then Enter", {kbRight, kbRight, kbEnter}, cmCancel},
        {"Right then Left then Enter", {kbRight, kbLeft, kbEnter}, cmYes},
        {"Left from the first wraps to the last", {kbLeft, kbEnter}, cmCancel},
        {"Esc", {kbEsc}, cmCancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Queued before the box runs. The last key of a case closes its box, so no key is left
        // over for the next one.
        Keys(c.keys);
        EXPECT_EQ(MessageBox("Create freq anyway ?", mfConfirmation | mfYesNoCancel), c.result);
    }
}

TEST_F(MessageBoxTest, FormattedMessage) {
    bool seen = false;
    // Once true the flag stays true, even if the hook runs again after the text has gone. The 27
    // letters fit on one row, so wrapping cannot split the string searched for.
    term->SetEmptyQueueHook([&] { seen = seen || term->Contains("Error reading file LIST.TXT"); });
    MessageBox(
        "\x03"
        "Error reading file %s",
        {std::string("LIST.TXT")}, mfError | mfOKButton);
    EXPECT_TRUE(seen);
}

// A file's name with letters cp866 lacks, as a formatted argument: its
// letters where the layout puts them, on a centred row and across a row
// the path fills to its last cell.
TEST_F(MessageBoxTest, NameInLettersCp866LacksGoldenScreen) {
    TShownText name;
    ShowFileName("/home/point/fido/M\u00e5l/lists/of/boss/\u00c5\u00c4\u00d6.lst", name);
    // Four letters need the wide form: one in the directory and three in the file name. If they
    // were converted otherwise, the screen below would prove nothing.
    ASSERT_EQ(name.wide.size(), 4u);
    bool checked = false;
    term->SetEmptyQueueHook([&] {
        if (checked) return;
        checked = true;
        EXPECT_TRUE(test::ShownMatches(*term,
                                       {
                                           "╔═[■]═══════════ Error ════════════════╗",
                                           "║                                      ║",
                                           "║                                      ║",
                                           "║            File not found:           ║",
                                           "║  /home/point/fido/Mål/lists/of/boss/ ║",
                                           "║                ÅÄÖ.lst               ║",
                                           "║                 OK    ▄              ║",
                                       },
                                       20, 8));
    });
    // The \r uses up one row, so the text starts on box row 3 instead of 2. The directory part is
    // 35 letters and fills columns 3-37, which pushes the 7-letter file name to a row of its own,
    // centred as well.
    MessageBox(
        "\r\x03"
        "File not found: %s",
        {name}, mfError | mfOKButton);
    EXPECT_TRUE(checked);
}

class InputBoxTest : public ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        ClearHistory();
    }
    // Undoes SetUp in reverse order, and runs after a failed ASSERT too, so entries do not reach
    // later tests.
    void TearDown() override {
        ClearHistory();
        ControlsFixture::TearDown();
    }
};

// Typing replaces the initial text instead of adding to it. Enter also stores the answer in
// history 100, while Esc gives back the initial text and drops what was typed.
TEST_F(InputBoxTest, EditedTextUnlessCancelled) {
    Type("new.lst");
    term->PushKey(kbEnter);
    TInputBoxResult r = InputBox("Open", "~N~ame", "old.lst", 20, 100);
    EXPECT_EQ(r.command, cmOK);
    EXPECT_EQ(r.text, "new.lst");
    EXPECT_EQ(HistoryStr(100, 0), "new.lst");

    Type("other");
    term->PushKey(kbEsc);
    r = InputBox("Open", "~N~ame", "old.lst", 20, 100);
    EXPECT_EQ(r.command, cmCancel);
    EXPECT_EQ(r.text, "old.lst");
}

TEST_F(InputBoxTest, LayoutWithAndWithoutHistory) {
    bool checked = false;
    // Compares one row, box row 2 on screen row 9 + 2 = 11, where the history arrow appears
    // because the id passed below is not 0.
    term->SetEmptyQueueHook([&] {
        if (checked) return;
        checked = true;
        // 60 x 7 centred on the desktop: columns 10-69, rows 9-15.
        EXPECT_TRUE(test::ScreenMatches(*term,
                                        {
                                            "║  Name  old.lst                                      ▐↓▌  ║",
                                        },
                                        10, 11))
            << test::ScreenDump(*term);
        EXPECT_TRUE(term->Contains(" OK "));
        EXPECT_TRUE(term->Contains("Cancel"));
    });
    InputBox("Open", "~N~ame", "old.lst", 20, 100);
    EXPECT_TRUE(checked);

    // History id 0 means no history, so the dialog must hold no THistory view. It is built without
    // being run.
    std::unique_ptr<TDialog> plain = MakeInputBox(TRect(0, 0, 60, 7), "T", "~N~ame", "", 20, 0);
    int histories = 0;
    plain->ForEach([&](TView* v) { histories += dynamic_cast<THistory*>(v) != nullptr; });
    EXPECT_EQ(histories, 0);
}

// Screens smaller than the boxes: everything is clipped, nothing is drawn
// outside the screen, and the boxes still answer Esc.
TEST(StandardBoxesOnSmallScreens, ClipAndStillRun) {
    // 80 x 25 holds both boxes; 40 columns match the message box but not the 60-column input box;
    // the rest cut both down, to a single cell at the end.
    const TPoint sizes[] = {{80, 25}, {40, 10}, {24, 6}, {8, 3}, {1, 1}};
    for (const TPoint& sz : sizes) {
        SCOPED_TRACE(std::to_string(sz.x) + "x" + std::to_string(sz.y));
        auto t = std::make_unique<HeadlessTerminal>(sz.x, sz.y);
        // The program takes ownership of the terminal, so this pointer is good only while the
        // program of this round lives.
        HeadlessTerminal* term = t.get();
        TProgram program(std::move(t));
        program.InitParts();
        program.SetEndWhenInputEnds(true);
        term->PushKey(kbEsc);
        EXPECT_EQ(MessageBox("\x03"
                             "A rather long message that has to wrap over rows",
                             mfError | mfOKButton),
                  cmCancel);
        // The first box used up its Esc, so the second needs its own.
        term->PushKey(kbEsc);
        EXPECT_EQ(InputBox("Title", "~L~abel", "text", 40, 7).command, cmCancel);
        EXPECT_GT(term->PresentCount(), 0);
    }
    // No fixture cleans up here, and the input boxes ran with history id 7.
    ClearHistory();
}

}  // namespace
}  // namespace nivra
