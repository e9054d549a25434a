#pragma once
// Everything of the layer's core for its users: geometry, cells and draw
// buffers, events and PC key codes, command codes and sets, palettes,
// FormatStr and the marker characters.

#include "tui/core/CommandSet.h"
#include "tui/core/Commands.h"
#include "tui/core/DrawBuffer.h"
#include "tui/core/Event.h"
#include "tui/core/FormatStr.h"
#include "tui/core/Geometry.h"
#include "tui/core/Keys.h"
#include "tui/core/Markers.h"
#include "tui/core/Palette.h"
