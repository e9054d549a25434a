/*
 * Keeps addresses without duplicates, in the order added, with a current position that completes
 * shortened ones.
 */
#include "ftn/AddressList.h"

namespace nivra {

TAddressList::TAddressList(int initial, int /*growth*/) {
    if (initial > 0) items_.reserve(static_cast<std::size_t>(initial));
}

// With 2:5020/1 current, 0:0/7 is stored as 2:5020/7 and 0:450/7 as 2:450/7. Completion comes
// before the search, so a short form of a known address counts as a duplicate.
void TAddressList::AddAddress(FtnAddress a) {
    if (a.Zone == 0 && !items_.empty() && current_ >= 0 && current_ < Count()) {
        const FtnAddress& base = At(current_);
        a.Zone = base.Zone;
        if (a.Net == 0) a.Net = base.Net;
    }
    if (FindAddress(a) >= 0) {
        current_ = -1;
        return;
    }
    items_.push_back(std::move(a));
    current_ = Count() - 1;
}

int TAddressList::FindAddress(const FtnAddress& a) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (SameAddress(items_[i], a)) return static_cast<int>(i);
    return -1;
}

bool TAddressList::FindAddress(const FtnAddress& a, int& index) const {
    index = FindAddress(a);
    return index >= 0;
}

void TAddressList::AtFree(int i) {
    if (i < 0 || i >= Count()) return;
    items_.erase(items_.begin() + i);
    if (current_ >= Count()) current_ = Count() - 1;
}

void TAddressList::FreeAll() {
    items_.clear();
    // Position 0 is harmless in an empty list, because AddAddress checks for that first.
    current_ = 0;
}

}  // namespace nivra
