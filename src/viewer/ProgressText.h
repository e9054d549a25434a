#pragma once
// The text of a progress window's middle row and where a pop-up menu opens:
// the arithmetic of those small windows, apart from the views.

#include <cstdint>
#include <string>

#include "tui/core/Geometry.h"

namespace nivra {

// TProgressWindow flags.
enum : uint16_t {
    pfBar = 0x01,      // draw a bar
    pfNumbers = 0x02,  // show the percentage (with a bar) or current/total
};

// percent = current * 100 / total within 0..100 (0 for total 0); the bar is `barWidth`
// cells, the filled part character 178, the rest 176. Without a bar the
// numbers are centred (character 3 first).
std::string ProgressText(uint16_t flags, int32_t current, int32_t total, int barWidth);

// Top-left corner of a menu box of `size` opened at `point` inside `bounds`
// (all in the same coordinates): to the left of the point when it would
// stick out on the right, above it when it would stick out at the bottom,
// then pushed right/down onto the bounds' left/top edges.
TPoint PopupOrigin(TPoint size, TPoint point, const TRect& bounds);

}  // namespace nivra
