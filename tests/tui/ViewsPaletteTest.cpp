// Palette chaining: a view's colour number travels through its own, its
// window's and the application's palette; recolouring an application entry
// recolours the screen; the screen mode follows the terminal.

#include <gtest/gtest.h>

#include "ViewsFixture.h"
#include "tui/views/ScrollBar.h"
#include "tui/views/Window.h"

namespace nivra {
namespace {

using test::AppFixture;

// An application that keeps its own editable palette copy, as the program
// does.
class RecolourApp : public test::MenuApp {
public:
    explicit RecolourApp(std::unique_ptr<Terminal> t)
        : MenuApp(std::move(t)), copy(DefaultAppPalette(AppPalette)) {}
    const TPalette* GetPalette() const override { return &copy; }
    TPalette copy;
};

TEST_F(AppFixture, ScrollBarColoursResolveThroughTheWindowPalette) {
    const TPalette& app_palette = DefaultAppPalette(AppPaletteKind::Color);
    struct Case {
        uint8_t windowPalette;
        size_t pageEntry;  // application entry of the bar's page colour
    };
    const Case cases[] = {{wpBlueWindow, 11}, {wpCyanWindow, 19}, {wpGrayWindow, 27}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.windowPalette));
        auto w = std::make_unique<TWindow>(TRect(0, 0, 30, 10), "Bars", 1);
        w->palette = c.windowPalette;
        TScrollBar* bar = w->StandardScrollBar(sbVertical);
        TWindow* win = app->InsertWindow(std::move(w));
        EXPECT_EQ(bar->MapColor(1), app_palette[c.pageEntry]);
        EXPECT_EQ(bar->MapColor(2), app_palette[c.pageEntry + 1]);
        // A colour number past a palette's end shows the error colour.
        EXPECT_EQ(bar->MapColor(9), kErrorAttr);
        TProgram::deskTop->Destroy(win);
    }
}

TEST(PaletteChainTest, ChangingAnApplicationEntryRecoloursTheScreen) {
    auto t = std::make_unique<HeadlessTerminal>(40, 12);
    HeadlessTerminal* term = t.get();
    RecolourApp app(std::move(t));
    auto w = std::make_unique<TWindow>(TRect(0, 0, 20, 8), "W", 1);
    TScrollBar* bar = w->StandardScrollBar(sbVertical);
    app.InsertWindow(std::move(w));
    app.Flush();
    // The bar's page area is at column 19, rows 2..7 of the screen (the
    // desktop starts on row 1); row 3 is page, not arrow or thumb.
    TPoint page = bar->MakeGlobal({0, 2});
    EXPECT_EQ(term->Attr(page.x, page.y), app.copy[11]);
    app.copy.Set(11, 0x4E);
    app.Redraw();
    app.Flush();
    EXPECT_EQ(term->Attr(page.x, page.y), 0x4E);
    // The desktop is entry 1.
    app.copy.Set(1, 0x2A);
    app.Redraw();
    app.Flush();
    EXPECT_EQ(term->Attr(30, 5), 0x2A);
}

TEST(PaletteChainTest, ScreenModeFollowsTheTerminal) {
    struct Case {
        ColorSupport colors;
        AppPaletteKind mode;
    };
    const Case cases[] = {{ColorSupport::Colors16, AppPaletteKind::Color},
                          {ColorSupport::Colors8, AppPaletteKind::Color},
                          {ColorSupport::BlackWhite, AppPaletteKind::BlackWhite},
                          {ColorSupport::Monochrome, AppPaletteKind::Monochrome}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.colors));
        auto t = std::make_unique<HeadlessTerminal>(20, 6, c.colors);
        HeadlessTerminal* term = t.get();
        test::MenuApp app(std::move(t));
        EXPECT_EQ(app.AppPalette, c.mode);
        app.Flush();
        EXPECT_EQ(term->Attr(5, 3), DefaultAppPalette(c.mode)[1]);
    }
}

}  // namespace
}  // namespace nivra

#include "tui/term/ColorMapping.h"

namespace nivra {
namespace {

// Without colours a disabled menu item still looks disabled: its terminal
// style differs from an enabled item's and from the shortcut letters',
// selected or not, in every palette drawn through the monochrome mapping.
TEST(MonochromeMenuTest, DisabledItemsLookDisabled) {
    for (AppPaletteKind kind : {AppPaletteKind::Monochrome, AppPaletteKind::BlackWhite}) {
        SCOPED_TRACE(int(kind));
        const TPalette& p = DefaultAppPalette(kind);
        auto style = [&](size_t entry) { return MapAttribute(p[entry], ColorSupport::Monochrome); };
        // 2 normal, 3 disabled, 4 shortcut, 5 selected, 6 selected disabled, 7 selected shortcut.
        EXPECT_NE(style(3), style(2));
        EXPECT_NE(style(3), style(4));
        EXPECT_NE(style(6), style(5));
        EXPECT_NE(style(6), style(7));
        EXPECT_NE(style(6), style(3));
    }
}

// The same on a monochrome screen: the open File menu's disabled Grey row
// is drawn in a style of its own.
TEST_F(AppFixture, MonochromeScreenDrawsDisabledItemsApart) {
    Make(80, 25, ColorSupport::Monochrome);
    TView::DisableCommand(test::cmTestGrey);
    auto style = [&](int x, int y) { return MapAttribute(term->Attr(x, y), ColorSupport::Monochrome); };
    int checks = 0;
    term->SetEmptyQueueHook([&] {
        if (checks == 0) {
            // Column 3 holds the hot letters, column 4 plain text.
            EXPECT_NE(style(4, 5), style(4, 3));  // Grey against Save
            EXPECT_NE(style(3, 5), style(3, 3));
            term->PushKey(kbUp);  // Exit
            term->PushKey(kbUp);  // Grey, selected
        } else if (checks == 1) {
            EXPECT_NE(style(4, 5), style(4, 3));
            EXPECT_NE(style(4, 5), MapAttribute(DefaultAppPalette(AppPaletteKind::Monochrome)[5],
                                                ColorSupport::Monochrome));  // not the selected look
        }
        ++checks;
    });
    Keys({kbAltF});
    RunScript();
    EXPECT_GE(checks, 2);
    TView::EnableCommand(test::cmTestGrey);
}

}  // namespace
}  // namespace nivra
