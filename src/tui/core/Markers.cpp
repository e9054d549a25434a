#include "tui/core/Markers.h"

namespace nivra {

bool ShowMarkers = false;
// ► ◄ for the focused item of an active view, → ← otherwise, blanks for the
// rest (the PC glyphs of these control characters).
uint8_t SpecialChars[6] = {0x10, 0x11, 0x1A, 0x1B, ' ', ' '};

}  // namespace nivra
