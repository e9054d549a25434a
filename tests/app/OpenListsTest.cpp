// The application with real list windows: two lists on the command line,
// and the command enabling of Idle once a viewer answers.
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "config/Commands.h"
#include "tui/views/Desktop.h"
#include "viewer/FileListViewer.h"
#include "viewer/FileWindow.h"

namespace nivra::apptest {
namespace {

class OpenListsTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        opening_.listWindow = MakeListWindow;  // the real windows
        const std::string list = "BBS 2:5020/9999\nFILE.ZIP   10K 01-01-97  A file\n";
        ASSERT_TRUE(dir_.Write("ONE.TXT", list));
        ASSERT_TRUE(dir_.Write("TWO.TXT", list));
    }
};

TEST_F(OpenListsTest, TwoListsTwoWindowsTheSecondActive) {
    TNivraApp& app = Start();
    app.OpenCommandLine({dir_.File("ONE.TXT"), "/D", dir_.File("TWO.TXT")});
    int windows = 0;
    TProgram::deskTop->ForEach([&](TView* v) { windows += dynamic_cast<TFileWindow*>(v) != nullptr; });
    EXPECT_EQ(windows, 2);
    auto* current = dynamic_cast<TFileWindow*>(TProgram::deskTop->Current());
    ASSERT_NE(current, nullptr);
    ASSERT_NE(current->Viewer(), nullptr);
    EXPECT_EQ(current->Viewer()->ListName, "TWO.TXT");
    EXPECT_TRUE(dialogs_.empty());

    // With a viewer there, Idle leaves the viewer's commands alone.
    TView::EnableCommand(cmFindText);
    app.Idle();
    EXPECT_TRUE(TView::CommandEnabled(cmFindText));
    EXPECT_FALSE(TView::CommandEnabled(cmFreqCreate));  // still no freq
}

TEST_F(OpenListsTest, AListThatCannotBeReadLeavesNoWindow) {
    TNivraApp& app = Start();
    app.OpenCommandLine({dir_.File("MISSING.TXT"), dir_.File("ONE.TXT")});
    int windows = 0;
    TProgram::deskTop->ForEach([&](TView* v) { windows += dynamic_cast<TFileWindow*>(v) != nullptr; });
    EXPECT_EQ(windows, 1);
}

}  // namespace
}  // namespace nivra::apptest
