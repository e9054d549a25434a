// New files: the catalog's marks for this list, drawn in their own colour,
// counted in the status line and "Filelist info", and the commands that go
// to them and tag them.

#include <ctime>
#include <filesystem>

#include "catalog/CatalogJob.h"
#include "config/Commands.h"
#include "config/Debug.h"
#include "filelist/ListStore.h"
#include "platform/FileNameText.h"
#include "tui/stddlg/MsgBox.h"
#include "viewer/FileListViewer.h"

namespace nivra {

namespace {

constexpr std::string_view kTrace = "ListVie2/TFileListViewer.Catalog";

// Said once per run: every list after the first would only repeat it.
bool& HistoryWhySaid() {
    static bool said = false;
    return said;
}

struct TNewBulkScope {
    explicit TNewBulkScope(int32_t& asked) : asked_(asked) { asked_ = -1; }
    ~TNewBulkScope() { asked_ = TFileListViewer::kNotBulk; }
    int32_t& asked_;
};

}  // namespace

void TFileListViewer::StartCatalog() {
    NewMarks = TNewFileMarks{};
    catalogJob_.reset();
    const std::string path = CatalogPath();
    if (path.empty() || !List || !List->IsLoaded()) return;
    // Absolute: the New files window opens it from wherever the program
    // runs then.
    std::error_code ec;
    const std::filesystem::path where = std::filesystem::absolute(List->FileName(), ec);
    TEntrySnapshot snapshot = SnapshotEntries(*List, ec ? List->FileName() : where.string(), Settings.To);
    // An extracted copy is gone after the run: the catalog keeps the
    // archive, and the list's name is the member's.
    if (!ArchivePath.empty()) {
        const std::filesystem::path archive = std::filesystem::absolute(ArchivePath, ec);
        snapshot.path = ec ? ArchivePath : archive.string();
    }
    DebugTrace(kTrace, "recording " + std::to_string(snapshot.refs.size()) + " entries in " + path);
    catalogJob_ = std::make_unique<TCatalogJob>(*List, path, std::move(snapshot),
                                                static_cast<int64_t>(std::time(nullptr)));
}

bool TFileListViewer::PollCatalog() {
    if (catalogPending_) {
        catalogPending_ = false;
        StartCatalog();
    }
    bool changed = false;
    if (catalogJob_) {
        if (std::optional<TCatalogMarks> marks = catalogJob_->TakeMarks()) {
            NewMarks.Lines = std::move(marks->lines);
            NewMarks.Since = marks->since;
            NewMarks.Known = marks->known;
            NewMarks.Answered = true;
            changed = true;
            DebugTrace(kTrace, std::to_string(NewMarks.Count()) + " new files");
        }
        if (catalogJob_->Finished()) {
            NewMarks.Why = catalogJob_->Why();
            catalogJob_.reset();
            changed = true;
            if (!NewMarks.Why.empty()) DebugTrace(kTrace, "history: " + NewMarks.Why);
        }
    }
    if (changed) {
        EnableNewCommands();
        DrawView();
        UpdateIndicator();
    }
    // A box only once the start-up dialogs of the list are over.
    if (!NewMarks.Why.empty() && IdleSeen && !HistoryWhySaid()) {
        HistoryWhySaid() = true;
        MessageBox(NewMarks.Answered ? "History of lists is not recorded:\r\x03%s"
                                     : "History of lists is unavailable:\r\x03%s",
                   {ShownPathText(NewMarks.Why, kMessageBoxTextWidth)}, mfWarning | mfOKButton);
    }
    return changed;
}

void TFileListViewer::WaitForCatalog() {
    if (catalogPending_) {
        catalogPending_ = false;
        StartCatalog();
    }
    if (catalogJob_) catalogJob_->Wait();
    PollCatalog();
}

void TFileListViewer::EnableNewCommands() {
    TCommandSet commands = TCommandSet::None();
    commands += cmNextNew;
    commands += cmPrevNew;
    commands += cmSelectNew;
    if (NewMarks.Count() > 0)
        EnableCommands(commands);
    else
        DisableCommands(commands);
}

void TFileListViewer::GoToNew(bool forward) {
    int32_t line = NewMarks.Next(FocusedLine(), forward);
    while (line >= 0 && !FilterRows.Shows(line)) line = NewMarks.Next(line, forward);
    if (line < 0 || !HasLine(line)) return;
    FocusItemNum(LineRow(line));
    DrawView();
    UpdateIndicator();
}

int32_t TFileListViewer::SelectNew() {
    TNewBulkScope bulk(bulkAskedArea_);
    int32_t changed = 0;
    ++DrawLock;
    for (int32_t line : NewMarks.Lines) {
        if (!HasLine(line) || !FilterRows.Shows(line) ||
            (List->LineTypeFlags(line) & (lfTagged | lfRequested)) != 0)
            continue;
        if (TagLine(line)) ++changed;
    }
    --DrawLock;
    DrawView();
    UpdateIndicator();
    return changed;
}

}  // namespace nivra
