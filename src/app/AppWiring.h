#pragma once
// The application's wiring to the subsystems built apart from it: each
// function here is the one place the application calls that subsystem, so
// wiring one in or changing it touches one function.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "tui/views/Window.h"

namespace nivra {

class TTopicHistory;
class TView;
struct TFreqSettings;
struct TRequestLogSettings;

// A window for one list (the viewer's TFileWindow); temporary marks an
// extracted copy, archive names the archive it came from. nullptr when no
// window can be made.
std::unique_ptr<TWindow> MakeListWindow(const std::string& fileName, bool temporary,
                                        const std::string& archive = {});

// When fileName is a packed list: runs its contents dialog, extracts the
// chosen member and returns the extracted copy's name ("" when nothing was
// extracted), setting `packed`. Otherwise returns fileName unchanged.
std::string ExtractIfPacked(const std::string& fileName, bool& packed);

// Runs the file-open dialog ("Open a File", label "~N~ame", history 100)
// on `wildcard`; returns the closing command and, unless cancelled, the
// chosen file's full name in fileName.
uint16_t RunOpenDialog(const std::string& wildcard, std::string& fileName);
// Runs the change-directory dialog.
void RunChDirDialog();

// How the application opens a list: the window maker and the open dialog it
// calls, the real ones unless its owner gives others (tests watch what the
// application asks for instead of showing windows).
struct TOpenWiring {
    std::function<std::unique_ptr<TWindow>(const std::string& fileName, bool temporary,
                                           const std::string& archive)>
        listWindow = MakeListWindow;
    std::function<uint16_t(const std::string& wildcard, std::string& fileName)> openDialog = RunOpenDialog;
};

// Pending freqs held by the view that answered cmFindFreqManager.
int PendingFreqCount(TView* freqManager);

// The freq manager view for the top row's rightmost columns; nullptr while
// there is none.
std::unique_ptr<TView> MakeFreqManager(int screenCols);
// Gives the view that answered cmFindFreqManager the [FREQ] and request
// log settings just read.
void GiveFreqSettings(TView* freqManager, const TFreqSettings& settings, const TRequestLogSettings& log);

// Shows the help window for the file and context, recording the topic in
// the run's topic history; false when the help file cannot be read (the
// caller then reports message 18).
bool RunHelpWindow(const std::string& helpFile, unsigned helpCtx, TTopicHistory& history);
// The previous-topic command with help closed: the window opens on the
// topic one step back in the history (the one being read when help was
// last closed on a selected reference).
bool RunHelpWindowBack(const std::string& helpFile, TTopicHistory& history);

// Configuration readers of the other subsystems, in ReadConfig's order.
void ReadArchiveSettings();
void ReadFileDialogSettings();

// Start-up initialisations of the other subsystems, in the start-up order,
// and the shut-down steps.
void InitSubsystems();
void ReleaseRequestLog();
void CleanTemporaryFiles();

}  // namespace nivra
