/*
 * Fills the open dialog's list: the quick directories first, then what the directory holds, all
 * coloured before NewEntries takes them over.
 */
#include "dialogs/QuickFileList.h"

#include <new>

#include "config/Messages.h"
#include "dialogs/QuickDirs.h"
#include "filelist/Highlight.h"
#include "platform/FileNameText.h"
#include "tui/stddlg/MsgBox.h"

namespace nivra {

namespace {

constexpr std::size_t kStartingRoom = 25;

void AddQuickDirs(std::vector<TDirEntry>& out) {
    const std::vector<TQuickDir>& dirs = QuickDirs();
    for (std::size_t i = 0; i < dirs.size(); ++i) {
        TDirEntry e;
        e.attr = faDirectory | (dirs[i].drive ? faDrive : faQuickDir);
        // The table index goes into time, which is how the name line and the information pane find
        // the path again.
        e.time = static_cast<uint32_t>(i);
        e.name = dirs[i].label;
        e.color = HighShortColor();
        out.push_back(std::move(e));
    }
}

void Colour(TDirEntry& e) {
    // Quick directories normally arrive coloured and keep that colour. It also makes a second pass
    // over the same entries harmless.
    if (e.color != 0) return;
    if (e.IsDirectory()) {
        e.color = HighDirColor();
    } else {
        // The name with its letters cp866 lacks, so that masks ignore their case too.
        const uint8_t c = HighlightColor(ShownFileNameOfCells(e.name, e.wide));
        e.color = c != 0 ? c : kPlainFileColor;
    }
}

}  // namespace

TQuickFileList::TQuickFileList(const TRect& bounds, TScrollBar* aVScrollBar)
    : TDirEntryListBox(bounds, 2, aVScrollBar) {}

bool TQuickFileList::CollectEntries(const std::string& dir, const std::string& mask,
                                    std::vector<TDirEntry>& out) {
    out.reserve(out.size() + kStartingRoom);
    AddQuickDirs(out);
    // The qualifier is needed: inside the class the plain name finds the member function, which
    // takes no output vector.
    const bool ok = nivra::ReadDirectory(dir, mask, out);
    for (TDirEntry& e : out) Colour(e);
    return ok;
}

bool TQuickFileList::ReadDirectory(const std::string& dir, const std::string& mask) {
    std::vector<TDirEntry> made;
    bool ok = false;
    try {
        ok = CollectEntries(dir, mask, made);
    } catch (const std::bad_alloc&) {
        // The exception may have come before CollectEntries reached its colouring loop, so the
        // entries made so far are coloured here.
        for (TDirEntry& e : made) Colour(e);
        MessageBox(Message(1), mfWarning | mfOKButton);
    }
    NewEntries(std::move(made));
    return ok;
}

}  // namespace nivra
