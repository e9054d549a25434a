#include "filelist/CodePageGuess.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/CodePage866.h"

namespace nivra {
namespace {

// Candidates in the order that breaks ties.
constexpr TCodePage kScored[] = {TCodePage::Cp437, TCodePage::Cp850, TCodePage::Cp866, TCodePage::Cp1251,
                                 TCodePage::Koi8r};
// Must equal the number of entries in kScored; the class table and the score array are indexed in
// the same order.
constexpr int kPages = 5;

enum Kind : uint8_t {
    kAsciiOther,
    kAsciiLetter,
    kCyrLower,
    kCyrUpper,
    kLatLower,
    kLatUpper,
    kBox,
    kSymbol,
    kUndefined
};

// Russian letter frequencies (per 500 letters), а..я, then ё.
constexpr uint8_t kRussian[33] = {40, 8,  22, 8, 15, 42, 5, 8, 37, 6, 17, 22, 16, 33, 55, 14, 24,
                                  27, 31, 13, 1, 5,  2,  7, 4, 2,  1, 10, 9,  2,  3,  10, 1};

struct ByteClass {
    Kind kind = kAsciiOther;
    uint8_t weight = 0;  // Cyrillic letters: how common
};

using PageClasses = std::array<ByteClass, 256>;

ByteClass Classify(char32_t cp) {
    if (cp < 0x80) {
        const bool letter = (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z');
        return {letter ? kAsciiLetter : kAsciiOther, 0};
    }
    if (cp >= 0x400 && cp <= 0x4FF) {
        const char32_t upper = UnicodeUpper(cp);
        const bool isUpper = upper == cp;
        // Both cases share the capital's weight: U+043E maps to U+041E, index 14 in kRussian, so
        // 55. U+0401 lies outside the а..я run and has the last slot.
        const char32_t base = isUpper ? cp : upper;
        uint8_t w = 1;
        if (base >= 0x410 && base <= 0x42F)
            w = kRussian[base - 0x410];
        else if (base == 0x401)
            w = kRussian[32];
        else if (base == 0x404 || base == 0x406 || base == 0x407 || base == 0x490 || base == 0x40E)
            w = 3;
        return {isUpper ? kCyrUpper : kCyrLower, w};
    }
    // The multiplication and division signs sit among the accented letters and fall through to
    // kSymbol. U+00DF is named because it has no single-character capital and would pass for one.
    if (cp >= 0xC0 && cp <= 0x24F && cp != 0xD7 && cp != 0xF7)
        return {UnicodeUpper(cp) == cp && cp != 0xDF ? kLatUpper : kLatLower, 0};
    if (cp >= 0x2500 && cp <= 0x25A0) return {kBox, 0};
    if (cp == 0xFFFD || (cp >= 0x80 && cp < 0xA0)) return {kUndefined, 0};
    return {kSymbol, 0};
}

const std::array<PageClasses, kPages>& Classes() {
    // Built once, on the first call, and shared by later guesses.
    static const std::array<PageClasses, kPages> table = [] {
        std::array<PageClasses, kPages> t{};
        for (int p = 0; p < kPages; ++p)
            for (int b = 0; b < 256; ++b)
                t[size_t(p)][size_t(b)] =
                    b < 0x80 ? Classify(char32_t(b)) : Classify(PageToUnicode(kScored[p], uint8_t(b)));
        return t;
    }();
    return table;
}

// ASCII letters are left out on purpose: ScoreAt weighs them separately through nearLatin.
bool IsLetter(Kind k) { return k == kCyrLower || k == kCyrUpper || k == kLatLower || k == kLatUpper; }

// The score of a high byte of class `c` read in one page, from the kinds of
// the bytes around it; `adjacent`: one of them is the same byte, `tripled`:
// both are.
int ScoreOf(ByteClass c, Kind pk, Kind nk, bool adjacent, bool tripled) {
    const bool nearLatin = pk == kAsciiLetter || nk == kAsciiLetter;
    switch (c.kind) {
        case kCyrLower:
        case kCyrUpper: {
            int w = c.weight;
            if (nearLatin) w -= 60;
            if (c.kind == kCyrUpper && pk == kCyrLower) w -= 40;
            if (tripled) w -= 40;
            return w;
        }
        case kLatLower:
        case kLatUpper:
            return (nearLatin ? 50 : 5) - (tripled ? 40 : 0);
        case kBox: {
            int w = 10;
            if (adjacent) w += 30;
            if (IsLetter(pk) || IsLetter(nk)) w -= 20;
            if (nearLatin) w -= 10;
            return w;
        }
        case kSymbol:
            return -5;
        case kUndefined:
            return -50;
        default:
            return 0;
    }
}

// ScoreOf looks at the bytes around only through these: before, an ASCII
// letter, a lower-case Cyrillic letter, another letter or none (4); after,
// an ASCII letter, another letter or none (3); and whether none, one or
// both of them are the same byte (3). A table of every high byte in every
// page by those 36 cases scores a byte with three looks instead of the
// rules' branches: the guess reads up to a quarter of a megabyte of every
// list a search opens.
constexpr int kBefore = 4, kAfter = 3, kSame = 3, kCases = kBefore * kAfter * kSame;

// By byte, then page: the five pages' entries for one byte share a cache
// line. `before` is premultiplied into a case number, `after` too, each
// page's part in its own byte of one word (byte p for page p): one
// addition gives all five case numbers, none above 35, so no carry.
struct ScoreTables {
    std::array<uint64_t, 256> before{}, after{};
    std::array<std::array<std::array<int16_t, kCases>, kPages>, 128> score{};
};

const ScoreTables& Tables() {
    static const ScoreTables tables = [] {
        ScoreTables t;
        constexpr Kind kBeforeKind[kBefore] = {kAsciiLetter, kCyrLower, kCyrUpper, kAsciiOther};
        constexpr Kind kAfterKind[kAfter] = {kAsciiLetter, kCyrLower, kAsciiOther};
        const auto& classes = Classes();
        for (int p = 0; p < kPages; ++p) {
            const PageClasses& cls = classes[size_t(p)];
            for (int b = 0; b < 256; ++b) {
                const Kind k = cls[size_t(b)].kind;
                const int pc = k == kAsciiLetter ? 0 : k == kCyrLower ? 1 : IsLetter(k) ? 2 : 3;
                const int nc = k == kAsciiLetter ? 0 : IsLetter(k) ? 1 : 2;
                t.before[size_t(b)] |= uint64_t(pc * kAfter * kSame) << (8 * p);
                t.after[size_t(b)] |= uint64_t(nc * kSame) << (8 * p);
            }
            for (int b = 0; b < 128; ++b)
                for (int pc = 0; pc < kBefore; ++pc)
                    for (int nc = 0; nc < kAfter; ++nc)
                        for (int same = 0; same < kSame; ++same)
                            t.score[size_t(b)][size_t(p)][size_t((pc * kAfter + nc) * kSame + same)] =
                                int16_t(ScoreOf(cls[size_t(b + 128)], kBeforeKind[pc], kAfterKind[nc],
                                                same >= 1, same == 2));
        }
        return t;
    }();
    return tables;
}

struct Window {
    size_t from;
    size_t to;
};

// Windows of whole lines (a window that starts inside the list starts
// after its first line feed and every window ends at its last one).
std::vector<Window> PlanWindows(std::string_view list) {
    const size_t size = list.size();
    std::vector<Window> out;
    if (size <= kGuessWindowBytes * kGuessWindows) {
        out.push_back({0, size});
        return out;
    }
    for (int w = 0; w < kGuessWindows; ++w) {
        // Spreads the starts evenly: for 1000000 bytes the step is 311488, so the last window
        // starts at 934464 and ends exactly at the end. The step is never below the window size
        // here, so windows do not overlap.
        size_t from = (size - kGuessWindowBytes) / (kGuessWindows - 1) * size_t(w);
        size_t to = from + kGuessWindowBytes;
        if (from > 0) {
            const size_t lf = list.find('\n', from);
            // With no line feed inside, the window becomes empty instead of starting in mid-line.
            from = lf == std::string_view::npos || lf >= to ? to : lf + 1;
        }
        if (to < size) {
            const size_t lf = list.rfind('\n', to - 1);
            to = lf == std::string_view::npos || lf < from ? from : lf + 1;
        }
        out.push_back({from, to});
    }
    return out;
}

struct Utf8Count {
    long valid = 0;    // multi-byte characters
    long invalid = 0;  // bytes that start no valid character
    long high = 0;     // bytes above 127
};

// Counts `s`; `later`: the bytes still to count after it. False once the
// list can no longer be UTF-8 whatever those bytes hold: each of them adds
// at most half a valid character (a valid one has two bytes or more), so
// with more than one malformed sequence per eight valid ones even then the
// verdict is settled. A list in a single-byte page is mostly malformed
// UTF-8, and this is where most of its guess would otherwise go.
bool CountUtf8(std::string_view s, size_t later, Utf8Count& c) {
    while (!s.empty()) {
        if (s.size() >= 8) {
            uint64_t word;
            std::memcpy(&word, s.data(), 8);
            if ((word & 0x8080808080808080ull) == 0) {
                s.remove_prefix(8);
                continue;
            }
        }
        if (uint8_t(s[0]) < 0x80) {
            s.remove_prefix(1);
            continue;
        }
        // A continuation byte or one no character starts with is malformed
        // by itself: most high bytes of a single-byte page's list.
        const uint8_t lead = uint8_t(s[0]);
        char32_t cp = 0;
        const int n = lead < 0xC2 || lead > 0xF4 ? -1 : DecodeUtf8(s, cp);
        if (n == 0) {  // the window's (or list's) end cuts a character
            c.high += long(s.size());
            return true;
        }
        const size_t used = n < 0 ? 1 : size_t(n);
        c.high += long(used);
        s.remove_prefix(used);
        if (n > 0) {
            ++c.valid;
            continue;
        }
        ++c.invalid;
        if (c.invalid * 8 > c.valid + long((s.size() + later) / 2)) return false;
    }
    return true;
}

}  // namespace

size_t GuessBytesRead(size_t size) {
    // The same threshold as in PlanWindows, and the two must agree. Windows count at full size
    // here, before they are trimmed to whole lines.
    return size <= kGuessWindowBytes * kGuessWindows ? size : kGuessWindowBytes * kGuessWindows;
}

TCodePage GuessCodePage(std::string_view list, TCodePage fallback) {
    if (list.substr(0, 3) == "\xEF\xBB\xBF") return TCodePage::Utf8;
    const std::vector<Window> windows = PlanWindows(list);
    size_t later = 0;
    for (const Window& w : windows) later += w.to - w.from;
    Utf8Count utf8;
    bool mayBeUtf8 = true;
    for (size_t k = 0; k < windows.size() && mayBeUtf8; ++k) {
        const Window& w = windows[k];
        later -= w.to - w.from;
        mayBeUtf8 = CountUtf8(list.substr(w.from, w.to - w.from), later, utf8);
    }
    if (mayBeUtf8) {
        if (utf8.high == 0) return fallback;
        if (utf8.valid > 0 && utf8.invalid * 8 <= utf8.valid) return TCodePage::Utf8;
    }
    const ScoreTables& t = Tables();
    std::array<long, kPages> score{};
    for (const Window& w : windows) {
        const auto* s = reinterpret_cast<const uint8_t*>(list.data()) + w.from;
        const size_t n = w.to - w.from;
        const auto scoreAt = [&](size_t i) {
            const uint8_t cur = s[i];
            const uint8_t prev = i > 0 ? s[i - 1] : ' ';
            const uint8_t next = i + 1 < n ? s[i + 1] : ' ';
            constexpr uint64_t kEachPage = 0x0101010101ull;
            const uint64_t cases =
                t.before[prev] + t.after[next] + uint64_t((prev == cur) + (next == cur)) * kEachPage;
            const auto& table = t.score[size_t(cur - 128)];
            for (int p = 0; p < kPages; ++p)
                score[size_t(p)] += table[size_t(p)][size_t((cases >> (8 * p)) & 0xFF)];
        };
        // Eight bytes at a time, only their high ones looked at: most of
        // a list is ASCII, and even its Cyrillic lines are half blanks,
        // digits and dates.
        size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            uint64_t word;
            std::memcpy(&word, s + i, 8);
            for (uint64_t high = word & 0x8080808080808080ull; high != 0; high &= high - 1)
                scoreAt(i + size_t(std::countr_zero(high) / 8));
        }
        for (; i < n; ++i)
            if (s[i] >= 0x80) scoreAt(i);
    }
    int best = 0;
    for (int p = 1; p < kPages; ++p)
        if (score[size_t(p)] > score[size_t(best)]) best = p;
    return kScored[best];
}

bool ParseCodePage(std::string_view word, std::optional<TCodePage>& page) {
    std::string w;
    for (char c : word)
        if (c != '-' && c != '_' && c != ' ') w += (c >= 'a' && c <= 'z') ? char(c - 0x20) : c;
    // The prefix goes only before a digit: "cp-866" has become "CP866" and now turns into "866".
    if (w.rfind("CP", 0) == 0 && w.size() > 2 && w[2] >= '0' && w[2] <= '9') w.erase(0, 2);
    if (w == "AUTO") {
        page.reset();
        return true;
    }
    for (TCodePage p : kAllCodePages) {
        std::string name;
        // Only hyphens are removed here, so a name matches only if CodePageName already gives it
        // in upper case.
        for (const char* n = CodePageName(p); *n; ++n)
            if (*n != '-') name += *n;
        if (w == name || (p == TCodePage::Cp1251 && w == "WIN1251")) {
            page = p;
            return true;
        }
    }
    return false;
}

}  // namespace nivra
