// New files in the viewer: a board's second list against its first, with
// the catalog recording on its own thread; the marks' colour, the count in
// the status line and "Filelist info", next/previous new, select new, the
// New files window, and a catalog that cannot be used.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>

#include "TagFakeManager.h"
#include "ViewerHarness.h"
#include "archive/ArchiveFixture.h"
#include "archive/ChooseArchive.h"
#include "catalog/Catalog.h"
#include "config/Commands.h"
#include "freq/RequestRecorder.h"
#include "viewer/ArchiveUi.h"
#include "viewer/FileInfo.h"
#include "viewer/NewFilesWindow.h"
#include "viewer/RequestsWindow.h"
#include "viewer/SearchAllWindow.h"

namespace nivra::test {
namespace {

// Lines 0..1 header; entries from line 2.
const char* const kWeek1 =
    "Files of The Test Board, 2:5020/52\n"
    "\n"
    "ARJ250.EXE   229,312 02-15-95 ARJ archiver\n"    // 2
    "BINKD10.ZIP     312K 03-11-97 binkd mailer\n"    // 3
    "GOLDED.ZIP   880,100 06-05-99 Message editor\n"  // 4
    "README.TXT     5,000 11-11-98 Read me first\n";  // 5
// Resized, kept, added, kept, renamed.
const char* const kWeek2 =
    "Files of The Test Board, 2:5020/52\n"
    "\n"
    "ARJ250.EXE   229,312 02-15-95 ARJ archiver\n"    // 2
    "BINKD10.ZIP     313K 03-11-97 binkd mailer\n"    // 3 new
    "GOLDED.ZIP   880,100 06-05-99 Message editor\n"  // 4
    "NEW.ZIP           42 01-01-27 Brand new\n"       // 5 new
    "README.TXT     5,000 11-11-98 Read me first\n"   // 6
    "ZZ.ZIP            77 01-02-27 Also new\n";       // 7 new

class NewFiles : public TaggingFixture {
protected:
    void SetUp() override {
        TaggingFixture::SetUp();
        const char* old = std::getenv("NIVRA_CATALOG");
        if (old) saved_ = old;
        ::setenv("NIVRA_CATALOG", h.dir.File("catalog.db").c_str(), 1);
    }
    void TearDown() override {
        if (saved_)
            ::setenv("NIVRA_CATALOG", saved_->c_str(), 1);
        else
            ::unsetenv("NIVRA_CATALOG");
    }
    // Opens the list (written under `week`), waits for the catalog's answer.
    TFileListViewer* OpenWeek(const std::string& week, const char* text) {
        h.dir.Write(week + "/FILES.TXT", text);
        TFileWindow* w = h.OpenPath(h.dir.File(week + "/FILES.TXT"));
        if (!w) return nullptr;
        w->Viewer()->WaitForCatalog();
        return w->Viewer();
    }
    void CloseAll() {
        while (TView* w = h.FirstWindow()) TProgram::deskTop->Destroy(w);
    }

    std::optional<std::string> saved_;
};

TEST_F(NewFiles, TheSecondListMarksCountsAndGoesToItsNewFiles) {
    TFileListViewer* w1 = OpenWeek("w1", kWeek1);
    ASSERT_NE(w1, nullptr);
    EXPECT_TRUE(w1->NewMarks.Answered);
    EXPECT_FALSE(w1->NewMarks.Known);
    EXPECT_TRUE(w1->NewMarks.Lines.empty());
    EXPECT_EQ(HistoryText(w1->NewMarks), "No earlier version of this list seen");
    CloseAll();

    TFileListViewer* v = OpenWeek("w2", kWeek2);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->NewMarks.Lines, (std::vector<int32_t>{3, 5, 7}));
    EXPECT_EQ(HistoryText(v->NewMarks), "Since " + FormatCatalogDate(v->NewMarks.Since) + ": ~3~ new files");
    h.Idle();
    h.Show();
    // Rows: the frame at 1, list line n at 2 + n. A new line is one colour
    // from name to description, other than a plain entry's name.
    const int newRow = 2 + 5, oldRow = 2 + 4;
    EXPECT_NE(h.term->Attr(1, newRow), h.term->Attr(1, oldRow));
    EXPECT_EQ(h.term->Attr(1, newRow), h.term->Attr(30, newRow));
    EXPECT_NE(h.term->RowText(24).find("New 3"), std::string::npos) << h.term->RowText(24);

