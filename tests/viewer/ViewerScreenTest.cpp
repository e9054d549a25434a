// The viewer on a headless screen: rows coloured by line type and column,
// tabs, a tag kept in the index, the inactive window, markers, and the
// broadcasts by which other views find it.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "ViewerHarness.h"
#include "filelist/ListStore.h"
#include "platform/Profile.h"
#include "support/GoldenScreen.h"
#include "tui/core/Commands.h"
#include "viewer/AreaIndicator.h"
#include "viewer/PopupMenu.h"

namespace nivra::test {
namespace {

// Attributes of the colour palette's list entries (viewer colours 1..11).
constexpr uint8_t kDesc = 0x1B, kFocus = 0x3B, kTagged = 0x1E, kName = 0x1A, kSize = 0x1E, kDate = 0x17,
                  kPast = 0x17, kAddress = 0x1A, kHeader = 0x1F;

const char* const kList =
    "Welcome to the Test BBS, 2:5020/1234\n"
    "Area: Utils\n"
    "UTIL.ZIP 12345 01-01-98 A utility\n"
    "\tmore\tabout it\n"
    "Area: Games\n"
    "GAME.ARJ 150000 02-02-99 A game\n"
    "TAG.ZIP 100 03-03-97 tagged from the index\n";

std::vector<uint8_t> Cells(std::initializer_list<std::pair<int, uint8_t>> runs) {
    std::vector<uint8_t> attrs;
    for (const auto& [count, attr] : runs) attrs.insert(attrs.end(), static_cast<std::size_t>(count), attr);
    return attrs;
}

class ViewerScreen : public ::testing::Test {
protected:
    // The classic build's columns are 1-based, as the colour rules read them.
    ScopedBuildProfile profile{BuildKind::Dos};
    ViewerHarness h;

    void SetUp() override { h.Templates("[TEMPLATE area]\nArea: ~A\n[END]\n"); }

