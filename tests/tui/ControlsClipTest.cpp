// Every control drawn and driven at tiny sizes: nothing may write outside
// its cells or fail on a negative width (the sanitizers watch).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlsFixture.h"
#include "tui/controls/Controls.h"
#include "tui/stddlg/Dialog.h"
#include "tui/views/Desktop.h"

namespace nivra {
namespace {

// Puts eight kinds of control on one shared rectangle, from 0x0 to 4x2 cells, and draws the dialog
// before and after a run of keys. The loop checks no results: getting through it is the test. A
// new dialog for each size keeps state from carrying over.
class ControlsSizesTest : public test::ControlsFixture {};

TEST_F(ControlsSizesTest, TinyControlsDrawAndTakeKeys) {
    const std::vector<uint16_t> keys = {'a', kbLeft, kbRight, kbDown, kbUp, ' ', kbBack, kbEnd, kbTab};
    for (int w = 0; w <= 4; ++w) {
        for (int h = 0; h <= 2; ++h) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
            auto d = std::make_unique<TDialog>(TRect(0, 0, 30, 8), "Tiny");
            const TRect r(1, 1, 1 + w, 1 + h);
            auto* line = d->Insert(std::make_unique<TInputLine>(r, 10));
            d->Insert(std::make_unique<TButton>(r, "~B~utton", cmOK, bfDefault));
            d->Insert(std::make_unique<TRadioButtons>(r, std::vector<std::string>{"~O~ne", "~T~wo"}));
            d->Insert(std::make_unique<TCheckBoxes>(r, std::vector<std::string>{"~A~", "~B~"}));
            // The literal is split because \x03 would otherwise take the "ce" of "centred" as
            // further hex digits.
            d->Insert(std::make_unique<TStaticText>(r,
                                                    "\x03"
                                                    "centred words\rand more"));
            d->Insert(std::make_unique<TLabel>(r, "~L~abel", line));
            d->Insert(std::make_unique<THistory>(r, line, 9));
            auto* list = d->Insert(std::make_unique<TSortedListBox>(r, 1, nullptr));
            list->NewList({"alpha", "beta"});
            TDialog* dialog = TProgram::deskTop->Insert(std::move(d));
            program->Flush();
            // Down in a line with a THistory can open a modal window; the terminal's queue is
            // empty here, so the fixture ends that run.
            for (uint16_t k : keys) {
                TEvent e = TEvent::Key(k);
                dialog->HandleEvent(e);
            }
            program->Flush();
            TProgram::deskTop->Destroy(dialog);
        }
    }
    // Recorded lines outlive their dialogs and would show up in later tests.
    ClearHistory();
}

}  // namespace
}  // namespace nivra
