#include "tui/stddlg/ChDirDialog.h"

#include <filesystem>
#include <system_error>

#include "platform/FileNameText.h"
#include "tui/controls/Button.h"
#include "tui/controls/History.h"
#include "tui/controls/InputLine.h"
#include "tui/controls/Label.h"
#include "tui/stddlg/DirListBox.h"
#include "tui/stddlg/FileNames.h"
#include "tui/stddlg/MsgBox.h"
#include "tui/views/ScrollBar.h"

namespace nivra {

namespace {

struct Control {
    TRect bounds;
    const char* text;
    uint16_t command;
};

// The buttons' places and commands.
const Control kButtons[] = {
    {TRect(35, 6, 45, 8), "O~K~", cmOK},
    {TRect(35, 9, 45, 11), "~C~hdir", cmChangeDir},
    {TRect(35, 12, 45, 14), "~R~evert", cmRevert},
};
const TRect kHelpButton(35, 15, 45, 17);

// The error_code form keeps an unreadable current directory, such as one that was removed, from
// throwing; the root stands in for it.
std::string CurrentDir() {
    std::error_code ec;
    const std::string cwd = std::filesystem::current_path(ec).string();
    return ec ? std::string("/") : ShownFileName(cwd);
}

}  // namespace

TChDirDialog::TChDirDialog(uint16_t aOptions, uint8_t histId, uint16_t helpCommand)
    : TDialog(TRect(16, 2, 64, 20), "Change Directory"), startDir(CurrentDir()) {
    options |= ofCentered;
    dirInput = Insert(std::make_unique<TInputLine>(TRect(3, 3, 42, 4), 255));
    dirInput->TakeWide(true);
    Insert(std::make_unique<TLabel>(TRect(2, 2, 17, 3), "Directory ~n~ame", dirInput));
    Insert(std::make_unique<THistory>(TRect(42, 3, 45, 4), dirInput, histId));
    auto* bar = Insert(std::make_unique<TScrollBar>(TRect(32, 6, 33, 16)));
    dirList = Insert(std::make_unique<TDirListBox>(TRect(3, 6, 32, 16), bar));
    Insert(std::make_unique<TLabel>(TRect(2, 5, 17, 6), "Directory ~t~ree", dirList));
    for (const Control& c : kButtons) {
        Insert(
            std::make_unique<TButton>(c.bounds, c.text, c.command, c.command == cmOK ? bfDefault : bfNormal));
    }
    if (aOptions & cdHelpButton)
        Insert(std::make_unique<TButton>(kHelpButton, "Help", helpCommand, bfNormal));
    if (!(aOptions & cdNoLoadDir)) SetUpDialog(startDir);
    dirInput->Select();
}

void TChDirDialog::SetUpDialog(const std::string& dir) {
    ShowInLine(dir);
    dirList->NewDirectory(dir);
    DrawView();
}

void TChDirDialog::ShowInLine(const std::string& dir) {
    // The directory exists: its real name gives the letters cp866 lacks.
    TShownText shown;
    ShowFileName(RealFileName(dir), shown);
    dirInput->SetText(shown.cells, shown.wide);
}

std::string TChDirDialog::TypedDir(const std::string& base) const {
    return ExpandPath(ShownFileNameOfCells(dirInput->Text(), dirInput->Wide()), base);
}

void TChDirDialog::ShowInvalidDirectory(const std::string&) {
    MessageBox("Invalid directory", mfError | mfOKButton);
}

void TChDirDialog::ChangeDir() {
    // The name line follows the tree's focus, so it holds the tree's
    // choice too, whichever way Chdir was reached.
    const std::string dir = TypedDir(dirList->dir);
    if (!IsShownDirectory(dir)) {
        ShowInvalidDirectory(dir);
        return;
    }
    SetUpDialog(dir);
}

void TChDirDialog::HandleEvent(TEvent& event) {
    TDialog::HandleEvent(event);
    if (event.what == evBroadcast && event.message.command == cmDirFocused && dirList != nullptr &&
        event.message.infoPtr == dirList) {
        const std::string path = dirList->PathOf(dirList->Focused);
        if (!path.empty()) ShowInLine(path);
        ClearEvent(event);
        return;
    }
    if (event.what != evCommand) return;
    if (event.message.command == cmRevert) {
        SetUpDialog(startDir);
        ClearEvent(event);
    } else if (event.message.command == cmChangeDir) {
        ChangeDir();
        ClearEvent(event);
    }
}

bool TChDirDialog::Valid(uint16_t command) {
    if (command != cmOK) return TDialog::Valid(command);
    const std::string dir = TypedDir(dirList->dir.empty() ? startDir : dirList->dir);
    std::error_code ec;
    if (IsShownDirectory(dir)) std::filesystem::current_path(RealFileName(dir), ec);
    if (!IsShownDirectory(dir) || ec) {
        ShowInvalidDirectory(dir);
        dirInput->Select();
        return false;
    }
    return true;
}

}  // namespace nivra
