// The 32-bit list viewer: keys over a list far longer than 32767 items,
// the scaled scroll bar in both directions, mouse presses, drags,
// auto-repeat past the edges, double clicks and the wheel.

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "ViewsFixture.h"
#include "tui/core/Markers.h"
#include "tui/views/ListViewer.h"
#include "tui/views/ScrollBar.h"
#include "tui/views/Scroller.h"
#include "tui/views/Window.h"

namespace nivra {
namespace {

using test::AppFixture;
using Action = TermInput::MouseAction;

class NumberList : public TListViewer {
public:
    NumberList(const TRect& r, TScrollBar* bar) : TListViewer(r, 1, nullptr, bar) {}
    std::string GetText(int32_t item, int) const override { return std::to_string(item); }
    void SelectItem(int32_t item) override { selected.push_back(item); }
    std::vector<int32_t> selected;
};

class ListViewerTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // A window at (0,1) on screen: the list fills the inside, 10 rows
        // (screen rows 3..12), the bar on the right edge.
        auto w = std::make_unique<TWindow>(TRect(0, 0, 40, 12), "List", 1);
        bar = w->StandardScrollBar(sbVertical);
        list = w->Insert(std::make_unique<NumberList>(TRect(1, 1, 39, 11), bar));
        list->SetRange(100000);
        win = app->InsertWindow(std::move(w));
        ASSERT_NE(win, nullptr);
        ASSERT_TRUE(list->GetState(sfFocused));
    }
    void Key(uint16_t key) {
        TEvent e = TEvent::Key(key);
        app->HandleEvent(e);
    }
    // Screen row of list row r.
    static int Row(int r) { return 2 + r; }

    TWindow* win = nullptr;
    TScrollBar* bar = nullptr;
    NumberList* list = nullptr;
};

TEST_F(ListViewerTest, KeysMoveOverThirtyTwoBitRange) {
    struct Step {
        uint16_t key;
        int32_t focused;
        int32_t top;
    };
    // Home and End go to the ends of the list, as in the list windows.
    const Step steps[] = {
        {kbCtrlPgDn, 99999, 99990},  // last line of the list
        {kbUp, 99998, 99990},
        {kbHome, 0, 0},
        {kbEnd, 99999, 99990},
        {kbPgUp, 99989, 99989},
        {kbPgDn, 99999, 99990},
        {kbPgDn, 99999, 99990},  // clamped at the end
        {kbDown, 99999, 99990},
        {kbCtrlPgUp, 0, 0},
        {kbUp, 0, 0},  // clamped at the start
        {kbPgDn, 10, 1},
        {kbEnd, 99999, 99990},
        {kbHome, 0, 0},
    };
    // With pageHomeEnd (the file list viewer's line start and end) they
    // stay on the page shown.
    const Step pageSteps[] = {
        {kbCtrlPgDn, 99999, 99990},
        {kbUp, 99998, 99990},
        {kbHome, 99990, 99990},  // first line on the page
        {kbPgUp, 99980, 99980},
        {kbEnd, 99989, 99980},  // last line on the page
        {kbPgDn, 99999, 99990},
        {kbCtrlPgUp, 0, 0},
        {kbPgDn, 10, 1},
        {kbEnd, 10, 1},
        {kbHome, 1, 1},
    };
    for (bool page : {false, true}) {
        list->pageHomeEnd = page;
        for (const Step& s : page ? std::span<const Step>(pageSteps) : std::span<const Step>(steps)) {
            SCOPED_TRACE(testing::Message() << "pageHomeEnd " << page << " key " << s.key);
            Key(s.key);
            EXPECT_EQ(list->Focused, s.focused);
            EXPECT_EQ(list->TopItem, s.top);
        }
    }
    // Left and Right are not the list's with one column.
    TEvent left = TEvent::Key(kbLeft);
    list->HandleEvent(left);
    EXPECT_EQ(left.what, evKeyDown);
}

