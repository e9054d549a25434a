#pragma once
// "Search all lists": the dialog's record, the results window and the
// command that runs the search (SearchAllDialog.cpp). The search itself is
// the filelist model's (filelist/SearchAll.h); the results window only
// shows its hits and hands them to list windows.
//
// The results window: one row per hit, "board | area | line text", sorted
// by board (list name and address), then list, then line. Enter opens the
// hit's list (or brings its window to the front) with the hit focused and
// marked as the viewer's search marks it, the search text becoming that
// viewer's search. Space tags or untags the hit's file entry through the
// list's viewer, exactly as Space in the viewer does (so the freq goes to
// that list's board, or its area's in a DFS list); a list not open yet is
// opened for it and settles its board as a newly opened list does (the To
// dialog), then the results come to the front again. The window stays until closed; the
// command run again while it is there fills it anew.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "catalog/CatalogEntries.h"
#include "filelist/Search.h"
#include "filelist/SearchAll.h"
#include "tui/views/ListViewer.h"
#include "tui/views/View.h"
#include "tui/views/Window.h"

namespace nivra {

class TDialog;
class TFileListViewer;
class TFileWindow;

struct TSearchAllRec {
    enum : int { kOpenLists = 0, kDirectory = 1 };  // where to look
    enum : int { kSubdirectories = 1 };             // folder options

    std::string text;                            // at most 80 characters
    std::vector<std::pair<int, char32_t>> wide;  // characters of text cp866 lacks
    int where = TSearchRec::kNames | TSearchRec::kComments;
    int options = 0;  // TSearchRec::kCaseSensitive
    int scope = kOpenLists;
    std::string dir;  // DEFAULTDIR by default
    std::string mask = "*.*";
    int folder = 0;  // kSubdirectories
};

// The dialog: text with history 101 (the search dialog's), where (files,
// comment), case, open lists or a directory, the directory with history
// 102, the mask, subdirectories; "~O~k" (default) and "Cancel".
std::unique_ptr<TDialog> CreateSearchAllDialog();
TDataRecord SearchAllRecToData(const TSearchAllRec& rec);
void SearchAllRecFromData(const TDataRecord& data, TSearchAllRec& rec);

// `s` cut or padded with blanks to `width` cells: a column of the results
// windows (Search all lists, New files, Requests).
std::string ResultColumn(const std::string& s, int width);

// One row of the results.
struct TSearchResultRow {
    std::string path;         // the list as opened
    std::string board;        // BoardLabel
    FtnAddress boardAddress;  // what Node info starts on for this row
    std::string area;
    std::string text;  // the raw line
    int32_t line = -1;
    int column = -1;
    bool tagged = false;                // tagged through this window and not untagged since
    TCodePage page = TCodePage::Cp866;  // of text and area
};

class TSearchResultsViewer : public TListViewer {
public:
    TSearchResultsViewer(const TRect& bounds, TScrollBar* vBar);

    void HandleEvent(TEvent& event) override;
    std::string GetText(int32_t item, int maxLen) const override;
    std::vector<std::pair<int, char32_t>> GetWide(int32_t item) const override;

    void Clear();
    // Adds the hits in their sorted places; a focused row other than the
    // first stays focused, the first row stays the focus otherwise. Costs
    // the rows there plus the batch's sort: callers add in few batches.
    void AddHits(const std::vector<TSearchAllHit>& hits, const std::vector<TSearchAllList>& lists);
    const std::vector<TSearchResultRow>& Rows() const { return rows_; }

    // Enter and Space on row `item`; false when the list cannot be opened
    // (the viewer has said why) or the line is no taggable entry.
    bool OpenHit(int32_t item);
    bool TagHit(int32_t item);

    TSearchRec Search;  // what the rows were found with (for the viewers' search)

private:
    std::vector<TSearchResultRow> rows_;
};

class TSearchResultsWindow : public TWindow {
public:
    TSearchResultsWindow(const TRect& bounds);
    TSearchResultsViewer* Viewer() const { return viewer_; }
    // The focused hit's board ("Node info" on this window); zero when none.
    FtnAddress FocusedBoard() const;
    // Shows what was searched and how it ended in the title.
    // `wide`: the letters cp866 lacks in `text` (as the dialog's record keeps them).
    void SetSummary(const std::string& text, const std::vector<std::pair<int, char32_t>>& wide, long hits,
                    int failed, bool cancelled);
    TSearchAllRec Rec;  // the last search, offered again

private:
    TSearchResultsViewer* viewer_ = nullptr;
};

// The list's window on the desktop (by the store's file name), or null.
TFileWindow* FindListWindow(const std::string& path);
// That window, or a new one for the list; null when it cannot be loaded.
// `front`: a window found is brought to the front (a new one always is).
TFileWindow* OpenListWindow(const std::string& path, bool front);

// Space on a row of a results window (`results`, brought to the front
// again): tags or untags line `line` of the list at `path` through its
// viewer, opening the list when it is not open; `tagged` says whether the
// line is tagged now. False when nothing changed.
bool ToggleListTag(const std::string& path, int32_t line, TWindow* results, bool& tagged);

// cmSearchAll: runs the dialog (on `defaultDir` the first time), the
// search with its progress window and fills the results window (made when
// there is none). Returns the results window, null when cancelled early.
TSearchResultsWindow* SearchAllLists(const std::string& defaultDir);

// The lists the search looks at for `rec`: the open ones (each once) or
// the directory's, packed ones unpacked (UnpackForSearch); `unreadable` gets the directory's uncountable
// entries. Each is read as the viewer's current settings say (ListForSearch).
std::vector<TSearchAllList> ListsToSearch(const TSearchAllRec& rec, int& unreadable);

// A file the archiver table claims (by its extension).
bool IsPackedList(const std::string& path);
// The members of a packed list, extracted for searching (nested archives
// left out), each read as `globals` say (ListForSearch); each member that cannot be extracted, or an archive
// that cannot be listed, adds one to `failed`. Runs the archivers, with a wait window: the owner's thread
// only (SearchAllPacked.cpp).
std::vector<TSearchAllList> UnpackForSearch(const std::string& archive, const TViewerGlobals& globals,
                                            int& failed);
// The same for several archives at once, on worker threads where the
// build allows it (Esc ends every running archiver); the lists of each
// archive in the order given.
std::vector<std::vector<TSearchAllList>> UnpackAllForSearch(const std::vector<std::string>& archives,
                                                            const TViewerGlobals& globals, int& failed);

// The lists a search loaded, for the catalog of seen lists: Hook() hands
// the run a copy of each loaded list's entries (nothing with the catalog
// off), Record() has them recorded in the background once the run is over.
class TSeenLists {
public:
    explicit TSeenLists(const std::vector<TSearchAllList>& lists);
    TLoadedList Hook();
    void Record();
    // Taken so far (tests).
    std::size_t Count() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return seen_.size();
    }

private:
    std::string catalog_;
    struct TSeenId {
        std::string path;     // absolute
        std::string archive;  // absolute, "" for a plain list
        FtnAddress to;        // the To setting
    };
    std::vector<TSeenId> ids_;
    mutable std::mutex mutex_;
    std::vector<TCatalogList> seen_;
};

// Runs `run` to its end behind a progress window counting lists and hits,
// feeding `results` as hits arrive; Esc cancels. `failed` adds the
// entries counted before the run. True when it ran to the end.
bool RunWithProgress(TSearchAllRun& run, TSearchResultsViewer& results, int failed);

}  // namespace nivra