    // Tags TAG.ZIP in the index file, as an earlier run under the same
    // templates would have left it.
    void TagInIndex(const std::string& path, int32_t line) {
        TListStore store;
        store.SetTemplates(AreaTemplates());
        ASSERT_TRUE(store.Init(path, stoCreateIndex));
        store.SetLineFlags(line, ltFileEntry | lfTagged);
        store.Done();
    }
};

TEST_F(ViewerScreen, RowsColouredByTypeAndColumn) {
    h.dir.Write("BBS.TXT", kList);
    TagInIndex(h.dir.File("BBS.TXT"), 6);
    TViewerGlobals globals;
    globals.StoreOptions = loCreateIndex;
    SetViewerGlobals(globals);
    TFileWindow* w = h.OpenPath(h.dir.File("BBS.TXT"));
    ASSERT_NE(w, nullptr);
    h.Show();
    // The interior starts at (1, 2): below the menu row and the frame.
    EXPECT_TRUE(ScreenMatches(
        *h.term,
        {"Welcome to the Test BBS, 2:5020/1234 ", "Area: Utils ", "UTIL.ZIP 12345 01-01-98 A utility ",
         "        more    about it ", "Area: Games ", "GAME.ARJ 150000 02-02-99 A game ",
         "TAG.ZIP 100 03-03-97 tagged from the index ", "          "},
        1, 2))
        << ScreenDump(*h.term);
    EXPECT_TRUE(AttrsMatch(*h.term, 2, 1, Cells({{78, kFocus}})));
    EXPECT_TRUE(AttrsMatch(*h.term, 3, 1, Cells({{78, kHeader}})));
    EXPECT_TRUE(AttrsMatch(*h.term, 4, 1, Cells({{9, kName}, {6, kSize}, {9, kDate}, {54, kDesc}})));
    EXPECT_TRUE(AttrsMatch(*h.term, 5, 1, Cells({{78, kDesc}})));
    EXPECT_TRUE(AttrsMatch(*h.term, 8, 1, Cells({{78, kTagged}})));
    EXPECT_TRUE(AttrsMatch(*h.term, 9, 1, Cells({{78, kPast}})));
    // The header line naming the board is an address line.
    h.Key(kbDown);
    h.Show();
    EXPECT_TRUE(AttrsMatch(*h.term, 2, 1, Cells({{78, kAddress}})));
    EXPECT_TRUE(AttrsMatch(*h.term, 3, 1, Cells({{78, kFocus}})));
}

// The OS/2 build stores 0-based columns; its rows are coloured as the
// classic build's, so no token's last character takes the next colour, also
// where the date or the size ends the line.
TEST(ViewerScreenOs2, TokensKeepTheirColoursUpToTheLineEnd) {
    ScopedBuildProfile profile{BuildKind::Os2};
    ViewerHarness h;
    const char* const list =
        "Focus rests here\n"
        "FILE.ZIP 1234 01-01-98\n"
        "SIZE.ZIP 1234\n"
        "DESC.ZIP 1234 01-01-98 text\n";
    ASSERT_NE(h.Open("OS2.TXT", list), nullptr);
    h.Show();
    const struct {
        int row;
        std::vector<uint8_t> attrs;
    } cases[] = {
        {3, Cells({{9, kName}, {5, kSize}, {8, kDate}, {56, kDesc}})},
        {4, Cells({{9, kName}, {4, kSize}, {65, kDesc}})},
        {5, Cells({{9, kName}, {5, kSize}, {9, kDate}, {55, kDesc}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_TRUE(AttrsMatch(*h.term, c.row, 1, c.attrs));
    }
}

TEST_F(ViewerScreen, InactiveWindowInOneColourAndTwoWindowsOnOneList) {
    TFileWindow* first = h.Open("BBS.TXT", kList);
    ASSERT_NE(first, nullptr);
    TFileWindow* second = h.OpenPath(h.dir.File("BBS.TXT"));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first->number, second->number);
    // Move the second aside so the first shows; the first is now inactive.
    second->Locate(TRect(40, 1, 80, 23));
    second->Viewer()->FocusItemNum(5);
    h.Show();
    EXPECT_TRUE(AttrsMatch(*h.term, 2, 1, Cells({{39, kPast}})));
    EXPECT_TRUE(AttrsMatch(*h.term, 4, 1, Cells({{39, kPast}})));
    EXPECT_FALSE(first->Viewer()->GetState(sfActive));
    EXPECT_TRUE(second->Viewer()->GetState(sfActive));
    // Each keeps its own focus over the same store file.
    EXPECT_EQ(first->Viewer()->Focused, 0);
    EXPECT_EQ(second->Viewer()->Focused, 5);
    EXPECT_FALSE(first->Indicator()->GetState(sfVisible));
}

TEST_F(ViewerScreen, MarkersAtRowEndsAndTagMark) {
    h.dir.Write("BBS.TXT", kList);
    TagInIndex(h.dir.File("BBS.TXT"), 6);
    TViewerGlobals globals;
    globals.StoreOptions = loCreateIndex;
    SetViewerGlobals(globals);
    ShowMarkers = true;
    ASSERT_NE(h.OpenPath(h.dir.File("BBS.TXT")), nullptr);
    h.Show();
    // Focused row of the active view: ► text ◄ ; tagged row: √ first.
    EXPECT_TRUE(ScreenMatches(*h.term, {"\u25BAWelcome"}, 1, 2)) << ScreenDump(*h.term);
    EXPECT_EQ(h.term->Cell(78, 2).ch, SpecialChars[1]);
    EXPECT_TRUE(ScreenMatches(*h.term, {" Area: Utils"}, 1, 3));
    EXPECT_TRUE(ScreenMatches(*h.term, {"\u221ATAG.ZIP"}, 1, 8));
    EXPECT_TRUE(ScreenMatches(*h.term, {"  "}, 1, 9));
}

TEST_F(ViewerScreen, FindFileViewerByNameOrAny) {
    TFileWindow* a = h.Open("A.TXT", kList);
    TFileWindow* b = h.Open("B.TXT", kList);
    ASSERT_TRUE(a && b);
    EXPECT_NE(message(TProgram::deskTop, evBroadcast, cmFindFileViewer, nullptr), nullptr);
    std::string name = "A.TXT";
    EXPECT_EQ(message(TProgram::deskTop, evBroadcast, cmFindFileViewer, &name), a->Viewer());
    name = "a.txt";
    EXPECT_EQ(message(TProgram::deskTop, evBroadcast, cmFindFileViewer, &name), nullptr);

    TEvent e = TEvent::Broadcast(cmGetListSettings);
    EXPECT_EQ(messageEvent(b->Viewer(), e), b->Viewer());
    EXPECT_EQ(e.message.infoPtr, &b->Viewer()->Settings);
    TEvent focus = TEvent::Broadcast(cmFocusLine, nullptr, 4);
    messageEvent(b->Viewer(), focus);
    TEvent ask = TEvent::Broadcast(cmGetFocusedLine);
    messageEvent(b->Viewer(), ask);
    EXPECT_EQ(ask.message.infoLong, 4);
}

TEST_F(ViewerScreen, ListThatCannotBeReadShowsErrorAndNoWindow) {
    bool sawError = false;
    h.term->SetEmptyQueueHook([&] { sawError = sawError || h.term->Contains("Error reading file"); });
    EXPECT_EQ(h.OpenPath(h.dir.File("MISSING.TXT")), nullptr);
    EXPECT_TRUE(sawError);
    EXPECT_EQ(h.FirstWindow(), nullptr);
}

// The box says why, on the line below its first (the store's reasons, as
// nivra-list prints them), and names the file, also when its path is too
// long for a line of the box. Root reads any file, so the unreadable list
// only counts for other users.
TEST_F(ViewerScreen, ErrorBoxGivesTheReasonOnItsNextLine) {
    h.dir.Write("EMPTY.TXT", "");
    h.dir.Write("LOCKED.TXT", "A.ZIP 1 01-01-98 x\n");
    ::chmod(h.dir.File("LOCKED.TXT").c_str(), 0);
    std::filesystem::create_directory(h.dir.File("ADIR"));
    struct Case {
        const char* name;
        const char* reason;
    };
    std::vector<Case> cases = {{"MISSING.TXT", "file not found"},
                               {"ADIR", "not a regular file"},
                               {"EMPTY.TXT", "the file is empty"},
                               {"a-directory-whose-name-fills-a-line-of-the-box/LOST.TXT", "file not found"}};
    if (::geteuid() != 0) cases.push_back({"LOCKED.TXT", "permission denied"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string base = std::filesystem::path(c.name).filename().string();
        int errorRow = -1, reasonRow = -1;
        bool named = false;
        h.term->SetEmptyQueueHook([&] {
            named = named || h.term->Contains(base);
            for (int y = 0; y < h.term->Rows() && errorRow < 0; ++y) {
                if (h.term->RowText(y).find("Error reading file") == std::string::npos) continue;
                errorRow = y;
                for (int r = y + 1; r < h.term->Rows() && reasonRow < 0; ++r)
                    if (h.term->RowText(r).find(c.reason) != std::string::npos) reasonRow = r;
            }
        });
        EXPECT_EQ(h.OpenPath(h.dir.File(c.name)), nullptr);
        ASSERT_GE(errorRow, 0);
        EXPECT_GT(reasonRow, errorRow);
        EXPECT_LE(reasonRow, errorRow + 3);
        EXPECT_TRUE(named);
    }
}

// A list named with letters cp866 lacks, in a directory so named, is
// named in them, also by its end when the path is too long for a row.
TEST_F(ViewerScreen, ErrorBoxNamesTheListInItsOwnLetters) {
    std::filesystem::create_directory(h.dir.File("M\u00e5l"));
    for (const std::string& name : {std::string("M\u00e5l/\u00c5\u00c4\u00d6.TXT"),
                                    std::string(60, 'd') + "/M\u00e5l/\u00c5\u00c4\u00d6.TXT"}) {
        SCOPED_TRACE(name);
        bool named = false;
        h.term->SetEmptyQueueHook([&] {
            for (int y = 0; y < h.term->Rows(); ++y)
                named =
                    named || h.term->RowUtf8(y).find("M\u00e5l/\u00c5\u00c4\u00d6.TXT") != std::string::npos;
        });
        EXPECT_EQ(h.OpenPath(h.dir.File(name)), nullptr);
        EXPECT_TRUE(named);
    }
}

TEST_F(ViewerScreen, HostileListsLoadAndDraw) {
    std::string binary;
    for (int i = 0; i < 4096; ++i) binary.push_back(static_cast<char>((i * 37) & 0xFF));
    std::string longTabs;
    for (int i = 0; i < 3; ++i) longTabs += std::string(120, 'x') + "\t" + std::string(130, '\t') + "\n";
    const struct {
        const char* name;
        std::string content;
    } cases[] = {{"BIN.DAT", binary}, {"TABS.TXT", longTabs}, {"EMPTYLINE.TXT", "\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFileWindow* w = h.Open(c.name, c.content);
        ASSERT_NE(w, nullptr);
        TFileListViewer* v = w->Viewer();
        for (uint16_t key : {kbPgDn, kbCtrlPgDn, kbPgUp, kbCtrlPgUp, kbDown}) {
            h.Key(key);
            h.Show();
        }
        EXPECT_GE(v->Focused, 0);
        EXPECT_LT(v->Focused, std::max<int32_t>(v->Range, 1));
        TProgram::deskTop->Destroy(w);
    }
}

TEST_F(ViewerScreen, PopupMenuReturnsTheChosenCommandOrCancel) {
    TMenu menu;
    menu.items = {MenuItem("~F~irst", 3001), MenuItem("~S~econd", 3002)};
    h.term->PushKey(kbDown);
    h.term->PushKey(kbEnter);
    EXPECT_EQ(PopupMenu(menu, {78, 22}), 3002);
    h.term->PushKey(kbEsc);
    EXPECT_EQ(PopupMenu(menu, {10, 5}), cmCancel);
    // Nothing was left behind on the desktop.
    EXPECT_EQ(TProgram::deskTop->Current(), nullptr);
}

}  // namespace
}  // namespace nivra::test
