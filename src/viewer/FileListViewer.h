#pragma once
// The filelist viewer: the scrolling view inside a TFileWindow that shows
// one list, one line per row, coloured by line type and column. It owns the
// list's store (lines, addresses, areas), its request settings and its
// search record; other views reach it only through broadcasts (below).
//
// Its member functions live in several sources of this folder:
//   FileListViewer.cpp   construction, destruction, Valid, SetState, bounds
//   ViewerDraw.cpp       Draw, GetPalette
//   ViewerEvents.cpp     HandleEvent: keys, navigation, broadcasts, mouse
//   ViewerAreas.cpp      AreaOfLine, GoToArea, ScrollTo, the area commands
//   ViewerStartup.cpp    the first idle cycle
//   ViewerSettings.cpp   AddressDialog, SetTo/SetFrom/SetCPS/GoToLine/FileInfo
//   ViewerSearch.cpp     SearchDialog, SearchNext, FindLine, ShowSearchHit,
//                        ScrollColumnIntoView
//   ViewerTags.cpp       tagging: TagLine ... MarkRequested, BuildFreq, Space,
//                        the right-button drag, select by mask, tags at load
//   ViewerMacros.cpp     ExpandListMacros
//   ViewerNews.cpp       the catalog's new-file marks and their commands
//   ViewerFilter.cpp     the filter view: its dialog, narrowing, clearing
//
// Broadcasts answered (info is a line number unless said otherwise):
//   cmFindFileViewer    nil or a std::string* equal to ListName -> this viewer
//   cmGetListSettings   answer: &Settings
//   cmGetListAddresses  answer: &List->Addresses
//   cmGetFocusedLine    answer: FocusedLine()
//   cmFocusLine         focuses the line in infoLong (one the filter hides
//                       is the focused line until the next move; the rows stay)
//   cmForgetTag         ForgetTag(infoLong) for a line > 0; answered when acted on
//   cmLineRequested     MarkRequested(infoLong); answered when the line was tagged
//   cmExpandMacros      ExpandListMacros on the TExpandRequest in infoPtr
//                       (freq/Freq.h); left unanswered, as the manager expects
// Answers that carry a value leave it in the event (read it through
// messageEvent); cmGetFocusedLine answers in infoLong.
// Sent: cmViewerChanged (to the application, info this viewer or nil when
// it closes), cmSetWindowTitle (to its window, info a TShownText*),
// cmFreqAddTagged (to the application, info a TTagBatch*: the lines
// tagged, answered when the manager holds a freq for each), cmFreqRemoveTagged
// (info a TUntagBatch*: the answer leaves the lines whose freq went) and, as
// the list closes, cmFreqOriginGone (info the viewer's TFreqOrigin*, which
// the manager's compact freqs read their text from).
//
// Rows: TopItem, Focused and Range count the rows shown. Without a filter a
// row is the store line of its number; with one (FilterRows) the rows are
// the lines of the entries it keeps, and RowLine / LineRow translate. Tags,
// freqs, the index and every broadcast speak of store lines.
//
// Marks: a line's lfTagged means a pending freq in the manager, lfRequested
// a freq written out; both live in the store's records and so in the index.
// A tag mark found at load becomes a pending freq again on the first idle
// cycle, or is cleared when no manager takes it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "filelist/ListSettings.h"
#include "filelist/RowMap.h"
#include "filelist/Search.h"  // TSearchRec, TSearchHit (the search model)
#include "freq/Macros.h"      // TMacroMode
#include "ftn/FtnAddress.h"
#include "platform/CodePages.h"
#include "tui/views/ListViewer.h"
#include "viewer/NewFileMarks.h"
#include "viewer/ReceivedMarks.h"

