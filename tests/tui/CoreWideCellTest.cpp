// Cells that carry a character code page 866 lacks: the draw buffer keeps
// it over its stand-in until anything else is written there, and the
// headless screen reads it back as the terminal would show it.

#include <gtest/gtest.h>

#include "tui/core/DrawBuffer.h"
#include "tui/term/HeadlessTerminal.h"

namespace nivra {
namespace {

TEST(WideCell, StandInBelowAndReplacedByLaterText) {
    TDrawBuffer buf(6);
    buf.MoveStr(0, "Var ok", 0x1F);
    buf.PutWide(1, U'\u00e5');
    EXPECT_EQ(buf[1].ch, 'a');
    EXPECT_EQ(buf[1].wide, U'\u00e5');
    // An attribute alone keeps the character; text replaces it.
    buf.PutAttribute(1, 0x2E);
    EXPECT_EQ(buf[1].wide, U'\u00e5');
    buf.MoveChar(4, 0, 0x30, 2);  // character 0: keep what is there
    EXPECT_EQ(buf[4].ch, 'o');
    buf.PutWide(5, U'\u00f6');
    buf.MoveStr(5, "!", 0);
    EXPECT_EQ(buf[5].wide, char32_t{0});
    EXPECT_EQ(buf[5].ch, '!');

    HeadlessTerminal term(6, 1);
    term.Present(buf.Data(), 6, 1, 0, 0, CursorShape::Hidden);
    EXPECT_EQ(term.RowUtf8(0), "V\u00e5r o!");
    EXPECT_EQ(term.RowText(0), "Var o!");
}

}  // namespace
}  // namespace nivra
