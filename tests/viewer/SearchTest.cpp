// Searching a shown list: direction, scope, where, case and Cyrillic, the
// first-occurrence rule, repeats, the block cursor on the hit, SEARCHUP,
// "Line not found" and the dialog itself.

#include <gtest/gtest.h>

#include "DialogsHarness.h"
#include "config/Strings.h"
#include "filelist/ListSettings.h"
#include "filelist/Search.h"
#include "support/TempDir.h"
#include "tui/controls/HistoryList.h"
#include "tui/stddlg/Dialog.h"
#include "tui/views/Desktop.h"
#include "viewer/FileListViewer.h"
#include "viewer/MessageWindow.h"
#include "viewer/ViewerSearch.h"

namespace nivra {
namespace {

// Line 4 holds cp866 Cyrillic: "Программа для чтения" in lower case after
// the capital.
const char kList[] =
    "Files of the best board 2:5020/1\n"
    "\n"
    "README.TXT   1234 01-01-99 About readme files\n"
    "FOO.ZIP      2000 01-01-99 Foo utilities, readme inside\n"
    "BAR.ZIP      3000 01-01-99 \x8F\xE0\xAE\xA3\xE0\xA0\xAC\xAC\xA0 \xA4\xAB\xEF \xE7\xE2\xA5\xAD\xA8\xEF\n"
    "README.ZIP   4000 01-01-99 Another archive\n"
    "Closing words: readme\n"
    "Notes\tabout readme\n";

class SearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = ViewerGlobals();
        ASSERT_TRUE(dir_.Write("s.lst", kList));
        viewer_ = std::make_unique<TFileListViewer>(TRect(0, 0, 60, 4), dir_.File("s.lst"), nullptr, nullptr,
                                                    nullptr, false);
        ASSERT_TRUE(viewer_->Loaded);
        ASSERT_EQ(viewer_->Range, 9);  // the final line feed starts an empty line
    }
    void TearDown() override {
        viewer_.reset();
        SetViewerGlobals(saved_);
    }

    TSearchRec& Rec(const std::string& text, int direction, int scope, int where, int options = 0) {
        viewer_->SearchRec.reset(new TSearchRec);
        TSearchRec& r = *viewer_->SearchRec;
        r.text = text;
        r.direction = direction;
        r.scope = scope;
        r.where = where;
        r.options = options;
        return r;
    }

    void SetSearchUp(bool on) {
        TViewerGlobals g = ViewerGlobals();
        g.SearchUp = on;
        SetViewerGlobals(g);
    }

    test::DialogHarness h_;
    test::TempDir dir_;
    TViewerGlobals saved_;
    std::unique_ptr<TFileListViewer> viewer_;
};

constexpr int kFwd = TSearchRec::kForward, kBack = TSearchRec::kBackward;
constexpr int kCursor = TSearchRec::kFromCursor, kAll = TSearchRec::kEntireScope;
constexpr int kNames = TSearchRec::kNames, kComments = TSearchRec::kComments, kBoth = kNames | kComments;

TEST_F(SearchTest, FindLineTable) {
    const struct {
        const char* name;
        std::string text;
        int direction, scope, where, options;
        int32_t focused;
        int32_t line;
        int column;
    } cases[] = {
        {"forward from the cursor", "readme", kFwd, kCursor, kBoth, 0, 0, 2, 1},
        {"the focused line's own hit is passed over", "readme", kFwd, kCursor, kBoth, 2, 2, 3, 43},
        {"names only skips comments and other lines", "readme", kFwd, kCursor, kNames, 2, 2, 5, 1},
        {"comments only pass over the name's occurrence", "readme", kFwd, kCursor, kComments, 0, 0, 2, 34},
        {"backward over the entire scope starts at the end", "readme", kBack, kAll, kBoth, 0, 0, 7, 13},
        {"backward from the cursor", "readme", kBack, kCursor, kBoth, 5, 5, 3, 43},
        {"case sensitive", "readme", kFwd, kCursor, kBoth, TSearchRec::kCaseSensitive, 0, 2, 34},
        {"Cyrillic folded by the cp866 table", "\x97\x92\x85\x8D\x88\x9F", kFwd, kAll, kBoth, 0, 0, 4, 42},
        {"only the focused line matches", "Another", kFwd, kCursor, kBoth, 0, 5, -1, -1},
        {"empty text", "", kFwd, kAll, kBoth, 0, 0, -1, -1},
        {"blanks are not trimmed", " readme ", kFwd, kAll, kBoth, 0, 0, 2, 33},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rec(c.text, c.direction, c.scope, c.where, c.options);
        viewer_->FocusItem(c.focused);
        TSearchHit hit = viewer_->FindLine();
        EXPECT_EQ(hit.line, c.line);
        EXPECT_EQ(hit.column, c.column);
    }
}

