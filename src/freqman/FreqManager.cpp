/*
 * Turns events into changes to the pending freqs and shows their count. HandleEvent sorts what
 * arrives into broadcasts, mostly from list viewers, menu commands and mouse clicks; their
 * handlers change freqs_ and redraw. Where freqs are discarded, their tags are forgotten first,
 * through the open viewer or through closed_, and closed_ is flushed before the freqs are freed.
 * At quit, Valid leads to ValidQuit, which creates, discards or keeps what is pending. CreateFreqs
 * reports through its result together with cancelled_, stopped_ and lastError_, so these are read
 * right after a run.
 */
#include "freqman/FreqManager.h"

#include <algorithm>
#include <set>

#include "config/Commands.h"
#include "config/Debug.h"
#include "config/Messages.h"
#include "filelist/ListSettings.h"
#include "freqman/EditFreqDialog.h"
#include "freqman/FreqListDialog.h"
#include "freqman/FreqOutput.h"
#include "ftn/AddressList.h"
#include "tui/core/Commands.h"
#include "tui/core/DrawBuffer.h"
#include "tui/stddlg/Dialog.h"
#include "tui/stddlg/MsgBox.h"
#include "tui/views/Desktop.h"
#include "tui/views/Program.h"
#include "tui/views/Screen.h"
#include "viewer/PopupMenu.h"

namespace nivra {

namespace {

constexpr int kMsgCreateCount = 17;   // "Create %d freqs ?"
constexpr int kMsgCannotCreate = 63;  // "Cannot create freq! Continue?"

TMenu LocalMenuItems() {
    return TMenu{{MenuItem("Freq ~l~ist", cmFreqList), MenuItem("~M~anual freq", cmFreqManual),
                  MenuItem("~C~reate freqs", cmFreqCreate), MenuItem("~D~elete all freqs", cmFreqDelete)}};
}

}  // namespace

// On an 80-column row the default 10 columns give 70 to 80; on a 6-column row the left edge stops
// at 0 and the view takes all 6.
TRect TFreqManager::PlaceFor(int cols, int columns) {
    return TRect(std::max(0, cols - columns), 0, std::max(0, cols), 1);
}

TFreqManager::TFreqManager(const TRect& bounds, TFreqOutput output, TFreqSettings settings)
    : TView(bounds), output_(CompleteFreqOutput(std::move(output))), settings_(std::move(settings)) {
    growMode = gfGrowLoX | gfGrowHiX;
    // Keys are masked out. With post-processing on, commands that the focused view left unhandled
    // still get here, which is how the menu's freq commands arrive.
    eventMask = static_cast<uint16_t>(0xFFFF & ~evKeyDown);
    options |= ofPostProcess;
    DebugTrace("Freq/TFreqManager.Init", "Init freq manager");
}

// Unlike DeleteAll, this forgets no tags: the lists keep their marks for freqs still pending at
// the end.
TFreqManager::~TFreqManager() {
    DebugTrace("Freq/TFreqListViewer.Done",
               "shutdown freq manager, " + std::to_string(freqs_.Count()) + " freqs");
    freqs_.FreeAll();
}

// Only the right edge of the requested bounds counts; the left one is worked out again from
// columns_, so a squeezed width is not carried over.
void TFreqManager::ChangeBounds(const TRect& bounds) { TView::ChangeBounds(PlaceFor(bounds.b.x, columns_)); }

const TPalette* TFreqManager::GetPalette() const {
    static const TPalette palette{2, 4, 5, 6, 7};
    return &palette;
}

void TFreqManager::Draw() {
    const std::string count = std::to_string(freqs_.Count());
    // "4245237 Freqs" and a blank: a count is never cut at the row's end.
    const int needed = static_cast<int>(count.size()) + 7;
    // The 7 stands for " Freqs" and the closing blank. 999 needs 10 columns and fits the default;
    // 1000 needs 11 and widens the view. columns_ is never reduced here, and the right edge stays
    // where it was.
    if (needed > columns_) {
        columns_ = needed;
        SetBounds(PlaceFor(origin.x + size.x, columns_));
        TScreen::Invalidate();
    }
    TDrawBuffer b;
    // The low byte is palette entry 1, for the plain text; the high byte is entry 2, which
    // MoveCStr switches to between the tildes, for the number.
    const uint16_t colors = GetColor(0x0201);
    b.MoveChar(0, ' ', static_cast<uint8_t>(colors & 0xFF), size.x);
    b.MoveCStr(0, "~" + count + "~ Freqs", colors);
    WriteLine(0, 0, size.x, size.y, b);
}

void TFreqManager::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    switch (event.what) {
        case evBroadcast:
            HandleBroadcast(event);
            break;
        case evCommand:
            HandleCommand(event);
            break;
        case evMouseDown:
            HandleMouse(event);
            break;
        default:
            break;
    }
}

