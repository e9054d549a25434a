#include "filelist/Highlight.h"

#include <string>

#include "config/Config.h"
#include "filelist/MatchMask.h"
#include "platform/CodePage866.h"

namespace nivra {

namespace {

// A configured mask or a stored name in the shown form MatchShownMask
// compares: text that is UTF-8 of letters cp866 has (a configuration
// written in UTF-8, an archive's UTF-8 member name) reads as its cp866
// form; UTF-8 with other letters stays UTF-8, and cp866 stays cp866.
std::string Shown(std::string_view text) {
    std::string cp866;
    if (Utf8TextToCp866(text, cp866)) return cp866;
    return std::string(text);
}

}  // namespace

uint8_t HighlightColor(std::string_view name) {
    SelectSection(FindSection("[INTERFACE]"));
    if (SelectedSection() < 0) return 0;
    const std::string shown = Shown(name);
    for (int key = FindKey("HIGHLIGHT"); key >= 0; key = FindNextKey()) {
        const int count = GetValueCount(key);
        const auto color = GetInt(key, 1);
        if (count < 2 || !color) continue;
        for (int n = 2; n <= count; ++n) {
            const auto mask = GetString(key, n);
            if (mask && MatchShownMask(shown, Shown(*mask))) return static_cast<uint8_t>(*color);
        }
    }
    return 0;
}

}  // namespace nivra
