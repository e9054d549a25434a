#pragma once
// TChDirDialog: the standard change-directory dialog, 48 x 18, "Change
// Directory": the directory name line with history, the directory tree,
// "O~K~" (default), "~C~hdir" (cmChangeDir: shows the named directory), "~R~evert" (cmRevert: back to where
// the dialog started) and, with cdHelpButton, "Help". Moving in the tree puts the focused entry into the name
// line. OK makes the named directory the current directory; a name that is no directory gives "Invalid
// directory" in an error box and the dialog stays open. The name line
// shows and takes letters cp866 lacks (directories are shown names,
// platform/FileNameText.h).

#include <cstdint>
#include <string>

#include "tui/core/Commands.h"
#include "tui/stddlg/Dialog.h"

namespace nivra {

class TInputLine;
class TDirListBox;

enum : uint16_t {
    cdNormal = 0x0000,
    cdNoLoadDir = 0x0001,
    cdHelpButton = 0x0002,
};

class TChDirDialog : public TDialog {
public:
    TChDirDialog(uint16_t aOptions, uint8_t histId, uint16_t helpCommand = cmHelp);

    void HandleEvent(TEvent& event) override;
    bool Valid(uint16_t command) override;

    // Shows `dir` in the name line and the tree.
    void SetUpDialog(const std::string& dir);
    virtual void ShowInvalidDirectory(const std::string& dir);

    TInputLine* dirInput = nullptr;
    TDirListBox* dirList = nullptr;
    std::string startDir;

private:
    void ChangeDir();
    // A shown directory into the name line, in its own letters.
    void ShowInLine(const std::string& dir);
    // The name line's directory as a shown path, against `base`.
    std::string TypedDir(const std::string& base) const;
};

}  // namespace nivra
