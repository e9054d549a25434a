#pragma once
// A headless program for running the viewer's dialogs by keys. Keys are
// queued before the dialog runs; when the queue runs dry the program ends
// the innermost modal view with cmCancel, so a short script never hangs.
// AtIdle runs a step (look at the screen, queue more keys) the first time
// the queue is empty, which is while the dialog waits for input.

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "tui/core/Keys.h"
#include "tui/term/HeadlessTerminal.h"
#include "tui/views/Program.h"

namespace nivra::test {

class DialogHarness {
public:
    explicit DialogHarness(int cols = 80, int rows = 25) {
        auto term = std::make_unique<HeadlessTerminal>(cols, rows);
        term_ = term.get();
        program_ = std::make_unique<TProgram>(std::move(term));
        program_->ReserveBottomRow(true);
        program_->InitParts();
        program_->SetEndWhenInputEnds(true);
        term_->SetEmptyQueueHook([this] { RunSteps(); });
    }
    ~DialogHarness() { term_->SetEmptyQueueHook(nullptr); }

    HeadlessTerminal& Term() { return *term_; }
    TProgram& Program() { return *program_; }

    void Key(uint16_t keyCode, uint8_t shift = 0) { term_->PushKey(keyCode, shift); }
    void Keys(std::initializer_list<uint16_t> keys) {
        for (uint16_t k : keys) Key(k);
    }
    // Plain characters, one key each (no scan code).
    void Type(std::string_view text) {
        for (char c : text) Key(static_cast<uint8_t>(c));
    }
    // Runs `step` when the queued keys are used up; steps run in order, one
    // per dry queue. The screen is up to date when a step runs.
    void AtIdle(std::function<void()> step) { steps_.push_back(std::move(step)); }

private:
    void RunSteps() {
        if (next_ >= steps_.size()) return;
        program_->Flush();
        steps_[next_++]();
    }

    HeadlessTerminal* term_ = nullptr;
    std::unique_ptr<TProgram> program_;
    std::vector<std::function<void()>> steps_;
    size_t next_ = 0;
};

}  // namespace nivra::test