TEST_F(ListViewerTest, ScrollBarIsScaledToSixteenBitsBothWays) {
    EXPECT_EQ(bar->maxVal, TListViewer::kMaxBarValue);
    Key(kbCtrlPgDn);
    EXPECT_EQ(bar->value, TListViewer::kMaxBarValue);
    list->FocusItemNum(50000);
    EXPECT_EQ(bar->value, 16383);
    // Moving the bar focuses the item it points at.
    bar->SetValue(TListViewer::kMaxBarValue / 4);
    EXPECT_NEAR(list->Focused, 25000, 5);
    bar->SetValue(0);
    EXPECT_EQ(list->Focused, 0);
    // A short list is not scaled.
    list->SetRange(500);
    list->FocusItemNum(499);
    EXPECT_EQ(bar->maxVal, 499);
    EXPECT_EQ(bar->value, 499);
    bar->SetValue(123);
    EXPECT_EQ(list->Focused, 123);
}

TEST_F(ListViewerTest, ArrowOfAScaledBarStepsOneItemEveryTime) {
    // 100000 items on a 0..32767 bar: one bar step is about three items,
    // and the arrows must not stall where the focus reads back rounded.
    for (int32_t expected = 1; expected <= 7; ++expected) {
        SCOPED_TRACE(expected);
        bar->SetValue(bar->value + 1);
        EXPECT_EQ(list->Focused, expected);
    }
    for (int32_t expected = 6; expected >= 4; --expected) {
        bar->SetValue(bar->value - 1);
        EXPECT_EQ(list->Focused, expected);
    }
    // A page step of the bar moves on by at least one item too.
    const int32_t before = list->Focused;
    bar->SetValue(bar->value + bar->pgStep);
    EXPECT_GT(list->Focused, before);
}

// Page and arrow clicks on the bar move the focus by exactly height - 1
// and one item, scaled or not; the wheel by three items.
TEST_F(ListViewerTest, PageAndArrowClicksOnTheBarAreExactOnAnyRange) {
    // The bar: screen column 39, rows 2 (up arrow) .. 11 (down arrow).
    constexpr int kBarX = 39, kUpArrow = 2, kDownArrow = 11, kPageDown = 9, kPageUp = 4;
    for (int32_t range : {500, 100000, 210000, 2000000000}) {
        SCOPED_TRACE(range);
        list->SetRange(range);
        list->FocusItemNum(range / 2);
        const struct {
            int row;
            int32_t moved;
        } clicks[] = {
            {kPageDown, 9}, {kPageDown, 9}, {kPageUp, -9}, {kDownArrow, 1}, {kUpArrow, -1}, {kUpArrow, -1},
        };
        for (const auto& c : clicks) {
            SCOPED_TRACE(c.row);
            const int32_t before = list->Focused;
            Mouse(Action::Down, kBarX, c.row);
            Mouse(Action::Up, kBarX, c.row, 0);
            RunScript();
            EXPECT_EQ(list->Focused - before, c.moved);
        }
        const int32_t before = list->Focused;
        Mouse(Action::WheelDown, kBarX, kPageDown, 0);
        RunScript();
        EXPECT_EQ(list->Focused - before, 3);
    }
}

TEST_F(ListViewerTest, EmptyListIgnoresKeysAndSaysSo) {
    list->SetRange(0);
    for (uint16_t k : {kbDown, kbCtrlPgDn, kbEnd, kbPgUp}) {
        Key(k);
        EXPECT_EQ(list->Focused, 0);
    }
    TEvent space = TEvent::Key(kbSpace);
    list->HandleEvent(space);
    EXPECT_TRUE(list->selected.empty());
    app->Flush();
    EXPECT_TRUE(term->Contains("<empty>"));
}

TEST_F(ListViewerTest, PressDragAndAutoRepeatFollowTheMouse) {
    list->FocusItemNum(500);  // top 491
    int32_t top = list->TopItem;
    Mouse(Action::Down, 5, Row(2));
    Mouse(Action::Move, 5, Row(6));
    Mouse(Action::Up, 5, Row(6));
    RunScript();
    EXPECT_EQ(list->Focused, top + 6);
    EXPECT_TRUE(list->selected.empty());

    // Held below the view: each auto-repeat moves one line on.
    Mouse(Action::Down, 5, Row(9));
    Mouse(Action::Move, 5, Row(12));
    Mouse(Action::Auto, 5, Row(12));
    Mouse(Action::Auto, 5, Row(12));
    Mouse(Action::Auto, 5, Row(12));
    Mouse(Action::Up, 5, Row(12));
    RunScript();
    EXPECT_EQ(list->Focused, top + 9 + 3);
    EXPECT_EQ(list->TopItem, top + 3);
}

