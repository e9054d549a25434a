/*
 * Guesses a list's code page by sampling it and letting the candidate pages compete. PlanWindows
 * picks the samples, CountUtf8 settles whether they are UTF-8 or hold no high bytes at all, and
 * only otherwise does ScoreAt rate each high byte once per candidate page. Scoring never looks at
 * characters directly: Classes turns every byte of every page into a kind and a weight beforehand,
 * and a byte's score comes from its own class and its two neighbours. ParseCodePage is separate
 * and reads the page from a setting's word.
 */
#include "filelist/CodePageGuess.h"

#include <array>
#include <cstdint>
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

// The score of the high byte at `i` of `s` read in one page.
int ScoreAt(const PageClasses& cls, const uint8_t* s, size_t n, size_t i) {
    const uint8_t cur = s[i];
    // A missing neighbour counts as a space, so a window's edge looks like a word boundary.
    const uint8_t prev = i > 0 ? s[i - 1] : ' ';
    const uint8_t next = i + 1 < n ? s[i + 1] : ' ';
    const ByteClass c = cls[cur];
    const Kind pk = cls[prev].kind;
    const Kind nk = cls[next].kind;
    const bool nearLatin = pk == kAsciiLetter || nk == kAsciiLetter;
    const bool tripled = prev == cur && next == cur;
    switch (c.kind) {
        case kCyrLower:
        case kCyrUpper: {
            // A lower-case о scores 55 inside a Russian word but -5 beside an ASCII letter, since
            // 55 - 60 = -5.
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
            // A run tells frames from text: byte 0xC4 repeated is a horizontal line in 437 and
            // scores 40 there, while in 1251 it is Д, whose 15 drops to -25 when tripled.
            int w = 10;
            if (prev == cur || next == cur) w += 30;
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

void CountUtf8(std::string_view s, Utf8Count& c) {
    while (!s.empty()) {
        if (uint8_t(s[0]) < 0x80) {
            s.remove_prefix(1);
            continue;
        }
        char32_t cp = 0;
        const int n = DecodeUtf8(s, cp);
        if (n == 0) {  // the window's (or list's) end cuts a character
            // The cut character counts as high but neither as valid nor as invalid, so it cannot
            // tip the ratio.
            c.high += long(s.size());
            return;
        }
        // After a malformed byte only that byte is skipped, so a valid character right behind it
        // is still found.
        const size_t used = n < 0 ? 1 : size_t(n);
        c.high += long(used);
        if (n < 0)
            ++c.invalid;
        else
            ++c.valid;
        s.remove_prefix(used);
    }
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
    Utf8Count utf8;
    for (const Window& w : windows) CountUtf8(list.substr(w.from, w.to - w.from), utf8);
    if (utf8.high == 0) return fallback;
    // With 8 valid characters one malformed byte is tolerated (8 <= 8), with 7 it is not.
    // Requiring a valid one matters when the only high bytes belong to a cut character: 0 <= 0
    // would pass.
    if (utf8.valid > 0 && utf8.invalid * 8 <= utf8.valid) return TCodePage::Utf8;
    const auto& classes = Classes();
    std::array<long, kPages> score{};
    for (const Window& w : windows) {
        const auto* s = reinterpret_cast<const uint8_t*>(list.data()) + w.from;
        const size_t n = w.to - w.from;
        for (size_t i = 0; i < n; ++i) {
            // ASCII bytes read the same in all candidate pages and matter only as neighbours.
            if (s[i] < 0x80) continue;
            for (int p = 0; p < kPages; ++p) score[size_t(p)] += ScoreAt(classes[size_t(p)], s, n, i);
        }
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
