/*
 * Turns one list line into a row of characters with colours. FormatRow takes text with its tabs
 * already expanded, picks each character by the horizontal offset and asks LineColor for its
 * colour, unless focus or an inactive window decides it. Text positions and column starts count
 * from 1.
 */
#include "viewer/RowFormat.h"

#include "filelist/LineRec.h"

namespace nivra {

namespace {

constexpr std::size_t kMaxExpanded = 255;

uint8_t FocusColor(const TRowLine& line) {
    return (line.typeFlags & lfTagged) ? uint8_t{vcFocusedTagged} : uint8_t{vcFocused};
}

}  // namespace

std::string ExpandTabs(std::string_view raw) {
    std::string out;
    out.reserve(raw.size() + 16);
    for (char c : raw) {
        if (out.size() >= kMaxExpanded) break;
        if (c == '\t') {
            // A tab gives at least one blank, also on a tab stop: from length 3 it fills to 8,
            // from 8 to 16.
            do {
                out.push_back(' ');
            } while (out.size() % 8 != 0);
        } else {
            out.push_back(c);
        }
    }
    // A tab may run past the limit: begun at 250 it fills to 256, and one blank is cut.
    if (out.size() > kMaxExpanded) out.resize(kMaxExpanded);
    return out;
}

TRowLine RowLineOf(uint8_t typeFlags, uint8_t sizeCol, uint8_t dateCol, uint8_t descCol, bool zeroBasedCols) {
    const int shift = zeroBasedCols ? 1 : 0;
    return {typeFlags, sizeCol + shift, dateCol + shift, descCol + shift, false, false};
}

uint8_t LineColor(const TRowLine& line, int pos) {
    if (line.typeFlags & lfTagged) return vcTagged;
    // A received file was requested too: what became of it tells more.
    if (line.isReceived) return vcReceived;
    if (line.typeFlags & lfRequested) return vcRequested;
    if (line.isNew) return vcNew;
    const uint8_t type = line.typeFlags & kLineTypeMask;
    if (type == ltAreaHeader) return vcAreaHeader;
    if (type == ltAddressLine) return vcAddressLine;
    // Tagged and requested lines have returned by now; any other flag bit turns the column colours
    // off.
    if (type != ltFileEntry || (line.typeFlags & ~kLineTypeMask) != 0) return vcNormal;
    // Each column start belongs to its own column: with sizeCol 14, position 13 is still file name
    // and 14 is size.
    if (pos < line.sizeCol) return vcFileName;
    if (pos < line.dateCol) return vcFileSize;
    if (pos < line.descCol) return vcFileDate;
    return vcNormal;
}

std::vector<TRowCell> FormatRow(const TRowRequest& req) {
    std::vector<TRowCell> cells(static_cast<std::size_t>(req.width > 0 ? req.width : 0));
    if (cells.empty()) return cells;
    const int lead = req.markers ? 1 : 0;
    const int textWidth = req.width - lead;
    for (int c = 0; c < textWidth; ++c) {
        TRowCell& cell = cells[static_cast<std::size_t>(lead + c)];
        const int pos = req.hOffset + 1 + c;  // 1-based in the expanded text
        if (req.line && pos <= static_cast<int>(req.expanded.size()))
            cell.ch = static_cast<uint8_t>(req.expanded[static_cast<std::size_t>(pos - 1)]);
        if (!req.line)
            cell.color = vcRequested;
        else if (req.focused)
            cell.color = FocusColor(*req.line);
        else
            cell.color = LineColor(*req.line, pos);
    }
    if (req.markers) {
        const bool tagged = req.line && (req.line->typeFlags & lfTagged);
        cells.front().ch = tagged ? kTagMark : req.markLeft;
        // At width 1 the mark fills the row and there is no cells[1] to take the colour from.
        cells.front().color = req.width > 1 ? cells[1].color : uint8_t{vcRequested};
        // Only the left mark has a cell set aside; this one replaces the last text cell.
        if (req.width > 1) cells.back().ch = req.markRight;
    }
    if (!req.active)
        for (TRowCell& cell : cells) cell.color = vcRequested;
    return cells;
}

}  // namespace nivra
