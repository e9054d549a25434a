/*
 * Converts between cp866 bytes, Unicode characters and UTF-8, and gives ASCII and line-arm
 * substitutes for terminals with fewer characters. One function maps a byte to its character from
 * ranges and small tables; the reverse map is built from that same function on first use, so the
 * two directions cannot drift apart. The string conversions run every character through these two
 * and the UTF-8 encoder and decoder, and differ in how they treat control bytes and input that
 * does not fit.
 */
#include "platform/CodePage866.h"

#include <algorithm>
#include <array>
#include <utility>

namespace nivra {
namespace {

// 0x00-0x1F: the PC's glyphs for control bytes.
constexpr char16_t kLow[32] = {0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
                               0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
                               0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
                               0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

// 0xB0-0xDF: shades, box drawing and blocks.
constexpr char16_t kBox[48] = {0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563,
                               0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C,
                               0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
                               0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
                               0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580};

// 0xF0-0xFF.
constexpr char16_t kHigh[16] = {0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
                                0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0};

// ASCII stand-ins for 0xB0-0xDF, in the same order as kBox.
constexpr char kBoxAscii[] = "###|++++++|+++++++++-++++++++=+++++++++++++#";
static_assert(sizeof(kBoxAscii) - 1 == 44, "0xB0-0xDB; the half blocks follow");

// Nearest Latin letters for А..Я (upper case; lower case is derived).
constexpr char kCyrAscii[] = "ABVGDEZZIJKLMNOPRSTUFHCCSS'Y'EUA";
static_assert(sizeof(kCyrAscii) - 1 == 32);

constexpr char kLowAscii[] = " @@****o#o#mf!!*><|!PS_|^v><L-^v";
static_assert(sizeof(kLowAscii) - 1 == 32);

// Short names for the table below, which Cp866LineArms indexes from 0xB3: byte 0xC5 is entry 18, a
// cross with all four arms.
constexpr uint8_t U = kArmUp, D = kArmDown, L = kArmLeft, R = kArmRight;
// 0xB3-0xDA in order.
constexpr uint8_t kArms[40] = {
    U | D,     U | D | L, U | D | L,     U | D | L,     D | L,         D | L,         U | D | L, U | D,
    D | L,     U | L,     U | L,         U | L,         D | L,         U | R,         U | L | R, D | L | R,
    U | D | R, L | R,     U | D | L | R, U | D | R,     U | D | R,     U | R,         D | R,     U | L | R,
    D | L | R, U | D | R, L | R,         U | D | L | R, U | L | R,     U | L | R,     D | L | R, D | L | R,
    U | R,     U | R,     D | R,         D | R,         U | D | L | R, U | D | L | R, U | L,     D | R,
};

// The Cyrillic small letters are split by the box characters, hence two runs with different bases:
// 0xAF is U+043F and 0xE0 goes on with U+0440.
char32_t Compute(uint8_t b) {
    if (b < 0x20) return kLow[b];
    if (b < 0x7F) return b;
    if (b == 0x7F) return 0x2302;
    if (b < 0xB0) return 0x0410 + (b - 0x80);  // А..Я, а..п
    if (b < 0xE0) return kBox[b - 0xB0];
    if (b < 0xF0) return 0x0440 + (b - 0xE0);  // р..я
    return kHigh[b - 0xF0];
}

// Pairs of character and byte, sorted by character for binary search. Byte 0 is left out because
// it shows as a space and would compete with 0x20 for U+0020.
struct Reverse {
    std::array<std::pair<char32_t, uint8_t>, 255> map{};
    Reverse() {
        for (int b = 1; b < 256; ++b)
            map[b - 1] = {Compute(static_cast<uint8_t>(b)), static_cast<uint8_t>(b)};
        std::sort(map.begin(), map.end());
    }
};

const Reverse& ReverseMap() {
    static const Reverse r;
    return r;
}

}  // namespace

char32_t Cp866ToUnicode(uint8_t b) { return Compute(b); }

int UnicodeToCp866(char32_t cp) {
    // Plain control characters keep their byte, so text with tabs or line
    // ends survives; the glyphs shown for them map back to the same bytes.
    if (cp > 0 && (cp < 0x20 || cp == 0x7F)) return static_cast<int>(cp);
    const auto& m = ReverseMap().map;
    // Byte 0 in the search key sorts before any stored pair of the same character, so the search
    // lands on that pair if there is one. For cp 0 nothing is stored and the result is -1.
    auto it = std::lower_bound(m.begin(), m.end(), std::pair<char32_t, uint8_t>{cp, 0});
    if (it != m.end() && it->first == cp) return it->second;
    return -1;
}

uint8_t Cp866LineArms(uint8_t b) { return b >= 0xB3 && b <= 0xDA ? kArms[b - 0xB3] : 0; }

char Cp866ToAscii(uint8_t b) {
    if (b < 0x20) return kLowAscii[b];
    if (b < 0x7F) return static_cast<char>(b);
    if (b == 0x7F) return '^';
    // kCyrAscii follows the alphabet, 32 letters from 0x80. Small letters reuse it with bit 0x20
    // set: 0xE0 takes entry 16, 'R', and becomes 'r'. The apostrophes already have that bit and
    // stay as they are.
    if (b < 0xA0) return kCyrAscii[b - 0x80];
    if (b < 0xB0) return static_cast<char>(kCyrAscii[b - 0xA0] | 0x20);
    if (b < 0xDC) return kBoxAscii[b - 0xB0];
    if (b < 0xE0) return '#';
    if (b < 0xF0) return static_cast<char>(kCyrAscii[b - 0xE0 + 16] | 0x20);
    constexpr char kTail[] = "EeEeIiUuo..vN*# ";
    return kTail[b - 0xF0];
}

void AppendUtf8(std::string& out, char32_t cp) {
    // Replaced before the length is chosen, so a bad code point comes out as the three bytes of
    // U+FFFD.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // U+0416 gives 0xD0 0x96: the upper five bits go into the lead byte, the lower six into
        // the continuation byte.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Cp866ToUtf8(std::string_view cp866) {
    std::string out;
    out.reserve(cp866.size());
    // Control bytes become glyphs here, so a line feed turns into U+25D9; text with line ends goes
    // through Cp866TextToUtf8 instead.
    for (char c : cp866) AppendUtf8(out, Cp866ToUnicode(static_cast<uint8_t>(c)));
    return out;
}

int DecodeUtf8(std::string_view s, char32_t& cp) {
    if (s.empty()) return 0;
    const auto b0 = static_cast<uint8_t>(s[0]);
    int len = 0;
    char32_t min = 0;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    // 0xC0 and 0xC1 could only start overlong forms, and bytes above 0xF4 only values past
    // U+10FFFF, so neither is accepted as a lead byte.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
        min = 0x80;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        min = 0x800;
        cp = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        min = 0x10000;
        cp = b0 & 0x07;
    } else
        return -1;
    for (int i = 1; i < len; ++i) {
        // Reached only when all the bytes so far fit; a wrong continuation byte gives -1 even in a
        // short string.
        if (i >= static_cast<int>(s.size())) return 0;
        const auto b = static_cast<uint8_t>(s[i]);
        if ((b & 0xC0) != 0x80) return -1;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Rejects overlong forms and surrogates: E0 80 80 decodes to 0, below the minimum 0x800 for
    // three bytes. On failure cp may hold a partial value.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    return len;
}

bool IsUtf8(std::string_view s) {
    while (!s.empty()) {
        char32_t cp = 0;
        const int n = DecodeUtf8(s, cp);
        if (n <= 0) return false;
        s.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::string Utf8ToCp866(std::string_view utf8) {
    std::string out;
    while (!utf8.empty()) {
        char32_t cp = 0;
        int n = DecodeUtf8(utf8, cp);
        if (n <= 0) {  // malformed or cut short: skip one byte
            // One byte at a time finds the next good character: in E2 41 the E2 is dropped and the
            // 'A' kept.
            utf8.remove_prefix(1);
            continue;
        }
        utf8.remove_prefix(static_cast<size_t>(n));
        int b = UnicodeToCp866(cp);
        if (b > 0) out += static_cast<char>(b);
    }
    return out;
}

std::string Cp866TextToUtf8(std::string_view cp866) {
    std::string out;
    // Cyrillic letters take two bytes in UTF-8; box characters take three, so the string may still
    // grow.
    out.reserve(cp866.size() * 2);
    for (char c : cp866) {
        const auto b = static_cast<uint8_t>(c);
        if (b < 0x80)
            out += c;
        else
            AppendUtf8(out, Cp866ToUnicode(b));
    }
    return out;
}

bool Utf8TextToCp866(std::string_view utf8, std::string& out) {
    out.clear();
    while (!utf8.empty()) {
        char32_t cp = 0;
        const int n = DecodeUtf8(utf8, cp);
        if (n <= 0) return false;
        utf8.remove_prefix(static_cast<std::size_t>(n));
        if (cp < 0x80) {
            out += static_cast<char>(cp);
            continue;
        }
        // A glyph of a control byte (U+263A for byte 1) is no text here.
        const int b = UnicodeToCp866(cp);
        // This also catches -1, for a character cp866 lacks, and U+2302, which would give 0x7F.
        if (b < 0x80) return false;
        out += static_cast<char>(b);
    }
    return true;
}

}  // namespace nivra
