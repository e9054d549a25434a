#pragma once
// TFileInfoPane: the row under a file list that describes the focused
// entry: its name, its size or "Directory", and the date and time of its
// last change. With two rows or more, the top row shows the directory and
// mask being listed. A focus broadcast without a record shows "! ERROR !".
//
// Colours: 1 the pane (dialog role "information pane").

#include <string>

#include "tui/stddlg/FileNames.h"
#include "tui/views/View.h"

namespace nivra {

class TFileInfoPane : public TView {
public:
    explicit TFileInfoPane(const TRect& bounds);

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    const TPalette* GetPalette() const override;

    // The entry's line as drawn: name, size or "Directory", date, time.
    static std::string Describe(const TDirEntry& r);

    TDirEntry fileBlock;
    bool hasEntry = false;
    bool noRecord = false;  // the last focus broadcast came without a record
};

}  // namespace nivra