// Clearing the event is the answer the sender sees, so each early return leaves the broadcast
// unanswered on purpose: nothing was taken or removed.
void TFreqManager::HandleBroadcast(TEvent& event) {
    switch (event.message.command) {
        case cmFreqAdd: {
            auto* freq = static_cast<TFreq*>(event.message.infoPtr);
            if (!freq) return;
            // Ours from here on, whether it is kept or a duplicate.
            freqs_.Insert(std::unique_ptr<TFreq>(freq));
            ClearEvent(event);
            DrawView();
            break;
        }
        case cmFreqRemove: {
            const auto* key = static_cast<const TFreq*>(event.message.infoPtr);
            if (!key || !freqs_.Remove(*key)) return;
            ClearEvent(event);
            DrawView();
            break;
        }
        case cmFreqAddTagged: {
            auto* batch = static_cast<const TTagBatch*>(event.message.infoPtr);
            if (!batch || !batch->Origin) return;
            freqs_.AddTagged(*batch);
            ClearEvent(event);
            DrawView();
            break;
        }
        case cmFreqRemoveTagged: {
            auto* batch = static_cast<TUntagBatch*>(event.message.infoPtr);
            if (!batch || freqs_.RemoveTagged(*batch) == 0) return;
            ClearEvent(event);
            DrawView();
            break;
        }
        // Not cleared, as with cmListClosed: it is a notice, and other views may need to hear it
        // too.
        case cmFreqOriginGone:
            freqs_.Release(static_cast<const TFreqOrigin*>(event.message.infoPtr));
            break;
        case cmFindFreqManager:
            ClearEvent(event);
            break;
        case cmGetFreqSettings:
            // The order matters: ClearEvent puts the answering view into infoPtr, so the settings'
            // address must be stored after it. The pointer leads to the manager's own member, not
            // to a copy.
            ClearEvent(event);
            event.message.infoPtr = &settings_;
            break;
        case cmListClosed:
            // From here on closed_ has an index for this list, so marks of freqs settled later go
            // to that file instead of to a viewer.
            if (const auto* closed = static_cast<const TListClosed*>(event.message.infoPtr))
                closed_.Closed(closed->ListName, closed->IndexName);
            break;
        default:
            break;
    }
}

// An unknown command returns before ClearEvent and travels on to other views.
void TFreqManager::HandleCommand(TEvent& event) {
    switch (event.message.command) {
        case cmFreqList:
            ListDialog();
            break;
        case cmFreqCreate:
            CreateCommand();
            break;
        case cmFreqManual:
            ManualFreq();
            break;
        case cmFreqDelete:
            DeleteAll();
            break;
        default:
            return;
    }
    ClearEvent(event);
}

// The position is copied before the event is cleared. Other buttons leave the event untouched.
void TFreqManager::HandleMouse(TEvent& event) {
    if (event.mouse.buttons & mbRightButton) {
        const TPoint where = event.mouse.where;
        ClearEvent(event);
        LocalMenu(where);
    } else if (event.mouse.buttons & mbLeftButton) {
        ClearEvent(event);
        ListDialog();
    }
}

void TFreqManager::LocalMenu(TPoint where) {
    const uint16_t command = PopupMenu(LocalMenuItems(), where);
    if (command == cmCancel || command == 0) return;
    TEvent e = TEvent::Command(command);
    HandleCommand(e);
}

