/*
 * Converts path names between the file system's bytes, the cp866 text shown and screen cells with
 * a side list of characters cp866 lacks. Conversions of whole paths go component by component, so
 * one component may change its encoding while its neighbour keeps its bytes. On the way to the
 * screen names are composed and need no disk; on the way back RealFileName asks the disk which
 * spelling exists. Positions in `wide` count cells from the start of the whole text, so code that
 * joins or cuts cells has to shift them too.
 */
#include "platform/FileNameText.h"

#include <sys/stat.h>
#include <utf8proc.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "platform/CodePage866.h"

namespace nivra {

namespace {

bool IsAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// lstat does not follow links, so a dangling symbolic link still counts as an existing name.
bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Calls `part` for every component between the "/"s, empty ones too, so
// that joining them with "/" rebuilds the path exactly.
void ForEachComponent(std::string_view path, const std::function<void(std::string_view)>& part) {
    std::size_t from = 0;
    for (;;) {
        const std::size_t slash = path.find('/', from);
        // An empty path still gives one call, with ""; "a/" gives "a" and then "".
        part(path.substr(from, slash == std::string_view::npos ? std::string_view::npos : slash - from));
        if (slash == std::string_view::npos) return;
        from = slash + 1;
    }
}

// Calls `part` with each component and its offset in `path`.
void ForEachComponentAt(std::string_view path, const std::function<void(std::string_view, int)>& part) {
    int at = 0;
    ForEachComponent(path, [&](std::string_view c) {
        part(c, at);
        // The 1 stands for the "/" after the component: in "ab/c" the second one starts at 3.
        at += static_cast<int>(c.size()) + 1;
    });
}

// A name's composed form (NFC): tools of some systems write names
// decomposed ("A" and a combining ring for "Å"), the terminal and the
// keyboard give composed letters. Malformed UTF-8 comes back as it is.
std::string Composed(std::string_view name) {
    if (IsAscii(name)) return std::string(name);
    // utf8proc_NFC reads up to a terminating zero, which a view does not promise, hence the copy.
    // Its result is allocated with malloc, so std::free must release it; it is null when the input
    // is malformed.
    const std::string z(name);
    std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> nfc(
        utf8proc_NFC(reinterpret_cast<const utf8proc_uint8_t*>(z.c_str())), &std::free);
    return nfc ? std::string(reinterpret_cast<const char*>(nfc.get())) : z;
}

// The entry of `dir` ("" the current directory) whose composed form is
// that of `name`; "" when there is none.
std::string EntryComposedAs(const std::string& dir, std::string_view name) {
    const std::string want = Composed(name);
    // With an error code the iterator does not throw: a directory that cannot be read gives "",
    // just like one without a match.
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir.empty() ? std::string(".") : dir, ec), end;
         !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (!IsAscii(entry) && Composed(entry) == want) return entry;
    }
    return {};
}

}  // namespace

void ShowFileName(std::string_view real, TShownText& out) {
    out.cells.clear();
    out.wide.clear();
    bool first = true;
    ForEachComponent(real, [&](std::string_view component) {
        if (!first) out.cells += '/';
        first = false;
        const std::string composed = Composed(component);
        const std::string_view c = composed;
        std::string converted;
        // For ASCII the conversion is not tried and `converted` stays empty, so the component's
        // own bytes are used below.
        if (IsAscii(c) || Utf8TextToCp866(c, converted)) {
            out.cells += converted.empty() ? std::string(c) : converted;
            return;
        }
        std::string cells;
        std::vector<std::pair<int, char32_t>> wide;
        for (std::size_t i = 0; i < c.size();) {
            char32_t cp = 0;
            const int n = DecodeUtf8(c.substr(i), cp);
            if (n <= 0) {  // not UTF-8: shown by its bytes, as ShownFileName keeps it
                cells.clear();
                break;
            }
            i += static_cast<std::size_t>(n);
            const int b = cp < 0x80 ? static_cast<int>(cp) : UnicodeToCp866(cp);
            if (b >= 0) {
                cells += static_cast<char>(b);
            } else {
                // The index includes the cells already in `out`, which makes it right for the
                // whole path: after "ab/" the next component's first character is at cell 3.
                wide.emplace_back(static_cast<int>(out.cells.size() + cells.size()), cp);
                cells += NearestAscii(cp);
            }
        }
        // This component has at least one byte above 127, so no cells means that decoding failed.
        // The characters gathered in the local `wide` are dropped with it, and each raw byte takes
        // one cell.
        if (cells.empty()) {
            out.cells += c;
            return;
        }
        out.cells += cells;
        out.wide.insert(out.wide.end(), wide.begin(), wide.end());
    });
}

