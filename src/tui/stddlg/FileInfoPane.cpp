/*
 * Draws the last focused directory entry on the pane's bottom row and, when there is a second row,
 * the owner dialog's listed path on the top one. HandleEvent is the way in: a cmFileFocused
 * broadcast updates the stored record and its two flags, then redraws. Until the first broadcast
 * both flags are false and the bottom row stays blank.
 */
#include "tui/stddlg/FileInfoPane.h"

#include <cstdio>

#include "tui/core/Commands.h"
#include "tui/stddlg/FileDialog.h"

namespace nivra {

namespace {
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
}  // namespace

TFileInfoPane::TFileInfoPane(const TRect& bounds) : TView(bounds) { eventMask |= evBroadcast; }

const TPalette* TFileInfoPane::GetPalette() const {
    static const TPalette palette{dcInfoPane};
    return &palette;
}

std::string TFileInfoPane::Describe(const TDirEntry& r) {
    char size[24];
    if (r.IsDirectory()) {
        std::snprintf(size, sizeof size, "%s", "Directory");
    } else {
        std::snprintf(size, sizeof size, "%lld", static_cast<long long>(r.size));
    }
    const unsigned month = (r.time >> 21) & 0x0F;
    char line[96];
    std::snprintf(line, sizeof line, "%-20.20s %10s  %s %2u, %4u  %02u:%02u", r.name.c_str(), size,
                  month >= 1 && month <= 12 ? kMonths[month - 1] : "???", (r.time >> 16) & 0x1F,
                  ((r.time >> 25) & 0x7F) + 1980, (r.time >> 11) & 0x1F, (r.time >> 5) & 0x3F);
    return line;
}

void TFileInfoPane::Draw() {
    const uint8_t color = MapColor(1);
    TDrawBuffer b;
    for (int y = 0; y < size.y; ++y) {
        b.MoveChar(0, ' ', color, size.x);
        // Tested before the top row, so a pane one row high shows the entry and not the path.
        if (y == size.y - 1) {
            if (hasEntry || noRecord)
                b.MoveStr(1, hasEntry ? Describe(fileBlock) : std::string("! ERROR !"), color);
            if (hasEntry)
                for (const auto& [at, cp] : fileBlock.wide)
                    if (at < 20) b.PutWide(1 + at, cp);
        } else if (y == 0) {
            const auto* dialog = dynamic_cast<const TFileDialog*>(owner);
            if (dialog != nullptr) b.MoveStr(1, dialog->ListedPath(), color);
        }
        WriteLine(0, y, size.x, 1, b);
    }
}

void TFileInfoPane::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.what == evBroadcast && event.message.command == cmFileFocused) {
        const auto* r = static_cast<const TDirEntry*>(event.message.infoPtr);
        hasEntry = r != nullptr;
        noRecord = r == nullptr;
        // Copied because Draw may run long after the broadcast, when the list may have replaced
        // its records.
        if (r != nullptr) fileBlock = *r;
        DrawView();
    }
}

}  // namespace nivra