// ExecView is modal, so the dialog is owned here until it ends. The redraw follows because freqs
// may have been added or deleted in it.
void TFreqManager::ListDialog() {
    TGroup* desk = TProgram::deskTop;
    if (!desk) return;
    auto dialog = MakeFreqListDialog(*this, desk->size.y);
    desk->ExecView(dialog.get());
    DrawView();
}

// The addresses and attributes start from the [FREQ] settings; if a view on the desktop answers
// cmGetListSettings, its values replace them whole, names included. Without an answer to
// cmGetListAddresses the dialog gets a null address list.
std::unique_ptr<TFreq> TFreqManager::RunManualFreq() {
    FtnAddress from = settings_.Address;
    FtnAddress to = settings_.Address;
    from.Name = "Nivra/2 robot";
    to.Name = "SysOp";
    uint32_t attr = settings_.Attr;
    TGroup* desk = TProgram::deskTop;
    TEvent ask = TEvent::Broadcast(cmGetListSettings);
    if (desk && messageEvent(desk, ask) && ask.message.infoPtr) {
        const auto* settings = static_cast<const TListSettings*>(ask.message.infoPtr);
        from = settings->From;
        to = settings->To;
        attr = settings->Attr;
    }
    TAddressList* addresses = nullptr;
    TEvent list = TEvent::Broadcast(cmGetListAddresses);
    if (desk && messageEvent(desk, list)) addresses = static_cast<TAddressList*>(list.message.infoPtr);

    // Line -1 means no list line, so forgetting tags later skips this freq. The dialog edits the
    // freq in place, and Cancel drops it.
    auto freq =
        std::make_unique<TFreq>("files", "", from, to, -1, std::vector<std::string>{"Manual freq"}, attr);
    if (RunEditFreqDialog(*freq, addresses) == cmCancel) return nullptr;
    return freq;
}

// Both name and address must match for a refusal, so one file asked of two systems gives two
// freqs. A freq with a line or a list goes through Insert and its duplicate check; a purely
// hand-made one is appended without it. A null freq, as after Cancel, is refused.
bool TFreqManager::AddHandMade(std::unique_ptr<TFreq> freq) {
    if (!freq) return false;
    for (int i = 0; i < freqs_.Count(); ++i) {
        const TFreq& pending = *freqs_.At(i);
        if (SameFreq(pending, *freq) && SameAddress(pending.To, freq->To)) return false;
    }
    if (freq->Line >= 0 || !freq->ListName.empty()) return freqs_.Insert(std::move(freq));
    freqs_.Append(std::move(freq));
    return true;
}

void TFreqManager::ManualFreq() {
    AddHandMade(RunManualFreq());
    DrawView();
}

// The tags are forgotten while the freq still exists, since its lines are read from it. An index
// out of range does nothing.
void TFreqManager::ForgetAndFree(int index) {
    if (index < 0 || index >= freqs_.Count()) return;
    ForgetTags(*freqs_.At(index), &closed_);
    closed_.Flush();
    freqs_.FreeAt(index);
    DrawView();
}

// One forgetter serves the whole walk, so a viewer is looked up only when the list changes, and
// the single Flush rewrites each closed list's index once.
void TFreqManager::DeleteAll() {
    TTagForgetter forget(&closed_);
    freqs_.ForEachLine([&forget](int, const std::string& list, int32_t line) { forget.Forget(list, line); });
    closed_.Flush();
    freqs_.FreeAll();
    DrawView();
}

TShownText TFreqManager::CannotCreateText() const {
    if (lastError_.empty()) return TShownText{MessageOfEither(kMsgCannotCreate), {}};
    TShownText error;
    ShowInCells(lastErrorPage_, lastError_, error);
    return FormatShown("%s\r\x03%s", {MessageOfEither(kMsgCannotCreate), error});
}

// A cancelled or stopped run shows no error: the operator chose that.
void TFreqManager::CreateCommand() {
    if (CreateFreqs() || cancelled_ || stopped_) return;
    MessageBox(CannotCreateText(), mfError | mfOKButton);
}

bool TFreqManager::Valid(uint16_t command) {
    if (command != cmQuit && command != cmClose) return true;
    return ValidQuit();
}

