#include "tui/term/ColorMapping.h"

namespace nivra {
namespace {

// PC colour order (blue 1, red 4) to curses order (red 1, blue 4).
constexpr int kPcToCurses[8] = {0, 4, 2, 6, 1, 5, 3, 7};

int CursesColor(int pc) { return kPcToCurses[pc & 7] + (pc & 8); }

bool Contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

}  // namespace

ColorSupport ChooseColorSupport(const TerminalFacts& f) {
    if (f.noColor || !f.hasColors || f.colors < 8 || f.colorPairs < 64 || Contains(f.term, "mono"))
        return ColorSupport::Monochrome;
    // 256 pairs hold every PC foreground/background combination.
    if (f.colors >= 16 && f.colorPairs >= 256) return ColorSupport::Colors16;
    return ColorSupport::Colors8;
}

CellStyle MapAttribute(uint8_t attr, ColorSupport support) {
    const int fg = attr & 0x0F;
    const int bg = (attr >> 4) & 0x0F;
    CellStyle s;
    switch (support) {
        case ColorSupport::Colors16:
            s.fg = CursesColor(fg);
            s.bg = CursesColor(bg);
            break;
        case ColorSupport::Colors8:
            // Bright foregrounds via bold; bright backgrounds step down.
            s.fg = CursesColor(fg & 7);
            s.bg = CursesColor(bg & 7);
            s.bold = (fg & 8) != 0;
            break;
        case ColorSupport::BlackWhite:
        case ColorSupport::Monochrome:
            // A light background is the PC's inverse video; a blue
            // foreground its underline, here also in inverse video (a
            // disabled menu item); a bright foreground is bold.
            s.reverse = (bg & 7) != 0 && (bg & 7) >= (fg & 7);
            s.underline = (fg & 7) == 1;
            s.bold = (fg & 8) != 0 || (s.reverse && (bg & 8) != 0);
            break;
    }
    return s;
}

int PairNumber(int fg, int bg, int paletteSize) {
    const int p = bg * paletteSize + fg;
    if (p == 7) return 0;
    if (p == 0) return 7;
    return p;
}

}  // namespace nivra
