/*
 * Fills one line of screen cells, clipping each write to the buffer. The Move* methods go through
 * Put, which treats a zero character or attribute as "keep", while the Put* setters store their
 * value directly. HotKey and CStrLen read the same tilde markup that MoveCStr draws.
 */
#include "tui/core/DrawBuffer.h"

#include "platform/Cp866Case.h"

namespace nivra {

TDrawBuffer::TDrawBuffer(int width) : cells_(size_t(width > 0 ? width : 1)) {}

void TDrawBuffer::Put(int at, uint8_t ch, uint8_t attr) {
    if (at < 0 || at >= Width()) return;
    TScreenCell& c = cells_[size_t(at)];
    if (ch != 0) {
        c.ch = ch;
        c.wide = 0;
    }
    if (attr != 0) c.attr = attr;
}

void TDrawBuffer::MoveChar(int indent, uint8_t ch, uint8_t attr, int count) {
    for (int i = 0; i < count && indent + i < Width(); ++i) Put(indent + i, ch, attr);
}

int TDrawBuffer::MoveStr(int indent, std::string_view str, uint8_t attr) {
    int n = 0;
    for (char c : str) {
        if (indent + n >= Width()) break;
        Put(indent + n, uint8_t(c), attr);
        ++n;
    }
    return n;
}

int TDrawBuffer::MoveCStr(int indent, std::string_view str, uint16_t attrs) {
    bool high = false;
    int n = 0;
    for (char c : str) {
        if (c == '~') {
            high = !high;
            continue;
        }
        if (indent + n >= Width()) break;
        // "~F~ile" with attrs 0x1F70 draws F in 0x1F and "ile" in 0x70, and returns 4.
        Put(indent + n, uint8_t(c), uint8_t(high ? attrs >> 8 : attrs & 0xFF));
        ++n;
    }
    return n;
}

void TDrawBuffer::MoveBuf(int indent, std::string_view src, uint8_t attr, int count) {
    // Clamped at both ends, as a negative count would turn into a huge size_t.
    if (count > int(src.size())) count = int(src.size());
    MoveStr(indent, src.substr(0, size_t(count < 0 ? 0 : count)), attr);
}

void TDrawBuffer::PutAttribute(int indent, uint8_t attr) {
    if (indent >= 0 && indent < Width()) cells_[size_t(indent)].attr = attr;
}

void TDrawBuffer::PutChar(int indent, uint8_t ch) {
    if (indent >= 0 && indent < Width()) {
        cells_[size_t(indent)].ch = ch;
        cells_[size_t(indent)].wide = 0;
    }
}

void TDrawBuffer::PutWide(int indent, char32_t cp) {
    if (indent >= 0 && indent < Width()) cells_[size_t(indent)].wide = cp;
}

int CStrLen(std::string_view str) {
    int n = 0;
    for (char c : str)
        if (c != '~') ++n;
    return n;
}

char HotKey(std::string_view str) {
    size_t p = str.find('~');
    // "E~x~it" gives 'X'; a tilde at the very end or a doubled one gives 0.
    if (p == std::string_view::npos || p + 1 >= str.size() || str[p + 1] == '~') return 0;
    return Cp866Upper(str[p + 1]);
}

}  // namespace nivra
