// The filter view in a headless viewer: the rows it shows, narrowing and
// clearing on the same line, tags and freqs equal to the full list's, area
// jumps, search, the status line, the freq manager's focus, and the dialog.

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "TagFakeManager.h"
#include "ViewerHarness.h"
#include "platform/CodePage866.h"
#include "support/CodePageLists.h"
#include "tui/controls/HistoryList.h"
#include "viewer/StatusInfo.h"
#include "viewer/ViewerFilter.h"

namespace nivra::test {
namespace {

// Areas One (lines 1-2 header), Two (8-9) and Three (13-14).
const char* const kList =
    "Files of the board\n"                      // 0
    "Area: One\n"                               // 1
    "----\n"                                    // 2
    "A.ZIP       100 01-01-26 first archive\n"  // 3
    "                         with NODELIST\n"  // 4
    "B.TXT   2000000 06-15-26 a big text\n"     // 5
    "C.ZIP       200 03-01-25 old zip\n"        // 6
    "                         second line\n"    // 7
    "Area: Two\n"                               // 8
    "----\n"                                    // 9
    "D.ARJ       400 02-01-26 packed\n"         // 10
    "E.ZIP      5000 12/31/26 newest\n"         // 11
    "F.ZIP      6000 11/30/26 newer\n"          // 12
    "Area: Three\n"                             // 13
    "----\n"                                    // 14
    "G.LZH        10 01-01-90 ancient\n";       // 15

class FilterView : public TaggingFixture {
protected:
    void SetUp() override {
        TaggingFixture::SetUp();
        h.Templates("[TEMPLATE area]\nArea: ~A\n----\n[END]\n");
        v = Open("FILTER.TXT", kList);
        ASSERT_NE(v, nullptr);
        ASSERT_EQ(v->List->Areas.Count(), 3);
    }

    // Filters as the dialog would with these values.
    int32_t Filter(const std::string& text, const std::string& since = "", const std::string& size = "") {
        TFilterRec rec;
        rec.text = text;
        rec.since = since;
        rec.size = size;
        std::optional<TSearchPattern> pattern;
        std::string error;
        const std::optional<TFilterQuery> query = FilterQueryOf(rec, v->Settings.ShownPage, pattern, error);
        EXPECT_TRUE(query) << error;
        return query ? v->ApplyFilter(*query) : -1;
    }
    std::vector<int32_t> ShownLines() const {
        std::vector<int32_t> lines;
        for (int32_t r = 0; r < v->Range; ++r) lines.push_back(v->RowLine(r));
        return lines;
    }
    // Tagged names over the whole list, whatever the rows.
    std::set<std::string> Tagged() const {
        std::set<std::string> names;
        for (int32_t n = 0; n < v->List->LineCount(); ++n)
            if (v->List->LineTypeFlags(n) & lfTagged) names.insert(NameOf(*v, n));
        return names;
    }

