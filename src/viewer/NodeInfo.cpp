/*
 * Puts what the nodelist says of an address into words, for a summary line, a title, the "Node
 * info" dialog and the question asked before file requests are created. In the dialog
 * TAddressInputLine passes the typed text to TNodeInfoText::Show, which scans it and looks the
 * address up. The nodelist may still be being read, so a lookup can answer Pending; the text then
 * says so, and the input line asks again on later events until there is a real answer.
 */
#include "viewer/NodeInfo.h"

#include <algorithm>

#include "config/Commands.h"
#include "config/HelpContexts.h"
#include "nodelist/NodelistSettings.h"
#include "tui/controls/Button.h"
#include "tui/controls/Label.h"
#include "tui/core/Commands.h"
#include "tui/stddlg/Dialog.h"
#include "tui/stddlg/MsgBox.h"
#include "tui/views/Desktop.h"
#include "tui/views/Program.h"

namespace nivra {

namespace {

TNodeLookup Ask(const FtnAddress& a) { return ProgramNodelist().Lookup(a); }

std::string StatusWords(const TNodeEntry& e) {
    switch (e.Status) {
        case NodeStatus::Pvt:
            return "Pvt (private: no listed phone)";
        case NodeStatus::Hold:
            return "Hold (does not take calls now)";
        case NodeStatus::Down:
            return "Down (not operational)";
        case NodeStatus::Zone:
            return "Zone coordinator";
        case NodeStatus::Region:
            return "Region coordinator";
        case NodeStatus::Host:
            return "Host of the net";
        case NodeStatus::Hub:
            return "Hub";
        case NodeStatus::Point:
            return "Point";
        case NodeStatus::Node:
            return "Node";
    }
    return "";
}

bool ScanTyped(const std::string& typed, FtnAddress& a) {
    // The caller fills `a` with default parts before the scan. `pos` is not looked at afterwards,
    // so text following the address is not refused here.
    int pos = 1;
    return ScanAddress(typed, pos, a) != akNone;
}

}  // namespace

bool NodelistConfigured() {
    const TNodelistSettings& s = ProgramNodelistSettings();
    return !s.Nodelist.empty() || !s.Pointlist.empty();
}

std::string NodeSummaryLine(const FtnAddress& a) {
    if (!NodelistConfigured()) return {};
    const TNodeLookup l = Ask(a);
    switch (l.Answer) {
        case NodeAnswer::Unconfigured:
            return {};
        case NodeAnswer::Pending:
            return "reading the nodelist...";
        case NodeAnswer::NotListed:
            return "not in the nodelist";
        case NodeAnswer::Listed:
            break;
    }
    std::string line = l.Entry.Name + ", " + l.Entry.Location + ", " + l.Entry.Sysop;
    // These three statuses bear on whether the node can be called, so their keyword goes in front
    // of the line; a hub or a host shows no status here.
    if (l.Entry.Status == NodeStatus::Down || l.Entry.Status == NodeStatus::Hold ||
        l.Entry.Status == NodeStatus::Pvt)
        line = std::string(StatusKeyword(l.Entry.Status)) + ": " + line;
    return line;
}

std::string NodeTitleName(const FtnAddress& a) {
    if (!NodelistConfigured()) return {};
    // A bounded wait, so a title is not held up for long by a nodelist still being read. If it is
    // not ready by then, the title simply gets no name.
    ProgramNodelist().WaitReady(50);
    const TNodeLookup l = Ask(a);
    return l.Answer == NodeAnswer::Listed ? " " + l.Entry.Name : std::string();
}

std::vector<std::string> NodeEntryLines(const FtnAddress& a) {
    if (!NodelistConfigured()) return {};
    const TNodeLookup l = Ask(a);
    // Must come before the next test, which would report a nodelist not yet read as one that lacks
    // the address.
    if (l.Answer == NodeAnswer::Pending) return {FormatAddress(a) + ": reading the nodelist..."};
    if (l.Answer != NodeAnswer::Listed) return {FormatAddress(a) + ": not in the nodelist"};
    const TNodeEntry& e = l.Entry;
    std::vector<std::string> lines = {
        FormatAddress(a) + "  " + e.Name,
        "Location: " + e.Location,
        "Sysop: " + e.Sysop + "   Phone: " + e.Phone + "   Speed: " + e.Baud,
        "Status: " + StatusWords(e),
    };
    // An empty answer means nothing stands in the way of requests; otherwise it is the reason,
    // worded to follow "no, ".
    const std::string obstacle = FreqObstacle(&e);
    lines.push_back(obstacle.empty() ? "File requests: taken" : "File requests: no, " + obstacle);
    for (const std::string& f : ExplainFlags(e)) lines.push_back("  " + f);
    return lines;
}

bool NodeAnswerPending(const FtnAddress& a) {
    return NodelistConfigured() && Ask(a).Answer == NodeAnswer::Pending;
}

TNodeInfoText::TNodeInfoText(const TRect& bounds, bool full) : TStaticText(bounds, ""), full_(full) {}

void TNodeInfoText::Show(const std::string& typed, const FtnAddress& shortDefaults) {
    // The defaults stand in for parts a short address leaves out. When the text holds no address,
    // `lines` stays empty and the old information is cleared.
    FtnAddress a = shortDefaults;
    std::string lines;
    pending_ = false;
    if (ScanTyped(typed, a)) {
        // Set before the early return below, so that the input line learns of a change even when
        // the text stays the same.
        pending_ = NodeAnswerPending(a);
        if (full_) {
            for (const std::string& line : NodeEntryLines(a)) lines += (lines.empty() ? "" : "\r") + line;
        } else {
            lines = NodeSummaryLine(a);
        }
    }
    // The input line calls this on every idle command, so unchanged text must not be drawn again.
    if (lines == shown_) return;
    shown_ = lines;
    SetText(lines);
    DrawView();
}

TAddressInputLine::TAddressInputLine(const TRect& bounds, int maxLen, TNodeInfoText* info)
    : TInputLine(bounds, maxLen), info_(info) {}

void TAddressInputLine::HandleEvent(TEvent& event) {
    // Noted first, since the base class may clear the event while handling it.
    const bool idle = event.what == evCommand && event.message.command == cmIdle;
    TInputLine::HandleEvent(event);
    if (idle || Text() != last_ || (info_ && info_->Pending())) Update();
}

void TAddressInputLine::Draw() {
    TInputLine::Draw();
    // Catches text changed by a way that does not pass through HandleEvent or SetData.
    if (Text() != last_) Update();
}

void TAddressInputLine::SetData(const TDataRecord& rec, size_t& pos) {
    TInputLine::SetData(rec, pos);
    Update();
}

void TAddressInputLine::Update() {
    last_ = Text();
    if (info_) info_->Show(last_, defaults_);
}

namespace {

constexpr int kNodeInfoWidth = 64;
constexpr int kNodeInfoRows = 14;

}  // namespace

std::unique_ptr<TDialog> CreateNodeInfoDialog(const FtnAddress& start) {
    // The 7 rows beyond the text are 4 above it and 3 below: the text takes rows 4 to 17, the
    // button 18 and 19, and the frame 20.
    auto d = std::make_unique<TDialog>(TRect(0, 0, kNodeInfoWidth, kNodeInfoRows + 7), "Node info");
    d->options |= ofCentered;
    d->helpCtx = hcNodeInfo;
    auto info = std::make_unique<TNodeInfoText>(TRect(3, 4, kNodeInfoWidth - 3, 4 + kNodeInfoRows), true);
    // The input line keeps a plain pointer to the text view. It stays good when `info` is moved
    // into the dialog below, as the move hands over the same object.
    auto* input =
        d->Insert(std::make_unique<TAddressInputLine>(TRect(14, 2, 40, 3), int(kMaxAddressName), info.get()));
    input->SetDefaults(start);
    d->Insert(std::move(info));
    d->Insert(std::make_unique<TLabel>(TRect(3, 2, 13, 3), "~A~ddress:", input));
    d->Insert(std::make_unique<TButton>(
        TRect(kNodeInfoWidth / 2 - 6, kNodeInfoRows + 4, kNodeInfoWidth / 2 + 6, kNodeInfoRows + 6), "Close",
        cmCancel, bfDefault));
    // Setting the data runs Update, which fills the text view before the dialog is first shown.
    // The defaults therefore have to be in place already.
    d->SetDataRecord({FormatAddress(start)});
    input->Select();
    return d;
}

void RunNodeInfoDialog(const FtnAddress& start) {
    if (!NodelistConfigured()) {
        MessageBox("\x03No nodelist is set up.\r\x03Name it in [DIRECTORY] NODELIST.",
                   mfInformation | mfOKButton);
        return;
    }
    auto dialog = CreateNodeInfoDialog(start);
    if (TProgram::deskTop) TProgram::deskTop->ExecView(dialog.get());
}

bool NodelistAllowsFreqs(const FtnAddress& board, int count) {
    if (!NodelistConfigured() || !ProgramNodelistSettings().AskBeforeCreate) return true;
    TNodelist& list = ProgramNodelist();
    // A question asked on a half-read nodelist would say "not listed" of
    // every board: the answer is worth the short wait.
    list.WaitReady(2000);
    const TNodeLookup l = list.Lookup(board);
    // With no answer to go by, the requests are let through without a question.
    if (l.Answer == NodeAnswer::Pending || l.Answer == NodeAnswer::Unconfigured) return true;
    // A board that is not listed is passed as null, and FreqObstacle gives the reason for that
    // case too.
    const std::string why = FreqObstacle(l.Answer == NodeAnswer::Listed ? &l.Entry : nullptr);
    if (why.empty()) return true;
    const std::string name = l.Answer == NodeAnswer::Listed ? " " + l.Entry.Name : "";
    const std::string text = "The nodelist on " + FormatAddress(board) + name + ":\r" + why + ".\rKeep its " +
                             std::to_string(count) + (count == 1 ? " freq" : " freqs") +
                             " pending (No: create anyway)?";
    // On a desktop of 80 x 23 the box moves to column 10, row 6; without a desktop it stays at the
    // top left.
    TRect box(0, 0, 60, 10);
    if (TProgram::deskTop)
        box.Move((TProgram::deskTop->size.x - 60) / 2, (TProgram::deskTop->size.y - 10) / 2);
    // The question is whether to keep the requests pending, so No is the answer that allows
    // creating them. Closing the box in any other way counts as Yes and holds them back.
    return MessageBoxRect(box, text, mfConfirmation | mfYesButton | mfNoButton) == cmNo;
}

}  // namespace nivra
