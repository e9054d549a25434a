#pragma once
// The dialog that lists a packed file's members: 60 x 17, titled with the
// archive's path, the sorted coloured member list with its scroll bar, an
// information line about the focused member under it, "Ok" (default) and
// "Cancel" on the right. A double click or Space on a member acts as Ok.
//
// Names are shown converted from UTF-8 where they decode and cut to the
// column; the entries keep their real bytes.

#include <string>
#include <vector>

#include "archive/ArchiveMember.h"
#include "platform/CodePages.h"
#include "tui/stddlg/Dialog.h"
#include "tui/stddlg/FileList.h"

namespace nivra {

// The member list: one column of TFileList's coloured, sorted entries.
class TMemberList : public TFileList {
public:
    TMemberList(const TRect& bounds, TScrollBar* aVScrollBar);
    std::string GetText(int32_t item, int maxLen) const override;
    std::vector<std::pair<int, char32_t>> GetWide(int32_t item) const override;
};

// The focused member: its name, and its size and date when the archive
// told them.
class TMemberInfo : public TView {
public:
    explicit TMemberInfo(const TRect& bounds);
    void Draw() override;
    void HandleEvent(TEvent& event) override;
    const TPalette* GetPalette() const override;
    static std::string Describe(const TArchiveMember& e, int width) { return DescribeCells(e, width).cells; }
    // The line with the letters cp866 lacks beside the stand-ins.
    static TShownText DescribeCells(const TArchiveMember& e, int width);

private:
    TArchiveMember entry_;
    bool has_ = false;
};

class TArchiveDialog : public TDialog {
public:
    static constexpr int kWidth = 60, kHeight = 17;
    TArchiveDialog(const std::string& aTitle, const std::vector<TArchiveMember>& members,
                   const std::string& focus);
    void HandleEvent(TEvent& event) override;
    // The focused member; an entry with an empty name when the list is
    // empty.
    TArchiveMember Focused() const;
    TMemberList& List() { return *list_; }

private:
    TMemberList* list_ = nullptr;
};

// Text from an archive as the screen shows it: UTF-8 decoded to code page
// 866 where the whole text decodes, else the bytes as they are.
std::string ShownName(const std::string& name);
// The same with the characters cp866 lacks beside their stand-ins.
TShownText ShownNameCells(const std::string& name);

// A member as an entry of the dialog's list, and back.
TDirEntry MemberEntry(const TArchiveMember& m);
TArchiveMember EntryMember(const TDirEntry& e);

}  // namespace nivra
