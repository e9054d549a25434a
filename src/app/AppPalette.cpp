/*
 * Makes the application's palette from the screen mode's base colours and the program's own block,
 * then lets the configuration overwrite ranges of it. TNivraApp calls MakeAppPalette once and
 * ApplyInterfaceSettings on each configuration reading, always on that same palette. Entry numbers
 * count from 1 throughout, while the arrays behind them count from 0.
 */
#include "app/AppPalette.h"

#include <algorithm>
#include <array>

#include "config/Config.h"
#include "config/Strings.h"
#include "tui/core/Markers.h"

namespace nivra {

namespace {

// An entry number, not an index: entry 128 is stored at index 127.
constexpr std::size_t kOwnFirst = 128;

// Entries 128 to 151 per screen mode: thirteen file-list colours (the
// last two for new and received files), three unused, eight help-window
// colours.
constexpr std::array<std::array<uint8_t, 24>, 3> kOwnEntries = {{
    {0x1B, 0x3B, 0x1E, 0x3F, 0x1A, 0x1E, 0x17, 0x17, 0x18, 0x1A, 0x1F, 0x1D,
     0x12, 0,    0,    0,    0x37, 0x3F, 0x3A, 0x13, 0x13, 0x30, 0x3E, 0x1E},
    {0x07, 0x70, 0x1F, 0x7F, 0x07, 0x0F, 0x07, 0x07, 0x08, 0x07, 0x0F, 0x0F,
     0x0F, 0,    0,    0,    0x07, 0x0F, 0x07, 0x70, 0x70, 0x07, 0x0F, 0x70},
    {0x07, 0x70, 0x01, 0x09, 0x07, 0x0F, 0x07, 0x07, 0x08, 0x07, 0x0F, 0x0F,
     0x01, 0,    0,    0,    0x07, 0x0F, 0x07, 0x70, 0x70, 0x07, 0x0F, 0x70},
}};

// One key's target: its values fill consecutive entries from first on, at most maxValues of them,
// so a long line cannot spill into the next range.
struct ColorKey {
    const char* name;
    std::size_t first;
    int maxValues;
};

// The order in which the keys are applied.
constexpr ColorKey kColorKeys[] = {
    {"FILELISTCOLORS", 128, 11},
    // A key of its own: a twelfth FILELISTCOLORS value meant nothing before.
    {"NEWFILECOLORS", 139, 1},
    {"RECEIVEDCOLORS", 140, 1},
    {"WINCOLORS", 8, 8},
    {"MENUCOLORS", 1, 7},
    {"HELPCOLORS", 144, 8},
    {"DIALOGCOLORS", 32, 32},
};

// A missing key, or a value that is not a number, leaves its entry alone without shifting the
// later ones. For WINCOLORS, first is 8, so value 3 goes to entry 10. Only the low byte counts:
// 0x11F is stored as 0x1F.
void ApplyColorKey(TPalette& palette, const ColorKey& key) {
    const int k = FindKey(key.name);
    if (k < 0) return;
    const int n = std::min(GetValueCount(k), key.maxValues);
    for (int j = 1; j <= n; ++j) {
        if (std::optional<int32_t> v = GetInt(k, j))
            palette.Set(key.first + static_cast<std::size_t>(j) - 1, static_cast<uint8_t>(*v & 0xFF));
    }
}

}  // namespace

TPalette MakeAppPalette(AppPaletteKind kind) {
    const TPalette& base = DefaultAppPalette(kind);
    std::array<uint8_t, kAppPaletteSize> entries{};
    // Entries beyond a shorter base palette stay 0.
    for (std::size_t i = 1; i < kOwnFirst && i <= base.Size(); ++i) entries[i - 1] = base[i];
    const auto& own = kOwnEntries[static_cast<std::size_t>(kind)];
    std::copy(own.begin(), own.end(), entries.begin() + (kOwnFirst - 1));
    return TPalette(entries.data(), entries.size());
}

// Without an [INTERFACE] section the markers are off and the palette is untouched. The section
// stays selected on return, so the caller must select its own next.
void ApplyInterfaceSettings(TPalette& palette) {
    ShowMarkers = false;
    const int section = FindSection("[INTERFACE]");
    if (section < 0) return;
    SelectSection(section);
    if (std::optional<std::string> v = GetString(FindKey("SHOWMARKERS")))
        ShowMarkers = UpCaseCopy(*v) == "YES";
    for (const ColorKey& key : kColorKeys) ApplyColorKey(palette, key);
}

}  // namespace nivra
