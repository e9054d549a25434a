// The golden-screen helpers must fail loudly, or every screen test passes.

#include <gtest/gtest.h>

#include "platform/CodePage866.h"
#include "support/GoldenScreen.h"

namespace nivra {
namespace {

TEST(GoldenScreenTest, MatchesRegionAndReportsTheFirstWrongCell) {
    HeadlessTerminal t(10, 3);
    std::vector<TScreenCell> cells(30, TScreenCell{' ', 0x07});
    const std::string row = Utf8ToCp866("╔═ОК═╗");
    for (size_t i = 0; i < row.size(); ++i) cells[10 + 2 + i] = {static_cast<uint8_t>(row[i]), 0x1F};
    t.Present(cells.data(), 10, 3, 0, 0, CursorShape::Hidden);

    EXPECT_TRUE(test::ScreenMatches(t, {"╔═ОК═╗"}, 2, 1));
    EXPECT_TRUE(test::ScreenMatches(t, {"          ", "  ╔═ОК═╗  "}));
    const auto wrong = test::ScreenMatches(t, {"╔═OK═╗"}, 2, 1);  // Latin, not Cyrillic
    ASSERT_FALSE(wrong);
    EXPECT_NE(std::string(wrong.message()).find("^ column 4"), std::string::npos) << wrong.message();
    EXPECT_FALSE(test::ScreenMatches(t, {"╔═ОК═╗"}, 9, 1));  // clipped at the edge: too short

    EXPECT_TRUE(test::AttrsMatch(t, 1, 1, {0x07, 0x1F, 0x1F}));
    EXPECT_FALSE(test::AttrsMatch(t, 1, 2, {0x1E}));
}

}  // namespace
}  // namespace nivra
