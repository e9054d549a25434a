// The program's file dialogs as the application runs them.
#include <memory>

#include "app/AppWiring.h"
#include "config/HelpContexts.h"
#include "dialogs/ChangeDirDialog.h"
#include "dialogs/OpenFileDialog.h"
#include "dialogs/QuickDirs.h"
#include "tui/core/Commands.h"
#include "tui/views/Desktop.h"
#include "tui/views/Program.h"

namespace nivra {

namespace {

constexpr uint8_t kOpenHistory = 100;

}  // namespace

uint16_t RunOpenDialog(const std::string& wildcard, std::string& fileName) {
    TDesktop* desktop = TProgram::deskTop;
    if (desktop == nullptr) return cmCancel;
    TOpenFileDialog dialog(wildcard, "Open a File", "~N~ame", fdOpenButton, kOpenHistory);
    dialog.helpCtx = hcOpenDialog;
    // ExecView inserts the unowned dialog for the run and takes it out again.
    const uint16_t command = desktop->ExecView(&dialog);
    if (command != cmCancel) fileName = dialog.GetFileName();
    return command;
}

void RunChDirDialog() {
    if (TProgram* app = TProgram::application) {
        // Unlike the open dialog, this one lives on the heap, because its ownership passes to
        // ExecuteDialog.
        auto dialog = std::make_unique<TChangeDirDialog>(cdNormal, 0);
        dialog->helpCtx = hcChDirDialog;
        app->ExecuteDialog(std::move(dialog));
    }
}

void ReadFileDialogSettings() { ReadQuickDirs(); }

}  // namespace nivra
