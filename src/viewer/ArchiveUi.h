#pragma once
// The application's face for ChooseFromArchive: the viewer's message window
// while an archiver works, the member dialog, error boxes.

#include "archive/ChooseArchive.h"
#include "platform/CodePages.h"

namespace nivra {

class TMessageWindow;

class TAppArchiveUi : public TArchiveUi {
public:
    ~TAppArchiveUi() override;
    void BeginWait(int message, const std::string& name, const std::string& waitingFor) override;
    void EndWait() override;
    std::optional<TArchiveMember> ChooseMember(const std::string& title,
                                               const std::vector<TArchiveMember>& members,
                                               const std::string& focus) override;
    void ShowError(const std::string& text) override;

    // The wait window's text: the message about `name`, and the program
    // waited for on a line of its own.
    static TShownText WaitText(int message, const std::string& name, const std::string& waitingFor);
    // An error's text as shown: the names, paths and archiver output in it
    // are the archive's and the file system's bytes (see ShownName).
    static TShownText ErrorText(const std::string& text);

private:
    TMessageWindow* wait_ = nullptr;
};

}  // namespace nivra
