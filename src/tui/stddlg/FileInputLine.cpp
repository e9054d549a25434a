/*
 * Mirrors the file list's focused entry into the input line, using the owner dialog's wildcard as
 * the mask, or "*" when the owner is no TFileDialog. A broadcast is ignored while the line is
 * selected, so typing is not overwritten.
 */
#include "tui/stddlg/FileInputLine.h"

#include "tui/core/Commands.h"
#include "tui/stddlg/FileDialog.h"
#include "tui/stddlg/FileNames.h"

namespace nivra {

TFileInputLine::TFileInputLine(const TRect& bounds, int aMaxLen) : TInputLine(bounds, aMaxLen) {
    eventMask |= evBroadcast;
    TakeWide(true);
}

void TFileInputLine::HandleEvent(TEvent& event) {
    TInputLine::HandleEvent(event);
    if (event.what != evBroadcast || event.message.command != cmFileFocused || GetState(sfSelected)) return;
    const auto* r = static_cast<const TDirEntry*>(event.message.infoPtr);
    if (r == nullptr) return;
    const auto* dialog = dynamic_cast<const TFileDialog*>(owner);
    SetText(TextFor(*r, dialog != nullptr ? dialog->wildCard : std::string("*")), WideFor(*r));
}

std::string TFileInputLine::TextFor(const TDirEntry& entry, const std::string& mask) const {
    return entry.IsDirectory() ? entry.name + "/" + mask : entry.name;
}

}  // namespace nivra
