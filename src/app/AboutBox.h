#pragma once
// The about box: a 40 x 13 dialog "About" with the centred version text and
// an "O~K~" button (default) at columns 15-25, rows 10-12.

#include <memory>

#include "tui/stddlg/Dialog.h"

namespace nivra {

// Built centred in `desktopExtent`; the caller runs it modally.
std::unique_ptr<TDialog> MakeAboutBox(const TRect& desktopExtent);

}  // namespace nivra
