#pragma once
// A list taken in for a search without building its line table: where
// each line starts, which lines are area headers, the areas and the
// header addresses, all as a store's load finds them (ListStoreBuild.cpp
// takes the same steps in the same order), but no record per line and no
// entry parse beyond the lines a search asks about. A search over many
// lists pays for a whole load only where it has to write or erase an
// index, or hand the loaded list on.
//
// The bytes are the caller's (read into a buffer of its own, no mapping)
// and must outlive the skim.

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "filelist/AreaCollection.h"
#include "filelist/EntryParser.h"
#include "filelist/Search.h"
#include "ftn/AddressList.h"

namespace nivra {

class TAreaTemplates;

class TListSkim {
public:
    // `templates` already in the list's page (TemplatesInPage), or null:
    // no areas. `switches.page` is the list's page; `dosRules` the build's
    // (a final line feed opens no line of its own there).
    // `starts` lends its room for the line table (a run of many lists
    // keeps one and gets it back by TakeStarts).
    TListSkim(std::string_view bytes, const ParserSwitches& switches, const TAreaTemplates* templates,
              bool dosRules, std::vector<std::uint32_t> starts = {});
    std::vector<std::uint32_t> TakeStarts() && { return std::move(starts_); }

    std::int32_t LineCount() const { return static_cast<std::int32_t>(starts_.size()); }
    // The line's text as the store gives it: up to its CR or LF, at most
    // kMaxLineLen bytes.
    std::string_view LineText(std::int32_t n) const;
    // LineText(n).data() without looking for the line's end.
    const char* LineStart(std::int32_t n) const {
        const std::size_t start = starts_[static_cast<std::size_t>(n)];
        return start < bytes_.size() ? bytes_.data() + start : nullptr;
    }
    // What the search needs of line n; its entry is parsed now.
    TSearchLine Line(std::int32_t n) const;

    TAreaCollection Areas;
    TAddressList Addresses;

private:
    void FindAreasAndAddresses(const TAreaTemplates* templates);
    bool InHeader(std::int32_t n) const;

    std::string_view bytes_;
    ParserSwitches switches_;
    bool dosRules_;
    std::vector<std::uint32_t> starts_;
    // Area headers as [first, end) line ranges, in order.
    std::vector<std::pair<std::int32_t, std::int32_t>> headers_;
};

}  // namespace nivra
