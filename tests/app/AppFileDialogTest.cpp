// The application and the program's file dialogs: their settings read at
// start and on every re-reading, and F3 running the program's dialog.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppFixture.h"
#include "config/Commands.h"
#include "dialogs/QuickDirs.h"

namespace nivra::apptest {
namespace {

// Leaves the dialogs' settings as a fresh program has them.
class AppFileDialogTest : public AppFixture {
protected:
    void TearDown() override {
        AppFixture::TearDown();
        ReadQuickDirs();
    }
};

TEST_F(AppFileDialogTest, FileDialogSettingsReadAtStartAndOnRereading) {
    WriteConfig("[DIRECTORY]\nSHORT LISTS /fido/lists\n[INTERFACE]\nHIGHDIR 3\nHIGHSHORT 12\n");
    Start();
    ASSERT_EQ(QuickDirs().size(), 2u);
    EXPECT_EQ(QuickDirs()[1].label, "LISTS");
    EXPECT_EQ(HighDirColor(), 3);
    EXPECT_EQ(HighShortColor(), 12);

    WriteConfig("[DIRECTORY]\nSHORT IN /fido/in\n");
    TEvent e = TEvent::Command(cmReadConfig);
    app_->HandleEvent(e);
    ASSERT_EQ(QuickDirs().size(), 2u);
    EXPECT_EQ(QuickDirs()[1].label, "IN");
    EXPECT_EQ(HighDirColor(), 10);
    EXPECT_EQ(HighShortColor(), 5);
}

TEST_F(AppFileDialogTest, OpenCommandRunsTheProgramsDialog) {
    WriteConfig("[DIRECTORY]\nSHORT BOARDS /fido/boards\nDEFAULTDIR " + dir_.Path() + "/*.*\n");
    ASSERT_TRUE(dir_.Write("LIST.TXT", "list\n"));
    opening_.openDialog = RunOpenDialog;
    Start();
    const std::vector<std::string> shot = ScreenDuring(cmFileOpen);
    std::string screen;
    for (const std::string& row : shot) screen += row + "\n";
    // 19 rows on the 23-row desktop, from row 3 to row 21.
    ASSERT_GE(shot.size(), 23u);
    EXPECT_NE(shot[3].find("Open a File"), std::string::npos) << screen;
    EXPECT_NE(shot[21].find("╚"), std::string::npos) << screen;
    EXPECT_NE(screen.find("BOARDS"), std::string::npos) << screen;
    EXPECT_NE(screen.find("LIST.TXT"), std::string::npos) << screen;
    EXPECT_NE(screen.find("[/]"), std::string::npos) << screen;
    EXPECT_TRUE(windows_.empty());  // the dry queue cancelled it
}

}  // namespace
}  // namespace nivra::apptest
