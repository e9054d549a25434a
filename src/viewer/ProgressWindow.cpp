#include "viewer/ProgressWindow.h"

#include <chrono>

#include "tui/controls/TextLayout.h"
#include "tui/views/Program.h"

namespace nivra {

namespace {

// The bar leaves this many cells of the window's width for the frame, the
// percentage and the margins.
constexpr int kBarMargin = 10;
constexpr std::chrono::milliseconds kFlushInterval{50};

}  // namespace

TProgressWindow::TProgressWindow(const TRect& bounds, const std::string& caption, uint16_t aFlags)
    : TMessageWindow(bounds, std::string(1, kCentreMark) + caption), Flags(aFlags) {
    const int row = size.y / 2;
    text_->GrowTo(text_->size.x, 1);
    progressView_ = Insert(std::make_unique<TBoxText>(TRect(1, row, size.x - 1, row + 1), ""));
}

void TProgressWindow::SetProgress(int32_t current, int32_t total) {
    Current = current;
    Total = total;
    std::string text = nivra::ProgressText(Flags, current, total, size.x - kBarMargin);
    if (text == ProgressText) return;
    ProgressText = std::move(text);
    // The bar text is centred on its row; a numbers-only text centres itself.
    const bool centred = !ProgressText.empty() && ProgressText.front() == kCentreMark;
    progressView_->SetText(centred ? ProgressText : kCentreMark + ProgressText);
    // Painting the whole screen costs more than a slice of the work it
    // reports on; a few times a second is smooth enough for a bar.
    const auto now = std::chrono::steady_clock::now();
    if (lastFlush_ && now - *lastFlush_ < kFlushInterval) return;
    lastFlush_ = now;
    if (TProgram::application && owner) TProgram::application->Flush();
}

}  // namespace nivra
