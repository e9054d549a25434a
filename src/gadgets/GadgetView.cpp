/*
 * Keeps a one-line status text on screen and lets the mouse move, copy or remove it. Derived
 * classes supply the text through Sample(); Update() stores it in shown_ and repaints, while
 * Draw() only paints what is stored. A right press runs the local menu. Its Move and Copy commands
 * take their allowed area from CurrentLimits(), and Copy() asks FreePlace() for a spot that no
 * visible gadget covers.
 */
#include "gadgets/GadgetView.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "config/Commands.h"
#include "tui/core/DrawBuffer.h"
#include "tui/views/Group.h"
#include "tui/views/Menu.h"
#include "tui/views/MenuBox.h"

namespace nivra {

TGadgetView::TGadgetView(const TRect& bounds) : TView(bounds) {
    growMode = gfGrowLoX | gfGrowHiX;
    eventMask = evMouseDown;
}

void TGadgetView::Draw() {
    TDrawBuffer b;
    const uint8_t color = static_cast<uint8_t>(GetColor(1));
    b.MoveChar(0, ' ', color, size.x);
    const int x = (size.x - static_cast<int>(shown_.size())) / 2;
    // A text wider than the view makes x negative; it then starts at column 0.
    b.MoveStr(x > 0 ? x : 0, shown_, color);
    WriteLine(0, 0, size.x, size.y, b);
}

const TPalette* TGadgetView::GetPalette() const {
    static const TPalette palette{2};
    return &palette;
}

void TGadgetView::Update() {
    std::string text = Sample();
    if (text == shown_) return;
    shown_ = std::move(text);
    DrawView();
}

TRect TGadgetView::CurrentLimits() const {
    if (limits_) return limits_();
    if (owner == nullptr) return GetBounds();
    const TRect e = owner->GetExtent();
    return TRect(e.a.x, 0, e.b.x, 1);
}

void TGadgetView::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.what != evMouseDown || !(event.mouse.buttons & mbRightButton)) return;
    const TPoint where = event.mouse.where;
    ClearEvent(event);
    RunLocalMenu(where);
}

void TGadgetView::RunLocalMenu(TPoint where) {
    TMenu menu;
    menu.items = {MenuItem("~M~ove", cmGadgetMove), MenuItem("~C~opy", cmGadgetCopy),
                  MenuItem("~R~emove", cmGadgetRemove)};
    switch (PopupMenuAt(TPoint{where.x, where.y + 1}, std::move(menu))) {
        case cmGadgetMove: {
            TEvent keys;
            keys.what = evNothing;
            Move(keys);
            break;
        }
        case cmGadgetCopy:
            Copy();
            break;
        case cmGadgetRemove:
            Remove();
            break;
        default:
            break;
    }
}

void TGadgetView::Move(TEvent& trigger) {
    // Keys move it; a mouse press starts a drag. Either way the gadget
    // stays whole inside its limits.
    DragView(trigger, uint8_t(dmDragMove | dmLimitAll), CurrentLimits(), size, size);
}

// Tries the columns from left to right. Only a strictly smaller distance replaces the best, so the
// left place wins a tie: with near at 20 and only starts 10 and 30 free, both are 10 away and 10
// is returned.
TRect TGadgetView::FreePlace(const TGroup& owner, const TRect& limits, int width, int near,
                             const TView* except) {
    auto taken = [&](const TRect& r) {
        return owner.FirstThat([&](TView* v) {
            if (v == except || dynamic_cast<TGadgetView*>(v) == nullptr || !(v->state & sfVisible))
                return false;
            TRect both = r;
            both.Intersect(v->GetBounds());
            return !both.Empty();
        }) != nullptr;
    };
    TRect best;
    int bestDistance = INT_MAX;
    for (int x = limits.a.x; x + width <= limits.b.x; ++x) {
        const TRect r(x, limits.a.y, x + width, limits.a.y + 1);
        if (taken(r)) continue;
        const int d = std::abs(x - near);
        if (d < bestDistance) {
            bestDistance = d;
            best = r;
        }
    }
    return best;
}

bool TGadgetView::Copy() {
    if (owner == nullptr) return false;
    // No view is excepted, so this gadget's own place counts as taken while it is visible and the
    // copy can't land on it.
    const TRect place = FreePlace(*owner, CurrentLimits(), size.x, origin.x, nullptr);
    if (place.Empty()) return false;
    std::unique_ptr<TGadgetView> copy = Clone(place);
    // The function is handed on, not its present result, so the copy works out its limits afresh
    // each time.
    copy->SetLimits(limits_);
    copy->Refresh();
    owner->Insert(std::move(copy));
    return true;
}

void TGadgetView::Remove() {
    // Called from this view's own handler: it goes once the event is done.
    TGroup::DestroyLater(this);
}

}  // namespace nivra
