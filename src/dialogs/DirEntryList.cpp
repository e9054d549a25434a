/*
 * Draws and orders a list of directory records laid out in one or more columns. GroupOf sorts each
 * record into a group, and both Less and TextOf build on it, so an entry's place and its look
 * follow the same classification. Draw paints row by row through DrawRow, which takes the full
 * text from TextOf, since scrolling and wide characters need it uncut. PlaceCursor then repeats
 * DrawRow's item arithmetic backwards, so the two must change together.
 */
#include "dialogs/DirEntryList.h"

#include <algorithm>

#include "platform/Cp866Case.h"
#include "tui/core/DrawBuffer.h"
#include "tui/core/Markers.h"
#include "tui/views/ScrollBar.h"

namespace nivra {

namespace {

constexpr uint8_t kVerticalLine = 0xB3;

}  // namespace

TDirEntryListBox::TDirEntryListBox(const TRect& bounds, int aNumCols, TScrollBar* aVScrollBar,
                                   TScrollBar* aHScrollBar)
    : TFileList(bounds, aVScrollBar) {
    numCols = std::max(aNumCols, 1);
    hScrollBar = aHScrollBar;
}

// The order of the tests matters: drives and quick directories carry faDirectory as well, so their
// own bits must be tested before IsDirectory. A quick directory labelled ".." also stays in its
// own group this way.
TDirEntryListBox::Group TDirEntryListBox::GroupOf(const TDirEntry& e) {
    if (e.attr & faDrive) return gDrive;
    if (e.attr & faQuickDir) return gQuickDir;
    if (e.name == "..") return gParent;
    return e.IsDirectory() ? gDirectory : gFile;
}

std::string TDirEntryListBox::TextOf(const TDirEntry& e) {
    switch (GroupOf(e)) {
        case gQuickDir:
        case gFile:
            return e.name;
        case gDrive:
            return "[" + e.name + (!e.name.empty() && e.name.back() == '/' ? "" : "/") + "]";
        case gParent:
        case gDirectory:
            break;
    }
    return e.name + "/";
}

std::string TDirEntryListBox::GetText(int32_t item, int maxLen) const {
    const TDirEntry* e = Entry(item);
    if (e == nullptr) return {};
    std::string s = TextOf(*e);
    // A negative maxLen means no cutting.
    if (maxLen >= 0 && static_cast<int>(s.size()) > maxLen) s.resize(static_cast<std::size_t>(maxLen));
    return s;
}

bool TDirEntryListBox::Less(const TDirEntry& a, const TDirEntry& b) const {
    const Group ga = GroupOf(a), gb = GroupOf(b);
    if (ga != gb) return ga < gb;
    const int c = Cp866CompareNoCase(a.name, b.name);
    // Names equal but for case fall back to their bytes: "README" comes before "readme" because
    // 'R' is 0x52 and 'r' 0x72. Names with the same cells may still differ in the characters kept
    // in wide, which decide last.
    return c != 0 ? c < 0 : a.name != b.name ? a.name < b.name : a.wide < b.wide;
}

void TDirEntryListBox::DrawRow(int row) {
    const bool active = GetState(sfSelected | sfActive);
    const uint8_t normal = MapColor(active ? 1 : 2);
    const uint8_t divider = MapColor(5);
    const int colWidth = ColWidth();
    TDrawBuffer b(std::max(size.x + colWidth, 1));
    for (int j = 0; j < numCols; ++j) {
        // Items run down each column before the next begins: with size.y 10 and TopItem 20, row 3
        // of column 1 is item 1 * 10 + 3 + 20 = 33.
        const int64_t item = int64_t(j) * size.y + row + TopItem;
        const int cur = j * colWidth;
        uint8_t color = normal;
        int marker = 4;
        if (active && item == Focused && Range > 0) {
            color = MapColor(3);
            marker = 0;
        } else if (item < Range && IsSelected(int32_t(item))) {
            color = MapColor(4);
            marker = 2;
        }
        const TDirEntry* e = item < Range ? Entry(int32_t(item)) : nullptr;
        // The row keeps its background, so focus and selection stay visible: row colour 0x30 with
        // record colour 27 (0x1B) gives 0x3B.
        if (e != nullptr && (e->color & 0x0F) != 0) color = uint8_t((color & 0xF0) | (e->color & 0x0F));
        b.MoveChar(cur, ' ', color, colWidth);
        if (e != nullptr) {
            const std::string text = TextOf(*e);
            const std::size_t indent = hScrollBar != nullptr && GroupOf(*e) == gQuickDir
                                           ? std::size_t(std::max(hScrollBar->value, 0))
                                           : 0;
            // Both tests guard the substr: a start past the end would throw, and a negative
            // colWidth - 2 would turn into a huge count.
            if (text.size() > indent && colWidth > 2) {
                b.MoveStr(cur + 1, std::string_view(text).substr(indent, std::size_t(colWidth - 2)), color);
                // Only files and directories carry such characters, from index 0.
                for (const auto& [at, cp] : e->wide)
                    if (at < colWidth - 2) b.PutWide(cur + 1 + at, cp);
            }
            if (ShowMarkers) {
                b.PutChar(cur, SpecialChars[marker]);
                b.PutChar(cur + colWidth - 2, SpecialChars[marker + 1]);
            }
        } else if (row == 0 && j == 0) {
            b.MoveStr(cur + 1, "<empty>", normal);
        }
        // The divider is drawn last, over the blank that ends the column.
        b.MoveChar(cur + colWidth - 1, kVerticalLine, divider, 1);
    }
    WriteLine(0, row, size.x, 1, b);
}

// The focused row's cursor, moved on past the typed search prefix.
void TDirEntryListBox::PlaceCursor() {
    const int64_t onPage = int64_t(Focused) - TopItem;
    // size.y is tested here because the lines below divide by it.
    if (Range == 0 || onPage < 0 || onPage >= int64_t(size.y) * numCols || size.y <= 0) return;
    const int col = static_cast<int>(onPage / size.y);
    const int row = static_cast<int>(onPage % size.y);
    SetCursor(col * ColWidth() + 1 + static_cast<int>(SearchPrefix().size()), row);
}

void TDirEntryListBox::Draw() {
    for (int i = 0; i < size.y; ++i) DrawRow(i);
    if (GetState(sfSelected | sfActive) || !SearchPrefix().empty()) PlaceCursor();
}

// A prefix typed before the list lost the focus would make the next
// letters find nothing.
void TDirEntryListBox::SetState(uint16_t aState, bool enable) {
    TFileList::SetState(aState, enable);
    if ((aState & sfFocused) && enable) ResetSearch();
}

}  // namespace nivra
