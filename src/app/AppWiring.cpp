#include "app/AppWiring.h"

#include "archive/Archivers.h"
#include "archive/ChooseArchive.h"
#include "freqman/FreqManager.h"
#include "help/HelpHistory.h"
#include "helpview/HelpWindow.h"
#include "process/Child.h"
#include "process/TempFiles.h"
#include "tui/core/Commands.h"
#include "tui/views/Desktop.h"
#include "tui/views/Program.h"
#include "tui/views/View.h"
#include "viewer/ArchiveUi.h"
#include "viewer/FileWindow.h"

namespace nivra {

std::unique_ptr<TWindow> MakeListWindow(const std::string& fileName, bool temporary,
                                        const std::string& archive) {
    return std::make_unique<TFileWindow>(fileName, temporary, archive);
}

std::string ExtractIfPacked(const std::string& fileName, bool& packed) {
    const TArchivers& arcs = ConfiguredArchivers();
    packed = ArchiverFor(arcs, fileName) >= 0;
    TAppArchiveUi ui;
    if (!packed) {
        // An archive shown as a list would be a screen of garbage.
        const std::string text = UnconfiguredArchiveText(arcs, fileName);
        if (text.empty()) return fileName;
        ui.ShowError(text);
        return {};
    }
    return ChooseFromArchive(arcs, fileName, ui);
}

int PendingFreqCount(TView* freqManager) {
    auto* manager = dynamic_cast<TFreqManager*>(freqManager);
    return manager ? manager->Freqs().Count() : 0;
}

std::unique_ptr<TView> MakeFreqManager(int screenCols) {
    return std::make_unique<TFreqManager>(TFreqManager::PlaceFor(screenCols));
}

void GiveFreqSettings(TView* freqManager, const TFreqSettings& settings, const TRequestLogSettings& log) {
    if (auto* manager = dynamic_cast<TFreqManager*>(freqManager)) manager->UseSettings(settings, log);
}

namespace {

// The help file is opened for each showing and goes with the window.
bool ShowHelp(const std::string& helpFile, int32_t topic, bool record, TTopicHistory& history) {
    std::unique_ptr<THelpFile> file = THelpFile::Open(helpFile);
    if (!file->Ok() || TProgram::application == nullptr) return false;
    // The topic F1 opened is one the history walks back to.
    if (record) history.RecordOpened(topic);
    THelpWindow window(std::move(file), topic, history);
    // F1 works inside open menus too: the window runs in the application,
    // above the menu bar and any menu box, placed centred on the desktop.
    if (const TDesktop* desk = TProgram::deskTop) {
        const TRect d = desk->GetBounds();
        window.options &= uint16_t(~ofCentered);
        window.MoveTo(d.a.x + (d.b.x - d.a.x - window.size.x) / 2,
                      d.a.y + (d.b.y - d.a.y - window.size.y) / 2);
    }
    TProgram::application->ExecView(&window);
    return true;
}

}  // namespace

bool RunHelpWindow(const std::string& helpFile, unsigned helpCtx, TTopicHistory& history) {
    return ShowHelp(helpFile, int32_t(helpCtx), true, history);
}

bool RunHelpWindowBack(const std::string& helpFile, TTopicHistory& history) {
    if (!THelpFile::Open(helpFile)->Ok()) return false;
    return ShowHelp(helpFile, history.Prev(), false, history);
}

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
