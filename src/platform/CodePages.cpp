#include "platform/CodePages.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/CodePage866.h"

#include <utf8proc.h>

namespace nivra {
namespace {

// 0x80-0xFF of cp437.
constexpr char16_t k437[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// 0x80-0xFF of cp850.
constexpr char16_t k850[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C,
    0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6,
    0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

// 0x80-0xFF of cp1251.
constexpr char16_t k1251[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, 0x0410,
    0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D,
    0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A,
    0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444,
    0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// 0x80-0xFF of koi8_r.
constexpr char16_t kKoi8r[128] = {
    0x2500, 0x2502, 0x250C, 0x2510, 0x2514, 0x2518, 0x251C, 0x2524, 0x252C, 0x2534, 0x253C, 0x2580, 0x2584,
    0x2588, 0x258C, 0x2590, 0x2591, 0x2592, 0x2593, 0x2320, 0x25A0, 0x2219, 0x221A, 0x2248, 0x2264, 0x2265,
    0x00A0, 0x2321, 0x00B0, 0x00B2, 0x00B7, 0x00F7, 0x2550, 0x2551, 0x2552, 0x0451, 0x2553, 0x2554, 0x2555,
    0x2556, 0x2557, 0x2558, 0x2559, 0x255A, 0x255B, 0x255C, 0x255D, 0x255E, 0x255F, 0x2560, 0x2561, 0x0401,
    0x2562, 0x2563, 0x2564, 0x2565, 0x2566, 0x2567, 0x2568, 0x2569, 0x256A, 0x256B, 0x256C, 0x00A9, 0x044E,
    0x0430, 0x0431, 0x0446, 0x0434, 0x0435, 0x0444, 0x0433, 0x0445, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C,
    0x043D, 0x043E, 0x043F, 0x044F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0436, 0x0432, 0x044C, 0x044B, 0x0437,
    0x0448, 0x044D, 0x0449, 0x0447, 0x044A, 0x042E, 0x0410, 0x0411, 0x0426, 0x0414, 0x0415, 0x0424, 0x0413,
    0x0425, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x042F, 0x0420, 0x0421, 0x0422,
    0x0423, 0x0416, 0x0412, 0x042C, 0x042B, 0x0417, 0x0428, 0x042D, 0x0429, 0x0427, 0x042A,
};

// Null for cp866, which has its own conversion, and for UTF-8, where a single high byte is no
// character.
const char16_t* HighTable(TCodePage page) {
    switch (page) {
        case TCodePage::Cp437:
            return k437;
        case TCodePage::Cp850:
            return k850;
        case TCodePage::Cp1251:
            return k1251;
        case TCodePage::Koi8r:
            return kKoi8r;
        default:
            return nullptr;
    }
}

// Sorted (character, byte) pairs of one page's bytes 0x80-0xFF.
struct Reverse {
    std::array<std::pair<char32_t, uint8_t>, 128> map{};
    explicit Reverse(const char16_t* high) {
        for (int b = 0; b < 128; ++b) map[size_t(b)] = {high[b], uint8_t(0x80 + b)};
        std::sort(map.begin(), map.end());
    }
    int Find(char32_t cp) const {
        auto it = std::lower_bound(map.begin(), map.end(), std::pair<char32_t, uint8_t>{cp, 0});
        // U+FFFD marks a byte the page leaves undefined, such as 0x98 in cp1251. Without the
        // exclusion a replacement character would be written out as that byte.
        return it != map.end() && it->first == cp && cp != 0xFFFD ? it->second : -1;
    }
};

// The four tables are built together on the first call. Any page not named falls to KOI8-R, so
// UnicodeToPage deals with cp866 and UTF-8 before it calls this.
const Reverse& ReverseOf(TCodePage page) {
    static const Reverse r437(k437), r850(k850), r1251(k1251), rKoi(kKoi8r);
    switch (page) {
        case TCodePage::Cp437:
            return r437;
        case TCodePage::Cp850:
            return r850;
        case TCodePage::Cp1251:
            return r1251;
        default:
            return rKoi;
    }
}

// ASCII stand-ins of U+00C0..U+00FF.
constexpr char kLatin1Ascii[] = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYPsaaaaaaaceeeeiiiidnooooo/ouuuuypy";
static_assert(sizeof(kLatin1Ascii) - 1 == 64);

// No cell of its own: marks that go with the letter before, and the
// zero-width characters (the byte-order mark among them).
bool TakesNoCell(char32_t cp) {
    if (cp == 0xFEFF || cp == 0x200B) return true;
    const utf8proc_category_t cat = utf8proc_category(static_cast<utf8proc_int32_t>(cp));
    // Format characters such as the zero-width joiner take no cell, but the soft hyphen, of the
    // same category, keeps one. Spacing marks (category Mc) are not listed and get a cell too.
    return cat == UTF8PROC_CATEGORY_MN || cat == UTF8PROC_CATEGORY_ME ||
           (cat == UTF8PROC_CATEGORY_CF && cp != 0xAD);
}

bool TwoCellsWide(char32_t cp) { return utf8proc_charwidth(static_cast<utf8proc_int32_t>(cp)) == 2; }

// The one character `base` and `mark` compose to, 0 when they make none.
char32_t Composed(char32_t base, char32_t mark) {
    const utf8proc_int32_t in[2] = {static_cast<utf8proc_int32_t>(base), static_cast<utf8proc_int32_t>(mark)};
    utf8proc_int32_t buf[2] = {in[0], in[1]};
    // Normalizes in place and returns the new length; 1 means the pair merged into one character.
    const utf8proc_ssize_t n =
        utf8proc_normalize_utf32(buf, 2, static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
    return n == 1 ? static_cast<char32_t>(buf[0]) : 0;
}

void PushCell(TShownText& out, char32_t cp) {
    const int b = UnicodeToCp866(cp);
    if (b > 0) {
        out.cells += char(b);
        return;
    }
    // The position is taken before the cell is added, so it is the index of the new cell.
    out.wide.emplace_back(int(out.cells.size()), cp);
    out.cells += NearestAscii(cp);
}

// A mark after a letter of the line: the letter becomes their one
// character where there is one (e + U+0301 is é); otherwise the letter
// stays as it is and the mark goes.
void JoinMark(TShownText& out, char32_t mark) {
    if (out.cells.empty()) return;
    const int last = int(out.cells.size()) - 1;
    const bool lastWide = !out.wide.empty() && out.wide.back().first == last;
    const char32_t base = lastWide ? out.wide.back().second : Cp866ToUnicode(uint8_t(out.cells.back()));
    // A mark after a two-cell character finds its right half last and is dropped. A control byte
    // is skipped because its glyph would otherwise be taken for a letter.
    if (base == kRightHalf || (!lastWide && uint8_t(out.cells.back()) < 0x20)) return;
    const char32_t joined = Composed(base, mark);
    if (joined == 0) return;
    // The cell and its wide entry must go together, or the entry would point at the wrong
    // character. PushCell then decides afresh: и with U+0306 becomes й, which has a cp866 byte and
    // needs no entry.
    out.cells.pop_back();
    if (lastWide) out.wide.pop_back();
    PushCell(out, joined);
}

// Appends to what is in the line already, so callers start with an empty one. Bytes below 0x80 go
// in unchanged, control bytes included.
void ShowUtf8(std::string_view s, TShownText& out) {
    while (!s.empty()) {
        const auto b0 = uint8_t(s[0]);
        if (b0 < 0x80) {
            out.cells += char(b0);
            s.remove_prefix(1);
            continue;
        }
        char32_t cp = 0;
        const int n = DecodeUtf8(s, cp);
        if (n == 0) {  // cut off at the end of the line
            // The whole unfinished rest shows as a single replacement cell.
            PushCell(out, 0xFFFD);
            return;
        }
        if (n < 0) {
            // Each bad byte gets a cell of its own, and decoding starts again at the next byte.
            PushCell(out, 0xFFFD);
            s.remove_prefix(1);
            continue;
        }
        s.remove_prefix(size_t(n));
        if (TakesNoCell(cp)) {
            JoinMark(out, cp);
        } else {
            PushCell(out, cp);
            if (TwoCellsWide(cp)) {
                out.wide.emplace_back(int(out.cells.size()), kRightHalf);
                out.cells += out.cells.back();
            }
        }
    }
}

}  // namespace

const char* CodePageName(TCodePage page) {
    switch (page) {
        case TCodePage::Cp866:
            return "866";
        case TCodePage::Cp437:
            return "437";
        case TCodePage::Cp850:
            return "850";
        case TCodePage::Cp1251:
            return "1251";
        case TCodePage::Koi8r:
            return "KOI8-R";
        case TCodePage::Utf8:
            return "UTF-8";
    }
    // Reached only for a value that is none of the enumerators.
    return "866";
}

char32_t PageToUnicode(TCodePage page, uint8_t b) {
    // The lower half is the same on each page, with control bytes as PC glyphs.
    if (b < 0x80 || page == TCodePage::Cp866) return Cp866ToUnicode(b);
    const char16_t* high = HighTable(page);
    return high ? char32_t(high[b - 0x80]) : char32_t(0xFFFD);
}

// The byte for cp on the page, or -1 when it has none; U+0000 gives -1 as well.
int UnicodeToPage(TCodePage page, char32_t cp) {
    if (page == TCodePage::Cp866) return UnicodeToCp866(cp);
    if (cp < 0x80) return cp == 0 ? -1 : int(cp);
    // Beyond ASCII a UTF-8 character takes several bytes, so no single one can be returned.
    if (page == TCodePage::Utf8) return -1;
    // The page's own table comes before the control glyphs: § is 0xA7 in cp1251, but cp437 has it
    // only as the glyph of byte 0x15.
    if (const int b = ReverseOf(page).Find(cp); b >= 0) return b;
    // The PC glyphs of control bytes map back to the bytes, as in cp866.
    if (const int low = UnicodeToCp866(cp); low > 0 && low < 0x80) return low;
    return -1;
}

// False has two forms. A character the page lacks is left out and the rest is still converted,
// while malformed or cut-off input stops at once, with only the part before it in out.
bool Utf8ToPage(TCodePage page, std::string_view utf8, std::string& out) {
    out.clear();
    bool ok = true;
    while (!utf8.empty()) {
        char32_t cp = 0;
        const int n = DecodeUtf8(utf8, cp);
        if (n <= 0) return false;
        utf8.remove_prefix(size_t(n));
        if (page == TCodePage::Utf8) {
            AppendUtf8(out, cp);
            continue;
        }
        const int b = UnicodeToPage(page, cp);
        if (b < 0)
            ok = false;
        else
            out += char(b);
    }
    return ok;
}

// Turns cells back into text of the page, taking the real character from wide where a cell has
// one. The wide list must be sorted by position, since it is walked once alongside the cells.
// Characters the page lacks are left out and make the result false.
bool Cp866ToPage(TCodePage page, std::string_view cp866, std::string& out,
                 const std::vector<std::pair<int, char32_t>>& wide) {
    if (page == TCodePage::Cp866) {
        out.assign(cp866);
        return wide.empty();  // cp866 lacks them by definition
    }
    out.clear();
    bool ok = true;
    auto next = wide.begin();
    for (size_t i = 0; i < cp866.size(); ++i) {
        const char c = cp866[i];
        const auto b = uint8_t(c);
        while (next != wide.end() && next->first < int(i)) ++next;
        if (next != wide.end() && next->first == int(i)) {
            if (page == TCodePage::Utf8)
                AppendUtf8(out, next->second);
            else if (const int to = UnicodeToPage(page, next->second); to >= 0)
                out += char(to);
            else
                ok = false;
        } else if (b < 0x80) {
            // Control bytes are copied as bytes, not turned into their glyphs.
            out += c;
        } else if (page == TCodePage::Utf8) {
            AppendUtf8(out, Cp866ToUnicode(b));
        } else if (const int to = UnicodeToPage(page, Cp866ToUnicode(b)); to >= 0) {
            // Goes by way of Unicode: 0x80 in cp866 is U+0410, which is 0xC0 in cp1251 and 0xE1 in
            // KOI8-R.
            out += char(to);
        } else {
            ok = false;
        }
    }
    return ok;
}

// Maps one character to one, by ranges; a character outside them comes back unchanged, as does ß,
// which has no single capital in Latin-1.
char32_t UnicodeUpper(char32_t cp) {
    if (cp < 0x80) return cp >= 'a' && cp <= 'z' ? cp - 0x20 : cp;
    // 0xF7 is the division sign; subtracting 0x20 would turn it into the multiplication sign.
    if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) return cp - 0x20;
    // The capital of ÿ lies outside Latin-1.
    if (cp == 0xFF) return 0x178;
    if (cp >= 0x100 && cp <= 0x17F) {
        // Pairs even/odd, except 0x130-0x131 (dotted I), 0x138 (kra),
        // 0x139-0x148 and 0x179-0x17E (odd/even), 0x149 and 0x17F.
        if ((cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E)) return (cp & 1) == 0 ? cp - 1 : cp;
        if (cp == 0x130 || cp == 0x131 || cp == 0x138 || cp == 0x149 || cp == 0x17F) return cp;
        // The capital is the even one of a pair: U+0101 gives U+0100. In the odd/even stretches
        // above it is the odd one: U+013A gives U+0139.
        return (cp & 1) != 0 ? cp - 1 : cp;
    }
    // Final sigma, U+03C2, is left alone because no capital stands 0x20 below it.
    if (cp >= 0x3B1 && cp <= 0x3C9 && cp != 0x3C2) return cp - 0x20;
    if (cp >= 0x430 && cp <= 0x44F) return cp - 0x20;
    if (cp >= 0x450 && cp <= 0x45F) return cp - 0x50;
    // Even/odd pairs again, as U+0491 to U+0490. The gap between the two ranges holds signs and
    // combining marks, not letters.
    if ((cp >= 0x460 && cp <= 0x481) || (cp >= 0x48A && cp <= 0x4BF)) return (cp & 1) != 0 ? cp - 1 : cp;
    return cp;
}

// Replaces whatever out held. For cp866 the bytes are the cells already and the wide list stays
// empty.
void ShowInCells(TCodePage page, std::string_view bytes, TShownText& out) {
    out.cells.clear();
    out.wide.clear();
    if (page == TCodePage::Cp866) {
        out.cells.assign(bytes);
        return;
    }
    if (page == TCodePage::Utf8) {
        ShowUtf8(bytes, out);
        return;
    }
    // One cell per byte, so positions in the text and on screen agree; CellsBefore depends on
    // this.
    for (char c : bytes) {
        const auto b = uint8_t(c);
        if (b < 0x80)
            out.cells += c;
        else
            PushCell(out, PageToUnicode(page, b));
    }
}

// The line's characters in lower case, for comparing without regard to case. A two-cell character
// counts once, so positions in the result can fall behind the cell positions.
std::u32string FoldedCharacters(const TShownText& shown) {
    std::u32string out;
    out.reserve(shown.cells.size());
    for (std::size_t i = 0; i < shown.cells.size(); ++i) {
        // A plain cell stands for its cp866 character; a wide entry for the same position
        // overrides it.
        char32_t cp = Cp866ToUnicode(static_cast<uint8_t>(shown.cells[i]));
        const auto w = std::find_if(shown.wide.begin(), shown.wide.end(),
                                    [i](const auto& at) { return at.first == static_cast<int>(i); });
        if (w != shown.wide.end()) {
            if (w->second == kRightHalf) continue;
            cp = w->second;
        }
        out += static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(cp)));
    }
    return out;
}

// Turns a byte position into a cell position. For UTF-8 the text before it is laid out and its
// cells counted, so e with U+0301, three bytes, counts as one cell. A position inside a character
// counts the cut-off part as one cell.
int CellsBefore(TCodePage page, std::string_view text, int bytes) {
    if (page != TCodePage::Utf8) return bytes;
    if (bytes <= 0) return bytes;
    TShownText shown;
    ShowUtf8(text.substr(0, std::min<size_t>(size_t(bytes), text.size())), shown);
    // Positions past the end count one cell per byte: with é and a, three bytes in two cells,
    // position 5 gives 2 + 2 = 4.
    return int(shown.cells.size()) + std::max(0, bytes - int(text.size()));
}

bool IsLetterOrMark(char32_t cp) {
    // Checked before the cast, since a large enough value would turn negative in the signed type.
    if (cp >= 0x110000) return false;
    switch (utf8proc_category(static_cast<utf8proc_int32_t>(cp))) {
        case UTF8PROC_CATEGORY_LU:
        case UTF8PROC_CATEGORY_LL:
        case UTF8PROC_CATEGORY_LT:
        case UTF8PROC_CATEGORY_LM:
        case UTF8PROC_CATEGORY_LO:
        // Marks count along with letters, so a letter written with a separate accent is not split
        // at the accent.
        case UTF8PROC_CATEGORY_MN:
        case UTF8PROC_CATEGORY_MC:
        case UTF8PROC_CATEGORY_ME:
            return true;
        default:
            return false;
    }
}

char NearestAscii(char32_t cp) {
    if (cp >= 0x20 && cp < 0x7F) return char(cp);
    if (cp >= 0xC0 && cp <= 0xFF) return kLatin1Ascii[cp - 0xC0];
    if (cp >= 0x100 && cp <= 0x17F) {
        // Latin Extended-A runs through the Latin letters in order.
        constexpr char kExtA[] =
            "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiJjJjKkkLlLlLlL"
            "lLlNnNnNnnNnOoOoOoOoRrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";
        static_assert(sizeof(kExtA) - 1 == 128);
        // One entry per code point from U+0100: U+0160 is entry 96, 'S'.
        return kExtA[cp - 0x100];
    }
    if (const int b = UnicodeToCp866(cp); b > 0) return Cp866ToAscii(uint8_t(b));
    return '?';
}

}  // namespace nivra
