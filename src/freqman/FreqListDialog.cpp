/*
 * Shows the pending freqs in a list box with buttons to edit, add and delete them. The viewer
 * holds no copy of the rows: it asks the manager's collection by index each time a row is wanted,
 * so after a change the range and focus must be brought in line, which Refresh does. The buttons
 * send commands, which the viewer's HandleEvent carries out. With a nodelist configured, an extra
 * line follows the focused freq's destination.
 */
#include "freqman/FreqListDialog.h"

#include <algorithm>

#include "config/Commands.h"
#include "config/Debug.h"
#include "config/HelpContexts.h"
#include "config/Messages.h"
#include "freqman/EditFreqDialog.h"
#include "freqman/FreqManager.h"
#include "tui/controls/Button.h"
#include "tui/controls/StaticText.h"
#include "tui/core/Commands.h"
#include "tui/stddlg/Dialog.h"
#include "tui/views/ScrollBar.h"
#include "viewer/NodeInfo.h"

namespace nivra {

namespace {

constexpr int kWidth = 70;
constexpr int kShortHeight = 19;  // up to kShortCount freqs
constexpr int kShortCount = 12;
// The list runs from row 2 to h - 5, which leaves it h - 7 rows. 12 freqs give 19 rows and 13 give
// 20, so the height grows without a jump.
constexpr int kFrameRows = 7;   // rows besides the list's
constexpr int kMsgNoLine = 16;  // "Internal error 2: line not found"
const char* const kHeading = "File               To:             Desc";

std::string Padded(const std::string& text, std::size_t width, bool right) {
    // A longer text is not cut, so it pushes the columns after it to the right.
    if (text.size() >= width) return text;
    const std::string fill(width - text.size(), ' ');
    return right ? fill + text : text + fill;
}

// A message's text without its layout characters (line breaks, centring).
std::string PlainMessage(int n) {
    std::string text;
    for (char c : Message(n))
        if (static_cast<unsigned char>(c) >= ' ') text += c;
    return text;
}

}  // namespace

std::string FreqRow(const std::string& fileName, const std::string& to, const std::string& desc) {
    return Padded(fileName, 15, false) + ' ' + Padded(to, 15, true) + ' ' + desc;
}

int FreqListHeight(int count, int maxHeight) {
    const int wanted = count <= kShortCount ? kShortHeight : count + kFrameRows;
    // The lower bound wins over maxHeight: 40 freqs want 47 rows and get 25 on a limit of 25, but
    // a limit of 5 still gives 8.
    return std::max(std::min(wanted, maxHeight), kFrameRows + 1);
}

TFreqListViewer::TFreqListViewer(const TRect& bounds, TScrollBar* aVScrollBar, TFreqManager& manager)
    : TListBox(bounds, 1, aVScrollBar), manager_(manager) {
    DebugTrace("Freq/TFreqListViewer.Init",
               "Init viewer for " + std::to_string(manager.Freqs().Count()) + " freqs");
    SetRange(manager_.Freqs().Count());
}

// The freq's row in its list's letters: cells, and the characters cp866
// lacks beside them.
TShownText ShownFreqRow(const TFreq& f) {
    TShownText name, desc;
    ShowInCells(f.Page, f.FileName, name);
    // Only the first description line is shown; the test keeps front() from being called on an
    // empty list.
    ShowInCells(f.Page, f.Desc.empty() ? std::string_view() : std::string_view(f.Desc.front()), desc);
    TShownText row;
    row.cells = FreqRow(name.cells, FormatAddress(f.To), desc.cells);
    row.wide = std::move(name.wide);
    // The description's start is counted back from the row's end, because a name or address over
    // 15 characters shifts it. Normally it is 15 + 1 + 15 + 1 = 32, so a wide character at 4 in
    // the description lands at 36. The name starts at 0, so its positions need no shift.
    const int descAt = static_cast<int>(row.cells.size() - desc.cells.size());
    for (const auto& [at, cp] : desc.wide) row.wide.emplace_back(descAt + at, cp);
    return row;
}

// Positions refer to the uncut row, so some may lie beyond the text that GetText returns for a
// small maxLen.
std::vector<std::pair<int, char32_t>> TFreqListViewer::GetWide(int32_t item) const {
    const TFreqCollection& freqs = manager_.Freqs();
    if (item < 0 || item >= freqs.Count()) return {};
    return ShownFreqRow(*freqs.At(item)).wide;
}

std::string TFreqListViewer::GetText(int32_t item, int maxLen) const {
    const TFreqCollection& freqs = manager_.Freqs();
    std::string row;
    // An index outside the collection yields a visible error row instead of an invalid access. A
    // negative maxLen means no cut.
    if (item < 0 || item >= freqs.Count()) {
        row = PlainMessage(kMsgNoLine) + " " + std::to_string(item) + "!";
    } else {
        row = ShownFreqRow(*freqs.At(item)).cells;
    }
    if (maxLen >= 0 && static_cast<int>(row.size()) > maxLen) row.resize(static_cast<std::size_t>(maxLen));
    return row;
}

void TFreqListViewer::ShowBoardIn(TNodeInfoText* board) {
    board_ = board;
    ShowBoard();
}

void TFreqListViewer::ShowBoard() {
    const TFreqCollection& freqs = manager_.Freqs();
    if (board_ == nullptr) return;
    const bool any = Focused >= 0 && Focused < freqs.Count();
    // The address is copied, and with nothing focused an empty text and a default address are
    // passed on.
    const FtnAddress to = any ? freqs.At(Focused)->To : FtnAddress{};
    board_->Show(any ? FormatAddress(to) : std::string(), to);
}

void TFreqListViewer::HandleEvent(TEvent& event) {
    // The base class goes first because it may move the focus, and ShowBoard must see the new row.
    // A command not handled below returns without being cleared, so other views can still act on
    // it.
    TListBox::HandleEvent(event);
    ShowBoard();
    if (event.what != evCommand) return;
    switch (event.message.command) {
        case cmFreqRemove:
            RemoveFocused();
            break;
        case cmFreqEdit:
            EditFocused();
            break;
        case cmFreqAdd:
            AddManual();
            break;
        default:
            return;
    }
    ClearEvent(event);
}

void TFreqListViewer::Refresh() {
    // The range is set before the focus is compared with it. After the last of 5 freqs is removed,
    // Range is 4 and a focus still at 4 moves to 3; an empty list has no row to focus.
    SetRange(manager_.Freqs().Count());
    if (Range > 0 && Focused >= Range) FocusItem(Range - 1);
    DrawView();
    manager_.DrawView();
}

void TFreqListViewer::RemoveFocused() {
    if (Focused < 0 || Focused >= manager_.Freqs().Count()) return;
    manager_.ForgetAndFree(Focused);
    Refresh();
}

void TFreqListViewer::EditFocused() {
    if (Focused < 0 || Focused >= manager_.Freqs().Count()) return;
    // The null address list means the dialog has no To picker. It writes into the freq in place,
    // behind the collection's back, hence the Reindex, which runs even after Cancel.
    RunEditFreqDialog(*manager_.Freqs().At(Focused), nullptr);
    manager_.Freqs().Reindex();
    Refresh();
}

void TFreqListViewer::AddManual() {
    manager_.AddHandMade(manager_.RunManualFreq());
    Refresh();
}

std::unique_ptr<TDialog> MakeFreqListDialog(TFreqManager& manager, int maxHeight, TFreqListViewer** viewer) {
    // The height is fixed here from the present count; freqs added later scroll instead of
    // enlarging the dialog.
    const int h = FreqListHeight(manager.Freqs().Count(), maxHeight);
    auto d = std::make_unique<TDialog>(TRect(0, 0, kWidth, h), "Freq list");
    d->options |= ofCentered;
    d->helpCtx = hcFreqList;
    d->Insert(std::make_unique<TStaticText>(TRect(3, 1, kWidth - 3, 2), kHeading));
    // With a nodelist, the last row above the buttons names the focused
    // freq's board.
    const int boardRow = NodelistConfigured() ? 1 : 0;
    // The scroll bar comes first because the viewer's constructor takes its pointer. The board
    // line, when present, costs the list one row: at h = 19 it has 11 rows instead of 12.
    auto* bar = d->Insert(std::make_unique<TScrollBar>(TRect(kWidth - 3, 2, kWidth - 2, h - 5 - boardRow)));
    auto* list =
        d->Insert(std::make_unique<TFreqListViewer>(TRect(2, 2, kWidth - 3, h - 5 - boardRow), bar, manager));
    if (boardRow)
        list->ShowBoardIn(
            d->Insert(std::make_unique<TNodeInfoText>(TRect(3, h - 6, kWidth - 3, h - 5), false)));
    struct ButtonRow {
        const char* title;
        uint16_t command;
        uint8_t flags;
    };
    const ButtonRow buttons[] = {{"Close", cmClose, bfNormal},
                                 {"Edit", cmFreqEdit, bfDefault},
                                 {"~A~dd", cmFreqAdd, bfNormal},
                                 {"~D~elete", cmFreqRemove, bfNormal}};
    // Buttons are 12 columns wide and start at 4, 20, 36 and 52, so the last ends at 64, inside
    // the 70 columns.
    int x = 4;
    for (const ButtonRow& b : buttons) {
        d->Insert(std::make_unique<TButton>(TRect(x, h - 4, x + 12, h - 2), b.title, b.command, b.flags));
        x += 16;
    }
    list->Select();
    // The dialog owns the viewer, so this pointer is good for as long as the dialog lives.
    if (viewer) *viewer = list;
    return d;
}

}  // namespace nivra
