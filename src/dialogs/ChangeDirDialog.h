#pragma once
// The program's change-directory dialog: the standard one (directory name
// line with history, the tree, "O~K~", "~C~hdir", "~R~evert") whose "Help"
// button (option cdHelpButton) sends cmContextHelp and whose complaint
// about a name that is no directory is message 3 in an error box.

#include <cstdint>
#include <string>

#include "tui/stddlg/ChDirDialog.h"

namespace nivra {

class TChangeDirDialog : public TChDirDialog {
public:
    TChangeDirDialog(uint16_t aOptions, uint8_t histId);
    void ShowInvalidDirectory(const std::string& dir) override;
};

}  // namespace nivra
