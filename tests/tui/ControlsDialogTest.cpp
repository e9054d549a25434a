// A dialog with a mix of controls: Tab order, hot keys, clusters, the
// default button and the data record.

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "ControlsFixture.h"
#include "support/GoldenScreen.h"
#include "tui/controls/Button.h"
#include "tui/controls/CheckBoxes.h"
#include "tui/controls/History.h"
#include "tui/controls/HistoryList.h"
#include "tui/controls/InputLine.h"
#include "tui/controls/Label.h"
#include "tui/controls/RadioButtons.h"
#include "tui/core/Commands.h"
#include "tui/stddlg/Dialog.h"
#include "tui/views/Desktop.h"

namespace nivra {
namespace {

using test::ControlsFixture;
using test::SendKey;

// The search dialog's arrangement: text, two radio clusters, two check box
// clusters and two buttons.
struct SearchDialog {
    TDialog* dialog;
    TInputLine* text;
    TLabel* label;
    TRadioButtons* direction;
    TRadioButtons* scope;
    TCheckBoxes* where;
    TCheckBoxes* options;
    TButton* ok;
    TButton* cancel;
};

std::unique_ptr<TDialog> BuildSearchDialog(SearchDialog& s) {
    auto d = std::make_unique<TDialog>(TRect(15, 4, 65, 19), "Search");
    s.dialog = d.get();
    s.text = d->Insert(std::make_unique<TInputLine>(TRect(12, 2, 42, 3), 80));
    s.label = d->Insert(std::make_unique<TLabel>(TRect(3, 2, 11, 3), "~S~tring", s.text));
    d->Insert(std::make_unique<THistory>(TRect(42, 2, 45, 3), s.text, 101));
    s.direction = d->Insert(std::make_unique<TRadioButtons>(
        TRect(4, 5, 23, 7), std::vector<std::string>{"~B~ackward", "Forwar~d~"}));
    s.scope = d->Insert(std::make_unique<TRadioButtons>(
        TRect(26, 5, 45, 7), std::vector<std::string>{"Entire s~c~ope", "~F~rom cursor"}));
    s.where = d->Insert(
        std::make_unique<TCheckBoxes>(TRect(4, 8, 23, 10), std::vector<std::string>{"F~i~les", "Co~m~ment"}));
    s.options = d->Insert(std::make_unique<TCheckBoxes>(
        TRect(26, 8, 45, 9), std::vector<std::string>{"C~a~se sensitive", "All fileareas"}));
    s.ok = d->Insert(std::make_unique<TButton>(TRect(4, 11, 25, 13), "~O~k", cmOK, bfDefault));
    s.cancel = d->Insert(std::make_unique<TButton>(TRect(26, 11, 45, 13), "Cancel", cmCancel, bfNormal));
    return d;
}

class ControlsDialogTest : public ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        ClearHistory();
        owned = BuildSearchDialog(s);
    }
    void TearDown() override {
        owned.reset();
        ClearHistory();
        ControlsFixture::TearDown();
    }
    // Puts the dialog on the desktop without running it.
    void Show() { TProgram::deskTop->Insert(std::move(owned)); }
    uint16_t Run() { return TProgram::deskTop->ExecView(s.dialog); }

    SearchDialog s{};
    std::unique_ptr<TDialog> owned;
};

TEST_F(ControlsDialogTest, TabVisitsSelectableControlsInInsertionOrder) {
    Show();
    const std::vector<TView*> order = {s.text,    s.direction, s.scope,  s.where,
                                       s.options, s.ok,        s.cancel, s.text};
    EXPECT_EQ(s.dialog->Current(), s.text);
    for (std::size_t i = 1; i < order.size(); ++i) {
        SendKey(*s.dialog, kbTab);
        EXPECT_EQ(s.dialog->Current(), order[i]) << "after Tab " << i;
    }
    for (std::size_t i = order.size() - 1; i-- > 0;) {
        SendKey(*s.dialog, kbShiftTab);
        EXPECT_EQ(s.dialog->Current(), order[i]) << "Shift+Tab back to " << i;
    }
    EXPECT_TRUE(s.text->GetState(sfFocused));
}

