/*
 * Puts the application's screen away while a child program has the terminal, or shows a piped
 * child's lines in a window on the desktop. The view that ShowOutput returns inserts its window
 * when built and destroys it when released, so the view's lifetime is the window's.
 */
#include "extern/ChildScreen.h"

#include "extern/OutputWindow.h"
#include "tui/term/TtyRestore.h"
#include "tui/views/Desktop.h"
#include "tui/views/Program.h"

namespace nivra {
namespace {

// The window is taken down when the child's output has ended.
class TWindowOutputView : public TChildOutputView {
public:
    explicit TWindowOutputView(TDesktop* desk) {
        auto w = std::make_unique<TOutputWindow>(TOutputWindow::PlaceFor(desk->GetExtent()));
        window_ = desk->Insert(std::move(w));
    }
    ~TWindowOutputView() override {
        // A window that no longer has an owner is left alone. The flush paints the desktop without
        // the window, as no event loop turns here to do it.
        if (window_ != nullptr && window_->owner != nullptr) {
            window_->owner->Destroy(window_);
            TProgram::application->Flush();
        }
    }
    TWindowOutputView(const TWindowOutputView&) = delete;
    TWindowOutputView& operator=(const TWindowOutputView&) = delete;

    void Add(const std::string& line) override { window_->AddLine(line); }
    void Paint() override { TProgram::application->Flush(); }

private:
    TOutputWindow* window_ = nullptr;
};

}  // namespace

void TScreenChildHost::SuspendScreen() {
    suspended_ = TProgram::application;
    if (suspended_ != nullptr) suspended_->Suspend();
}

void TScreenChildHost::ResumeScreen() {
    // Resumes the program that was suspended, even if the current application has changed since;
    // without a suspend before it, this does nothing.
    if (suspended_ != nullptr) suspended_->Resume();
    suspended_ = nullptr;
}

bool TScreenChildHost::EndAsked() { return EndSignal() != 0; }

std::unique_ptr<TChildOutputView> TScreenChildHost::ShowOutput() {
    TDesktop* desk = TProgram::deskTop;
    if (desk == nullptr || TProgram::application == nullptr) return nullptr;
    return std::make_unique<TWindowOutputView>(desk);
}

}  // namespace nivra
