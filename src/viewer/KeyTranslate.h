#pragma once
// Applies a key table to an event: a key-down event whose code is bound to
// a command becomes that command event, with no information; every other
// event is left alone. The application applies GLOBAL in GetEvent and MAIN
// in HandleEvent; each filelist viewer applies its own VIEWER table.

#include "tui/core/Event.h"

namespace nivra {

class KeyTable;

// True when the event was turned into a command.
bool TranslateKey(TEvent& event, const KeyTable& table);

}  // namespace nivra
