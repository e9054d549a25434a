#pragma once
// The application's palette copy: the layer's palette for the screen mode
// (entries 1-127) with the program's own entries (128-138 the file list,
// 144-151 the help window). The [INTERFACE] colour keys write into it; it
// is rewritten, never rebuilt, so entries a later reading no longer names
// keep the colours they had.

#include "tui/core/Palette.h"

namespace nivra {

TPalette MakeAppPalette(AppPaletteKind kind);

// The [INTERFACE] step of a configuration reading: ShowMarkers from
// SHOWMARKERS, then FILELISTCOLORS, WINCOLORS, MENUCOLORS, HELPCOLORS and
// DIALOGCOLORS into the palette. Uses the configuration selection.
void ApplyInterfaceSettings(TPalette& palette);

}  // namespace nivra
