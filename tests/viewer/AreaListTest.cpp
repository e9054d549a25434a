// The "Fileareas" dialog: its height rule, its layout, and picking an area
// by keys starting from the preselected one.

#include <gtest/gtest.h>

#include "DialogsHarness.h"
#include "config/Config.h"
#include "filelist/AreaCollection.h"
#include "support/CommandLine.h"
#include "tui/core/Commands.h"
#include "tui/stddlg/Dialog.h"
#include "tui/views/Desktop.h"
#include "tui/views/ScrollBar.h"
#include "viewer/AreaList.h"

namespace nivra {
namespace {

// Checks the area picker from its pure height function up to the running dialog. Each test builds
// a numbered collection here and hands it to a viewer or a dialog, which is then read directly or
// driven by scripted keys and clicks. The chosen area travels as a single zero-based int32_t in
// the data record, both for preselecting and for reading the result. Scripts must be queued before
// ExecView, which returns only when the dialog has closed.
TAreaCollection Areas(int count) {
    TAreaCollection areas;
    for (int i = 0; i < count; ++i) {
        TAreaRec a;
        a.Name = "Area " + std::to_string(i + 1);
        a.FirstLine = 10 * i;
        areas.Insert(a);
    }
    return areas;
}

TEST(AreaListTest, HeightRule) {
    // The expected heights follow areas + 6 with a minimum of 14. A result that reaches the
    // desktop height becomes the desktop less two, but not below 5: 16 areas give 22 on 23 rows,
    // 17 would give 23 and so get 21, and a desktop of 4 gives 5.
    const struct {
        int areas;
        int desktop;
        int height;
    } cases[] = {
        {0, 23, 14},  {7, 23, 14},   {8, 23, 14},              // up to 14 rows: the fixed size
        {9, 23, 15},  {16, 23, 22},                            // grown to hold every area
        {17, 23, 21}, {500, 23, 21},                           // capped at the desktop less two
        {9, 48, 15},  {41, 48, 47},  {42, 48, 46}, {3, 4, 5},  // a tiny desktop still shows a row
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.areas) + " areas, desktop " + std::to_string(c.desktop));
        EXPECT_EQ(AreaListDialogHeight(c.areas, c.desktop), c.height);
    }
}

