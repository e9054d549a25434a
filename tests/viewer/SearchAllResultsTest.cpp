// The results of "Search all lists" in a headless program: rows sorted by
// board then line, Enter opening (or fronting) the list on the hit's line,
// Space tagging through the list's viewer, the dialog's record, and Esc in
// the progress window.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <algorithm>
#include <any>
#include <string>
#include <vector>

#include "TagFakeManager.h"
#include "ViewerHarness.h"
#include "archive/ArchiveFixture.h"
#include "archive/Archivers.h"
#include "config/HelpContexts.h"
#include "filelist/SearchAll.h"
#include "ftn/FtnAddress.h"
#include "platform/CodePage866.h"
#include "platform/FileNameText.h"
#include "process/TempFiles.h"
#include "tui/stddlg/Dialog.h"
#include "viewer/SearchAllWindow.h"

namespace nivra::test {
namespace {

// Lines 0..5; NODELIST in the names of lines 2 and 4, in a comment on 5.
const char* const kBoardA =
    "Files of board A\n"
    "README.TXT   100 01-01-98 read me\n"
    "NODELIST.Z01 200 01-01-98 weekly\n"
    "OTHER.ZIP    300 01-01-98 other\n"
    "NODELIST.Z02 400 01-01-98 weekly\n"
    "  see the nodelist above\n";
const char* const kBoardB =
    "Files of board B\n"
    "NODEDIFF.A01 100 01-01-98 the nodelist diff\n";

class SearchAllResults : public TaggingFixture {
protected:
    void SetUp() override {
        TaggingFixture::SetUp();
        h.dir.Write("boarda.lst", kBoardA);
        h.dir.Write("boardb.lst", kBoardB);
        results = static_cast<TSearchResultsWindow*>(
            h.program->InsertWindow(std::make_unique<TSearchResultsWindow>(TProgram::deskTop->GetExtent())));
        ASSERT_NE(results, nullptr);
    }

    // Runs the search to its end without the progress window.
    void Search(const std::string& text) {
        std::vector<TSearchAllList> lists = {ListForSearch(h.dir.File("boardb.lst"), TViewerGlobals{}),
                                             ListForSearch(h.dir.File("boarda.lst"), TViewerGlobals{})};
        lists[0].to = FtnAddress{2, 5020, 2, 0};
        lists[1].to = FtnAddress{2, 5020, 1, 0};
        TSearchAllRun run(lists, nullptr, text, false, 3, 2);
        run.Wait();
        results->Viewer()->Search.text = text;
        results->Viewer()->AddHits(run.TakeHits(), run.Lists());
    }

    std::vector<std::string> RowTexts() const {
        std::vector<std::string> out;
        for (const TSearchResultRow& r : results->Viewer()->Rows())
            out.push_back(r.board + "|" + std::to_string(r.line));
        return out;
    }

