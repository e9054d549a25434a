#pragma once
// How each code page 866 byte is drawn on this terminal: its Unicode glyph
// where the locale can show it, else the curses line-drawing character for
// its shape, else an ASCII stand-in. Built once curses knows the terminal.

#include <array>
#include <cstdint>

namespace nivra {

class CursesGlyphs {
public:
    explicit CursesGlyphs(bool utf8Locale);
    // Puts `ch` at (y, x) with curses attributes and colour pair, without
    // moving the cursor (so the bottom-right cell is safe).
    void Draw(int y, int x, uint8_t ch, unsigned long attrs, short pair) const;
    // A character cp866 lacks: itself where the locale shows it in one
    // column, else the cell's stand-in `ch`.
    void DrawWide(int y, int x, char32_t cp, uint8_t ch, unsigned long attrs, short pair) const;
    // Whether the locale draws `cp` across two columns; DrawDouble then
    // puts it at (y, x) and (y, x + 1).
    bool ShowsDouble(char32_t cp) const;
    void DrawDouble(int y, int x, char32_t cp, unsigned long attrs, short pair) const;

private:
    struct Glyph {
        wchar_t wide = 0;          // drawn as a wide character when not 0
        unsigned long narrow = 0;  // else this chtype (ACS or ASCII)
    };
    std::array<Glyph, 256> table_{};
    bool utf8_ = false;
};

}  // namespace nivra
