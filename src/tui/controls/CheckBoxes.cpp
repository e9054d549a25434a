/*
 * Gives each item its own bit in `value`, tested by a shift and flipped by XOR.
 */
#include "tui/controls/CheckBoxes.h"

namespace nivra {

void TCheckBoxes::Draw() { DrawBox(" [ ] ", 'X'); }

bool TCheckBoxes::Mark(int item) const { return item >= 0 && item < 32 && ((value >> item) & 1u) != 0; }

void TCheckBoxes::Press(int item) {
    // Pressing item 2 turns a value of 1 into 5, and pressing it again gives 1. The range check
    // keeps the shift defined.
    if (item >= 0 && item < 32) value ^= 1u << item;
}

}  // namespace nivra
