#pragma once
// TGroup: a view made of subviews. It owns them (Insert takes ownership,
// Remove hands it back, the destructor destroys the rest).
//
// Z-order: subviews are kept back to front; Insert puts a view in front of
// all, so drawing goes from the first to the last and the mouse finds the
// last (frontmost) view under it first. For views that never change their
// z-order (dialog controls) this is also the insertion order, which is the
// Tab order and the order of the group's data record.
//
// Event routing in HandleEvent:
//   - focused events (keys, commands): first every subview with
//     ofPreProcess (front to back), then the current (focused) subview,
//     then every subview with ofPostProcess; `phase` tells a subview which
//     pass it sees; routing stops as soon as one clears the event;
//   - broadcasts: every subview, front to back, until one clears it;
//   - mouse events: the frontmost visible subview under the mouse (a
//     disabled one swallows nothing and gets nothing).
// A subview only sees events that its eventMask admits. A modal view
// (ExecView) gets every event fetched until it ends with EndModal.

#include <functional>
#include <memory>
#include <vector>

#include "tui/views/View.h"

namespace nivra {

class TGroup : public TView {
public:
    enum Phase { phFocused, phPreProcess, phPostProcess };
    enum SelectMode { normalSelect, enterSelect, leaveSelect };

    explicit TGroup(const TRect& bounds);
    ~TGroup() override;

    // Takes ownership; the view goes in front of all (or directly in front
    // of `target`, a subview). ofCenterX/ofCenterY centre it in the group.
    // A selectable visible view becomes current when the group has none
    // yet (so a dialog's first control has the focus) or when it has
    // ofTopSelect (a new window comes up selected). While the current view
    // runs modally an inserted view does not take the focus; ExecView hands
    // it over when the run ends. Returns the view, or nullptr when p is
    // null.
    TView* Insert(std::unique_ptr<TView> p);
    TView* InsertBefore(std::unique_ptr<TView> p, TView* target);
    template <class T>
    T* Insert(std::unique_ptr<T> p) {
        return static_cast<T*>(Insert(std::unique_ptr<TView>(std::move(p))));
    }
    // Gives the view back to the caller, or nullptr when it is no subview
    // or runs modally (sfModal): such a view leaves when ExecView ends.
    std::unique_ptr<TView> Remove(TView* p);
    // Destroys the view (which must not be running its own handler); a
    // modal view stays, as with Remove.
    void Destroy(TView* p);
    // Takes p out of its owner now and destroys it once the event being
    // dispatched is done (the program collects it each turn): safe to call
    // from p's own HandleEvent. Does nothing when p has no owner or runs
    // modally.
    static void DestroyLater(TView* p);
    static void CollectGarbage();

    TView* Current() const { return current_; }
    const std::vector<std::unique_ptr<TView>>& Subviews() const { return subviews_; }
    TView* First() const;  // frontmost
    TView* Last() const;   // backmost
    // Calls f for every subview, back to front.
    void ForEach(const std::function<void(TView*)>& f) const;
    // The first subview, back to front, for which f is true.
    TView* FirstThat(const std::function<bool(TView*)>& f) const;
    // The frontmost visible subview whose bounds hold the local point.
    TView* ViewAt(TPoint local) const;
    int IndexOf(const TView* p) const;
    void MoveToFront(TView* p);
    // Puts p directly in front of target (both subviews).
    void MoveInFrontOf(TView* p, TView* target);

    // Selects the next (forwards) or previous selectable, visible, enabled
    // subview in Tab order; returns false when the current view refuses to
    // let go or there is none.
    bool FocusNext(bool forwards);
    void SelectNext(bool forwards);
    void SetCurrent(TView* p, SelectMode mode);
    // When the current view can no longer take the focus (hidden,
    // disabled), the frontmost view that can becomes current.
    void ResetCurrent();
    bool FocusView(TView* p);

    // Runs p modally and returns the command that ended it (cmCancel when
    // p is null). A p without owner is inserted for the run and removed
    // again afterwards, so ownership never changes hands: the caller keeps
    // owning a p it passed in unowned. The previous current view gets the
    // focus back.
    uint16_t ExecView(TView* p);
    // The modal loop: GetEvent, HandleEvent, until EndModal with a command
    // that Valid() accepts.
    uint16_t Execute() override;
    void EndModal(uint16_t command) override;
    uint16_t EndState() const { return endState_; }

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    void SetState(uint16_t aState, bool enable) override;
    void ChangeBounds(const TRect& bounds) override;
    TPoint MinFitSize() const override;
    bool Valid(uint16_t command) override;
    uint16_t GetHelpCtx() const override;

    // Data of every subview in insertion (back-to-front) order.
    size_t DataSize() const override;
    void GetData(TDataRecord& rec) const override;
    void SetData(const TDataRecord& rec, size_t& pos) override;
    TDataRecord DataRecord() const;
    void SetDataRecord(const TDataRecord& rec);

    Phase phase = phFocused;

protected:
    // Paints one subview and its shadow; used by Draw.
    void DrawSubView(TView* p);
    void HandleFocused(TEvent& event);
    void HandleBroadcast(TEvent& event);
    void HandleMouse(TEvent& event);
    void DoHandle(TView* p, TEvent& event);
    void ForEachFrontToBack(TEvent& event);

    uint16_t endState_ = 0;

private:
    std::vector<std::unique_ptr<TView>> subviews_;
    TView* current_ = nullptr;
};

}  // namespace nivra
