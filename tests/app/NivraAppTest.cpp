#include "app/NivraApp.h"

#include <gtest/gtest.h>

#include <random>

#include "AppFixture.h"
#include "app/AppPalette.h"
#include "config/Commands.h"
#include "config/KeyTable.h"
#include "filelist/AreaTemplate.h"
#include "ftn/FtnAddress.h"
#include "nodelist/Nodelist.h"
#include "nodelist/NodelistSettings.h"
#include "platform/Profile.h"
#include "process/ChildHost.h"
#include "support/CommandLine.h"
#include "support/GoldenScreen.h"
#include "tui/core/Keys.h"
#include "tui/views/Desktop.h"
#include "tui/views/Program.h"
#include "tui/views/View.h"

namespace nivra::apptest {
namespace {

TEST_F(AppFixture, IdleDisablesWhatNeedsAViewerOrAFreq) {
    TNivraApp& app = Start();
    app.Idle();
    for (uint16_t cmd : {cmFindText, cmSearchAgain, cmSearchBack, cmSetFrom, cmSetCPS, cmFileInfo, cmSetTo,
                         cmGoToLine, cmAreaList, cmPrevArea, cmNextArea, uint16_t(cmTile),
                         uint16_t(cmCascade), cmFreqRemove, cmFreqEdit, cmFreqCreate, cmFreqDelete}) {
        EXPECT_FALSE(TView::CommandEnabled(cmd)) << cmd;
    }
    for (uint16_t cmd :
         {uint16_t(cmQuit), uint16_t(cmFileOpen), cmFreqList, cmFreqManual, cmAbout, cmReadConfig})
        EXPECT_TRUE(TView::CommandEnabled(cmd)) << cmd;
}

TEST_F(AppFixture, StartsWithDefaultsWithoutConfiguration) {
    TNivraApp& app = Start();
    EXPECT_EQ(app.HelpFile, "NIVRA.HLP");
    EXPECT_EQ(app.DefaultDir, "");
    ASSERT_TRUE(app.MainKeys && app.GlobalKeys);
    EXPECT_EQ(app.MainKeys->Count(), 11u);
    EXPECT_EQ(app.GlobalKeys->Count(), 5u);
    EXPECT_EQ(app.GetPalette()->Data(), MakeAppPalette(AppPaletteKind::Color).Data());
    EXPECT_EQ(SpecialChars[0], 16);
    EXPECT_EQ(SpecialChars[1], 17);
    EXPECT_EQ(SpecialChars[2], '>');
    EXPECT_EQ(SpecialChars[3], '<');
}

TEST_F(AppFixture, BadConfigurationFilesStartWithDefaults) {
    std::mt19937 rng(7);
    std::string garbage;
    for (int i = 0; i < 50000; ++i) garbage.push_back(static_cast<char>(rng() & 0xFF));
    std::string many;
    for (int i = 0; i < 10000; ++i) many += "[S" + std::to_string(i) + "]\nKEY MAIN F2 ABOUT\n";
    many += "[KEYS]\nKEY MAIN F2 ABOUT\n";  // beyond the section limit: not read
    const std::string cases[] = {
        garbage,
        many,
        "[KEYS]\nKEY MAIN \"F2 ABOUT\n[DIRECTORY]\nDEFAULTDIR \"unbalanced\n{ [INTERFACE]\nMENUCOLORS 1\n",
        std::string(100000, '['),
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 20));
        WriteConfig(text);
        TNivraApp& app = Start();
        EXPECT_EQ(app.MainKeys->Count(), 11u);
        EXPECT_EQ(app.GlobalKeys->Count(), 5u);
        app_.reset();
    }
}

// Files that open but fail to read (a failing disk; /proc/self/mem fails
// with EIO) count as unreadable: the program starts without them.
TEST_F(AppFixture, UnreadableFilesStartWithoutThem) {
    WriteConfig("[DIRECTORY]\nAREATPL /proc/self/mem\nMSGFILE /proc/self/mem\nHELPFILE /proc/self/mem\n");
    EXPECT_NO_THROW(Start());
    EXPECT_EQ(AreaTemplates(), nullptr);
    EXPECT_EQ(Message(20), ":))");
    app_.reset();
    test::StartWith({"/C/proc/self/mem"});
    EXPECT_NO_THROW(Start());
    EXPECT_EQ(app_->MainKeys->Count(), 11u);
}

