// "Search all lists": the dialog, the progress window and the command
// that ties them to the results window.

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <memory>

#include "catalog/Catalog.h"
#include "catalog/CatalogJob.h"
#include "config/HelpContexts.h"
#include "config/Strings.h"
#include "filelist/AreaTemplate.h"
#include "filelist/ListSettings.h"
#include "filelist/ListStore.h"
#include "filelist/SearchRegex.h"
#include "platform/FileNameText.h"
#include "platform/Paths.h"
#include "tui/controls/Button.h"
#include "tui/controls/CheckBoxes.h"
#include "tui/controls/History.h"
#include "tui/controls/InputLine.h"
#include "tui/controls/Label.h"
#include "tui/controls/RadioButtons.h"
#include "tui/controls/StaticText.h"
#include "tui/core/Commands.h"
#include "tui/stddlg/Dialog.h"
#include "tui/stddlg/MsgBox.h"
#include "tui/views/Desktop.h"
#include "tui/views/Program.h"
#include "viewer/FileListViewer.h"
#include "viewer/FileWindow.h"
#include "viewer/SearchAllWindow.h"
#include "viewer/ViewerSettings.h"

namespace nivra {

namespace {

// Runs one search over many lists, from the filled-in form to the final title of the results
// window. SearchAllLists drives it: the dialog's data record becomes a TSearchAllRec,
// ListsToSearch turns that into a vector of lists, and a TSearchAllRun works through them while
// TSearchAllProgress, a modal dialog, polls it and passes hits on in batches. A hit names its list
// by index, so the order of that vector is shared by the run, the results and TSeenLists.
// TSeenLists collects a catalog entry from each list handed to its hook and writes them in one go
// after the run.
constexpr uint8_t kSearchHistory = 101;  // shared with the viewer's search dialog
constexpr uint8_t kDirHistory = 102;
constexpr int kMaxSearchText = 80;
constexpr int kMaxPath = 255;
constexpr int kMaxMask = 40;
// How long the progress window waits for news before it looks at keys.
constexpr int kPollMs = 20;
// Hits reach the results at most this often (or when as many have come as
// are shown): each addition merges into every row already there.
constexpr auto kFoldEvery = std::chrono::milliseconds(150);

// Polls the run between events; ends itself when the run has ended. Esc
// (cmCancel) cancels the run and waits for its workers, which stop within
// a few thousand lines.
class TSearchAllProgress : public TDialog {
public:
    TSearchAllProgress(TSearchAllRun& run, TSearchResultsViewer& results, int failed)
        : TDialog(TRect(0, 0, 46, 8), "Search all lists"),
          run_(run),
          results_(results),
          failedBefore_(failed) {
        options |= ofCentered;
        text_ = Insert(std::make_unique<TStaticText>(TRect(3, 2, 43, 5), ""));
        // Needs text_, so it comes after the insert; the counts then stand in the window before
        // the first event.
        Update();
    }

    // The modal loop's request for events doubles as the polling clock. With no event at hand Poll
    // may wait up to kPollMs; with one it gets 0, so a key is not held up.
    void GetEvent(TEvent& event) override {
        TDialog::GetEvent(event);
        const bool over = run_.Poll(event.what == evNothing ? kPollMs : 0);
        Update();
        if (over) EndModal(run_.Cancelled() ? cmCancel : cmOK);
    }

    void HandleEvent(TEvent& event) override {
        if (event.what == evCommand && event.message.command == cmCancel) run_.Cancel();
        TDialog::HandleEvent(event);
    }

    bool Valid(uint16_t command) override {
        // Ended by Esc: the workers are seen out before the window goes.
        if (command == cmCancel) {
            // Cancel only asks the workers to stop and Wait sees them out. The Update after it
            // collects hits found since the last poll, which would otherwise miss the final
            // counts.
            run_.Cancel();
            run_.Wait();
            Update();
        }
        return TDialog::Valid(command);
    }

