#include "viewer/ArchiveUi.h"

#include <algorithm>

#include "config/Messages.h"
#include "extern/ArchiveDialog.h"
#include "tui/core/Commands.h"
#include "tui/core/FormatStr.h"
#include "tui/stddlg/MsgBox.h"
#include "tui/views/Desktop.h"
#include "tui/views/Program.h"
#include "viewer/MessageWindow.h"

namespace nivra {
namespace {

constexpr int kWaitWidth = 60, kWaitHeight = 7, kWaitTop = 7;
constexpr int kErrorWidth = 70, kErrorHeight = 9;
constexpr int kMsgInvalidName = 5;  // the one table text ChooseFromArchive shows as an error

}  // namespace

TAppArchiveUi::~TAppArchiveUi() { EndWait(); }

TShownText TAppArchiveUi::WaitText(int message, const std::string& name, const std::string& waitingFor) {
    std::vector<TFormatArg> args{ShownNameCells(name)};
    std::string format = Message(message);
    if (!waitingFor.empty()) {
        format += "\r\x03(waiting for %s)";
        args.emplace_back(ShownNameCells(waitingFor));
    }
    return FormatShown(format, args);
}

TShownText TAppArchiveUi::ErrorText(const std::string& text) {
    // The one text of the message table (code page 866, which may read as
    // UTF-8 by chance) is shown as it is.
    if (text == Message(kMsgInvalidName)) return TShownText{text, {}};
    return ShownNameCells(text);
}

void TAppArchiveUi::BeginWait(int message, const std::string& name, const std::string& waitingFor) {
    EndWait();
    // The text is made here whole: a "%" in a name must stay a "%".
    auto window =
        std::make_unique<TMessageWindow>(TRect(0, kWaitTop, kWaitWidth, kWaitTop + kWaitHeight), "%s",
                                         std::vector<TFormatArg>{WaitText(message, name, waitingFor)});
    wait_ = TMessageWindow::ShowOnDesktop(std::move(window));
}

void TAppArchiveUi::EndWait() {
    TMessageWindow::RemoveFromDesktop(wait_);
    wait_ = nullptr;
}

std::optional<TArchiveMember> TAppArchiveUi::ChooseMember(const std::string& title,
                                                          const std::vector<TArchiveMember>& members,
                                                          const std::string& focus) {
    TDesktop* desktop = TProgram::deskTop;
    if (desktop == nullptr) return std::nullopt;
    TArchiveDialog dialog(title, members, focus);
    // ExecView inserts the unowned dialog for the run and takes it out again.
    if (desktop->ExecView(&dialog) == cmCancel) return std::nullopt;
    return dialog.Focused();
}

void TAppArchiveUi::ShowError(const std::string& text) {
    TDesktop* desktop = TProgram::deskTop;
    if (desktop == nullptr) return;
    const TRect extent = desktop->GetExtent();
    const int width = std::min(kErrorWidth, extent.Width());
    const int x = (extent.Width() - width) / 2, y = std::max(0, (extent.Height() - kErrorHeight) / 2);
    MessageBoxRect(TRect(x, y, x + width, y + kErrorHeight), ErrorText(text), mfError | mfOKButton);
}

}  // namespace nivra
