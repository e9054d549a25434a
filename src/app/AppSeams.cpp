#include "app/AppSeams.h"

#include "app/ArchiveUi.h"
#include "extern/Archivers.h"
#include "extern/Child.h"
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

// No freq manager yet: nothing is pending.
int PendingFreqCount(TView*) { return 0; }
std::unique_ptr<TView> MakeFreqManager(int) { return nullptr; }

// No help viewer yet: reading the help file fails, which the caller reports.
bool RunHelpWindow(const std::string&, unsigned) { return false; }

void ReadRequestLogSettings() {}
// The interpreter is read with the archiver settings, at start and on
// every reload.
void ReadArchiveSettings() {
    ReadArchiverSettings();
    ReadShellSettings();
}
void ReadFileDialogSettings() {}

// The archives' start: an empty temporary-file list and the private
// temporary directory.
void InitSubsystems() { InitTempFiles(); }
void ReleaseRequestLog() {}
void CleanTemporaryFiles() { DeleteTempFiles(); }

}  // namespace nivra
