#pragma once
// TFileInputLine: the name line of a file dialog. While it does not have
// the focus it follows the file list: a focused directory shows as its
// name, "/" and the dialog's mask, a file as its name.

#include <string>

#include "tui/controls/InputLine.h"
#include "tui/stddlg/FileNames.h"

namespace nivra {

class TFileInputLine : public TInputLine {
public:
    TFileInputLine(const TRect& bounds, int aMaxLen);

    void HandleEvent(TEvent& event) override;
    // What the line shows for a focused entry, given the dialog's mask.
    virtual std::string TextFor(const TDirEntry& entry, const std::string& mask) const;
    // The characters cp866 lacks in that text (by default the entry's own,
    // which leads it).
    virtual std::vector<std::pair<int, char32_t>> WideFor(const TDirEntry& entry) const { return entry.wide; }
};

}  // namespace nivra