    TSearchResultsWindow* results = nullptr;
};

TEST_F(SearchAllResults, RowsAreSortedByBoardThenLine) {
    EXPECT_EQ(results->helpCtx, hcSearchAll);  // F1 opens the feature's topic
    Search("nodelist");
    EXPECT_EQ(RowTexts(), (std::vector<std::string>{"boarda.lst 2:5020/1|2", "boarda.lst 2:5020/1|4",
                                                    "boarda.lst 2:5020/1|5", "boardb.lst 2:5020/2|1"}));
    const std::string row = results->Viewer()->GetText(3, 200);
    EXPECT_EQ(row.substr(0, 20), " boardb.lst 2:5020/2");
    // Node info over the results starts on the focused hit's board.
    results->Viewer()->FocusItem(3);
    EXPECT_EQ(FormatAddress(results->FocusedBoard()), "2:5020/2");
    EXPECT_NE(row.find("NODEDIFF.A01 100 01-01-98 the nodelist diff"), std::string::npos) << row;
}

// Hits arrive while the operator looks: the first row stays the focus
// until he moves, then the row he moved to does.
TEST_F(SearchAllResults, RowsArrivingKeepTheFocusWhereTheOperatorPutIt) {
    const std::vector<TSearchAllList> lists = {{"/l/b.lst", 0, {}, {}}, {"/l/a.lst", 0, {}, {}}};
    auto hit = [](int list, int32_t line) {
        TSearchAllHit one;
        one.list = list;
        one.line = line;
        one.column = 1;
        one.text = "X";
        return one;
    };
    TSearchResultsViewer* v = results->Viewer();
    v->AddHits({hit(0, 5)}, lists);
    v->AddHits({hit(1, 7), hit(1, 3)}, lists);
    EXPECT_EQ(v->Focused, 0);
    EXPECT_EQ(v->Rows()[0].path, "/l/a.lst");
    EXPECT_EQ(v->Rows()[0].line, 3);
    v->FocusItem(2);  // b.lst line 5
    v->AddHits({hit(1, 1), hit(0, 9)}, lists);
    EXPECT_EQ(v->Rows()[static_cast<std::size_t>(v->Focused)].path, "/l/b.lst");
    EXPECT_EQ(v->Rows()[static_cast<std::size_t>(v->Focused)].line, 5);
}

TEST_F(SearchAllResults, EnterOpensTheListOnTheHitAndFrontsItNextTime) {
    Search("nodelist");
    TSearchResultsViewer* v = results->Viewer();
    ASSERT_TRUE(v->OpenHit(1));
    TFileWindow* a = FindListWindow(h.dir.File("boarda.lst"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(TProgram::deskTop->Current(), a);
    EXPECT_EQ(a->Viewer()->Focused, 4);
    // The viewer's own search goes on with the text: Shift+F7 finds line 5.
    ASSERT_NE(a->Viewer()->SearchRec, nullptr);
    EXPECT_EQ(a->Viewer()->SearchRec->text, "nodelist");

    results->Select();
    ASSERT_TRUE(v->OpenHit(0));
    EXPECT_EQ(FindListWindow(h.dir.File("boarda.lst")), a);  // no second window
    EXPECT_EQ(TProgram::deskTop->Current(), a);
    EXPECT_EQ(a->Viewer()->Focused, 2);

    ASSERT_TRUE(v->OpenHit(3));
    TFileWindow* b = FindListWindow(h.dir.File("boardb.lst"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Viewer()->Focused, 1);
    EXPECT_FALSE(v->OpenHit(4));  // past the rows
}

TEST_F(SearchAllResults, EnterAndSpaceKeysAreConsumed) {
    Search("nodelist");
    results->Viewer()->FocusItem(3);
    TEvent e = TEvent::Key(kbEnter);
    results->Viewer()->HandleEvent(e);
    EXPECT_EQ(e.what, evNothing);
    ASSERT_NE(FindListWindow(h.dir.File("boardb.lst")), nullptr);
    EXPECT_EQ(FindListWindow(h.dir.File("boardb.lst"))->Viewer()->Focused, 1);
}

TEST_F(SearchAllResults, SpaceTagsTheEntryThroughItsViewerAndAgainUntags) {
    Search("nodelist");
    TSearchResultsViewer* v = results->Viewer();
    ASSERT_TRUE(v->TagHit(0));
    TFileWindow* a = FindListWindow(h.dir.File("boarda.lst"));
    ASSERT_NE(a, nullptr);
    // Opened for the tag, the list stays behind the results.
    EXPECT_EQ(TProgram::deskTop->Current(), results);
    EXPECT_EQ(manager->Names(), (std::vector<std::string>{"NODELIST.Z01"}));
    EXPECT_EQ(manager->freqs.At(0)->ListName, "boarda.lst");
    EXPECT_TRUE(v->Rows()[0].tagged);
    EXPECT_NE(a->Viewer()->List->LineTypeFlags(2) & lfTagged, 0);
    EXPECT_EQ(a->Viewer()->TaggedCount, 1);
    // A comment line is no entry: nothing happens.
    EXPECT_FALSE(v->TagHit(2));
    EXPECT_EQ(manager->freqs.Count(), 1);
    // The space key moves on to the next row, as in the viewer.
    v->FocusItem(0);
    TEvent e = TEvent::Key(kbSpace);
    v->HandleEvent(e);
    EXPECT_EQ(e.what, evNothing);
    EXPECT_EQ(manager->freqs.Count(), 0);
    EXPECT_FALSE(v->Rows()[0].tagged);
    EXPECT_EQ(a->Viewer()->TaggedCount, 0);
    EXPECT_EQ(v->Focused, 1);
}

TEST_F(SearchAllResults, SearchedAgainTheRowsAreReplaced) {
    Search("nodelist");
    results->Viewer()->Clear();
    Search("readme");
    EXPECT_EQ(RowTexts(), (std::vector<std::string>{"boarda.lst 2:5020/1|1"}));
}

TEST_F(SearchAllResults, EscInTheProgressWindowCancelsTheRun) {
    std::string text = "Files\n";
    for (int i = 0; i < 4000; ++i) text += "FILE" + std::to_string(i) + ".ZIP 100 01-01-98 nothing to see\n";
    text += "NEEDLE.ZIP 100 01-01-98 the one\n";
    std::vector<TSearchAllList> lists;
    for (int i = 0; i < 40; ++i) {
        const std::string name = "big" + std::to_string(i) + ".lst";
        h.dir.Write(name, text);
        lists.push_back(ListForSearch(h.dir.File(name), TViewerGlobals{}));
    }
    // Each worker holds on to its first list until the run is cancelled:
    // a fast or a loaded machine cannot finish the run before Esc is seen.
    std::atomic<TSearchAllRun*> running{nullptr};
    const auto held = [&running](int, const TListStore&) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < until) {
            const TSearchAllRun* run = running.load();
            if (run != nullptr && run->Cancelled()) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    TSearchAllRun run(lists, nullptr, "needle", false, 3, 2, held);
    running.store(&run);
    h.term->PushKey(kbEsc);
    EXPECT_FALSE(RunWithProgress(run, *results->Viewer(), 0));
    EXPECT_TRUE(run.Cancelled());
    // The workers are gone: the counts no longer move.
    const TSearchAllCounts counts = run.Counts();
    EXPECT_EQ(counts.done, 40);
    EXPECT_GE(counts.skipped, 38);
    EXPECT_TRUE(run.Poll(0));
    EXPECT_EQ(run.Counts().skipped, counts.skipped);
}

TEST_F(SearchAllResults, WhereToLookOpenListsOnceEachOrTheDirectory) {
    int unreadable = -1;
    TSearchAllRec rec;
    EXPECT_TRUE(ListsToSearch(rec, unreadable).empty());  // nothing open yet
    ASSERT_NE(h.OpenPath(h.dir.File("boarda.lst")), nullptr);
    ASSERT_NE(h.OpenPath(h.dir.File("boarda.lst")), nullptr);
    ASSERT_NE(h.OpenPath(h.dir.File("boardb.lst")), nullptr);
    std::vector<std::string> paths;
    for (const TSearchAllList& l : ListsToSearch(rec, unreadable)) paths.push_back(l.path);
    std::sort(paths.begin(), paths.end());  // the results sort anyway
    EXPECT_EQ(paths, (std::vector<std::string>{h.dir.File("boarda.lst"), h.dir.File("boardb.lst")}));
    EXPECT_EQ(unreadable, 0);

    rec.scope = TSearchAllRec::kDirectory;
    rec.dir = h.dir.Path();
    rec.mask = "*A.LST";
    paths.clear();
    for (const TSearchAllList& l : ListsToSearch(rec, unreadable)) paths.push_back(l.path);
    EXPECT_EQ(paths, (std::vector<std::string>{h.dir.File("boarda.lst")}));
    // A directory with a mask, as DEFAULTDIR is after the open dialog.
    rec.dir = h.dir.Path() + "/*B.LST";
    paths.clear();
    for (const TSearchAllList& l : ListsToSearch(rec, unreadable)) paths.push_back(l.path);
    EXPECT_EQ(paths, (std::vector<std::string>{h.dir.File("boardb.lst")}));
    EXPECT_EQ(unreadable, 0);
}

// A directory typed with Cyrillic letters (the dialog's line gives cp866)
// is searched where the disk has it, named in UTF-8.
TEST_F(SearchAllResults, ATypedCyrillicDirectoryIsFound) {
    const std::string utf8 = "\u0421\u043f\u0438\u0441\u043a\u0438";  // Списки
    ASSERT_TRUE(h.dir.Write(utf8 + "/boardc.lst", "Files, 2:5020/3\nC.ZIP 10 01-01-98 x\n"));
    TSearchAllRec rec;
    rec.scope = TSearchAllRec::kDirectory;
    rec.dir = h.dir.Path() + "/" + Utf8ToCp866(utf8);
    rec.mask = "*.lst";
    int unreadable = -1;
    std::vector<std::string> paths;
    for (const TSearchAllList& l : ListsToSearch(rec, unreadable)) paths.push_back(l.path);
    EXPECT_EQ(paths, (std::vector<std::string>{h.dir.File(utf8 + "/boardc.lst")}));
    EXPECT_EQ(unreadable, 0);
}

// Two boards' archives both holding FILES.BBS: each member is searched
// from a copy of its own, named after its archive; a nested archive is
// left alone and an archive that cannot be listed is counted.
TEST_F(SearchAllResults, PackedListsInTheDirectoryAreSearchedToo) {
    if (!archivetest::Have("unzip")) GTEST_SKIP() << "unzip not installed";
    const archivetest::ConfiguredZip zip;
    InitTempFiles(h.dir.Path().c_str());
    const std::string packed = h.dir.Path() + "/packed";
    h.dir.Write("packed/one.zip", archivetest::MakeZip({{"FILES.BBS", kBoardA}, {"inner.zip", "PK"}}));
    h.dir.Write("packed/two.zip", archivetest::MakeZip({{"FILES.BBS", kBoardB}}));
    h.dir.Write("packed/broken.zip", "not an archive at all");
    TSearchAllRec rec;
    rec.scope = TSearchAllRec::kDirectory;
    rec.dir = packed;
    int unreadable = 0;
    const std::vector<TSearchAllList> lists = ListsToSearch(rec, unreadable);
    EXPECT_EQ(unreadable, 1);
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_NE(lists[0].path, lists[1].path);
    TSearchAllRun run(lists, nullptr, "nodelist", false, 3, 2);
    run.Wait();
    results->Viewer()->AddHits(run.TakeHits(), run.Lists());
    std::vector<std::string> boards;
    for (const TSearchResultRow& r : results->Viewer()->Rows())
        boards.push_back(r.board + "|" + std::to_string(r.line));
    EXPECT_EQ(boards, (std::vector<std::string>{"one.zip:FILES.BBS|2", "one.zip:FILES.BBS|4",
                                                "one.zip:FILES.BBS|5", "two.zip:FILES.BBS|1"}));
    // Enter opens the copy on the hit.
    ASSERT_TRUE(results->Viewer()->OpenHit(3));
    EXPECT_EQ(FindListWindow(lists[1].path)->Viewer()->Focused, 1);
    while (TView* w = h.FirstWindow()) TProgram::deskTop->Destroy(w);
    DeleteTempFiles();
}

// With a configured TEMP the per-archive copies are made inside the
// program's own directory there, and TEMP is left as it was found.
TEST_F(SearchAllResults, PackedListsLeaveAConfiguredTempAsFound) {
    if (!archivetest::Have("unzip")) GTEST_SKIP() << "unzip not installed";
    const archivetest::ConfiguredZip zip;
    InitTempFiles(h.dir.Path().c_str());
    h.dir.Write("conf/mine.txt", "mine");
    SetConfiguredTemp(h.dir.File("conf"));
    h.dir.Write("packed/one.zip", archivetest::MakeZip({{"FILES.BBS", kBoardA}}));
    TSearchAllRec rec;
    rec.scope = TSearchAllRec::kDirectory;
    rec.dir = h.dir.Path() + "/packed";
    int unreadable = 0;
    const std::vector<TSearchAllList> lists = ListsToSearch(rec, unreadable);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].path.rfind(TempDirectory(), 0), 0u) << lists[0].path;
    DeleteTempFiles();
    SetConfiguredTemp(std::nullopt);
    EXPECT_EQ(archivetest::DirEntries(h.dir.File("conf")), std::vector<std::string>{"mine.txt"});
}

// "målsättning" typed in the dialog, å and ä as the terminal gives them:
// found in a UTF-8 list, as the single-list search finds it.
TEST_F(SearchAllResults, TheDialogTakesLettersCp866LacksAndSearchesEachPageForThem) {
    h.dir.Write("se.lst", "Files\nPLAN.ZIP 100 01-01-98 Om m\xC3\xA5ls\xC3\xA4ttning\n");
    ASSERT_NE(h.OpenPath(h.dir.File("se.lst")), nullptr);
    h.term->PushKey('m');
    h.term->PushWide(U'\u00e5');
    h.term->PushKey('l');
    h.term->PushKey('s');
    h.term->PushWide(U'\u00e4');
    for (char c : std::string("ttning")) h.term->PushKey(static_cast<uint8_t>(c));
    h.term->PushKey(kbEnter);
    // The progress window ends as cancelled when the keys run out: give it
    // keys it passes over until the run is through, however busy the machine.
    int spare = 500;
    h.term->SetEmptyQueueHook([&] {
        if (spare-- <= 0) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        h.term->PushKey(kbNoKey);
    });
    TSearchResultsWindow* window = SearchAllLists(h.dir.Path());
    h.term->SetEmptyQueueHook(nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Rec.wide, (std::vector<std::pair<int, char32_t>>{{1, U'\u00e5'}, {4, U'\u00e4'}}));
    ASSERT_EQ(window->Viewer()->Rows().size(), 1u);
    EXPECT_EQ(window->Viewer()->Rows()[0].line, 1);
    // The row shows the line in its letters.
    h.Show();
    bool shown = false;
    for (int y = 0; y < 25; ++y)
        shown = shown || h.term->RowUtf8(y).find("Om m\u00e5ls\u00e4tt") != std::string::npos;
    EXPECT_TRUE(shown) << testing::PrintToString(h.term->ScreenUtf8());
    // So does the window's title, the searched text as typed.
    bool titled = false;
    for (int y = 0; y < 25; ++y)
        titled = titled || h.term->RowUtf8(y).find("\"m\u00e5ls\u00e4ttning\": 1 hit") != std::string::npos;
    EXPECT_TRUE(titled) << testing::PrintToString(h.term->ScreenUtf8());
}

// The dialog's directory and mask lines take letters cp866 lacks too: a
// directory typed so is the one on disk, and a mask typed so finds the
// lists named by it in either case, "?" taking one letter.
TEST_F(SearchAllResults, DirectoryAndMaskTypedWithLettersCp866LackFindTheirLists) {
    const std::string dir = "M\u00e5l";  // Mål
    const char* const list = "Files, 2:5020/3\nC.ZIP 10 01-01-98 nodelist\n";
    for (const char* name : {"\u00c5sa.lst", "\u00f6stra.lst", "Asa.lst", "\u00c4sa.lst"})
        ASSERT_TRUE(h.dir.Write(dir + "/" + name, list));
    struct Key {
        char32_t wide;
        const char* text;
    };
    const struct {
        std::vector<Key> mask;
        std::vector<std::string> found;  // names in Mål
    } cases[] = {
        {{{U'\u00e5', "*"}}, {"\u00c5sa.lst"}},
        {{{U'\u00d6', "*.LST"}}, {"\u00f6stra.lst"}},
        {{{0, "?sa.lst"}}, {"Asa.lst", "\u00c4sa.lst", "\u00c5sa.lst"}},
        {{{0, "A"}, {U'\u00e5', "*"}}, {}},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(row++);
        h.term->PushText("nodelist");
        h.term->PushKey(kbAltD);  // lists in directory
        h.term->PushKey(kbAltR);
        h.term->PushText(h.dir.Path() + "/M");
        h.term->PushWide(U'\u00e5');
        h.term->PushText("l");
        h.term->PushKey(kbAltM);
        for (const Key& k : c.mask) {
            if (k.wide != 0) h.term->PushWide(k.wide);
            h.term->PushText(k.text);
        }
        h.term->PushKey(kbEnter);
        int spare = 500;
        h.term->SetEmptyQueueHook([&] {
            if (spare-- <= 0) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            h.term->PushKey(kbNoKey);
        });
        TSearchResultsWindow* window = SearchAllLists(h.dir.Path());
        h.term->SetEmptyQueueHook(nullptr);
        ASSERT_NE(window, nullptr);
        std::vector<std::string> found;
        for (const TSearchResultRow& r : window->Viewer()->Rows()) found.push_back(r.path);
        std::vector<std::string> expected;
        for (const std::string& name : c.found) expected.push_back(h.dir.File(dir + "/" + name));
        std::sort(found.begin(), found.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected);
        // The next search opens on what was typed, letters and all.
        EXPECT_EQ(window->Rec.dir, h.dir.Path() + "/" + dir);
        TDataRecord shown = SearchAllRecToData(window->Rec);
        const auto* line = std::any_cast<TShownText>(&shown[5]);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(ShownFileNameOfCells(line->cells, line->wide), window->Rec.dir);
        TProgram::deskTop->Destroy(window);
    }
}

TEST(SearchAllDialog, RecordRoundTripsThroughTheControls) {
    TSearchAllRec rec;
    rec.text = "nodelist";
    rec.where = TSearchRec::kComments;
    rec.options = TSearchRec::kCaseSensitive | TSearchRec::kRegex;
    rec.scope = TSearchAllRec::kDirectory;
    rec.dir = "/srv/lists";
    rec.mask = "*.LST";
    rec.folder = TSearchAllRec::kSubdirectories;
    rec.wide = {{2, U'\u00e5'}};
    auto d = CreateSearchAllDialog();
    EXPECT_EQ(d->helpCtx, hcSearchAll);  // F1 opens the feature's topic
    d->SetDataRecord(SearchAllRecToData(rec));
    TSearchAllRec back;
    SearchAllRecFromData(d->DataRecord(), back);
    EXPECT_EQ(back.text, rec.text);
    EXPECT_EQ(back.wide, rec.wide);
    EXPECT_EQ(back.where, rec.where);
    EXPECT_EQ(back.options, rec.options);
    EXPECT_EQ(back.scope, rec.scope);
    EXPECT_EQ(back.dir, rec.dir);
    EXPECT_EQ(back.mask, rec.mask);
    EXPECT_EQ(back.folder, rec.folder);
}

}  // namespace
}  // namespace nivra::test