TEST_F(ControlsDialogTest, HotKeysFocusAndPressControls) {
    Show();
    // Alt+letter works from an input line; the plain letter is typed there.
    SendKey(*s.dialog, 'd');
    EXPECT_EQ(s.text->Text(), "d");
    SendKey(*s.dialog, kbAltD);
    EXPECT_EQ(s.dialog->Current(), s.direction);
    EXPECT_EQ(s.direction->value, 1u);
    // From a cluster the plain letter of another cluster's item works.
    SendKey(*s.dialog, 'f');
    EXPECT_EQ(s.dialog->Current(), s.scope);
    EXPECT_EQ(s.scope->value, 1u);
    SendKey(*s.dialog, 'i');
    EXPECT_EQ(s.dialog->Current(), s.where);
    EXPECT_EQ(s.where->value, 1u);
    SendKey(*s.dialog, 'i');
    EXPECT_EQ(s.where->value, 0u);
    // The label's letter focuses its input line and highlights the label.
    SendKey(*s.dialog, kbAltS);
    EXPECT_EQ(s.dialog->Current(), s.text);
    EXPECT_TRUE(s.label->light);
    SendKey(*s.dialog, kbTab);
    EXPECT_FALSE(s.label->light);
}

TEST_F(ControlsDialogTest, ClusterArrowsSpaceAndDisabledItems) {
    Show();
    s.direction->Focus();
    SendKey(*s.dialog, kbDown);
    EXPECT_EQ(s.direction->value, 1u);  // radio buttons follow the cursor
    SendKey(*s.dialog, kbDown);
    EXPECT_EQ(s.direction->value, 0u);  // and wrap
    s.where->Focus();
    SendKey(*s.dialog, kbDown);
    EXPECT_EQ(s.where->value, 0u);  // check boxes do not
    SendKey(*s.dialog, ' ');
    EXPECT_EQ(s.where->value, 2u);
    s.where->SetButtonState(0x1, false);
    SendKey(*s.dialog, kbUp);
    EXPECT_EQ(s.where->sel, 1);  // the disabled first item is skipped
    SendKey(*s.dialog, kbAltI);
    EXPECT_EQ(s.where->value, 2u);  // and its hot key does nothing
}

TEST_F(ControlsDialogTest, ColoursFollowTheFocus) {
    // Dialog at (15, 4) of the desktop, screen (15, 5).
    Show();
    program->Flush();
    // Label " ~S~tring" at (3, 2): highlighted while its line is focused.
    EXPECT_TRUE(test::AttrsMatch(*term, 7, 18, {0x7F, 0x7E, 0x7F}));
    // Default button "~O~k" at (4, 11), not focused: default colour.
    EXPECT_EQ(term->Attr(19, 16), 0x2B);
    SendKey(*s.dialog, kbTab);
    program->Flush();
    EXPECT_TRUE(test::AttrsMatch(*term, 7, 18, {0x70, 0x7E, 0x70}));
    // The focused cluster item " ( ) ~B~ackward" at (4, 5), then the other.
    EXPECT_TRUE(test::AttrsMatch(*term, 10, 19, {0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3E, 0x3F}));
    EXPECT_EQ(term->Attr(19, 11), 0x30);
    EXPECT_EQ(term->Text(19, 10, 13), " (\x07) Backward");
}

TEST_F(ControlsDialogTest, ClusterColumnsFollowTheWidestItem) {
    // Eighteen attribute boxes in three columns of six.
    std::vector<std::string> names;
    for (const char* n :
         {"Pvt", "Crash", "Rcvd", "Sent", "FileAtt", "Transit", "Orphan", "Kill/Sent", "Local", "Hold",
          "Reserved", "FileReq", "RetRecReq", "IsRetRec", "AuditReq", "FileUpd", "Dir", "Imm"}) {
        names.push_back(n);
    }
    TCheckBoxes attrs(TRect(0, 0, 42, 6), names);
    EXPECT_EQ(attrs.ItemOrigin(5), (TPoint{0, 5}));
    EXPECT_EQ(attrs.ItemOrigin(6), (TPoint{13, 0}));   // widest "FileAtt": 7 + box 5 + 1
    EXPECT_EQ(attrs.ItemOrigin(12), (TPoint{28, 0}));  // widest "Kill/Sent": 13 + 15
    EXPECT_EQ(attrs.FindSel({16, 1}), 7);
    EXPECT_EQ(attrs.FindSel({41, 5}), 17);

    // One row, two items: the second lies beyond the width and is not drawn.
    Show();
    s.options->value = 3;
    program->Flush();
    const TPoint at = s.options->MakeGlobal({0, 0});
    EXPECT_EQ(term->Text(at.x, at.y, 19), " [X] Case sensitive");
    EXPECT_EQ(term->Text(at.x + 19, at.y, 2), "  ");
}

