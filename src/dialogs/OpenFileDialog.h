#pragma once
// The program's file-open dialog: the standard one as high as the desktop
// less four rows (19 rows on a 23-row desktop), with the quick-directory
// file list (TQuickFileList), a name line that knows the quick
// directories, "Help" sending cmContextHelp, texts from the message table,
// and a chosen file that must exist and must not be empty.
//
// Names in the dialog are shown names (platform/FileNameText.h):
// GetFileName hands out the real one. A name is valid when the file
// system could hold it: any bytes but NUL, each component at most 255
// bytes, in a directory that exists.
//
//   TOpenFileDialog d(DefaultDir, "Open a File", "~N~ame", fdOpenButton, 100);
//   if (deskTop->ExecView(&d) != cmCancel) open(d.GetFileName());

#include <cstdint>
#include <string>

#include "tui/stddlg/FileDialog.h"
#include "tui/stddlg/FileInfoPane.h"
#include "tui/stddlg/FileInputLine.h"

namespace nivra {

// The name line: a focused directory or drive gives its name, "/" and the
// dialog's mask, a quick directory its path and the mask, a file its name.
class TQuickNameLine : public TFileInputLine {
public:
    TQuickNameLine();
    std::string TextFor(const TDirEntry& entry, const std::string& mask) const override;
    std::vector<std::pair<int, char32_t>> WideFor(const TDirEntry& entry) const override;
};

// The information pane: the focused entry's name (shortened to what the
// row leaves), its size or "Directory", date and time, all within the
// row; quick directories and the root are described by their path, since
// they have no size or time of their own.
class TQuickInfoPane : public TFileInfoPane {
public:
    TQuickInfoPane();
    void Draw() override;
    // The entry's text for a row of `width` cells.
    static std::string Describe(const TDirEntry& e, int width);
};

class TOpenFileDialog : public TFileDialog {
public:
    // The rows of the dialog on a desktop of `desktopRows` (at least 12, so
    // that the controls still fit on a very small screen).
    static int HeightFor(int desktopRows);

    // The desktop's height is taken from the running program's desktop
    // (19 rows without one). `start` is at most 255 characters.
    TOpenFileDialog(const std::string& start, std::string aTitle, const std::string& inputName,
                    uint16_t aOptions, uint8_t histId);

    bool ValidName(const std::string& path) const override;
    bool CheckFile(const std::string& path) override;
    void ShowError(TFileError error, const TShownText& name) override;
    // "File is empty": message 4.
    virtual void ShowEmptyFile(const std::string& name);
};

}  // namespace nivra
