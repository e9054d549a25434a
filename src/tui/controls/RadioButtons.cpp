/*
 * Keeps the choice as a single index in value, so pressing or moving to an item replaces the
 * former choice by itself.
 */
#include "tui/controls/RadioButtons.h"

namespace nivra {

namespace {
constexpr uint8_t kRadioMarker = 0x07;  // bullet
}

void TRadioButtons::Draw() { DrawBox(" ( ) ", kRadioMarker); }

bool TRadioButtons::Mark(int item) const { return value == static_cast<uint32_t>(item); }

void TRadioButtons::Press(int item) { value = static_cast<uint32_t>(item); }

void TRadioButtons::MovedTo(int item) { value = static_cast<uint32_t>(item); }

void TRadioButtons::SetData(const TDataRecord& rec, size_t& pos) {
    TCluster::SetData(rec, pos);
    // An index past the last item stays in value, but sel is left as TCluster::SetData set it.
    if (value < static_cast<uint32_t>(Count())) sel = static_cast<int>(value);
}

}  // namespace nivra