    // Next and previous new file, from the keys the viewer binds.
    EXPECT_EQ(v->Focused, 0);
    const std::vector<int32_t> forward = {3, 5, 7, 7};
    for (int32_t expected : forward) {
        h.Key(kbCtrlN);
        EXPECT_EQ(v->Focused, expected);
    }
    const std::vector<int32_t> back = {5, 3, 3};
    for (int32_t expected : back) {
        h.Key(kbCtrlP);
        EXPECT_EQ(v->Focused, expected);
    }

    // Select new files tags them, leaving what was tagged before.
    v->TagLine(4);
    h.Command(cmSelectNew);
    EXPECT_EQ(TaggedNames(*v), Set({"BINKD10.ZIP", "GOLDED.ZIP", "NEW.ZIP", "ZZ.ZIP"}));
    EXPECT_EQ(manager->freqs.Count(), 4);
}

TEST_F(NewFiles, TheWindowOfEveryBoardOpensAndTagsTheFile) {
    ASSERT_NE(OpenWeek("w1", kWeek1), nullptr);
    CloseAll();
    ASSERT_NE(OpenWeek("w2", kWeek2), nullptr);
    CloseAll();
    // The list moves on the disk after it was recorded: a line before the
    // new files, so the recorded lines are one off.
    h.dir.Write("w2/FILES.TXT", std::string("A first line more\n") + kWeek2);

    h.term->SetEmptyQueueHook([&] {
        if (h.term->Contains("Since (YYYY-MM-DD")) h.term->PushKey(kbEnter);
    });
    TNewFilesWindow* window = ShowNewFiles();
    h.term->SetEmptyQueueHook(nullptr);
    ASSERT_NE(window, nullptr);
    TNewFilesViewer* rows = window->Viewer();
    ASSERT_EQ(rows->Rows().size(), 3u);
    EXPECT_EQ(rows->Rows()[0].file.name, "BINKD10.ZIP");
    EXPECT_EQ(rows->Rows()[0].file.board, "2:5020/52");
    EXPECT_EQ(rows->Rows()[2].file.name, "ZZ.ZIP");

    // Enter: the list, on the file's line as the list has it now.
    ASSERT_TRUE(rows->OpenFile(1));
    TFileWindow* list = FindListWindow(rows->Rows()[1].file.path);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Viewer()->Focused, 6);
    EXPECT_EQ(NameOf(*list->Viewer(), 6), "NEW.ZIP");
    // Space tags it there (the list is open now) and again untags it.
    ASSERT_TRUE(rows->TagFile(2));
    EXPECT_TRUE(rows->Rows()[2].tagged);
    EXPECT_EQ(TaggedNames(*list->Viewer()), Set({"ZZ.ZIP"}));
    ASSERT_TRUE(rows->TagFile(2));
    EXPECT_TRUE(TaggedNames(*list->Viewer()).empty());
}

