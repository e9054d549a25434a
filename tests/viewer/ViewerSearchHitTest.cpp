// A search hit outside the columns on view: the viewer scrolls sideways
// until the hit shows and puts the block cursor on its first character.

#include <gtest/gtest.h>

#include <string>

#include "ViewerHarness.h"
#include "platform/Profile.h"
#include "support/GoldenScreen.h"
#include "tui/core/Markers.h"
#include "tui/views/ScrollBar.h"

namespace nivra::test {
namespace {

TEST(ViewerSearchHit, ScrollsSidewaysToShowTheHitUnderTheCursor) {
    ScopedBuildProfile profile{BuildKind::Dos};
    const std::string far(150, 'x');
    const std::string list =
        "Focus rests here\n"
        "LONG.ZIP 100 01-01-98 " +
        far +
        "NEEDLE and more text after it\n"
        "START.ZIP 100 01-01-98 short\n";
    const int needle = 22 + 150 + 1;  // 1-based raw position
    const struct {
        const char* what;
        bool markers;
        int scrolledTo;  // horizontal scroll before the hit
        TSearchHit hit;
        char under;  // the character the cursor must be on
    } cases[] = {
        {"past the right edge", false, 0, {needle, 1}, 'N'},
        {"past the right edge, markers on", true, 0, {needle, 1}, 'N'},
        {"left of the view", false, 120, {1, 2}, 'S'},
        {"left of the view, markers on", true, 120, {1, 2}, 'S'},
        {"already on view stays put", false, 0, {11, 2}, '1'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ViewerHarness h;
        TFileWindow* w = h.Open("LONG.TXT", list);
        ASSERT_NE(w, nullptr);
        TFileListViewer* v = w->Viewer();
        ASSERT_NE(v->hScrollBar, nullptr);
        ShowMarkers = c.markers;
        v->hScrollBar->SetValue(c.scrolledTo);
        v->ShowSearchHit(c.hit);
        h.Show();
        EXPECT_EQ(v->Focused, c.hit.line);
        const int lead = c.markers ? 1 : 0;
        EXPECT_GE(v->cursor.x, lead);
        EXPECT_LT(v->cursor.x, v->size.x - lead);  // never on a marker cell
        const TPoint at = v->MakeGlobal(v->cursor);
        EXPECT_EQ(h.term->Cell(at.x, at.y).ch, static_cast<uint8_t>(c.under)) << ScreenDump(*h.term);
        if (c.scrolledTo == 0 && c.hit.column < 20) {
            EXPECT_EQ(v->hScrollBar->value, 0);
        }
    }
}

}  // namespace
}  // namespace nivra::test
