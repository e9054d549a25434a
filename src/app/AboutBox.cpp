/*
 * Assembles the about dialog from a fixed layout, with the version number taken from message 0 at
 * the time of the call.
 */
#include "app/AboutBox.h"

#include "config/HelpContexts.h"
#include "config/Messages.h"
#include "tui/controls/Button.h"
#include "tui/controls/StaticText.h"
#include "tui/core/Commands.h"

namespace nivra {

namespace {

constexpr int kWidth = 40;
constexpr int kHeight = 13;
const TRect kTextRect(2, 2, 38, 9);
const TRect kOkRect(15, 10, 25, 12);

// The text is split after \x03 because a hex escape takes in every hex digit that follows: "\x03A"
// would be the single character 0x3A.
std::string AboutText() {
    // Character 3 centres a line, 13 breaks it.
    return "\x03Nivra/2 v " + Message(0) +
           "\r\x03\r\x03"
           "A program for generation freqs"
           "\r\x03\r\x03"
           "(c) the Nivra authors";
}

}  // namespace

std::unique_ptr<TDialog> MakeAboutBox(const TRect& desktopExtent) {
    auto dialog = std::make_unique<TDialog>(CentredRect(desktopExtent, kWidth, kHeight), "About");
    dialog->helpCtx = hcAboutBox;
    dialog->Insert(std::make_unique<TStaticText>(kTextRect, AboutText()));
    dialog->Insert(std::make_unique<TButton>(kOkRect, "O~K~", cmOK, bfDefault));
    return dialog;
}

}  // namespace nivra
