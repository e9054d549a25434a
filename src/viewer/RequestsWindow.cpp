/*
 * Shows the request history as list rows and acts on the focused one. ShowRequests finds or makes
 * the window, Refill reads the records that pass Filter into rows_, and RowText builds a row anew
 * each time its text or its wide characters are asked for. The key commands index rows_ directly,
 * so rows_ and the view's range have to change together, as they do in Refill and DeleteRow. The
 * title holds the filter and the row count, so UpdateTitle has to follow a change of either.
 */
#include "viewer/RequestsWindow.h"

#include <algorithm>
#include <memory>

#include "catalog/Catalog.h"
#include "config/Commands.h"
#include "config/HelpContexts.h"
#include "freq/Freq.h"
#include "freq/RequestRecorder.h"
#include "ftn/FtnAddress.h"
#include "platform/FileNameText.h"
#include "tui/core/Keys.h"
#include "tui/stddlg/MsgBox.h"
#include "tui/views/Desktop.h"
#include "tui/views/Program.h"
#include "tui/views/ScrollBar.h"
#include "viewer/FileListViewer.h"
#include "viewer/FileWindow.h"
#include "viewer/NewFilesWindow.h"
#include "viewer/SearchAllWindow.h"

namespace nivra {

namespace {

// Exactly the 12 cells of "not-received", the longest state name in the filter's prompt.
constexpr int kStateWidth = 12;
constexpr int kBoardWidth = 16;
constexpr int kFileWidth = 14;
constexpr char kDivider = '\xB3';
constexpr int kFieldLength = 40;

TRequestsWindow* FindRequestsWindow() {
    // The test inside FirstThat has already proved the type, so the static_cast only converts the
    // pointer; a null result passes through it.
    if (!TProgram::deskTop) return nullptr;
    return static_cast<TRequestsWindow*>(
        TProgram::deskTop->FirstThat([](TView* v) { return dynamic_cast<TRequestsWindow*>(v) != nullptr; }));
}

}  // namespace

TRequestsViewer::TRequestsViewer(const TRect& bounds, TScrollBar* vBar)
    : TListViewer(bounds, 1, nullptr, vBar) {
    // The right and bottom edges follow the window when it is resized.
    growMode = gfGrowHiX | gfGrowHiY;
}

TShownText TRequestsViewer::RowText(int32_t item) const {
    TShownText out;
    if (item < 0 || item >= static_cast<int32_t>(rows_.size())) return out;
    const TRequestRecord& r = rows_[static_cast<std::size_t>(item)];
    // A text with characters cp866 lacks, cut or padded to `width` (0: as it is).
    const auto add = [&out](const TShownText& t, int width) {
        // The wide characters are stored by cell within their own text, so they are shifted by
        // where that text starts: cell 3 of a text added at cell 47 becomes 50. In a 14-cell
        // column a 10-cell name gets 4 blanks, while a 20-cell name loses its last 6 cells and the
        // wide characters on them.
        const int at = static_cast<int>(out.cells.size());
        const int n = width > 0 ? std::min<int>(width, static_cast<int>(t.cells.size()))
                                : static_cast<int>(t.cells.size());
        out.cells.append(t.cells, 0, static_cast<std::size_t>(n));
        if (width > n) out.cells.append(static_cast<std::size_t>(width - n), ' ');
        for (const auto& [cell, cp] : t.wide)
            if (cell < n) out.wide.emplace_back(at + cell, cp);
    };
    out.cells = FormatRequestTime(r.written).substr(0, 16) + kDivider +
                ResultColumn(RequestStateName(r.state), kStateWidth) + kDivider +
                ResultColumn(r.board, kBoardWidth) + kDivider;
    TShownText file;
    ShowInCells(r.page, r.file, file);
    add(file, kFileWidth);
    out.cells += ' ';
    if (r.list.empty()) {
        out.cells += "(by hand)";
    } else {
        TShownText list;
        ShowFileName(r.list, list);
        add(list, 0);
        // The stored line counts from 0 and the row shows it from 1: 41 appears as ":42".
        out.cells += ":" + std::to_string(r.line + 1);
    }
    if (r.exitCode && *r.exitCode != 0) out.cells += " exit " + std::to_string(*r.exitCode);
    return out;
}

std::string TRequestsViewer::GetText(int32_t item, int maxLen) const {
    // A negative maxLen would turn into a huge size_t and return the whole row; it is raised to 0
    // instead.
    return RowText(item).cells.substr(0, static_cast<std::size_t>(std::max(maxLen, 0)));
}

std::vector<std::pair<int, char32_t>> TRequestsViewer::GetWide(int32_t item) const {
    return RowText(item).wide;
}

bool TRequestsViewer::Refill() {
    TCatalog* catalog = HistoryCatalog();
    if (!catalog) {
        MessageBox("The request history is turned off (CATALOG NO).", mfInformation | mfOKButton);
        return false;
    }
    // Has to come before the read: the rows are copies, so a state brought up to date later would
    // not show until the next Refill.
    CheckHistory(0);
    // No value means the read failed, and the old rows stay on screen; an empty vector is a good
    // answer and gives an empty list.
    std::optional<std::vector<TRequestRecord>> rows = Requests(*catalog, Filter);
    if (!rows) {
        MessageBox("The request history is unavailable:\r\x03%s",
                   {ShownPathText(catalog->Why(), kMessageBoxTextWidth)}, mfWarning | mfOKButton);
        return false;
    }
    rows_ = std::move(*rows);
    SetRange(static_cast<int32_t>(rows_.size()));
    // A focus past the new end moves to the last row. With no rows Range - 1 is -1, so the focus
    // goes to 0, which the row commands reject by their own range check.
    if (Focused >= Range) FocusItem(std::max(Range - 1, 0));
    DrawView();
    return true;
}

void TRequestsViewer::HandleEvent(TEvent& event) {
    if (event.what == evKeyDown) {
        const uint16_t key = event.keyDown.keyCode;
        if (key == kbEnter || key == kbCtrlR || key == kbDel || key == kbCtrlF) {
            // Taken before the command runs, so the list view never sees these four keys, even
            // when the command fails or is cancelled.
            ClearEvent(event);
            if (key == kbEnter)
                OpenRequest(Focused);
            else if (key == kbCtrlR)
                RequestAgain(Focused);
            else if (key == kbDel)
                DeleteRow(Focused);
            else if (AskFilter())
                Refill();
            // Del and Ctrl+F change what the title shows. The cast gives null when the viewer sits
            // in some other kind of owner.
            if (auto* window = dynamic_cast<TRequestsWindow*>(owner)) window->UpdateTitle();
            DrawView();
            return;
        }
    }
    TListViewer::HandleEvent(event);
}

bool TRequestsViewer::OpenRequest(int32_t item) {
    if (item < 0 || item >= static_cast<int32_t>(rows_.size())) return false;
    const TRequestRecord& r = rows_[static_cast<std::size_t>(item)];
    TCatalog* catalog = HistoryCatalog();
    const std::string path = catalog ? RequestListPath(*catalog, r) : std::string();
    // An empty path covers both no catalog and a list whose place is unknown. For a request made
    // by hand the box reads "Where the list of this request is, is not known."
    if (path.empty()) {
        TShownText list{"of this request", {}};
        if (!r.list.empty()) ShowFileName(r.list, list);
        MessageBox("Where the list %s is, is not known.", {list}, mfInformation | mfOKButton);
        return false;
    }
    return OpenListOnEntry(path, r.line, r.file, r.list);
}

bool TRequestsViewer::RequestAgain(int32_t item) {
    if (item < 0 || item >= static_cast<int32_t>(rows_.size())) return false;
    const TRequestRecord& r = rows_[static_cast<std::size_t>(item)];
    if (r.state != TRequestState::NotReceived) {
        MessageBox("Only a request that was not received is made again.", mfInformation | mfOKButton);
        return false;
    }
    FtnAddress to;
    int pos = 0;
    // A board text that does not scan as an address ends the command here without a box.
    if (ScanAddress(r.board, pos, to, false) == akNone) return false;
    // The manager's own settings: the window lives longer than one reading
    // of the configuration.
    TEvent ask = TEvent::Broadcast(cmGetFreqSettings);
    if (!TProgram::application || !messageEvent(TProgram::application, ask) || !ask.message.infoPtr)
        return false;
    // Copied out at once, so the code below does not depend on the pointer the broadcast brought
    // back.
    const TFreqSettings settings = *static_cast<const TFreqSettings*>(ask.message.infoPtr);
    auto freq = std::make_unique<TFreq>(r.file, r.list, settings.Address, to, r.line,
                                        std::vector<std::string>{}, settings.Attr);
    freq->Size = r.size;
    freq->Page = r.page;
    // Answered: the freq manager owns it now.
    if (!message(TProgram::application, evBroadcast, cmFreqAdd, freq.get())) return false;
    // Without this the unique_ptr would delete a freq the manager now holds. When nobody answers,
    // the return above leaves it owned here and it is freed.
    freq.release();
    return true;
}

bool TRequestsViewer::DeleteRow(int32_t item) {
    if (item < 0 || item >= static_cast<int32_t>(rows_.size())) return false;
    TCatalog* catalog = HistoryCatalog();
    if (!catalog || !DeleteRequest(*catalog, rows_[static_cast<std::size_t>(item)].id)) {
        const std::string why = catalog ? catalog->Why() : std::string();
        MessageBox("The request history cannot be changed:\r\x03%s",
                   {ShownPathText(why, kMessageBoxTextWidth)}, mfWarning | mfOKButton);
        return false;
    }
    NoteHistoryChanged();
    // Dropped only after the catalog has deleted the record, so a failed delete keeps the row. The
    // erase moves later rows up one: after item 3 goes, the old item 4 is item 3.
    rows_.erase(rows_.begin() + item);
    SetRange(static_cast<int32_t>(rows_.size()));
    if (Focused >= Range) FocusItem(std::max(Range - 1, 0));
    return true;
}

bool TRequestsViewer::AskFilter() {
    const TInputBoxResult stateBox =
        InputBox("Requests", "State (written, sent, received, not-received; empty: all)",
                 Filter.state ? RequestStateName(*Filter.state) : "", kFieldLength);
    if (stateBox.command == cmCancel) return false;
    std::optional<TRequestState> wanted;
    // An empty answer leaves `wanted` without a value, which means all states; other text has to
    // parse as a state.
    if (!stateBox.text.empty() && !(wanted = ParseRequestState(stateBox.text))) {
        MessageBox("Not a state: " + stateBox.text, mfError | mfOKButton);
        return false;
    }
    const TInputBoxResult board = InputBox("Requests", "Board (empty: all)", Filter.board, kFieldLength);
    if (board.command == cmCancel) return false;
    // Both answers are stored only now, so cancelling the second box leaves the old filter whole.
    Filter.state = wanted;
    Filter.board = board.text;
    return true;
}

TRequestsWindow::TRequestsWindow(const TRect& bounds)
    : TWindow(bounds, "Requests", TFileWindow::NextNumber()) {
    options |= ofTileable;
    helpCtx = hcRequests;
    TRect interior = GetExtent();
    interior.Grow(-1, -1);
    viewer_ =
        Insert(std::make_unique<TRequestsViewer>(interior, StandardScrollBar(sbVertical | sbHandleKeyboard)));
}

void TRequestsWindow::UpdateTitle() {
    const TRequestFilter& f = viewer_->Filter;
    std::string text = "Requests";
    if (f.state) text += std::string(" ") + RequestStateName(*f.state);
    if (!f.board.empty()) text += " to " + f.board;
    // With the state "sent", no board and three rows this gives "Requests sent: 3".
    SetTitle(text + ": " + std::to_string(viewer_->Rows().size()));
}

TRequestsWindow* ShowRequests() {
    TRequestsWindow* window = FindRequestsWindow();
    const bool made = window == nullptr;
    if (!window && TProgram::application && TProgram::deskTop)
        window = static_cast<TRequestsWindow*>(TProgram::application->InsertWindow(
            std::make_unique<TRequestsWindow>(TProgram::deskTop->GetExtent())));
    if (!window) return nullptr;
    if (!window->Viewer()->Refill()) {
        // Only a window made by this call is removed again; one that was already open stays with
        // the rows it had.
        if (made) TProgram::deskTop->Destroy(window);
        return nullptr;
    }
    window->UpdateTitle();
    window->Select();
    return window;
}

}  // namespace nivra
