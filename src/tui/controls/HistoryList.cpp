#include "tui/controls/HistoryList.h"

#include <algorithm>
#include <array>
#include <deque>

namespace nivra {

namespace {

using List = std::deque<std::string>;

std::array<List, 256>& Lists() {
    static std::array<List, 256> lists;
    return lists;
}

bool IsBlank(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t'; });
}

}  // namespace

void HistoryAdd(uint8_t id, std::string_view text) {
    if (IsBlank(text)) return;
    // The cut comes before the search, so two texts that differ only after byte 255 count as the
    // same entry.
    std::string entry(text.substr(0, kHistoryTextMax));
    List& list = Lists()[id];
    auto old = std::find(list.begin(), list.end(), entry);
    if (old != list.end()) list.erase(old);
    list.push_front(std::move(entry));
    while (static_cast<int>(list.size()) > kHistoryLimit) list.pop_back();
}

int HistoryCount(uint8_t id) { return static_cast<int>(Lists()[id].size()); }

std::string HistoryStr(uint8_t id, int index) {
    const List& list = Lists()[id];
    if (index < 0 || index >= static_cast<int>(list.size())) return {};
    return list[static_cast<std::size_t>(index)];
}

bool HistoryRemove(uint8_t id, int index) {
    List& list = Lists()[id];
    if (index < 0 || index >= static_cast<int>(list.size())) return false;
    list.erase(list.begin() + index);
    return true;
}

void ClearHistory() {
    for (List& list : Lists()) list.clear();
}

std::string HistoryEntry(std::string_view text, const std::vector<std::pair<int, char32_t>>& wide) {
    if (wide.empty()) return std::string(text);
    std::string utf8;
    Cp866ToPage(TCodePage::Utf8, text, utf8, wide);
    return std::string(1, '\0') + utf8;
}

TShownText ShownHistoryEntry(std::string_view entry) {
    TShownText shown;
    if (!entry.empty() && entry.front() == '\0')
        ShowInCells(TCodePage::Utf8, entry.substr(1), shown);
    else
        shown.cells.assign(entry);
    return shown;
}

}  // namespace nivra