// Most boards send their list packed. The copy the viewer reads is gone
// after the run, so the catalog keeps the archive, and a row of the New
// files window unpacks the list again (found by its name in any case, in a
// directory of the archive too), as the operator would open it.
TEST_F(NewFiles, APackedListIsKeptByItsArchiveAndItsRowUnpacksItAgain) {
    using archivetest::Have;
    using archivetest::Sh;
    if (!Have("zip") || !Have("unzip")) GTEST_SKIP() << "zip or unzip not installed";
    struct Archivers {
        explicit Archivers(const std::string& temp) { InitTempFiles(temp.c_str()); }
        ~Archivers() { DeleteTempFiles(); }
        archivetest::ConfiguredZip zip;
    } archivers(h.dir.Path());
    const std::string zip = h.dir.File("in/BBSFILES.ZIP");
    // The board packs week N's list as list/bbsfiles.txt.
    auto pack = [&](const std::string& text, const std::string& member = "list/bbsfiles.txt") {
        ASSERT_TRUE(h.dir.Write("pack/" + member, text));
        ASSERT_TRUE(Sh(h.dir.Path(),
                       "mkdir -p in && rm -f in/BBSFILES.ZIP && cd pack && zip -q -r -D ../in/BBSFILES.ZIP . "
                       "&& cd .. && rm -r pack"));
    };
    // A run of the program: the list opened from its archive, the copy
    // gone at its end.
    auto openPacked = [&]() -> TFileListViewer* {
        TAppArchiveUi ui;
        const std::string copy = ChooseFromArchive(ConfiguredArchivers(), zip, ui);
        if (copy.empty()) return nullptr;
        auto* w = static_cast<TFileWindow*>(
            h.program->InsertWindow(std::make_unique<TFileWindow>(copy, true, zip)));
        if (!w) return nullptr;
        w->Viewer()->WaitForCatalog();
        return w->Viewer();
    };
    auto endRun = [&] {
        CloseAll();
        DeleteTempFiles();
        InitTempFiles(h.dir.Path().c_str());
    };
    pack(kWeek1);
    ASSERT_NE(openPacked(), nullptr);
    endRun();
    pack(kWeek2);
    TFileListViewer* week2 = openPacked();
    ASSERT_NE(week2, nullptr);
    EXPECT_EQ(week2->NewMarks.Lines, (std::vector<int32_t>{3, 5, 7}));
    endRun();
    // The next list moved the files a line down.
    pack(std::string("A first line more\n") + kWeek2);

    h.term->SetEmptyQueueHook([&] {
        if (h.term->Contains("Since (YYYY-MM-DD")) h.term->PushKey(kbEnter);
    });
    TNewFilesWindow* window = ShowNewFiles();
    h.term->SetEmptyQueueHook(nullptr);
    ASSERT_NE(window, nullptr);
    TNewFilesViewer* rows = window->Viewer();
    ASSERT_EQ(rows->Rows().size(), 3u);
    EXPECT_EQ(rows->Rows()[1].file.path, zip);
    EXPECT_EQ(rows->Rows()[1].file.list, "BBSFILES.TXT");

    ASSERT_TRUE(rows->OpenFile(1));
    auto* list = static_cast<TFileWindow*>(h.FirstWindow());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Viewer()->ArchivePath, zip);
    EXPECT_EQ(NameOf(*list->Viewer(), list->Viewer()->Focused), "NEW.ZIP");
    EXPECT_EQ(list->Viewer()->Focused, 6);
    // Enter and Space again go to that window, not to a second copy.
    ASSERT_TRUE(rows->OpenFile(2));
    ASSERT_TRUE(rows->TagFile(0));
    int windows = 0;
    TProgram::deskTop->ForEach([&](TView* v) { windows += dynamic_cast<TFileWindow*>(v) != nullptr; });
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(list->Viewer()->Focused, 8);
    EXPECT_EQ(TaggedNames(*list->Viewer()), Set({"BINKD10.ZIP"}));
    // The window of this run's copy is recorded by the archive too.
    list->Viewer()->WaitForCatalog();
    CloseAll();

    // An archive that holds the list no more (here only inside another
    // archive) says so and opens nothing.
    ASSERT_TRUE(Sh(h.dir.Path(),
                   "cp in/BBSFILES.ZIP inner.zip && rm in/BBSFILES.ZIP && zip -q in/BBSFILES.ZIP inner.zip"));
    bool said = false;
    h.term->SetEmptyQueueHook([&] {
        if (h.term->Contains("BBSFILES.TXT is no longer in")) {
            said = true;
            h.term->PushKey(kbEnter);
        }
    });
    EXPECT_FALSE(rows->OpenFile(1));
    h.term->SetEmptyQueueHook(nullptr);
    EXPECT_TRUE(said);
    EXPECT_EQ(h.FirstWindow(), nullptr);
}

