#pragma once
// What a key with modifiers is on the PC keyboard. The terminal tells us
// "Ctrl+Left" or "Alt+x" in many dialects; these functions turn the meaning
// into the one 16-bit PC code the views compare against.

#include <cstdint>

namespace nivra {

// Modifier bits as the xterm parameter encodes them (parameter - 1).
enum : uint8_t { kModShift = 1, kModAlt = 2, kModCtrl = 4, kModMeta = 8 };

// Keys that have no character of their own (or a PC code of their own).
// clang-format off
enum class PcKey : uint8_t {
    Home, Up, PgUp, Left, Center, Right, End, Down, PgDn, Ins, Del,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Tab, Enter, Back, Esc,
    GrayPlus, GrayMinus, GrayStar, GraySlash, PadEnter,
};
// clang-format on

struct PcKeyCode {
    uint16_t keyCode = 0;  // 0: the PC has no such key
    uint8_t shiftState = 0;
};

// The shift-state byte that goes with the xterm modifier bits.
uint8_t ShiftStateOf(uint8_t mods);

PcKeyCode MapSpecialKey(PcKey key, uint8_t mods);

// A character typed with modifiers: `ch` is code page 866. ASCII gets the
// scan code of its US-layout key; Ctrl and Alt turn letters, digits and
// punctuation into the PC's Ctrl/Alt codes. Control bytes (1-31, 127) are the
// keys a terminal sends for them (Ctrl+letter, Tab, Enter, Backspace).
PcKeyCode MapCharKey(uint8_t ch, uint8_t mods);

// The keypad digits and point that a terminal in application keypad mode
// sends as SS3 p..y and n.
PcKeyCode MapKeypadChar(char ch, uint8_t mods);

}  // namespace nivra
