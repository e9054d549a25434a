#pragma once
// The viewer's store: a TListStore that shows the "Loading file" progress
// window on the desktop while it reads and indexes the list.

#include <cstdint>
#include <memory>
#include <string>

#include "filelist/ListStore.h"

namespace nivra {

class TProgressWindow;

class TLoadingListStore : public TListStore {
public:
    // Builds the store and loads the list with the progress window on
    // screen; the window is gone when this returns. Never null; ask
    // IsLoaded() whether the list can be shown.
    static std::unique_ptr<TLoadingListStore> Open(const std::string& fileName, uint32_t options);

    void Progress(int kind, int32_t value) override;

    // Shown only while Open runs.
    TProgressWindow* Window = nullptr;
};

}  // namespace nivra