// A large list shows a preview of its first lines first: what is compared
// and recorded is the whole list, once it is there.
TEST_F(NewFiles, ALargeListIsComparedWholeNotItsPreview) {
    PreviewEveryList previewAlways;
    constexpr int kLines = 20000;
    auto list = [&](const std::string& last) {
        std::string text = "Files of a large board, 2:5020/52\n";
        for (int i = 1; i < kLines - 1; ++i) text += "F" + std::to_string(i) + ".ZIP 10 01-01-98 x\n";
        return text + last + " 10 01-01-98 x\n";
    };
    for (const char* week : {"w1", "w2"}) {
        h.dir.Write(std::string(week) + "/BIG.LST",
                    list(week == std::string("w1") ? "LAST.ZIP" : "NEWLAST.ZIP"));
        TFileWindow* w = h.OpenPath(h.dir.File(std::string(week) + "/BIG.LST"));
        ASSERT_NE(w, nullptr);
        TFileListViewer* v = w->Viewer();
        EXPECT_TRUE(v->ListLoading());
        h.Idle();  // the first idle cycle waits for the whole list
        ASSERT_FALSE(v->ListLoading());
        v->WaitForCatalog();
        if (week == std::string("w2")) {
            EXPECT_EQ(v->NewMarks.Lines, std::vector<int32_t>{kLines - 1});
        } else {
            // Had the preview been recorded, the whole list would be its
            // next version, with every line past the preview new.
            EXPECT_FALSE(v->NewMarks.Known);
            EXPECT_TRUE(v->NewMarks.Lines.empty());
        }
        CloseAll();
    }
}

TEST_F(NewFiles, ACatalogThatCannotBeUsedIsSaidOnceAndTheListShowsAsAlways) {
    h.dir.Write("catalog.db", "this is no catalog, only a text file of some length to be read\n");
    int boxes = 0;
    h.term->SetEmptyQueueHook([&] {
        if (h.term->Contains("History of lists is unavailable:") &&
            h.term->Contains("the catalog is damaged")) {
            ++boxes;
            h.term->PushKey(kbEnter);
        }
    });
    for (const char* week : {"w1", "w2"}) {
        TFileListViewer* v = OpenWeek(week, week == std::string("w1") ? kWeek1 : kWeek2);
        ASSERT_NE(v, nullptr);
        EXPECT_TRUE(v->Loaded);
        EXPECT_EQ(v->NewMarks.Why, "the catalog is damaged");
        EXPECT_TRUE(v->NewMarks.Lines.empty());
        EXPECT_EQ(HistoryText(v->NewMarks), "History: the catalog is damaged");
        h.Idle();
        h.Idle();
    }
    EXPECT_EQ(boxes, 1);
}

// A catalog path with letters cp866 lacks that cannot be opened (below a
// plain file) is named in them by each box that says why.
TEST_F(NewFiles, ACatalogPathThatCannotBeOpenedIsNamedInItsOwnLetters) {
    ASSERT_TRUE(h.dir.Write("M\u00e5l", "a file, not a directory"));
    ::setenv("NIVRA_CATALOG", h.dir.File("M\u00e5l/catalog.db").c_str(), 1);
    CloseHistoryCatalog();
    struct Box {
        const char* lead;
        std::function<void()> show;
    } boxes[] = {
        {"History of lists is unavailable:",
         [&] {
             ASSERT_NE(OpenWeek("w1", kWeek1), nullptr);
             h.Idle();
             CloseAll();
         }},
        {"History of lists is unavailable:", [] { EXPECT_EQ(ShowNewFiles(), nullptr); }},
        {"The request history is unavailable:", [] { EXPECT_EQ(ShowRequests(), nullptr); }},
    };
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.lead);
        int shown = 0;
        bool named = false;
        h.term->SetEmptyQueueHook([&] {
            if (h.term->Contains(b.lead) && h.term->Contains("cannot be opened")) {
                ++shown;
                for (int y = 0; y < h.term->Rows(); ++y)
                    named = named || h.term->RowUtf8(y).find("\u00e5") != std::string::npos;
                h.term->PushKey(kbEnter);
            } else if (h.term->Contains("Since (YYYY-MM-DD")) {
                h.term->PushKey(kbEnter);
            }
        });
        b.show();
        h.term->SetEmptyQueueHook({});
        EXPECT_EQ(shown, 1);
        EXPECT_TRUE(named);
    }
    CloseHistoryCatalog();
}

}  // namespace
}  // namespace nivra::test
