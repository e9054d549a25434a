#pragma once
// A status gadget of the DOS build's top row: a short text, repainted from
// the application's idle step when it changes. A right click opens its
// local menu: Move (arrows, Home/End, Enter keeps, Esc undoes; or drag),
// Copy (a second one in the nearest free place) and Remove. Gadgets stay
// within their limits: the top row between the menu titles and the freq
// manager, so they never cover a menu item.
//
// Colours: 1 the text (the menu bar's normal colour).

#include <functional>
#include <memory>
#include <string>

#include "tui/views/View.h"

namespace nivra {

class TGadgetView : public TView {
public:
    // Where gadgets may stand, in the owner's coordinates.
    using Limits = std::function<TRect()>;

    explicit TGadgetView(const TRect& bounds);
    void Draw() override;
    void HandleEvent(TEvent& event) override;
    const TPalette* GetPalette() const override;

    // Reads the figure; repaints when the shown text changed.
    void Update();
    const std::string& Shown() const { return shown_; }
    void SetLimits(Limits limits) { limits_ = std::move(limits); }
    TRect CurrentLimits() const;
    // A fresh gadget of the same kind and limits at `bounds`.
    virtual std::unique_ptr<TGadgetView> Clone(const TRect& bounds) const = 0;

    // The menu commands (the right click runs them).
    void Move(TEvent& trigger);
    // Inserts a copy at the free place nearest to this one; false when the
    // limits hold no free place of this width.
    bool Copy();
    void Remove();

    // The free place of `width` nearest to `near` within the limits, not
    // over any other gadget of `owner`; a null rectangle when none.
    static TRect FreePlace(const TGroup& owner, const TRect& limits, int width, int near,
                           const TView* except);

protected:
    // The text to show now.
    virtual std::string Sample() = 0;
    void Refresh() { shown_ = Sample(); }

private:
    void RunLocalMenu(TPoint where);
    std::string shown_;
    Limits limits_;
};

}  // namespace nivra
