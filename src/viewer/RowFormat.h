#pragma once
// How one list line becomes one row of the viewer: tab expansion, the colour
// of every cell (as a colour number of the viewer's palette) and the marker
// cells. Kept apart from the view so that the rules can be checked without a
// screen and so that Draw reads nothing but the visible lines.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nivra {

// Viewer colour numbers (entries of TFileListViewer's palette).
enum : uint8_t {
    vcNormal = 1,   // description, other lines
    vcFocused = 2,  // the focused line
    vcTagged = 3,   // a tagged line
    vcFocusedTagged = 4,
    vcFileName = 5,
    vcFileSize = 6,
    vcFileDate = 7,
    vcRequested = 8,  // also rows past the end and the inactive window
    vcAddressLine = 10,
    vcAreaHeader = 11,
    vcNew = 12,       // a file entry new since the board's list before
    vcReceived = 13,  // a file entry whose request was received
};

// Tab stops every 8 columns counted from 0; every tab gives at least one
// space; the result is cut at 255 characters.
std::string ExpandTabs(std::string_view raw);

// What the row needs to know of its line (the store's record fields).
struct TRowLine {
    uint8_t typeFlags = 0;
    int sizeCol = 0;  // 1-based positions in the raw text
    int dateCol = 0;
    int descCol = 0;
    bool isNew = false;       // new in this version of the list (the catalog's marks)
    bool isReceived = false;  // its request was received (the request history)
};

// The row's view of a record's columns. The OS/2 build's records hold
// 0-based columns; read as 1-based they would move every colour one cell
// left, onto the last character of a token that ends the line.
TRowLine RowLineOf(uint8_t typeFlags, uint8_t sizeCol, uint8_t dateCol, uint8_t descCol, bool zeroBasedCols);

// The colour of 1-based position `pos` of a line that is not focused, in
// an active window.
uint8_t LineColor(const TRowLine& line, int pos);

struct TRowCell {
    uint8_t ch = ' ';
    uint8_t color = vcNormal;
    bool operator==(const TRowCell&) const = default;
};

struct TRowRequest {
    const TRowLine* line = nullptr;  // null: a row past the end of the list
    std::string_view expanded;       // the tab-expanded text
    int hOffset = 0;                 // horizontal scroll bar value
    int width = 0;                   // view width
    bool focused = false;
    bool active = true;    // window active: colours by role
    bool markers = false;  // ShowMarkers
    // Marker pair for this row (already picked by focus/selection).
    uint8_t markLeft = ' ';
    uint8_t markRight = ' ';
};

// Character 251 (the check mark) replaces the left marker of a tagged line.
inline constexpr uint8_t kTagMark = 251;

// Builds exactly `width` cells.
std::vector<TRowCell> FormatRow(const TRowRequest& req);

}  // namespace nivra
