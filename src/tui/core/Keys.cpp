#include "tui/core/Keys.h"

#include "platform/Cp866Case.h"

namespace nivra {

namespace {

// Scan codes of the letters A-Z, the layout of the PC keyboard.
constexpr uint8_t kLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                     0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                     0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

}  // namespace

char GetAltChar(uint16_t keyCode) {
    if ((keyCode & 0xFF) != 0) return 0;
    uint8_t scan = uint8_t(keyCode >> 8);
    for (int i = 0; i < 26; ++i)
        if (kLetterScan[i] == scan) return char('A' + i);
    if (scan >= 0x78 && scan <= 0x80) return char('1' + (scan - 0x78));
    if (scan == 0x81) return '0';
    return 0;
}

uint16_t GetAltCode(char ch) {
    unsigned char c = Cp866Upper(static_cast<uint8_t>(ch));
    if (c >= 'A' && c <= 'Z') return uint16_t(kLetterScan[c - 'A'] << 8);
    if (c >= '1' && c <= '9') return uint16_t((0x78 + (c - '1')) << 8);
    if (c == '0') return kbAlt0;
    return 0;
}

char GetCtrlChar(uint16_t keyCode) {
    uint8_t ch = uint8_t(keyCode & 0xFF);
    if (ch < 1 || ch > 26) return 0;
    uint8_t scan = uint8_t(keyCode >> 8);
    if (scan != 0 && scan != kLetterScan[ch - 1]) return 0;  // Tab, Enter, Backspace share these characters
    return char('A' + ch - 1);
}

}  // namespace nivra
