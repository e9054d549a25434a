/*
 * Answers cmTile and cmCascade by arranging the desktop's windows within GetTileRect, so
 * overriding that one method moves the area for both.
 */
#include "tui/views/Application.h"

#include "tui/views/Desktop.h"

namespace nivra {

TApplication::TApplication(std::unique_ptr<Terminal> terminal) : TProgram(std::move(terminal)) {}

TRect TApplication::GetTileRect() { return deskTop != nullptr ? deskTop->GetExtent() : TRect(); }

void TApplication::Tile() {
    if (deskTop != nullptr) deskTop->Tile(GetTileRect());
}

void TApplication::Cascade() {
    if (deskTop != nullptr) deskTop->Cascade(GetTileRect());
}

void TApplication::HandleEvent(TEvent& event) {
    // The base class goes first: an event it has cleared is no longer evCommand, so the test below
    // keeps it from being answered twice.
    TProgram::HandleEvent(event);
    if (event.what != evCommand) return;
    switch (event.message.command) {
        case cmTile:
            Tile();
            ClearEvent(event);
            break;
        case cmCascade:
            Cascade();
            ClearEvent(event);
            break;
        default:
            break;
    }
}

}  // namespace nivra
