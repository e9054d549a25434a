#pragma once
// The request-settings dialogs on their own, so that they can run without a
// viewer: the To/From address dialog and the one-number dialogs behind
// "Set average CPS" and "Go to line". The viewer's cmSetTo, cmSetFrom,
// cmSetCPS and cmGoToLine (FileListViewer.h) are built on them.

#include <cstdint>
#include <memory>
#include <string>

#include "ftn/FtnAddress.h"
#include "tui/core/Geometry.h"
#include "viewer/FileListViewer.h"

namespace nivra {

class TAddressList;
class TDialog;

// Runs a dialog modally on the desktop; cmCancel without a desktop. The
// caller keeps owning the dialog.
uint16_t ExecInDesktop(TView* dialog);

// History list of the From input line.
inline constexpr uint8_t kFromHistory = 130;

// The address dialog: one input line of up to 36 characters with `label`,
// beside it the pick list of `addresses` (To, when not empty) or input
// history 130 (From), "~O~k" and "Cancel". For To, with a nodelist set up,
// the nodelist's line for the typed address shows under it (a short form
// filled from `shortDefaults`).
std::unique_ptr<TDialog> CreateAddressDialog(const std::string& title, const std::string& label,
                                             TAddressKind kind, TAddressList* addresses,
                                             const FtnAddress& shortDefaults = {});

// Runs the address dialog modally on the desktop over `target`. For To
// with addresses, the dialog opens on the entry the list holds for the
// target (or on entry `addrIndex`). An entered address is added to
// `addresses` (when given) and `addrIndex` follows it. Returns false when
// cancelled (target unchanged).
bool RunAddressDialog(const std::string& title, const std::string& label, FtnAddress& target,
                      TAddressKind kind, TAddressList* addresses, int32_t& addrIndex);

// A dialog with one integer line: `title`, 38 x 9, centred; `label` at
// `labelBounds`, the number at (9,2)-(33,3), "Ok" and "Cancel".
std::unique_ptr<TDialog> CreateNumberDialog(const std::string& title, const std::string& label,
                                            const TRect& labelBounds);

// Runs it on the desktop showing `value`, with help context helpCtx;
// false when cancelled.
bool RunNumberDialog(const std::string& title, const std::string& label, const TRect& labelBounds,
                     int32_t& value, uint16_t helpCtx = 0);

}  // namespace nivra
