#pragma once
// The program's own command codes, and the UI library's that the key
// tables name (namespace ui below). Codes 0..255 can be disabled through the
// command set; the others are always enabled.

#include <cstdint>

namespace nivra {

// The UI library's commands (tui/core/Commands.h) that the key tables bind.
// The configuration does not see the UI, so they are repeated here under
// the same names; app/CommandCodes.cpp, which sees both, checks each.
namespace ui {
inline constexpr uint16_t cmQuit = 1;
inline constexpr uint16_t cmMenu = 3;
inline constexpr uint16_t cmClose = 4;
inline constexpr uint16_t cmZoom = 5;
inline constexpr uint16_t cmResize = 6;
inline constexpr uint16_t cmNext = 7;
inline constexpr uint16_t cmTile = 25;
inline constexpr uint16_t cmCascade = 26;
inline constexpr uint16_t cmFileOpen = 800;
inline constexpr uint16_t cmChangeDir = 804;
}  // namespace ui

// Viewer messages from the freq manager (broadcasts; the viewer answers).
inline constexpr uint16_t cmFocusLine = 190;       // freq manager -> viewer: focus the given line
inline constexpr uint16_t cmExpandMacros = 191;    // freq manager -> viewer: expand a template in place;
                                                   // infoPtr: a TExpandRequest* (freq/Freq.h), the sender's
inline constexpr uint16_t cmGetFocusedLine = 194;  // freq manager -> viewer: answers the focused line

// Filelist viewer commands (menus and VIEWER keys send; the focused viewer handles).
inline constexpr uint16_t cmScrollLeft = 195;    // viewer: one column left
inline constexpr uint16_t cmScrollRight = 196;   // viewer: one column right
inline constexpr uint16_t cmLineEnd = 197;       // viewer: last line of the page
inline constexpr uint16_t cmLineStart = 198;     // viewer: first line of the page
inline constexpr uint16_t cmEnd = 199;           // viewer: last line of the list
inline constexpr uint16_t cmFindText = 200;      // viewer: search dialog
inline constexpr uint16_t cmSearchAgain = 201;   // viewer: repeat the search forwards
inline constexpr uint16_t cmSearchBack = 202;    // viewer: repeat the search backwards
inline constexpr uint16_t cmSelectMask = 203;    // viewer: tag files by mask
inline constexpr uint16_t cmDeSelectMask = 204;  // viewer: untag files by mask
inline constexpr uint16_t cmLineUp = 205;        // viewer: one line up
inline constexpr uint16_t cmLineDown = 206;      // viewer: one line down
inline constexpr uint16_t cmPageUp = 207;        // viewer: one page up
inline constexpr uint16_t cmPageDown = 208;      // viewer: one page down
inline constexpr uint16_t cmHome = 209;          // viewer: first line of the list
inline constexpr uint16_t cmSetFrom = 211;       // viewer: sender address dialog
inline constexpr uint16_t cmSetCPS = 212;        // viewer: transfer speed dialog
inline constexpr uint16_t cmFileInfo = 213;      // viewer: filelist information dialog
inline constexpr uint16_t cmSetTo = 214;         // viewer: board address dialog
inline constexpr uint16_t cmAreaList = 215;      // viewer: file area list dialog
inline constexpr uint16_t cmPrevArea = 216;      // viewer: previous file area
inline constexpr uint16_t cmNextArea = 217;      // viewer: next file area
inline constexpr uint16_t cmGoToLine = 218;      // viewer: go-to-line dialog
inline constexpr uint16_t cmTagFile = 219;       // viewer: tag or untag the focused file
// What is new since the board's list before (the catalog's marks).
inline constexpr uint16_t cmNextNew = 240;    // viewer: the next new file
inline constexpr uint16_t cmPrevNew = 241;    // viewer: the previous new file
inline constexpr uint16_t cmSelectNew = 242;  // viewer: tag every new file
// The filter view.
inline constexpr uint16_t cmFilter = 243;       // viewer: filter dialog (narrows a filter already set)
inline constexpr uint16_t cmClearFilter = 244;  // viewer: back to the whole list

// Freq traffic between viewers and the freq manager.
inline constexpr uint16_t cmForgetTag =
    220;  // freq manager -> viewer: a line's freq was deleted (infoLong: line)
// cmFreqAdd: viewer -> application, infoPtr a heap TFreq*. Answered: the freq
// manager owns it (kept, or destroyed at once as a duplicate); the sender
// must not touch it again. Unanswered: the sender still owns it.
inline constexpr uint16_t cmFreqAdd = 221;
// cmFreqRemove: viewer -> application, infoPtr the sender's TFreq* to match;
// answered when the manager found an equal freq and destroyed it.
inline constexpr uint16_t cmFreqRemove = 222;
inline constexpr uint16_t cmFreqEdit = 223;   // freq list -> freq manager: edit the chosen freq
inline constexpr uint16_t cmUntagLine = 224;  // freq manager -> viewer: untag the given line
inline constexpr uint16_t cmLineRequested =
    225;  // freq manager -> viewer: the line's freq was written out (infoLong)
inline constexpr uint16_t cmTagLine = 226;  // freq manager -> viewer: tag the given line
// cmListClosed: viewer -> application as its store has written the index,
// infoPtr a TListClosed* (the sender's, for the broadcast only).
inline constexpr uint16_t cmListClosed = 231;
// cmKeepTags: freq manager -> viewer of a list with freqs left pending at
// quit; answered when the index written at close keeps their marks.
inline constexpr uint16_t cmKeepTags = 232;
// cmFreqAddTagged: viewer -> application, infoPtr a TTagBatch* (freq/Freq.h,
// the sender's): lines of one list tagged at once. Answered: the manager
// holds a freq for every line of it.
inline constexpr uint16_t cmFreqAddTagged = 233;
// cmFreqRemoveTagged: viewer -> application, infoPtr a TUntagBatch*; the
// answer leaves in it the lines whose freq was destroyed.
inline constexpr uint16_t cmFreqRemoveTagged = 234;
// cmFreqOriginGone: viewer -> application, infoPtr the TFreqOrigin* of a
// list about to close: its freqs are built whole while it can be read.
inline constexpr uint16_t cmFreqOriginGone = 235;

// Freq manager commands (menus and keys send; the freq manager handles).
inline constexpr uint16_t cmFreqList = 227;    // freq manager: show the freq list
inline constexpr uint16_t cmFreqCreate = 228;  // freq manager: create all pending freqs
inline constexpr uint16_t cmFreqManual = 229;  // freq manager: enter a freq by hand
inline constexpr uint16_t cmFreqDelete = 230;  // freq manager: delete all pending freqs

// Application commands (menus and keys send; TNivraApp handles).
inline constexpr uint16_t cmAbout = 30000;        // application: about box
inline constexpr uint16_t cmReadConfig = 30001;   // application: re-read the configuration
inline constexpr uint16_t cmContextHelp = 30002;  // application GetEvent: context help
inline constexpr uint16_t cmPrevHelp = 30003;     // help window: previous topic
inline constexpr uint16_t cmSearchAll = 30004;  // application: "Search all lists" (viewer/SearchAllWindow.h)
inline constexpr uint16_t cmNodeInfo = 30005;   // application: "Node info" (viewer/NodeInfo.h)
inline constexpr uint16_t cmNewFiles = 30020;   // application: the "New files" window of every board
inline constexpr uint16_t cmRequests = 30021;  // application: the "Requests" window (viewer/RequestsWindow.h)

// A status gadget's local menu (the DOS build's top row).
inline constexpr uint16_t cmGadgetMove = 30010;
inline constexpr uint16_t cmGadgetCopy = 30011;
inline constexpr uint16_t cmGadgetRemove = 30012;

// Broadcasts that find views (sender -> receiver; the answering view clears
// the event and leaves itself or a value as the answer).
inline constexpr uint16_t cmFindFileViewer =
    61002;  // anyone -> desktop; a viewer answers (any, or by list name)
inline constexpr uint16_t cmSetWindowTitle = 61003;    // viewer -> its window: the new title
inline constexpr uint16_t cmGetListSettings = 61004;   // freq manager -> viewer; answers its TListSettings
inline constexpr uint16_t cmGetListAddresses = 61005;  // freq manager -> viewer; answers its TAddressList
inline constexpr uint16_t cmGetIndexName =
    61020;  // freq manager -> viewer; answers its index file's name (std::string)
inline constexpr uint16_t cmFindFreqManager = 62003;  // anyone -> application; the freq manager answers
inline constexpr uint16_t cmGetFreqSettings =
    62004;  // anyone -> application; the freq manager answers its TFreqSettings
inline constexpr uint16_t cmViewerChanged = 63001;  // viewer -> application; the status line listens

// Application -> itself on every idle cycle; the focused viewer does its
// background work on it.
inline constexpr uint16_t cmIdle = 65535;

}  // namespace nivra
