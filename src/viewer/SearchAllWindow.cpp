// The results window of "Search all lists" and the way from a row to its
// list's window.

#include <algorithm>
#include <filesystem>

#include "config/Commands.h"
#include "config/HelpContexts.h"
#include "filelist/LineRec.h"
#include "filelist/ListStore.h"
#include "platform/Paths.h"
#include "tui/core/Keys.h"
#include "tui/views/Desktop.h"
#include "tui/views/Program.h"
#include "tui/views/ScrollBar.h"
#include "viewer/FileListViewer.h"
#include "viewer/FileWindow.h"
#include "viewer/ListText.h"
#include "viewer/SearchAllWindow.h"

namespace nivra {

namespace {

constexpr int kBoardWidth = 26;
constexpr int kAreaWidth = 16;
constexpr char kDivider = '\xB3';
constexpr char kRowTagMark = '\xFB';  // the check mark of code page 866
// Space acts only on lines whose size column lies past this (as in the viewer).
constexpr uint8_t kMinToggleSizeCol = 5;

bool RowBefore(const TSearchResultRow& a, const TSearchResultRow& b) {
    if (a.board != b.board) return a.board < b.board;
    if (a.path != b.path) return a.path < b.path;
    return a.line < b.line;
}

// Tabs drawn as one blank: a row is one line of the window.
std::string Flat(std::string_view text) {
    std::string out(text);
    std::replace(out.begin(), out.end(), '\t', ' ');
    return out;
}

}  // namespace

TSearchResultsViewer::TSearchResultsViewer(const TRect& bounds, TScrollBar* vBar)
    : TListViewer(bounds, 1, nullptr, vBar) {
    growMode = gfGrowHiX | gfGrowHiY;
}

// A row in its list's letters: area and line as cells, and the characters
// cp866 lacks beside them.
TShownText ShownRow(const TSearchResultRow& r) {
    TShownText area, text, row;
    ShowInCells(r.page, r.area, area);
    ShowInCells(r.page, Flat(r.text), text);
    row.cells += r.tagged ? kRowTagMark : ' ';
    row.cells += ResultColumn(r.board, kBoardWidth) + kDivider;
    const int areaAt = static_cast<int>(row.cells.size());
    for (const auto& [at, cp] : area.wide)
        if (at < kAreaWidth) row.wide.emplace_back(areaAt + at, cp);
    row.cells += ResultColumn(area.cells, kAreaWidth) + kDivider;
    const int textAt = static_cast<int>(row.cells.size());
    for (const auto& [at, cp] : text.wide) row.wide.emplace_back(textAt + at, cp);
    row.cells += text.cells;
    return row;
}

std::string TSearchResultsViewer::GetText(int32_t item, int maxLen) const {
    if (item < 0 || item >= static_cast<int32_t>(rows_.size())) return {};
    const std::string s = ShownRow(rows_[static_cast<std::size_t>(item)]).cells;
    return s.substr(0, static_cast<std::size_t>(std::max(maxLen, 0)));
}

std::vector<std::pair<int, char32_t>> TSearchResultsViewer::GetWide(int32_t item) const {
    if (item < 0 || item >= static_cast<int32_t>(rows_.size())) return {};
    return ShownRow(rows_[static_cast<std::size_t>(item)]).wide;
}

void TSearchResultsViewer::Clear() {
    rows_.clear();
    TopItem = 0;
    Focused = 0;
    SetRange(0);
    DrawView();
}

void TSearchResultsViewer::AddHits(const std::vector<TSearchAllHit>& hits,
                                   const std::vector<TSearchAllList>& lists) {
    if (hits.empty()) return;
    // A row the operator moved to stays focused; the first row stays first.
    const bool haveFocus = Focused > 0 && Focused < static_cast<int32_t>(rows_.size());
    const TSearchResultRow focused =
        haveFocus ? rows_[static_cast<std::size_t>(Focused)] : TSearchResultRow{};
    // The batch is sorted on its own and merged in: linear in the rows
    // already there, where inserting each hit in its place moved them all
    // once per hit.
    const auto old = static_cast<std::ptrdiff_t>(rows_.size());
    rows_.reserve(rows_.size() + hits.size());
    for (const TSearchAllHit& h : hits) {
        TSearchResultRow& row = rows_.emplace_back();
        row.path = lists[static_cast<std::size_t>(h.list)].path;
        const std::string& shown = lists[static_cast<std::size_t>(h.list)].shownName;
        row.board = BoardLabel(shown.empty() ? row.path : shown, h.board);
        row.boardAddress = h.board;
        row.area = h.area;
        row.text = h.text;
        row.line = h.line;
        row.column = h.column;
        row.page = h.page;
    }
    std::stable_sort(rows_.begin() + old, rows_.end(), RowBefore);
    std::inplace_merge(rows_.begin(), rows_.begin() + old, rows_.end(), RowBefore);
    SetRange(static_cast<int32_t>(rows_.size()));
    if (haveFocus) {
        const auto at = std::lower_bound(rows_.begin(), rows_.end(), focused, RowBefore);
        FocusItem(static_cast<int32_t>(at - rows_.begin()));
    }
    DrawView();
}

void TSearchResultsViewer::HandleEvent(TEvent& event) {
    if (event.what == evKeyDown && (event.keyDown.keyCode == kbEnter || event.keyDown.keyCode == kbSpace)) {
        const bool enter = event.keyDown.keyCode == kbEnter;
        ClearEvent(event);
        // Either may bring another window to the front; this view lives on.
        if (enter)
            OpenHit(Focused);
        else if (TagHit(Focused) && Focused + 1 < Range)
            FocusItem(Focused + 1);
        DrawView();
        return;
    }
    TListViewer::HandleEvent(event);
}

bool TSearchResultsViewer::OpenHit(int32_t item) {
    if (item < 0 || item >= static_cast<int32_t>(rows_.size())) return false;
    const TSearchResultRow& row = rows_[static_cast<std::size_t>(item)];
    TFileWindow* window = OpenListWindow(row.path, true);
    if (!window || !window->Viewer()->HasLine(row.line)) return false;
    TFileListViewer* viewer = window->Viewer();
    // The viewer's search goes on from the hit with the same text.
    if (!viewer->SearchRec) viewer->SearchRec.reset(new TSearchRec);
    *viewer->SearchRec = Search;
    viewer->ShowSearchHit(TSearchHit{row.column, row.line});
    viewer->UpdateIndicator();
    return true;
}

bool TSearchResultsViewer::TagHit(int32_t item) {
    if (item < 0 || item >= static_cast<int32_t>(rows_.size())) return false;
    TSearchResultRow& row = rows_[static_cast<std::size_t>(item)];
    return ToggleListTag(row.path, row.line, dynamic_cast<TWindow*>(owner), row.tagged);
}

bool ToggleListTag(const std::string& path, int32_t line, TWindow* results, bool& tagged) {
    TFileWindow* window = OpenListWindow(path, false);
    if (!window) return false;
    TFileListViewer* viewer = window->Viewer();
    if (!viewer->IdleSeen) {
        // A list just opened settles its board first (the To dialog, or
        // DFS mode) as in front of the operator, so the tag goes there.
        window->Select();
        TEvent idle = TEvent::Command(cmIdle);
        window->HandleEvent(idle);
    }
    // Tagging goes on from the results.
    if (results && TProgram::deskTop && TProgram::deskTop->Current() != results) results->Select();
    if (!viewer->HasLine(line)) return false;
    const TLineRec rec = viewer->List->GetLineRec(line);
    if (rec.SizeCol <= kMinToggleSizeCol) return false;
    bool changed = false;
    if (rec.TypeFlags & lfTagged)
        changed = viewer->UntagLine(line);
    else if (!(rec.TypeFlags & (lfTagged | lfRequested)))
        changed = viewer->TagLine(line);
    tagged = (viewer->List->LineTypeFlags(line) & lfTagged) != 0;
    viewer->DrawView();
    viewer->UpdateIndicator();
    return changed;
}

TSearchResultsWindow::TSearchResultsWindow(const TRect& bounds)
    : TWindow(bounds, "Search results", TFileWindow::NextNumber()) {
    options |= ofTileable;
    helpCtx = hcSearchAll;
    TRect interior = GetExtent();
    interior.Grow(-1, -1);
    viewer_ = Insert(
        std::make_unique<TSearchResultsViewer>(interior, StandardScrollBar(sbVertical | sbHandleKeyboard)));
}

FtnAddress TSearchResultsWindow::FocusedBoard() const {
    if (viewer_ == nullptr || viewer_->Focused < 0 || viewer_->Focused >= int32_t(viewer_->Rows().size()))
        return {};
    return viewer_->Rows()[std::size_t(viewer_->Focused)].boardAddress;
}

void TSearchResultsWindow::SetSummary(const std::string& text,
                                      const std::vector<std::pair<int, char32_t>>& wide, long hits,
                                      int failed, bool cancelled) {
    std::string t = "\"" + text + "\": " + std::to_string(hits) + (hits == 1 ? " hit" : " hits");
    if (failed > 0)
        t += ", " + std::to_string(failed) + (failed == 1 ? " file" : " files") + " could not be read";
    if (cancelled) t += ", cancelled";
    SetTitle(t);
    SetTitleWide(wide, 1);  // after the opening quote
    DrawView();
}

TFileWindow* FindListWindow(const std::string& path) {
    if (!TProgram::deskTop) return nullptr;
    TView* found = TProgram::deskTop->FirstThat([&](TView* v) {
        auto* w = dynamic_cast<TFileWindow*>(v);
        if (!w || !w->Viewer() || !w->Viewer()->List || !w->Viewer()->List->IsLoaded()) return false;
        // The same file under another name too: the New files window has
        // the absolute path of a list opened by a relative one.
        const std::string& open = w->Viewer()->List->FileName();
        std::error_code ec;
        return open == path || std::filesystem::equivalent(open, path, ec);
    });
    return static_cast<TFileWindow*>(found);
}

TFileWindow* OpenListWindow(const std::string& path, bool front) {
    TFileWindow* w = FindListWindow(path);
    if (w && front) w->Select();
    // An invalid window (the list did not load) is destroyed by InsertWindow.
    if (!w && TProgram::application)
        w = dynamic_cast<TFileWindow*>(
            TProgram::application->InsertWindow(std::make_unique<TFileWindow>(path, false)));
    // A hit's line may lie past a large list's preview.
    if (w && w->Viewer()) w->Viewer()->FinishLoad();
    return w;
}

std::string ResultColumn(const std::string& s, int width) {
    std::string out = s.substr(0, static_cast<std::size_t>(width));
    out.resize(static_cast<std::size_t>(width), ' ');
    return out;
}

}  // namespace nivra
