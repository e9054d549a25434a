#include "app/AppSeams.h"

#include "extern/Child.h"
#include "freqman/FreqManager.h"
#include "help/HelpWindow.h"
#include "tui/core/Commands.h"
#include "tui/views/Program.h"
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

// No archiver support yet: every file is a plain list.
std::string ExtractIfPacked(const std::string& fileName, bool& packed) {
    packed = false;
    return fileName;
}

int PendingFreqCount(TView* freqManager) {
    auto* manager = dynamic_cast<TFreqManager*>(freqManager);
    return manager ? manager->Freqs().Count() : 0;
}

std::unique_ptr<TView> MakeFreqManager(int screenCols) {
    return std::make_unique<TFreqManager>(TFreqManager::PlaceFor(screenCols));
}

// The help file is opened for each showing and goes with the window.
bool RunHelpWindow(const std::string& helpFile, unsigned helpCtx) {
    std::unique_ptr<THelpFile> file = THelpFile::Open(helpFile);
    if (!file->Ok() || TProgram::application == nullptr) return false;
    TProgram::application->ExecuteDialog(std::make_unique<THelpWindow>(std::move(file), int32_t(helpCtx)));
    return true;
}

void ReadRequestLogSettings() {}
// The interpreter is read with the archiver settings, at start and on
// every reload.
void ReadArchiveSettings() { ReadShellSettings(); }
void ReadFileDialogSettings() {}

void InitSubsystems() {}
void ReleaseRequestLog() {}
void CleanTemporaryFiles() {}

}  // namespace nivra