namespace nivra {

class TListStore;
class TAreaIndicator;
class TScrollBar;
class KeyTable;
class TFreq;
class TFreqOrigin;
struct TFreqDest;
struct TTagBatch;
class TCatalogJob;
struct FtnAddress;
struct TFilterRec;

// TSearchRec belongs to the search code; the deleter is defined beside it so
// that this header needs only its name.
struct TSearchRecDeleter {
    void operator()(TSearchRec* rec) const;
};

// Which address an AddressDialog edits: the board's (To, with the list's
// address pick list) or our own (From, with an input history).
enum class TAddressKind { To, From };

class TFileListViewer : public TListViewer {
public:
    // listPath: as the operator or the archive step gave it (at most 79
    // characters). fromArchive: the list is an extracted temporary copy.
    // hScrollBar may be null (HSCROLLBAR set to something other than YES).
    TFileListViewer(const TRect& bounds, const std::string& listPath, TScrollBar* aHScrollBar,
                    TScrollBar* aVScrollBar, TAreaIndicator* indicator, bool fromArchive);
    ~TFileListViewer() override;

    void ChangeBounds(const TRect& bounds) override;
    void Draw() override;
    const TPalette* GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    void SetState(uint16_t aState, bool enable) override;
    bool Valid(uint16_t command) override;
    void FocusItem(int32_t item) override;

    // Tells the status line about this viewer (only while its window is
    // active) and the indicator about the area of the focused line.
    void UpdateIndicator();
    // Index of the last area whose first line is <= line; -1 before the first.
    int32_t AreaOfLine(int32_t line) const;
    // Focuses the last header line of the area (nothing for a bad index).
    void GoToArea(int32_t area);
    // Makes `line` the top row, keeping the focus on the page; no redraw.
    void ScrollTo(int32_t line);

    // Area commands (cmAreaList, cmPrevArea, cmNextArea).
    void AreaListCommand();
    void PrevArea();
    void NextArea();

    // Request settings and file info (ViewerSettings.cpp).
    void AddressDialog(const std::string& title, const std::string& label, FtnAddress& target,
                       TAddressKind kind);
    void SetTo();     // cmSetTo, sets the window title afterwards
    void SetFrom();   // cmSetFrom
    void SetCPS();    // cmSetCPS, runs UpdateIndicator afterwards
    void GoToLine();  // cmGoToLine
    void FileInfo();  // cmFileInfo
    // The address "Node info" starts with: the first on the focused line,
    // else the board of the list (of the focused line's area in DFS mode).
    FtnAddress NodeInfoAddress() const;

    // Search (ViewerSearch.cpp).
    void SearchDialog();                        // cmFindText
    void SearchNext(bool forward);              // cmSearchAgain / cmSearchBack
    TSearchHit FindLine();                      // the search loop over SearchRec
    void ShowSearchHit(const TSearchHit& hit);  // focus, block cursor, or "Line not found"
    void ScrollColumnIntoView(int col);         // scrolls sideways until expanded column col shows

    // Tagging (ViewerTags.cpp); every line must be 0 .. Range - 1, anything
    // else gives false (nil) and changes nothing.
    bool TagLine(int32_t line);        // true: the manager took a new freq
    bool UntagLine(int32_t line);      // true: the manager deleted its freq
    bool ForgetTag(int32_t line);      // clears a tag without asking the manager
    bool MarkRequested(int32_t line);  // requested from now on; true when it was tagged
    // The freq the line stands for (description and its continuation
    // lines), or null for a line that is not a plain file entry.
    std::unique_ptr<TFreq> BuildFreq(int32_t line) const;
    void ToggleTag();               // cmTagFile
    void MaskCommand(bool select);  // cmSelectMask / cmDeSelectMask
    // Tags (select) or untags every file entry whose trimmed, upper-cased
    // name matches `mask` (upper-cased here; the characters cp866 lacks at
    // `wide`, as the mask box gives them), with a progress window; the
    // number of lines changed.
    int32_t SelectByMask(std::string mask, bool select,
                         const std::vector<std::pair<int, char32_t>>& wide = {});
    // Turns the tag marks an earlier run left in the index into pending
    // freqs; marks no manager takes are cleared.
    void RestoreTags();

