#include "viewer/LoadingListStore.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "config/Messages.h"
#include "filelist/AreaTemplate.h"
#include "viewer/ProgressWindow.h"

namespace nivra {

namespace {

constexpr int msgLoadingFile = 8;
// 50 x 6 cells at row 4, centred horizontally by Open.
const TRect kWindowBounds(0, 4, 50, 10);
constexpr int32_t kStartSteps = 20;
// Enough lines for any screen and for the area templates' first search.
constexpr std::size_t kPreviewBytes = std::size_t{64} << 10;
// A wait shorter than this shows no window, which would only flash.
constexpr std::chrono::milliseconds kQuietWait{150};
constexpr int32_t kPermille = 1000;

TProgressWindow* ShowProgress() {
    auto window =
        std::make_unique<TProgressWindow>(kWindowBounds, Message(msgLoadingFile), pfBar | pfNumbers);
    window->SetProgress(1, 1000);
    return static_cast<TProgressWindow*>(TMessageWindow::ShowOnDesktop(std::move(window)));
}

}  // namespace

// The whole list's store and the thread that loads it. The thread touches
// only `store` (which reads no program-wide setting while it loads) and
// the atomics; the viewer reads the store only after `done`.
struct TLoadingListStore::Whole {
    std::unique_ptr<TLoadingListStore> store;
    std::atomic<int32_t> permille{0};
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;  // guarded by mutex
    std::thread thread;

    void Load(const std::string& fileName, uint32_t options) {
        try {
            store->Init(fileName, options);
        } catch (...) {
            // Not loaded: the viewer says it could not read the list.
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            done = true;
        }
        changed.notify_all();
    }
    void Join() {
        if (thread.joinable()) thread.join();
    }
};

TLoadingListStore::TLoadingListStore() = default;

TLoadingListStore::~TLoadingListStore() {
    // A viewer closed before the list was whole: the load finishes (there
    // is no stopping it halfway) and the store closes as any other.
    if (whole_) whole_->Join();
}

std::unique_ptr<TLoadingListStore> TLoadingListStore::Open(const std::string& fileName, uint32_t options,
                                                           const ParserSwitches& switches,
                                                           std::size_t previewFrom) {
    struct stat st {};
    if (::stat(fileName.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        static_cast<std::size_t>(st.st_size) >= previewFrom) {
        auto preview = std::make_unique<TLoadingListStore>();
        preview->SetSwitches(switches);
        preview->SetTemplates(AreaTemplates());
        preview->SetPreview(kPreviewBytes);
        if (preview->Init(fileName, options)) {
            auto whole = std::make_unique<Whole>();
            whole->store = std::make_unique<TLoadingListStore>();
            whole->store->SetSwitches(switches);
            whole->store->SetTemplates(AreaTemplates());
            whole->store->progress_ = &whole->permille;
            // One core stays with the screen, which is drawn meanwhile.
            const int machine = static_cast<int>(std::thread::hardware_concurrency());
            whole->store->SetThreads(std::max(1, std::min(machine, 16) - 1));
            try {
                whole->thread =
                    std::thread([w = whole.get(), fileName, options] { w->Load(fileName, options); });
            } catch (const std::system_error&) {
                whole->Load(fileName, options);  // no thread to spare: here, at once
            }
            preview->whole_ = std::move(whole);
            return preview;
        }
        // The full load below says why it cannot be shown.
    }
    auto store = std::make_unique<TLoadingListStore>();
    store->SetTemplates(AreaTemplates());
    store->SetSwitches(switches);
    store->Window = ShowProgress();
    store->Init(fileName, options);
    TMessageWindow::RemoveFromDesktop(store->Window);
    store->Window = nullptr;
    return store;
}

std::unique_ptr<TLoadingListStore> TLoadingListStore::TakeWhole() {
    if (!whole_) return nullptr;
    const auto start = std::chrono::steady_clock::now();
    TProgressWindow* window = nullptr;
    {
        std::unique_lock<std::mutex> lock(whole_->mutex);
        while (!whole_->done) {
            whole_->changed.wait_for(lock, std::chrono::milliseconds(20));
            if (whole_->done) break;
            lock.unlock();
            if (!window && std::chrono::steady_clock::now() - start >= kQuietWait) window = ShowProgress();
            if (window) window->SetProgress(std::max<int32_t>(1, whole_->permille.load()), kPermille);
            lock.lock();
        }
    }
    whole_->Join();
    if (window) TMessageWindow::RemoveFromDesktop(window);
    std::unique_ptr<TLoadingListStore> store = std::move(whole_->store);
    store->progress_ = nullptr;
    whole_.reset();
    return store;
}

void TLoadingListStore::Progress(int kind, int32_t value) {
    if (progress_) {
        // On the loading thread: only the share done, for TakeWhole's window.
        int64_t share = 0;
        if (kind == pkScan && ListSize() > 0) share = int64_t{value} * (kPermille / 2) / ListSize();
        if ((kind == pkBuild || kind == pkReadBack) && LineCount() > 0)
            share = kPermille / 2 + int64_t{value} * (kPermille / 2) / LineCount();
        progress_->store(static_cast<int32_t>(share), std::memory_order_relaxed);
        return;
    }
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
