#pragma once
// TStatusLine: an optional bottom row of key hints for help-context
// ranges: each TStatusDef gives a context range and its items; an item
// shows its text (`~` marks the key) and sends its command on its key or a
// click. The program itself uses none, the layer offers it.
//
// Colours: 1 normal, 2 disabled, 3 shortcut, 4 selected, 5 selected
// disabled, 6 selected shortcut (the menu colours).

#include <string>
#include <vector>

#include "tui/views/View.h"

namespace nivra {

struct TStatusItem {
    std::string text;  // empty: a key without a visible hint
    uint16_t keyCode = 0;
    uint16_t command = 0;
};

struct TStatusDef {
    uint16_t min = 0;
    uint16_t max = 0xFFFF;
    std::vector<TStatusItem> items;
};

class TStatusLine : public TView {
public:
    TStatusLine(const TRect& bounds, std::vector<TStatusDef> aDefs);

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    const TPalette* GetPalette() const override;
    // Picks the items for the help context now in force.
    virtual void Update();
    virtual std::string Hint(uint16_t helpCtx);

    // May be replaced at any time; call Update (or DrawView) afterwards.
    std::vector<TStatusDef> defs;

private:
    // The items in force, or nullptr. Kept as an index so that changing
    // defs never leaves a pointer into a freed vector.
    const std::vector<TStatusItem>* Items() const;
    int defIndex_ = -1;
    uint16_t lastCtx_ = 0xFFFF;
    int ItemAt(int x) const;
};

}  // namespace nivra