    TFileListViewer* v = nullptr;
};

TEST_F(FilterView, ShowsEntriesWithContinuationsUnderHeadersNarrowsAndClears) {
    EXPECT_EQ(Filter("*.ZIP"), 4);
    EXPECT_EQ(ShownLines(), (std::vector<int32_t>{1, 2, 3, 4, 6, 7, 8, 9, 11, 12}));
    // A second filter narrows the first: the ZIPs of 2026.
    EXPECT_EQ(Filter("", "2026-01-01"), 3);
    EXPECT_EQ(ShownLines(), (std::vector<int32_t>{1, 2, 3, 4, 8, 9, 11, 12}));
    // Nothing kept: the view stays as it was.
    EXPECT_EQ(Filter("*.LZH"), 0);
    EXPECT_EQ(v->Range, 8);
    v->ClearFilter();
    EXPECT_FALSE(v->Filtered());
    EXPECT_EQ(v->Range, 16);
    EXPECT_EQ(ShownLines().back(), 15);
}

TEST_F(FilterView, TheFocusedLineStaysOnItsScreenRowThroughFilterAndClear) {
    v->FocusItemNum(11);  // E.ZIP, on screen row 11
    EXPECT_EQ(Filter("*.ZIP"), 4);
    EXPECT_EQ(v->FocusedLine(), 11);
    EXPECT_EQ(v->Focused - v->TopItem, 8);  // as far down as the rows above it allow
    v->FocusItemNum(v->LineRow(4));
    const int32_t screenRow = v->Focused - v->TopItem;
    v->ClearFilter();
    EXPECT_EQ(v->Focused, 4);
    EXPECT_EQ(v->Focused - v->TopItem, screenRow);
    // A focused line the filter hides: the next one it shows.
    v->FocusItemNum(5);
    Filter("*.ZIP");
    EXPECT_EQ(v->FocusedLine(), 6);
}

TEST_F(FilterView, TagsInTheFilterViewAreTheListsTags) {
    Filter("*.ZIP", "2026-01-01");
    // Space on the rows of A.ZIP and E.ZIP.
    v->FocusItemNum(v->LineRow(3));
    h.Key(kbSpace);
    EXPECT_EQ(v->FocusedLine(), 4);  // moved to the next row, its continuation line
    v->FocusItemNum(v->LineRow(11));
    h.Key(kbSpace);
    EXPECT_EQ(Tagged(), Set({"A.ZIP", "E.ZIP"}));
    EXPECT_EQ(manager->Names(), (std::vector<std::string>{"A.ZIP", "E.ZIP"}));
    EXPECT_EQ(v->TaggedCount, 2);
    v->ClearFilter();
    EXPECT_EQ(Tagged(), Set({"A.ZIP", "E.ZIP"}));
    EXPECT_EQ(v->TaggedCount, 2);
    EXPECT_EQ(v->TaggedBytes, 5100);
    // Untagging in the whole list undoes what the filter view did.
    v->FocusItemNum(3);
    h.Key(kbSpace);
    EXPECT_EQ(manager->Names(), std::vector<std::string>{"E.ZIP"});
}

TEST_F(FilterView, SelectByMaskAndSelectNewTakeTheShownEntriesOnly) {
    Filter("", "", ">=1000");
    EXPECT_EQ(v->SelectByMask("*", true), 3);  // B.TXT, E.ZIP, F.ZIP
    EXPECT_EQ(Tagged(), Set({"B.TXT", "E.ZIP", "F.ZIP"}));
    EXPECT_EQ(v->SelectByMask("*", false), 3);
    v->ClearFilter();
    EXPECT_EQ(v->SelectByMask("*.ZIP", true), 4);
}

TEST_F(FilterView, AreaJumpsPassAreasWithoutRows) {
    Filter("*.ZIP");     // areas One and Two; Three has none
    v->FocusItemNum(0);  // One's first header line
    h.Key(kbRight);
    EXPECT_EQ(v->FocusedLine(), 9);  // Two's header, last line
    h.Key(kbRight);                  // Three has no rows: nothing
    EXPECT_EQ(v->FocusedLine(), 9);
    h.Key(kbLeft);
    EXPECT_EQ(v->FocusedLine(), 2);
    v->ClearFilter();
    Filter("*.LZH");
    v->FocusItemNum(v->Range - 1);
    h.Key(kbLeft);  // the area of G.LZH's header is Three; none shown before it
    EXPECT_EQ(v->FocusedLine(), 14);
    v->GoToArea(0);
    EXPECT_EQ(v->FocusedLine(), 14);
    // Chosen by name in the area list, an area without rows is shown
    // with the whole list; one with rows keeps the filter.
    h.term->PushKey(kbEnter);  // the list opens on the current area, Three
    h.Command(cmAreaList);
    EXPECT_TRUE(v->Filtered());
    EXPECT_EQ(v->FocusedLine(), 14);
    h.term->PushKey(kbUp);
    h.term->PushKey(kbEnter);
    h.Command(cmAreaList);
    EXPECT_FALSE(v->Filtered());
    EXPECT_EQ(v->FocusedLine(), 9);
}

TEST_F(FilterView, SearchFindsTheShownRowsOnly) {
    Filter("*.ZIP");
    v->SearchRec.reset(new TSearchRec);
    v->SearchRec->text = "zip";
    v->SearchRec->scope = TSearchRec::kEntireScope;
    // C.ZIP's description says "zip" too; D.ARJ, hidden, has none.
    const std::vector<int32_t> expected = {3, 6, 11, 12};
    v->FocusItemNum(0);
    for (const int32_t line : expected) {
        const TSearchHit hit = v->FindLine();
        ASSERT_TRUE(hit.Found());
        EXPECT_EQ(hit.line, line);
        v->SearchRec->scope = TSearchRec::kFromCursor;
        v->ShowSearchHit(hit);
        EXPECT_EQ(v->FocusedLine(), line);
    }
    // "packed" is only in D.ARJ, which the filter hides.
    v->SearchRec->text = "packed";
    v->SearchRec->scope = TSearchRec::kEntireScope;
    EXPECT_FALSE(v->FindLine().Found());
    // A hit on a hidden line from elsewhere (Search all lists) shows the
    // whole list.
    v->ShowSearchHit(TSearchHit{26, 10});
    EXPECT_FALSE(v->Filtered());
    EXPECT_EQ(v->Focused, 10);
}

TEST_F(FilterView, StatusLineCountsEntriesAndLinesStayTheLists) {
    Filter("*.ZIP");
    v->FocusItemNum(v->LineRow(11));
    const TStatusInfo info = StatusInfoOf(v);
    EXPECT_EQ(info.FilterEntries, 4);
    EXPECT_EQ(info.TotalEntries, 7);
    EXPECT_EQ(info.Line, 12);
    EXPECT_EQ(info.Lines, 16);
    EXPECT_EQ(info.Name.rfind("E.ZIP", 0), 0u);
    EXPECT_NE(FormatStatus(info).Right.find("~4~ of ~7~ entries"), std::string::npos);
    v->ClearFilter();
    EXPECT_EQ(FormatStatus(StatusInfoOf(v)).Right.find("entries"), std::string::npos);
}

// The manager focuses a freq's line for its template, then the line it
// found: a hidden line must neither move the rows nor be lost.
TEST_F(FilterView, TheManagersFocusOnAHiddenLineKeepsTheRows) {
    Filter("*.ZIP");
    v->FocusItemNum(v->LineRow(6));
    const int32_t row = v->Focused;
    TEvent ask = TEvent::Broadcast(cmGetFocusedLine);
    v->HandleEvent(ask);
    EXPECT_EQ(ask.message.infoLong, 6);
    messageLong(v, evBroadcast, cmFocusLine, 10);  // D.ARJ, hidden
    EXPECT_EQ(v->FocusedLine(), 10);
    std::string text = "~FF";
    v->ExpandListMacros(text);
    EXPECT_EQ(text, "D.ARJ");
    messageLong(v, evBroadcast, cmFocusLine, 6);
    EXPECT_TRUE(v->Filtered());
    EXPECT_EQ(v->Focused, row);
    EXPECT_EQ(v->FocusedLine(), 6);
}

// An expression that gives up on a line would keep only the entries
// before it (A.ZIP): the view stays whole.
TEST_F(FilterView, AnExpressionThatRunsIntoItsLimitsFiltersNothing) {
    TFileListViewer* w =
        Open("RUNAWAY.TXT", "A.ZIP 100 01-01-26 ab\nB.ZIP 100 01-01-26 " + std::string(230, 'a') + "\n");
    ASSERT_NE(w, nullptr);
    TFilterRec rec;
    rec.text = "(a|aa)+(b|d)$";
    rec.options = TSearchRec::kRegex;
    std::optional<TSearchPattern> pattern;
    std::string error;
    const std::optional<TFilterQuery> query = FilterQueryOf(rec, TCodePage::Cp866, pattern, error);
    ASSERT_TRUE(query) << error;
    EXPECT_EQ(w->ApplyFilter(*query), 0);
    EXPECT_TRUE(pattern->LimitHit());
    EXPECT_FALSE(w->Filtered());
}

TEST_F(FilterView, AFaultyFieldIsSaidAndTheDialogComesBackWithWhatWasTyped) {
    h.term->PushText("b");
    for (int k = 0; k < 3; ++k) h.term->PushKey(kbTab);
    h.term->PushText("1M");  // no comparison: not a bound
    h.term->PushKey(kbEnter);
    h.term->PushKey(kbEnter);  // the error box
    // Back in the dialog: the text is still there; the size is mended.
    for (int k = 0; k < 3; ++k) h.term->PushKey(kbTab);
    h.term->PushText(">1M");
    h.term->PushKey(kbEnter);
    h.Command(cmFilter);
    ASSERT_TRUE(v->Filtered());
    EXPECT_EQ(v->FilterRows.Entries(), std::vector<int32_t>{5});  // B.TXT: a "b" and over 1 MiB
    EXPECT_EQ(v->FilterData->text, "b");
    EXPECT_EQ(v->FilterData->size, ">1M");
}

// A mask keeps the entries Select by mask tags, in every page: the typed
// mask is cp866, the names are compared in the cells they show in.
TEST_F(FilterView, AMaskKeepsWhatSelectByMaskTagsInEveryPage) {
    const char* const russian =
        "\u0424\u0430\u0439\u043b\u044b\r\n"
        "\u0418\u0413\u0420\u0410.ZIP 1234 01-01-98 \u0418\u0433\u0440\u0430\r\n"
        "\u0414\u041e\u041a.TXT 100 01-01-98 \u0414\u043e\u043a\r\n"
        "README.TXT 12 01-01-98 \u041f\u0440\u043e\u0447\u0442\u0438\r\n"
        "\u042f\u0411\u041b\u041e\u041a\u041e.ARJ 5K 01-01-98 \u042f\u0431\u043b\u043e\u043a\u043e\r\n";
    const char* const masks[] = {"\u0438\u0433\u0440\u0430*" /* игра */, "\u044f?\u043b*", "*.TXT",
                                 "*\u043e\u043a.txt", "\u044f*.zip"};
    for (TCodePage page : {TCodePage::Cp866, TCodePage::Cp1251, TCodePage::Koi8r, TCodePage::Utf8}) {
        TFileListViewer* w =
            Open("PAGE" + std::to_string(static_cast<int>(page)) + ".LST", cptest::InPage(page, russian));
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->Settings.ShownPage, page);
        for (const char* mask : masks) {
            SCOPED_TRACE(std::string(CodePageName(page)) + " " + mask);
            w->SelectByMask(Utf8ToCp866(mask), true);
            std::vector<int32_t> tagged;
            for (int32_t n = 0; n < w->List->LineCount(); ++n)
                if (w->List->LineTypeFlags(n) & lfTagged) tagged.push_back(n);
            w->SelectByMask("*", false);
            TFilterRec rec;
            rec.text = Utf8ToCp866(mask);
            std::optional<TSearchPattern> pattern;
            std::string error;
            const std::optional<TFilterQuery> query = FilterQueryOf(rec, page, pattern, error);
            ASSERT_TRUE(query) << error;
            EXPECT_EQ(FilterEntries(*w->List, *query, page), tagged);
        }
    }
}

TEST_F(FilterView, DialogFromTheKeysAndFaultyFields) {
    // &: the dialog; a mask, Tab past the boxes to Size and Since.
    h.term->PushText("*.zip");
    for (int k = 0; k < 4; ++k) h.term->PushKey(kbTab);
    h.term->PushText("2026-01-01");
    h.term->PushKey(kbEnter);
    h.Key(0x0826);
    EXPECT_TRUE(v->Filtered());
    EXPECT_EQ(v->FilterRows.Entries(), (std::vector<int32_t>{3, 11, 12}));
    // The text joins the filter history, one of those kept between runs.
    ASSERT_GT(HistoryCount(kFilterHistory), 0);
    EXPECT_EQ(HistoryStr(kFilterHistory, 0), "*.zip");
    // Ctrl+U: the whole list again.
    h.Key(kbCtrlU);
    EXPECT_FALSE(v->Filtered());

    const struct {
        const char* name;
        TFilterRec rec;
        const char* error;  // the start of the message; "" none
    } cases[] = {
        {"size", {.size = "10M"}, "Size:"},
        {"date", {.since = "01-01-2026"}, "Since:"},
        {"expression",
         {.text = "a(b", .options = TSearchRec::kRegex},
         "Invalid regular expression at position"},
        {"mask in an expression is no mask", {.text = "A.*ZIP", .options = TSearchRec::kRegex}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<TSearchPattern> pattern;
        std::string error;
        const std::optional<TFilterQuery> query = FilterQueryOf(c.rec, TCodePage::Cp866, pattern, error);
        EXPECT_EQ(query.has_value(), *c.error == '\0');
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        if (query) {
            EXPECT_TRUE(query->mask.empty());
            EXPECT_TRUE(query->pattern && query->pattern->IsRegex());
        }
    }
}

}  // namespace
}  // namespace nivra::test
