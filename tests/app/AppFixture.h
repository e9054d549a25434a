#pragma once
// A TNivraApp on a headless 80 x 25 screen with a configuration file of the
// test's own, opening lists through hooks that record what the application
// asks of the open dialog and the list windows instead of showing them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AppWiring.h"
#include "app/NivraApp.h"
#include "config/Config.h"
#include "config/Messages.h"
#include "config/Strings.h"
#include "support/CommandLine.h"
#include "support/TempDir.h"
#include "tui/core/Commands.h"
#include "tui/core/Markers.h"
#include "tui/term/HeadlessTerminal.h"
#include "tui/views/Window.h"

namespace nivra::apptest {

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        InitStrings();
        test::StartWith({"/C" + dir_.File("nivra.cfg")});
        InitMessages("");
        opening_.openDialog = [this](const std::string& wildcard, std::string& file) {
            dialogs_.push_back(wildcard);
            if (dialogAnswers_.empty()) return uint16_t(cmCancel);
            file = dialogAnswers_.front();
            dialogAnswers_.erase(dialogAnswers_.begin());
            return uint16_t(cmOK);
        };
        opening_.listWindow = [this](const std::string& name, bool, const std::string&) {
            windows_.push_back(name);
            return std::unique_ptr<TWindow>();
        };
    }
    void TearDown() override {
        app_.reset();
        LoadConfigText("");
        InitMessages("");
        ShowMarkers = false;
        InitStrings();
    }

    void WriteConfig(const std::string& text) { ASSERT_TRUE(dir_.Write("nivra.cfg", text)); }

    TNivraApp& Start(int cols = 80, int rows = 25, ColorSupport colors = ColorSupport::Colors16) {
        app_ = std::make_unique<TNivraApp>(
            [&] {
                auto t = std::make_unique<HeadlessTerminal>(cols, rows, colors);
                term_ = t.get();
                return t;
            },
            opening_);
        app_->SetEndWhenInputEnds(true);
        return *app_;
    }

    // Runs `cmd` through the application and keeps the screen as it was
    // the first time the program waited for input.
    std::vector<std::string> ScreenDuring(uint16_t cmd) {
        std::vector<std::string> shot;
        term_->SetEmptyQueueHook([&] {
            if (shot.empty()) shot = term_->ScreenUtf8();
        });
        TEvent e = TEvent::Command(cmd);
        app_->HandleEvent(e);
        term_->SetEmptyQueueHook({});
        return shot;
    }

    test::TempDir dir_;
    std::unique_ptr<TNivraApp> app_;
    HeadlessTerminal* term_ = nullptr;
    TOpenWiring opening_;                     // what Start's application opens lists through
    std::vector<std::string> dialogs_;        // wildcards the open dialog was run on
    std::vector<std::string> dialogAnswers_;  // files it answers, cmCancel once empty
    std::vector<std::string> windows_;        // lists a window was asked for
};

}  // namespace nivra::apptest
