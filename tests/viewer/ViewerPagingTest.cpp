// Moving through a long list reads only what is drawn: the store hands out
// lines on demand, and a page or end jump must never walk the lines it
// skips.

#include <gtest/gtest.h>

#include <string>

#include "ViewerHarness.h"
#include "platform/Profile.h"

namespace nivra::test {
namespace {

TEST(ViewerPaging, AMoveReadsNoMoreLinesThanAreShown) {
    ScopedBuildProfile profile{BuildKind::Os2};
    ViewerHarness h;
    std::string text;
    for (int i = 0; i < 100000; ++i) text += "F" + std::to_string(i) + ".ZIP 1000 01-01-98 file number\n";
    TFileWindow* w = h.Open("BIG.TXT", text);
    ASSERT_NE(w, nullptr);
    TFileListViewer* v = w->Viewer();
    v->IdleSeen = true;
    h.Idle();
    h.Show();
    const uint64_t rows = static_cast<uint64_t>(v->size.y);
    const struct {
        const char* name;
        uint16_t key;
    } moves[] = {
        {"PgDn", kbPgDn},          {"PgDn again", kbPgDn},    {"PgUp", kbPgUp},
        {"Ctrl+PgDn", kbCtrlPgDn}, {"Ctrl+PgUp", kbCtrlPgUp}, {"Down", kbDown},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.name);
        const uint64_t before = v->List->LinesRead();
        h.Key(m.key);
        h.Idle();
        h.Show();
        // The rows drawn, and one more look at the focused line for the
        // status line.
        EXPECT_LE(v->List->LinesRead() - before, rows + 1);
        EXPECT_GT(v->List->LinesRead(), before);
    }
    EXPECT_EQ(v->Focused, 1);
}

}  // namespace
}  // namespace nivra::test