    // The filter view (ViewerFilter.cpp). The store line of a row (-1
    // outside the rows), the row of a line (or of the first shown line
    // after it), the focused row's line.
    int32_t RowLine(int32_t row) const { return FilterRows.LineOf(row); }
    int32_t LineRow(int32_t line) const { return FilterRows.RowOf(line); }
    int32_t FocusedLine() const { return hiddenFocus_ >= 0 ? hiddenFocus_ : RowLine(Focused); }
    // Focuses the store line, with the whole list when the filter hides it.
    void FocusLine(int32_t line);
    bool Filtered() const { return FilterRows.Active(); }
    // Lines of the whole list (Range when no filter is set).
    int32_t ListLines() const;
    void FilterDialog();  // cmFilter
    // Shows only the entries the query keeps (of those shown already, when
    // a filter is set), keeping the focused line or the next one shown;
    // the number kept. With none kept, or an expression that ran into
    // its limits, nothing changes.
    int32_t ApplyFilter(const TFilterQuery& query);
    // Back to the whole list, the focused line on the same row.
    void ClearFilter();  // cmClearFilter

    // Replaces the eighteen list macros ("~LN" ... "~MV") in text; the "~F"
    // ones describe the focused line (ViewerMacros.cpp).
    // ShellQuoted quotes each value for a command line.
    void ExpandListMacros(std::string& text, TMacroMode mode = TMacroMode::Insert) const;

    // New files (ViewerNews.cpp). The list is compared with the catalog
    // and recorded on a thread of its own, started on the first idle cycle
    // after the load (the first screen is drawn by then); the marks arrive
    // on a later one.
    void StartCatalog();
    // Takes the marks when they have come; true when they did.
    bool PollCatalog();
    // Waits for the catalog's answer and takes it (tests).
    void WaitForCatalog();
    void GoToNew(bool forward);  // cmNextNew / cmPrevNew
    int32_t SelectNew();         // cmSelectNew: tags every new file; the number tagged

    // Sends cmSetWindowTitle with `title` to the owner window.
    // Characters cp866 lacks (in the list's name) go along in `title.wide`.
    void SetWindowTitle(const TShownText& title);
    // The list's name for a title, in its own letters.
    TShownText TitleName() const;
    // The line is inside the list and the list is loaded: the only lines
    // ever passed to the store.
    bool HasLine(int32_t line) const;
    // True while the window shows a preview of a large list and the whole
    // list still loads (TLoadingListStore); the status line then shows no
    // counts, and the first key or the first idle cycle waits for it.
    bool ListLoading() const;
    // Waits for the whole list and puts it in place of the preview (the
    // window closes when it cannot be read). Views that work on a list
    // window's lines from outside call it first.
    void FinishLoad();
    // Rows of the view (the page height).
    int32_t PageHeight() const { return size.y; }

    // Fields; public like the list viewer's own (TopItem, Focused, Range),
    // because the dialogs and the search work on them.
    std::string ListName = "(Untitled)";  // base name + extension once loaded
    std::unique_ptr<TListStore> List;     // null or not loaded on failure
    int32_t CurArea = 0;                  // area of the focused line
    int32_t TaggedCount = 0;              // tagged file entries of this viewer
    // Their total size in bytes: 64-bit, since a few large files pass 2 GiB.
    // Sizes are the store's record sizes.
    int64_t TaggedBytes = 0;
    int32_t AddrIndex = -1;                                    // last chosen entry of List->Addresses
    std::unique_ptr<TSearchRec, TSearchRecDeleter> SearchRec;  // null until the first search
    TListSettings Settings;                                    // request settings of this list
    TAreaIndicator* Indicator = nullptr;                       // the window's indicator, not owned
    int32_t DrawLock = 0;                                      // > 0: Draw does nothing
    bool Loaded = false;                                       // false only when loading failed
    int32_t LastFocused = -1;                                  // Focused at the last idle refresh
    bool DfsMode = false;                                      // areas carry their own board addresses
    std::unique_ptr<KeyTable> Keys;                            // bindings of scope VIEWER
    bool EraseList = false;                                    // extracted list erased after reading
    bool IdleSeen = false;                                     // the first cmIdle was processed
    TNewFileMarks NewMarks;                                    // the catalog's answer for this list
    TReceivedMarks ReceivedMarks;                              // lines whose requests were received
    // The archive an extracted list came from ("" for a plain list): the
    // catalog keeps it, since the extracted copy is gone after the run.
    std::string ArchivePath;

