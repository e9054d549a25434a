#include <string>

#include "config/Commands.h"
#include "config/Config.h"
#include "config/Debug.h"
#include "config/KeyTable.h"
#include "filelist/ListStore.h"
#include "freq/Freq.h"
#include "tui/core/Keys.h"
#include "viewer/FileListViewer.h"
#include "viewer/KeyTranslate.h"

namespace nivra {

namespace {

constexpr std::string_view kHandle = "ListVie2/TFileListViewer.HandleEvent";

// Navigation commands travel on to the list viewer as the keys it knows.
struct TNavKey {
    uint16_t command;
    uint16_t key;
};
constexpr TNavKey kNavKeys[] = {
    {cmScrollLeft, kbLeft}, {cmScrollRight, kbRight}, {cmLineEnd, kbEnd},   {cmLineStart, kbHome},
    {cmEnd, kbCtrlPgDn},    {cmLineUp, kbUp},         {cmLineDown, kbDown}, {cmPageUp, kbPgUp},
    {cmPageDown, kbPgDn},   {cmHome, kbCtrlPgUp},
};

std::string EventText(const TEvent& event) {
    return "What=" + std::to_string(event.what) + " Cmd=" + std::to_string(event.message.command) +
           " Info=" + std::to_string(reinterpret_cast<std::uintptr_t>(event.message.infoPtr));
}

void TraceCommand(std::string_view name) { DebugTrace(kHandle, name); }

// The viewer's own commands: who runs them, and what follows.
struct TViewerCommand {
    uint16_t command;
    const char* trace;  // null: the handler traces itself
    void (*run)(TFileListViewer&);
    bool redraw;
    bool indicator;
};
const TViewerCommand kCommands[] = {
    {cmFindText, "cmFindText", [](TFileListViewer& v) { v.SearchDialog(); }, true, false},
    {cmSearchAgain, "cmSearchAgain", [](TFileListViewer& v) { v.SearchNext(true); }, true, false},
    {cmSearchBack, "cmSearchBack", [](TFileListViewer& v) { v.SearchNext(false); }, true, false},
    {cmSetTo, "cmSetTo", [](TFileListViewer& v) { v.SetTo(); }, false, false},
    {cmSetFrom, "cmSetFrom", [](TFileListViewer& v) { v.SetFrom(); }, false, false},
    {cmSetCPS, "cmSetCPS", [](TFileListViewer& v) { v.SetCPS(); }, false, true},
    {cmFileInfo, "cmFileInfo", [](TFileListViewer& v) { v.FileInfo(); }, false, false},
    {cmGoToLine, "cmGoToLine", [](TFileListViewer& v) { v.GoToLine(); }, true, false},
    {cmAreaList, nullptr, [](TFileListViewer& v) { v.AreaListCommand(); }, false, false},
    {cmPrevArea, nullptr, [](TFileListViewer& v) { v.PrevArea(); }, false, false},
    {cmNextArea, nullptr, [](TFileListViewer& v) { v.NextArea(); }, false, false},
    // ToggleTag redraws and updates the indicator itself.
    {cmTagFile, nullptr, [](TFileListViewer& v) { v.ToggleTag(); }, false, false},
    {cmSelectMask, nullptr, [](TFileListViewer& v) { v.MaskCommand(true); }, true, true},
    {cmDeSelectMask, nullptr, [](TFileListViewer& v) { v.MaskCommand(false); }, true, true},
    {cmNextNew, "cmNextNew", [](TFileListViewer& v) { v.GoToNew(true); }, false, false},
    {cmPrevNew, "cmPrevNew", [](TFileListViewer& v) { v.GoToNew(false); }, false, false},
    {cmSelectNew, "cmSelectNew", [](TFileListViewer& v) { v.SelectNew(); }, false, false},
    {cmFilter, "cmFilter", [](TFileListViewer& v) { v.FilterDialog(); }, true, true},
    {cmClearFilter, "cmClearFilter", [](TFileListViewer& v) { v.ClearFilter(); }, true, true},
};

}  // namespace

void TFileListViewer::HandleEvent(TEvent& event) {
    // Every event passes here: format the trace only when it is written.
    const bool tracing = DebugMode();
    if (tracing) DebugTrace(kHandle, EventText(event));
    if (NeedsWholeList(event)) FinishLoad();
    if (Keys && TranslateKey(event, *Keys) && tracing)
        DebugTrace(kHandle, "Cmd converted to:" + EventText(event));
    if (event.what == evCommand)
        HandleCommand(event);
    else if (event.what == evBroadcast)
        HandleBroadcast(event);
    // The right button tags as it drags; other presses, drags and the
    // wheel are the list viewer's own.
    if (event.what == evMouseDown && (event.mouse.buttons & mbRightButton)) DragTag(event);
    if (event.what != evNothing) TListViewer::HandleEvent(event);
}

bool TFileListViewer::ConvertNavigation(TEvent& event) {
    for (const TNavKey& nav : kNavKeys) {
        if (nav.command != event.message.command) continue;
        state &= static_cast<uint16_t>(~sfCursorVis);
        event = TEvent::Key(nav.key);
        return true;
    }
    return false;
}

void TFileListViewer::HandleCommand(TEvent& event) {
    if (ConvertNavigation(event)) return;
    const uint16_t command = event.message.command;
    if (command == cmIdle) {
        // Left on the event: it reaches every list window (post-processing),
        // but only the active one acts. A background window starts when it
        // comes to the front, and not while another view runs modally over
        // it (an error box of a list that failed to open).
        if (!GetState(sfActive)) return;
        PollCatalog();
        if (List && ReceivedMarks.Poll(ListName, Settings.To, DfsMode, *List)) DrawView();
        if (IdleSeen)
            IdleRefresh();
        else if (GetState(sfFocused))
            FirstIdle();
        return;
    }
    for (const TViewerCommand& entry : kCommands) {
        if (entry.command != command) continue;
        if (entry.trace) TraceCommand(entry.trace);
        entry.run(*this);
        if (entry.redraw) DrawView();
        if (entry.indicator) UpdateIndicator();
        ClearEvent(event);
        return;
    }
}

void TFileListViewer::IdleRefresh() {
    if (Focused == LastFocused) return;
    UpdateIndicator();
    LastFocused = Focused;
}

void TFileListViewer::HandleBroadcast(TEvent& event) {
    const uint16_t command = event.message.command;
    switch (command) {
        case cmFindFileViewer: {
            const auto* name = static_cast<const std::string*>(event.message.infoPtr);
            if (!name || *name == ListName) ClearEvent(event);
            break;
        }
        case cmGetListSettings:
            ClearEvent(event);
            event.message.infoPtr = &Settings;
            break;
        case cmGetListAddresses:
            if (!List) break;
            ClearEvent(event);
            event.message.infoPtr = &List->Addresses;
            break;
        case cmGetIndexName:
            // The freq manager marks written freqs there as it goes: the
            // file may hold tags from an earlier run, which a kill before
            // this window closes would bring back as pending freqs.
            if (!List || List->ListIsItsIndex()) break;
            ClearEvent(event);
            event.message.infoPtr = const_cast<std::string*>(&List->IndexName());
            break;
        case cmGetFocusedLine:
            ClearEvent(event);
            event.message.infoLong = FocusedLine();
            break;
        case cmFocusLine:
            // The manager focuses a freq's line for its template and then
            // the line it found: a line the filter hides is the focused
            // line for that moment, and the rows stay as they are.
            if (Filtered() && HasLine(event.message.infoLong) && !FilterRows.Shows(event.message.infoLong))
                hiddenFocus_ = event.message.infoLong;
            else if (Range > 0)
                FocusItemNum(LineRow(event.message.infoLong));
            ClearEvent(event);
            break;
        case cmLineRequested:
            if (MarkRequested(event.message.infoLong)) ClearEvent(event);
            DrawView();
            break;
        case cmKeepTags:
            if (List && List->KeepsIndex()) ClearEvent(event);
            break;
        case cmForgetTag:
            // Line 0 too: a list may start with a file entry, and its
            // mark must not outlive the freq.
            if (event.message.infoLong >= 0 && ForgetTag(event.message.infoLong)) ClearEvent(event);
            DrawView();
            break;
        case cmExpandMacros:
            // Left unanswered: the manager does not wait for an answer.
            if (auto* request = static_cast<TExpandRequest*>(event.message.infoPtr); request && request->Text)
                ExpandListMacros(*request->Text, request->Mode);
            break;
        default:
            break;
    }
}

}  // namespace nivra
