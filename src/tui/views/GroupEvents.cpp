#include <algorithm>

#include "tui/views/Group.h"
#include "tui/views/Screen.h"

namespace nivra {

namespace {

constexpr uint8_t kShadowAttr = 0x08;
constexpr TPoint kShadowSize{2, 1};

// A view reached in one pass may dispatch into this group again (a
// pre-process view sending a broadcast); the outer pass goes on with its
// own phase afterwards.
class PhaseScope {
public:
    explicit PhaseScope(TGroup::Phase& phase) : phase_(phase), saved_(phase) {}
    ~PhaseScope() { phase_ = saved_; }
    PhaseScope(const PhaseScope&) = delete;
    PhaseScope& operator=(const PhaseScope&) = delete;

private:
    TGroup::Phase& phase_;
    TGroup::Phase saved_;
};

}  // namespace

void TGroup::Draw() {
    for (size_t i = 0; i < subviews_.size(); ++i) DrawSubView(subviews_[i].get());
}

void TGroup::DrawSubView(TView* p) {
    if (!(p->state & sfVisible)) return;
    p->Draw();
    if (!(p->state & sfShadow)) return;
    TScreen* s = TScreen::Active();
    if (s == nullptr || !Exposed()) return;
    // The shadow darkens what lies to the right of and below the view,
    // within this group.
    TRect clip = GetClipRect();
    TRect b = p->GetBounds();
    TRect right(b.b.x, b.a.y + kShadowSize.y, b.b.x + kShadowSize.x, b.b.y + kShadowSize.y);
    TRect below(b.a.x + kShadowSize.x, b.b.y, b.b.x, b.b.y + kShadowSize.y);
    for (TRect r : {right, below}) {
        r.Intersect(clip);
        for (int y = r.a.y; y < r.b.y; ++y)
            for (int x = r.a.x; x < r.b.x; ++x) {
                TPoint g = MakeGlobal({x, y});
                if (s->Extent().Contains(g)) s->At(g.x, g.y).attr = kShadowAttr;
            }
    }
}

void TGroup::DoHandle(TView* p, TEvent& event) {
    if (p == nullptr || event.what == evNothing) return;
    if ((p->state & sfDisabled) && (event.what & (positionalEvents | focusedEvents))) return;
    if (phase == phPreProcess && !(p->options & ofPreProcess)) return;
    if (phase == phPostProcess && !(p->options & ofPostProcess)) return;
    if (event.what & p->eventMask) p->HandleEvent(event);
}

void TGroup::HandleFocused(TEvent& event) {
    PhaseScope restore(phase);
    phase = phPreProcess;
    ForEachFrontToBack(event);
    phase = phFocused;
    DoHandle(current_, event);
    phase = phPostProcess;
    ForEachFrontToBack(event);
}

void TGroup::ForEachFrontToBack(TEvent& event) {
    // A snapshot, since a handler may insert or remove views. Every
    // broadcast passes here at every level, so the usual handful of views
    // is copied onto the stack rather than into a fresh vector.
    constexpr std::size_t kOnStack = 16;
    TView* onStack[kOnStack];
    std::vector<TView*> onHeap;
    const std::size_t n = subviews_.size();
    TView** views = onStack;
    if (n > kOnStack) {
        onHeap.resize(n);
        views = onHeap.data();
    }
    for (std::size_t i = 0; i < n; ++i) views[i] = subviews_[n - 1 - i].get();
    for (std::size_t i = 0; i < n; ++i) {
        if (event.what == evNothing) return;
        if (IndexOf(views[i]) >= 0) DoHandle(views[i], event);
    }
}

void TGroup::HandleBroadcast(TEvent& event) {
    PhaseScope restore(phase);
    phase = phFocused;
    ForEachFrontToBack(event);
}

void TGroup::HandleMouse(TEvent& event) {
    PhaseScope restore(phase);
    phase = phFocused;
    TView* p = ViewAt(MakeLocal(event.mouse.where));
    DoHandle(p, event);
}

void TGroup::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.what & focusedEvents)
        HandleFocused(event);
    else if (event.what & positionalEvents)
        HandleMouse(event);
    else if (event.what != evNothing)
        HandleBroadcast(event);
}

void TGroup::ChangeBounds(const TRect& bounds) {
    TPoint d = (bounds.b - bounds.a) - size;
    SetBounds(bounds);
    if (d == TPoint{0, 0}) {
        DrawView();
        return;
    }
    ForEach([d](TView* p) {
        const TRect wanted = p->GrownBounds(d);
        p->ChangeBounds(p->FitBounds(wanted));
        p->KeepWantedBounds(wanted);
    });
    DrawView();
}

}  // namespace nivra

namespace nivra {

// Every child must stay inside, one cell clear of the frame: a fixed child
// by its far edge, a child that follows the far edge by the room it keeps
// there.
TPoint TGroup::MinFitSize() const {
    TPoint need = TView::MinFitSize();
    for (const auto& p : Subviews()) {
        const TRect b = p->GetBounds();
        auto axis = [&](int lo, int hi, int s, uint8_t growLo, uint8_t growHi) {
            if (p->growMode & growLo) return s - lo + 1;
            if (p->growMode & growHi) return lo + 1 + (s - hi);
            return hi + 1;
        };
        need.x = std::max(need.x, axis(b.a.x, b.b.x, size.x, gfGrowLoX, gfGrowHiX));
        need.y = std::max(need.y, axis(b.a.y, b.b.y, size.y, gfGrowLoY, gfGrowHiY));
    }
    return need;
}

}  // namespace nivra
