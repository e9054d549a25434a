/*
 * Lets the user edit one freq in a modal dialog and copies the result back into it.
 * RunEditFreqDialog has the dialog built and filled, runs it, and unless it was cancelled has the
 * controls read back. The dialog owns the controls and TEditFreqControls merely points at them, so
 * reading back must happen while the dialog still exists. The freq itself is not touched while the
 * dialog is open.
 */
#include "freqman/EditFreqDialog.h"

#include <string>
#include <vector>

#include "config/HelpContexts.h"
#include "filelist/ListSettings.h"
#include "freq/Freq.h"
#include "ftn/AddressList.h"
#include "platform/CodePages.h"
#include "tui/controls/Button.h"
#include "tui/controls/CheckBoxes.h"
#include "tui/controls/History.h"
#include "tui/controls/InputLine.h"
#include "tui/controls/Label.h"
#include "tui/core/Commands.h"
#include "tui/stddlg/Dialog.h"
#include "tui/stddlg/MsgBox.h"
#include "tui/views/Desktop.h"
#include "tui/views/Program.h"
#include "viewer/AddressHistory.h"
#include "viewer/NodeInfo.h"

namespace nivra {

namespace {

constexpr int kWidth = 45;
constexpr int kHeight = 18;
constexpr int kAddressLen = 36;
constexpr int kFileLen = 72;
// Box n stands for attribute bit n, so this count has to agree with kEditedAttrMask (18 bits) and
// with the three columns of six in kAttrBoxesRect.
constexpr int kAttrBoxes = 18;

// Where the controls stand (dialog coordinates).
const TRect kFromInput(10, 2, 39, 3);
const TRect kFromLabel(2, 2, 10, 3);
const TRect kToInput(10, 4, 39, 5);
const TRect kToLabel(2, 4, 10, 5);
const TRect kToPicker(39, 4, 42, 5);
const TRect kToBoard(10, 5, 43, 6);
const TRect kFileInput(10, 6, 39, 7);
const TRect kFileLabel(2, 6, 10, 7);
const TRect kFileHistory(39, 6, 42, 7);
const TRect kAttrBoxesRect(3, 8, 42, 14);  // six rows: three columns of six
const TRect kOkButton(9, 14, 21, 16);
const TRect kCancelButton(24, 14, 36, 16);

void ScanInto(const std::string& text, FtnAddress& address) {
    int pos = 1;
    // The scan starts from a copy of the present address, so a text without an address changes
    // nothing, and the name is put back because the edited text is not meant to alter it.
    FtnAddress scanned = address;
    if (ScanAddress(text, pos, scanned) == akNone) return;
    scanned.Name = address.Name;
    address = scanned;
}

}  // namespace

std::unique_ptr<TDialog> MakeEditFreqDialog(const TFreq& freq, TAddressList* addresses,
                                            TEditFreqControls& controls) {
    auto d = std::make_unique<TDialog>(TRect(0, 0, kWidth, kHeight), "Edit freq");
    d->options |= ofCentered;
    d->helpCtx = hcEditFreq;
    controls.From = d->Insert(std::make_unique<TInputLine>(kFromInput, kAddressLen));
    d->Insert(std::make_unique<TLabel>(kFromLabel, "F~r~om:", controls.From));
    // With a nodelist, the board's line under its address, as it is typed.
    std::unique_ptr<TNodeInfoText> board;
    // The board line is made before the To input, which takes a plain pointer to it, but is
    // inserted after it. Moving the unique_ptr into the dialog does not move the object, so that
    // pointer stays good. Without a nodelist it is null.
    if (NodelistConfigured()) board = std::make_unique<TNodeInfoText>(kToBoard, false);
    auto* to = d->Insert(std::make_unique<TAddressInputLine>(kToInput, kAddressLen, board.get()));
    to->SetDefaults(freq.To);
    if (board) d->Insert(std::move(board));
    controls.To = to;
    d->Insert(std::make_unique<TLabel>(kToLabel, "~T~o:", controls.To));
    if (addresses && !addresses->Empty())
        d->Insert(std::make_unique<TAddressHistory>(kToPicker, controls.To, addresses));
    controls.File = d->Insert(std::make_unique<TInputLine>(kFileInput, kFileLen));
    d->Insert(std::make_unique<TLabel>(kFileLabel, "~F~ile", controls.File));
    d->Insert(std::make_unique<THistory>(kFileHistory, controls.File, kFreqFileHistory));
    std::vector<std::string> names;
    for (int bit = 0; bit < kAttrBoxes; ++bit) names.emplace_back(AttrName(bit));
    controls.Attr = d->Insert(std::make_unique<TCheckBoxes>(kAttrBoxesRect, std::move(names)));
    d->Insert(std::make_unique<TButton>(kOkButton, "~O~k", cmOK, bfDefault));
    d->Insert(std::make_unique<TButton>(kCancelButton, "Cancel", cmCancel, bfNormal));

    controls.From->SetText(FormatAddress(freq.From));
    to->SetText(FormatAddress(freq.To));
    to->Update();
    // In its list's letters; the line takes those cp866 lacks.
    TShownText name;
    ShowInCells(freq.Page, freq.FileName, name);
    controls.File->TakeWide(freq.Page != TCodePage::Cp866);
    controls.File->SetText(name.cells, name.wide);
    // Bits above 17 have no box and are left out here; TakeEditFreq puts them back from the freq.
    controls.Attr->value = freq.Attr & kEditedAttrMask;
    controls.From->Select();
    return d;
}

bool TakeEditFreq(const TEditFreqControls& controls, TFreq& freq) {
    // Only the file name can make this false. The addresses and attributes are stored either way,
    // so a false result does not mean that freq is unchanged.
    bool taken = true;
    ScanInto(controls.From->Text(), freq.From);
    ScanInto(controls.To->Text(), freq.To);
    // The field holds kFileLen characters: a longer name that comes back
    // as it was shown was not edited, and is kept whole.
    // Back in the list's bytes (a name it was tagged with keeps them).
    TShownText shown;
    ShowInCells(freq.Page, freq.FileName, shown);
    const std::string file = controls.File->Text();
    const auto wide = controls.File->Wide();
    auto shownWide = shown.wide;
    // Characters past the field's end cannot come back from it. If one at position 75 of an
    // 80-character name stayed in this list, the untouched name would look edited and be cut to
    // 72.
    std::erase_if(shownWide, [](const auto& w) { return w.first >= kFileLen; });
    if (file != std::string_view(shown.cells).substr(0, kFileLen) || wide != shownWide) {
        // Converting into a separate string keeps the old name intact when the conversion fails.
        std::string bytes;
        // A character the page lacks cannot be requested from that board.
        taken = Cp866ToPage(freq.Page, file, bytes, wide);
        if (taken) freq.FileName = std::move(bytes);
    }
    // An Attr of 0x50001 with only box 1 ticked becomes 0x40002: bit 18 is kept from the freq,
    // while bits 0 and 16 follow the boxes.
    freq.Attr = (freq.Attr & ~kEditedAttrMask) | (controls.Attr->value & kEditedAttrMask);
    return taken;
}

uint16_t RunEditFreqDialog(TFreq& freq, TAddressList* addresses) {
    TEditFreqControls controls;
    auto dialog = MakeEditFreqDialog(freq, addresses, controls);
    TGroup* desk = TProgram::deskTop;
    // With no desktop to run on, the call counts as cancelled and the freq stays as it is.
    const uint16_t result = desk ? desk->ExecView(dialog.get()) : uint16_t(cmCancel);
    // Any closing command other than cmCancel takes the fields. The message concerns the name
    // alone, since the other fields have been stored by then.
    if (result != cmCancel && !TakeEditFreq(controls, freq))
        MessageBox(std::string("The file name was not changed: code page ") + CodePageName(freq.Page) +
                       " of the list has no such letter.",
                   mfError | mfOKButton);
    return result;
}

}  // namespace nivra
