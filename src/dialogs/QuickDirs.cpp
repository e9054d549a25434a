/*
 * Holds the quick-directory table and the two entry colours in one static record, which starts
 * with the defaults and is replaced as a whole by ReadQuickDirs. QuickDirs() returns a reference
 * into that record, so its elements must not be held across another reading.
 */
#include "dialogs/QuickDirs.h"

#include "config/Config.h"
#include "config/Strings.h"
#include "platform/Paths.h"

namespace nivra {

namespace {

struct Settings {
    std::vector<TQuickDir> dirs{{"/", "/", true}};
    uint8_t highShort = kDefaultHighShort;
    uint8_t highDir = kDefaultHighDir;
};

Settings& State() {
    static Settings s;
    return s;
}

// A value of 26 is 0x1A and gives 10; a value of 16 has zero low bits and gives the fallback. The
// result is therefore nonzero as long as the fallback is.
uint8_t ColorSetting(std::string_view key, uint8_t fallback) {
    const auto value = GetInt(FindKey(key));
    const uint8_t low = value ? static_cast<uint8_t>(*value & 0x0F) : 0;
    return low != 0 ? low : fallback;
}

void ReadShortKeys(std::vector<TQuickDir>& dirs) {
    SelectSection(FindSection("[DIRECTORY]"));
    if (SelectedSection() < 0) return;
    // The root already counts towards kMaxQuickDirs, so at most 63 SHORT keys are taken.
    for (int key = FindKey("SHORT"); key >= 0 && dirs.size() < kMaxQuickDirs; key = FindNextKey()) {
        // A single value answers for every position: two are needed.
        if (GetValueCount(key) < 2) continue;
        const auto label = GetString(key, 1);
        const auto path = GetString(key, 2);
        if (!label || !path) continue;
        std::string dir = CutStr(SlashPath(*path));
        // The name line appends the mask directly to this path, so it must end in a slash.
        if (dir.back() != '/') dir += '/';
        dirs.push_back({CutStr(*label), dir, false});
    }
}

}  // namespace

void ReadQuickDirs() {
    // Starting from a fresh record makes a missing section or key fall back to the defaults
    // instead of keeping the values of the previous reading.
    Settings fresh;
    ReadShortKeys(fresh.dirs);
    SelectSection(FindSection("[INTERFACE]"));
    if (SelectedSection() >= 0) {
        fresh.highShort = ColorSetting("HIGHSHORT", kDefaultHighShort);
        fresh.highDir = ColorSetting("HIGHDIR", kDefaultHighDir);
    }
    State() = std::move(fresh);
}

const std::vector<TQuickDir>& QuickDirs() { return State().dirs; }
uint8_t HighShortColor() { return State().highShort; }
uint8_t HighDirColor() { return State().highDir; }

}  // namespace nivra
