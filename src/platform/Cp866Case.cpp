/*
 * Folds single bytes of code page 866 to capitals by fixed offsets and compares strings by the
 * folded bytes, so neither result depends on the C locale.
 */
#include "platform/Cp866Case.h"

#include <algorithm>

namespace nivra {

uint8_t Cp866Upper(uint8_t c) {
    if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 0x20);
    if (c >= 0xA0 && c <= 0xAF) return static_cast<uint8_t>(c - 0x20);  // а..п
    // The small letters lie in two runs: 0xAF goes to 0x8F, and 0xE0 goes on from there to 0x90.
    if (c >= 0xE0 && c <= 0xEF) return static_cast<uint8_t>(c - 0x50);  // р..я
    // ё є ї ў follow their capitals at odd codes.
    if (c >= 0xF1 && c <= 0xF7 && (c & 1) != 0) return static_cast<uint8_t>(c - 1);
    return c;
}

int Cp866CompareNoCase(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const uint8_t x = Cp866Upper(static_cast<uint8_t>(a[i]));
        const uint8_t y = Cp866Upper(static_cast<uint8_t>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace nivra