TEST_F(AppFixture, ReadConfigOrderAndRereading) {
    ASSERT_TRUE(dir_.Write("my.msg", std::string(19, '\n') + "\"~S~mile\"\n"));  // line 20
    WriteConfig("[DIRECTORY]\nDEFAULTDIR /lists/*.txt\nHELPFILE other.hlp\nMSGFILE " + dir_.File("my.msg") +
                "\n[INTERFACE]\nWINCOLORS $1F\n[KEYS]\nKEY MAIN F2 ABOUT\nKEY MAIN F3 EXIT\nKEY GLOBAL F4 "
                "READCONFIG\n");
    TNivraApp& app = Start();
    EXPECT_EQ(app.DefaultDir, "/lists/*.txt");
    EXPECT_EQ(app.HelpFile, "other.hlp");
    EXPECT_EQ(Message(20), "~S~mile");  // MSGFILE was read...
    // ...after the menu bar was built, which then takes its texts.
    app.Flush();
    EXPECT_EQ(term_->RowText(0).rfind("  Smile  File", 0), 0u) << term_->RowText(0);
    EXPECT_EQ(app.MainKeys->Lookup(kbF2), cmAbout);
    EXPECT_EQ(app.MainKeys->Lookup(kbF3), cmFileOpen);  // the default came first
    EXPECT_EQ(app.GlobalKeys->Lookup(kbF4), cmReadConfig);
    EXPECT_EQ((*app.GetPalette())[8], 0x1F);

    // Re-reading adds new bindings, keeps the first ones, keeps colours
    // whose key is gone, and keeps DefaultDir when the key is gone.
    WriteConfig("[KEYS]\nKEY MAIN F2 EXIT\nKEY MAIN F8 FREQLIST\n");
    TEvent e = TEvent::Command(cmReadConfig);
    app.HandleEvent(e);
    EXPECT_EQ(e.what, evNothing);
    EXPECT_EQ(app.MainKeys->Lookup(kbF2), cmAbout);
    EXPECT_EQ(app.MainKeys->Lookup(kbF8), cmFreqList);
    EXPECT_EQ((*app.GetPalette())[8], 0x1F);
    EXPECT_EQ(app.DefaultDir, "/lists/*.txt");
    EXPECT_EQ(Message(20), "~S~mile");
}

TEST_F(AppFixture, RereadingRepaintsInTheNewColours) {
    TNivraApp& app = Start();
    app.Flush();
    EXPECT_EQ(term_->Attr(0, 0), 0x70);
    WriteConfig("[INTERFACE]\nMENUCOLORS $71 $2F\n");  // entry 2: the menu bar's normal text
    TEvent e = TEvent::Command(cmReadConfig);
    app.HandleEvent(e);
    app.Flush();
    EXPECT_EQ(term_->Attr(0, 0), 0x2F);
}

// A nodelist named with letters cp866 lacks that cannot be read is named
// in them, its end kept when the path is longer than a row of the box.
TEST_F(AppFixture, NodelistThatCannotBeReadIsNamedInItsOwnLetters) {
    for (const std::string& dir : {std::string("M\u00e5l"), std::string(60, 'd') + "/M\u00e5l"}) {
        SCOPED_TRACE(dir);
        app_.reset();
        WriteConfig("[DIRECTORY]\nNODELIST " + dir_.File(dir + "/NODELIST.123") + "\n");
        TNivraApp& app = Start();
        ProgramNodelist().Lookup(FtnAddress{2, 5020, 1, 0});
        ASSERT_TRUE(ProgramNodelist().WaitReady(5000));
        bool shown = false, named = false;
        term_->SetEmptyQueueHook([&] {
            if (!term_->Contains("The nodelist cannot be read:")) return;
            shown = true;
            for (int y = 0; y < term_->Rows(); ++y)
                named = named || term_->RowUtf8(y).find("M\u00e5l/NODELIST.123:") != std::string::npos;
            term_->PushKey(kbEnter);
        });
        app.Idle();
        term_->SetEmptyQueueHook({});
        EXPECT_TRUE(shown);
        EXPECT_TRUE(named);
    }
}

