/*
 * Adds whole-number checking to a text input line. With niInteger, ParseInteger decides both what
 * GetData hands out and whether Valid lets the dialog close with cmOK; without it, all three
 * overrides leave the work to TInputLine.
 */
#include "viewer/NumInputLine.h"

#include <charconv>
#include <string>

#include "config/Messages.h"
#include "config/Strings.h"
#include "tui/core/Commands.h"
#include "tui/stddlg/MsgBox.h"

namespace nivra {

namespace {
constexpr int kMsgInvalidValue = 19;
}

TNumInputLine::TNumInputLine(const TRect& bounds, int maxLen, uint16_t aNumOptions)
    : TInputLine(bounds, maxLen), numOptions(aNumOptions) {}

bool TNumInputLine::ParseInteger(std::string_view text, int32_t& value) {
    std::string s = Trim(text);
    std::string_view number = s;
    std::string_view digits = number;
    // from_chars rejects a leading plus but accepts a minus, so the plus is cut from the number
    // while the minus is left out of the digit check only. "+-5" fails, since the minus is then
    // among the digits.
    if (!number.empty() && number.front() == '+') {
        number.remove_prefix(1);
        digits = number;
    } else if (!number.empty() && number.front() == '-') {
        digits.remove_prefix(1);
    }
    if (digits.empty()) return false;
    for (char c : digits)
        if (c < '0' || c > '9') return false;
    int32_t v = 0;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), v, 10);
    // Digits alone are not enough: 2147483648 passes the loop above but is out of range here, and
    // value stays untouched.
    if (ec != std::errc() || end != number.data() + number.size()) return false;
    value = v;
    return true;
}

void TNumInputLine::GetData(TDataRecord& rec) const {
    if (!(numOptions & niInteger)) {
        TInputLine::GetData(rec);
        return;
    }
    int32_t v = 0;
    if (!ParseInteger(Text(), v)) v = 0;
    rec.emplace_back(v);
}

void TNumInputLine::SetData(const TDataRecord& rec, size_t& pos) {
    if (!(numOptions & niInteger)) {
        TInputLine::SetData(rec, pos);
        return;
    }
    if (pos < rec.size())
        if (const auto* v = std::any_cast<int32_t>(&rec[pos])) SetText(std::to_string(*v));
    // The position advances even when the item is not an int32_t, so the next control still reads
    // its own item.
    ++pos;
    DrawView();
}

bool TNumInputLine::Valid(uint16_t command) {
    if (!TInputLine::Valid(command)) return false;
    if (command != cmOK || !(numOptions & niInteger)) return true;
    int32_t v = 0;
    if (ParseInteger(Text(), v)) return true;
    MessageBox(Message(kMsgInvalidValue), mfError | mfOKButton);
    Select();
    return false;
}

}  // namespace nivra
