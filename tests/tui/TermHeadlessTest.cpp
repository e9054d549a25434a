// The headless terminal that other tests draw into.

#include <gtest/gtest.h>

#include <vector>

#include "tui/term/HeadlessTerminal.h"

namespace nivra {
namespace {

// Drives HeadlessTerminal through Present and Read and looks at the cells, cursor, size and events
// it gives back. Fill builds a uniform block of cells in row order, which Present copies to the
// top left corner. The input test queues events first and reads them back in the same order.
std::vector<TScreenCell> Fill(int cols, int rows, uint8_t ch, uint8_t attr) {
    return std::vector<TScreenCell>(static_cast<size_t>(cols) * rows, TScreenCell{ch, attr});
}

TEST(HeadlessTerminalTest, PresentClipsToTheTerminalAndReadsBack) {
    HeadlessTerminal t(4, 2);
    auto big = Fill(6, 3, 0xC4, 0x1F);
    big[1] = {0xC9, 0x4E};
    t.Present(big.data(), 6, 3, 2, 1, CursorShape::Block);
    EXPECT_EQ(t.RowText(0), "\xc4\xc9\xc4\xc4");
    EXPECT_EQ(t.RowUtf8(0), "\u2500\u2554\u2500\u2500");
    // The attribute is split into its two hex digits: true gives the low one and false the high
    // one, so 0x4E in column 1 shows as E here and as 4 below.
    EXPECT_EQ(t.RowAttrDigits(0, true), "FEFF");
    EXPECT_EQ(t.RowAttrDigits(0, false), "1411");
    EXPECT_EQ(t.CursorX(), 2);
    EXPECT_EQ(t.Cursor(), CursorShape::Block);

    // A smaller screen leaves the rest as it was.
    auto small = Fill(2, 1, 'x', 0x07);
    t.Present(small.data(), 2, 1, 0, 0, CursorShape::Hidden);
    EXPECT_EQ(t.ScreenText(), (std::vector<std::string>{"xx\xc4\xc4", "\xc4\xc4\xc4\xc4"}));
    EXPECT_TRUE(t.Contains("x\xc4"));
    // Ten cells are asked for from column 3 of a row four wide, so one comes back.
    EXPECT_EQ(t.Text(3, 1, 10), "\xc4");
    EXPECT_EQ(t.PresentCount(), 2);
}

TEST(HeadlessTerminalTest, ScriptedInputNeverBlocksAndResizesOnDelivery) {
    HeadlessTerminal t(80, 25, ColorSupport::Monochrome);
    EXPECT_EQ(t.Colors(), ColorSupport::Monochrome);
    t.PushKey(0x011B);
    t.PushText("a\x8f");  // Latin a with its scan code, Cyrillic П without
    t.PushResize(100, 30);
    t.PushClick(3, 4);
    TermInput in;
    ASSERT_TRUE(t.Read(in, -1));
    EXPECT_EQ(in.keyCode, 0x011B);
    ASSERT_TRUE(t.Read(in, -1));
    EXPECT_EQ(in.keyCode, 0x1E61);
    ASSERT_TRUE(t.Read(in, -1));
    EXPECT_EQ(in.keyCode, 0x008F);
    EXPECT_EQ(t.Columns(), 80);
    ASSERT_TRUE(t.Read(in, -1));
    EXPECT_EQ(in.kind, TermInput::Kind::Resize);
    EXPECT_EQ(t.Columns(), 100);
    EXPECT_EQ(t.Rows(), 30);
    ASSERT_TRUE(t.Read(in, -1));
    EXPECT_EQ(in.mouseAction, TermInput::MouseAction::Down);
    ASSERT_TRUE(t.Read(in, -1));
    EXPECT_EQ(in.mouseAction, TermInput::MouseAction::Up);
    EXPECT_FALSE(t.Read(in, -1));  // empty: at once, even with "forever"
    // A failed read clears the event, so the Up from the read before does not linger.
    EXPECT_EQ(in.kind, TermInput::Kind::None);

    // The first call queues a key, which the same Read then returns; the second adds nothing, so
    // Read gives up.
    int calls = 0;
    t.SetEmptyQueueHook([&] {
        if (++calls == 1) t.PushKey(0x1C0D);
    });
    ASSERT_TRUE(t.Read(in, -1));
    EXPECT_EQ(in.keyCode, 0x1C0D);
    EXPECT_FALSE(t.Read(in, -1));
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace nivra
