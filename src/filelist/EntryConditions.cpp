/*
 * Turns the words of size and date conditions into plain integers and tests lines of a list store
 * against them. Sizes become inclusive byte bounds and dates become YYYYMMDD numbers, so that each
 * test is an integer comparison. The filter resolves the area name to line ranges once, when it is
 * built, then reads size and date from the store for each line asked about. A line that lacks a
 * readable date fails a date condition instead of passing it.
 */
#include "filelist/EntryConditions.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "filelist/LineRec.h"
#include "filelist/ListStore.h"
#include "filelist/Search.h"

namespace nivra {

namespace {

// False for an empty string, which is what rejects "K", ".5" and "5." as sizes.
bool Digits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Expects digits only and does not check for overflow; the callers pass two or four of them.
int Number(std::string_view s) {
    int v = 0;
    for (char c : s) v = v * 10 + (c - '0');
    return v;
}

// The day is checked against 31 whatever the month, so 2024-02-31 gives 20240231. That still sorts
// between February and March, which is all the comparisons need.
std::optional<int> Ymd(int y, int m, int d) {
    if (m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
    return y * 10000 + m * 100 + d;
}

}  // namespace

std::optional<std::int64_t> ParseSizeCondition(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::int64_t unit = 1;
    switch (std::toupper(static_cast<unsigned char>(text.back()))) {
        case 'K':
            unit = std::int64_t{1} << 10;
            break;
        case 'M':
            unit = std::int64_t{1} << 20;
            break;
        case 'G':
            unit = std::int64_t{1} << 30;
            break;
        default:
            break;
    }
    if (unit != 1) text.remove_suffix(1);
    const std::size_t dot = text.find('.');
    const std::string_view whole = text.substr(0, dot);
    const std::string_view part = dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
    if (!Digits(whole) || whole.size() > 12 ||
        (dot != std::string_view::npos && (!Digits(part) || part.size() > 6)))
        return std::nullopt;
    // The text is digits with at most one inner point by now, so stod finds a number. "1.5G" gives
    // 1.5 * 1073741824 = 1610612736; a fraction of a byte is rounded, "0.3K" (307.2) to 307.
    const double value = std::stod(std::string(text)) * static_cast<double>(unit);
    return static_cast<std::int64_t>(std::llround(value));
}

bool ParseSizeBounds(std::string_view text, TEntryConditions& conditions) {
    // Work on copies, so that a bad later word leaves the conditions untouched. A side no word
    // mentions keeps its earlier bound; of two words for one side the last wins.
    std::optional<std::int64_t> minSize = conditions.minSize, maxSize = conditions.maxSize;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == ' ' || text[at] == '\t') {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
        std::string_view word = text.substr(at, end - at);
        at = end;
        const char op = word.front();
        if (op != '>' && op != '<') return false;
        word.remove_prefix(1);
        const bool inclusive = !word.empty() && word.front() == '=';
        if (inclusive) word.remove_prefix(1);
        const std::optional<std::int64_t> size = ParseSizeCondition(word);
        if (!size) return false;
        // Sizes are whole bytes, so a strict bound moves by one to become inclusive: ">10M" stores
        // 10485761, "<100K" stores 102399.
        if (op == '>')
            minSize = inclusive ? *size : *size + 1;
        else
            maxSize = inclusive ? *size : *size - 1;
    }
    conditions.minSize = minSize;
    conditions.maxSize = maxSize;
    return true;
}

std::optional<int> ParseDateCondition(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const std::string_view y = text.substr(0, 4), m = text.substr(5, 2), d = text.substr(8, 2);
    if (!Digits(y) || !Digits(m) || !Digits(d)) return std::nullopt;
    return Ymd(Number(y), Number(m), Number(d));
}

std::optional<int> ParseEntryDate(std::string_view field) {
    while (!field.empty() && (field.front() == ' ' || field.front() == '\t')) field.remove_prefix(1);
    std::size_t end = 0;
    while (end < field.size() && field[end] != ' ' && field[end] != '\t') ++end;
    // Only the first word counts; a time or description after the date is dropped.
    field = field.substr(0, end);
    if (field.size() == 10 && ParseDateCondition(field)) return ParseDateCondition(field);
    if (field.size() != 8 || field[2] != field[5] || (field[2] != '-' && field[2] != '/' && field[2] != '.'))
        return std::nullopt;
    const std::string_view a = field.substr(0, 2), b = field.substr(3, 2), y = field.substr(6, 2);
    if (!Digits(a) || !Digits(b) || !Digits(y)) return std::nullopt;
    const int year = Number(y) < 80 ? 2000 + Number(y) : 1900 + Number(y);
    // The separator decides the order: "03.04.21" is 20210403, "03-04-21" is 20210304.
    return field[2] == '.' ? Ymd(year, Number(b), Number(a)) : Ymd(year, Number(a), Number(b));
}

// Keeps references to the conditions and the store, so both must outlive the filter. The area name
// is resolved only here; changing it later does not update the ranges.
TEntryFilter::TEntryFilter(const TEntryConditions& conditions, const TListStore& store, TCodePage page)
    : conditions_(conditions), store_(store) {
    if (conditions.area.empty()) return;
    std::string inPage;
    const TSearchPattern name = Utf8ToPage(page, conditions.area, inPage)
                                    ? TSearchPattern(inPage, false, page)
                                    : TSearchPattern::Never();
    const int count = store.Areas.Count();
    for (int a = 0; a < count; ++a) {
        const std::string& areaName = store.Areas.At(a).Name;
        // Equal length plus a match at position 1 means the whole name matches, not just a part of
        // it. Several areas may share the name, and each adds its range.
        if (name.Empty() || areaName.size() != name.Length() || name.Find(areaName) != 1) continue;
        const std::int32_t end = a + 1 < count ? store.Areas.At(a + 1).FirstLine : store.LineCount();
        areaLines_.emplace_back(store.Areas.At(a).FirstLine, end);
    }
}

bool TEntryFilter::Meets(std::int32_t n) const {
    const TLineRec rec = store_.GetLineRec(n);
    if (rec.Type() != ltFileEntry) return false;
    if (conditions_.minSize || conditions_.maxSize) {
        const std::int64_t size = store_.EntrySize(n);
        if ((conditions_.minSize && size < *conditions_.minSize) ||
            (conditions_.maxSize && size > *conditions_.maxSize))
            return false;
    }
    if (conditions_.since) {
        const std::string_view text = store_.LineText(n);
        // DateCol counts from 1, and 0 means the entry has no date.
        const std::size_t from = rec.DateCol > 1 ? rec.DateCol - 1u : 0u;
        if (rec.DateCol == 0 || from >= text.size()) return false;
        const std::optional<int> date = ParseEntryDate(text.substr(from));
        if (!date || *date < *conditions_.since) return false;
    }
    // Tests the name, not whether ranges exist: a name that fits no area must reject every line,
    // not lift the condition.
    if (!conditions_.area.empty() && std::none_of(areaLines_.begin(), areaLines_.end(), [n](const auto& r) {
            return n >= r.first && n < r.second;
        }))
        return false;
    return true;
}

}  // namespace nivra
