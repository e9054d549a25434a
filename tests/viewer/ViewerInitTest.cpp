// Building a viewer: [LIST] overrides by mask, the configured To address in
// the list's address list, DFS mode, the first idle cycle, and long lists.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "ViewerHarness.h"
#include "config/Commands.h"
#include "config/Config.h"
#include "filelist/CodePageGuess.h"
#include "ftn/FtnAddress.h"
#include "platform/Profile.h"
#include "support/CommandLine.h"

namespace nivra::test {
namespace {

class ViewerInit : public ::testing::Test {
protected:
    ScopedBuildProfile profile{BuildKind::Dos};
    ViewerHarness h;

    void TearDown() override { LoadConfigText(""); }

    // Reads the configuration text and the viewer's globals from it.
    void Configure(const std::string& text) {
        LoadConfigText(text);
        ReadViewerSettings();
    }
};

const char* const kPlain = "Just a list\nFILE.ZIP 1234 01-01-98 a file\n";

TEST_F(ViewerInit, FirstMatchingListSectionOverridesTheDefaults) {
    // A 200-character mask that matches nothing here.
    const std::string longMask = std::string(199, 'X') + "*";
    Configure(
        "[FREQ]\nCPS 2000\n"
        "[LIST]\nNAME " +
        longMask +
        "\nCPS 11\n"
        "[LIST]\nNAME OTHER.*\nCPS 22\n"
        "[LIST]\nNAME BBS*.TXT\nCPS 3300\nTO 2:5020/77\n"
        "[LIST]\nNAME BBS*\nCPS 44\n");
    TFileWindow* w = h.Open("BBSFILES.TXT", kPlain);
    ASSERT_NE(w, nullptr);
    TFileListViewer* v = w->Viewer();
    EXPECT_EQ(v->Settings.CPS, 3300);
    EXPECT_EQ(v->ListName, "BBSFILES.TXT");
    // The configured board address joins the list's own addresses.
    ASSERT_EQ(v->List->Addresses.Count(), 1);
    EXPECT_EQ(v->List->Addresses.At(0).Node, 77);

    // No section matches: the global defaults.
    TFileWindow* other = h.Open("PLAIN.TXT", kPlain);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->Viewer()->Settings.CPS, 2000);
    EXPECT_TRUE(other->Viewer()->List->Addresses.Empty());
}

// The address fields of the dialogs read short forms as the list opened
// last says (SHORTADDRESS), whatever list was opened before it.
TEST_F(ViewerInit, OpeningAListSetsTheShortAddressFormsOfTheDialogs) {
    Configure("[FREQ]\nSHORTADDRESS NO\n[LIST]\nNAME SHORT.*\nSHORTADDRESS YES\n");
    for (const char* name : {"SHORT.TXT", "PLAIN.TXT", "SHORT.LST"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(h.Open(name, kPlain), nullptr);
        EXPECT_EQ(ShortAddressMode(), name[0] == 'S');
    }
    SetShortAddressMode(false);
}

TEST_F(ViewerInit, FirstIdleWithoutAreasWarnsAndAsksForTheAddress) {
    TFileWindow* w = h.Open("PLAIN.TXT", kPlain);
    ASSERT_NE(w, nullptr);
    std::vector<std::string> seen;
    h.term->SetEmptyQueueHook([&] {
        for (const char* text : {"No fileareas found!", "Set address To:", "Entering DFS mode!"})
            if (h.term->Contains(text) && std::find(seen.begin(), seen.end(), text) == seen.end())
                seen.push_back(text);
    });
    h.Idle();
    EXPECT_TRUE(w->Viewer()->IdleSeen);
    EXPECT_EQ(seen, (std::vector<std::string>{"No fileareas found!", "Set address To:"}));
    EXPECT_EQ(w->title.rfind("PLAIN.TXT", 0), 0u) << w->title;
    EXPECT_TRUE(TView::CommandEnabled(cmFindText));
    EXPECT_FALSE(TView::CommandEnabled(cmAreaList));
    // Later idle cycles do not start again.
    seen.clear();
    h.Idle();
    EXPECT_TRUE(seen.empty());
}

// A list whose name the file system holds in UTF-8 is opened by those
// bytes and named in code page 866 on the screen: the window title,
// "Filelist info" and the error box of a list that cannot be read.
TEST_F(ViewerInit, UnicodeFileNamesAreShownConverted) {
    const std::string utf8 = "\xD0\xA1\xD0\xBF\xD0\xB8\xD1\x81\xD0\xBE\xD0\xBA.txt";  // Список.txt
    const std::string cp866 = "\x91\xAF\xA8\xE1\xAE\xAA.txt";
    TFileWindow* w = h.Open(utf8, kPlain);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->Viewer()->Loaded);
    EXPECT_EQ(w->Viewer()->ListName, utf8);  // the real name, for finding it again
    h.Idle();
    EXPECT_EQ(w->title.rfind(cp866 + " \xCD\xCD> ", 0), 0u) << w->title;
    bool infoNamed = false;
    h.term->SetEmptyQueueHook([&] {
        if (h.term->Contains("File name: " + cp866)) infoNamed = true;
    });
    h.Command(cmFileInfo);
    EXPECT_TRUE(infoNamed);

    bool boxNamed = false;
    h.term->SetEmptyQueueHook([&] {
        if (h.term->Contains("\x8D\xA5\xE2.txt")) boxNamed = true;  // Нет.txt
    });
    h.OpenPath(h.dir.File("\xD0\x9D\xD0\xB5\xD1\x82.txt"));
    EXPECT_TRUE(boxNamed);
}

TEST_F(ViewerInit, AreasWithTheirOwnAddressesMeanDfsMode) {
    h.Templates("[TEMPLATE dfs]\nArea ~A:8~Q\n[END]\n");
    TFileWindow* w = h.Open("DFS.TXT",
                            "Area Utils    2:5020/1\nA.ZIP 100 01-01-98 a\n"
                            "Area Games    2:5020/2\nB.ZIP 200 01-01-98 b\n");
    ASSERT_NE(w, nullptr);
    TFileListViewer* v = w->Viewer();
    ASSERT_EQ(v->List->Areas.Count(), 2);
    EXPECT_TRUE(v->DfsMode);
    std::vector<std::string> seen;
    h.term->SetEmptyQueueHook([&] {
        for (const char* text : {"No fileareas found!", "Set address To:", "Entering DFS mode!"})
            if (h.term->Contains(text) && std::find(seen.begin(), seen.end(), text) == seen.end())
                seen.push_back(text);
    });
    h.Idle();
    EXPECT_EQ(seen, (std::vector<std::string>{"Entering DFS mode!"}));
    EXPECT_EQ(w->title, "DFS.TXT - DFS mode");
    EXPECT_TRUE(TView::CommandEnabled(cmAreaList));
}

TEST_F(ViewerInit, LongListsUseTheWholeLineRange) {
    std::string list;
    const int lines = 70000;
    list.reserve(static_cast<std::size_t>(lines) * 24);
    for (int i = 0; i < lines; ++i) list += "F" + std::to_string(i) + ".ZIP 10 01-01-98 x\n";
    TFileWindow* w = h.Open("LONG.TXT", list);
    ASSERT_NE(w, nullptr);
    TFileListViewer* v = w->Viewer();
    EXPECT_EQ(v->Range, lines);
    h.Key(kbCtrlPgDn);
    EXPECT_EQ(v->Focused, lines - 1);
    v->UpdateIndicator();
    EXPECT_EQ(h.status->Info.Line, lines);
    EXPECT_EQ(h.status->Info.Lines, lines);
    h.Key(kbPgUp);
    EXPECT_EQ(v->Focused, lines - 1 - v->size.y);
    h.Show();
    EXPECT_TRUE(h.term->Contains("F" + std::to_string(lines - 1) + ".ZIP"));
}

TEST_F(ViewerInit, WindowSizeLimitsFollowTheTitle) {
    TFileWindow* w = h.Open("PLAIN.TXT", kPlain);
    ASSERT_NE(w, nullptr);
    TPoint min, max;
    w->SizeLimits(min, max);
    EXPECT_EQ(min.x, 20);
    EXPECT_EQ(min.y, 15);
    TShownText title{std::string(40, 'T'), {}};
    message(w, evBroadcast, cmSetWindowTitle, &title);
    EXPECT_EQ(w->title, title.cells);
    w->SizeLimits(min, max);
    EXPECT_EQ(min.x, 55);
}

TEST_F(ViewerInit, DebugModeTracesTheViewersLife) {
    const std::string traceFile = h.dir.File("trace.txt");
    ::setenv("NIVRA_TRACE", traceFile.c_str(), 1);
    test::StartWith({"/D"});
    TFileWindow* w = h.Open("PLAIN.TXT", kPlain);
    ASSERT_NE(w, nullptr);
    TProgram::deskTop->Destroy(w);
    test::StartWith({});
    ::unsetenv("NIVRA_TRACE");
    const std::string trace = h.dir.Read("trace.txt");
    std::size_t at = 0;
    for (const char* line :
         {"ListVie2/TFileWindow.Init : RAM ",
          "ListVie2/TFileListViewer.Init : Starting filelist viewer, RAM ",
          "ListVie2/TFileListViewer.Init : KeyTable loaded, RAM ",
          "ListVie2/TFileListViewer.Init : Initializing caching system, options=",
          "ListVie2/TFileListViewer.Init : file loaded succesfuly, RAM",
          "ListVie2/TFileListViewer.Init : filelist view size 29x2\n",
          "ListVie2/TFileListViewer.Init : whole list loaded, 2 lines, RAM ",
          "ListVie2/TFileListViewer.Init : Init Ok, RAM", "ListVie2/TFileWindow.Init : Init Ok, RAM ",
          "ListVie2/TFileWindow.Done : RAM ", "ListVie2/TFileListViewer.Done : Shutting filelist down, RAM ",
          "ListVie2/TFileListViewer.Done : Shutdown Ok, RAM "}) {
        SCOPED_TRACE(line);
        const std::size_t found = trace.find(line, at);
        ASSERT_NE(found, std::string::npos) << trace;
        at = found;
    }
}

// A large list shows its first screen from a preview while the whole list
// loads; the line count and the startup's dialogs follow once it is whole,
// and a key pressed meanwhile waits for it and then acts on the whole list.
TEST_F(ViewerInit, LargeListShowsItsFirstScreenWhileTheRestLoads) {
    PreviewEveryList previewAlways;
    std::string list = "Files of a large board\n";
    const int lines = 20000;
    for (int i = 1; i < lines; ++i) list += "F" + std::to_string(i) + ".ZIP 10 01-01-98 x\n";
    for (const bool keyFirst : {false, true}) {
        SCOPED_TRACE(keyFirst ? "a key first" : "the first idle cycle first");
        TFileWindow* w = h.Open(keyFirst ? "KEY.TXT" : "IDLE.TXT", list);
        ASSERT_NE(w, nullptr);
        TFileListViewer* v = w->Viewer();
        ASSERT_TRUE(v->ListLoading());
        EXPECT_GT(v->Range, v->size.y);
        EXPECT_LT(v->Range, lines);
        h.Show();
        EXPECT_TRUE(h.term->Contains("Files of a large board"));
        EXPECT_TRUE(h.term->Contains("F10.ZIP"));
        EXPECT_TRUE(h.status->Info.Loading);
        EXPECT_TRUE(h.term->Contains("Loading file"));
        std::vector<std::string> seen;
        h.term->SetEmptyQueueHook([&] {
            for (const char* text : {"No fileareas found!", "Set address To:"})
                if (h.term->Contains(text) && std::find(seen.begin(), seen.end(), text) == seen.end())
                    seen.push_back(text);
        });
        if (keyFirst) {
            h.Key(kbCtrlPgDn);
            EXPECT_FALSE(v->ListLoading());
            EXPECT_EQ(v->Focused, lines - 1);
        }
        h.Idle();
        EXPECT_FALSE(v->ListLoading());
        EXPECT_EQ(v->Range, v->List->LineCount());
        EXPECT_EQ(v->List->LineCount(), lines);
        EXPECT_EQ(seen, (std::vector<std::string>{"No fileareas found!", "Set address To:"}));
        v->UpdateIndicator();
        EXPECT_FALSE(h.status->Info.Loading);
        EXPECT_EQ(h.status->Info.Lines, lines);
        TProgram::deskTop->Destroy(w);
    }
}

// A large list is shown in the page guessed for the whole list from its
// first screen on, not in the one its first lines alone suggest: here they
// are UTF-8 and the rest (most of the list) is in 1251.
TEST_F(ViewerInit, LargeListIsShownInTheWholeListsPageFromTheFirstScreen) {
    PreviewEveryList previewAlways;
    std::string list;
    int n = 0;
    // "Файлы архива для загрузки" in UTF-8, past the preview's 64 KiB.
    while (list.size() < (std::size_t{80} << 10))
        list += "F" + std::to_string(++n) +
                ".ZIP 10 01-01-98 \xD0\xA4\xD0\xB0\xD0\xB9\xD0\xBB\xD1\x8B "
                "\xD0\xB0\xD1\x80\xD1\x85\xD0\xB8\xD0\xB2"
                "\xD0\xB0 \xD0\xB4\xD0\xBB\xD1\x8F "
                "\xD0\xB7\xD0\xB0\xD0\xB3\xD1\x80\xD1\x83\xD0\xB7\xD0\xBA\xD0\xB8\n";
    // "Описание файла с программой" in 1251.
    while (list.size() < (std::size_t{400} << 10))
        list += "G" + std::to_string(++n) +
                ".ZIP 10 01-01-98 \xCE\xEF\xE8\xF1\xE0\xED\xE8\xE5 \xF4\xE0\xE9\xEB\xE0 \xF1 "
                "\xEF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xEE\xE9\n";
    list += "LAST.ZIP 10 01-01-98 \xCE\xEF\xE8\xF1\xE0\xED\xE8\xE5\n";  // Описание
    const TCodePage whole = GuessCodePage(list);
    ASSERT_EQ(GuessCodePage(std::string_view(list).substr(0, std::size_t{64} << 10)), TCodePage::Utf8);
    ASSERT_NE(whole, TCodePage::Utf8);
    TFileWindow* w = h.Open("PAGES.TXT", list);
    ASSERT_NE(w, nullptr);
    TFileListViewer* v = w->Viewer();
    ASSERT_TRUE(v->ListLoading());
    EXPECT_EQ(v->Settings.ShownPage, whole);
    EXPECT_TRUE(v->Settings.PageGuessed);
    h.Show();
    h.Key(kbCtrlPgDn);
    ASSERT_FALSE(v->ListLoading());
    EXPECT_EQ(v->Settings.ShownPage, whole);
    h.Show();
    EXPECT_TRUE(h.term->Contains("LAST.ZIP"));
    EXPECT_TRUE(h.term->Contains("\x8E\xAF\xA8\xE1\xA0\xAD\xA8\xA5")) << "Описание, in the screen's cells";
    TProgram::deskTop->Destroy(w);
}

}  // namespace
}  // namespace nivra::test
