#pragma once
// What the nodelist says of an address, where the operator types or sees
// one: beside the To dialog's input as he types, in "Filelist info", in the
// "Node info" dialog, and in the question before freqs go to a board it
// calls unreachable. With no nodelist configured every piece here shows
// nothing and asks nothing, so the screens stay as they are.

#include <memory>
#include <string>
#include <vector>

#include "ftn/FtnAddress.h"
#include "tui/controls/InputLine.h"
#include "tui/controls/StaticText.h"

namespace nivra {

class TDialog;

bool NodelistConfigured();

// One line: "Name, Location, Sysop"; "not in the nodelist"; "reading the
// nodelist..." while its index is made. Empty with no nodelist.
std::string NodeSummaryLine(const FtnAddress& a);

// " Name" of a listed board for a window title, "" otherwise. Waits up to
// 50 ms for a nodelist still being indexed, so a title set right after the
// start names the board, yet never holds up the screen longer.
std::string NodeTitleName(const FtnAddress& a);

// The whole entry, flags in words, and whether a freq can go there.
std::vector<std::string> NodeEntryLines(const FtnAddress& a);

// True while the answer for `a` is still being made: a view showing it
// asks again on idle.
bool NodeAnswerPending(const FtnAddress& a);

// Lines of text that follow an address input line.
class TNodeInfoText : public TStaticText {
public:
    TNodeInfoText(const TRect& bounds, bool full);
    // Shows what the nodelist says of the address in `typed` (nothing when
    // it holds none); `shortDefaults` fills a short form as the input line's
    // owner would.
    void Show(const std::string& typed, const FtnAddress& shortDefaults);
    bool Pending() const { return pending_; }

private:
    bool full_;
    bool pending_ = false;
    std::string shown_;
};

// An address input line that keeps its TNodeInfoText in step, as the
// operator types and while an answer is pending. Insert the text view
// after the line.
class TAddressInputLine : public TInputLine {
public:
    TAddressInputLine(const TRect& bounds, int maxLen, TNodeInfoText* info);
    void HandleEvent(TEvent& event) override;
    // Also catches text put in by others (a pick list's choice): the info
    // view, inserted after this line, is drawn after it.
    void Draw() override;
    void SetData(const TDataRecord& rec, size_t& pos) override;
    void SetDefaults(const FtnAddress& a) { defaults_ = a; }
    // Shows the nodelist's line for the text as it stands now.
    void Update();

private:
    TNodeInfoText* info_;
    FtnAddress defaults_;
    std::string last_;
};

// "Node info": an address (the one under the cursor, else the board's),
// and the nodelist's entry for what is typed there.
std::unique_ptr<TDialog> CreateNodeInfoDialog(const FtnAddress& start);
void RunNodeInfoDialog(const FtnAddress& start);

// Before freqs go to `board`: when the nodelist says they would not
// arrive, asks whether to keep them pending (Yes, the default) or create
// them anyway. True: create. Always true with no nodelist or with
// [FREQ] NODELISTCHECK NO.
bool NodelistAllowsFreqs(const FtnAddress& board, int count);

}  // namespace nivra
