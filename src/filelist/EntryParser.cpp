#include "filelist/EntryParser.h"

#include "platform/CodePage866.h"

#include <algorithm>
#include <array>
#include <limits>

#include "ftn/FtnAddress.h"
#include "platform/Profile.h"

namespace nivra {

namespace {

// Digits and a K or M letter accumulate up to this before the decimals are
// divided off (at most five of them count in the OS/2 rules; more make a
// DOS value fall under kMaxEntrySize only once it has overflowed here).
constexpr std::int64_t kMaxRaw = kMaxEntrySize * 100000;
static_assert(kMaxRaw < std::numeric_limits<std::int64_t>::max() / 10);

// Every column must fit its record byte, and DescCol may stand one past the
// end of the text.
constexpr std::size_t kMaxParsed = 254;

std::string_view Cut(std::string_view text) {
    return text.size() > kMaxParsed ? text.substr(0, kMaxParsed) : text;
}

unsigned char At(std::string_view text, int pos1)  // 1-based
{
    return static_cast<unsigned char>(text[static_cast<std::size_t>(pos1 - 1)]);
}

// Character classes as bits of one table, so each step of a skip is a
// single lookup: the parse runs for every line of lists of millions.
enum : std::uint8_t {
    kLeadingBlank = 1,  // 8, 9, 32
    kColumnBlank = 2,   // 9, 32
    kNameStop = 4,      // <= 32, >= 160, and " * + , / : ; < = > ? [ \ ]
    kSizeChar = 8,      // , . 0-9 B K M b k m
    kAbove32 = 16,
    kSpace = 32,
};

constexpr std::array<std::uint8_t, 256> MakeClasses() {
    std::array<std::uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c) {
        std::uint8_t bits = 0;
        bits |= (c == 8 || c == 9 || c == 32) ? kLeadingBlank : 0;
        bits |= (c == 9 || c == 32) ? kColumnBlank : 0;
        bits |= (c <= 32 || c >= 160) ? kNameStop : 0;
        bits |= c > 32 ? kAbove32 : 0;
        bits |= c == 32 ? kSpace : 0;
        const bool size = (c >= '0' && c <= '9') || c == ',' || c == '.' || c == 'B' || c == 'K' ||
                          c == 'M' || c == 'b' || c == 'k' || c == 'm';
        bits |= size ? kSizeChar : 0;
        t[static_cast<std::size_t>(c)] = bits;
    }
    for (const char c : {'"', '*', '+', ',', '/', ':', ';', '<', '=', '>', '?', '[', '\\', ']'}) {
        t[static_cast<unsigned char>(c)] |= kNameStop;
    }
    return t;
}

constexpr std::array<std::uint8_t, 256> kClasses = MakeClasses();

bool Is(unsigned char c, std::uint8_t cls) { return (kClasses[c] & cls) != 0; }

// Whether character `cp` of a list ends a file name (see EntryParser.h);
// `b` is its byte in a single-byte page, 0 in UTF-8.
bool StopsName(char32_t cp, unsigned b) {
    if (const int c866 = UnicodeToCp866(cp); c866 > 0) return Is(static_cast<unsigned char>(c866), kNameStop);
    return !IsLetterOrMark(cp) && (b == 0 || b >= 160);
}

// Name stops of the single-byte pages other than cp866, made once.
const std::array<bool, 256>& NameStops(TCodePage page) {
    static const auto tables = [] {
        std::array<std::array<bool, 256>, std::size(kAllCodePages)> t{};
        for (std::size_t p = 0; p < t.size(); ++p) {
            for (unsigned b = 0; b < 256; ++b) {
                t[p][b] =
                    b < 0x80 || kAllCodePages[p] == TCodePage::Utf8 || kAllCodePages[p] == TCodePage::Cp866
                        ? Is(static_cast<unsigned char>(b), kNameStop)
                        : StopsName(PageToUnicode(kAllCodePages[p], static_cast<std::uint8_t>(b)), b);
            }
        }
        return t;
    }();
    return tables[static_cast<std::size_t>(page)];
}

// SkipName for a list in another page than cp866: characters, not bytes,
// count towards the 13 of a short name and the 8 before its dot.
int SkipNameInPage(std::string_view text, int i, bool longNames, TCodePage page) {
    const int len = static_cast<int>(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::array<bool, 256>& stops = NameStops(page);
    int chars = 0;
    while (i < len && (longNames || chars < 13)) {
        const unsigned char b = p[i - 1];
        int n = 1;
        if (b >= 0x80 && page == TCodePage::Utf8) {
            char32_t cp = 0;
            n = DecodeUtf8(text.substr(static_cast<std::size_t>(i - 1)), cp);
            if (n <= 0 || i + n > len || StopsName(cp, 0)) break;
        } else if (stops[b]) {
            break;
        }
        if (!longNames && b == '.' && chars > 8) return -1;
        i += n;
        ++chars;
    }
    return i;
}

// Advances i (1-based) while i < L and the character is of the class (or,
// with `negate`, is not).
int Skip(std::string_view text, int i, std::uint8_t cls, bool negate = false) {
    const int len = static_cast<int>(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    while (i < len && Is(p[i - 1], cls) != negate) {
        ++i;
    }
    return i;
}

// A checked skip must move and leave i before column L - 1.
bool CheckedSkipOk(int from, int to, int len) { return to > from && to < len - 1; }

// Step 2 of the column search; -1 when a short name has a dot too late.
int SkipName(std::string_view text, int i, bool longNames, TCodePage page) {
    if (page != TCodePage::Cp866) {
        return SkipNameInPage(text, i, longNames, page);
    }
    if (longNames) {
        return Skip(text, i, kNameStop, true);
    }
    const int start = i;
    const int limit = std::min(static_cast<int>(text.size()), start + 13);
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    for (; i < limit && !Is(p[i - 1], kNameStop); ++i) {
        if (p[i - 1] == '.' && i - start > 8) {
            return -1;
        }
    }
    return i;
}

// The column search; `nameEnd` receives the column after the name. `text`
// is already cut.
EntryColumns FindColumnsAt(std::string_view text, int& nameEnd, bool longNames, TCodePage page) {
    const int len = static_cast<int>(text.size());
    if (len == 0) {
        return {};
    }
    int i = Skip(text, 1, kLeadingBlank);
    i = SkipName(text, i, longNames, page);
    if (i < 0) {
        return {};
    }
    nameEnd = i;
    int next = Skip(text, i, kColumnBlank);
    if (!CheckedSkipOk(i, next, len)) {
        return {};
    }
    EntryColumns cols;
    cols.sizeCol = i = next;
    next = Skip(text, i, kSizeChar);
    if (!CheckedSkipOk(i, next, len)) {
        return {};
    }
    i = Skip(text, next, kColumnBlank, true);
    next = Skip(text, i, kColumnBlank);
    if (!CheckedSkipOk(i, next, len)) {
        return {};
    }
    cols.dateCol = i = next;
    i = Skip(text, i, kAbove32);
    if (i > cols.dateCol) {
        cols.descCol = i + 1;
    }
    if (cols.sizeCol > 1 && cols.dateCol > cols.sizeCol && cols.descCol > cols.dateCol) {
        return cols;
    }
    return {};
}

// The size token from column i: size characters up to and including
// column L; an empty token is invalid.
SizeToken TokenAt(std::string_view text, int i) {
    const int len = static_cast<int>(text.size());
    int end = i;
    while (end <= len && Is(At(text, end), kSizeChar)) {
        ++end;
    }
    SizeToken result;
    result.token = text.substr(static_cast<std::size_t>(i - 1), static_cast<std::size_t>(end - i));
    result.value = result.token.empty() ? -1 : ParseSize(result.token);
    return result;
}

}  // namespace

EntryColumns FindColumns(std::string_view text, const ParserSwitches& switches) {
    int nameEnd = 0;
    return FindColumnsAt(Cut(text), nameEnd, switches.longNames, switches.page);
}

SizeToken ReadSizeToken(std::string_view text) {
    text = Cut(text);
    const int len = static_cast<int>(text.size());
    if (len == 0) {
        return {};
    }
    int i = Skip(text, 1, kLeadingBlank);
    i = Skip(text, i, kAbove32);
    if (i <= 1) {
        return {};
    }
    return TokenAt(text, Skip(text, i, kSpace));
}

std::int64_t ParseSize(std::string_view token) {
    std::int64_t multiplier = 1;
    if (!token.empty()) {
        switch (token.back()) {
            case 'K':
            case 'k':
                multiplier = 1024;
                token.remove_suffix(1);
                break;
            case 'M':
            case 'm':
                multiplier = 1048576;
                token.remove_suffix(1);
                break;
            case 'B':
            case 'b':
                token.remove_suffix(1);
                break;
            default:
                break;
        }
    }
    std::int64_t value = 0;
    int decimals = 0;
    for (const char ch : token) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == ',') {
            continue;
        }
        if (c >= '0' && c <= '9') {
            // The 32-bit guard of old (value > 21474836), widened: sizes of
            // 2 GiB and more are sizes.
            if (value > kMaxRaw / 10) {
                return -1;
            }
            value = value * 10 + (c - '0');
            if (decimals > 0) {
                ++decimals;
            }
        } else if (c == '.' && decimals == 0 && multiplier != 1) {
            decimals = 1;
        } else {
            return -1;
        }
    }
    if (value > kMaxRaw / multiplier) {
        return -1;
    }
    value *= multiplier;
    for (int d = 1; d < decimals; ++d) {
        value /= 10;
    }
    return value > kMaxEntrySize ? -1 : value;
}

EntryParse ParseEntryDos(std::string_view text, const ParserSwitches& switches) {
    EntryParse result;
    text = Cut(text);
    int nameEnd = 0;
    const EntryColumns cols = FindColumnsAt(text, nameEnd, switches.longNames, switches.page);
    if (cols.sizeCol == 0) {
        return result;
    }
    // Where the columns were found, the size token's first word is exactly
    // the name (it ends at a column blank), so ReadSizeToken's token starts
    // after the spaces that follow it; reading it from there spares a
    // second pass over the name.
    const SizeToken size = TokenAt(text, Skip(text, nameEnd, kSpace));
    if (size.value <= 0) {
        return result;
    }
    result.isEntry = true;
    result.sizeCol = static_cast<std::uint8_t>(cols.sizeCol);
    result.dateCol = static_cast<std::uint8_t>(cols.dateCol);
    result.descCol = static_cast<std::uint8_t>(cols.descCol);
    result.size = RecordSize(size.value);
    result.fullSize = size.value;
    return result;
}

EntryParse ParseEntryLine(std::string_view text, const ParserSwitches& switches, bool dosRules) {
    return dosRules ? ParseEntryDos(text, switches) : ParseEntryOs2(text, switches);
}

}  // namespace nivra
