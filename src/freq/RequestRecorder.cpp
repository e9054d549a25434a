#include "freq/RequestRecorder.h"

#include <memory>

#include "catalog/Catalog.h"
#include "catalog/Requests.h"
#include "freq/ExecWriter.h"
#include "freq/NetmailWriter.h"
#include "freq/OutboundWriter.h"
#include "freq/FreqFiles.h"
#include "platform/Paths.h"

namespace nivra {

namespace {

struct THistoryState {
    std::unique_ptr<TCatalog> catalog;
    std::unique_ptr<TRequestWatcher> watcher;
    std::string path;
    bool opened = false;
    std::string problem;
};

THistoryState& State() {
    static THistoryState state;
    return state;
}

// The request file as the writer found or made it, in whatever case.
std::string RequestFilePath(const FtnAddress& to) {
    const std::string base = OutboundBaseName(to);
    if (base.empty()) return {};
    const std::string dir = DirName(base), stem = BaseName(base);
    const std::string found = FindNoCase(dir, stem + ".req");
    return JoinPath(dir, found.empty() ? stem + ".req" : found);
}

std::string FlowFilePath(const TFreq& freq) {
    const std::string base = OutboundBaseName(freq.To);
    if (base.empty() || !FreqSettings().CreateLo) return {};
    const std::string dir = DirName(base), stem = BaseName(base), ext = FlavourExtension(freq.Attr);
    const std::string found = FindNoCase(dir, stem + ext);
    return JoinPath(dir, found.empty() ? stem + ext : found);
}

void Record(TCatalog& catalog, const TFreq& freq, const TCreateRun& run);

}  // namespace

TCatalog* HistoryCatalog() {
    THistoryState& s = State();
    if (!s.opened) {
        s.opened = true;
        s.path = CatalogPath();
        if (!s.path.empty()) s.catalog = TCatalog::Open(s.path);
    }
    return s.catalog.get();
}

void CloseHistoryCatalog() {
    THistoryState& s = State();
    s.catalog.reset();
    s.watcher.reset();
    s.opened = false;
    s.problem.clear();
}

const std::string& HistoryProblem() { return State().problem; }

namespace {
uint64_t& Generation() {
    static uint64_t generation = 1;
    return generation;
}
}  // namespace

uint64_t HistoryGeneration() { return Generation(); }
void NoteHistoryChanged() { ++Generation(); }

std::optional<int> CheckHistory(int64_t everyMs) {
    TCatalog* catalog = HistoryCatalog();
    if (!catalog || !catalog->Usable()) return std::nullopt;
    THistoryState& s = State();
    if (!s.watcher) s.watcher = std::make_unique<TRequestWatcher>(RequestWatchSettings());
    const std::optional<int> changed = everyMs > 0 ? s.watcher->Poll(*catalog, everyMs) : s.watcher->Update(*catalog);
    if (changed && *changed > 0) NoteHistoryChanged();
    return changed;
}

void RecordInHistory(const TFreq& freq, const TCreateRun& run, bool written) {
    if (!written && !(run.Mode == fmExec && run.ExitCode >= 0)) return;
    TCatalog* catalog = HistoryCatalog();
    if (!catalog) return;
    if (!catalog->Usable() || catalog->ReadOnly()) {
        State().problem = "The request history is unavailable: " + catalog->Why();
        return;
    }
    // A joined netmail freq is one message of several names: each is
    // followed on its own, to the line it was tagged on.
    for (const TFreq& part : JoinedParts(freq)) Record(*catalog, part, run);
}

namespace {

void Record(TCatalog& catalog, const TFreq& freq, const TCreateRun& run) {
    THistoryState& s = State();
    TRequestRecord r;
    r.board = RequestBoardKey(FormatAddress(freq.To));
    r.file = freq.FileName;
    r.list = freq.ListName;
    r.line = freq.Line;
    r.size = freq.Size;
    switch (run.Mode) {
        case fmBink:
            r.mode = rmBink;
            r.dest = RequestFilePath(freq.To);
            r.flow = FlowFilePath(freq);
            break;
        case fmExec:
            r.mode = rmExec;
            r.dest = run.Command;
            r.exitCode = run.ExitCode;
            break;
        default:
            r.mode = rmNetmail;
            r.dest = JoinPath(NetmailDir(), std::to_string(run.MsgBase) + ".msg");
            break;
    }
    if (!RecordRequest(catalog, r)) s.problem = "The request history is unavailable: " + catalog.Why();
    else {
        s.problem.clear();
        NoteHistoryChanged();
    }
}

}  // namespace

}  // namespace nivra
