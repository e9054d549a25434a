// How a list line becomes a row: tab stops, colours by type and column,
// focus, the inactive colour and the markers.

#include <gtest/gtest.h>

#include <string>

#include "filelist/LineRec.h"
#include "viewer/RowFormat.h"

namespace nivra {
namespace {

std::string Chars(const std::vector<TRowCell>& cells) {
    std::string s;
    for (const TRowCell& c : cells) s.push_back(static_cast<char>(c.ch));
    return s;
}

// One digit per cell: the colour number in hex.
std::string Colors(const std::vector<TRowCell>& cells) {
    static const char* digits = "0123456789ABCDEF";
    std::string s;
    for (const TRowCell& c : cells) s.push_back(digits[c.color & 0x0F]);
    return s;
}

TEST(ViewerRowFormat, ExpandsTabsToEveryEighthColumn) {
    const struct {
        std::string raw;
        std::string expanded;
    } cases[] = {
        {"A\tB", "A       B"},
        {"\tX", "        X"},
        {"1234567\tX", "1234567 X"},
        {"12345678\tX", "12345678        X"},  // a tab on a stop still gives a full step
        {"\t\t", std::string(16, ' ')},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(ExpandTabs(c.raw), c.expanded);
    }
    // 251 characters of tabs expand far beyond a line: the text is cut.
    EXPECT_EQ(ExpandTabs(std::string(251, '\t')).size(), 255u);
    EXPECT_EQ(ExpandTabs(std::string(300, 'x')).size(), 255u);
}

TEST(ViewerRowFormat, FileEntryColouredByColumnOfTheExpandedText) {
    // "FILE.ZIP 1234 01-01-98 text": size at 10, date at 15, description at 24.
    const TRowLine entry{ltFileEntry, 10, 15, 24};
    TRowRequest req;
    req.line = &entry;
    req.expanded = "FILE.ZIP 1234 01-01-98 text";
    req.width = 30;
    const auto cells = FormatRow(req);
    EXPECT_EQ(Chars(cells), "FILE.ZIP 1234 01-01-98 text   ");
    EXPECT_EQ(Colors(cells), "555555555666667777777771111111");

    // Scrolled 9 columns: the first cell is position 10, the size.
    req.hOffset = 9;
    EXPECT_EQ(Colors(FormatRow(req)).substr(0, 6), "666667");
}

TEST(ViewerRowFormat, ColourByTypeAndFlagsFirstMatchWins) {
    const struct {
        uint8_t typeFlags;
        uint8_t color;
        bool isNew = false;
        bool isReceived = false;
    } cases[] = {
        {ltFileEntry | lfTagged, vcTagged},
        // Received: requested once, and it came; tagged again wins.
        {ltFileEntry | lfRequested, vcReceived, false, true},
        {ltFileEntry, vcReceived, true, true},
        {ltFileEntry | lfTagged, vcTagged, false, true},
        {ltFileEntry | lfRequested, vcRequested, true, false},
        {ltFileEntry | lfRequested, vcRequested},
        {ltFileEntry | lfTagged | lfRequested, vcTagged},
        {ltAreaHeader, vcAreaHeader},
        {ltAddressLine, vcAddressLine},
        {ltOther, vcNormal},
        {ltAreaHeader | 0x40, vcAreaHeader},
        {ltFileEntry | 0x40, vcNormal},  // a flag the viewer does not know: no columns
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.typeFlags));
        const TRowLine line{c.typeFlags, 3, 5, 7, c.isNew, c.isReceived};
        EXPECT_EQ(LineColor(line, 1), c.color);
        EXPECT_EQ(LineColor(line, 9), c.color);
    }
}

TEST(ViewerRowFormat, FocusedRowInOneColourTaggedOrNot) {
    TRowLine line{ltFileEntry, 3, 5, 7};
    TRowRequest req;
    req.line = &line;
    req.expanded = "AB 1 2 desc";
    req.width = 14;
    req.focused = true;
    EXPECT_EQ(Colors(FormatRow(req)), std::string(14, '2'));
    line.typeFlags |= lfTagged;
    EXPECT_EQ(Colors(FormatRow(req)), std::string(14, '4'));
    line.typeFlags = ltFileEntry | lfRequested;
    EXPECT_EQ(Colors(FormatRow(req)), std::string(14, '2'));
}

TEST(ViewerRowFormat, InactiveWindowAndRowsPastTheEndUseColourEight) {
    const TRowLine header{ltAreaHeader};
    TRowRequest req;
    req.line = &header;
    req.expanded = "== Area ==";
    req.width = 12;
    req.active = false;
    EXPECT_EQ(Colors(FormatRow(req)), std::string(12, '8'));
    req.focused = true;
    EXPECT_EQ(Colors(FormatRow(req)), std::string(12, '8'));

    TRowRequest past;
    past.width = 5;
    const auto cells = FormatRow(past);
    EXPECT_EQ(Chars(cells), "     ");
    EXPECT_EQ(Colors(cells), "88888");
}

TEST(ViewerRowFormat, MarkersTakeTheEndCellsAndTagMarkTheFirst) {
    TRowLine line{ltOther};
    TRowRequest req;
    req.line = &line;
    req.expanded = "abcdefgh";
    req.width = 6;
    req.markers = true;
    req.markLeft = '>';
    req.markRight = '<';
    EXPECT_EQ(Chars(FormatRow(req)), ">abcd<");

    line.typeFlags = ltFileEntry | lfTagged;
    EXPECT_EQ(FormatRow(req).front().ch, kTagMark);

    // Past the end: the given (unfocused) markers, never the tag mark.
    TRowRequest past = req;
    past.line = nullptr;
    past.markLeft = past.markRight = ' ';
    EXPECT_EQ(Chars(FormatRow(past)), "      ");

    // Without markers the text starts in column 0.
    req.markers = false;
    EXPECT_EQ(Chars(FormatRow(req)), "abcdef");
}

TEST(ViewerRowFormat, BinaryBytesAndNarrowViewsAreSafe) {
    const TRowLine line{ltOther};
    std::string binary;
    for (int i = 0; i < 256; ++i) binary.push_back(static_cast<char>(i));
    TRowRequest req;
    req.line = &line;
    req.expanded = binary;
    req.width = 1;
    req.hOffset = 250;
    EXPECT_EQ(FormatRow(req).size(), 1u);
    req.width = 0;
    EXPECT_TRUE(FormatRow(req).empty());
    req.width = 3;
    req.markers = true;
    EXPECT_EQ(FormatRow(req).size(), 3u);
}

}  // namespace
}  // namespace nivra
