#include "viewer/FileInfo.h"

#include <algorithm>

#include "catalog/Catalog.h"
#include "config/HelpContexts.h"
#include "filelist/ListStore.h"
#include "filelist/ListTotals.h"
#include "ftn/AddressList.h"
#include "platform/FileNameText.h"
#include "tui/controls/Button.h"
#include "tui/controls/Label.h"
#include "tui/controls/StaticText.h"
#include "tui/core/Commands.h"
#include "tui/core/FormatStr.h"
#include "tui/stddlg/Dialog.h"
#include "tui/views/Desktop.h"
#include "tui/views/Program.h"
#include "viewer/FileListViewer.h"
#include "viewer/NodeInfo.h"
#include "viewer/ViewerSettings.h"

namespace nivra {

namespace {

// An AKA line is closed once it is longer than this.
constexpr std::size_t kAkaLineWidth = 40;
const std::string kAkaStart = "        AKA: ";

std::string Format(std::string_view format, const std::vector<TFormatArg>& args) {
    return FormatStr(format, args);
}

// Kilobytes as the dialog shows them, in 64 bits: entries of 2 GiB and more
// take a list's total past the 2^31 KBytes of a 32-bit count.
int64_t Kilobytes(int64_t bytes) { return bytes / 1024; }

constexpr int kFirstAkaRow = 10;
constexpr int kMinHeight = 20;
// Rows below the last AKA line: "From address", the Close button's two
// rows and the frame.
constexpr int kRowsBelowAkas = 4;

// AKA lines from row 10 on, at most maxLines of them; a list cut short
// ends its last line with "..."; returns the next free row.
int AddAkaLines(const TFileInfoData& d, int maxLines, std::vector<TFileInfoLine>& lines) {
    int row = kFirstAkaRow;
    const TAddressList& list = *d.Addresses;
    const int skip = list.FindAddress(d.To);
    std::string text = kAkaStart;
    for (int i = 0; i < list.Count(); ++i) {
        if (i != skip) text += " ~" + FormatAddress(list.At(i)) + "~";
        const bool last = i + 1 == list.Count();
        if ((text.size() > kAkaLineWidth || last) && text.size() > kAkaStart.size()) {
            if (row - kFirstAkaRow + 1 == maxLines && !last) {
                lines.push_back({row++, text + " ..."});
                break;
            }
            lines.push_back({row++, text});
            text = kAkaStart;
        }
    }
    return row;
}

// Room for AKA lines in a dialog as tall as the desktop allows.
int AkaRoom() {
    const int desk = TProgram::deskTop ? TProgram::deskTop->size.y : kMinHeight;
    return std::max(kMinHeight, desk) - kFirstAkaRow - kRowsBelowAkas;
}

}  // namespace

std::vector<TFileInfoLine> FileInfoLines(const TFileInfoData& d, int maxAkaLines) {
    std::vector<TFileInfoLine> lines;
    lines.push_back({2, "File name: ~" + d.ListName});
    lines.push_back({3, Format("Size: ~%d~ KBytes, Lines: ~%d~", {Kilobytes(d.ListSize), d.Range})});
    lines.push_back({4, std::string("Code page: ~") + CodePageName(d.CodePage) + "~" +
                            (d.PageGuessed ? " (guessed)" : " (CODEPAGE)")});
    lines.push_back({5, Format("Total ~%d~ KBytes in ~%d~ files", {Kilobytes(d.TotalBytes), d.TotalFiles})});
    lines.push_back(
        {6, Format("Selected ~%d~ KBytes in ~%d~ files", {Kilobytes(d.TaggedBytes), d.TaggedCount})});
    lines.push_back({7, Format("Found ~%d~ fileareas", {d.AreaCount})});
    if (!d.History.empty()) lines.push_back({8, d.History});
    const bool haveAddresses = d.Addresses && !d.Addresses->Empty();
    int row = 10;
    if (haveAddresses) {
        lines.push_back({9, "BBS address:  ~" + FormatAddress(d.To) + "~"});
        row = AddAkaLines(d, std::max(1, maxAkaLines), lines);
    } else {
        lines.push_back({9, "BBS address not found! Use address ~" + FormatAddress(d.To) + "~"});
    }
    lines.push_back({row, "From address: ~" + FormatAddress(d.From) + "~"});
    return lines;
}

std::string HistoryText(const TNewFileMarks& marks) {
    if (!marks.Answered) return marks.Why.empty() ? std::string() : "History: " + marks.Why;
    if (!marks.Known) return "No earlier version of this list seen";
    const int32_t n = marks.Count();
    return "Since " + FormatCatalogDate(marks.Since) + ": ~" + std::to_string(n) + "~ new file" +
           (n == 1 ? "" : "s");
}

std::unique_ptr<TDialog> CreateFileInfoDialog(const TFileInfoData& data) {
    // A board with many AKAs makes the dialog taller rather than writing
    // lines over the Close button and the frame.
    const int entryRows = int(data.NodeLines.size());
    // The nodelist entry takes a blank row and its lines from the AKAs' room.
    const std::vector<TFileInfoLine> lines =
        FileInfoLines(data, std::max(1, AkaRoom() - (entryRows > 0 ? std::min(entryRows, 6) + 1 : 0)));
    const int desk = std::max(kMinHeight, TProgram::deskTop ? TProgram::deskTop->size.y : kMinHeight);
    const int entryTop = lines.back().Row + 2;
    // Below the last line: the Close button's two rows and the frame.
    const int shownRows = std::clamp(desk - entryTop - 3, 0, entryRows);
    const int height =
        std::max(kMinHeight, shownRows > 0 ? entryTop + shownRows + 3 : lines.back().Row + kRowsBelowAkas);
    auto d = std::make_unique<TDialog>(TRect(0, 0, 60, height), "Filelist info");
    d->options |= ofCentered;
    d->helpCtx = hcFileInfo;
    for (const TFileInfoLine& line : lines)
        d->Insert(std::make_unique<TLabel>(TRect(4, line.Row, 56, line.Row + 1), line.Text, nullptr));
    for (int i = 0; i < shownRows; ++i)
        d->Insert(std::make_unique<TStaticText>(TRect(4, entryTop + i, 58, entryTop + i + 1),
                                                data.NodeLines[size_t(i)]));
    d->Insert(std::make_unique<TButton>(TRect(20, height - 3, 40, height - 1), "Close", cmCancel, bfDefault));
    return d;
}

void TFileListViewer::FileInfo() {
    TFileInfoData data;
    data.ListName = ShownFileName(ListName);
    data.Range = ListLines();
    data.TaggedBytes = TaggedBytes;
    data.TaggedCount = TaggedCount;
    data.To = Settings.To;
    data.From = Settings.From;
    data.CodePage = Settings.ShownPage;
    data.PageGuessed = Settings.PageGuessed;
    data.History = HistoryText(NewMarks);
    if (List) {
        data.ListSize = List->ListSize();
        data.AreaCount = List->Areas.Count();
        data.Addresses = &List->Addresses;
        const TFileTotals totals = TotalFileEntries(*List);
        data.TotalBytes = totals.Bytes;
        // No more entries than lines, and a line count fits 32 bits.
        data.TotalFiles = static_cast<int32_t>(totals.Count);
    }
    data.NodeLines = NodeEntryLines(Settings.To);
    auto dialog = CreateFileInfoDialog(data);
    ExecInDesktop(dialog.get());
}

FtnAddress TFileListViewer::NodeInfoAddress() const {
    const int32_t focused = FocusedLine();
    if (HasLine(focused)) {
        FtnAddress found = Settings.To;
        int pos = 1;
        if (ScanAddress(List->LineText(focused), pos, found) != akNone) return found;
    }
    if (DfsMode && List && List->Areas.Count() > 0) {
        const int32_t area = std::clamp(AreaOfLine(focused), int32_t{0}, List->Areas.Count() - 1);
        return List->Areas.At(area).Address;
    }
    return Settings.To;
}

}  // namespace nivra