TEST_F(ControlsDialogTest, DataRecordInControlOrder) {
    // What the viewer keeps: 16-bit numbers in the DOS build, 32-bit in the
    // other; both load.
    TDataRecord in{std::string("OS/2 - Rulez"), uint16_t(1), int32_t(1), uint16_t(3), uint32_t(0)};
    s.dialog->SetDataRecord(in);
    EXPECT_EQ(s.text->Text(), "OS/2 - Rulez");
    EXPECT_EQ(s.direction->sel, 1);
    EXPECT_EQ(s.where->value, 3u);
    s.where->Press(0);
    const TDataRecord out = s.dialog->DataRecord();
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(std::any_cast<std::string>(out[0]), "OS/2 - Rulez");
    EXPECT_EQ(std::any_cast<uint32_t>(out[1]), 1u);
    EXPECT_EQ(std::any_cast<uint32_t>(out[3]), 2u);
    EXPECT_EQ(std::any_cast<uint32_t>(out[4]), 0u);
}

TEST_F(ControlsDialogTest, EnterPressesTheDefaultOrTheFocusedButton) {
    struct Case {
        const char* name;
        std::vector<uint16_t> keys;
        uint16_t result;
    };
    const Case cases[] = {
        {"Enter in the input line", {kbEnter}, cmOK},
        {"Enter on a cluster", {kbTab, kbEnter}, cmOK},
        {"Esc", {kbEsc}, cmCancel},
        {"a focused button takes Enter", {kbShiftTab, kbEnter}, cmCancel},
        {"default returns when the focus leaves", {kbShiftTab, kbTab, kbEnter}, cmOK},
        {"space on the focused button", {kbShiftTab, kbShiftTab, ' '}, cmOK},
        {"the button's hot key", {kbAltO}, cmOK},
        {"Esc ends even after typing", {'a', 'b', kbEsc}, cmCancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SearchDialog fresh{};
        std::unique_ptr<TDialog> d = BuildSearchDialog(fresh);
        Keys(c.keys);
        term->PushKey(kbEsc);  // ends the run should the keys not
        EXPECT_EQ(TProgram::deskTop->ExecView(d.get()), c.result);
        while (term->Pending() > 0) {
            TermInput drop;
            term->Read(drop, 0);
        }
    }
}

TEST_F(ControlsDialogTest, CyrillicHotLettersMatchInEitherCase) {
    // Hot letters И (label), С and Ю (cluster), Д (button); typed in
    // lower case, as the keyboard gives them, from the cluster.
    auto d = std::make_unique<TDialog>(TRect(10, 3, 50, 14), "Cyr");
    auto* line = d->Insert(std::make_unique<TInputLine>(TRect(10, 2, 30, 3), 20));
    d->Insert(std::make_unique<TLabel>(TRect(2, 2, 9, 3), "~\x88~\xac\xef", line));
    auto* side = d->Insert(std::make_unique<TRadioButtons>(
        TRect(2, 4, 20, 6), std::vector<std::string>{"~\x91~\xa5\xa2\xa5\xe0", "~\x9e~\xa3"}));
    d->Insert(std::make_unique<TButton>(TRect(2, 7, 12, 9), "~\x84~\xa0", cmYes, bfNormal));
    side->Select();
    Keys({0xEE, 0xA4});  // ю, then д
    EXPECT_EQ(TProgram::deskTop->ExecView(d.get()), cmYes);
    EXPECT_EQ(side->value, 1u);
    Keys({0xA8, kbEsc});  // и
    EXPECT_EQ(TProgram::deskTop->ExecView(d.get()), cmCancel);
    EXPECT_EQ(d->Current(), line);
}

TEST_F(ControlsDialogTest, DefaultButtonLookFollowsTheFocus) {
    Show();
    EXPECT_TRUE(s.ok->IsDefaultNow());
    s.cancel->Focus();
    EXPECT_FALSE(s.ok->IsDefaultNow());
    EXPECT_TRUE(s.cancel->IsDefaultNow());
    s.text->Focus();
    EXPECT_TRUE(s.ok->IsDefaultNow());
    EXPECT_FALSE(s.cancel->IsDefaultNow());
}

TEST_F(ControlsDialogTest, BroadcastButtonTellsItsOwnerInsteadOfEndingTheDialog) {
    auto* tell =
        s.dialog->Insert(std::make_unique<TButton>(TRect(4, 13, 14, 15), "~T~ell", 700, bfBroadcast));
    // A view of the dialog that answers the broadcast; the dialog goes on.
    bool heard = false;
    struct Listener : TView {
        bool* heard;
        explicit Listener(bool* h) : TView(TRect(0, 0, 0, 0)), heard(h) { eventMask |= evBroadcast; }
        void HandleEvent(TEvent& e) override {
            if (e.what == evBroadcast && e.message.command == 700 && e.message.infoPtr != nullptr) {
                *heard = true;
                ClearEvent(e);
            }
        }
    };
    s.dialog->Insert(std::make_unique<Listener>(&heard));
    Keys({kbAltT, kbEsc});
    EXPECT_EQ(Run(), cmCancel);
    EXPECT_TRUE(heard);
    EXPECT_EQ(tell->command, 700);
}

TEST_F(ControlsDialogTest, DisabledCommandDisablesItsButton) {
    constexpr uint16_t kCommand = 240;  // one of the codes that can be disabled
    auto* go = s.dialog->Insert(std::make_unique<TButton>(TRect(4, 13, 14, 15), "~G~o", kCommand, bfNormal));
    Show();
    TView::DisableCommand(kCommand);
    message(s.dialog, evBroadcast, cmCommandSetChanged);
    EXPECT_TRUE(go->GetState(sfDisabled));
    TEvent e = TEvent::Key(kbAltG);
    s.dialog->HandleEvent(e);
    EXPECT_EQ(e.what, evKeyDown);  // a disabled button gets no keys
    TView::EnableCommand(kCommand);
    message(s.dialog, evBroadcast, cmCommandSetChanged);
    EXPECT_FALSE(go->GetState(sfDisabled));
}

TEST_F(ControlsDialogTest, HistoryRecordsOnLeavingAndRecallsThroughTheWindow) {
    // First text, left by Tab: recorded. Second text typed; Down opens the
    // window with the second (newest) on top and the first focused; Enter
    // takes it; Enter again closes the dialog with it.
    Type("first");
    Keys({kbTab, kbShiftTab});
    Type("second");
    Keys({kbDown, kbEnter, kbEnter});
    EXPECT_EQ(Run(), cmOK);
    EXPECT_EQ(s.text->Text(), "first");
    ASSERT_EQ(HistoryCount(101), 2);
    EXPECT_EQ(HistoryStr(101, 0), "first");  // recorded again when OK closed
    EXPECT_EQ(HistoryStr(101, 1), "second");
}

// A line that takes characters cp866 lacks: "må" recorded with its å,
// shown so in the window, and taken back with it.
TEST_F(ControlsDialogTest, HistoryKeepsTheCharactersCp866LacksAsTyped) {
    s.text->TakeWide(true);
    Type("m");
    term->PushWide(U'\u00e5');
    Keys({kbTab, kbShiftTab});
    Type("x");
    Keys({kbDown});
    std::string shown;
    term->SetEmptyQueueHook([&] {
        if (!shown.empty()) return;
        shown = term->RowUtf8(7) + "|" + term->RowUtf8(8);
        Keys({kbEnter, kbEnter});
    });
    EXPECT_EQ(Run(), cmOK);
    EXPECT_NE(shown.find(" m\u00e5 "), std::string::npos) << shown;
    EXPECT_EQ(s.text->Text(), "ma");
    EXPECT_EQ(s.text->Wide(), (std::vector<std::pair<int, char32_t>>{{1, U'\u00e5'}}));
}

TEST_F(ControlsDialogTest, HistoryWindowShowsTheListAndEscKeepsTheText) {
    HistoryAdd(101, "older");
    Type("mine");
    term->PushKey(kbDown);
    std::vector<std::string> shown;
    term->SetEmptyQueueHook([&] {
        if (!shown.empty()) return;
        // The window opens over the line: dialog (15, 4) on desktop row 1,
        // the line at (12, 2); the window starts one column left of it and
        // the list one column inside the window.
        shown = {term->Text(27, 7, 8), term->Text(27, 8, 8)};
        Keys({kbEsc, kbEnter});
    });
    EXPECT_EQ(Run(), cmOK);
    EXPECT_EQ(s.text->Text(), "mine");
    EXPECT_EQ(shown, (std::vector<std::string>{" mine   ", " older  "}));
}

TEST_F(ControlsDialogTest, HistoryButtonOpensOnAClickAndAClickOutsideCancels) {
    using Action = TermInput::MouseAction;
    HistoryAdd(101, "older");
    HistoryAdd(101, "newest");
    // The button at (42, 2) of the dialog, screen (57, 7).
    term->PushClick(58, 7);
    int step = 0;
    bool windowShown = false;
    term->SetEmptyQueueHook([&] {
        if (step == 0) {
            windowShown = term->Contains(" older") && term->Contains(" newest");
            term->PushMouse(Action::Down, 1, 22, mbLeftButton);
            term->PushMouse(Action::Up, 1, 22, 0);
        } else if (step == 1) {
            windowShown = windowShown && !term->Contains(" older");
            term->PushKey(kbEsc);
        }
        ++step;
    });
    EXPECT_EQ(Run(), cmCancel);
    EXPECT_TRUE(windowShown);
    EXPECT_EQ(s.text->Text(), "");
}

}  // namespace
}  // namespace nivra
