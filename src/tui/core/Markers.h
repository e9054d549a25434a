#pragma once
// Marker characters drawn beside focused and selected items on screens
// without colour. SpecialChars holds three pairs (left, right): index 0 for
// the focused item of an active view, 2 for the focused item otherwise, 4
// for other items. The program replaces the first four at start-up.

#include <cstdint>

namespace nivra {

extern bool ShowMarkers;
extern uint8_t SpecialChars[6];

}  // namespace nivra