TEST_F(SearchTest, SaysWhatItLooksForWhileItSearches) {
    Rec("readme", kFwd, kAll, kBoth);
    viewer_->FindLine();
    // The box is painted before the walk and taken away after it.
    EXPECT_TRUE(h_.Term().Contains("Searching for \"readme\""));
    for (const auto& v : TProgram::deskTop->Subviews())
        EXPECT_EQ(dynamic_cast<TMessageWindow*>(v.get()), nullptr);
}

TEST_F(SearchTest, RepeatOverTheEntireScopeAlternatesBetweenHits) {
    Rec("README", kFwd, kAll, kNames);
    std::vector<int32_t> visited;
    for (int i = 0; i < 4; ++i) {
        viewer_->SearchNext(true);
        visited.push_back(viewer_->Focused);
    }
    EXPECT_EQ(visited, (std::vector<int32_t>{2, 5, 2, 5}));
    viewer_->SearchNext(false);  // backward from the last line
    EXPECT_EQ(viewer_->Focused, 2);
    EXPECT_EQ(viewer_->SearchRec->direction, kBack);
}

TEST_F(SearchTest, HitGetsTheBlockCursor) {
    const struct {
        bool searchUp;
        TSearchHit hit;
        int32_t top;
        TPoint cursor;
    } cases[] = {
        {false, {3, 5}, 2, {2, 3}},    // scrolled just enough to show the line
        {true, {3, 5}, 4, {2, 1}},     // on the view's second row
        {true, {3, 0}, 0, {2, 0}},     // never above the first line
        {false, {13, 7}, 4, {14, 3}},  // past a tab, where the text is drawn
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hit.line);
        SetSearchUp(c.searchUp);
        viewer_->FocusItem(c.hit.line == 0 ? 6 : 0);
        viewer_->ShowSearchHit(c.hit);
        EXPECT_EQ(viewer_->Focused, c.hit.line);
        EXPECT_EQ(viewer_->TopItem, c.top);
        EXPECT_EQ(viewer_->cursor, c.cursor);
        EXPECT_TRUE(viewer_->GetState(sfCursorVis));
        EXPECT_TRUE(viewer_->GetState(sfCursorIns));
        viewer_->FocusItem(1);
        EXPECT_FALSE(viewer_->GetState(sfCursorVis));  // any move hides it
    }
}

TEST_F(SearchTest, NothingFoundSaysSoAndLeavesTheFocus) {
    Rec("no such text", kFwd, kAll, kBoth);
    viewer_->FocusItem(3);
    bool shown = false;
    h_.AtIdle([&] {
        shown = h_.Term().Contains("Line not found");
        h_.Key(kbEnter);
    });
    viewer_->SearchNext(true);
    EXPECT_TRUE(shown);
    EXPECT_EQ(viewer_->Focused, 3);
    EXPECT_FALSE(viewer_->GetState(sfCursorVis));
}

// With the box, the text is an expression over the shown list (cp866
// letters fold); a faulty one says where, once, instead of "not found".
TEST_F(SearchTest, RegularExpressionsFindAndSayWhatIsWrong) {
    Rec("\xAF\xE0\xAE\xA3\\w+\\s+\xA4", kFwd, kAll, kBoth, TSearchRec::kRegex);  // "прог\w+\s+д"
    viewer_->SearchNext(true);
    EXPECT_EQ(viewer_->Focused, 4);
    Rec("readme\\b.*inside$", kFwd, kAll, kComments, TSearchRec::kRegex);
    viewer_->SearchNext(true);
    EXPECT_EQ(viewer_->Focused, 3);
    Rec("read(me", kFwd, kAll, kBoth, TSearchRec::kRegex);
    viewer_->FocusItem(1);
    int boxes = 0;
    bool where = false, notFound = false;
    h_.AtIdle([&] {
        ++boxes;
        where = h_.Term().Contains("position 8");
        notFound = h_.Term().Contains("Line not found");
        h_.Key(kbEnter);
    });
    viewer_->SearchNext(true);
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(where);
    EXPECT_FALSE(notFound);
    EXPECT_EQ(viewer_->Focused, 1);
}

