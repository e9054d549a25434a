/*
 * Translates a key plus xterm modifier bits into a 16-bit PC code, scan code high and character
 * low, paired with a shift-state byte. Characters enter through MapCharKey, which hands control
 * bytes to MapControlByte; that in turn uses MapSpecialKey for Tab, Enter, Esc and Backspace.
 * Named keys are looked up in one table of rows, while printable characters get their code from a
 * scan table and a little arithmetic. The tables are constant and nothing is kept between calls,
 * so calls may come in any order.
 */
#include "tui/term/PcKeyMap.h"

#include <array>

#include "tui/core/Keys.h"
#include "tui/term/Terminal.h"

namespace nivra {
namespace {

// Per key: plain, Shift, Ctrl, Alt. Where the PC has no separate code the
// plain one repeats and the shift state tells the difference.
struct Row {
    uint16_t plain, shift, ctrl, alt;
};

// Indexed by the numeric value of PcKey, so the rows must stay in the order of that enum; a key
// added there needs its row at the same place here.
constexpr std::array<Row, 32> kSpecial = {{
    {kbHome, kbHome, kbCtrlHome, kbAltHome},
    {kbUp, kbUp, kbCtrlUp, kbAltUp},
    {kbPgUp, kbPgUp, kbCtrlPgUp, kbAltPgUp},
    {kbLeft, kbLeft, kbCtrlLeft, kbAltLeft},
    {kbCenter, kbCenter, kbCtrlCenter, kbCenter},
    {kbRight, kbRight, kbCtrlRight, kbAltRight},
    {kbEnd, kbEnd, kbCtrlEnd, kbAltEnd},
    {kbDown, kbDown, kbCtrlDown, kbAltDown},
    {kbPgDn, kbPgDn, kbCtrlPgDn, kbAltPgDn},
    {kbIns, kbShiftIns, kbCtrlIns, kbAltIns},
    {kbDel, kbShiftDel, kbCtrlDel, kbAltDel},
    {kbF1, kbShiftF1, kbCtrlF1, kbAltF1},
    {kbF2, kbShiftF2, kbCtrlF2, kbAltF2},
    {kbF3, kbShiftF3, kbCtrlF3, kbAltF3},
    {kbF4, kbShiftF4, kbCtrlF4, kbAltF4},
    {kbF5, kbShiftF5, kbCtrlF5, kbAltF5},
    {kbF6, kbShiftF6, kbCtrlF6, kbAltF6},
    {kbF7, kbShiftF7, kbCtrlF7, kbAltF7},
    {kbF8, kbShiftF8, kbCtrlF8, kbAltF8},
    {kbF9, kbShiftF9, kbCtrlF9, kbAltF9},
    {kbF10, kbShiftF10, kbCtrlF10, kbAltF10},
    {kbF11, kbShiftF11, kbCtrlF11, kbAltF11},
    {kbF12, kbShiftF12, kbCtrlF12, kbAltF12},
    {kbTab, kbShiftTab, kbCtrlTab, kbAltTab},
    {kbEnter, kbEnter, kbCtrlEnter, 0x1C00},
    {kbBack, kbBack, kbCtrlBack, kbAltBack},
    {kbEsc, kbEsc, kbEsc, kbAltEsc},
    {kbGrayPlus, kbGrayPlus, kbCtrlGrayPlus, kbAltGrayPlus},
    {kbGrayMinus, kbGrayMinus, kbCtrlMinus, 0x4A00},
    {0x372A, 0x372A, 0x9600, kbAltGrayAst},
    {0x352F, 0x352F, 0x9500, 0xA400},
    {kbEnter, kbEnter, kbCtrlEnter, 0xA600},
}};

// US-layout scan codes of the printable ASCII characters 0x20-0x7E.
constexpr uint8_t kScan[95] = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28,  //  !"#$%&'
    0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,  // ()*+,-./
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,  // 01234567
    0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,  // 89:;<=>?
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // @ABCDEFG
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // HIJKLMNO
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // PQRSTUVW
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,  // XYZ[\]^_
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // `abcdefg
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // hijklmno
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // pqrstuvw
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29,        // xyz{|}~
};

// The Latin letter on the same key of the Russian (JCUKEN) layout, for
// а..я in order: Alt+Ф is Alt+A to the program, as on a PC.
constexpr char kJcuken[] = "f,dult;pbqrkvyjghcnea[wxio]sm'.z";
static_assert(sizeof(kJcuken) - 1 == 32);

// Code page 866 splits the lower-case Russian letters: 0xA0-0xAF holds the first sixteen and
// 0xE0-0xEF the rest, hence the + 16. For ф, 0xE4 gives index 20, which is 'a'. Returns 0 when the
// byte is no Russian letter.
uint8_t LatinKeyOf(uint8_t ch) {
    if (ch >= 0x80 && ch <= 0x9F) return static_cast<uint8_t>(kJcuken[ch - 0x80]);
    if (ch >= 0xA0 && ch <= 0xAF) return static_cast<uint8_t>(kJcuken[ch - 0xA0]);
    if (ch >= 0xE0 && ch <= 0xEF) return static_cast<uint8_t>(kJcuken[ch - 0xE0 + 16]);
    if (ch == 0xF0 || ch == 0xF1) return '`';
    return 0;
}

bool IsLetter(uint8_t ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }

// The low byte stays 0, as Alt codes carry no character: 'a' gives 0x1E00, and '1' with scan code
// 0x02 gives 0x7800. Returns 0 outside printable ASCII.
uint16_t AltCodeOf(uint8_t ch) {
    if (ch == ' ') return kbAltSpace;
    if (ch < 0x20 || ch > 0x7E) return 0;
    const uint8_t scan = kScan[ch - 0x20];
    // The top row (digits, minus, equal) moved to 0x78-0x83 on the PC.
    if (scan >= 0x02 && scan <= 0x0D) return static_cast<uint16_t>((scan + 0x76) << 8);
    return static_cast<uint16_t>(scan << 8);
}

// The key a terminal means by a control byte.
PcKeyCode MapControlByte(uint8_t ch, uint8_t mods) {
    switch (ch) {
        case 0x08:
        case 0x7F:
            return MapSpecialKey(PcKey::Back, mods);
        case 0x09:
            return MapSpecialKey(PcKey::Tab, mods);
        case 0x0D:
            return MapSpecialKey(PcKey::Enter, mods);
        case 0x1B:
            return MapSpecialKey(PcKey::Esc, mods);
        case 0x00:
            // The byte itself implies Ctrl, so Ctrl is added to the shift state even when the
            // terminal did not report it.
            return {0x0300, ShiftStateOf(mods | kModCtrl)};
        case 0x1C:
            return {0x2B1C, ShiftStateOf(mods | kModCtrl)};
        case 0x1D:
            return {0x1B1D, ShiftStateOf(mods | kModCtrl)};
        case 0x1E:
            return {0x071E, ShiftStateOf(mods | kModCtrl)};
        case 0x1F:
            return {0x0C1F, ShiftStateOf(mods | kModCtrl)};
        default:
            break;
    }
    // Ctrl+letter; with Alt too the PC's Alt code wins.
    const uint8_t letter = static_cast<uint8_t>('a' + ch - 1);
    // Only 1-26 get this far, so `letter` lies in a..z and the table index is in range. Byte 0x0A
    // becomes 'j' and yields 0x240A.
    if (mods & (kModAlt | kModMeta)) return {AltCodeOf(letter), ShiftStateOf(mods | kModCtrl)};
    return {static_cast<uint16_t>((kScan[letter - 0x20] << 8) | ch), ShiftStateOf(mods | kModCtrl)};
}

}  // namespace