TShownText ShownPathText(std::string_view text, std::size_t width) {
    TShownText out;
    // Splitting at single spaces keeps runs of them, as an empty word between two spaces still
    // adds its space. For "a b" the words start at 0 and 2; then `from` becomes 4, past the size
    // of 3, and the loop ends.
    for (std::size_t from = 0; from <= text.size();) {
        const std::size_t space = std::min(text.find(' ', from), text.size());
        const std::string_view word = text.substr(from, space - from);
        TShownText shown;
        ShowFileName(word, shown);
        // The width is compared after conversion, in cells: a Cyrillic letter is two bytes in the
        // real name but one cell here.
        if (word.find('/') != std::string_view::npos && shown.cells.size() > width)
            shown = PathFittingWidth(shown, width);
        // Positions in `shown` start at the word, so they move by the cells already put out.
        for (const auto& [at, cp] : shown.wide)
            out.wide.emplace_back(static_cast<int>(out.cells.size()) + at, cp);
        out.cells += shown.cells;
        if (space < text.size()) out.cells += ' ';
        from = space + 1;
    }
    return out;
}

std::string ShownFileNameOfCells(std::string_view cells, const std::vector<std::pair<int, char32_t>>& wide) {
    if (wide.empty()) return std::string(cells);
    const std::map<int, char32_t> at(wide.begin(), wide.end());
    std::string out;
    out.reserve(cells.size() * 2);
    bool first = true;
    ForEachComponentAt(cells, [&](std::string_view c, int from) {
        if (!first) out += '/';
        first = false;
        // Finds the first marked cell at or after the component's start; when that lies past its
        // end, the bytes are copied as they are. In "ab/cd" with a mark at 4, "ab" (cells 0 and 1)
        // is copied and "cd" (cells 3 and 4) is converted.
        const auto lo = at.lower_bound(from);
        if (lo == at.end() || lo->first >= from + static_cast<int>(c.size())) {
            out += c;
            return;
        }
        // One marked character turns the whole component into UTF-8, its cp866 letters included,
        // so that a component never mixes two encodings.
        for (int i = 0; i < static_cast<int>(c.size()); ++i) {
            const auto w = at.find(from + i);
            const auto b = static_cast<uint8_t>(c[static_cast<std::size_t>(i)]);
            if (w != at.end())
                AppendUtf8(out, w->second);
            else if (b < 0x80)
                out += static_cast<char>(b);
            else
                AppendUtf8(out, Cp866ToUnicode(b));
        }
    });
    return out;
}

bool ReadsAsUtf8(std::string_view name) {
    // Lower-case Cyrillic in cp866 (bytes E0-EF, then 80-AF) is often
    // well-formed UTF-8 of other scripts ("список" is).
    const bool letters = std::all_of(name.begin(), name.end(), [](char c) {
        // ASCII falls in these ranges too, so a plain ASCII name gives false. UTF-8 Cyrillic has
        // lead bytes such as 0xD0 and 0xD1, which lie outside them, and goes on to the IsUtf8
        // test.
        const auto b = static_cast<unsigned char>(c);
        return b < 0xB0 || (b >= 0xE0 && b < 0xF8);
    });
    return !letters && IsUtf8(name);
}

bool KeptInUtf8(std::string_view shown) {
    std::string cp866;
    return ReadsAsUtf8(shown) && !Utf8TextToCp866(shown, cp866);
}

