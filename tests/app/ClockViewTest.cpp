/*
 * Checks where the clock sits in the top row, how its text follows the time, and that the build
 * profile decides whether the application has one. The clock asks a callable for the time, so the
 * first test moves time by changing a variable and calling Update.
 */
#include "gadgets/ClockView.h"

#include <gtest/gtest.h>

#include "AppFixture.h"
#include "platform/Profile.h"

namespace nivra::apptest {
namespace {

TEST(ClockViewTest, PlaceAndTicks) {
    const TRect r = TClockView::PlaceFor(80);
    // The right edge is exclusive: 80 - 27 = 53 and 80 - 13 = 67 give 14 columns. At 132 columns
    // the same distances give 105 and 119.
    EXPECT_EQ(r, TRect(53, 0, 67, 1));  // columns 53 to 66
    EXPECT_EQ(TClockView::PlaceFor(132), TRect(105, 0, 119, 1));

    std::time_t now = 0;
    std::tm parts{};
    parts.tm_year = 126;
    parts.tm_mon = 11;
    parts.tm_mday = 20;
    parts.tm_hour = 21;
    parts.tm_min = 5;
    parts.tm_sec = 9;
    // mktime takes the parts as local time, so the expected text does not depend on the machine's
    // time zone.
    now = std::mktime(&parts);
    TClockView clock(r, [&] { return now; });
    EXPECT_EQ(clock.Shown(), "21:05:09");
    now += 1;
    clock.Update();
    EXPECT_EQ(clock.Shown(), "21:05:10");
}

TEST_F(AppFixture, ClockOnlyInTheDosBuild) {
    {
        ScopedBuildProfile dos(BuildKind::Dos);
        TNivraApp& app = Start();
        ASSERT_NE(app.Clock(), nullptr);
        EXPECT_EQ(app.Clock()->GetBounds(), TRect(53, 0, 67, 1));
        app.Flush();
        const std::string shown = term_->Text(53, 0, 14);
        // The eight characters of the time stand in the middle of the 14 columns, three in from
        // either side, which puts the first colon at 3 + 2 = 5.
        EXPECT_EQ(shown.substr(3, 8), app.Clock()->Shown()) << shown;
        EXPECT_EQ(shown[5], ':');
        // Start assigns to app_, which would build the second application before destroying the
        // first; this ends the first while its own profile still holds.
        app_.reset();
    }
    ScopedBuildProfile os2(BuildKind::Os2);
    EXPECT_EQ(Start().Clock(), nullptr);
}

// A terminal narrower than the clock clamps it; once the terminal is wide
// again the clock is back in its place, whole.
TEST_F(AppFixture, ClockComesBackWholeAfterATinyTerminal) {
    ScopedBuildProfile dos(BuildKind::Dos);
    TNivraApp& app = Start();
    ASSERT_NE(app.Clock(), nullptr);
    for (int narrow : {13, 10, 3}) {
        SCOPED_TRACE(narrow);
        // Both resizes are queued before Run, which returns once the input is used up. Each width
        // is below the clock's 14 columns.
        term_->PushResize(narrow, 25);
        term_->PushResize(80, 25);
        app.Run();
        app.Flush();
        EXPECT_EQ(app.Clock()->GetBounds(), TClockView::PlaceFor(80));
        const std::string shown = term_->Text(53, 0, 14);
        EXPECT_EQ(shown.substr(3, 8), app.Clock()->Shown()) << shown;
    }
}

}  // namespace
}  // namespace nivra::apptest