    TRowMap FilterRows;                      // rows of the filter view; inactive: every line
    std::shared_ptr<TFilterRec> FilterData;  // the filter dialog's last values

    // bulkAskedArea_ outside a selection.
    static constexpr int32_t kNotBulk = -2;

    // Store options this list was opened with (global options, then [LIST]).
    uint32_t StoreOptions = 0;

private:
    void LoadList(const std::string& listPath, bool fromArchive);
    void AfterLoad(const std::string& nameExt);
    void SetHScrollRange();
    void EnableAreaCommands();

    void DrawRow(TDrawBuffer& buf, int32_t row, bool active, int hOffset);
    // Puts the rows in place with `line` (or the next one shown) focused
    // on the screen row it had.
    void ShowRowsAt(int32_t line, int32_t screenRow);
    // The area has a row in the filter view (always without a filter).
    bool AreaShown(int32_t area) const;
    // A line the filter hides that the freq manager focused for a moment
    // (to expand a template for its freq); -1 otherwise. The rows stay.
    int32_t hiddenFocus_ = -1;
    void HandleCommand(TEvent& event);
    bool ConvertNavigation(TEvent& event);
    void HandleBroadcast(TEvent& event);
    void FirstIdle();
    void EnableNewCommands();
    std::unique_ptr<TCatalogJob> catalogJob_;  // until the list is recorded
    bool catalogPending_ = false;              // loaded, not compared yet: on the next idle cycle
    // A large list shows a preview of its first lines until the whole list
    // is loaded; this waits for the whole one and puts it in place.
    // Called once, when the whole list is in List (at once for a small
    // list, after its preview for a large one): what needs every line, its
    // areas and addresses starts here.
    void WholeListLoaded();
    void ShowLoadError(const std::string& listPath);
    bool NeedsWholeList(const TEvent& event) const;
    void IdleRefresh();
    TShownText shownTitle_;             // the last title sent to the window
    int32_t widestCells_ = -1;          // the widest line on screen; -1: the store's count
    int32_t bulkAskedArea_ = kNotBulk;  // in a selection: the area last asked for a board
    TShownText dfsTitle_;               // the title of a DFS tag for dfsTitleAddress_
    FtnAddress dfsTitleAddress_;
    void TakeDfsDestination(int32_t line);
    void EnableFreqCommands();
    // What the freqs tagged here read their text from; made at the first tag.
    std::shared_ptr<TFreqOrigin> freqOrigin_;
    const std::shared_ptr<TFreqOrigin>& FreqOrigin();
    // Before the list goes: the manager builds its freqs whole.
    void ReleaseFreqOrigin();
    TFreqDest CurrentDest() const;
    // The file name and description lines a freq of the line takes.
    std::string EntryName(int32_t line) const;
    std::vector<std::string> EntryDesc(int32_t line) const;
    // Sends a batch of tags; when the manager takes it, marks its lines
    // and counts them. Returns how many were marked.
    int32_t SendTags(TTagBatch& batch);
    // Asks the manager to drop the lines' freqs; unmarks those it did.
    int32_t SendUntags(std::vector<int32_t> lines);
    friend class TViewerFreqOrigin;
    void DragTag(TEvent& event);
    // Tags or untags the row's line as a right-button drag in `tagging` mode does.
    void DragStep(int32_t row, bool tagging);
};

}  // namespace nivra
