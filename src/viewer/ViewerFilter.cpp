// The filter view: only the file entries a filter keeps, each with its
// continuation lines and under its area's header. The rows are a map of
// store lines (filelist/RowMap.h); marks stay in the store, so tagging in
// the filter view is tagging in the list.

#include "viewer/ViewerFilter.h"

#include <algorithm>

#include "config/Debug.h"
#include "config/HelpContexts.h"
#include "config/Strings.h"
#include "filelist/FileArea.h"
#include "filelist/ListStore.h"
#include "filelist/SearchRegex.h"
#include "tui/controls/Button.h"
#include "tui/controls/CheckBoxes.h"
#include "tui/controls/History.h"
#include "tui/controls/InputLine.h"
#include "tui/controls/Label.h"
#include "tui/controls/StaticText.h"
#include "tui/core/Commands.h"
#include "tui/stddlg/Dialog.h"
#include "tui/stddlg/MsgBox.h"
#include "viewer/FileListViewer.h"
#include "viewer/MessageWindow.h"
#include "viewer/ViewerSearch.h"
#include "viewer/ViewerSettings.h"

namespace nivra {

namespace {

// Turns the values typed in a dialog into a query of the list and makes the entries that answer it
// the viewer's rows. FilterDialog drives the path: FilterRecToData fills the controls,
// FilterRecFromData reads them back, FilterQueryOf builds the query and ApplyFilter runs it. The
// query may point at a pattern its caller holds, so that pattern has to outlive it. Applying and
// clearing both change the row map and end in ShowRowsAt, which carries the focus over from the
// old rows.
constexpr int kMaxText = 80;
constexpr int kMaxSize = 30;
constexpr int kMaxDate = 10;
constexpr int kMaxArea = 60;
constexpr int kCase = 1, kRegex = 2;  // bits of the options boxes
const char* const kNoEntry = "\x03No file entry matches the filter";

std::any TextToAny(const std::string& text, const std::vector<std::pair<int, char32_t>>& wide) {
    if (wide.empty()) return text;
    return TShownText{text, wide};
}

// The pointer form of any_cast gives null for another type, so such a value reads as empty text
// instead of throwing.
std::string StringOf(const std::any& value) {
    const auto* text = std::any_cast<std::string>(&value);
    return text ? *text : std::string();
}

}  // namespace

// The order of the Insert calls fixes the data record: text, where, options, size, since, area.
// FilterRecToData and FilterRecFromData use the same order by index, so an input moved or added
// here changes both.
std::unique_ptr<TDialog> CreateFilterDialog() {
    auto d = std::make_unique<TDialog>(TRect(11, 3, 69, 20), "Filter");
    d->helpCtx = hcFilter;
    auto* text = d->Insert(std::make_unique<TInputLine>(TRect(11, 2, 51, 3), kMaxText));
    d->Insert(std::make_unique<TLabel>(TRect(3, 2, 10, 3), "~T~ext", text));
    d->Insert(std::make_unique<THistory>(TRect(51, 2, 54, 3), text, kFilterHistory));
    // The value of these boxes goes to and from rec.where untranslated, so their bits have to be
    // those of TSearchRec.
    d->Insert(
        std::make_unique<TCheckBoxes>(TRect(3, 4, 20, 6), std::vector<std::string>{"F~i~les", "~C~omment"}));
    d->Insert(std::make_unique<TCheckBoxes>(
        TRect(22, 4, 47, 6), std::vector<std::string>{"Case sensiti~v~e", "Regular ~e~xpression"}));
    auto* size = d->Insert(std::make_unique<TInputLine>(TRect(11, 7, 27, 8), kMaxSize));
    d->Insert(std::make_unique<TLabel>(TRect(3, 7, 10, 8), "~S~ize", size));
    d->Insert(std::make_unique<TStaticText>(TRect(28, 7, 55, 8), ">10M  <100K  >=1M <=2M"));
    auto* since = d->Insert(std::make_unique<TInputLine>(TRect(11, 8, 23, 9), kMaxDate));
    d->Insert(std::make_unique<TLabel>(TRect(3, 8, 10, 9), "Si~n~ce", since));
    d->Insert(std::make_unique<TStaticText>(TRect(28, 8, 55, 9), "YYYY-MM-DD"));
    auto* area = d->Insert(std::make_unique<TInputLine>(TRect(11, 9, 51, 10), kMaxArea));
    d->Insert(std::make_unique<TLabel>(TRect(3, 9, 10, 10), "~A~rea", area));
    d->Insert(std::make_unique<TStaticText>(TRect(3, 11, 55, 13),
                                            "* or ? in the text: a mask of file names. A filter on "
                                            "a filter narrows it."));
    d->Insert(std::make_unique<TButton>(TRect(12, 14, 26, 16), "~O~k", cmOK, bfDefault));
    d->Insert(std::make_unique<TButton>(TRect(30, 14, 44, 16), "Cancel", cmCancel, bfNormal));
    text->TakeWide(true);
    area->TakeWide(true);
    text->Select();
    return d;
}

TDataRecord FilterRecToData(const TFilterRec& rec) {
    // The boxes number their bits by position, so the TSearchRec flags are translated here and
    // back in FilterRecFromData. With only the expression flag set the value is 2, which checks
    // the second box.
    const uint32_t options = ((rec.options & TSearchRec::kCaseSensitive) ? kCase : 0) |
                             ((rec.options & TSearchRec::kRegex) ? kRegex : 0);
    return {TextToAny(rec.text, rec.wide),    static_cast<uint32_t>(rec.where), options, rec.size, rec.since,
            TextToAny(rec.area, rec.areaWide)};
}

void FilterRecFromData(const TDataRecord& data, TFilterRec& rec) {
    // A short record is refused whole, before any field of rec changes.
    if (data.size() < 6) return;
    InputTextFrom(data[0], kMaxText, rec.text, rec.wide);
    if (auto* where = std::any_cast<uint32_t>(&data[1])) rec.where = static_cast<int>(*where);
    if (auto* options = std::any_cast<uint32_t>(&data[2]))
        rec.options = ((*options & kCase) ? TSearchRec::kCaseSensitive : 0) |
                      ((*options & kRegex) ? TSearchRec::kRegex : 0);
    rec.size = StringOf(data[3]);
    rec.since = StringOf(data[4]);
    InputTextFrom(data[5], kMaxArea, rec.area, rec.areaWide);
}

// Fields are read in the order size, date, area, text, and the first that fails sets the error.
// The error must come in empty, since any text in it after the pattern is built counts as a
// failure.
std::optional<TFilterQuery> FilterQueryOf(const TFilterRec& rec, TCodePage page,
                                          std::optional<TSearchPattern>& pattern, std::string& error) {
    TFilterQuery query;
    query.where = rec.where;
    if (!ParseSizeBounds(rec.size, query.conditions)) {
        error = "Size: write bounds as >10M, <100K or >=1M <=2M";
        return std::nullopt;
    }
    if (!Trim(rec.since).empty()) {
        query.conditions.since = ParseDateCondition(Trim(rec.since));
        if (!query.conditions.since) {
            error = "Since: write the date as YYYY-MM-DD";
            return std::nullopt;
        }
    }
    if (!Trim(rec.area).empty()) query.conditions.area = DialogTextToUtf8(Trim(rec.area), rec.areaWide);
    const bool regex = (rec.options & TSearchRec::kRegex) != 0;
    // With the expression box off, "*.zip" becomes the mask "*.ZIP" and no pattern is built. With
    // it on, the same characters belong to the expression.
    if (!regex && rec.text.find_first_of("*?") != std::string::npos) {
        // File names hold neither: such a text is a mask, as Select by
        // mask takes one.
        query.mask = UpCaseCopy(Trim(rec.text));
        return query;
    }
    // No text is no failure: the size, date and area conditions can filter alone.
    if (rec.text.empty()) return query;
    TSearchRec search;
    search.text = rec.text;
    search.wide = rec.wide;
    search.where = rec.where;
    search.options = rec.options;
    pattern.emplace(PatternForRec(search, page, &error));
    if (!error.empty()) return std::nullopt;
    // Points into the caller's optional: emplacing or resetting that while the query is in use
    // would leave this dangling.
    query.pattern = &*pattern;
    return query;
}

void TFileListViewer::FilterDialog() {
    if (!List || !List->IsLoaded()) return;
    if (!FilterData) FilterData = std::make_shared<TFilterRec>();
    // Declared outside the loop because the query points into it until ApplyFilter returns, and
    // LimitHit is asked after that.
    std::optional<TSearchPattern> pattern;
    std::optional<TFilterQuery> query;
    // A field that does not read is said, and the dialog comes back with
    // what was typed.
    while (!query) {
        auto dialog = CreateFilterDialog();
        dialog->SetDataRecord(FilterRecToData(*FilterData));
        // ExecInDesktop also answers cmCancel when there is no desktop, which ends the loop.
        // Values stored by an earlier pass that failed stay in FilterData.
        if (ExecInDesktop(dialog.get()) == cmCancel) return;
        FilterRecFromData(dialog->DataRecord(), *FilterData);
        dialog.reset();
        std::string error;
        query = FilterQueryOf(*FilterData, Settings.ShownPage, pattern, error);
        if (!query) MessageBox(error, mfError | mfOKButton);
    }
    if (query->Empty()) {
        ClearFilter();
        return;
    }
    TMessageWindow* note = TMessageWindow::ShowOnDesktop(
        std::make_unique<TMessageWindow>(TRect(20, 5, 60, 10),
                                         "\r\x03"
                                         "Filtering \"%s\"",
                                         std::vector<TFormatArg>{FilterData->text}));
    const int32_t kept = ApplyFilter(*query);
    TMessageWindow::RemoveFromDesktop(note);
    // Asked before the count, because ApplyFilter returns 0 for a pattern that hit its limits too,
    // and "no entry matches" would then be the wrong message.
    if (pattern && pattern->LimitHit())
        MessageBox(kRegexLimitMessage, mfError | mfOKButton);
    else if (kept == 0)
        MessageBox(kNoEntry, mfInformation | mfOKButton);
}

// Returns the number of entries kept. On 0 the rows stay as they were, with an earlier filter
// still in force.
int32_t TFileListViewer::ApplyFilter(const TFilterQuery& query) {
    if (!List || !List->IsLoaded()) return 0;
    std::vector<int32_t> entries = FilterEntries(*List, query, Settings.ShownPage);
    // An expression that gave up on a line found only some: no view of
    // part of the answer.
    if (query.pattern && query.pattern->LimitHit()) return 0;
    // Only entries in both sets remain: a view of entries 3, 7 and 9 filtered to 7, 9 and 12 keeps
    // 7 and 9.
    if (Filtered()) entries = CommonEntries(FilterRows.Entries(), entries);
    DebugTrace("ListVie2/TFileListViewer.HandleEvent",
               "cmFilter, " + std::to_string(entries.size()) + " entries kept");
    if (entries.empty()) return 0;
    // Focused and TopItem count rows of the present map, so the line and its place on the screen
    // are taken before Show replaces that map.
    const int32_t line = FocusedLine();
    const int32_t screenRow = Focused - TopItem;
    const auto kept = static_cast<int32_t>(entries.size());
    FilterRows.Show(*List, std::move(entries));
    ShowRowsAt(line, screenRow);
    return kept;
}

void TFileListViewer::ClearFilter() {
    if (!Filtered()) return;
    const int32_t line = FocusedLine();
    const int32_t screenRow = Focused - TopItem;
    FilterRows.Clear();
    ShowRowsAt(line, screenRow);
}

// Call this after the row map has changed, with a line and screen row taken before. DrawLock is
// held while range, top and focus disagree, and one draw follows its release.
void TFileListViewer::ShowRowsAt(int32_t line, int32_t screenRow) {
    ++DrawLock;
    hiddenFocus_ = -1;
    LastFocused = -1;
    SetRange(FilterRows.Rows(List ? List->LineCount() : 0));
    // The inner max keeps the upper bound at 0 for an empty range, as std::clamp needs bounds in
    // order.
    const int32_t row = std::clamp(LineRow(line), int32_t{0}, std::max(Range - 1, int32_t{0}));
    // Keeps the line at its old height on the screen: row 40 seen at screen row 5 gives top 35,
    // while row 3 would give -2 and is held at 0.
    TopItem = std::clamp(row - std::clamp(screenRow, int32_t{0}, std::max(size.y - 1, 0)), int32_t{0},
                         std::max(Range - 1, int32_t{0}));
    FocusItem(row);
    --DrawLock;
    DrawView();
    UpdateIndicator();
}

void TFileListViewer::FocusLine(int32_t line) {
    if (!HasLine(line)) return;
    // A line the filter hides ends the whole filter. LineRow is asked only afterwards, since
    // clearing changes which row the line has.
    if (!FilterRows.Shows(line)) ClearFilter();
    FocusItemNum(LineRow(line));
}

}  // namespace nivra
