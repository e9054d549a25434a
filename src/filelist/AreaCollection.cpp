/*
 * Keeps areas in a vector sorted by first line, with no two starting at the same line. Insertion
 * and both lookups share one binary search, which relies on that order, so FirstLine must not be
 * changed out of order through At.
 */
#include "filelist/AreaCollection.h"

#include <algorithm>

namespace nivra {

namespace {

auto LowerBound(const std::vector<TAreaRec>& areas, std::int32_t firstLine) {
    return std::lower_bound(areas.begin(), areas.end(), firstLine,
                            [](const TAreaRec& a, std::int32_t line) { return a.FirstLine < line; });
}

}  // namespace

bool TAreaCollection::Insert(TAreaRec area) {
    const auto at = LowerBound(areas_, area.FirstLine);
    if (at != areas_.end() && at->FirstLine == area.FirstLine) {
        return false;
    }
    areas_.insert(at, std::move(area));
    return true;
}

bool TAreaCollection::Search(std::int32_t firstLine, int& index) const {
    const auto at = LowerBound(areas_, firstLine);
    index = static_cast<int>(at - areas_.begin());
    return at != areas_.end() && at->FirstLine == firstLine;
}

int TAreaCollection::AreaOfLine(std::int32_t line) const {
    int index = 0;
    return Search(line, index) ? index : index - 1;
}

bool TAreaCollection::AnyWithAddress() const {
    return std::any_of(areas_.begin(), areas_.end(), [](const TAreaRec& a) { return a.Address.Zone != 0; });
}

}  // namespace nivra
