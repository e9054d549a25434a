/*
 * Hands the standard dialog its help command and replaces its complaint with a numbered text that
 * leaves out the directory name.
 */
#include "dialogs/ChangeDirDialog.h"

#include "config/Commands.h"
#include "config/Messages.h"
#include "tui/stddlg/MsgBox.h"

namespace nivra {

TChangeDirDialog::TChangeDirDialog(uint16_t aOptions, uint8_t histId)
    : TChDirDialog(aOptions, histId, cmContextHelp) {}

void TChangeDirDialog::ShowInvalidDirectory(const std::string&) {
    MessageBox(Message(3), mfError | mfOKButton);
}

}  // namespace nivra
