#pragma once
// Events travel by value through the view tree. `what` is one of the ev*
// bits; the matching member (mouse, keyDown, message) holds the details.
// A view that handles an event calls ClearEvent(), which sets `what` to
// evNothing and leaves the view in message.infoPtr: that is how the sender
// of message() learns who answered.

#include <cstdint>

#include "tui/core/Geometry.h"
#include "tui/term/Terminal.h"

namespace nivra {

enum : uint16_t {
    evNothing = 0x0000,
    evMouseDown = 0x0001,
    evMouseUp = 0x0002,
    evMouseMove = 0x0004,
    evMouseAuto = 0x0008,
    evKeyDown = 0x0010,
    evMouseWheel = 0x0020,  // mouse.wheel says which way; one line per notch
    evCommand = 0x0100,
    evBroadcast = 0x0200,

    evMouse = evMouseDown | evMouseUp | evMouseMove | evMouseAuto | evMouseWheel,
    evKeyboard = evKeyDown,
    evMessage = 0xFF00,
};

// The routing classes of a group: positional events go to the view under
// the mouse, focused events along the focus chain.
constexpr uint16_t positionalEvents = evMouse;
constexpr uint16_t focusedEvents = evKeyboard | evCommand;

enum class MouseWheel : uint8_t { None, Up, Down };

struct MouseEventType {
    TPoint where;         // global (screen) coordinates; views call MakeLocal
    uint8_t buttons = 0;  // mbLeftButton | mbRightButton | mbMiddleButton
    bool doubleClick = false;
    uint8_t shift = 0;  // kbLeftShift | kbRightShift | kbCtrlShift | kbAltShift
    MouseWheel wheel = MouseWheel::None;
};

struct KeyDownEvent {
    uint16_t keyCode = 0;  // PC key code: scan code high, character low
    uint8_t charCode = 0;  // low byte of keyCode (code page 866)
    uint8_t scanCode = 0;  // high byte of keyCode
    uint8_t shift = 0;
    char32_t wide = 0;  // a typed character cp866 lacks; keyCode is then kbNoKey
};

class TView;

struct MessageEvent {
    uint16_t command = 0;
    void* infoPtr = nullptr;  // a pointer argument; ClearEvent puts the answering view here
    int32_t infoLong = 0;     // a number argument, or a number answered
    // Set by ClearEvent: the view that consumed the event. A view that
    // answers with a value writes infoPtr / infoLong after ClearEvent.
    TView* answeredBy = nullptr;
};

struct TEvent {
    uint16_t what = evNothing;
    MouseEventType mouse;
    KeyDownEvent keyDown;
    MessageEvent message;

    static TEvent Key(uint16_t keyCode, uint8_t shift = 0) {
        TEvent e;
        e.what = evKeyDown;
        e.keyDown = {keyCode, uint8_t(keyCode & 0xFF), uint8_t(keyCode >> 8), shift};
        return e;
    }
    static TEvent Command(uint16_t command, void* infoPtr = nullptr, int32_t infoLong = 0) {
        TEvent e;
        e.what = evCommand;
        e.message = {command, infoPtr, infoLong};
        return e;
    }
    static TEvent Broadcast(uint16_t command, void* infoPtr = nullptr, int32_t infoLong = 0) {
        TEvent e = Command(command, infoPtr, infoLong);
        e.what = evBroadcast;
        return e;
    }
    static TEvent Mouse(uint16_t what, TPoint where, uint8_t buttons = mbLeftButton,
                        bool doubleClick = false) {
        TEvent e;
        e.what = what;
        e.mouse.where = where;
        e.mouse.buttons = buttons;
        e.mouse.doubleClick = doubleClick;
        return e;
    }
};

}  // namespace nivra
