#pragma once
// Searching many lists at once: "which board has it?". The lists are found
// (every open list, or the lists of a directory), then loaded and searched
// on the machine's threads, one list at a time per thread, each through its
// own TListStore, so a valid index is reused and an index is written only
// where the list's store options ask for one (TListStore::Done, which
// writes to a temporary name and renames, so a search cancelled half-way
// leaves the old index or a whole new one).
//
// Threads: the run is driven from one thread (the owner's), by Poll. Each
// list is parsed under the switches of its own settings (a [LIST] section
// may give it others), handed to its store, so workers share no settings.
//
// A hit is one line at which the viewer's forward search over the whole
// list stops (FindFrom, Search.h), with the same pattern and scope. A list
// whose bytes hold the text nowhere is only read, not loaded: it writes no
// index.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "filelist/EntryParser.h"
#include "filelist/Search.h"
#include "ftn/FtnAddress.h"
#include "platform/CodePages.h"

namespace nivra {

class TAreaCollection;
class TAreaTemplates;
class TListStore;
struct TViewerGlobals;

// One list to search and what the viewer would open it with.
struct TSearchAllList {
    std::string path;
    uint32_t options = 0;               // store options (global ones, then the [LIST] section)
    ParserSwitches switches{};          // parser switches of the list's settings
    FtnAddress to{};                    // the board's address in the list's settings (may be zone 0)
    std::optional<TCodePage> codePage;  // CODEPAGE; nullopt: guessed from the list, as the viewer does
    std::string shownName;              // how the results name it ("" : the file's name); a packed
                                        // list's copy is "ARCHIVE.ZIP:MEMBER"
    std::string archive;                // a packed list's archive ("": none); the catalog keeps it
};

// What the viewer would open `path` with: `globals` (its defaults and
// store options), then the first [LIST] section matching its name; a
// searched list is never erased. Reads the configuration: the owner's
// thread only.
TSearchAllList ListForSearch(const std::string& path, const TViewerGlobals& globals);

// The lists found in a directory, and how many entries matching the mask
// could not be looked at (a symlink loop, a dangling link, an unreadable
// subdirectory). Files that are there but cannot be read as lists are
// counted by the run.
struct TListScan {
    std::vector<std::string> paths;  // sorted
    int unreadable = 0;
    // Each of those: its path and why it could not be looked at.
    std::vector<std::pair<std::string, std::string>> problems;
};

// Every entry of `dir` whose name matches `mask` (MatchShownMask: shown
// form, case ignored; "*.*" matches names without a dot too), subdirectories
// too when asked. Index files (".VDX") are never lists and are left out.
// A directory reached twice (a link back up) is walked once.
TListScan CollectLists(const std::string& dir, const std::string& mask, bool subdirs);

// True for a name that is a list's index file rather than a list.
bool IsIndexFileName(const std::string& name);

struct TSearchAllHit {
    int list = -1;                      // index into the run's lists
    int32_t line = -1;                  // from 0
    int column = -1;                    // 1-based position in the raw line
    std::string text;                   // the raw line
    std::string area;                   // name of the line's area, "" before the first
    FtnAddress board{};                 // the area's own address (DFS list) or the list's To
    TCodePage page = TCodePage::Cp866;  // the list's page: text and area are in it
};

// A list that could not be read, and why (the store's reasons).
struct TSearchAllFailure {
    int list = -1;  // index into the run's lists
    std::string why;
};

// What the progress window counts.
struct TSearchAllCounts {
    int lists = 0;   // lists to search
    int done = 0;    // lists finished (searched, failed or skipped)
    int failed = 0;  // could not be read (plus TListScan::unreadable, added by the caller)
    long hits = 0;
    int skipped = 0;  // of done: not searched, the run was cancelled first
    int limited = 0;  // of done: a regular expression ran into its limits
};

// A hit as a worker hands it to a formatter; the views are valid during
// the call only.
struct TSearchAllHitView {
    int list = -1;
    int32_t line = -1;
    int column = -1;
    std::string_view text;
    std::string_view area;
    FtnAddress board{};
    TCodePage page = TCodePage::Cp866;
};

// Appends to `out` what the owner makes of one hit (a line of output);
// called on the workers, one list's hits in line order, so it must only
// compute.
using TFormatHit = std::function<void(std::string& out, const TSearchAllHitView& hit)>;

// The pattern for a list in a given page; called on the workers, so it
// must only compute.
using TPatternFor = std::function<TSearchPattern(TCodePage)>;

// Called on a worker for each list it loaded and searched to its end, with
// the list's index and its loaded store (valid during the call only): what
// the catalog of seen lists records of a searched list. Lists the search
// ruled out by their bytes alone are not loaded, so not handed over.
using TLoadedList = std::function<void(int index, const TListStore& store)>;

// Asks a run for each list's number of hits alone (ListHits): no hit is
// formatted or handed over, so a count costs no text.
struct TCountOnly {};

// Frees a worker's mapped buffer.
struct TUnmapBytes {
    std::size_t size = 0;
    void operator()(char* p) const;
};

class TSearchAllRun {
public:
    // `templates` is the area template table every list is read with (null:
    // no areas are recognised); it must outlive the run. `where` is
    // TSearchRec::where; threads 0: as many as the machine has. `text` is
    // code page 866, as the viewer's search dialog gives it (PatternForList).
    TSearchAllRun(std::vector<TSearchAllList> lists, const TAreaTemplates* templates, std::string text,
                  bool caseSensitive, int where, int threads = 0, TLoadedList loaded = {});
    // With `format`, each list's hits are formatted on the worker that
    // found them and kept as that list's text (TakeOutput) instead of
    // being handed over as hits (TakeHits then gives none).
    TSearchAllRun(std::vector<TSearchAllList> lists, const TAreaTemplates* templates, TPatternFor patternFor,
                  int where, int threads = 0, TLoadedList loaded = {}, TFormatHit format = {});
    // Only counts each list's hits (ListHits); TakeHits and TakeOutput
    // give nothing.
    TSearchAllRun(std::vector<TSearchAllList> lists, const TAreaTemplates* templates, TPatternFor patternFor,
                  int where, int threads, TCountOnly);
    // Cancels and waits for the workers.
    ~TSearchAllRun();
    TSearchAllRun(const TSearchAllRun&) = delete;
    TSearchAllRun& operator=(const TSearchAllRun&) = delete;

