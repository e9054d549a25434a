// The layer's standard file dialogs as the application runs them.
#include "app/AppSeams.h"
#include "tui/core/Commands.h"

namespace nivra {

namespace {

OpenDialogRunner& DialogRunner() {
    static OpenDialogRunner runner;
    return runner;
}

}  // namespace

void SetOpenDialogRunner(OpenDialogRunner runner) { DialogRunner() = std::move(runner); }

uint16_t RunOpenDialog(const std::string& wildcard, std::string& fileName) {
    if (DialogRunner()) return DialogRunner()(wildcard, fileName);
    return cmCancel;
}

void RunChDirDialog() {}

}  // namespace nivra
