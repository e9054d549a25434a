#pragma once
// The "Filelist info" dialog: what the list holds, what is tagged, and the
// board's address with its AKAs. Every line is a label without a linked
// control, so the "~" runs show in the highlight colour.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ftn/FtnAddress.h"
#include "platform/CodePages.h"
#include "viewer/NewFileMarks.h"

namespace nivra {

class TAddressList;
class TDialog;

struct TFileInfoData {
    std::string ListName;
    int32_t ListSize = 0;    // bytes
    int32_t Range = 0;       // lines
    int64_t TotalBytes = 0;  // sizes of every file entry
    int32_t TotalFiles = 0;
    int64_t TaggedBytes = 0;
    int32_t TaggedCount = 0;
    int32_t AreaCount = 0;
    const TAddressList* Addresses = nullptr;  // not owned; may be null
    FtnAddress To;
    FtnAddress From;
    TCodePage CodePage = TCodePage::Cp866;  // the page the list is shown in
    bool PageGuessed = false;               // chosen by the guess (AUTO)
    // The board's nodelist entry (NodeEntryLines); empty with no nodelist.
    std::vector<std::string> NodeLines;
    std::string History;  // what is new since the list before ("": nothing to say)
};

struct TFileInfoLine {
    int Row = 0;
    std::string Text;
};

// The history line of the dialog for a list's marks ("" while the catalog
// has not answered, or when there is none).
std::string HistoryText(const TNewFileMarks& marks);

// The dialog's lines with their rows, "~" marks included; at most
// maxAkaLines AKA lines, the last of a cut list ending in "...".
std::vector<TFileInfoLine> FileInfoLines(const TFileInfoData& data, int maxAkaLines = 6);

// The dialog, 60 x 20, centred, closed by its "Close" button; taller (up to
// the desktop's height) when the AKA lines or the nodelist entry need it.
// The entry's lines are plain text below the From address: nodelist text
// may hold "~", which a label would take for a highlight.
std::unique_ptr<TDialog> CreateFileInfoDialog(const TFileInfoData& data);

}  // namespace nivra
