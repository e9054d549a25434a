#pragma once
// One line of cells built before it is written to the screen with
// TView::WriteLine / WriteBuf. Every Move* clips at the buffer's width; an
// attribute of 0 keeps the attribute already in the cell and a character
// of 0 keeps the character, so text and colours can be laid separately.

#include <cstdint>
#include <string_view>
#include <vector>

#include "tui/term/Terminal.h"

namespace nivra {

constexpr int kMaxViewWidth = 512;

class TDrawBuffer {
public:
    explicit TDrawBuffer(int width = kMaxViewWidth);

    // `count` copies of ch in attr from indent.
    void MoveChar(int indent, uint8_t ch, uint8_t attr, int count);
    // The text in attr; returns the number of cells written.
    int MoveStr(int indent, std::string_view str, uint8_t attr);
    // Text with `~` toggling between the low byte of attrs (normal) and the
    // high byte (highlight); the tildes take no cells. Returns cells written.
    int MoveCStr(int indent, std::string_view str, uint16_t attrs);
    // `count` characters of src (fewer when src is shorter) in attr.
    void MoveBuf(int indent, std::string_view src, uint8_t attr, int count);
    void PutAttribute(int indent, uint8_t attr);
    void PutChar(int indent, uint8_t ch);
    // A character code page 866 lacks, over the stand-in already in the
    // cell; any later character written there replaces both.
    void PutWide(int indent, char32_t cp);

    int Width() const { return int(cells_.size()); }
    const TScreenCell* Data() const { return cells_.data(); }
    const TScreenCell& operator[](int i) const { return cells_[size_t(i)]; }

private:
    void Put(int at, uint8_t ch, uint8_t attr);
    std::vector<TScreenCell> cells_;
};

// Length of a `~`-marked text without its tildes.
int CStrLen(std::string_view str);
// The upper-cased first highlighted character of a `~`-marked text, 0 when
// it has none.
char HotKey(std::string_view str);

}  // namespace nivra
