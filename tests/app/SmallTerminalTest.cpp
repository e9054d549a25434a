// Small terminals: at the program's minimum size every fixed dialog shows
// whole (moved and shrunk where it must); below it the screen says the
// terminal is too small, and the program is back when the terminal grows.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "app/AboutBox.h"
#include "filelist/AreaCollection.h"
#include "tui/stddlg/ChDirDialog.h"
#include "tui/stddlg/MsgBox.h"
#include "tui/stddlg/StdDlg.h"
#include "tui/views/Desktop.h"
#include "viewer/AreaList.h"
#include "viewer/FileInfo.h"
#include "viewer/ViewerSearch.h"
#include "viewer/ViewerSettings.h"

namespace nivra::apptest {
namespace {

// The program's dialogs whose rectangles are fixed.
std::vector<std::pair<std::string, std::unique_ptr<TDialog>>> FixedDialogs(const TAreaCollection& areas) {
    // Each call builds a fresh set that the caller owns. The About box takes its rectangle from
    // the desktop, so an application must already be started when this runs.
    std::vector<std::pair<std::string, std::unique_ptr<TDialog>>> ds;
    ds.emplace_back("Search", CreateSearchDialog());
    ds.emplace_back("Fileareas", CreateAreaListDialog(areas));
    ds.emplace_back("Filelist info", CreateFileInfoDialog(TFileInfoData{}));
    ds.emplace_back("address", CreateAddressDialog("Set address To:", "~T~o:", TAddressKind::From, nullptr));
    ds.emplace_back("number", CreateNumberDialog("Go to line", "~L~ine", TRect(2, 2, 8, 3)));
    ds.emplace_back("About", MakeAboutBox(TProgram::deskTop->GetExtent()));
    ds.emplace_back("open file",
                    std::make_unique<TFileDialog>("*", "Open a File", "~N~ame", fdOpenButton, 1));
    ds.emplace_back("change dir", std::make_unique<TChDirDialog>(cdNormal, 0));
    ds.emplace_back("message box", MakeMessageBox(TRect(20, 7, 60, 16), "text", mfError | mfOKButton));
    ds.emplace_back("input box", MakeInputBox(TRect(10, 8, 70, 15), "Title", "~L~abel", "", 20, 0));
    return ds;
}

::testing::AssertionResult WholeOnTheDesktop(const TDialog& d) {
    // The b corner is exclusive: on a desktop 66 columns wide a dialog ending at b.x = 66 still
    // fits, and one ending at 67 fails.
    const TRect desk = TProgram::deskTop->GetExtent();
    TRect r = d.GetBounds();
    if (r.a.x < desk.a.x || r.a.y < desk.a.y || r.b.x > desk.b.x || r.b.y > desk.b.y)
        return ::testing::AssertionFailure()
               << "dialog at (" << r.a.x << "," << r.a.y << ")-(" << r.b.x << "," << r.b.y << ")";
    // Control bounds are relative to the dialog, so they are held against its size and not the
    // desktop's. This catches a dialog that was shrunk while its controls stayed where they were.
    for (const auto& p : d.Subviews()) {
        TRect c = p->GetBounds();
        if (c.b.x > d.size.x || c.b.y > d.size.y || c.a.x < 0 || c.a.y < 0)
            return ::testing::AssertionFailure() << "a control reaches past the dialog";
    }
    return ::testing::AssertionSuccess();
}

TEST_F(AppFixture, EveryFixedDialogFitsTheMinimumTerminal) {
    TAreaCollection areas;
    // The input box is built from column 10 to 70, so at 66 columns it passes only if it has been
    // moved or narrowed by the time it is checked.
    for (TPoint size :
         {TPoint{TNivraApp::kMinColumns, TNivraApp::kMinRows}, TPoint{80, 24}, TPoint{70, 30}}) {
        SCOPED_TRACE(std::to_string(size.x) + " x " + std::to_string(size.y));
        Start(size.x, size.y);
        ASSERT_FALSE(app_->ScreenTooSmall());
        for (auto& [name, d] : FixedDialogs(areas)) {
            SCOPED_TRACE(name);
            // The plain pointer is taken first because the move into the desktop leaves d empty.
            // It is valid only until Destroy, which also clears the desktop for the next dialog.
            TDialog* dialog = d.get();
            TProgram::deskTop->Insert(std::move(d));
            EXPECT_TRUE(WholeOnTheDesktop(*dialog));
            TProgram::deskTop->Destroy(dialog);
        }
        app_.reset();
    }
}

TEST_F(AppFixture, BelowTheMinimumTheScreenSaysTheTerminalIsTooSmall) {
    // Rows too few, both too few, then each dimension one short of its minimum, and last the exact
    // minimum, which must be accepted.
    const struct {
        int cols, rows;
        bool tooSmall;
    } cases[] = {
        {80, 12, true},
        {40, 12, true},
        {TNivraApp::kMinColumns - 1, 25, true},
        {80, TNivraApp::kMinRows - 1, true},
        {TNivraApp::kMinColumns, TNivraApp::kMinRows, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.cols) + " x " + std::to_string(c.rows));
        Start(c.cols, c.rows);
        app_->Flush();
        EXPECT_EQ(term_->Contains("The terminal is too small."), c.tooSmall);
        // The numbers are written out here, so a change to kMinColumns or kMinRows needs this text
        // changed too.
        EXPECT_EQ(term_->Contains("It needs 66 x 22"), c.tooSmall);
        // Growing the terminal brings the program back.
        term_->PushResize(80, 25);
        // Only a resize is queued, no quit command, so the test depends on Run returning by itself
        // once that input is used up.
        app_->Run();
        app_->Flush();
        EXPECT_FALSE(term_->Contains("too small"));
        // A blank screen would also lack the message; finding the File menu in the top row shows
        // that the program has really been redrawn.
        EXPECT_TRUE(term_->RowText(0).find("File") != std::string::npos) << term_->RowText(0);
        app_.reset();
    }
}

}  // namespace
}  // namespace nivra::apptest
