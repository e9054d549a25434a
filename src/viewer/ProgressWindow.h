#pragma once
// A message box with a progress text: the caption on the first inner line,
// a bar and/or numbers on the middle inner row. Only SetProgress changes
// it; it repaints the screen only when the shown text changes, and at most
// every 50 ms, so callers may report as often as they like.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "viewer/MessageWindow.h"
#include "viewer/ProgressText.h"

namespace nivra {

class TProgressWindow : public TMessageWindow {
public:
    // flags: pfBar, pfNumbers.
    TProgressWindow(const TRect& bounds, const std::string& caption, uint16_t aFlags);

    void SetProgress(int32_t current, int32_t total);

    uint16_t Flags;
    int32_t Total = 0;
    int32_t Current = 0;
    std::string ProgressText;  // what the middle row shows

private:
    TBoxText* progressView_ = nullptr;
    std::optional<std::chrono::steady_clock::time_point> lastFlush_;
};

}  // namespace nivra