    // The hits not yet in the results.
    void Flush() {
        results_.AddHits(pending_, run_.Lists());
        pending_.clear();
        // The interval restarts after the merge, so time spent merging does not count towards the
        // next one.
        folded_ = std::chrono::steady_clock::now();
    }

private:
    // Runs on every pass of the event loop: takes the run's new hits, folds them into the results
    // when due and rewrites the text.
    void Update() {
        std::vector<TSearchAllHit> fresh = run_.TakeHits();
        if (pending_.empty())
            pending_ = std::move(fresh);
        else
            pending_.insert(pending_.end(), std::make_move_iterator(fresh.begin()),
                            std::make_move_iterator(fresh.end()));
        // With no rows yet the first hit goes in at once (1 >= 0). With 1000 rows, 200 waiting
        // hits stay until 150 ms have passed, while 1000 go in immediately; a fold made for size
        // at least doubles the rows, which keeps the merging cheap overall.
        if (!pending_.empty() && (std::chrono::steady_clock::now() - folded_ >= kFoldEvery ||
                                  pending_.size() >= results_.Rows().size()))
            Flush();
        const TSearchAllCounts c = run_.Counts();
        std::string t = "\x03Lists: " + std::to_string(c.done) + " of " + std::to_string(c.lists) +
                        "   Hits: " + std::to_string(c.hits) + "\n";
        const int failed = c.failed + failedBefore_;
        if (failed > 0)
            t += "\x03" + std::to_string(failed) + (failed == 1 ? " file" : " files") + " could not be read";
        // The literal is split because a hex escape takes in every hex digit that follows: joined,
        // "\x03E" would be read as the one character 0x3E and the E would be lost.
        t += "\n\x03"
             "Esc cancels";
        // The text is set only when it differs, as most passes change nothing.
        if (t != shown_) {
            shown_ = t;
            text_->SetText(t);
        }
    }