// Returns true when the program may end. Cancel, or closing the box, keeps it running. The flag
// file is touched even after a failed run, which may have written some freqs.
bool TFreqManager::ValidQuit() {
    if (freqs_.Empty()) return true;
    const uint16_t answer =
        MessageBox(Message(kMsgCreateCount), {int64_t{freqs_.Count()}}, mfConfirmation | mfYesNoCancel);
    if (answer == cmYes) {
        const bool created = CreateFreqs();
        TouchFlagFile();
        if (created) return true;
        // Stopped by Esc: the operator wants the program back, the rest
        // pending.
        if (stopped_) return false;
        // Anything but No goes back to the program. A run cancelled at the busy warning comes here
        // as well.
        if (MessageBox(CannotCreateText(), mfError | mfYesButton | mfNoButton) != cmNo) return false;
        return KeepPendingAtQuit();
    }
    if (answer == cmNo) {
        // The marks go before the lists' indexes are written at close: a
        // tag mark always stands for a pending freq.
        DeleteAll();
        return true;
    }
    return false;
}

bool TFreqManager::KeepPendingAtQuit() {
    // No lets the program end, and what is left stays pending: the lists'
    // indexes keep its tag marks, so the next start brings those freqs
    // back. A freq that no index holds (entered by hand, or its list keeps
    // none: CREATEINDEX) would be lost: the operator says whether that is
    // meant, and may go on instead.
    std::set<std::string> keeping, cannot;
    int lost = 0;
    int current = -1;  // the freq whose lines are being looked at
    bool kept = true;  // every line of it so far is kept
    // Counts lost freqs, not lines: one unkept line loses its freq. With freq 0 on lists A (kept)
    // and B (not kept) and freq 1 on A, lost becomes 1 when index 1 begins. This relies on a
    // freq's lines coming one after another.
    freqs_.ForEachLine([&](int index, const std::string& list, int32_t line) {
        if (index != current) {
            if (!kept) ++lost;
            current = index;
            kept = true;
        }
        if (list.empty() || line < 0 || cannot.count(list)) {
            kept = false;
            return;
        }
        // Each list's answer is remembered in keeping or cannot, so its viewer is asked once
        // however many lines it has.
        if (keeping.count(list) || closed_.Knows(list)) return;
        TView* viewer = FindListViewer(list);
        if (viewer && message(viewer, evBroadcast, cmKeepTags, nullptr)) {
            keeping.insert(list);
        } else {
            cannot.insert(list);
            kept = false;
        }
    });
    // The last freq has no successor to trigger its count.
    if (!kept) ++lost;
    const int count = freqs_.Count();
    if (lost == 0) {
        MessageBox(std::to_string(count) +
                       " freqs stay pending: their tags are kept in the lists' indexes and "
                       "they come back at the next start.",
                   mfInformation | mfOKButton);
        return true;
    }
    const std::string text = std::to_string(lost) + " of " + std::to_string(count) +
                             " pending freqs cannot be kept until the next start (entered by hand, or their "
                             "list keeps no index: CREATEINDEX). Quit and lose them?";
    return MessageBox(text, mfWarning | mfYesButton | mfNoButton) == cmYes;
}

TListMacroHook TFreqManager::ListMacros() {
    return
        [this](const TFreq& freq, std::string& text, TMacroMode mode) { ExpandListMacros(freq, text, mode); };
}

// The viewer expands macros for its focused line, so the focus moves to the freq's line and back:
// from 12 to 40, expand, then 12 again. It is restored only if the viewer told where it was.
// Without an open viewer the text stays unchanged.
void TFreqManager::ExpandListMacros(const TFreq& freq, std::string& text, TMacroMode mode) {
    TView* viewer = FindListViewer(freq.ListName);
    if (!viewer) return;
    TEvent ask = TEvent::Broadcast(cmGetFocusedLine);
    const bool answered = messageEvent(viewer, ask) != nullptr;
    const int32_t saved = ask.message.infoLong;
    messageLong(viewer, evBroadcast, cmFocusLine, freq.Line);
    TExpandRequest request{&text, mode};
    message(viewer, evBroadcast, cmExpandMacros, &request);
    if (answered) messageLong(viewer, evBroadcast, cmFocusLine, saved);
}

}  // namespace nivra
