#pragma once
// TNumInputLine: an input line that holds a number. With niInteger its data
// is one int32_t: SetData shows it in decimal, GetData converts the text
// back (0 for a text that is not a number in range), and Valid(cmOK)
// refuses such a text with "Invalid value entered", keeping the focus.
// The range is the whole of int32_t, so CPS values above 32767 and line
// numbers of long lists can be entered. niReal keeps the plain text.

#include <cstdint>
#include <string_view>

#include "tui/controls/InputLine.h"

namespace nivra {

enum : uint16_t { niInteger = 0x01, niReal = 0x02 };

class TNumInputLine : public TInputLine {
public:
    TNumInputLine(const TRect& bounds, int maxLen, uint16_t numOptions);

    void GetData(TDataRecord& rec) const override;
    void SetData(const TDataRecord& rec, size_t& pos) override;
    bool Valid(uint16_t command) override;

    // A decimal integer with an optional sign and surrounding blanks that
    // fits int32_t.
    static bool ParseInteger(std::string_view text, int32_t& value);

    uint16_t numOptions;
};

}  // namespace nivra
