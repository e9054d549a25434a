/*
 * Settles once, in the constructor, how each of the 256 byte values is drawn, so that Draw only
 * looks up an entry and hands it to curses. An entry holds a wide character or a ready chtype, and
 * a nonzero wide member picks the path. Code points passed in directly are tested at each call:
 * DrawWide falls back to Draw, while DrawDouble relies on the caller having asked ShowsDouble
 * first.
 */
#include "tui/term/CursesGlyphs.h"

#include <climits>
#include <cwchar>

#include "platform/CodePage866.h"
#include "tui/term/CursesHeader.h"

namespace nivra {
namespace {

// Encoding alone is not enough: a control, combining or double-width character may convert and
// still not fill exactly one column.
bool LocaleCanShow(char32_t cp) {
    char buf[MB_LEN_MAX];
    std::mbstate_t st{};
    const auto wc = static_cast<wchar_t>(cp);
    return std::wcrtomb(buf, wc, &st) != static_cast<size_t>(-1) && wcwidth(wc) == 1;
}

// Curses must be started first, since the ACS_ names read a table it fills for the terminal. Arms
// not listed, such as all four, give a plus.
chtype LineChar(uint8_t arms) {
    switch (arms) {
        case kArmUp | kArmDown:
            return ACS_VLINE;
        case kArmLeft | kArmRight:
            return ACS_HLINE;
        case kArmDown | kArmRight:
            return ACS_ULCORNER;
        case kArmDown | kArmLeft:
            return ACS_URCORNER;
        case kArmUp | kArmRight:
            return ACS_LLCORNER;
        case kArmUp | kArmLeft:
            return ACS_LRCORNER;
        case kArmUp | kArmDown | kArmRight:
            return ACS_LTEE;
        case kArmUp | kArmDown | kArmLeft:
            return ACS_RTEE;
        case kArmDown | kArmLeft | kArmRight:
            return ACS_TTEE;
        case kArmUp | kArmLeft | kArmRight:
            return ACS_BTEE;
        default:
            return ACS_PLUS;
    }
}

// The curses alternate-character stand-in for `b`, or 0.
chtype AcsFor(uint8_t b) {
    if (const uint8_t arms = Cp866LineArms(b)) return LineChar(arms);
    switch (b) {
        case 0xB0:
        case 0xB1:
        case 0xB2:
            return ACS_CKBOARD;
        case 0xDB:
        case 0xFE:
            return ACS_BLOCK;
        case 0x18:
        case 0x1E:
            return ACS_UARROW;
        case 0x19:
        case 0x1F:
            return ACS_DARROW;
        case 0x10:
        case 0x1A:
            return ACS_RARROW;
        case 0x11:
        case 0x1B:
            return ACS_LARROW;
        case 0x07:
        case 0xF9:
            return ACS_BULLET;
        case 0xF8:
            return ACS_DEGREE;
        default:
            return 0;
    }
}

}  // namespace

CursesGlyphs::CursesGlyphs(bool utf8Locale) : utf8_(utf8Locale) {
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<uint8_t>(b);
        const char32_t cp = Cp866ToUnicode(byte);
        Glyph& g = table_[b];
        // UTF-8 can encode all of these, so width alone decides there. In an ASCII-only locale
        // 0xDB (U+2588) fails the test and gets ACS_BLOCK from AcsFor.
        if (cp < 0x80 || (utf8Locale ? wcwidth(static_cast<wchar_t>(cp)) == 1 : LocaleCanShow(cp))) {
            g.wide = static_cast<wchar_t>(cp);
        } else if (const chtype acs = AcsFor(byte)) {
            g.narrow = acs;
        } else {
            // The unsigned cast keeps a byte above 0x7F from being sign-extended into the
            // attribute bits.
            g.narrow = static_cast<unsigned char>(Cp866ToAscii(byte));
        }
    }
}

void CursesGlyphs::Draw(int y, int x, uint8_t ch, unsigned long attrs, short pair) const {
    const Glyph& g = table_[ch];
    if (g.wide != 0) {
        const wchar_t text[2] = {g.wide, 0};
        cchar_t cc;
        setcchar(&cc, text, static_cast<attr_t>(attrs), pair, nullptr);
        mvadd_wchnstr(y, x, &cc, 1);
    } else {
        // An ACS value carries its own alternate-charset bit, so the attributes are ORed in beside
        // it.
        const chtype c = static_cast<chtype>(g.narrow) | static_cast<chtype>(attrs) | COLOR_PAIR(pair);
        mvaddchnstr(y, x, &c, 1);
    }
}

void CursesGlyphs::DrawWide(int y, int x, char32_t cp, uint8_t ch, unsigned long attrs, short pair) const {
    const auto wc = static_cast<wchar_t>(cp);
    // U+4E2D has width 2, so even in UTF-8 it ends up as `ch` here and stays within one cell.
    if (!(utf8_ ? wcwidth(wc) == 1 : LocaleCanShow(cp))) {
        Draw(y, x, ch, attrs, pair);
        return;
    }
    const wchar_t text[2] = {wc, 0};
    cchar_t cc;
    setcchar(&cc, text, static_cast<attr_t>(attrs), pair, nullptr);
    mvadd_wchnstr(y, x, &cc, 1);
}

bool CursesGlyphs::ShowsDouble(char32_t cp) const {
    // The bound keeps values past the last code point, 0x10FFFF, away from wcwidth.
    return utf8_ && cp < 0x110000 && wcwidth(static_cast<wchar_t>(cp)) == 2;
}

void CursesGlyphs::DrawDouble(int y, int x, char32_t cp, unsigned long attrs, short pair) const {
    const wchar_t text[2] = {static_cast<wchar_t>(cp), 0};
    cchar_t cc;
    setcchar(&cc, text, static_cast<attr_t>(attrs), pair, nullptr);
    mvadd_wchnstr(y, x, &cc, 1);
}

}  // namespace nivra
