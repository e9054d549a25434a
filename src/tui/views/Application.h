#pragma once

#include "tui/views/Program.h"

namespace nivra {

// TApplication: the program with the standard arrangement; the program's
// own application class derives from it and overrides InitMenuBar,
// InitStatusLine, GetPalette, GetEvent, HandleEvent and Idle. Answers
// cmTile and cmCascade over the desktop's extent.
class TApplication : public TProgram {
public:
    explicit TApplication(std::unique_ptr<Terminal> terminal);
    void HandleEvent(TEvent& event) override;
    void Tile();
    void Cascade();
    // A rectangle in the desktop for tiling: its extent.
    virtual TRect GetTileRect();
};

}  // namespace nivra
