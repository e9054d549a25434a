#include "app/AppHistory.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "config/Config.h"
#include "config/Debug.h"
#include "config/LastingHistory.h"
#include "tui/controls/HistoryList.h"

namespace nivra {

namespace {

// The lists worth keeping: opened lists (100), search texts (101), the
// directories of Search all lists (102), tag masks (123), filter texts
// (124). Addresses and dates are typed for the moment.
constexpr std::uint8_t kLasting[] = {100, 101, 102, 123, 124};

void Trace(const std::string& text) { DebugTrace("Nivra/History", text); }

}  // namespace

int LastingHistoryLimit() {
    // The configuration types a number as one; anything else keeps the default.
    const std::optional<int32_t> value = ConfigInt("[INTERFACE]", "HISTORY");
    if (!value || *value < 0) return kHistoryLimit;
    return std::min(*value, kHistoryLimit);
}

void LoadLastingHistory() {
    const std::string path = LastingHistoryFile();
    if (path.empty() || LastingHistoryLimit() == 0) return;
    std::string why;
    const THistoryLists lists = ReadLastingHistory(path, &why);
    if (!why.empty()) Trace(why);
    for (const std::uint8_t id : kLasting) {
        const auto it = lists.find(id);
        if (it == lists.end()) continue;
        // Oldest first, so the newest ends up on top; what this run typed
        // already stays newer.
        const auto& texts = it->second;
        const auto count =
            std::min<std::size_t>(texts.size(), static_cast<std::size_t>(LastingHistoryLimit()));
        for (std::size_t k = count; k-- > 0;)
            if (HistoryCount(id) < kHistoryLimit) HistoryAdd(id, texts[k]);
    }
}

void SaveLastingHistory() {
    const std::string path = LastingHistoryFile();
    const int limit = LastingHistoryLimit();
    if (path.empty() || limit == 0) return;
    THistoryLists lists;
    for (const std::uint8_t id : kLasting) {
        std::vector<std::string>& texts = lists[id];
        for (int k = 0; k < HistoryCount(id); ++k) texts.push_back(HistoryStr(id, k));
    }
    if (std::string why; !MergeLastingHistory(path, lists, limit, &why)) Trace(why);
}

}  // namespace nivra
