// The file window around a viewer: HSCROLLBAR's three forms, numbering,
// the title broadcast, the mouse, and code page 866 text in the cells.

#include <gtest/gtest.h>

#include "ViewerHarness.h"
#include "config/Config.h"
#include "platform/Profile.h"
#include "support/GoldenScreen.h"
#include "tui/views/ScrollBar.h"

namespace nivra::test {
namespace {

class FileWindow : public ::testing::Test {
protected:
    ScopedBuildProfile profile{BuildKind::Dos};
    ViewerHarness h;

    void TearDown() override { LoadConfigText(""); }
    int wideLen = 0;

    // A list whose first line is wider than the window.
    TFileWindow* OpenWide() {
        std::string wide;
        for (int i = 0; i < 12; ++i) wide += "col" + std::to_string(i) + "-------";
        wideLen = static_cast<int>(wide.size());
        return h.Open("WIDE.TXT", wide + "\nsecond line\n");
    }
};

TEST_F(FileWindow, HorizontalBarOnTheFrameHiddenOrNone) {
    const struct {
        const char* config;
        bool bar;
        int barRow;  // window-local row of the bar
    } cases[] = {
        {"", true, 21},                               // no key: under the list
        {"[INTERFACE]\nHSCROLLBAR YES\n", true, 22},  // on the bottom frame line
        {"[INTERFACE]\nHSCROLLBAR no\n", false, 0},
        {"[INTERFACE]\nHSCROLLBAR OFF\n", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.config);
        LoadConfigText(c.config);
        TFileWindow* w = OpenWide();
        ASSERT_NE(w, nullptr);
        TFileListViewer* v = w->Viewer();
        ASSERT_EQ(v->hScrollBar != nullptr, c.bar);
        h.Command(cmScrollRight);
        h.Command(cmScrollRight);
        h.Show();
        if (c.bar) {
            EXPECT_EQ(v->hScrollBar->origin.y, c.barRow);
            EXPECT_EQ(v->hScrollBar->size.x, 10);
            EXPECT_EQ(v->hScrollBar->value, 2);
            EXPECT_TRUE(ScreenMatches(*h.term, {"l0-------col1"}, 1, 2)) << ScreenDump(*h.term);
            // Scrolling stops three columns past the longest line.
            EXPECT_EQ(v->hScrollBar->maxVal, wideLen - 78 + 3);
        } else {
            EXPECT_TRUE(ScreenMatches(*h.term, {"col0-------col1"}, 1, 2)) << ScreenDump(*h.term);
        }
        TProgram::deskTop->Destroy(w);
    }
}

TEST_F(FileWindow, NumbersCountOnAndTitleComesByBroadcast) {
    TFileWindow* a = h.Open("A.TXT", "a\n");
    TFileWindow* b = h.Open("B.TXT", "b\n");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(b->number, a->number + 1);
    TProgram::deskTop->Destroy(b);
    TFileWindow* c = h.Open("C.TXT", "c\n");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->number, a->number + 2);  // never reused

    a->Viewer()->SetWindowTitle({"A.TXT ==> 2:5020/1", {}});
    EXPECT_EQ(a->title, "A.TXT ==> 2:5020/1");
    EXPECT_EQ(c->title, "");
}

TEST_F(FileWindow, TitleShowsTheListNameInItsOwnLetters) {
    // "ÅÄÖ" has no cp866 form; "Файлы" has one. A name written decomposed
    // (letters and combining marks, as macOS tools write them) shows composed.
    const struct {
        std::string stored, shown;
    } cases[] = {
        {"\u00c5\u00c4\u00d6 \u0424\u0430\u0439\u043b\u044b.TXT",
         "\u00c5\u00c4\u00d6 \u0424\u0430\u0439\u043b\u044b.TXT"},
        {"A\u030aA\u0308O\u0308 \u041c\u043e\u0438\u0306.TXT", "\u00c5\u00c4\u00d6 \u041c\u043e\u0439.TXT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        TFileWindow* w = h.Open(c.stored, "a\n");
        ASSERT_NE(w, nullptr);
        h.Idle();
        h.Show();
        bool found = false;
        for (int y = 0; y < 25; ++y) found = found || h.term->RowUtf8(y).find(c.shown) != std::string::npos;
        EXPECT_TRUE(found) << ScreenDump(*h.term);
        TProgram::deskTop->Destroy(w);
    }
}

TEST_F(FileWindow, PressFocusesTheLineUnderTheMouse) {
    TFileWindow* w = h.Open("LIST.TXT", "zero\none\ntwo\nthree\nfour\n");
    ASSERT_NE(w, nullptr);
    // Line 3 is on screen row 2 + 3; release at once.
    h.term->PushMouse(TermInput::MouseAction::Up, 5, 5, 0);
    TEvent press = TEvent::Mouse(evMouseDown, {5, 5});
    h.program->HandleEvent(press);
    EXPECT_EQ(w->Viewer()->Focused, 3);
}

TEST_F(FileWindow, Cp866TextLandsInTheCellsAsIs) {
    // "║ Файлы" and a shade, as a board writes them.
    const std::string line = "\xBA \x94\xA0\xA9\xAB\xEB \xB0\xB1\xB2";
    TFileWindow* w = h.Open("RU.TXT", "first\n" + line + "\n");
    ASSERT_NE(w, nullptr);
    h.Show();
    EXPECT_EQ(h.term->Text(1, 3, static_cast<int>(line.size())), line);
    EXPECT_TRUE(ScreenMatches(*h.term, {"║ Файлы ░▒▓"}, 1, 3)) << ScreenDump(*h.term);
}

}  // namespace
}  // namespace nivra::test
