#pragma once
// The filelist viewer: the scrolling view inside a TFileWindow that shows
// one list, one line per row, coloured by line type and column. It owns the
// list's store (lines, addresses, areas), its request settings and its
// search record; other views reach it only through broadcasts (below).
//
// Its member functions live in several sources of this folder:
//   ListVie2.cpp         construction, destruction, Valid, SetState, bounds
//   ViewerDraw.cpp       Draw, GetPalette
//   ViewerEvents.cpp     HandleEvent: keys, navigation, broadcasts, mouse
//   ViewerAreas.cpp      AreaOfLine, GoToArea, ScrollTo, the area commands
//   ViewerStartup.cpp    the first idle cycle
//   ViewerSettings.cpp   AddressDialog, SetTo/SetFrom/SetCPS/GoToLine/FileInfo
//   ViewerSearch.cpp     SearchDialog, SearchNext, FindLine, ShowSearchHit,
//                        ScrollColumnIntoView
//
// Broadcasts answered (info is a line number unless said otherwise):
//   cmFindFileViewer    nil or a std::string* equal to ListName -> this viewer
//   cmGetListSettings   answer: &Settings
//   cmGetListAddresses  answer: &List->Addresses
//   cmGetFocusedLine    answer: Focused
//   cmFocusLine         focuses the line in infoLong
// Answers that carry a value leave it in the event (read it through
// messageEvent); cmGetFocusedLine answers in infoLong.
// Sent: cmViewerChanged (to the application, info this viewer or nil when
// it closes), cmSetWindowTitle (to its window, info a std::string*).

#include <cstdint>
#include <memory>
#include <string>

#include "filelist/Search.h"  // TSearchRec, TSearchHit (the search model)
#include "tui/views/ListViewer.h"
#include "filelist/ListSettings.h"

namespace nivra {

class TListStore;
class TAreaIndicator;
class TScrollBar;
class KeyTable;
struct FtnAddress;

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

    // Search (ViewerSearch.cpp).
    void SearchDialog();                        // cmFindText
    void SearchNext(bool forward);              // cmSearchAgain / cmSearchBack
    TSearchHit FindLine();                      // the search loop over SearchRec
    void ShowSearchHit(const TSearchHit& hit);  // focus, block cursor, or "Line not found"
    void ScrollColumnIntoView(int col);         // scrolls sideways until expanded column col shows

    // Sends cmSetWindowTitle with `title` to the owner window.
    void SetWindowTitle(const std::string& title);
    // The line is inside the list and the list is loaded: the only lines
    // ever passed to the store.
    bool HasLine(int32_t line) const;
    // Rows of the view (the page height).
    int32_t PageHeight() const { return size.y; }

    // Fields; public like the list viewer's own (TopItem, Focused, Range),
    // because the dialogs and the search work on them.
    std::string ListName = "(Untitled)";                       // base name + extension once loaded
    std::unique_ptr<TListStore> List;                          // null or not loaded on failure
    int32_t CurArea = 0;                                       // area of the focused line
    int32_t TaggedCount = 0;                                   // tagged file entries of this viewer
    int32_t TaggedBytes = 0;                                   // their total size in bytes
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

    // Store options this list was opened with (global options, then [LIST]).
    uint32_t StoreOptions = 0;

private:
    void LoadList(const std::string& listPath, bool fromArchive);
    void AfterLoad(const std::string& nameExt);
    void SetHScrollRange();
    void EnableAreaCommands();

    void DrawRow(TDrawBuffer& buf, int32_t line, bool active, int hOffset);
    void HandleCommand(TEvent& event);
    bool ConvertNavigation(TEvent& event);
    void HandleBroadcast(TEvent& event);
    void FirstIdle();
    void IdleRefresh();
};

}  // namespace nivra
