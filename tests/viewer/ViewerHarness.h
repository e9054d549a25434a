#pragma once
// A headless program for viewer tests: the desktop over rows 1..rows-2, the
// status line on the bottom row, the list colours of the colour palette, and
// lists written into a private directory. Windows are closed before the
// program goes, as the application closes them at the end of a run.

#include <memory>
#include <string>

#include "config/Commands.h"
#include "filelist/AreaTemplate.h"
#include "filelist/ListSettings.h"
#include "filelist/ListStore.h"
#include "support/TempDir.h"
#include "tui/core/Keys.h"
#include "tui/core/Markers.h"
#include "tui/term/HeadlessTerminal.h"
#include "tui/views/Desktop.h"
#include "tui/views/Program.h"
#include "viewer/FileListViewer.h"
#include "viewer/FileWindow.h"
#include "viewer/StatusView.h"

namespace nivra::test {

// The colour defaults of the list entries 128..138.
inline constexpr uint8_t kListColors[11] = {0x1B, 0x3B, 0x1E, 0x3F, 0x1A, 0x1E, 0x17, 0x17, 0x18, 0x1A, 0x1F};

class TViewerTestProgram : public TProgram {
public:
    explicit TViewerTestProgram(std::unique_ptr<Terminal> terminal) : TProgram(std::move(terminal)) {
        ReserveBottomRow(true);
        InitParts();
        palette_ = DefaultAppPalette(AppPaletteKind::Color);
        for (int i = 0; i < 11; ++i) palette_.Set(128 + static_cast<std::size_t>(i), kListColors[i]);
    }
    const TPalette* GetPalette() const override { return &palette_; }

private:
    TPalette palette_;
};

// While alive, every list a viewer opens is previewed first, however small,
// as a list of several megabytes is.
struct PreviewEveryList {
    PreviewEveryList() {
        TViewerGlobals g = ViewerGlobals();
        g.PreviewFrom = 1;
        SetViewerGlobals(g);
    }
    ~PreviewEveryList() {
        TViewerGlobals g = ViewerGlobals();
        g.PreviewFrom = TViewerGlobals{}.PreviewFrom;
        SetViewerGlobals(g);
    }
    PreviewEveryList(const PreviewEveryList&) = delete;
    PreviewEveryList& operator=(const PreviewEveryList&) = delete;
};

class ViewerHarness {
public:
    explicit ViewerHarness(int cols = 80, int rows = 25) {
        auto terminal = std::make_unique<HeadlessTerminal>(cols, rows);
        term = terminal.get();
        program = std::make_unique<TViewerTestProgram>(std::move(terminal));
        program->SetEndWhenInputEnds(true);
        status = program->Insert(std::make_unique<TStatusView>(TRect(0, rows - 1, cols, rows)));
        SetViewerGlobals(TViewerGlobals{});
        ShowMarkers = false;
    }
    ~ViewerHarness() {
        while (TView* w = FirstWindow()) TProgram::deskTop->Destroy(w);
        program.reset();
        SetAreaTemplates(nullptr);
        ShowMarkers = false;
    }

    // Templates for area detection, in the template file's notation.
    void Templates(const std::string& text) {
        SetAreaTemplates(std::make_unique<TAreaTemplates>(ParseTemplates(text)));
    }

    // Writes the list and opens it in a new window (nullptr when refused).
    TFileWindow* Open(const std::string& name, const std::string& content) {
        dir.Write(name, content);
        return OpenPath(dir.File(name));
    }
    TFileWindow* OpenPath(const std::string& path) {
        return static_cast<TFileWindow*>(program->InsertWindow(std::make_unique<TFileWindow>(path, false)));
    }

    // Sends through the program as the event loop would.
    void Key(uint16_t keyCode) {
        TEvent e = TEvent::Key(keyCode);
        program->HandleEvent(e);
    }
    void Command(uint16_t command) {
        TEvent e = TEvent::Command(command);
        program->HandleEvent(e);
    }
    void Idle() { Command(cmIdle); }
    void Show() { program->Flush(); }

    TView* FirstWindow() const {
        if (!TProgram::deskTop) return nullptr;
        return TProgram::deskTop->FirstThat(
            [](TView* v) { return dynamic_cast<TFileWindow*>(v) != nullptr; });
    }

    TempDir dir;
    HeadlessTerminal* term = nullptr;
    std::unique_ptr<TViewerTestProgram> program;
    TStatusView* status = nullptr;
};

}  // namespace nivra::test
