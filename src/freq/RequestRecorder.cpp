#include "freq/RequestRecorder.h"

#include <chrono>
#include <map>
#include <memory>
#include <vector>

#include "catalog/Catalog.h"
#include "catalog/Requests.h"
#include "freq/ExecWriter.h"
#include "freq/FreqFiles.h"
#include "freq/NetmailWriter.h"
#include "freq/OutboundWriter.h"
#include "platform/Paths.h"

namespace nivra {

namespace {

// A record waiting for its run's flush. BINK keeps the outbound base name
// and the flow file's extension: the files' names (in whatever case the
// directory has them) are looked up once per destination at the flush, not
// once per freq.
struct TPendingRecord {
    TRequestRecord record;
    std::string base;
    std::string flowExt;
};

// Records go in by the hundred, in one transaction each: a run of ten
// thousand freqs costs one commit per batch, not one per freq. A slow run
// (commands that take their time) flushes after each freq once a quarter
// second went by, so that a program killed mid-run loses little history.
constexpr std::size_t kFlushEvery = 500;
constexpr int64_t kFlushAfterMs = 250;

struct THistoryState {
    std::unique_ptr<TCatalog> catalog;
    std::unique_ptr<TRequestWatcher> watcher;
    std::string path;
    bool opened = false;
    std::string problem;
    std::vector<TPendingRecord> pending;
    int64_t firstPending = 0;  // when the oldest pending record was queued
    uint64_t generation = 1;
};

THistoryState& State() {
    static THistoryState state;
    return state;
}

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The file `stem + ext` of dir as it is on disk, in any case; as made
// when absent.
std::string FileNoCase(const std::string& base, const std::string& ext) {
    const std::string dir = DirName(base), stem = BaseName(base);
    const std::string found = FindNoCase(dir, stem + ext);
    return JoinPath(dir, found.empty() ? stem + ext : found);
}

void Queue(const TFreq& freq, const TCreateRun& run) {
    TPendingRecord p;
    TRequestRecord& r = p.record;
    r.written = NowMs();
    r.board = RequestBoardKey(FormatAddress(freq.To));
    r.file = freq.FileName;
    r.page = freq.Page;
    r.list = freq.ListName;
    r.line = freq.Line;
    r.size = freq.Size;
    switch (run.Mode) {
        case TRequestMode::Bink:
            r.mode = rmBink;
            p.base = OutboundBaseName(freq.To, run.Env.Settings);
            if (run.Env.Settings.CreateLo) p.flowExt = FlavourExtension(freq.Attr);
            break;
        case TRequestMode::Exec:
            r.mode = rmExec;
            r.dest = run.Command;
            r.exitCode = run.ExitCode;
            break;
        default:
            r.mode = rmNetmail;
            r.dest = JoinPath(NetmailDir(run.Env.Settings), std::to_string(run.MsgBase) + ".msg");
            break;
    }
    if (State().pending.empty()) State().firstPending = p.record.written;
    State().pending.push_back(std::move(p));
}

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

void FlushHistory() {
    THistoryState& s = State();
    if (s.pending.empty()) return;
    std::vector<TPendingRecord> pending = std::move(s.pending);
    s.pending.clear();
    TCatalog* catalog = HistoryCatalog();
    if (!catalog) return;
    std::map<std::string, std::string> files;
    auto lookUp = [&](const std::string& base, const std::string& ext) -> const std::string& {
        auto [it, fresh] = files.try_emplace(base + ext);
        if (fresh) it->second = FileNoCase(base, ext);
        return it->second;
    };
    std::vector<TRequestRecord> records;
    records.reserve(pending.size());
    for (TPendingRecord& p : pending) {
        if (!p.base.empty()) {
            p.record.dest = lookUp(p.base, ".req");
            if (!p.flowExt.empty()) p.record.flow = lookUp(p.base, p.flowExt);
        }
        records.push_back(std::move(p.record));
    }
    if (!RecordRequests(*catalog, records)) {
        s.problem = "The request history is unavailable: " + catalog->Why();
        return;
    }
    s.problem.clear();
    NoteHistoryChanged();
}

void CloseHistoryCatalog() {
    FlushHistory();
    THistoryState& s = State();
    s.catalog.reset();
    s.watcher.reset();
    s.opened = false;
    s.problem.clear();
}

const std::string& HistoryProblem() { return State().problem; }

uint64_t HistoryGeneration() { return State().generation; }
void NoteHistoryChanged() { ++State().generation; }

std::optional<int> CheckHistory(int64_t everyMs) {
    FlushHistory();
    TCatalog* catalog = HistoryCatalog();
    if (!catalog || !catalog->Usable()) return std::nullopt;
    THistoryState& s = State();
    if (!s.watcher) s.watcher = std::make_unique<TRequestWatcher>(RequestWatchSettings());
    const std::optional<int> changed =
        everyMs > 0 ? s.watcher->Poll(*catalog, everyMs) : s.watcher->Update(*catalog);
    if (changed && *changed > 0) NoteHistoryChanged();
    return changed;
}

void RecordInHistory(const TFreq& freq, const TCreateRun& run, bool written) {
    if (!written && !(run.Mode == TRequestMode::Exec && run.ExitCode >= 0)) return;
    TCatalog* catalog = HistoryCatalog();
    if (!catalog) return;
    if (!catalog->Usable() || catalog->ReadOnly()) {
        State().problem = "The request history is unavailable: " + catalog->Why();
        return;
    }
    // A joined netmail freq is one message of several names: each is
    // followed on its own, to the line it was tagged on.
    for (const TFreq& part : JoinedParts(freq)) Queue(part, run);
    const THistoryState& s = State();
    if (s.pending.size() >= kFlushEvery || NowMs() - s.firstPending >= kFlushAfterMs) FlushHistory();
}

}  // namespace nivra