std::u32string FoldedShownName(std::string_view shown) {
    std::u32string out;
    out.reserve(shown.size());
    // Decided once for the whole name, not by component. The UTF-8 branch below relies on this
    // check, as `i` moves on by whatever length DecodeUtf8 gives.
    const bool utf8 = KeptInUtf8(shown);
    for (std::size_t i = 0; i < shown.size();) {
        char32_t cp = static_cast<uint8_t>(shown[i]);
        int n = 1;
        if (cp >= 0x80) {
            if (utf8)
                n = DecodeUtf8(shown.substr(i), cp);
            else
                cp = Cp866ToUnicode(static_cast<uint8_t>(cp));
        }
        out += static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(cp)));
        i += static_cast<std::size_t>(n);
    }
    return out;
}

std::string ShownFileName(std::string_view real) {
    std::string out;
    out.reserve(real.size());
    bool first = true;
    ForEachComponent(real, [&](std::string_view c) {
        if (!first) out += '/';
        first = false;
        std::string converted;
        // Composing first lets a letter such as "й", stored as "и" and a breve, find its one cp866
        // byte. When the conversion fails, the original bytes are kept, not the composed ones, so
        // the name still matches the disk.
        if (!IsAscii(c) && Utf8TextToCp866(Composed(c), converted))
            out += converted;
        else
            out += c;
    });
    return out;
}

std::string RealFileName(std::string_view shown) {
    std::string out;
    out.reserve(shown.size() * 2);
    bool first = true;
    bool missing = false;  // a component before was not found: no more lookups
    ForEachComponent(shown, [&](std::string_view c) {
        if (!first) out += '/';
        first = false;
        // ASCII is the same in both encodings, so it needs no lookup and leaves `missing` alone.
        if (IsAscii(c)) {
            out += c;
            return;
        }
        const std::string utf8 = Cp866TextToUtf8(c);
        // `out` holds the components resolved so far with their "/", so each lookup happens under
        // the real parent. After a missing component the test stops at once and the rest take
        // their UTF-8 form.
        if (missing || Exists(out + utf8)) {
            out += utf8;
        } else if (Exists(out + std::string(c))) {
            out += c;
        } else if (std::string stored = EntryComposedAs(out, utf8); !stored.empty()) {
            out += stored;  // written decomposed
        } else if (stored = EntryComposedAs(out, c); !stored.empty()) {
            // Here `c` may itself be UTF-8 in composed form, as ShownFileNameOfCells builds it,
            // while the disk holds it decomposed.
            out += stored;
        } else {
            out += utf8;
            missing = true;
        }
    });
    return out;
}

std::string PathFittingWidth(std::string_view shown, std::size_t width) {
    if (shown.size() <= width) return std::string(shown);
    constexpr std::string_view kGap = "...";
    // No room for the dots and a character as well: only the last `width` cells are kept.
    if (width <= kGap.size()) return std::string(shown.substr(shown.size() - width));
    std::string_view tail = shown.substr(shown.size() - (width - kGap.size()));
    const std::size_t slash = tail.find('/');
    // "/home/user/file.txt" at width 14 leaves the tail "er/file.txt", cut to "/file.txt", so the
    // result has 12 cells. A "/" at the very end is passed over, as cutting there would drop the
    // name.
    if (slash != std::string_view::npos && slash + 1 < tail.size()) tail.remove_prefix(slash);
    return std::string(kGap) + std::string(tail);
}

TShownText PathFittingWidth(const TShownText& shown, std::size_t width) {
    if (shown.cells.size() <= width) return shown;
    TShownText out{PathFittingWidth(shown.cells, width), {}};
    // The cells kept are the end of the path, behind a gap of three dots
    // wherever the width leaves room for one.
    const int gap = width > 3 ? 3 : 0;
    // The first cell of `shown` that is kept, taken from the result's size because the cut at a
    // "/" may shorten it below `width`. With 19 cells cut to 12 it is 19 - 12 + 3 = 10, and a
    // character at 11 moves to 3 + 11 - 10 = 4.
    const int cut = static_cast<int>(shown.cells.size() - out.cells.size()) + gap;
    for (const auto& [at, cp] : shown.wide)
        if (at >= cut) out.wide.emplace_back(gap + at - cut, cp);
    return out;
}

}  // namespace nivra
