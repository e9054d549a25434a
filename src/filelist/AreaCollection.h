#pragma once
// Recognised file areas of one list, sorted by first line.

#include <cstdint>
#include <string>
#include <vector>

#include "ftn/FtnAddress.h"

namespace nivra {

struct TAreaRec {
    static constexpr std::size_t kMaxName = 128;

    std::string Name;            // the captured ~A text, trimmed of spaces, tabs, CR, LF
    std::int32_t FirstLine = 0;  // the header's first line, from 0
    FtnAddress Address{};        // from ~Q / ~q; all zero when the header gives none
    int Template = 0;            // number (1-based) of the template that matched
};

class TAreaCollection {
public:
    int Count() const { return static_cast<int>(areas_.size()); }
    const TAreaRec& At(int index) const { return areas_[static_cast<std::size_t>(index)]; }
    TAreaRec& At(int index) { return areas_[static_cast<std::size_t>(index)]; }

    // Keeps the order by FirstLine; false (and nothing stored) when an area
    // with that FirstLine is already there.
    bool Insert(TAreaRec area);

    // The position at which an area with this FirstLine stands (true) or
    // would be inserted (false); 0..Count().
    bool Search(std::int32_t firstLine, int& index) const;

    // The area line `line` lies in (the last one starting at or before
    // it), -1 before the first.
    int AreaOfLine(std::int32_t line) const;

    // True when some area carries an address with zone > 0 (the index
    // header's AreasWithAddresses).
    bool AnyWithAddress() const;

    void Clear() { areas_.clear(); }

    auto begin() const { return areas_.begin(); }
    auto end() const { return areas_.end(); }

private:
    std::vector<TAreaRec> areas_;
};

}  // namespace nivra
