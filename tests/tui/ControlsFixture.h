#pragma once
// A program on a headless 80 x 25 terminal for control and dialog tests:
// keys go into the terminal's queue, modal runs read them, and an input
// queue that runs dry cancels whatever still runs, so no script hangs.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tui/core/Event.h"
#include "tui/core/Keys.h"
#include "tui/term/HeadlessTerminal.h"
#include "tui/views/Program.h"

namespace nivra::test {

class ControlsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        auto t = std::make_unique<HeadlessTerminal>(80, 25);
        term = t.get();
        program = std::make_unique<TProgram>(std::move(t));
        program->InitParts();
        program->SetEndWhenInputEnds(true);
    }
    void TearDown() override { program.reset(); }

    void Type(const std::string& text) {
        for (char c : text) term->PushKey(static_cast<uint8_t>(c));
    }
    void Keys(const std::vector<uint16_t>& keys) {
        for (uint16_t k : keys) term->PushKey(k);
    }

    HeadlessTerminal* term = nullptr;
    std::unique_ptr<TProgram> program;
};

// Sends one key straight to a view (no queue, no modal loop).
inline void SendKey(TView& v, uint16_t key, uint8_t shift = 0) {
    TEvent e = TEvent::Key(key, shift);
    v.HandleEvent(e);
}

inline void SendText(TView& v, const std::string& text) {
    for (char c : text) SendKey(v, static_cast<uint8_t>(c));
}

}  // namespace nivra::test
