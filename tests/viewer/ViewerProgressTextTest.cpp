// The progress window's middle row and where a pop-up menu opens.

#include <gtest/gtest.h>

#include "viewer/ProgressText.h"

namespace nivra {
namespace {

std::string Bar(int filled, int width) {
    return std::string(static_cast<std::size_t>(filled), '\xB2') +
           std::string(static_cast<std::size_t>(width - filled), '\xB0');
}

TEST(ViewerProgressText, BarPercentAndNumbers) {
    const struct {
        uint16_t flags;
        int32_t current;
        int32_t total;
        std::string text;
    } cases[] = {
        {pfBar | pfNumbers, 1, 1000, "   0 " + Bar(0, 40)},
        {pfBar | pfNumbers, 500, 1000, "  50 " + Bar(20, 40)},
        {pfBar | pfNumbers, 1000, 1000, " 100 " + Bar(40, 40)},
        {pfBar | pfNumbers, 5, 0, "   0 " + Bar(0, 40)},  // no total: 0 %
        // An index body larger than the list it was made for: never past
        // 100 % or the bar, never below 0.
        {pfBar | pfNumbers, 3000, 1000, " 100 " + Bar(40, 40)},
        {pfBar | pfNumbers, -5, 1000, "   0 " + Bar(0, 40)},
        {pfBar, 1, 4, Bar(10, 40)},
        {pfNumbers, 3, 7,
         "\x03"
         "3/7"},
        {pfNumbers, 7, 7,
         "\x03"
         "7"},
        // 64-bit percent: a 2 GB list would overflow 32-bit current * 100.
        {pfBar | pfNumbers, 2000000000, 2100000000, "  95 " + Bar(38, 40)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.flags) + " " + std::to_string(c.current) + "/" +
                     std::to_string(c.total));
        EXPECT_EQ(ProgressText(c.flags, c.current, c.total, 40), c.text);
    }
}

TEST(ViewerPopupOrigin, StaysInsideTheDesktop) {
    const TRect desk(0, 1, 80, 24);
    const struct {
        TPoint point;
        TPoint expected;
    } cases[] = {
        {{10, 5}, {10, 5}},                      // fits
        {{75, 5}, {55, 5}},                      // sticks out right: opens to the left
        {{10, 20}, {10, 12}},                    // sticks out below: opens above
        {{75, 22}, {55, 14}}, {{5, 0}, {5, 1}},  // above the top edge: pushed down
        {{15, 5}, {15, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.point.x) + "," + std::to_string(c.point.y));
        EXPECT_EQ(PopupOrigin({20, 8}, c.point, desk), c.expected);
    }
    // Wider than the desktop: pushed onto the left edge.
    EXPECT_EQ(PopupOrigin({100, 8}, {10, 5}, desk).x, 0);
}

}  // namespace
}  // namespace nivra
