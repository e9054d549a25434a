/*
 * Shows the key hints that fit the current help context and turns their keys and clicks into
 * commands. Update selects a definition by the context of the top view, and painting, hit testing
 * and event handling all read it through Items. Commands are queued with PutEvent rather than run
 * here. TProgram::GetEvent offers keys to the program's status line before returning them, so the
 * hints also work inside nested event loops.
 */
#include "tui/views/StatusLine.h"

#include "tui/views/Program.h"

namespace nivra {

TStatusLine::TStatusLine(const TRect& bounds, std::vector<TStatusDef> aDefs)
    : TView(bounds), defs(std::move(aDefs)) {
    options |= ofPreProcess;
    eventMask |= evBroadcast;
    growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
    // Called from the constructor, so this class's Update runs even if a derived class overrides
    // it.
    Update();
}

const TPalette* TStatusLine::GetPalette() const {
    static const TPalette palette{2, 3, 4, 5, 6, 7};
    return &palette;
}

std::string TStatusLine::Hint(uint16_t) { return {}; }

void TStatusLine::Update() {
    TView* top = TProgram::application != nullptr ? TProgram::application->TopView() : nullptr;
    uint16_t ctx = top != nullptr ? top->GetHelpCtx() : uint16_t(hcNoContext);
    // An unchanged context ends the work only if a definition is in force; without one the search
    // runs again, as defs may have been filled since.
    if (ctx == lastCtx_ && Items() != nullptr) return;
    lastCtx_ = ctx;
    defIndex_ = -1;
    // The first match wins, so a narrow range has to stand before a wider one that covers it.
    // Without a match defIndex_ stays -1 and no items show.
    for (size_t i = 0; i < defs.size(); ++i)
        if (ctx >= defs[i].min && ctx <= defs[i].max) {
            defIndex_ = int(i);
            break;
        }
    DrawView();
}

const std::vector<TStatusItem>* TStatusLine::Items() const {
    // The upper check covers defs having been replaced by a shorter list since the last Update.
    if (defIndex_ < 0 || size_t(defIndex_) >= defs.size()) return nullptr;
    return &defs[size_t(defIndex_)].items;
}

// Must use the same layout as Draw, where an item takes its text plus a blank on each side. With
// texts of 5 and 7 cells the items cover 0..6 and 7..15, so x = 7 finds the second. Items without
// text take no room but still count in the returned index.
int TStatusLine::ItemAt(int x) const {
    const std::vector<TStatusItem>* items = Items();
    if (items == nullptr) return -1;
    int at = 0;
    for (size_t i = 0; i < items->size(); ++i) {
        const std::string& t = (*items)[i].text;
        if (t.empty()) continue;
        int w = CStrLen(t) + 2;
        if (x >= at && x < at + w) return int(i);
        at += w;
    }
    return -1;
}

void TStatusLine::Draw() {
    TDrawBuffer b(size.x > 0 ? size.x : 1);
    uint16_t normal = GetColor(0x0301);
    b.MoveChar(0, ' ', uint8_t(normal), size.x);
    int at = 0;
    const std::vector<TStatusItem>* items = Items();
    if (items != nullptr)
        for (const TStatusItem& item : *items) {
            if (item.text.empty()) continue;
            uint16_t color = CommandEnabled(item.command) ? normal : GetColor(0x0202);
            b.MoveCStr(at + 1, item.text, color);
            at += CStrLen(item.text) + 2;
        }
    std::string hint = Hint(lastCtx_);
    // Leaves the hint out unless at least one cell remains after the divider and its blank.
    if (!hint.empty() && at + 2 < size.x) {
        b.MoveChar(at, 0xB3, uint8_t(normal), 1);
        b.MoveStr(at + 2, hint, uint8_t(normal));
    }
    WriteLine(0, 0, size.x, 1, b);
}

void TStatusLine::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.what == evBroadcast && event.message.command == cmCommandSetChanged) {
        DrawView();
        return;
    }
    const std::vector<TStatusItem>* items = Items();
    if (items == nullptr) return;
    if (event.what == evMouseDown) {
        // The loop below only waits; it leaves the release position in event, so sliding off the
        // pressed item before letting go cancels the click.
        int i = ItemAt(MakeLocal(event.mouse.where).x);
        while (MouseEvent(event, evMouseMove | evMouseAuto)) {
        }
        // ItemAt looks again: the items may have changed while the button was held.
        if (i >= 0 && i == ItemAt(MakeLocal(event.mouse.where).x) && MouseInView(event.mouse.where) &&
            CommandEnabled((*Items())[size_t(i)].command))
            PutEvent(TEvent::Command((*Items())[size_t(i)].command));
        ClearEvent(event);
    } else if (event.what == evKeyDown) {
        for (const TStatusItem& item : *items)
            if (item.keyCode == event.keyDown.keyCode && CommandEnabled(item.command)) {
                ClearEvent(event);
                PutEvent(TEvent::Command(item.command));
                return;
            }
    }
}

}  // namespace nivra
