#include "tui/views/Group.h"

#include <algorithm>

#include "tui/views/Screen.h"

namespace nivra {

TGroup::TGroup(const TRect& bounds) : TView(bounds) {
    options |= ofSelectable;
    eventMask = 0xFFFF;
}

TGroup::~TGroup() {
    current_ = nullptr;
    // Each child leaves the tree before it is destroyed, so whatever its
    // destructor broadcasts only reaches views that are still whole.
    while (!subviews_.empty()) {
        std::unique_ptr<TView> p = std::move(subviews_.back());
        subviews_.pop_back();
        p->owner = nullptr;
        p.reset();
    }
}

TView* TGroup::Insert(std::unique_ptr<TView> p) { return InsertBefore(std::move(p), nullptr); }

TView* TGroup::InsertBefore(std::unique_ptr<TView> p, TView* target) {
    if (!p) return nullptr;
    TView* v = p.get();
    if (v->options & ofCenterX) v->origin.x = (size.x - v->size.x) / 2;
    if (v->options & ofCenterY) v->origin.y = (size.y - v->size.y) / 2;
    v->owner = this;
    if (v->options & ofFitInOwner) v->FitIntoOwner();
    if (target != nullptr && IndexOf(target) < 0) target = nullptr;
    v->owner = this;
    // A modal view keeps the focus: what arrives while it runs (a progress
    // window) shows in front but waits for the focus until the run ends.
    const bool modalRuns = current_ != nullptr && (current_->state & sfModal) && current_ != v;
    if (target == nullptr)
        subviews_.push_back(std::move(p));
    else
        subviews_.insert(subviews_.begin() + IndexOf(target) + 1, std::move(p));
    if (state & sfActive) v->SetState(sfActive, true);
    if (v->CanTakeFocus() && !modalRuns && (current_ == nullptr || (v->options & ofTopSelect)))
        SetCurrent(v, normalSelect);
    TScreen::Invalidate();
    return v;
}

std::unique_ptr<TView> TGroup::Remove(TView* p) {
    int at = IndexOf(p);
    // A view that runs modally is on ExecView's stack and may be owned by
    // its caller; it leaves when the run ends, never from inside it.
    if (at < 0 || (p->state & sfModal)) return nullptr;
    bool wasCurrent = current_ == p;
    if (wasCurrent) SetCurrent(nullptr, normalSelect);
    std::unique_ptr<TView> owned = std::move(subviews_[size_t(at)]);
    subviews_.erase(subviews_.begin() + at);
    owned->owner = nullptr;
    if (owned->state & sfActive) owned->SetState(sfActive, false);
    if (wasCurrent) ResetCurrent();
    TScreen::Invalidate();
    return owned;
}

void TGroup::ResetCurrent() {
    if (current_ != nullptr && current_->CanTakeFocus()) return;
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it)
        if ((*it)->CanTakeFocus()) {
            SetCurrent(it->get(), normalSelect);
            return;
        }
    SetCurrent(nullptr, normalSelect);
}

void TGroup::Destroy(TView* p) { Remove(p).reset(); }

namespace {
std::vector<std::unique_ptr<TView>>& Graveyard() {
    static std::vector<std::unique_ptr<TView>> views;
    return views;
}
}  // namespace

void TGroup::DestroyLater(TView* p) {
    if (p == nullptr || p->owner == nullptr) return;
    std::unique_ptr<TView> owned = p->owner->Remove(p);
    if (owned) Graveyard().push_back(std::move(owned));
}

void TGroup::CollectGarbage() {
    // Destroying one may queue another (a window whose child closes it).
    while (!Graveyard().empty()) {
        std::vector<std::unique_ptr<TView>> doomed;
        doomed.swap(Graveyard());
        doomed.clear();
    }
}

TView* TGroup::First() const { return subviews_.empty() ? nullptr : subviews_.back().get(); }
TView* TGroup::Last() const { return subviews_.empty() ? nullptr : subviews_.front().get(); }

void TGroup::ForEach(const std::function<void(TView*)>& f) const {
    // Copy first: f may reorder or remove views.
    std::vector<TView*> views;
    for (const auto& p : subviews_) views.push_back(p.get());
    for (TView* v : views)
        if (IndexOf(v) >= 0) f(v);
}

TView* TGroup::FirstThat(const std::function<bool(TView*)>& f) const {
    for (const auto& p : subviews_)
        if (f(p.get())) return p.get();
    return nullptr;
}

TView* TGroup::ViewAt(TPoint local) const {
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it)
        if (((*it)->state & sfVisible) && (*it)->GetBounds().Contains(local)) return it->get();
    return nullptr;
}

int TGroup::IndexOf(const TView* p) const {
    for (size_t i = 0; i < subviews_.size(); ++i)
        if (subviews_[i].get() == p) return int(i);
    return -1;
}

void TGroup::MoveToFront(TView* p) {
    int at = IndexOf(p);
    if (at < 0 || at == int(subviews_.size()) - 1) return;
    std::unique_ptr<TView> owned = std::move(subviews_[size_t(at)]);
    subviews_.erase(subviews_.begin() + at);
    subviews_.push_back(std::move(owned));
    TScreen::Invalidate();
}

void TGroup::MoveInFrontOf(TView* p, TView* target) {
    int at = IndexOf(p);
    if (at < 0 || IndexOf(target) < 0 || p == target) return;
    std::unique_ptr<TView> owned = std::move(subviews_[size_t(at)]);
    subviews_.erase(subviews_.begin() + at);
    subviews_.insert(subviews_.begin() + IndexOf(target) + 1, std::move(owned));
    TScreen::Invalidate();
}

}  // namespace nivra
