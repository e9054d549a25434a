#pragma once
// The viewer's store: a TListStore that shows the "Loading file" progress
// window on the desktop while it reads and indexes the list.
//
// A large list is not waited for: Open returns a preview of its first
// lines at once, so that the first screen shows, while the whole list
// loads in another store on a thread of its own. The viewer takes that
// store over (TakeWhole) before anything needs the whole list: its line
// count, areas, addresses, a key. A small list loads at once, as before.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "filelist/EntryParser.h"
#include "filelist/ListStore.h"

namespace nivra {

class TProgressWindow;

class TLoadingListStore : public TListStore {
public:
    // Builds the store and loads the list (or its preview) with the
    // progress window on screen; the window is gone when this returns.
    // Never null; ask IsLoaded() whether the list can be shown. A regular
    // file of at least previewFrom bytes is previewed.
    static std::unique_ptr<TLoadingListStore> Open(const std::string& fileName, uint32_t options,
                                                   const ParserSwitches& switches, std::size_t previewFrom);
    TLoadingListStore();
    ~TLoadingListStore() override;

    // True while the whole list is still being loaded elsewhere.
    bool Loading() const { return whole_ != nullptr; }
    // Waits for the whole list (after a moment with the progress window on
    // screen) and hands it over; null when this store is no preview.
    std::unique_ptr<TLoadingListStore> TakeWhole();

    void Progress(int kind, int32_t value) override;

    // Shown only while Open or TakeWhole runs.
    TProgressWindow* Window = nullptr;

private:
    struct Whole;
    std::unique_ptr<Whole> whole_;
    std::atomic<int32_t>* progress_ = nullptr;  // the whole list's store: its share done, in 1/1000
};

}  // namespace nivra
