/*
 * Looks up a key-down event's code and overwrites the event with the bound command; 0 means
 * unbound.
 */
#include "viewer/KeyTranslate.h"

#include "config/KeyTable.h"

namespace nivra {

bool TranslateKey(TEvent& event, const KeyTable& table) {
    if (event.what != evKeyDown) return false;
    const uint16_t command = table.LookupTyped(event.keyDown.keyCode);
    if (command == 0) return false;
    event = TEvent::Command(command);
    return true;
}

}  // namespace nivra
