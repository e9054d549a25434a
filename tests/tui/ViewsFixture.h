#pragma once
// An application with a small menu bar on a headless terminal, for the view
// layer's event-script and golden-screen tests. The script's end quits the
// main loop and cancels whatever runs modally, so no test can hang.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tui/core/Keys.h"
#include "tui/term/HeadlessTerminal.h"
#include "tui/views/Application.h"
#include "tui/views/Desktop.h"
#include "tui/views/MenuBar.h"

namespace nivra::test {

constexpr uint16_t cmTestOpen = 300;
constexpr uint16_t cmTestSave = 301;
constexpr uint16_t cmTestGrey = 200;  // disabled in the tests that need it
constexpr uint16_t cmTestAbout = 302;

class MenuApp : public TApplication {
public:
    explicit MenuApp(std::unique_ptr<Terminal> t) : TApplication(std::move(t)) { InitParts(); }

    std::unique_ptr<TMenuBar> InitMenuBar(const TRect& r) override {
        TMenu m;
        m.items = {
            SubMenu("~F~ile", {MenuItem("~O~pen", cmTestOpen, kbF3, 0, "F3"), MenuItem("~S~ave", cmTestSave),
                               MenuLine(), MenuItem("~G~rey", cmTestGrey), MenuItem("E~x~it", cmQuit)}),
            SubMenu("~W~indows", {MenuItem("~T~ile", cmTile), MenuItem("~C~ascade", cmCascade)}),
            MenuItem("~A~bout", cmTestAbout),
        };
        return std::make_unique<TMenuBar>(TRect(r.a.x, r.a.y, r.b.x, r.a.y + 1), std::move(m));
    }

    // Commands that reached the application unanswered, in order.
    void HandleEvent(TEvent& event) override {
        TApplication::HandleEvent(event);
        if (event.what == evCommand) {
            commands.push_back(event.message.command);
            ClearEvent(event);
        }
    }

    std::vector<uint16_t> commands;
};

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override { Make(80, 25); }
    void TearDown() override { app.reset(); }

    void Make(int cols, int rows, ColorSupport colors = ColorSupport::Colors16) {
        app.reset();
        auto t = std::make_unique<HeadlessTerminal>(cols, rows, colors);
        term = t.get();
        app = std::make_unique<MenuApp>(std::move(t));
        app->SetEndWhenInputEnds(true);
    }
    // Runs the main loop over everything queued, then paints.
    void RunScript() {
        app->Run();
        app->Flush();
    }
    void Keys(const std::vector<uint16_t>& keys) {
        for (uint16_t k : keys) term->PushKey(k);
    }
    void Mouse(TermInput::MouseAction a, int x, int y, uint8_t buttons = mbLeftButton, bool dbl = false) {
        term->PushMouse(a, x, y, buttons, dbl);
    }

    HeadlessTerminal* term = nullptr;
    std::unique_ptr<MenuApp> app;
};

}  // namespace nivra::test
