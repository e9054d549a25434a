#include "app/AppSeams.h"

#include "app/ArchiveUi.h"
#include "extern/Archivers.h"
#include "extern/Child.h"
#include "freqman/FreqManager.h"
#include "extern/ChooseArchive.h"
#include "extern/TempFiles.h"
#include "tui/core/Commands.h"
#include "tui/views/View.h"
#include "viewer/FileWindow.h"

namespace nivra {

namespace {

ListWindowMaker& WindowMaker() {
    static ListWindowMaker maker;
    return maker;
}

}  // namespace

void SetListWindowMaker(ListWindowMaker maker) { WindowMaker() = std::move(maker); }

std::unique_ptr<TWindow> MakeListWindow(const std::string& fileName, bool temporary) {
    if (WindowMaker()) return WindowMaker()(fileName, temporary);
    return std::make_unique<TFileWindow>(fileName, temporary);
}

std::string ExtractIfPacked(const std::string& fileName, bool& packed) {
    packed = ArchiverFor(fileName) >= 0;
    if (!packed) return fileName;
    TAppArchiveUi ui;
    return ChooseFromArchive(fileName, ui);
}

int PendingFreqCount(TView* freqManager) {
    auto* manager = dynamic_cast<TFreqManager*>(freqManager);
    return manager ? manager->Freqs().Count() : 0;
}

std::unique_ptr<TView> MakeFreqManager(int screenCols) {
    return std::make_unique<TFreqManager>(TFreqManager::PlaceFor(screenCols));
}

// No help viewer yet: reading the help file fails, which the caller reports.
bool RunHelpWindow(const std::string&, unsigned) { return false; }

// The interpreter is read with the archiver settings, at start and on
// every reload.
void ReadArchiveSettings() {
    ReadArchiverSettings();
    ReadShellSettings();
}

// The archives' start: an empty temporary-file list and the private
// temporary directory.
void InitSubsystems() { InitTempFiles(); }
void CleanTemporaryFiles() { DeleteTempFiles(); }

}  // namespace nivra
