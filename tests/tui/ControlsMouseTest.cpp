// Controls under the mouse, through the program's event loop.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlsFixture.h"
#include "support/GoldenScreen.h"
#include "tui/controls/Button.h"
#include "tui/controls/CheckBoxes.h"
#include "tui/controls/InputLine.h"
#include "tui/controls/RadioButtons.h"
#include "tui/core/Commands.h"
#include "tui/stddlg/Dialog.h"
#include "tui/views/Desktop.h"

namespace nivra {
namespace {

using Action = TermInput::MouseAction;

// Dialog at desktop (10, 3), that is screen (10, 4): a line, radio buttons,
// check boxes and a button.
class ControlsMouseTest : public test::ControlsFixture {
protected:
    // Insert hands each control's ownership to the dialog and returns a raw pointer, so line,
    // radio, checks and button stay valid only as long as dialog does. The dialog itself is not
    // inserted anywhere here; each test runs it through ExecView.
    void SetUp() override {
        ControlsFixture::SetUp();
        dialog = std::make_unique<TDialog>(TRect(10, 3, 50, 15), "Mouse");
        line = dialog->Insert(std::make_unique<TInputLine>(TRect(2, 2, 22, 3), 40));
        radio = dialog->Insert(
            std::make_unique<TRadioButtons>(TRect(2, 4, 20, 6), std::vector<std::string>{"~O~ne", "~T~wo"}));
        checks = dialog->Insert(std::make_unique<TCheckBoxes>(TRect(22, 4, 38, 6),
                                                              std::vector<std::string>{"~A~lpha", "~B~eta"}));
        button = dialog->Insert(std::make_unique<TButton>(TRect(2, 8, 14, 10), "~G~o", cmYes, bfNormal));
        line->SetText("hello world");
    }
    // Screen cell of a point local to the dialog.
    static TPoint At(int x, int y) { return {10 + x, 4 + y}; }
    // Only queues the two events; nothing is handled until ExecView runs the loop. The release
    // carries no button bits, hence the 0.
    void Click(TPoint p, bool doubleClick = false) {
        term->PushMouse(Action::Down, p.x, p.y, mbLeftButton, doubleClick);
        term->PushMouse(Action::Up, p.x, p.y, 0);
    }
    // Esc goes in behind whatever the test has queued. If nothing before it closed the dialog,
    // ExecView ends with cmCancel, so a result of cmYes proves that the button was pressed. Calls
    // to Click must therefore come before Run.
    uint16_t Run() {
        term->PushKey(kbEsc);
        return TProgram::deskTop->ExecView(dialog.get());
    }

