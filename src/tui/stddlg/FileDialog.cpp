#include "tui/stddlg/FileDialog.h"

#include <filesystem>
#include <system_error>

#include "platform/FileNameText.h"
#include "tui/controls/Button.h"
#include "tui/controls/History.h"
#include "tui/controls/Label.h"
#include "tui/stddlg/FileInfoPane.h"
#include "tui/stddlg/FileInputLine.h"
#include "tui/stddlg/FileList.h"
#include "tui/stddlg/MsgBox.h"
#include "tui/views/ScrollBar.h"

namespace nivra {

namespace {

constexpr int kDialogWidth = 49;

struct ButtonSpec {
    // The fd bit that asks for this button; 0 puts it in every dialog.
    uint16_t option;
    const char* title;
    uint16_t command;
    uint8_t flags;
};

// Down the right side, three rows apart, in this order.
constexpr ButtonSpec kButtons[] = {
    {fdOpenButton, "~O~pen", cmFileOpen, bfDefault},
    {fdOKButton, "O~K~", cmFileOpen, bfNormal},
    {fdReplaceButton, "~R~eplace", cmFileReplace, bfNormal},
    {fdClearButton, "~C~lear", cmFileClear, bfNormal},
    {0, "Cancel", cmCancel, bfNormal},
    {fdHelpButton, "Help", cmHelp, bfNormal},
};

std::string CurrentDir() {
    std::error_code ec;
    const std::string cwd = std::filesystem::current_path(ec).string();
    return ec ? std::string("/") : ShownFileName(cwd);
}

}  // namespace

// Parts from the setup are moved in and given the dialog's own bounds by Locate, so the bounds
// they were built with don't matter. The rows follow the height: with 19, the list covers rows 6
// to 15 and the pane row 17.
TFileDialog::TFileDialog(const std::string& aWildCard, std::string aTitle, const std::string& inputName,
                         uint16_t aOptions, uint8_t histId, TFileDialogSetup setup)
    : TDialog(TRect(0, 0, kDialogWidth, setup.height), std::move(aTitle)),
      directory(CurrentDir()),
      wildCard("*") {
    options |= ofCentered;
    const int h = size.y;
    std::unique_ptr<TFileInputLine> line = std::move(setup.nameLine);
    if (line == nullptr) line = std::make_unique<TFileInputLine>(TRect(3, 3, 31, 4), 255);
    line->Locate(TRect(3, 3, 31, 4));
    fileName = Insert(std::move(line));
    Insert(std::make_unique<TLabel>(TRect(2, 2, 3 + CStrLen(inputName), 3), inputName, fileName));
    Insert(std::make_unique<THistory>(TRect(31, 3, 34, 4), fileName, histId));
    auto* bar = Insert(std::make_unique<TScrollBar>(TRect(34, 6, 35, h - 3)));
    std::unique_ptr<TFileList> list = std::move(setup.fileList);
    if (list == nullptr) list = std::make_unique<TFileList>(TRect(3, 6, 34, h - 3), bar);
    list->Locate(TRect(3, 6, 34, h - 3));
    // The scroll bar is created here, so a list supplied by the caller can't have been built with
    // it and is linked now.
    list->vScrollBar = bar;
    fileList = Insert(std::move(list));
    Insert(std::make_unique<TLabel>(TRect(2, 5, 8, 6), "~F~iles", fileList));
    InsertButtons(aOptions, setup.helpCommand);
    std::unique_ptr<TFileInfoPane> pane = std::move(setup.infoPane);
    if (pane == nullptr) pane = std::make_unique<TFileInfoPane>(TRect(1, h - 2, size.x - 1, h - 1));
    pane->Locate(TRect(1, h - 2, size.x - 1, h - 1));
    infoPane = Insert(std::move(pane));
    fileName->Select();
    // Reading comes last because it uses both fileList and infoPane, which must already be
    // inserted.
    if (!(aOptions & fdNoLoadDir)) TakeStartingName(aWildCard);
}

TFileDialog::~TFileDialog() = default;

// y moves on only after a button is inserted, so options left out leave no gap: Open and Help
// alone give Open at row 3, Cancel at 6 and Help at 9.
void TFileDialog::InsertButtons(uint16_t aOptions, uint16_t helpCommand) {
    int y = 3;
    for (const ButtonSpec& b : kButtons) {
        if (b.option != 0 && !(aOptions & b.option)) continue;
        const uint16_t command = b.option == fdHelpButton ? helpCommand : b.command;
        Insert(std::make_unique<TButton>(TRect(35, y, 46, y + 2), b.title, command, b.flags));
        y += 3;
    }
}

void TFileDialog::TakeStartingName(const std::string& start) {
    const std::string path = ExpandPath(start.empty() ? std::string("*") : ShownFileName(start), directory);
    if (IsShownDirectory(path)) {
        ReadDirectory(path, wildCard);
    } else if (HasWildcards(NameOf(path))) {
        ReadDirectory(ExpandPath(DirOf(path), "/"), NameOf(path));
    } else {
        ReadDirectory(ExpandPath(DirOf(path), "/"), wildCard);
        fileName->SetText(NameOf(path));
        return;
    }
    fileName->SetText(wildCard);
}

void TFileDialog::ReadDirectory(const std::string& dir, const std::string& mask) {
    directory = dir;
    wildCard = mask;
    fileList->ReadDirectory(directory, wildCard);
    // An empty list focuses nothing and so sends no broadcast; without this the pane would go on
    // describing an entry of the previous directory.
    if (fileList->Range == 0) infoPane->hasEntry = infoPane->noRecord = false;
    DrawView();
}

std::string TFileDialog::ListedPath() const {
    return directory == "/" ? "/" + wildCard : directory + "/" + wildCard;
}

std::string TFileDialog::GetShownName() const {
    return ExpandPath(ShownFileNameOfCells(fileName->Text(), fileName->Wide()), directory);
}

TShownText TFileDialog::GetShownNameText() const {
    const std::string shown = GetShownName();
    TShownText out;
    ShowFileName(RealFileName(DirOf(shown)), out);
    const std::string& typed = fileName->Text();
    const std::size_t slash = typed.rfind('/');
    const int from = slash == std::string::npos ? 0 : static_cast<int>(slash) + 1;
    if (!out.cells.empty() && out.cells.back() != '/') out.cells += '/';
    const int at = static_cast<int>(out.cells.size());
    out.cells.append(typed, static_cast<std::size_t>(from));
    for (const auto& [cell, cp] : fileName->Wide())
        if (cell >= from) out.wide.emplace_back(at + cell - from, cp);
    return out;
}

TShownText TFileDialog::ShownText(const std::string& path) const {
    return path == GetShownName() ? GetShownNameText() : TShownText{path, {}};
}

std::string TFileDialog::GetFileName() const { return RealFileName(GetShownName()); }

void TFileDialog::HandleEvent(TEvent& event) {
    // TDialog deals with cmOK and cmCancel; the file commands it doesn't know are ended below.
    TDialog::HandleEvent(event);
    if (event.what == evCommand) {
        switch (event.message.command) {
            case cmFileOpen:
            case cmFileReplace:
            case cmFileClear:
                EndModal(event.message.command);
                ClearEvent(event);
                break;
            default:
                break;
        }
    } else if (event.what == evBroadcast && event.message.command == cmFileDoubleClicked) {
        ClearEvent(event);
        // A double click therefore ends the dialog with cmOK, not cmFileOpen, and callers have to
        // accept both.
        PutEvent(TEvent::Command(cmOK));
    }
}

bool TFileDialog::CheckFile(const std::string& path) {
    if (IsRegularFile(path)) return true;
    ShowError(TFileError::FileNotFound, ShownText(path));
    return false;
}

void TFileDialog::ShowError(TFileError error, const TShownText& name) {
    switch (error) {
        case TFileError::InvalidDirectory:
            MessageBox("Invalid directory", mfError | mfOKButton);
            break;
        case TFileError::InvalidFileName:
            MessageBox("Invalid filename", mfError | mfOKButton);
            break;
        case TFileError::FileNotFound:
            MessageBox("File not found: %s", {TFormatArg(name)}, mfError | mfOKButton);
            break;
    }
}

bool TFileDialog::ValidName(const std::string& path) const {
    return ValidFileName(NameOf(path)) && ValidFileName(DirOf(path)) &&
           IsShownDirectory(ExpandPath(DirOf(path), "/"));
}

bool TFileDialog::AcceptName(const std::string& path) {
    const std::string name = NameOf(path);
    if (HasWildcards(name)) {
        const std::string dir = ExpandPath(DirOf(path), "/");
        if (!IsShownDirectory(dir)) {
            ShowError(TFileError::InvalidDirectory, ShownText(dir));
            return false;
        }
        ReadDirectory(dir, name);
        fileName->SetText(name);
        return false;
    }
    if (IsShownDirectory(path)) {
        ReadDirectory(path, wildCard);
        fileName->SetText(wildCard);
        return false;
    }
    if (!ValidName(path)) {
        ShowError(TFileError::InvalidFileName, ShownText(path));
        return false;
    }
    return CheckFile(path);
}

bool TFileDialog::Valid(uint16_t command) {
    // These commands don't use the name, so they close or check the dialog whatever the line
    // holds, as far as TDialog::Valid agrees.
    if (command == cmValid || command == cmCancel || command == cmFileClear) return TDialog::Valid(command);
    if (!TDialog::Valid(command)) return false;
    if (AcceptName(GetShownName())) return true;
    // Reached after a relisting as well as after an error, so the user can type the next name at
    // once.
    fileName->Select();
    return false;
}

}  // namespace nivra
