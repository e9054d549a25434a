// The viewer's settings commands on a shown list: To and the window title,
// Go to line and CPS beyond 16 bits, file info, and To in DFS mode.

#include <gtest/gtest.h>

#include "DialogsHarness.h"
#include "filelist/AreaTemplate.h"
#include "filelist/ListStore.h"
#include "support/TempDir.h"
#include "tui/views/Desktop.h"
#include "viewer/FileListViewer.h"
#include "viewer/FileWindow.h"

namespace nivra {
namespace {

// Runs the viewer's commands on a list opened in a real file window, with the keys for each dialog
// queued before the command that blocks on it. Open writes the text to disk, gives the window to
// the desktop and returns its viewer. Results are then read from the viewer's settings and focus
// or from the window title; what a dialog shows has to be captured in an AtIdle step, while it is
// still open.
class ViewerDialogsTest : public ::testing::Test {
protected:
    // Opens `text` as BIG.LST in a file window on the desktop.
    TFileListViewer* Open(const std::string& text) {
        EXPECT_TRUE(dir_.Write("BIG.LST", text));
        auto window = std::make_unique<TFileWindow>(dir_.File("BIG.LST"), false);
        // Taken before the move: the desktop owns the window afterwards and window_ only borrows
        // it.
        window_ = window.get();
        TProgram::deskTop->Insert(std::move(window));
        return window_->Viewer();
    }

    // The heading counts as a line, so BigList(10) has 9 files. Names repeat after 1000 entries.
    static std::string BigList(int lines) {
        std::string text = "Files of the board 2:5020/1\n";
        for (int i = 1; i < lines; ++i) text += "FILE" + std::to_string(i % 1000) + ".ZIP  1000 01-01-99 d\n";
        return text;
    }

    test::DialogHarness h_;
    test::TempDir dir_;
    TFileWindow* window_ = nullptr;
};

TEST_F(ViewerDialogsTest, SetToSetsTheTitleAlsoWhenCancelled) {
    TFileListViewer* v = Open(BigList(10));
    h_.Key(kbEsc);
    v->SetTo();
    EXPECT_EQ(window_->title, "BIG.LST \xCD\xCD> 0:0/0");
    EXPECT_EQ(FormatAddress(v->Settings.To), "0:0/0");

    h_.Key(kbEnter);  // the dialog opens on the list's board address
    v->SetTo();
    EXPECT_EQ(FormatAddress(v->Settings.To), "2:5020/1");
    EXPECT_EQ(v->Settings.To.Name, "SysOp");
    EXPECT_EQ(v->AddrIndex, 0);
    EXPECT_EQ(window_->title, "BIG.LST \xCD\xCD> 2:5020/1");
}

TEST_F(ViewerDialogsTest, GoToLineOnAListLongerThan32767Lines) {
    TFileListViewer* v = Open(BigList(40000));
    ASSERT_GE(v->Range, 40000);
    // Typed numbers count from 1 and Focused from 0, so 40000 gives 39999. Numbers below 1 land on
    // row 0, and those past the end on this last row.
    const int32_t last = v->Range - 1;
    const struct {
        const char* typed;
        int32_t focused;
    } cases[] = {
        {"32768", 32767}, {"40000", 39999}, {"0", 0}, {"-5", 0}, {"99999", last}, {"1", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        h_.Type(c.typed);
        h_.Key(kbEnter);
        v->GoToLine();
        EXPECT_EQ(v->Focused, c.focused);
    }
    v->FocusItem(35000);
    // Starts false and is checked after the call, so the test also fails if the step never runs.
    bool shown = false;
    h_.AtIdle([&] {
        shown = h_.Term().Contains("35001");  // the dialog counts from 1
        h_.Key(kbEsc);
    });
    v->GoToLine();
    EXPECT_TRUE(shown);
    EXPECT_EQ(v->Focused, 35000);
}

TEST_F(ViewerDialogsTest, SetCpsTakesValuesAbove32767) {
    TFileListViewer* v = Open(BigList(10));
    h_.Type("115200");
    h_.Key(kbEnter);
    v->SetCPS();
    EXPECT_EQ(v->Settings.CPS, 115200);
    h_.Type("77");
    h_.Key(kbEsc);
    v->SetCPS();
    EXPECT_EQ(v->Settings.CPS, 115200);
}

TEST_F(ViewerDialogsTest, FileInfoTotalsTheWholeList) {
    // One heading and 2048 files of 1000 bytes: 2048000 / 1024 gives the 2000 KBytes expected
    // below.
    TFileListViewer* v = Open(BigList(2049));
    std::vector<std::string> screen;
    h_.AtIdle([&] {
        screen = h_.Term().ScreenText();
        h_.Key(kbEnter);
    });
    v->FileInfo();
    auto has = [&](const std::string& text) {
        for (const std::string& row : screen)
            if (row.find(text) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("File name: BIG.LST"));
    EXPECT_TRUE(has("Total 2000 KBytes in 2048 files"));
    EXPECT_TRUE(has("Found 0 fileareas"));
    // No To was set, hence 0:0/0; the address in the list's heading appears as the AKA.
    EXPECT_TRUE(has("BBS address:  0:0/0"));
    EXPECT_TRUE(has("AKA:  2:5020/1"));
}

TEST_F(ViewerDialogsTest, ToInDfsModeGoesIntoTheFocusedArea) {
    // Set before Open, because the areas are expected as soon as the list is loaded.
    SetAreaTemplates(
        std::make_unique<TAreaTemplates>(ParseTemplates("[TEMPLATE board]\nArea: ~A\nBoard: ~Q\n[END]\n")));
    TFileListViewer* v = Open(
        "Area: Fido\nBoard: 2:5020/1\nFILE.ZIP  100 01-01-99 d\n"
        "Area: Other\nBoard: 2:5020/2\nFILE2.ZIP  100 01-01-99 d\n");
    ASSERT_EQ(v->List->Areas.Count(), 2);
    EXPECT_TRUE(v->DfsMode);
    // Row 5 is FILE2.ZIP: each area takes three rows, so this one lies in the second area, index
    // 1. The new address must reach that area and Settings.To, and leave area 0 alone.
    v->FocusItem(5);
    h_.Type("2:5020/77");
    h_.Key(kbEnter);
    v->AddressDialog("Set address To:", "~T~o:", v->Settings.To, TAddressKind::To);
    EXPECT_EQ(FormatAddress(v->List->Areas.At(1).Address), "2:5020/77");
    EXPECT_EQ(FormatAddress(v->List->Areas.At(0).Address), "2:5020/1");
    EXPECT_EQ(FormatAddress(v->Settings.To), "2:5020/77");
    // The templates are shared by the whole program; left in place, they would apply to lists
    // opened by later tests.
    SetAreaTemplates(nullptr);
}

}  // namespace
}  // namespace nivra