    std::unique_ptr<TDialog> dialog;
    TInputLine* line = nullptr;
    TRadioButtons* radio = nullptr;
    TCheckBoxes* checks = nullptr;
    TButton* button = nullptr;
};

TEST_F(ControlsMouseTest, ClickOnButtonPressesItButNotOnItsShadow) {
    // The button covers columns 2 to 13 of the dialog, so column 13 is its last one.
    Click(At(13, 8));  // the shadow column
    Click(At(3, 8));
    EXPECT_EQ(Run(), cmYes);
}

TEST_F(ControlsMouseTest, ReleaseOutsideTheButtonDoesNotPress) {
    term->PushMouse(Action::Down, At(3, 8).x, At(3, 8).y, mbLeftButton);
    // Column 30 is well past the button's last column, 13, and the left button is still down. The
    // release there must give no cmYes, which leaves the Esc from Run to end the dialog with
    // cmCancel.
    term->PushMouse(Action::Move, At(30, 8).x, At(30, 8).y, mbLeftButton);
    term->PushMouse(Action::Up, At(30, 8).x, At(30, 8).y, 0);
    EXPECT_EQ(Run(), cmCancel);
}

TEST_F(ControlsMouseTest, PressedButtonLooksPressed) {
    // Each time the input runs dry the screen is checked and the next step
    // of the click is pushed.
    int step = 0;
    std::vector<std::string> up, held;
    const TPoint face = At(2, 8);
    auto rows = [&] {
        return std::vector<std::string>{term->Text(face.x, face.y, 12), term->Text(face.x, face.y + 1, 12)};
    };
    // The hook captures step, up and held by reference, so they have to outlive ExecView. Step 0
    // sees the button at rest and pushes the press; step 1 sees it held and pushes the release,
    // which ends the dialog with cmYes. No Esc is queued here, unlike in Run.
    term->SetEmptyQueueHook([&] {
        if (step == 0) {
            up = rows();
            term->PushMouse(Action::Down, At(3, 8).x, At(3, 8).y, mbLeftButton);
        } else if (step == 1) {
            held = rows();
            term->PushMouse(Action::Up, At(3, 8).x, At(3, 8).y, 0);
        }
        ++step;
    });
    EXPECT_EQ(TProgram::deskTop->ExecView(dialog.get()), cmYes);
    EXPECT_EQ(up,
              (std::vector<std::string>{"    Go     \xDC", " \xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF"}));
    // Held down, the face moves one column right, so "Go" starts at cell 5 instead of 4, and both
    // parts of the shadow go blank.
    EXPECT_EQ(held, (std::vector<std::string>{"     Go     ", "            "}));
}

TEST_F(ControlsMouseTest, ClustersTakeClicksOnTheirItems) {
    Click(At(4, 5));   // radio "Two"
    Click(At(25, 5));  // check "Beta"
    Click(At(25, 4));  // check "Alpha"
    Click(At(25, 4));  // and off again
    Run();
    // Radio buttons store the index of the chosen item, so "Two" is 1. Check boxes store one bit
    // per item: "Beta" sets bit 1, and "Alpha" sets and then clears bit 0, which leaves 2.
    EXPECT_EQ(radio->value, 1u);
    EXPECT_EQ(checks->value, 2u);
    EXPECT_EQ(dialog->Current(), checks);
}

TEST_F(ControlsMouseTest, InputLineDragSelectsAndDoubleClickSelectsAll) {
    // The text starts in column 3 of the dialog (the line's column 1).
    term->PushMouse(Action::Down, At(3, 2).x, At(3, 2).y, mbLeftButton);
    // Column 3 is text position 0, so column 8 is position 5 and the drag covers "hello".
    term->PushMouse(Action::Move, At(8, 2).x, At(8, 2).y, mbLeftButton);
    term->PushMouse(Action::Up, At(8, 2).x, At(8, 2).y, 0);
    int step = 0;
    // The first time the queue runs dry the whole drag has been handled, so its selection can be
    // checked before the double click replaces it. The second time, all 11 characters of "hello
    // world" are selected.
    term->SetEmptyQueueHook([&] {
        if (step == 0) {
            EXPECT_EQ(line->SelStart(), 0);
            EXPECT_EQ(line->SelEnd(), 5);
            EXPECT_EQ(line->CurPos(), 5);
            Click(At(12, 2), true);
        } else if (step == 1) {
            EXPECT_EQ(line->SelStart(), 0);
            EXPECT_EQ(line->SelEnd(), 11);
        }
        ++step;
    });
    TProgram::deskTop->ExecView(dialog.get());
    // Shows that both branches of the hook ran; without it, their checks could be skipped
    // unnoticed.
    EXPECT_GE(step, 2);
}

TEST_F(ControlsMouseTest, HoldingTheButtonOnAnArrowScrolls) {
    // 18 cells of text in a 20-cell line; 30 characters.
    line->SetText("abcdefghijklmnopqrstuvwxyz0123");
    // The line covers columns 2 to 21 of the dialog, and the arrow sits in the last of them.
    const TPoint right = At(2 + 19, 2);
    // Home brings the start of the text into view, so that the press in column 5 lands on position
    // 5 - 3 = 2, the fixed end of the selection.
    term->PushKey(kbHome);
    term->PushMouse(Action::Down, At(5, 2).x, At(5, 2).y, mbLeftButton);
    term->PushMouse(Action::Move, right.x, right.y, mbLeftButton);
    // The view has 12 positions to scroll, from 0 to 30 - 18. Twenty repeats are more than that
    // takes at one position each, so the test also covers stopping at the end of the text.
    for (int i = 0; i < 20; ++i) term->PushMouse(Action::Auto, right.x, right.y, mbLeftButton);
    term->PushMouse(Action::Up, right.x, right.y, 0);
    int step = 0;
    term->SetEmptyQueueHook([&] {
        if (step++ == 0) {
            EXPECT_EQ(line->CurPos(), 30);
            EXPECT_EQ(line->FirstPos(), 12);
            EXPECT_EQ(line->SelStart(), 2);
        }
    });
    TProgram::deskTop->ExecView(dialog.get());
    EXPECT_GE(step, 1);
}

}  // namespace
}  // namespace nivra
