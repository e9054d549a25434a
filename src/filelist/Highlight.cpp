/*
 * Finds a name's colour by trying the configured masks in order and stopping at the first match.
 */
#include "filelist/Highlight.h"

#include "config/Config.h"
#include "config/Strings.h"
#include "filelist/MatchMask.h"

namespace nivra {

uint8_t HighlightColor(std::string_view name) {
    SelectSection(FindSection("[INTERFACE]"));
    if (SelectedSection() < 0) return 0;
    const std::string upper = UpCaseCopy(name);
    for (int key = FindKey("HIGHLIGHT"); key >= 0; key = FindNextKey()) {
        const int count = GetValueCount(key);
        const auto color = GetInt(key, 1);
        // Value 1 is the colour and masks start at value 2, so a key lacking either is skipped.
        if (count < 2 || !color) continue;
        for (int n = 2; n <= count; ++n) {
            const auto mask = GetString(key, n);
            if (mask && MatchMask(upper, UpCaseCopy(*mask))) return static_cast<uint8_t>(*color);
        }
    }
    return 0;
}

}  // namespace nivra
