#pragma once
// The "Edit freq" dialog (45 x 18): From and To addresses, the file name and
// the first eighteen attribute bits of one freq.

#include <cstdint>
#include <memory>

namespace nivra {

class TAddressList;
class TDialog;
class TFreq;
class TInputLine;
class TCheckBoxes;

// Input history of the file name line.
inline constexpr uint8_t kFreqFileHistory = 105;
// Attr bits the dialog shows (0-17, "Pvt" ... "Imm"); the others are kept.
inline constexpr uint32_t kEditedAttrMask = (1u << 18) - 1;

struct TEditFreqControls {
    TInputLine* From = nullptr;
    TInputLine* To = nullptr;
    TInputLine* File = nullptr;
    TCheckBoxes* Attr = nullptr;
};

// The dialog, filled from freq; a To address picker over `addresses` when
// they are given and not empty.
std::unique_ptr<TDialog> MakeEditFreqDialog(const TFreq& freq, TAddressList* addresses,
                                            TEditFreqControls& controls);
// Copies what the controls hold into freq: From and To scanned from the
// texts (names unchanged; a text without an address leaves it as it was),
// FileName replaced (unless the field shows it as it was, cut to the
// field's length), Attr bits 0-17 from the boxes and bits 18-31 kept.
// False when the typed name has a character the list's page lacks: the
// name stays as it was, the rest is taken.
bool TakeEditFreq(const TEditFreqControls& controls, TFreq& freq);
// Runs the dialog on the desktop and returns the command that closed it;
// freq changes only on OK; a name that could not be taken is told.
uint16_t RunEditFreqDialog(TFreq& freq, TAddressList* addresses);

}  // namespace nivra
