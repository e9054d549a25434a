#pragma once
// The boundary between the UI layer and whatever shows the screen. The layer
// draws into its own back buffer of cells and hands the whole screen to
// Present() once per turn of the event loop; input comes back already cooked
// into PC key codes and mouse actions. Two implementations: the real terminal
// on ncursesw (the only code that includes curses) and a headless one for
// tests. Nothing outside src/tui/ knows that a terminal exists.

#include <cstdint>
#include <memory>
#include <string>

namespace nivra {

// One screen cell: a code page 866 character and a PC attribute byte
// (foreground in the low nibble, background in the high nibble, bit 7 of the
// background taken as bright background, not blink). A list written in
// another code page may hold characters cp866 lacks: such a cell carries
// the character in `wide` and an ASCII stand-in in `ch`, which terminals
// that cannot show the character show instead (0: `ch` is the character).
struct TScreenCell {
    uint8_t ch = ' ';
    uint8_t attr = 0x07;
    char32_t wide = 0;
    bool operator==(const TScreenCell&) const = default;
};

// What the terminal can show; the application picks its palette from it
// (colour, black-and-white, monochrome).
enum class ColorSupport { Monochrome, BlackWhite, Colors8, Colors16 };

enum class CursorShape { Hidden, Underline, Block };

// Keyboard shift state that rides along with keys and mouse actions.
enum : uint8_t {
    kbRightShift = 0x01,
    kbLeftShift = 0x02,
    kbCtrlShift = 0x04,
    kbAltShift = 0x08,
};

// Mouse buttons (bit set).
enum : uint8_t { mbLeftButton = 0x01, mbRightButton = 0x02, mbMiddleButton = 0x04 };

struct TermInput {
    enum class Kind { None, Key, Mouse, Resize };
    enum class MouseAction { Down, Up, Move, Auto, WheelUp, WheelDown };

    Kind kind = Kind::None;
    // Key: the 16-bit PC key code (scan code high, character low; the
    // character in code page 866).
    uint16_t keyCode = 0;
    // Key: a character typed that code page 866 lacks (keyCode is then
    // kbNoKey, so views that do not take such characters pass it over).
    char32_t wide = 0;
    uint8_t shiftState = 0;
    // Mouse: screen position (0-based), buttons held after the action, and
    // whether a Down completes a double click. Auto repeats while a button is
    // held and the mouse does not move.
    MouseAction mouseAction = MouseAction::Move;
    int x = 0;
    int y = 0;
    uint8_t buttons = 0;
    bool doubleClick = false;
};

class Terminal {
public:
    virtual ~Terminal() = default;

    virtual int Columns() const = 0;
    virtual int Rows() const = 0;
    virtual ColorSupport Colors() const = 0;

    // Shows a whole screen: `cells` holds cols x rows cells, row-major. The
    // size may differ from Columns()/Rows() right after a resize; the
    // terminal clips. Implementations send only what changed.
    virtual void Present(const TScreenCell* cells, int cols, int rows, int cursorX, int cursorY,
                         CursorShape cursor) = 0;

    // Waits up to timeoutMs (negative: forever) for input. Returns false on
    // time-out with `in.kind == Kind::None`.
    virtual bool Read(TermInput& in, int timeoutMs) = 0;

    // Gives the terminal back to the shell (a child program runs) and takes it
    // again; after Resume the next Present redraws everything. While
    // suspended, Ctrl+C and Ctrl+\ (SIGINT, SIGQUIT) reach the child only:
    // the program lives on, as it would around system(), and the signals
    // act as before once Resume returns.
    virtual void Suspend() = 0;
    virtual void Resume() = 0;

    virtual void Beep() {}
    // Stops the program as Ctrl+Z in a shell stops it (SIGTSTP): the
    // shell's screen and modes while stopped, ours back once continued.
    virtual void Stop() {}
    // The next Present sends every cell, not only what changed: what
    // another program wrote over the screen goes away.
    virtual void RepaintAll() {}
};

}  // namespace nivra
