#pragma once
// From PC attribute bytes to what a curses terminal can show. Pure, so the
// choices (how many colours, what bright colours become on an 8-colour
// terminal, how a monochrome screen keeps things apart) are testable
// without a terminal.

#include <cstdint>
#include <string_view>

#include "tui/term/Terminal.h"

namespace nivra {

// What is known about the terminal once terminfo is loaded.
struct TerminalFacts {
    std::string_view term;       // TERM
    std::string_view colorTerm;  // COLORTERM
    bool noColor = false;        // NO_COLOR is set
    bool hasColors = false;      // terminfo says the terminal has colour
    int colors = 0;              // terminfo COLORS
    int colorPairs = 0;          // terminfo COLOR_PAIRS
};

ColorSupport ChooseColorSupport(const TerminalFacts& facts);

// A cell's look in curses terms: colour numbers in curses order (0 black,
// 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white; +8 bright).
struct CellStyle {
    int fg = 7;
    int bg = 0;
    bool bold = false;
    bool reverse = false;
    bool underline = false;
    bool operator==(const CellStyle&) const = default;
};

CellStyle MapAttribute(uint8_t attr, ColorSupport support);

// The colour pair for fg/bg on a terminal with `paletteSize` colours (8 or
// 16). White on black lands on pair 0, the one curses cannot redefine.
int PairNumber(int fg, int bg, int paletteSize);

}  // namespace nivra
