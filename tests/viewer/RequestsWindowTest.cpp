// The Requests window: the history with its states brought up to date,
// Enter on a row opens its list on its line, Ctrl+R makes a pending freq
// of one not received, a filter by state, Del deletes from the history.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "TagFakeManager.h"
#include "ViewerHarness.h"
#include "catalog/Catalog.h"
#include "catalog/Requests.h"
#include "freq/RequestRecorder.h"
#include "viewer/RequestsWindow.h"
#include "viewer/SearchAllWindow.h"

namespace nivra::test {
namespace {

const char* const kList =
    "Files of The Test Board, 2:5020/52\n"
    "\n"
    "ARJ250.EXE   229,312 02-15-95 ARJ archiver\n"    // 2
    "GOLDED.ZIP   880,100 06-05-99 Message editor\n"  // 3
    "README.TXT     5,000 11-11-98 Read me first\n";  // 4

class RequestsWindow : public TaggingFixture {
protected:
    void SetUp() override {
        TaggingFixture::SetUp();
        if (const char* old = std::getenv("NIVRA_CATALOG")) saved_ = old;
        ::setenv("NIVRA_CATALOG", h.dir.File("catalog.db").c_str(), 1);
        CloseHistoryCatalog();
    }
    void TearDown() override {
        CloseHistoryCatalog();
        if (saved_)
            ::setenv("NIVRA_CATALOG", saved_->c_str(), 1);
        else
            ::unsetenv("NIVRA_CATALOG");
    }
    void Add(const std::string& file, int32_t line, TRequestState state, int64_t written) {
        auto c = TCatalog::Open(h.dir.File("catalog.db"));
        TRequestRecord r;
        r.written = written;
        r.board = "2:5020/52";
        r.file = file;
        r.list = "FILES.TXT";
        r.line = line;
        r.mode = rmBink;
        r.dest = h.dir.File("out/gone.req");
        r.state = state;
        ASSERT_TRUE(RecordRequest(*c, r)) << c->Why();
    }
    std::optional<std::string> saved_;
};

TEST_F(RequestsWindow, RowsOpenRequestAgainFilterAndDelete) {
    // The list is seen once, so the catalog knows where it is.
    h.dir.Write("lists/FILES.TXT", kList);
    TFileWindow* w = h.OpenPath(h.dir.File("lists/FILES.TXT"));
    ASSERT_NE(w, nullptr);
    w->Viewer()->WaitForCatalog();
    TProgram::deskTop->Destroy(w);
    // Recorded a line off from where the list has it now: found by name.
    Add("GOLDED.ZIP", 2, TRequestState::NotReceived, 1000);
    Add("README.TXT", 4, TRequestState::Written, 2000);

    TRequestsWindow* window = ShowRequests();
    ASSERT_NE(window, nullptr);
    TRequestsViewer* rows = window->Viewer();
    ASSERT_EQ(rows->Rows().size(), 2u);
    EXPECT_EQ(rows->Rows()[0].state, TRequestState::NotReceived);
    // The request file is gone: the mailer took it.
    EXPECT_EQ(rows->Rows()[1].state, TRequestState::Sent);
    EXPECT_NE(rows->GetText(1, 200).find("sent"), std::string::npos) << rows->GetText(1, 200);
    EXPECT_NE(rows->GetText(1, 200).find("FILES.TXT:5"), std::string::npos) << rows->GetText(1, 200);

    ASSERT_TRUE(rows->OpenRequest(0));
    TFileWindow* list = FindListWindow(h.dir.File("lists/FILES.TXT"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(NameOf(*list->Viewer(), list->Viewer()->Focused), "GOLDED.ZIP");

    // Again: only the one not received, as a pending freq to its board,
    // from the address and with the bits the manager writes under.
    manager->settings.Address = FtnAddress{2, 5020, 9999, 3, {}};
    manager->settings.Attr = faPvt | faKs;
    EXPECT_TRUE(rows->RequestAgain(0));
    ASSERT_EQ(manager->freqs.Count(), 1);
    EXPECT_EQ(manager->freqs.At(0)->FileName, "GOLDED.ZIP");
    EXPECT_EQ(FormatAddress(manager->freqs.At(0)->To), "2:5020/52");
    EXPECT_EQ(FormatAddress(manager->freqs.At(0)->From), "2:5020/9999.3");
    EXPECT_EQ(manager->freqs.At(0)->Attr, faPvt | faKs);
    EXPECT_EQ(manager->freqs.At(0)->Line, 2);
    h.term->SetEmptyQueueHook([&] { h.term->PushKey(kbEnter); });
    EXPECT_FALSE(rows->RequestAgain(1));
    h.term->SetEmptyQueueHook(nullptr);
    EXPECT_EQ(manager->freqs.Count(), 1);

    rows->Filter.state = TRequestState::Sent;
    ASSERT_TRUE(rows->Refill());
    ASSERT_EQ(rows->Rows().size(), 1u);
    EXPECT_EQ(rows->Rows()[0].file, "README.TXT");
    ASSERT_TRUE(rows->DeleteRow(0));
    EXPECT_TRUE(rows->Rows().empty());
    rows->Filter = {};
    ASSERT_TRUE(rows->Refill());
    ASSERT_EQ(rows->Rows().size(), 1u);
    EXPECT_EQ(rows->Rows()[0].file, "GOLDED.ZIP");
}

// A received request draws its line in its own colour, found by name when
// the list moved on; one not received stays as requested lines are.
TEST_F(RequestsWindow, ReceivedLinesHaveTheirOwnColour) {
    h.dir.Write("lists/FILES.TXT", kList);
    Add("GOLDED.ZIP", 2, TRequestState::Received, 1000);
    Add("README.TXT", 4, TRequestState::NotReceived, 2000);
    TFileWindow* w = h.OpenPath(h.dir.File("lists/FILES.TXT"));
    ASSERT_NE(w, nullptr);
    TFileListViewer* v = w->Viewer();
    v->Settings.To.Zone = 2;
    v->Settings.To.Net = 5020;
    v->Settings.To.Node = 52;
    h.Idle();
    h.Idle();
    EXPECT_TRUE(v->ReceivedMarks.Has(3));
    EXPECT_EQ(v->ReceivedMarks.Count(), 1u);
    h.Show();
    // Rows: the frame at 1, list line n at 2 + n.
    const auto received = h.term->Attr(1, 2 + 3), plain = h.term->Attr(1, 2 + 2),
               other = h.term->Attr(1, 2 + 4);
    EXPECT_NE(received, plain);
    EXPECT_EQ(other, plain);
    EXPECT_EQ(h.term->Attr(30, 2 + 3), received);
    // Another board's list of the same name has no marks.
    v->Settings.To.Node = 53;
    NoteHistoryChanged();
    h.Idle();
    EXPECT_EQ(v->ReceivedMarks.Count(), 0u);
}

// Rows show each file name as its list's page reads it, the list's name in
// its own letters; made again, the freq keeps the page and the bytes.
TEST_F(RequestsWindow, FileNamesShowInTheirListsPage) {
    const struct {
        TCodePage page;
        std::string file;
    } cases[] = {
        {TCodePage::Cp866, "\x88\x83\x90\x80.ZIP"},  {TCodePage::Cp1251, "\xC8\xC3\xD0\xC0.ZIP"},
        {TCodePage::Koi8r, "\xE9\xE7\xF2\xE1.ZIP"},  {TCodePage::Utf8, "\u0418\u0413\u0420\u0410.ZIP"},
        {TCodePage::Utf8, "\u00c5\u00c4\u00d6.ZIP"},
    };
    {
        auto c = TCatalog::Open(h.dir.File("catalog.db"));
        for (const auto& k : cases) {
            TRequestRecord r;
            r.written = 1000;
            r.board = "2:5020/52";
            r.file = k.file;
            r.list = "M\u00e5l.lst";
            r.line = 0;
            r.mode = rmExec;
            r.dest = "true";
            r.state = TRequestState::NotReceived;
            r.page = k.page;
            ASSERT_TRUE(RecordRequest(*c, r)) << c->Why();
        }
    }
    TRequestsWindow* window = ShowRequests();
    ASSERT_NE(window, nullptr);
    TRequestsViewer* rows = window->Viewer();
    ASSERT_EQ(rows->Rows().size(), std::size(cases));
    h.Show();
    const std::vector<std::string> screen = h.term->ScreenUtf8();
    const auto rowOf = [&](int32_t item) {
        return screen[static_cast<std::size_t>(rows->MakeGlobal({0, item}).y)];
    };
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(cases)); ++i) {
        SCOPED_TRACE(CodePageName(cases[i].page));
        const std::string shown = i < 4 ? "\u0418\u0413\u0420\u0410.ZIP" : "\u00c5\u00c4\u00d6.ZIP";
        EXPECT_NE(rowOf(i).find(shown + " "), std::string::npos) << rowOf(i);
        EXPECT_NE(rowOf(i).find(" M\u00e5l.lst:1"), std::string::npos) << rowOf(i);
        ASSERT_TRUE(rows->RequestAgain(i));
        const TFreq* again = manager->freqs.At(manager->freqs.Count() - 1);
        EXPECT_EQ(again->FileName, cases[i].file);
        EXPECT_EQ(again->Page, cases[i].page);
    }
    // The catalog never saw the list: the box names it in its letters.
    bool named = false;
    h.term->SetEmptyQueueHook([&] {
        for (int y = 0; y < h.term->Rows(); ++y)
            named = named || h.term->RowUtf8(y).find("list M\u00e5l.lst is") != std::string::npos;
        h.term->PushKey(kbEnter);
    });
    EXPECT_FALSE(rows->OpenRequest(0));
    h.term->SetEmptyQueueHook(nullptr);
    EXPECT_TRUE(named);
}

}  // namespace
}  // namespace nivra::test
