#pragma once
// Message and input boxes, run modally on the desktop.
//
// MessageBox shows a text (static text rules: character 3 centres a line,
// 13 breaks it) in a 40 x 9 dialog centred on the desktop, titled by its
// kind ("Warning", "Error", "Information", "Confirm"), with the buttons its
// flags name in the order Yes, No, OK, Cancel, centred along the bottom;
// the first is the default (the last with mfDefaultLast). It returns the command of the button pressed,
// cmCancel on Esc, and cmCancel when there is no desktop to run on.
//
// InputBox: a 60 x 7 dialog centred on the desktop with a label, an input
// line of at most `limit` characters holding `text`, a history button when
// historyId is not 0, and "O~K~" (default) / "Cancel". Returns the closing
// command and, unless cancelled, the edited text (cancelled: the text as
// given). With takeWide the line takes characters cp866 lacks too, and the
// result gives them in `wide`.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CodePages.h"
#include "tui/core/FormatStr.h"
#include "tui/core/Geometry.h"

namespace nivra {

class TDialog;

enum : uint16_t {
    mfWarning = 0x0000,
    mfError = 0x0001,
    mfInformation = 0x0002,
    mfConfirmation = 0x0003,

    mfYesButton = 0x0100,
    mfNoButton = 0x0200,
    mfOKButton = 0x0400,
    mfCancelButton = 0x0800,

    // The last button, not the first, is the default and has the focus:
    // for questions whose safe answer is the last one (Cancel).
    mfDefaultLast = 0x1000,

    mfYesNoCancel = mfYesButton | mfNoButton | mfCancelButton,
    mfOKCancel = mfOKButton | mfCancelButton,
};

inline constexpr int kMessageBoxWidth = 40;
inline constexpr int kMessageBoxHeight = 9;
// The cells of a row of the box's text.
inline constexpr int kMessageBoxTextWidth = kMessageBoxWidth - 5;
inline constexpr int kInputBoxWidth = 60;
inline constexpr int kInputBoxHeight = 7;

uint16_t MessageBox(std::string_view msg, uint16_t options);
// The message is a FormatStr format filled from params.
uint16_t MessageBox(std::string_view format, const std::vector<TFormatArg>& params, uint16_t options);
// The box over `bounds` (desktop coordinates) instead of the centred 40 x 9.
uint16_t MessageBoxRect(const TRect& bounds, std::string_view msg, uint16_t options);
// The dialog MessageBoxRect runs, for callers that want to place or run it
// themselves.
std::unique_ptr<TDialog> MakeMessageBox(const TRect& bounds, std::string_view msg, uint16_t options);
// Texts with characters cp866 lacks (a file's name): shown in them. The
// formatted box above carries those of its TShownText arguments.
uint16_t MessageBox(const TShownText& msg, uint16_t options);
uint16_t MessageBoxRect(const TRect& bounds, const TShownText& msg, uint16_t options);
std::unique_ptr<TDialog> MakeMessageBox(const TRect& bounds, const TShownText& msg, uint16_t options);

struct TInputBoxResult {
    uint16_t command;
    std::string text;
    std::vector<std::pair<int, char32_t>> wide;  // index in text, character
};

TInputBoxResult InputBox(std::string_view title, std::string_view label, std::string_view text, int limit,
                         uint8_t historyId = 0, bool takeWide = false);
TInputBoxResult InputBoxRect(const TRect& bounds, std::string_view title, std::string_view label,
                             std::string_view text, int limit, uint8_t historyId = 0, bool takeWide = false);
std::unique_ptr<TDialog> MakeInputBox(const TRect& bounds, std::string_view title, std::string_view label,
                                      std::string_view text, int limit, uint8_t historyId,
                                      bool takeWide = false);

}  // namespace nivra