TEST_F(ListViewerTest, DoubleClickSelectsAndWheelMoves) {
    Mouse(Action::Down, 5, Row(4));
    Mouse(Action::Up, 5, Row(4));
    Mouse(Action::Down, 5, Row(4), mbLeftButton, true);
    Mouse(Action::Up, 5, Row(4));
    Mouse(Action::WheelDown, 5, Row(4), 0);
    Mouse(Action::WheelDown, 5, Row(4), 0);
    Mouse(Action::WheelUp, 5, Row(4), 0);
    RunScript();
    EXPECT_EQ(list->selected, (std::vector<int32_t>{4}));
    EXPECT_EQ(list->Focused, 4 + 3);
}

TEST_F(ListViewerTest, HorizontalBarTakesTheKeysTheListLeaves) {
    TScrollBar* hbar = win->StandardScrollBar(sbHorizontal | sbHandleKeyboard);
    hbar->SetParams(0, 0, 40, 8, 1);
    const struct {
        uint16_t key;
        int32_t value;
    } steps[] = {{kbRight, 1}, {kbRight, 2},    {kbCtrlRight, 10},
                 {kbLeft, 9},  {kbCtrlLeft, 1}, {kbCtrlLeft, 0}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.key);
        TEvent e = TEvent::Key(s.key);
        app->HandleEvent(e);
        EXPECT_EQ(e.what, evNothing);
        EXPECT_EQ(hbar->value, s.value);
    }
    // Keys the list answers (Down, End) never reach the bar.
    Key(kbDown);
    Key(kbEnd);
    EXPECT_EQ(list->Focused, 99999);
    EXPECT_EQ(hbar->value, 0);
}

TEST_F(ListViewerTest, DrawsFocusedRowAndMarkers) {
    list->FocusItemNum(2);
    app->Flush();
    EXPECT_EQ(term->Text(1, Row(2), 4), " 2  ");
    uint8_t focusedAttr = list->MapColor(3);
    uint8_t normalAttr = list->MapColor(1);
    EXPECT_EQ(term->Attr(1, Row(2)), focusedAttr);
    EXPECT_EQ(term->Attr(1, Row(3)), normalAttr);

    ShowMarkers = true;
    app->Redraw();
    app->Flush();
    ShowMarkers = false;
    EXPECT_EQ(term->Cell(1, Row(2)).ch, SpecialChars[0]);
    EXPECT_EQ(term->Cell(38, Row(2)).ch, SpecialChars[1]);
    EXPECT_EQ(term->Cell(1, Row(3)).ch, SpecialChars[4]);
}

TEST_F(AppFixture, ScrollBarsShowWhileActiveEvenWithoutTheFocus) {
    // A dialog-like window: a list and a scroller, each with its bars.
    auto w = std::make_unique<TWindow>(TRect(0, 0, 60, 14), "Two", 1);
    auto* listBar = w->Insert(std::make_unique<TScrollBar>(TRect(20, 1, 21, 11)));
    auto* list = w->Insert(std::make_unique<NumberList>(TRect(1, 1, 20, 11), listBar));
    list->SetRange(50);
    auto* hBar = w->Insert(std::make_unique<TScrollBar>(TRect(22, 11, 50, 12)));
    auto* vBar = w->Insert(std::make_unique<TScrollBar>(TRect(50, 1, 51, 11)));
    auto* scroller = w->Insert(std::make_unique<TScroller>(TRect(22, 1, 50, 11), hBar, vBar));
    TWindow* win = app->InsertWindow(std::move(w));
    ASSERT_NE(win, nullptr);
    auto shown = [&] {
        std::string s;
        for (const TView* b : {static_cast<const TView*>(listBar), static_cast<const TView*>(hBar),
                               static_cast<const TView*>(vBar)})
            s += b->GetState(sfVisible) ? '1' : '0';
        return s;
    };
    scroller->Select();
    EXPECT_EQ(shown(), "111");
    list->Select();
    EXPECT_EQ(shown(), "111");
    // Another window in front: both lose their bars, and get them back.
    TWindow* other = app->InsertWindow(std::make_unique<TWindow>(TRect(30, 5, 60, 15), "Other", 2));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(shown(), "000");
    win->Select();
    EXPECT_EQ(shown(), "111");
    list->Hide();
    scroller->Hide();
    EXPECT_EQ(shown(), "000");
}

}  // namespace
}  // namespace nivra