uint8_t ShiftStateOf(uint8_t mods) {
    uint8_t s = 0;
    if (mods & kModShift) s |= kbLeftShift;
    if (mods & (kModAlt | kModMeta)) s |= kbAltShift;
    if (mods & kModCtrl) s |= kbCtrlShift;
    return s;
}

// One modifier picks the column, Ctrl before Alt before Shift, but the shift state keeps them all:
// Ctrl+Shift+Home is kbCtrlHome with both bits set. `key` is not range-checked.
PcKeyCode MapSpecialKey(PcKey key, uint8_t mods) {
    const Row& r = kSpecial[static_cast<size_t>(key)];
    uint16_t code = r.plain;
    if (mods & kModCtrl)
        code = r.ctrl;
    else if (mods & (kModAlt | kModMeta))
        code = r.alt;
    else if (mods & kModShift)
        code = r.shift;
    return {code, ShiftStateOf(mods)};
}

PcKeyCode MapCharKey(uint8_t ch, uint8_t mods) {
    // Control bytes and bytes above 0x7E must leave before the kScan lookup below, which covers
    // only 0x20-0x7E.
    if (ch < 0x20 || ch == 0x7F) return MapControlByte(ch, mods);
    if (ch > 0x7F) {
        const uint8_t latin = LatinKeyOf(ch);
        if ((mods & (kModAlt | kModMeta)) && latin != 0) return {AltCodeOf(latin), ShiftStateOf(mods)};
        return {ch, ShiftStateOf(mods)};  // typed cp866 text: no scan code
    }
    const uint8_t scan = kScan[ch - 0x20];
    // Tested before Ctrl, so Ctrl+Alt+letter gets the Alt code, as in MapControlByte.
    if (mods & (kModAlt | kModMeta)) return {AltCodeOf(ch), ShiftStateOf(mods)};
    // Setting bit 0x20 folds case, so 'C' and 'c' both give 0x2E03.
    if ((mods & kModCtrl) && IsLetter(ch))
        return {static_cast<uint16_t>((scan << 8) | ((ch | 0x20) - 'a' + 1)), ShiftStateOf(mods)};
    if ((mods & kModCtrl) && ch == ' ') return {0x0300, ShiftStateOf(mods)};
    return {static_cast<uint16_t>((scan << 8) | ch), ShiftStateOf(mods)};
}

// '7' gives 0x4737, the scan code of Home with the digit as character. Other characters return key
// code 0 and no shift state.
PcKeyCode MapKeypadChar(char ch, uint8_t mods) {
    // Keypad 0-9 and '.' carry the scan codes of the cursor keys they share.
    static constexpr uint8_t kPadScan[10] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};
    if (ch == '.') return {0x532E, ShiftStateOf(mods)};
    if (ch < '0' || ch > '9') return {};
    return {static_cast<uint16_t>((kPadScan[ch - '0'] << 8) | static_cast<uint8_t>(ch)), ShiftStateOf(mods)};
}

}  // namespace nivra
