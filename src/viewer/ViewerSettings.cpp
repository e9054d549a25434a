// The viewer's request-settings commands: the To and From addresses, the
// transfer speed and "Go to line".

#include "viewer/ViewerSettings.h"

#include <algorithm>

#include "config/HelpContexts.h"
#include "filelist/ListStore.h"
#include "ftn/AddressList.h"
#include "platform/FileNameText.h"
#include "tui/controls/Button.h"
#include "tui/controls/History.h"
#include "tui/controls/InputLine.h"
#include "tui/controls/Label.h"
#include "tui/core/Commands.h"
#include "tui/core/DrawBuffer.h"
#include "tui/stddlg/Dialog.h"
#include "tui/views/Desktop.h"
#include "tui/views/Program.h"
#include "viewer/AddressHistory.h"
#include "viewer/NodeInfo.h"
#include "viewer/NumInputLine.h"

namespace nivra {

namespace {

// Window title after cmSetTo: the list name, an arrow, the board address.
const char* const kTitleArrow = " \xCD\xCD> ";

// The working record a To dialog opens with (step 2 of the address dialog).
FtnAddress StartRecord(const FtnAddress& target, TAddressKind kind, TAddressList* addresses,
                       int32_t& addrIndex) {
    // From dialogs, and To dialogs with no stored addresses, open on the target itself and leave
    // addrIndex alone.
    if (kind != TAddressKind::To || !addresses || addresses->Empty()) return target;
    int found = addresses->FindAddress(target);
    // The target is returned rather than the list's entry, so its own name is kept while addrIndex
    // moves to the match.
    if (found >= 0) {
        addrIndex = found;
        return target;
    }
    // An unknown target gives way to the entry at addrIndex. An index outside the list, such as
    // -1, falls back to 0, which exists because the empty list was ruled out above.
    if (addrIndex < 0 || addrIndex >= addresses->Count()) addrIndex = 0;
    FtnAddress work = addresses->At(addrIndex);
    // An entry without a name borrows the target's, so accepting it does not lose the name.
    if (work.Name.empty()) work.Name = target.Name;
    return work;
}

// Reads the typed text into `work` and records the address in the list.
void TakeTypedAddress(const std::string& text, FtnAddress& work, TAddressList* addresses,
                      int32_t& addrIndex) {
    int pos = 1;
    // Scanning goes into a copy so that a failed scan cannot touch `work`.
    FtnAddress scanned = work;
    // On no address the scanner's partial result is ignored: the record
    // stays as it was shown.
    if (ScanAddress(text, pos, scanned) == akNone) return;
    work = scanned;
    if (!addresses) return;
    // Looked up first so that a known address is not added again. After an add, the second lookup
    // tells where the list holds it; should that give -1, StartRecord falls back to entry 0 next
    // time.
    int found = addresses->FindAddress(work);
    if (found < 0) {
        addresses->AddAddress(work);
        found = addresses->FindAddress(work);
    }
    addrIndex = found;
}

}  // namespace

uint16_t ExecInDesktop(TView* dialog) {
    TGroup* desk = TProgram::deskTop;
    return desk ? desk->ExecView(dialog) : static_cast<uint16_t>(cmCancel);
}

std::unique_ptr<TDialog> CreateAddressDialog(const std::string& title, const std::string& label,
                                             TAddressKind kind, TAddressList* addresses,
                                             const FtnAddress& shortDefaults) {
    // With a nodelist the board's name shows under the address as it is
    // typed; without one the dialog is as it always was.
    const bool showNode = kind == TAddressKind::To && NodelistConfigured();
    const int extra = showNode ? 2 : 0;
    auto d = std::make_unique<TDialog>(TRect(0, 2, showNode ? 60 : 40, 11 + extra), title);
    d->options |= ofCenterX;
    d->helpCtx = kind == TAddressKind::To ? hcToDialog : hcFromDialog;
    std::unique_ptr<TNodeInfoText> info;
    if (showNode) info = std::make_unique<TNodeInfoText>(TRect(4, 4, 56, 5), false);
    auto* input = d->Insert(std::make_unique<TAddressInputLine>(
        TRect(10, 2, 30, 3), static_cast<int>(kMaxAddressName), info.get()));
    input->SetDefaults(shortDefaults);
    if (info) d->Insert(std::move(info));
    // A label draws its text one cell in: "~F~rom:" needs six cells where
    // "~T~o:" needs four. It grows up to the input line, never into it.
    const int labelEnd = std::clamp(4 + 1 + CStrLen(label), 8, 10);
    d->Insert(std::make_unique<TLabel>(TRect(4, 2, labelEnd, 3), label, input));
    const TRect pick(31, 2, 34, 3);
    if (kind == TAddressKind::To && addresses && !addresses->Empty())
        d->Insert(std::make_unique<TAddressHistory>(pick, input, addresses));
    else if (kind == TAddressKind::From)
        d->Insert(std::make_unique<THistory>(pick, input, kFromHistory));
    const int shift = showNode ? 10 : 0;
    d->Insert(std::make_unique<TButton>(TRect(5 + shift, 5 + extra, 17 + shift, 7 + extra), "~O~k", cmOK,
                                        bfDefault));
    d->Insert(std::make_unique<TButton>(TRect(23 + shift, 5 + extra, 35 + shift, 7 + extra), "Cancel",
                                        cmCancel, bfNormal));
    input->Select();
    return d;
}

bool RunAddressDialog(const std::string& title, const std::string& label, FtnAddress& target,
                      TAddressKind kind, TAddressList* addresses, int32_t& addrIndex) {
    FtnAddress work = StartRecord(target, kind, addresses, addrIndex);
    auto dialog = CreateAddressDialog(title, label, kind, addresses, work);
    dialog->SetDataRecord({FormatAddress(work)});
    if (ExecInDesktop(dialog.get()) == cmCancel) return false;
    TDataRecord data = dialog->DataRecord();
    const auto* text = data.empty() ? nullptr : std::any_cast<std::string>(&data[0]);
    TakeTypedAddress(text ? *text : std::string(), work, addresses, addrIndex);
    target = work;
    return true;
}

std::unique_ptr<TDialog> CreateNumberDialog(const std::string& title, const std::string& label,
                                            const TRect& labelBounds) {
    auto d = std::make_unique<TDialog>(TRect(0, 0, 38, 9), title);
    d->options |= ofCentered;
    // Eleven characters hold every int32_t, "-2147483648" included.
    auto* input = d->Insert(std::make_unique<TNumInputLine>(TRect(9, 2, 33, 3), 11, niInteger));
    d->Insert(std::make_unique<TLabel>(labelBounds, label, input));
    d->Insert(std::make_unique<TButton>(TRect(5, 5, 15, 7), "Ok", cmOK, bfDefault));
    d->Insert(std::make_unique<TButton>(TRect(20, 5, 30, 7), "Cancel", cmCancel, bfNormal));
    input->Select();
    return d;
}

bool RunNumberDialog(const std::string& title, const std::string& label, const TRect& labelBounds,
                     int32_t& value, uint16_t helpCtx) {
    auto dialog = CreateNumberDialog(title, label, labelBounds);
    dialog->helpCtx = helpCtx;
    // Stored as int32_t because the read below asks for exactly that type.
    dialog->SetDataRecord({value});
    if (ExecInDesktop(dialog.get()) == cmCancel) return false;
    TDataRecord data = dialog->DataRecord();
    // Without a number in the record the value stays as it was, yet the result is still true.
    if (const auto* v = data.empty() ? nullptr : std::any_cast<int32_t>(&data[0])) value = *v;
    return true;
}

void TFileListViewer::AddressDialog(const std::string& title, const std::string& label, FtnAddress& target,
                                    TAddressKind kind) {
    TAddressList* addresses = List ? &List->Addresses : nullptr;
    if (!RunAddressDialog(title, label, target, kind, addresses, AddrIndex)) return;
    if (kind != TAddressKind::To || !DfsMode || !List || List->Areas.Count() == 0) return;
    const int32_t area = std::clamp(AreaOfLine(FocusedLine()), int32_t{0}, List->Areas.Count() - 1);
    List->Areas.At(area).Address = target;
}

void TFileListViewer::SetTo() {
    AddressDialog("Set address To:", "~T~o:", Settings.To, TAddressKind::To);
    TShownText title = TitleName();
    title.cells += kTitleArrow + FormatAddress(Settings.To) + NodeTitleName(Settings.To);
    SetWindowTitle(title);
}

void TFileListViewer::SetFrom() {
    AddressDialog("Set address From:", "~F~rom:", Settings.From, TAddressKind::From);
}

void TFileListViewer::SetCPS() {
    // Edits Settings.CPS in place. Cancel leaves it alone, so the result needs no check before the
    // indicator is refreshed.
    RunNumberDialog("Set average CPS", "~C~PS", TRect(4, 2, 9, 3), Settings.CPS, hcCpsDialog);
    UpdateIndicator();
}

void TFileListViewer::GoToLine() {
    // Line numbers are the list's; the filter view goes to the line or the
    // next one it shows.
    int32_t line = FocusedLine() + 1;
    if (!RunNumberDialog("Go to line", "~L~ine #", TRect(2, 2, 9, 3), line, hcGoToLine) || Range <= 0) return;
    FocusItem(LineRow(std::clamp(line, int32_t{1}, ListLines()) - 1));
    DrawView();
}

}  // namespace nivra