TEST_F(SearchTest, FirstDialogShowsTheInitialRecord) {
    ClearHistory();  // an operator with no history at all
    ASSERT_EQ(viewer_->SearchRec, nullptr);
    bool seen = false;
    h_.AtIdle([&] {
        seen = h_.Term().Contains("OS/2 - Rulez") || h_.Term().Contains("Windows - SUXX");
        h_.Key(kbEsc);
    });
    viewer_->SearchDialog();
    EXPECT_TRUE(seen);
    ASSERT_NE(viewer_->SearchRec, nullptr);  // kept from now on, unchanged
    const TSearchRec& r = *viewer_->SearchRec;
    EXPECT_TRUE(r.text == "OS/2 - Rulez" || r.text == "Windows - SUXX");
    EXPECT_EQ(r.direction, kFwd);
    EXPECT_EQ(r.scope, kCursor);
    EXPECT_EQ(r.where, kBoth);
    EXPECT_EQ(r.options, 0);
}

// With a history (this run's or an earlier run's), the first dialog
// offers the last text searched for instead of the drawn one.
TEST_F(SearchTest, FirstDialogOffersTheLastTextSearchedFor) {
    ClearHistory();
    HistoryAdd(101, "older");
    HistoryAdd(101, "nodelist");
    bool seen = false;
    h_.AtIdle([&] {
        seen = h_.Term().Contains("nodelist");
        h_.Key(kbEsc);
    });
    viewer_->SearchDialog();
    EXPECT_TRUE(seen);
    ASSERT_NE(viewer_->SearchRec, nullptr);
    EXPECT_EQ(viewer_->SearchRec->text, "nodelist");
    ClearHistory();
}

TEST_F(SearchTest, DialogByKeysSearchesAndKeepsItsSettings) {
    h_.Type("archive");
    h_.Keys({kbTab, kbUp});  // direction: Backward
    h_.Keys({kbTab, kbUp});  // scope: Entire scope
    h_.Key(kbEnter);
    viewer_->SearchDialog();
    EXPECT_EQ(viewer_->Focused, 5);
    const TSearchRec& r = *viewer_->SearchRec;
    EXPECT_EQ(r.text, "archive");
    EXPECT_EQ(r.direction, kBack);
    EXPECT_EQ(r.scope, kAll);
}

TEST(SearchRecDataTest, RoundTripInControlOrder) {
    TSearchRec in = NewSearchRec(500);
    EXPECT_EQ(in.text, "OS/2 - Rulez");
    EXPECT_EQ(NewSearchRec(499).text, "Windows - SUXX");
    in.text = std::string(100, 'x');
    in.direction = 0;
    in.scope = 0;
    in.where = 2;
    in.options = 1;
    TSearchRec out;
    SearchRecFromData(SearchRecToData(in), out);
    EXPECT_EQ(out.text, std::string(80, 'x'));
    EXPECT_EQ(out.direction, 0);
    EXPECT_EQ(out.scope, 0);
    EXPECT_EQ(out.where, 2);
    EXPECT_EQ(out.options, 1);
}

// The regular-expression box is a control of its own: its bit goes to the
// box and back, the case box keeps its own.
TEST(SearchRecDataTest, RegexBoxRoundTripsThroughTheDialog) {
    for (const int options : {0, int{TSearchRec::kRegex}, TSearchRec::kCaseSensitive | TSearchRec::kRegex}) {
        SCOPED_TRACE(options);
        TSearchRec in = NewSearchRec(1);
        in.options = options;
        auto dialog = CreateSearchDialog();
        dialog->SetDataRecord(SearchRecToData(in));
        TSearchRec out;
        SearchRecFromData(dialog->DataRecord(), out);
        EXPECT_EQ(out.options, options);
    }
}

}  // namespace
}  // namespace nivra
