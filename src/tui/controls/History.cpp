#include "tui/controls/History.h"

#include "tui/controls/HistoryList.h"
#include "tui/controls/HistoryWindow.h"
#include "tui/controls/InputLine.h"
#include "tui/core/Commands.h"
#include "tui/core/Keys.h"
#include "tui/views/Group.h"

namespace nivra {

namespace {
constexpr uint8_t kSideLeft = 0xDE;   // right half block
constexpr uint8_t kArrowDown = 0x19;  // down arrow
constexpr uint8_t kSideRight = 0xDD;  // left half block
}  // namespace

THistory::THistory(const TRect& bounds, TInputLine* aLink, uint8_t aHistoryId)
    : TView(bounds), link(aLink), historyId(aHistoryId) {
    // Post-processing lets this view see the Down key although the focus is on the line, once the
    // line has left it unused.
    options |= ofPostProcess;
    eventMask |= evBroadcast;
}

const TPalette* THistory::GetPalette() const {
    static const TPalette palette{dcHistoryArrow, dcHistorySides};
    return &palette;
}

void THistory::Draw() {
    const uint8_t sides = MapColor(2);
    TDrawBuffer b;
    b.MoveChar(0, ' ', sides, size.x);
    b.MoveChar(0, kSideLeft, sides, 1);
    if (size.x > 1) b.MoveChar(1, kArrowDown, MapColor(1), 1);
    if (size.x > 2) b.MoveChar(2, kSideRight, sides, 1);
    WriteLine(0, 0, size.x, size.y, b);
}

std::unique_ptr<THistoryWindow> THistory::InitHistoryWindow(const TRect& bounds) {
    auto w = std::make_unique<THistoryWindow>(bounds, historyId);
    if (link != nullptr) w->helpCtx = link->GetHelpCtx();
    return w;
}

void THistory::RecordHistory(const std::string& text) { HistoryAdd(historyId, text); }

uint16_t THistory::Open() {
    if (link == nullptr || owner == nullptr || !link->Focus()) return cmCancel;
    RecordHistory(HistoryEntry(link->Text(), link->Wide()));
    TRect r = link->GetBounds();
    r.a.x--;
    r.b.x++;
    r.a.y--;
    r.b.y += 7;
    r.Intersect(owner->GetExtent());
    r.b.y--;
    std::unique_ptr<THistoryWindow> w = InitHistoryWindow(r);
    if (w == nullptr) return cmCancel;
    const uint16_t c = owner->ExecView(w.get());
    // Enter on an empty list closes it; the line keeps what was typed.
    if (c == cmOK && w->HasSelection()) {
        const TShownText chosen = w->GetShownSelection();
        link->SetText(chosen.cells, chosen.wide);
        link->SelectAll(true);
    }
    link->DrawView();
    return c;
}

void THistory::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (link == nullptr) return;
    if (event.what == evMouseDown ||
        (event.what == evKeyDown && event.keyDown.keyCode == kbDown && link->GetState(sfFocused))) {
        ClearEvent(event);
        Open();
    } else if (event.what == evBroadcast) {
        const uint16_t c = event.message.command;
        if ((c == cmReleasedFocus && event.message.infoPtr == link) || c == cmRecordHistory) {
            RecordHistory(HistoryEntry(link->Text(), link->Wide()));
        }
    }
}

}  // namespace nivra