    TSearchAllRun& run_;
    TSearchResultsViewer& results_;
    std::vector<TSearchAllHit> pending_;
    std::chrono::steady_clock::time_point folded_ = std::chrono::steady_clock::now();
    // Files already found unreadable while the lists were gathered; the run's own count does not
    // include them.
    int failedBefore_;
    TStaticText* text_ = nullptr;
    std::string shown_;
};

// DEFAULTDIR, once a list has been opened, is the open dialog's directory
// and mask ("/srv/lists/*.*"): the mask goes to the mask field.
void SplitDirAndMask(std::string& dir, std::string& mask) {
    // A last part without wildcards, as in "/srv/lists", leaves both arguments alone. With
    // wildcards it replaces whatever mask held.
    const std::string last = BaseName(SlashPath(dir));
    if (!HasWildcards(last)) return;
    mask = last;
    dir = DirPart(SlashPath(dir));
}

TSearchResultsWindow* FindResultsWindow() {
    if (!TProgram::deskTop) return nullptr;
    // The predicate has already checked the type, so the static_cast is sound; a null from
    // FirstThat stays null.
    return static_cast<TSearchResultsWindow*>(TProgram::deskTop->FirstThat(
        [](TView* v) { return dynamic_cast<TSearchResultsWindow*>(v) != nullptr; }));
}

}  // namespace

// The order of insertion fixes the data record: text, where, case, regex, scope, directory, mask,
// folder. SearchAllRecToData and SearchAllRecFromData use the same eight positions, so a control
// that holds data must be added or moved in all three.
std::unique_ptr<TDialog> CreateSearchAllDialog() {
    auto d = std::make_unique<TDialog>(TRect(0, 0, 56, 20), "Search all lists");
    d->options |= ofCentered;
    d->helpCtx = hcSearchAll;
    auto* input = d->Insert(std::make_unique<TInputLine>(TRect(12, 2, 50, 3), kMaxSearchText));
    d->Insert(std::make_unique<TLabel>(TRect(3, 2, 11, 3), "String", input));
    d->Insert(std::make_unique<THistory>(TRect(50, 2, 53, 3), input, kSearchHistory));
    d->Insert(
        std::make_unique<TCheckBoxes>(TRect(3, 4, 24, 6), std::vector<std::string>{"F~i~les", "~C~omment"}));
    d->Insert(
        std::make_unique<TCheckBoxes>(TRect(27, 4, 53, 5), std::vector<std::string>{"Case ~s~ensitive"}));
    d->Insert(
        std::make_unique<TCheckBoxes>(TRect(27, 5, 53, 6), std::vector<std::string>{"Regular ~e~xpression"}));
    d->Insert(std::make_unique<TRadioButtons>(
        TRect(3, 7, 53, 9), std::vector<std::string>{"~O~pen lists", "Lists in ~d~irectory"}));
    auto* dir = d->Insert(std::make_unique<TInputLine>(TRect(14, 10, 50, 11), kMaxPath));
    d->Insert(std::make_unique<TLabel>(TRect(3, 10, 13, 11), "Di~r~ectory", dir));
    d->Insert(std::make_unique<THistory>(TRect(50, 10, 53, 11), dir, kDirHistory));
    auto* mask = d->Insert(std::make_unique<TInputLine>(TRect(14, 12, 34, 13), kMaxMask));
    d->Insert(std::make_unique<TLabel>(TRect(3, 12, 13, 13), "~M~ask", mask));
    d->Insert(
        std::make_unique<TCheckBoxes>(TRect(3, 14, 30, 15), std::vector<std::string>{"Su~b~directories"}));
    d->Insert(std::make_unique<TButton>(TRect(10, 16, 25, 18), "O~k~", cmOK, bfDefault));
    d->Insert(std::make_unique<TButton>(TRect(30, 16, 45, 18), "Cancel", cmCancel, bfNormal));
    // Such a line may give its value as TShownText instead of a plain string; SearchAllRecFromData
    // accepts both.
    input->TakeWide(true);
    dir->TakeWide(true);
    mask->TakeWide(true);
    input->Select();
    return d;
}

TDataRecord SearchAllRecToData(const TSearchAllRec& rec) {
    // One options word feeds two separate one-box groups, so each flag becomes bit 0 of its own
    // value.
    const uint32_t caseBit = (rec.options & TSearchRec::kCaseSensitive) ? 1u : 0u;
    const uint32_t regexBit = (rec.options & TSearchRec::kRegex) ? 1u : 0u;
    std::any text = rec.text;
    if (!rec.wide.empty()) text = TShownText{rec.text, rec.wide};
    // The directory and the mask are kept in the shown form (a component
    // with letters cp866 lacks in UTF-8): the lines show those letters.
    TShownText dir, mask;
    ShowFileName(rec.dir, dir);
    ShowFileName(rec.mask, mask);
    return {text,
            static_cast<uint32_t>(rec.where),
            caseBit,
            regexBit,
            static_cast<uint32_t>(rec.scope),
            std::move(dir),
            std::move(mask),
            static_cast<uint32_t>(rec.folder)};
}

void SearchAllRecFromData(const TDataRecord& data, TSearchAllRec& rec) {
    // A record that is too short leaves rec wholly unchanged.
    if (data.size() < 8) return;
    auto text = [&](std::size_t i, std::string& out, int max) {
        if (auto* s = std::any_cast<std::string>(&data[i])) out = CutStr(*s, max);
    };
    // A line that takes letters cp866 lacks: its text in the shown form.
    auto name = [&](std::size_t i, std::string& out, int max) {
        // The cut is made on cells, before the wide letters are put back, so max counts characters
        // on the screen and not UTF-8 bytes.
        if (const auto* shown = std::any_cast<TShownText>(&data[i]))
            out = ShownFileNameOfCells(CutStr(shown->cells, max), shown->wide);
        else
            text(i, out, max);
    };
    auto number = [&](std::size_t i) {
        const auto* v = std::any_cast<uint32_t>(&data[i]);
        return v ? static_cast<int>(*v) : 0;
    };
    // Cleared first, or letters of an earlier search would stay beside a text that now comes as a
    // plain string.
    rec.wide.clear();
    if (const auto* shown = std::any_cast<TShownText>(&data[0])) {
        rec.text = CutStr(shown->cells, kMaxSearchText);
        // Positions index the cells, so letters beyond the cut are dropped: after a cut to 80, one
        // at 79 stays and one at 80 goes.
        for (const auto& w : shown->wide)
            if (w.first >= 0 && static_cast<std::size_t>(w.first) < rec.text.size()) rec.wide.push_back(w);
    } else {
        text(0, rec.text, kMaxSearchText);
    }
    rec.where = number(1);
    rec.options =
        ((number(2) & 1) ? TSearchRec::kCaseSensitive : 0) | ((number(3) & 1) ? TSearchRec::kRegex : 0);
    rec.scope = number(4);
    name(5, rec.dir, kMaxPath);
    name(6, rec.mask, kMaxMask);
    rec.folder = number(7);
}

std::vector<TSearchAllList> ListsToSearch(const TSearchAllRec& rec, int& unreadable) {
    unreadable = 0;
    const TViewerGlobals& globals = ViewerGlobals();
    std::vector<TSearchAllList> lists;
    if (rec.scope == TSearchAllRec::kOpenLists) {
        if (!TProgram::deskTop) return lists;
        // Each list once, however many windows show it.
        TProgram::deskTop->FirstThat([&](TView* v) {
            auto* w = dynamic_cast<TFileWindow*>(v);
            if (w && w->Viewer() && w->Viewer()->List && w->Viewer()->List->IsLoaded()) {
                const std::string& path = w->Viewer()->List->FileName();
                if (std::none_of(lists.begin(), lists.end(), [&](const auto& l) { return l.path == path; }))
                    lists.push_back(ListForSearch(path, globals));
            }
            // False keeps FirstThat going, which makes it a loop over all the windows.
            return false;
        });
        return lists;
    }
    // A blank mask means every file. Wildcards typed in the directory line still win over the
    // mask, through SplitDirAndMask.
    std::string dir = rec.dir, mask = Trim(rec.mask).empty() ? std::string("*.*") : Trim(rec.mask);
    SplitDirAndMask(dir, mask);
    // Typed (cp866) or shown as DEFAULTDIR came: the directory the disk has.
    const TListScan scan =
        CollectLists(RealFileName(dir), mask, (rec.folder & TSearchAllRec::kSubdirectories) != 0);
    // Assigned before the unpacking, which adds its own failures to the same counter.
    unreadable = scan.unreadable;
    std::vector<std::string> archives;
    for (const std::string& p : scan.paths)
        if (IsPackedList(p)) archives.push_back(p);
    std::vector<std::vector<TSearchAllList>> unpacked = UnpackAllForSearch(archives, globals, unreadable);
    // unpacked has one entry per archive, in scan order, and next steps through it. For paths A,
    // P, B, Q with P and Q packed, P takes entry 0 and Q entry 1, so the members land where their
    // archive stood.
    std::size_t next = 0;
    for (const std::string& p : scan.paths) {
        if (!IsPackedList(p)) {
            lists.push_back(ListForSearch(p, globals));
            continue;
        }
        for (TSearchAllList& m : unpacked[next++]) lists.push_back(std::move(m));
    }
    return lists;
}

bool RunWithProgress(TSearchAllRun& run, TSearchResultsViewer& results, int failed) {
    TSearchAllProgress progress(run, results, failed);
    const uint16_t end = ExecInDesktop(&progress);
    // Hits still held back by the interval go in first, then those the run gathered after the last
    // Update. Without both, the rows could fall short of the hit count in the title.
    progress.Flush();
    results.AddHits(run.TakeHits(), run.Lists());
    return end != cmCancel && !run.Cancelled();
}

TSearchResultsWindow* SearchAllLists(const std::string& defaultDir) {
    TSearchResultsWindow* window = FindResultsWindow();
    TSearchAllRec rec;
    // The window keeps the last record, so a repeated search starts from the previous answers;
    // defaultDir serves only when there is no such window.
    if (window)
        rec = window->Rec;
    else {
        rec.dir = defaultDir;
        SplitDirAndMask(rec.dir, rec.mask);
    }
    auto dialog = CreateSearchAllDialog();
    dialog->SetDataRecord(SearchAllRecToData(rec));
    if (ExecInDesktop(dialog.get()) == cmCancel) return nullptr;
    SearchAllRecFromData(dialog->DataRecord(), rec);
    dialog.reset();
    if (Trim(rec.text).empty()) return nullptr;
    TSearchRec search;
    search.text = rec.text;
    search.wide = rec.wide;
    search.options = rec.options;
    // The pattern is built here only for its error text; the comma drops the result and tests the
    // message. This happens before results.Clear(), so a faulty expression leaves the earlier
    // results standing.
    if (std::string error; (rec.options & TSearchRec::kRegex) &&
                           (PatternForRec(search, TCodePage::Utf8, &error), !error.empty())) {
        MessageBox(error, mfError | mfOKButton);
        return nullptr;
    }
    // The window comes first: unpacking the directory's archives takes a
    // while, and the operator sees at once where the hits will go.
    if (!window && TProgram::application && TProgram::deskTop)
        window = static_cast<TSearchResultsWindow*>(TProgram::application->InsertWindow(
            std::make_unique<TSearchResultsWindow>(TProgram::deskTop->GetExtent())));
    if (!window) return nullptr;
    window->Rec = rec;
    window->Select();
    TSearchResultsViewer& results = *window->Viewer();
    results.Clear();
    window->SetTitle("Searching for \"" + rec.text + "\"");
    // The wide positions count from the start of the text, which begins after the 15 characters of
    // the prefix: a letter at 2 belongs at 17 in the title.
    window->SetTitleWide(rec.wide, static_cast<int>(std::string_view("Searching for \"").size()));
    window->DrawView();
    int unreadable = 0;
    std::vector<TSearchAllList> lists = ListsToSearch(rec, unreadable);
    // OpenHit copies this record into the list's viewer, so a search continued there uses the same
    // text and options.
    results.Search = TSearchRec{};
    results.Search.text = rec.text;
    results.Search.wide = rec.wide;
    results.Search.where = rec.where;
    results.Search.options = rec.options;
    // Must be built before lists is moved into the run, and declared before it too: the hook
    // points into seen, which therefore has to outlive run.
    TSeenLists seen(lists);
    TSearchAllRun run(
        std::move(lists), AreaTemplates(), [search](TCodePage page) { return PatternForRec(search, page); },
        rec.where, 0, seen.Hook());
    const bool whole = RunWithProgress(run, results, unreadable);
    seen.Record();
    if (run.Counts().limited > 0) MessageBox(kRegexLimitMessage, mfError | mfOKButton);
    window->SetSummary(rec.text, rec.wide, run.Counts().hits, run.Counts().failed + unreadable, !whole);
    return window;
}

// An empty catalog path turns the whole class off: no ids are kept, Hook returns an empty function
// and Record does nothing.
TSeenLists::TSeenLists(const std::vector<TSearchAllList>& lists) : catalog_(CatalogPath()) {
    if (catalog_.empty()) return;
    auto absolute = [](const std::string& path) {
        std::error_code ec;
        const std::filesystem::path where = std::filesystem::absolute(path, ec);
        // An empty path stays empty instead of becoming a directory; Hook relies on that to tell a
        // plain list from an archive's member.
        return ec || path.empty() ? path : where.string();
    };
    for (const TSearchAllList& item : lists)
        ids_.push_back({absolute(item.path), absolute(item.archive), item.to});
}

TLoadedList TSeenLists::Hook() {
    if (catalog_.empty()) return {};
    return [this](int index, const TListStore& store) {
        // index is the list's place in the searched vector, and ids_ was filled in that same
        // order.
        const TSeenId& id = ids_[static_cast<std::size_t>(index)];
        // The board the list window would propose for it: its To, else the
        // first address of its header (as the hits name it).
        FtnAddress to = id.to;
        if (to.Zone == 0 && store.Addresses.Count() > 0) to = store.Addresses.At(0);
        TCatalogList list = CatalogListOf(store, id.path, to);
        // The unpacked copy is gone after the run; its name is the member's.
        if (!id.archive.empty()) list.path = id.archive;
        // The entry is built before the lock is taken, so only the push_back has to wait its turn.
        std::lock_guard<std::mutex> lock(mutex_);
        seen_.push_back(std::move(list));
    };
}

void TSeenLists::Record() {
    if (catalog_.empty()) return;
    std::lock_guard<std::mutex> lock(mutex_);
    SearchRecorder().Record(catalog_, std::move(seen_), static_cast<int64_t>(std::time(nullptr)));
    // Leaves the moved-from vector definitely empty, so a second call would not record the same
    // lists again.
    seen_.clear();
}

}  // namespace nivra
