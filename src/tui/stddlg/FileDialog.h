#pragma once
// TFileDialog: the standard file-open dialog. A name line with its label
// and history, the file list in two columns with a scroll bar and its
// label, buttons down the right side by option bits (Cancel always), and
// the information pane. The dialog's data is the name line's text.
//
// Closing by any command but Cancel and Clear checks the name, expanded
// against the listed directory: a mask changes directory and mask (the
// directory must exist, else "Invalid directory"); a directory is entered;
// otherwise the name must be a valid file name ("Invalid filename") and
// the file must exist ("File not found: %s"). Each failure leaves the
// dialog open; errors are shown in error boxes with an OK button. A double
// click on an entry acts as OK.
//
// Hooks for the program's own dialog: the file list (passed in through
// the setup: its reading, order and drawing), the name line (what it
// takes from a focused entry), the information pane (how an entry is
// described), ValidName (which names the file system takes), CheckFile
// (more conditions on the chosen file), ShowError (where the complaints
// go, with which text).

#include <cstdint>
#include <memory>
#include <string>

#include "platform/CodePages.h"
#include "tui/core/Commands.h"
#include "tui/stddlg/Dialog.h"

namespace nivra {

class TFileInputLine;
class TFileList;
class TFileInfoPane;
class TScrollBar;

enum : uint16_t {
    fdOKButton = 0x0001,
    fdOpenButton = 0x0002,
    fdReplaceButton = 0x0004,
    fdClearButton = 0x0008,
    fdHelpButton = 0x0010,
    fdNoLoadDir = 0x0100,  // do not read the directory at start
};

// What the dialog complains about (ShowError).
enum class TFileError { InvalidDirectory, InvalidFileName, FileNotFound };

struct TFileDialogSetup {
    int height = 19;                           // rows of the dialog
    uint16_t helpCommand = cmHelp;             // what the Help button sends
    std::unique_ptr<TFileList> fileList;       // null: the standard list
    std::unique_ptr<TFileInputLine> nameLine;  // null: the standard name line
    std::unique_ptr<TFileInfoPane> infoPane;   // null: the standard pane
};

class TFileDialog : public TDialog {
public:
    // `aWildCard` is the starting name: a mask ("*.lst", "/lists/*.*"), a
    // directory or a file name, relative to the current directory, as the
    // file system names it.
    TFileDialog(const std::string& aWildCard, std::string aTitle, const std::string& inputName,
                uint16_t aOptions, uint8_t histId, TFileDialogSetup setup = {});
    ~TFileDialog() override;

    void HandleEvent(TEvent& event) override;
    bool Valid(uint16_t command) override;

    // The name line expanded to a full path, as the file system names it
    // (the dialog itself shows and checks names in code page 866:
    // FileNames.h).
    std::string GetFileName() const;
    // The same as shown: what the error boxes name.
    std::string GetShownName() const;
    // That name as cells: the directory (which exists by the time a box
    // names the file) as the file system has it, the typed name with the
    // line's letters cp866 lacks.
    TShownText GetShownNameText() const;
    // A shown path for an error box: the name line's cells when it is the
    // line's name, else as it stands.
    TShownText ShownText(const std::string& path) const;
    // Lists `dir` through `mask` and remembers both.
    void ReadDirectory(const std::string& dir, const std::string& mask);
    // Directory and mask as one path, as the information pane shows them.
    std::string ListedPath() const;

    // `path` and `name` are shown names; look at the disk through
    // FileNames.h or RealFileName.
    // Whether `path` (full, not a mask, no directory) may name a file: by
    // default no DOS-reserved character in it and its directory exists.
    virtual bool ValidName(const std::string& path) const;
    virtual bool CheckFile(const std::string& path);
    virtual void ShowError(TFileError error, const TShownText& name);

    std::string directory;  // absolute, no trailing "/" (but "/")
    std::string wildCard;
    TFileInputLine* fileName = nullptr;
    TFileList* fileList = nullptr;
    TFileInfoPane* infoPane = nullptr;

private:
    void InsertButtons(uint16_t aOptions, uint16_t helpCommand);
    void TakeStartingName(const std::string& start);
    bool AcceptName(const std::string& path);
};

}  // namespace nivra
