#include "tui/views/Group.h"
#include "tui/views/Program.h"
#include "tui/views/Screen.h"

namespace nivra {

bool TGroup::FocusView(TView* p) {
    if (p != nullptr && (state & sfFocused)) p->SetState(sfFocused, true);
    return p != nullptr;
}

void TGroup::SetCurrent(TView* p, SelectMode mode) {
    if (current_ == p) {
        // Selecting the current view again restores a selection lost on
        // the way, so Select() never leaves a current view unselected.
        if (p != nullptr && mode == normalSelect && !(p->state & sfSelected)) p->SetState(sfSelected, true);
        return;
    }
    if (current_ != nullptr && (state & sfFocused)) current_->SetState(sfFocused, false);
    if (mode != enterSelect && current_ != nullptr) current_->SetState(sfSelected, false);
    if (mode != leaveSelect && p != nullptr) p->SetState(sfSelected, true);
    current_ = p;
    FocusView(p);
    DrawView();
}

void TGroup::SetState(uint16_t aState, bool enable) {
    TView::SetState(aState, enable);
    if (aState & (sfActive | sfDragging)) {
        for (auto& p : subviews_) p->SetState(aState & (sfActive | sfDragging), enable);
        DrawView();
    }
    if ((aState & sfFocused) && current_ != nullptr) current_->SetState(sfFocused, enable);
}

bool TGroup::FocusNext(bool forwards) {
    int n = int(Subviews().size());
    if (n == 0) return false;
    int start = current_ != nullptr ? IndexOf(current_) : (forwards ? -1 : n);
    for (int step = 1; step <= n; ++step) {
        int i = ((start + (forwards ? step : -step)) % n + n) % n;
        TView* v = Subviews()[size_t(i)].get();
        if (v == current_) return false;
        if (v->CanTakeFocus()) return v->Focus();
    }
    return false;
}

void TGroup::SelectNext(bool forwards) {
    int n = int(Subviews().size());
    if (current_ == nullptr || n == 0) return;
    int start = IndexOf(current_);
    for (int step = 1; step < n; ++step) {
        int i = ((start + (forwards ? step : -step)) % n + n) % n;
        TView* v = Subviews()[size_t(i)].get();
        if (v->CanTakeFocus()) {
            v->Select();
            return;
        }
    }
}

bool TGroup::Valid(uint16_t command) {
    if (command == cmReleasedFocus)
        return current_ == nullptr || !(current_->options & ofValidate) || current_->Valid(command);
    for (const auto& p : Subviews())
        if (!p->Valid(command)) return false;
    return true;
}

uint16_t TGroup::GetHelpCtx() const {
    uint16_t h = current_ != nullptr ? current_->GetHelpCtx() : uint16_t(hcNoContext);
    return h != hcNoContext ? h : TView::GetHelpCtx();
}

uint16_t TGroup::ExecView(TView* p) {
    if (p == nullptr) return cmCancel;
    if (p->owner != nullptr && p->owner != this)
        return p->owner->ExecView(p);  // only the owner can make it current
    const uint16_t saveOptions = p->options;
    TGroup* const saveOwner = p->owner;
    TView* const saveCurrent = current_;
    TCommandSet saveCommands;
    GetCommands(saveCommands);
    p->options &= uint16_t(~ofSelectable);
    p->SetState(sfModal, true);
    if (saveOwner == nullptr) Insert(std::unique_ptr<TView>(p));
    SetCurrent(p, enterSelect);
    uint16_t result = p->Execute();
    p->SetState(sfModal, false);  // before Remove, which refuses modal views
    // The saved view becomes current again before p leaves: removing the
    // current view would select a stand-in, and leaveSelect below would
    // then take the selection from it, leaving a current view that is not
    // selected (and a press on it a Select() that changes nothing).
    TView* restored = IndexOf(saveCurrent) >= 0 ? saveCurrent : nullptr;
    SetCurrent(restored, leaveSelect);
    if (saveOwner == nullptr) (void)Remove(p).release();  // the caller owns p
    // A window that came up in front during the run takes the focus now.
    TView* front = First();
    if (front != nullptr && front != restored && (front->options & ofTopSelect) && front->CanTakeFocus())
        SetCurrent(front, normalSelect);
    p->options = saveOptions;
    SetCommands(saveCommands);
    TScreen::Invalidate();
    return result;
}

uint16_t TGroup::Execute() {
    do {
        endState_ = 0;
        do {
            TEvent e;
            GetEvent(e);
            HandleEvent(e);
            if (TProgram::application != nullptr) TProgram::application->HandleLeftoverKey(e);
        } while (endState_ == 0);
        // A test script that ran dry ends even a view that refuses to close.
    } while (!Valid(endState_) &&
             !(TProgram::application != nullptr && TProgram::application->InputExhausted()));
    return endState_;
}

void TGroup::EndModal(uint16_t command) {
    if (state & sfModal)
        endState_ = command;
    else
        TView::EndModal(command);
}

size_t TGroup::DataSize() const {
    size_t n = 0;
    for (const auto& p : Subviews()) n += p->DataSize();
    return n;
}

void TGroup::GetData(TDataRecord& rec) const {
    for (const auto& p : Subviews()) p->GetData(rec);
}

void TGroup::SetData(const TDataRecord& rec, size_t& pos) {
    for (const auto& p : Subviews()) p->SetData(rec, pos);
}

TDataRecord TGroup::DataRecord() const {
    TDataRecord rec;
    GetData(rec);
    return rec;
}

void TGroup::SetDataRecord(const TDataRecord& rec) {
    size_t pos = 0;
    SetData(rec, pos);
}

}  // namespace nivra
