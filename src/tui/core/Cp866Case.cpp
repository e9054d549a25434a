#include "tui/core/Cp866Case.h"

namespace nivra {

uint8_t Cp866Upper(uint8_t c) {
    if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 0x20);
    if (c >= 0xA0 && c <= 0xAF) return static_cast<uint8_t>(c - 0x20);  // а..п
    // The small Cyrillic letters lie in two separate blocks, hence two distances: 0xA0 becomes
    // 0x80, but 0xE0 becomes 0x90.
    if (c >= 0xE0 && c <= 0xEF) return static_cast<uint8_t>(c - 0x50);  // р..я
    // ё є ї ў follow their capitals at odd codes.
    if (c >= 0xF1 && c <= 0xF7 && (c & 1) != 0) return static_cast<uint8_t>(c - 1);
    return c;
}

}  // namespace nivra
