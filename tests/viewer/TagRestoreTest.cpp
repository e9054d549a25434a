// Marks that outlive a session: tags and requested marks go into the index
// and come back; a tag found at load is a pending freq again, or cleared
// when no manager takes it. And DFS mode, where each area names its board.

#include <gtest/gtest.h>

#include "TagFakeManager.h"
#include "filelist/ListSettings.h"

namespace nivra::test {
namespace {

using TagRestore = TaggingFixture;

const char* const kList =
    "Files of the board\n"
    "FILE.ZIP     100 01-01-98 a\n"
    "  continued\n"
    "FILEX.ARJ    300 01-01-98 c\n"
    "FILE1.ZIP    400 01-01-98 d\n";

TEST_F(TagRestore, TagsComeBackAsPendingFreqsOrAreCleared) {
    const struct {
        BuildKind build;
        uint32_t options;  // the OS/2 build keeps an index only with CREATEINDEX
    } builds[] = {{BuildKind::Dos, 0}, {BuildKind::Os2, loCreateIndex}};
    for (const auto& b : builds) {
        SCOPED_TRACE(b.build == BuildKind::Dos ? "dos" : "os2");
        ScopedBuildProfile build{b.build};
        TViewerGlobals globals;
        globals.StoreOptions = b.options;
        SetViewerGlobals(globals);
        manager->freqs.FreeAll();
        manager->accept = true;

        TFileListViewer* v = Open("KEEP.TXT", kList);
        ASSERT_NE(v, nullptr);
        h.Idle();
        ASSERT_TRUE(v->TagLine(1));
        ASSERT_TRUE(v->TagLine(3));
        ASSERT_TRUE(v->TagLine(4));
        v->MarkRequested(4);
        TProgram::deskTop->Destroy(h.FirstWindow());

        // A new run: an empty manager, the marks in the index.
        manager->freqs.FreeAll();
        v = h.OpenPath(h.dir.File("KEEP.TXT"))->Viewer();
        ASSERT_TRUE(v->List->IndexReused());
        EXPECT_EQ(v->List->LineTypeFlags(1), ltFileEntry | lfTagged);
        EXPECT_EQ(v->TaggedCount, 0);
        h.Idle();
        EXPECT_EQ(manager->Names(), (std::vector<std::string>{"FILE.ZIP", "FILEX.ARJ"}));
        ASSERT_EQ(manager->freqs.At(0)->Desc.size(), 2u);
        EXPECT_EQ(Trim(manager->freqs.At(0)->Desc[0]), "a");
        EXPECT_EQ(v->TaggedCount, 2);
        EXPECT_EQ(v->TaggedBytes, 400);
        EXPECT_EQ(v->List->LineTypeFlags(1), ltFileEntry | lfTagged);
        EXPECT_EQ(v->List->LineTypeFlags(4), ltFileEntry | lfRequested);
        // Untagging works again: the freq is there.
        EXPECT_TRUE(v->UntagLine(3));
        TProgram::deskTop->Destroy(h.FirstWindow());

        // No manager takes them: the marks go, the requested one stays.
        manager->freqs.FreeAll();
        manager->accept = false;
        v = h.OpenPath(h.dir.File("KEEP.TXT"))->Viewer();
        EXPECT_EQ(v->List->LineTypeFlags(1), ltFileEntry | lfTagged);
        h.Idle();
        EXPECT_EQ(v->List->LineTypeFlags(1), ltFileEntry);
        EXPECT_EQ(v->TaggedCount, 0);
        EXPECT_EQ(v->List->LineTypeFlags(4), ltFileEntry | lfRequested);
        TProgram::deskTop->Destroy(h.FirstWindow());
        v = h.OpenPath(h.dir.File("KEEP.TXT"))->Viewer();
        EXPECT_EQ(v->List->LineTypeFlags(1), ltFileEntry);
        EXPECT_EQ(v->List->LineTypeFlags(4), ltFileEntry | lfRequested);
        TProgram::deskTop->Destroy(h.FirstWindow());
        std::remove(IndexNameFor(h.dir.File("KEEP.TXT")).c_str());
    }
}

TEST_F(TagRestore, DfsModeTakesEachFreqsBoardFromItsArea) {
    // After its first match a list keeps to one template; the third area's
    // header names no board.
    h.Templates("[TEMPLATE board]\nArea: ~A\nBoard: ~Q\n[END]\n");
    TFileWindow* w =
        h.Open("DFS.TXT",
               "Area: Fido\nBoard: 2:5020/1\nFILE.ZIP  100 01-01-99 d\n"                             // 0..2
               "Area: Other\nBoard: 2:5020/2\nFILE2.ZIP  100 01-01-99 d\n"                           // 3..5
               "Area: Plain\nBoard: none\nFILE3.ZIP  100 01-01-99 d\nFILE4.ZIP  100 01-01-99 d\n");  // 6..9
    ASSERT_NE(w, nullptr);
    TFileListViewer* v = w->Viewer();
    ASSERT_EQ(v->List->Areas.Count(), 3);
    ASSERT_TRUE(v->DfsMode);
    // The plain area names no board: tagging there asks once, and the
    // answer becomes the area's.
    h.term->PushText("2:5020/77");
    h.term->PushKey(kbEnter);
    EXPECT_EQ(v->SelectByMask("*", true), 4);
    ASSERT_EQ(manager->freqs.Count(), 4);
    const char* const expected[] = {"2:5020/1", "2:5020/2", "2:5020/77", "2:5020/77"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(manager->freqs.At(i)->FileName);
        EXPECT_EQ(FormatAddress(manager->freqs.At(i)->To), expected[i]);
    }
    EXPECT_EQ(FormatAddress(v->List->Areas.At(2).Address), "2:5020/77");
    EXPECT_EQ(w->title, "DFS.TXT\xCD\xCD\xCD>2:5020/77");
    // Tagging in the first area again points the title back at its board.
    ASSERT_TRUE(v->UntagLine(2));
    ASSERT_TRUE(v->TagLine(2));
    EXPECT_EQ(w->title, "DFS.TXT\xCD\xCD\xCD>2:5020/1");
}

TEST_F(TagRestore, DfsSelectionAsksOncePerAreaWithoutABoard) {
    h.Templates("[TEMPLATE board]\nArea: ~A\nBoard: ~Q\n[END]\n");
    TFileWindow* w = h.Open("DFS.TXT",
                            "Area: Fido\nBoard: 2:5020/1\nFILE.ZIP  100 01-01-99 d\n"
                            "Area: Plain\nBoard: none\nA.ZIP  1 01-01-99 d\nB.ZIP  1 01-01-99 d\n"
                            "C.ZIP  1 01-01-99 d\n");
    ASSERT_NE(w, nullptr);
    TFileListViewer* v = w->Viewer();
    ASSERT_TRUE(v->DfsMode);
    // Every To dialog waits for a key once; with none queued it is cancelled.
    int asked = 0;
    h.term->SetEmptyQueueHook([&] { ++asked; });
    ASSERT_TRUE(v->TagLine(5));  // a single tag asks
    const int perDialog = asked;
    ASSERT_GT(perDialog, 0);
    ASSERT_TRUE(v->UntagLine(5));
    v->List->Areas.At(1).Address = FtnAddress{};
    asked = 0;
    // Cancelled with no board at all: a selection asks once, not per file.
    EXPECT_EQ(v->SelectByMask("?.ZIP", true), 3);
    EXPECT_EQ(asked, perDialog);
    EXPECT_EQ(v->List->Areas.At(1).Address.Zone, 0);
    h.term->SetEmptyQueueHook(nullptr);
}

}  // namespace
}  // namespace nivra::test
