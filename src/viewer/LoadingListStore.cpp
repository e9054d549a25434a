/*
 * Loads a list while a small progress window stands on the desktop. Open stores the shown window's
 * pointer before it calls Init, so that Progress can move the bar during the load; afterwards it
 * removes the window and clears the pointer, and a later report finds null and does nothing.
 */
#include "viewer/LoadingListStore.h"

#include "config/Messages.h"
#include "viewer/ProgressWindow.h"

namespace nivra {

namespace {

constexpr int msgLoadingFile = 8;
// 50 x 6 cells at row 4, centred horizontally by Open.
const TRect kWindowBounds(0, 4, 50, 10);
constexpr int32_t kStartSteps = 20;

}  // namespace

std::unique_ptr<TLoadingListStore> TLoadingListStore::Open(const std::string& fileName, uint32_t options) {
    auto store = std::make_unique<TLoadingListStore>();
    auto window =
        std::make_unique<TProgressWindow>(kWindowBounds, Message(msgLoadingFile), pfBar | pfNumbers);
    window->SetProgress(1, 1000);
    // Ownership passes to the desktop, so the store holds a plain pointer. Without a desktop it is
    // null and the load runs unseen.
    store->Window = static_cast<TProgressWindow*>(TMessageWindow::ShowOnDesktop(std::move(window)));
    store->Init(fileName, options);
    TMessageWindow::RemoveFromDesktop(store->Window);
    store->Window = nullptr;
    return store;
}

void TLoadingListStore::Progress(int kind, int32_t value) {
    if (!Window) return;
    switch (kind) {
        case pkStart:
            Window->SetProgress(1, kStartSteps);
            break;
        case pkScan:
            Window->SetProgress(value, ListSize());
            break;
        case pkBuild:
        case pkReadBack:
            Window->SetProgress(value, LineCount());
            break;
        default:
            break;
    }
}

}  // namespace nivra
