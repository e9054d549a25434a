/*
 * Shows a menu as one row and turns a mouse press, an Alt letter or cmMenu into a modal menu run,
 * and a shortcut key into a queued command. The items pointer refers into ownMenu_, so the two
 * change together.
 */
#include "tui/views/MenuBar.h"

#include "tui/core/Keys.h"

namespace nivra {

TMenuBar::TMenuBar(const TRect& bounds, TMenu aMenu)
    : TMenuView(bounds, nullptr, nullptr), ownMenu_(std::make_unique<TMenu>(std::move(aMenu))) {
    items = &ownMenu_->items;
    growMode = gfGrowHiX;
    // TGroup::HandleFocused offers keys to such views first, so shortcuts reach the bar before the
    // focused view.
    options |= ofPreProcess;
}

TMenuBar::~TMenuBar() = default;

void TMenuBar::SetMenu(TMenu aMenu) {
    // This frees the old menu, so items must be repointed and current reset before anything draws.
    ownMenu_ = std::make_unique<TMenu>(std::move(aMenu));
    items = &ownMenu_->items;
    current = -1;
    DrawView();
}

// Titles 4 and 5 cells long take x 1 to 7 and 7 to 14, ends excluded; an unknown index gives an
// empty rectangle.
TRect TMenuBar::GetItemRect(int index) const {
    int x = 1;
    for (int i = 0; i < Count(); ++i) {
        int w = CStrLen((*items)[size_t(i)].name) + 2;
        if (i == index) return TRect(x, 0, x + w, 1);
        x += w;
    }
    return TRect(0, 0, 0, 0);
}

void TMenuBar::Draw() {
    const uint16_t normal = GetColor(0x0301);
    const uint16_t selected = GetColor(0x0604);
    const uint16_t disabled = GetColor(0x0202);
    const uint16_t selectedDisabled = GetColor(0x0505);
    TDrawBuffer b(size.x > 0 ? size.x : 1);
    b.MoveChar(0, ' ', uint8_t(normal), size.x);
    for (int i = 0; i < Count(); ++i) {
        const TMenuItem& item = (*items)[size_t(i)];
        TRect r = GetItemRect(i);
        if (r.b.x > size.x) break;
        bool enabled = ItemEnabled(i);
        uint16_t color =
            i == current ? (enabled ? selected : selectedDisabled) : (enabled ? normal : disabled);
        b.MoveChar(r.a.x, ' ', uint8_t(color), r.Width());
        b.MoveCStr(r.a.x + 1, item.name, color);
    }
    WriteLine(0, 0, size.x, 1, b);
}

void TMenuBar::Open(TEvent& trigger) {
    // Queued before it is cleared, so that the modal run reads the same event again and acts on
    // it.
    PutEvent(trigger);
    ClearEvent(trigger);
    RunModal(true);
}

void TMenuBar::HandleEvent(TEvent& event) {
    TMenuView::HandleEvent(event);
    switch (event.what) {
        case evMouseDown:
            Open(event);
            break;
        case evKeyDown:
            // Title letters are tried before shortcuts, so a key matching both opens the menu.
            if (FindItem(GetAltChar(event.keyDown.keyCode)) >= 0) {
                Open(event);
            } else if (const TMenuItem* p = HotKey(event.keyDown.keyCode)) {
                uint16_t cmd = p->command;
                ClearEvent(event);
                PutEvent(TEvent::Command(cmd));
            }
            break;
        case evCommand:
            if (event.message.command == cmMenu) Open(event);
            break;
        default:
            break;
    }
}

}  // namespace nivra
