// The application's screens as golden rows: the menu bar, the open menu,
// the about box, and the free bottom row.
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "config/Commands.h"
#include "support/GoldenScreen.h"
#include "tui/core/Keys.h"

namespace nivra::apptest {
namespace {

const std::string kBar = "  :))  File  Freq  Area  Search  Windows  F1 Help";

TEST_F(AppFixture, MenuBarAndFreeBottomRow) {
    TNivraApp& app = Start();
    app.Flush();
    // The freq manager holds the row's rightmost ten columns.
    EXPECT_TRUE(
        test::ScreenMatches(*term_, {kBar + std::string(70 - kBar.size(), ' ') + "0 Freqs   "}, 0, 0));
    // Hot letters in the menu's shortcut colour, the rest in its normal one.
    EXPECT_TRUE(test::AttrsMatch(*term_, 0, 6, {0x70, 0x74, 0x70, 0x70, 0x70}));
    // No standard status line: the desktop stops above the bottom row,
    // which the viewer status view takes.
    std::string desk;
    for (int i = 0; i < 80; ++i) desk += "░";
    EXPECT_EQ(term_->RowUtf8(23), desk);
    EXPECT_NE(term_->RowText(24).find("No file loaded"), std::string::npos) << term_->RowText(24);
}

// A message file named relatively, beside the configuration: its texts
// reach the menu bar and the status row built before it was read.
TEST_F(AppFixture, MessageFileBesideTheConfigurationRetitlesTheScreen) {
    std::string lines(25, '\n');
    lines += "\"~D~atei\"\n" + std::string(28, '\n') + "\"Keine Liste\"\n";
    ASSERT_TRUE(dir_.Write("de.msg", lines));
    WriteConfig("[DIRECTORY]\nMSGFILE de.msg\n");
    TNivraApp& app = Start();
    app.Flush();
    EXPECT_EQ(Message(26), "~D~atei");
    EXPECT_EQ(term_->RowText(0).rfind("  :))  Datei  Freq  Area", 0), 0u) << term_->RowText(0);
    EXPECT_NE(term_->RowText(24).find("Keine Liste"), std::string::npos) << term_->RowText(24);
}

TEST_F(AppFixture, OpenMenuGolden) {
    TNivraApp& app = Start();
    app.Idle();  // no viewer: the viewer's items are disabled
    bool checked = false;
    term_->SetEmptyQueueHook([&] {
        if (checked) return;
        checked = true;
        EXPECT_TRUE(test::ScreenMatches(*term_, {
                                                    kBar,
                                                    "┌─────────────────┐░",
                                                    "│  About          │░",
                                                    "│  Filelist info  │░",
                                                    "│  Node info      │░",
                                                    "├─────────────────┤░",
                                                    "│  CPS            │░",
                                                    "│  To:            │░",
                                                    "│  From:          │░",
                                                    "└─────────────────┘░",
                                                }));
        const TPalette& p = *app.GetPalette();
        EXPECT_TRUE(test::AttrsMatch(*term_, 2, 2, {p[5], p[7], p[5]}));  // About: selected, hot letter
        EXPECT_TRUE(test::AttrsMatch(*term_, 3, 3, {p[3], p[3]}));        // Filelist info: disabled
    });
    term_->PushKey(kbF10);  // F10 selects the bar, Down drops the first menu
    term_->PushKey(kbDown);
    for (int i = 0; i < 5 && app.RunOnce(); ++i) {
    }
    EXPECT_TRUE(checked);
}

TEST_F(AppFixture, AboutBoxGolden) {
    Start();
    const std::vector<std::string> shot = ScreenDuring(cmAbout);
    ASSERT_EQ(shot.size(), 25u);
    const std::vector<std::string> box = {
        "╔═[■]═══════════ About ════════════════╗", "║                                      ║",
        "║       Nivra/2 v 1.20.6 Alpha.        ║", "║                                      ║",
        "║    A program for generation freqs    ║", "║                                      ║",
        "║        (c) the Nivra authors         ║", "║                                      ║",
        "║                                      ║", "║                                      ║",
        "║                 OK    ▄              ║", "║               ▀▀▀▀▀▀▀▀▀              ║",
        "╚══════════════════════════════════════╝",
    };
    for (std::size_t i = 0; i < box.size(); ++i) {
        SCOPED_TRACE(i);
        std::string shade;
        for (int x = 0; x < 20; ++x) shade += "░";
        EXPECT_EQ(shot[6 + i], shade + box[i] + shade);
    }
}

}  // namespace
}  // namespace nivra::apptest
