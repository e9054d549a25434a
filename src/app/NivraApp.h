#pragma once
// TNivraApp: the one application object. It owns the desktop, the menu
// bar, the MAIN and GLOBAL key tables, the palette copy, the help file name
// and the directory last offered by the open dialog. It answers the
// window-level commands (open, change directory, tile, cascade, about,
// re-read configuration, context help) and leaves every filelist command to
// the focused viewer.
//
// Key tables: GetEvent applies GLOBAL to every event it fetches (so those
// bindings work inside modal dialogs too); HandleEvent applies MAIN before
// the event travels to the focused window.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppWiring.h"
#include "extern/ChildScreen.h"
#include "help/HelpHistory.h"
#include "tui/views/Application.h"

namespace nivra {

class KeyTable;
class TClockView;

class TNivraApp : public TApplication {
public:
    using TerminalFactory = std::function<std::unique_ptr<Terminal>()>;

    // Writes the start-up line (and, in the OS/2 build, reads the
    // configuration for MOVEMOUSE) before the factory opens the screen,
    // then builds the application: menu bar, desktop, palette copy, key
    // tables, the bottom-row and top-row views, and reads the configuration.
    // Lists open through `opening`.
    explicit TNivraApp(const TerminalFactory& makeTerminal, TOpenWiring opening = {});
    ~TNivraApp() override;

    // The smallest terminal the program works in. Dialogs too big for the
    // desktop are moved and shrunk to what their controls need; the widest
    // fixed one then is "Fileareas" (66 columns, wider than the menu bar's
    // 50), the tallest "Filelist info" (20 rows, the file dialog 19), plus
    // the menu bar and the status line: 66 x 22. Below it the screen says
    // the terminal is too small.
    static constexpr int kMinColumns = 66;
    static constexpr int kMinRows = 22;

    // The command line's lists (arguments not starting with "/"); with none
    // the open dialog comes up on DefaultDir at once.
    void OpenCommandLine(const std::vector<std::string>& args);

    void GetEvent(TEvent& event) override;
    // While the program ends on a signal, cmQuit is valid without a
    // question: the pending freqs keep their tag marks for the next run.
    bool Valid(uint16_t command) override;
    // True once a signal asked the program to end (see EndSignal): every
    // event fetch then ends the innermost modal view, the program last.
    bool Ending() const { return ending_; }
    void HandleEvent(TEvent& event) override;
    void Idle() override;
    const TPalette* GetPalette() const override;
    std::unique_ptr<TMenuBar> InitMenuBar(const TRect& r) override;
    std::unique_ptr<TStatusLine> InitStatusLine(const TRect& r) override;
    void OutOfMemory() override;

    // Reads the configuration file and hands every subsystem its settings,
    // in a fixed order; MSGFILE comes last but one, the key tables last.
    void ReadConfig();
    void NodeInfo();
    void ReportNodelistProblems();
    // Opens one list, through the file dialog for a directory, a mask or a
    // name ending in ":"; returns the directory and mask to offer next time.
    std::string OpenFile(const std::string& name);
    void AboutBox();

    std::string HelpFile = "NIVRA.HLP";
    std::unique_ptr<KeyTable> MainKeys;
    std::unique_ptr<KeyTable> GlobalKeys;
    std::string DefaultDir;

    // The first clock gadget on the top row (the operator may remove it).
    TClockView* Clock() const;
    // Where the top-row gadgets may stand: between the menu titles and the
    // freq manager.
    TRect GadgetLimits() const;
    bool MoveMouseRequested() const { return moveMouse_; }
    // The run's topic history, which every help window shares.
    TTopicHistory& TopicHistory() { return topics_; }

private:
    static std::unique_ptr<Terminal> PreInit(const TerminalFactory& makeTerminal);
    void InsertTopAndBottomViews();
    void InsertGadgets();
    // F1 (the focused view's topic), or with `back` the previous topic.
    void ContextHelp(bool back = false);
    void ChangeDir();
    void EnableCommandsOnIdle();

    std::unique_ptr<TPalette> palette_;
    TOpenWiring opening_;
    // Shared by every help window of the run.
    TTopicHistory topics_;
    void EndInnermostModal();

    bool helpInUse_ = false;
    bool ending_ = false;
    bool moveMouse_ = false;
    // Children run while this screen is up get it suspended or an output
    // window.
    TScopedScreenChildHost childHost_;
};

}  // namespace nivra
