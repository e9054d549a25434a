/*
 * Builds a dialog with a label, an input line, an optional history button and OK and Cancel, runs
 * it modally and hands back the text. InputBox centres the box and calls InputBoxRect, which gets
 * the dialog from MakeInputBox, executes it on the desktop and reads the line's data while the
 * dialog still exists.
 */
#include <any>

#include "tui/controls/Button.h"
#include "tui/controls/History.h"
#include "tui/controls/InputLine.h"
#include "tui/controls/Label.h"
#include "tui/core/Commands.h"
#include "tui/core/DrawBuffer.h"
#include "tui/stddlg/Dialog.h"
#include "tui/stddlg/MsgBox.h"
#include "tui/views/Desktop.h"
#include "tui/views/Program.h"

namespace nivra {

std::unique_ptr<TDialog> MakeInputBox(const TRect& bounds, std::string_view title, std::string_view label,
                                      std::string_view text, int limit, uint8_t historyId, bool takeWide) {
    auto d = std::make_unique<TDialog>(bounds, std::string(title));
    const TPoint sz = d->size;
    const int labelLen = CStrLen(label);
    // Three columns are kept for the history button when there is one. In a box 60 wide the line
    // ends at 54 with history, the button filling 54 to 57, and at 57 without.
    const int lineEnd = sz.x - 3 - (historyId != 0 ? 3 : 0);
    auto* line = d->Insert(std::make_unique<TInputLine>(TRect(4 + labelLen, 2, lineEnd, 3), limit));
    line->TakeWide(takeWide);
    line->SetText(text);
    if (historyId != 0)
        d->Insert(std::make_unique<THistory>(TRect(lineEnd, 2, lineEnd + 3, 3), line, historyId));
    d->Insert(std::make_unique<TLabel>(TRect(2, 2, 3 + labelLen, 3), std::string(label), line));
    d->Insert(
        std::make_unique<TButton>(TRect(sz.x - 24, sz.y - 3, sz.x - 14, sz.y - 1), "O~K~", cmOK, bfDefault));
    d->Insert(std::make_unique<TButton>(TRect(sz.x - 12, sz.y - 3, sz.x - 2, sz.y - 1), "Cancel", cmCancel,
                                        bfNormal));
    // Puts the focus on the line, so the user can type at once.
    line->Select();
    return d;
}

TInputBoxResult InputBoxRect(const TRect& bounds, std::string_view title, std::string_view label,
                             std::string_view text, int limit, uint8_t historyId, bool takeWide) {
    // Starts as a cancelled result holding the given text, which is what the caller gets without a
    // desktop or after Cancel.
    TInputBoxResult result{cmCancel, std::string(text), {}};
    if (TProgram::deskTop == nullptr) return result;
    std::unique_ptr<TDialog> d = MakeInputBox(bounds, title, label, text, limit, historyId, takeWide);
    result.command = TProgram::deskTop->ExecView(d.get());
    if (result.command != cmCancel) {
        TDataRecord rec;
        d->GetData(rec);
        if (!rec.empty()) {
            // The record's first value is either a plain string or a TShownText. The pointer form
            // of any_cast gives null for the wrong type, so only the matching branch fills the
            // result.
            if (const auto* s = std::any_cast<std::string>(&rec.front())) result.text = *s;
            if (const auto* shown = std::any_cast<TShownText>(&rec.front())) {
                result.text = shown->cells;
                result.wide = shown->wide;
            }
        }
    }
    return result;
}

TInputBoxResult InputBox(std::string_view title, std::string_view label, std::string_view text, int limit,
                         uint8_t historyId, bool takeWide) {
    // The fallback size only lets the rectangle be computed; without a desktop InputBoxRect
    // returns before building a dialog.
    const TRect desk = TProgram::deskTop != nullptr ? TProgram::deskTop->GetExtent() : TRect(0, 0, 80, 23);
    return InputBoxRect(CentredRect(desk, kInputBoxWidth, kInputBoxHeight), title, label, text, limit,
                        historyId, takeWide);
}

}  // namespace nivra
