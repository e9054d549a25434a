// The viewer's search: the "Search" dialog, repeating the last search, and
// showing a hit with the block cursor. The line walk itself is the search
// model's (filelist/Search.h); this file only feeds it the store's lines.

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "config/HelpContexts.h"
#include "config/Messages.h"
#include "config/Strings.h"
#include "filelist/ListStore.h"
#include "filelist/Search.h"
#include "filelist/SearchRegex.h"
#include "filelist/StoreSearch.h"
#include "tui/controls/Button.h"
#include "tui/controls/CheckBoxes.h"
#include "tui/controls/History.h"
#include "tui/controls/HistoryList.h"
#include "tui/controls/InputLine.h"
#include "tui/controls/Label.h"
#include "tui/controls/RadioButtons.h"
#include "tui/core/Commands.h"
#include "tui/core/Markers.h"
#include "tui/stddlg/Dialog.h"
#include "tui/stddlg/MsgBox.h"
#include "tui/views/Desktop.h"
#include "tui/views/Program.h"
#include "tui/views/ScrollBar.h"
#include "viewer/FileListViewer.h"
#include "viewer/ListText.h"
#include "viewer/MessageWindow.h"
#include "viewer/ViewerSearch.h"
#include "viewer/ViewerSettings.h"

namespace nivra {

// Turns what the user asks for into a filled TSearchRec, walks the list with it and puts the
// result on screen. SearchDialog creates the record on first use and keeps it in the viewer's
// SearchRec, so later searches start from the last one; SearchNext reuses it with a new direction.
// Both hand FindLine's result to ShowSearchHit, which also reports a miss. The dialog and the two
// conversion functions depend on one shared order of fields, so a change to one of them means
// changing all three.
void TSearchRecDeleter::operator()(TSearchRec* rec) const { delete rec; }

namespace {

constexpr uint8_t kSearchHistory = 101;
constexpr int kMaxSearchText = 80;
constexpr int kMsgLineNotFound = 14;
// A hit's column when FindLine has said already why there is none (a
// pattern that does not compile or ran into its limits).
constexpr int kToldAlready = -2;

// The program's generator, seeded from the clock at start-up.
int RandomDraw() { return std::rand() % 1000; }

// The rows of a filter view as the search model's lines.
class TRowSource : public TSearchSource {
public:
    TRowSource(const TListStore& store, const TRowMap& rows) : store_(store), rows_(rows) {}
    int32_t LineCount() const override { return rows_.Rows(store_.LineCount()); }
    TSearchLine Line(int32_t n) const override { return TListStoreSource(store_).Line(rows_.LineOf(n)); }

private:
    const TListStore& store_;
    const TRowMap& rows_;
};

}  // namespace

// Sets the text alone; direction, scope, where and options keep the defaults of TSearchRec.
TSearchRec NewSearchRec(int draw) {
    TSearchRec rec;
    rec.text = InitialSearchText(draw);
    return rec;
}

std::unique_ptr<TDialog> CreateSearchDialog() {
    // 52 wide: the expression box's label keeps a blank before the frame.
    auto d = std::make_unique<TDialog>(TRect(14, 4, 66, 19), "Search");
    d->helpCtx = hcSearchDialog;
    auto* input = d->Insert(std::make_unique<TInputLine>(TRect(12, 2, 42, 3), kMaxSearchText));
    d->Insert(std::make_unique<TLabel>(TRect(4, 2, 11, 3), "String", input));
    d->Insert(std::make_unique<THistory>(TRect(42, 2, 45, 3), input, kSearchHistory));
    d->Insert(std::make_unique<TRadioButtons>(TRect(4, 5, 23, 7),
                                              std::vector<std::string>{"~B~ackward", "Forwar~d~"}));
    d->Insert(std::make_unique<TRadioButtons>(TRect(26, 5, 45, 7),
                                              std::vector<std::string>{"Entire ~s~cope", "~F~rom cursor"}));
    d->Insert(
        std::make_unique<TCheckBoxes>(TRect(4, 8, 23, 10), std::vector<std::string>{"F~i~les", "~C~omment"}));
    d->Insert(std::make_unique<TCheckBoxes>(TRect(26, 8, 45, 9),
                                            std::vector<std::string>{"~C~ase sensitive", "All fileareas"}));
    d->Insert(std::make_unique<TCheckBoxes>(TRect(26, 9, 49, 10),
                                            std::vector<std::string>{"Regular ~e~xpression"}));
    d->Insert(std::make_unique<TButton>(TRect(4, 11, 25, 13), "~O~k", cmOK, bfDefault));
    d->Insert(std::make_unique<TButton>(TRect(26, 11, 45, 13), "Cancel", cmCancel, bfNormal));
    input->TakeWide(true);
    input->Select();
    return d;
}

TDataRecord SearchRecToData(const TSearchRec& rec) {
    std::any text = rec.text;
    if (!rec.wide.empty()) text = TShownText{rec.text, rec.wide};
    const uint32_t regex = (rec.options & TSearchRec::kRegex) ? 1u : 0u;
    return {text,
            static_cast<uint32_t>(rec.direction),
            static_cast<uint32_t>(rec.scope),
            static_cast<uint32_t>(rec.where),
            static_cast<uint32_t>(rec.options & ~TSearchRec::kRegex),
            regex};
}

void SearchRecFromData(const TDataRecord& data, TSearchRec& rec) {
    if (data.size() < 5) return;
    InputTextFrom(data[0], kMaxSearchText, rec.text, rec.wide);
    int* fields[] = {&rec.direction, &rec.scope, &rec.where, &rec.options};
    for (size_t i = 0; i < 4; ++i)
        if (auto* v = std::any_cast<uint32_t>(&data[i + 1])) *fields[i] = static_cast<int>(*v);
    rec.options &= ~TSearchRec::kRegex;
    if (data.size() > 5)
        if (auto* v = std::any_cast<uint32_t>(&data[5]); v && (*v & 1)) rec.options |= TSearchRec::kRegex;
}

void InputTextFrom(const std::any& value, std::size_t maxLen, std::string& text,
                   std::vector<std::pair<int, char32_t>>& wide) {
    if (auto* plain = std::any_cast<std::string>(&value)) {
        text = CutStr(*plain, maxLen);
        wide.clear();
    } else if (auto* shown = std::any_cast<TShownText>(&value)) {
        text = CutStr(shown->cells, maxLen);
        wide.clear();
        for (const auto& w : shown->wide)
            if (w.first >= 0 && static_cast<std::size_t>(w.first) < text.size()) wide.push_back(w);
    }
}

void TFileListViewer::SearchDialog() {
    if (!SearchRec) {
        // The last text searched for, in this run or an earlier one; the
        // drawn text only greets an operator with no history.
        TSearchRec rec = NewSearchRec(RandomDraw());
        if (HistoryCount(kSearchHistory) > 0)
            rec.text = CutStr(HistoryStr(kSearchHistory, 0), kMaxSearchText);
        SearchRec.reset(new TSearchRec(rec));
    }
    auto dialog = CreateSearchDialog();
    dialog->SetDataRecord(SearchRecToData(*SearchRec));
    if (ExecInDesktop(dialog.get()) == cmCancel) return;
    SearchRecFromData(dialog->DataRecord(), *SearchRec);
    dialog.reset();
    ShowSearchHit(FindLine());
}

void TFileListViewer::SearchNext(bool forward) {
    // With nothing to repeat, the dialog takes over and runs the search itself; its own direction
    // setting then counts, not `forward`.
    if (!SearchRec || Trim(SearchRec->text).empty()) {
        SearchDialog();
        return;
    }
    SearchRec->direction = forward ? TSearchRec::kForward : TSearchRec::kBackward;
    ShowSearchHit(FindLine());
}

TSearchHit TFileListViewer::FindLine() {
    if (!SearchRec || !List) return {};
    // Shown while the walk runs; the walk does not service events.
    TMessageWindow* note = TMessageWindow::ShowOnDesktop(std::make_unique<TMessageWindow>(
        TRect(20, 5, 60, 10), "\r\x03Searching for \"%s\"", std::vector<TFormatArg>{SearchRec->text}));
    std::string error;
    const TSearchPattern pattern = PatternForRec(*SearchRec, Settings.ShownPage, &error);
    TSearchHit hit;
    if (!error.empty()) {
    } else if (Filtered()) {
        // Over the rows shown, as over a list of their own lines.
        const TRowSource rows(*List, FilterRows);
        const int32_t count = rows.LineCount();
        hit = FindFrom(pattern, SearchRec->where, rows, SearchStart(*SearchRec, count, Focused),
                       SearchRec->direction != TSearchRec::kBackward, Focused);
        if (hit.Found()) hit.line = RowLine(hit.line);
    } else {
        hit = FindLineInStore(*SearchRec, pattern, *List, Focused);
    }
    TMessageWindow::RemoveFromDesktop(note);
    if (!error.empty() || (!hit.Found() && pattern.LimitHit())) {
        MessageBox(error.empty() ? std::string(kRegexLimitMessage) : error, mfError | mfOKButton);
        hit.column = kToldAlready;
    }
    return hit;
}

void TFileListViewer::ScrollColumnIntoView(int col) {
    if (!hScrollBar) return;
    const int lead = ShowMarkers ? 1 : 0;
    const int visible = std::max(size.x - 2 * lead, 1);
    const int h = hScrollBar->value;
    // As little as shows the hit, and the whole search text where it fits.
    const int text = SearchRec ? std::clamp(static_cast<int>(SearchRec->text.size()), 1, visible) : 1;
    if (col < h)
        hScrollBar->SetValue(col);
    else if (col + text > h + visible)
        hScrollBar->SetValue(col + text - visible);
}

void TFileListViewer::ShowSearchHit(const TSearchHit& hit) {
    if (hit.column == kToldAlready) return;
    if (!hit.Found() || !HasLine(hit.line)) {
        MessageBox(Message(kMsgLineNotFound), mfInformation | mfOKButton);
        return;
    }
    // A hit Search all lists found may lie outside the filter.
    if (!FilterRows.Shows(hit.line)) ClearFilter();
    const int32_t row = LineRow(hit.line);
    FocusItem(row);
    if (ViewerGlobals().SearchUp) ScrollTo(std::max(row - 1, 0));
    const int lead = ShowMarkers ? 1 : 0;
    const int col = ListTextColumn(Settings.ShownPage, List->LineText(hit.line), hit.column);
    ScrollColumnIntoView(col);
    const int h = hScrollBar ? hScrollBar->value : 0;
    // The markers take the first and the last cell; the cursor stays between.
    SetCursor(std::clamp(col + lead - h, lead, std::max(size.x - 1 - lead, lead)), row - TopItem);
    BlockCursor();
    ShowCursor();
    DrawView();
}

}  // namespace nivra