TEST_F(AppFixture, OpenFileNames) {
    ASSERT_TRUE(dir_.Write("lists/BBS.TXT", "x"));
    const std::string lists = dir_.File("lists");
    TNivraApp& app = Start();

    // A plain name opens without a dialog.
    EXPECT_EQ(app.OpenFile("BBS.TXT"), "*.*");
    EXPECT_TRUE(dialogs_.empty());
    ASSERT_EQ(windows_.size(), 1u);
    EXPECT_EQ(windows_[0], "BBS.TXT");

    // A directory, with or without its trailing separator, opens the dialog
    // on DIR/*.*; cancelling keeps the name as given.
    struct Case {
        std::string name;
        std::string wildcard;
    };
    const Case cases[] = {
        {lists + "\\", lists + "/*.*"},
        {lists, lists + "/*.*"},
        {lists + "/*.lst", lists + "/*.lst"},
        {"", "*.*"},
        {"C:", "C:*.*"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs_.clear();
        app.OpenFile(c.name);
        ASSERT_FALSE(dialogs_.empty());
        EXPECT_EQ(dialogs_.back(), c.wildcard);
    }

    // A file chosen in the dialog opens; the result is its directory and
    // the mask the dialog was run on.
    windows_.clear();
    dialogAnswers_ = {lists + "/BBS.TXT"};
    EXPECT_EQ(app.OpenFile(lists + "/*.txt"), lists + "/*.txt");
    ASSERT_EQ(windows_.size(), 1u);
    EXPECT_EQ(windows_[0], lists + "/BBS.TXT");

    // Long paths are ordinary here: the whole name reaches the window.
    const std::string deep = "lists/" + std::string(100, 'd') + "/BBS.TXT";
    ASSERT_TRUE(dir_.Write(deep, "x"));
    windows_.clear();
    dialogs_.clear();
    app.OpenFile(dir_.File(deep));
    EXPECT_TRUE(dialogs_.empty());
    ASSERT_EQ(windows_.size(), 1u);
    EXPECT_EQ(windows_[0], dir_.File(deep));
}

// A packed list named on the command line that gives nothing (its listing
// fails, the operator leaves its chooser) brings up the dialog on its
// directory, never on the archive's name taken for a mask.
TEST_F(AppFixture, PackedListThatGivesNothingOpensTheDialogOnItsDirectory) {
    ASSERT_TRUE(dir_.Write("lists/multi.zip", "PK"));
    WriteConfig("[ARCHIVER]\nEXT .ZIP\nLIST \"exit 3\"\n");
    TNivraApp& app = Start();
    app.OpenCommandLine({dir_.File("lists/multi.zip")});
    ASSERT_EQ(dialogs_.size(), 1u);
    EXPECT_EQ(dialogs_[0], dir_.File("lists") + "/*.*");
    EXPECT_TRUE(windows_.empty());
}

TEST_F(AppFixture, CommandLineLists) {
    TNivraApp& app = Start();
    app.OpenCommandLine({"/D", "ONE.TXT", "/Cx.cfg", "TWO.TXT"});
    EXPECT_EQ(windows_, (std::vector<std::string>{"ONE.TXT", "TWO.TXT"}));
    EXPECT_TRUE(dialogs_.empty());

    // No list named: the dialog on DefaultDir at once.
    app.DefaultDir = dir_.Path();
    app.OpenCommandLine({"/D"});
    ASSERT_EQ(dialogs_.size(), 1u);
    EXPECT_EQ(dialogs_[0], dir_.Path() + "/*.*");
    EXPECT_EQ(app.DefaultDir, dir_.Path());  // cancelled: as it was
}

TEST_F(AppFixture, KeyTablesApplyWhereTheySay) {
    WriteConfig("[KEYS]\nKEY GLOBAL F2 ABOUT\n");
    TNivraApp& app = Start();
    // GLOBAL in GetEvent.
    term_->PushKey(kbF2);
    TEvent e;
    app.GetEvent(e);
    EXPECT_EQ(e.what, evCommand);
    EXPECT_EQ(e.message.command, cmAbout);
    // MAIN in HandleEvent: F3 becomes the open command, which the
    // application answers (the dialog is asked for).
    TEvent key = TEvent::Key(kbF3);
    app.HandleEvent(key);
    EXPECT_EQ(key.what, evNothing);
    EXPECT_EQ(dialogs_.size(), 1u);
}

TEST_F(AppFixture, ContextHelpWithoutHelpFileShowsTheError) {
    TNivraApp& app = Start();
    std::vector<std::string> shot;
    term_->SetEmptyQueueHook([&] {
        if (shot.empty()) shot = term_->ScreenUtf8();
    });
    term_->PushKey(kbF1);
    TEvent e;
    app.GetEvent(e);
    EXPECT_EQ(e.what, evNothing);
    std::string all;
    for (const std::string& row : shot) all += row + "\n";
    EXPECT_NE(all.find("Error reading help file"), std::string::npos) << all;
}

TEST_F(AppFixture, GlobalKeysWorkInsideDialogsMainKeysDoNot) {
    Start();
    term_->PushKey(kbF3);  // MAIN: open a list - not inside the about box
    term_->PushKey(kbF1);  // GLOBAL: context help - also inside it
    std::string all;
    for (const std::string& row : ScreenDuring(cmAbout)) all += row + "\n";
    EXPECT_NE(all.find("Error reading help file"), std::string::npos) << all;
    EXPECT_NE(all.find(" About "), std::string::npos) << all;  // the box underneath
    EXPECT_TRUE(dialogs_.empty());
}

// Children run while the application is up get its screen: suspended
// around the DOS build's child, an output window for a piped one; once it
// has ended they run on the bare terminal again.
TEST_F(AppFixture, TheApplicationLendsItsScreenToChildrenWhileItRuns) {
    Start();
    TChildHost* host = ChildHost();
    ASSERT_NE(host, nullptr);
    host->SuspendScreen();
    EXPECT_TRUE(term_->Suspended());
    host->ResumeScreen();
    EXPECT_FALSE(term_->Suspended());
    EXPECT_EQ(term_->SuspendCount(), 1);
    const size_t views = TProgram::deskTop->Subviews().size();
    {
        std::unique_ptr<TChildOutputView> out = host->ShowOutput();
        ASSERT_NE(out, nullptr);
        out->Add("PIPED-LINE");
        out->Paint();
        EXPECT_TRUE(term_->Contains("PIPED-LINE"));
        EXPECT_EQ(TProgram::deskTop->Subviews().size(), views + 1);
    }
    EXPECT_EQ(TProgram::deskTop->Subviews().size(), views);
    EXPECT_FALSE(host->EndAsked());
    app_.reset();
    EXPECT_EQ(ChildHost(), nullptr);
}

}  // namespace
}  // namespace nivra::apptest
