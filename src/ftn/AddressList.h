#pragma once
// The addresses found in one file list, in order of first appearance and
// without duplicates (SameAddress). The list owns copies; callers keep
// their records.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ftn/FtnAddress.h"

namespace nivra {

class TAddressList {
public:
    // The growth arguments keep the classic collection's shape; a vector
    // grows by itself, so they only size the first reservation.
    explicit TAddressList(int initial = 5, int growth = 5);

    // Completes a missing zone (and then a missing net) from the entry at
    // Current, appends unless an equal address is present, and sets Current
    // to the new entry's index or to -1 for a duplicate.
    void AddAddress(FtnAddress a);
    // Index of the first entry equal to `a`, or -1.
    int FindAddress(const FtnAddress& a) const;
    bool FindAddress(const FtnAddress& a, int& index) const;

    // Removes entry i (the history viewer's Del); out of range does nothing.
    void AtFree(int i);
    void FreeAll();

    int Count() const { return static_cast<int>(items_.size()); }
    bool Empty() const { return items_.empty(); }
    const FtnAddress& At(int i) const { return items_[static_cast<std::size_t>(i)]; }
    const std::vector<FtnAddress>& Items() const { return items_; }
    int Current() const { return current_; }

private:
    std::vector<FtnAddress> items_;
    int current_ = 0;  // wider than the classic 16 bits: long lists may hold more
};

}  // namespace nivra
