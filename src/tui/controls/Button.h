#pragma once
// TButton: a push button with a shadow. Pressing it (Enter while it is the
// default, space while it is focused, its hot key, or a click released on
// it) first broadcasts cmRecordHistory to the owner so that history lists
// take the texts of their input lines, then sends its command: as a
// command event put into the queue, or with bfBroadcast as a broadcast to
// the owner (info: the button).
//
// The default button answers the dialog's cmDefault broadcast (Enter). A
// focused button that is not the default takes that role for as long as it
// holds the focus: it broadcasts cmGrabDefault when it gets the focus and
// cmReleaseDefault when it loses it, and the default button steps back and
// forth in answer. A button whose command is disabled is shown disabled and
// cannot be pressed.
//
// Colours: 1 normal, 2 default, 3 focused, 4 disabled, 5 normal shortcut,
// 6 default shortcut, 7 focused shortcut, 8 shadow.

#include <string>

#include "tui/views/View.h"

namespace nivra {

enum : uint8_t {
    bfNormal = 0x00,
    bfDefault = 0x01,
    bfLeftJust = 0x02,
    bfBroadcast = 0x04,
    bfGrabFocus = 0x08,  // a click also focuses the button
};

// Shadow characters.
inline constexpr uint8_t kShadowTop = 0xDC;     // lower half block
inline constexpr uint8_t kShadowSide = 0xDB;    // full block
inline constexpr uint8_t kShadowBottom = 0xDF;  // upper half block

class TButton : public TView {
public:
    TButton(const TRect& bounds, std::string aTitle, uint16_t aCommand, uint8_t aFlags);

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    const TPalette* GetPalette() const override;
    void SetState(uint16_t aState, bool enable) override;

    // Draws the face; `down` draws it pressed (shifted, without shadow).
    void DrawState(bool down);
    // Takes or gives back the default role (see above).
    void MakeDefault(bool enable);
    virtual void Press();

    bool IsDefaultNow() const { return amDefault; }

    std::string title;
    uint16_t command;
    uint8_t flags;

protected:
    bool amDefault;
    bool pressed_ = false;  // drawn pressed while the mouse holds it

private:
    void DrawTitle(TDrawBuffer& b, int indent, int width, uint16_t colors, bool focusedLook) const;
    bool IsHotKey(const TEvent& event) const;
    void HandleMouseDown(TEvent& event);
    void HandleKey(TEvent& event);
    void HandleBroadcast(TEvent& event);
};

}  // namespace nivra