    // Waits up to timeoutMs for news; true once every list is done (or the
    // run was cancelled and its workers have stopped). Call from the
    // owner's thread only.
    bool Poll(int timeoutMs);
    // Runs to the end (Poll until true).
    void Wait();
    // Workers stop at the next list or within a few thousand lines; Poll
    // still has to see them out.
    void Cancel();
    bool Cancelled() const { return cancel_.load(); }

    // The hits found since the last call: the lists' hits interleaved, but
    // each list's in line order.
    std::vector<TSearchAllHit> TakeHits();
    // With a formatter: the formatted hits of list `index` into `out` and
    // true once the list is finished (or the run over), false while it is
    // still being searched. Each list's text is handed out once, so an
    // owner can write the lists in order while later ones are searched.
    bool TakeOutput(int index, std::string& out);
    TSearchAllCounts Counts() const;
    // The hits of list `index` found so far; once the list is finished,
    // all of them (by the same rules whether they are formatted, handed
    // over or only counted).
    long ListHits(int index) const;
    // The lists counted as failed so far, by index.
    std::vector<TSearchAllFailure> Failures() const;
    const std::vector<TSearchAllList>& Lists() const { return lists_; }

    // What a worker keeps from one list to the next.
    struct TWorkerRoom {
        std::unique_ptr<char, TUnmapBytes> bytes;  // a list's bytes, or a piece of them
        std::size_t capacity = 0;
        std::vector<uint32_t> starts;  // a skimmed list's line table
        std::string out;               // the formatted hits of the list at hand
        std::vector<TSearchAllHit> batch;
        std::vector<TSearchHit> found;  // a step's hits
    };

private:
    TSearchAllRun(std::vector<TSearchAllList> lists, const TAreaTemplates* templates, TPatternFor patternFor,
                  int where, int threads, TLoadedList loaded, TFormatHit format, bool countOnly);
    void JoinWorkers();
    void Work();
    void SearchOne(int index, TWorkerRoom& room);
    void LoadAndSearch(int index, std::optional<TCodePage> guessed, TWorkerRoom& room);
    // `filled`: bytes of the list already in the room (0: none).
    bool SkimAndSearch(int index, std::optional<TCodePage> guessed, TWorkerRoom& room, std::size_t filled);
    const TAreaTemplates* TemplatesFor(TCodePage page);
    void Emit(const TSearchAllHitView& hit, TWorkerRoom& room);
    void Publish(int index, TWorkerRoom& room, long hits);
    void KeepOutput(int index, TWorkerRoom& room);
    // A list being searched, as its hits are reported.
    struct TListAtHand {
        int index = -1;
        int32_t lines = 0;
        const TAreaCollection* areas = nullptr;
        FtnAddress to{};
        bool dfs = false;  // areas carry the boards' addresses
        TCodePage page = TCodePage::Cp866;
    };
    using TSweep = std::function<void(int32_t first, int32_t end, std::vector<TSearchHit>& found)>;
    void SearchSteps(const TListAtHand& list, const TSweep& sweep,
                     const std::function<std::string_view(int32_t)>& text, TWorkerRoom& room);
    void Done(int index, const TSearchPattern& pattern, TWorkerRoom& room);
    bool HoldsNoHit(const TSearchAllList& item, std::optional<TCodePage>& guessed, TWorkerRoom& room,
                    std::size_t& filled) const;
    void Finish(int index, bool failed, bool skipped = false);
    void Fail(int index, std::string why);

    std::vector<TSearchAllList> lists_;
    const TAreaTemplates* templates_;
    TPatternFor patternFor_;
    TLoadedList loaded_;
    TFormatHit format_;
    bool countOnly_ = false;
    std::vector<long> listHits_;        // by list (under mutex_)
    std::vector<std::string> outputs_;  // by list, with format_ (under mutex_)
    std::vector<char> finishedLists_;   // by list, with format_: 1 once finished (under mutex_)
    std::vector<std::string> spare_;    // written-out outputs' strings, for the workers (under mutex_)
    int where_;
    int threads_;
    bool finished_ = false;

    std::vector<std::thread> workers_;
    std::atomic<std::size_t> next_{0};  // next list to take
    std::atomic<bool> cancel_{false};

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<TSearchAllHit> fresh_;
    std::vector<TSearchAllFailure> failures_;
    TSearchAllCounts counts_;
    int left_ = 0;         // lists not finished
    long polledHits_ = 0;  // counts_.hits at the last Poll
    // The area templates in each page a skimmed list needs (under mutex_).
    std::vector<std::pair<TCodePage, std::unique_ptr<TAreaTemplates>>> pageTemplates_;
};

// The board of a hit as the results show it: "NAME.EXT 2:5020/1" (the
// address left out when it has no zone).
std::string BoardLabel(const std::string& listPath, const FtnAddress& board);

}  // namespace nivra