TEST(AreaListTest, ViewerTextsAndData) {
    TAreaCollection areas = Areas(3);
    TAreaListViewer viewer(TRect(0, 0, 46, 5), 1, nullptr, &areas);
    EXPECT_EQ(viewer.Range, 3);
    // Items count from zero and names from one, so item 1 is "Area 2".
    EXPECT_EQ(viewer.GetText(1, 40), "Area 2");
    EXPECT_EQ(viewer.GetText(1, 3), "Are");
    // Item 3 is one past the end and gives an empty text rather than a fault.
    EXPECT_EQ(viewer.GetText(3, 40), "");
    const struct {
        int32_t in;
        // An index outside the list is clamped to the nearest end: 7 becomes 2 and -4 becomes 0.
        int32_t out;
    } cases[] = {{2, 2}, {0, 0}, {7, 2}, {-4, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        size_t pos = 0;
        viewer.SetData(TDataRecord{c.in}, pos);
        // SetData moves the position past the one value it consumed, so that the next view in a
        // group reads its own value.
        EXPECT_EQ(pos, 1u);
        TDataRecord rec;
        viewer.GetData(rec);
        ASSERT_EQ(rec.size(), 1u);
        EXPECT_EQ(std::any_cast<int32_t>(rec[0]), c.out);
    }
}

TEST(AreaListTest, TracesInDebugMode) {
    TAreaCollection areas = Areas(2);
    // Debug mode has to be on before the viewer is built, because the constructor's own trace is
    // among the expected lines.
    test::StartWith({"/D"});
    ::testing::internal::CaptureStdout();
    {
        TAreaListViewer viewer(TRect(0, 0, 46, 5), 1, nullptr, &areas);
        viewer.GetText(1, 44);
        size_t pos = 0;
        viewer.SetData(TDataRecord{int32_t{1}}, pos);
        TDataRecord rec;
        viewer.GetData(rec);
    }
    const std::string out = ::testing::internal::GetCapturedStdout();
    // The command line is state shared by the whole test program; resetting it keeps later tests
    // from tracing.
    test::StartWith({});
    for (const char* line : {
             "FileArea/TAreaListViewer.Init : AreaList=",
             "FileArea/TAreaListViewer.Init :         ^.Count=2\n",
             "FileArea/TAreaListViewer.GetText : Item=1 MaxLen=44\n",
             "FileArea/TAreaListViewer.GetText : Got \"Area 2\"\n",
             "FileArea/TAreaListViewer.SetData : Request to focus 1\n",
             "FileArea/TAreaListViewer.GetData : Got 1\n",
         }) {
        // Each line is searched for on its own, so the order of the trace is not checked. The
        // first one stops at "AreaList=" because the value after it is not compared.
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    }
}

TEST(AreaListTest, DialogLayoutFollowsTheAreaCount) {
    test::DialogHarness h;  // desktop rows 1..23
    TAreaCollection areas = Areas(12);
    auto dialog = CreateAreaListDialog(areas);
    // 12 areas + 6 gives 18 rows, which is below the 23 of the desktop.
    EXPECT_EQ(dialog->size, (TPoint{70, 18}));
    ASSERT_EQ(dialog->Subviews().size() >= 4, true);
    auto* viewer = dynamic_cast<TAreaListViewer*>(dialog->Current());
    ASSERT_NE(viewer, nullptr);  // the list has the focus first
    // The list takes the dialog height less four, here 14 rows, so the minimum height of 5 leaves
    // one row. The scroll bar sits in column 50, directly at the list's exclusive right edge.
    EXPECT_EQ(viewer->GetBounds(), TRect(4, 2, 50, 16));
    ASSERT_NE(viewer->vScrollBar, nullptr);
    EXPECT_EQ(viewer->vScrollBar->GetBounds(), TRect(50, 2, 51, 16));
}

TEST(AreaListTest, PicksAnAreaByKeysFromThePreselectedOne) {
    test::DialogHarness h;
    TAreaCollection areas = Areas(3);
    auto dialog = CreateAreaListDialog(areas);
    // Preselects "Area 2"; the single Down then moves to index 2, which is what the record must
    // hold after Enter.
    dialog->SetDataRecord({int32_t{1}});
    h.AtIdle([&] {
        EXPECT_TRUE(h.Term().Contains("Fileareas"));
        EXPECT_TRUE(h.Term().Contains("Area 3"));
        h.Keys({kbDown, kbEnter});
    });
    EXPECT_EQ(TProgram::deskTop->ExecView(dialog.get()), cmOK);
    TDataRecord rec = dialog->DataRecord();
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(std::any_cast<int32_t>(rec[0]), 2);
}

// A double click picks the area under the pointer, as in the address
// pick list; a single click only moves the focus.
TEST(AreaListTest, DoubleClickPicksTheArea) {
    for (bool doubleClick : {true, false}) {
        SCOPED_TRACE(doubleClick ? "double click" : "single click");
        test::DialogHarness h;
        TAreaCollection areas = Areas(3);
        auto dialog = CreateAreaListDialog(areas);
        auto* viewer = dynamic_cast<TAreaListViewer*>(dialog->Current());
        ASSERT_NE(viewer, nullptr);
        h.AtIdle([&] {
            // Row 2 of the list shows item 2 while the list is not scrolled. The position is
            // worked out in the callback, when the dialog is already on the desktop and its screen
            // place is known.
            const TPoint at = viewer->MakeGlobal({1, 2});  // "Area 3"
            using Action = TermInput::MouseAction;
            h.Term().PushMouse(Action::Down, at.x, at.y, mbLeftButton, false);
            h.Term().PushMouse(Action::Up, at.x, at.y, 0, false);
            if (doubleClick) {
                h.Term().PushMouse(Action::Down, at.x, at.y, mbLeftButton, true);
                h.Term().PushMouse(Action::Up, at.x, at.y, 0, true);
            }
        });
        // The single click script has nothing that confirms, so the run ends in cmCancel, yet the
        // record still shows the moved focus.
        EXPECT_EQ(TProgram::deskTop->ExecView(dialog.get()), doubleClick ? cmOK : cmCancel);
        TDataRecord rec = dialog->DataRecord();
        ASSERT_EQ(rec.size(), 1u);
        EXPECT_EQ(std::any_cast<int32_t>(rec[0]), 2);
    }
}

TEST(AreaListTest, EscapeCancels) {
    test::DialogHarness h;
    TAreaCollection areas = Areas(3);
    auto dialog = CreateAreaListDialog(areas);
    h.Keys({kbDown, kbEsc});
    EXPECT_EQ(TProgram::deskTop->ExecView(dialog.get()), cmCancel);
}

}  // namespace
}  // namespace nivra
