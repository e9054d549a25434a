// Creation runs: every pending freq handed to the writer of the configured
// mode, the busy check before outbound and external runs, the flag file.

#include <chrono>
#include <map>
#include <unordered_set>

#include "config/Debug.h"
#include "config/Messages.h"
#include "config/Strings.h"
#include "freqman/FreqManager.h"
#include "extern/Child.h"
#include "freqman/FreqOutput.h"
#include "tui/core/Commands.h"
#include "tui/core/Keys.h"
#include "tui/stddlg/MsgBox.h"
#include "tui/term/TtyRestore.h"
#include "tui/views/Program.h"
#include "viewer/NodeInfo.h"
#include "viewer/ProgressWindow.h"

namespace nivra {

namespace {

constexpr const char* kCreateWhere = "Freq/TFreqManager.CreateFreqs";
constexpr const char* kDoFreqWhere = "Freq/TFreqManager.CreateFreqs/DoFreq";
constexpr int kMsgBusy = 62;  // "Busy flag detected!" / "You should not freq now!" / ...
// From this many freqs on a run shows its progress.
constexpr int kProgressFrom = 20;
const TRect kProgressBounds(0, 4, 50, 10);

std::string Identity(const TFreq& freq) {
    return "\"" + freq.FileName + "\" from " + FormatAddress(freq.To);
}

// The progress box of a long run; nothing for a short one.
class TRunProgress {
public:
    explicit TRunProgress(int total) : total_(total) {
        if (total < kProgressFrom) return;
        auto window =
            std::make_unique<TProgressWindow>(kProgressBounds, "Creating freqs (Esc stops)", pfBar | pfNumbers);
        window->SetProgress(0, total);
        window_ = static_cast<TProgressWindow*>(TMessageWindow::ShowOnDesktop(std::move(window)));
    }
    ~TRunProgress() { TMessageWindow::RemoveFromDesktop(window_); }
    TRunProgress(const TRunProgress&) = delete;
    TRunProgress& operator=(const TRunProgress&) = delete;
    void Step(int done) {
        if (window_) window_->SetProgress(done, total_);
    }

private:
    int total_;
    TProgressWindow* window_ = nullptr;
};

// The boards the operator keeps the freqs of pending after the nodelist
// said they would not arrive (down, held, unreachable, no file requests):
// asked once per board and run, by its printed address.
std::unordered_set<std::string> BoardsKeptPending(const TFreqCollection& freqs) {
    std::map<std::string, std::pair<FtnAddress, int>> boards;
    for (int i = 0; i < freqs.Count(); ++i) {
        auto& [address, count] = boards[FormatAddress(freqs.At(i)->To)];
        address = freqs.At(i)->To;
        ++count;
    }
    std::unordered_set<std::string> kept;
    for (const auto& [key, board] : boards)
        if (!NodelistAllowsFreqs(board.first, board.second)) kept.insert(key);
    return kept;
}

// Esc typed while a run writes stops it after the freq being written, and
// so does a signal that asks the program to end (the rest then stays
// pending with its tag marks, as at any end). Keys typed meanwhile are
// kept for what comes next. The keyboard is looked at every few tens of
// milliseconds, which a person cannot tell from every freq, so a run of
// quick freqs costs nothing. While a freq command runs, the first Esc
// lets it finish and stops the run after it; a second one ends the
// command itself (a hung one), and its freq stays pending.
class TStopKey {
public:
    static constexpr std::chrono::milliseconds kEvery{50};
    TStopKey() : last_(std::chrono::steady_clock::now()), saved_(ChildCancelCheck()) {
        SetChildCancelCheck([this] { return EndSignal() != 0 || (EscTyped() && ++escapes_ > 1); });
    }
    ~TStopKey() { SetChildCancelCheck(saved_); }
    TStopKey(const TStopKey&) = delete;
    TStopKey& operator=(const TStopKey&) = delete;
    bool Pressed() {
        if (EndSignal() != 0 || escapes_ > 0) return true;
        const auto now = std::chrono::steady_clock::now();
        if (now - last_ < kEvery) return false;
        last_ = now;
        return EscTyped();
    }

private:
    static bool EscTyped() { return TProgram::application && TProgram::application->EscapePressed(); }

    std::chrono::steady_clock::time_point last_;
    std::function<bool()> saved_;
    int escapes_ = 0;
};

void ShowStopped(int handled, int total, int pending) {
    MessageBox("Stopped by Esc after " + std::to_string(handled) + " of " + std::to_string(total) +
                   " freqs.\r\x03" + std::to_string(pending) + " freqs stay pending.",
               mfInformation | mfOKButton);
}

}  // namespace

bool TFreqManager::BusyCheck() {
    for (int i = 0; i < freqs_.Count(); ++i) {
        if (!FreqOutput().Busy(freqs_.At(i)->To)) continue;
        return MessageBox(Message(kMsgBusy), mfWarning | mfOKCancel) == cmOK;
    }
    return true;
}

bool TFreqManager::CreateFreqs() {
    cancelled_ = false;
    stopped_ = false;
    lastError_.clear();
    const TFreqSettings& settings = FreqSettings();
    if (settings.Mode == fmNetmail) {
        if (settings.JoinFreqs) JoinFreqs(freqs_);
    } else {
        // A join left by a failed netmail run: these writers take one name
        // per request.
        SplitJoinedFreqs(freqs_);
        if (!BusyCheck()) {
            cancelled_ = true;
            return false;
        }
    }
    const std::unordered_set<std::string> kept = BoardsKeptPending(freqs_);
    TCreateRun run = FreqOutput().Begin();
    const int count = freqs_.Count();
    // First to last, the order the operator tagged them in. The written
    // ones go in one pass at the end, so a long run stays linear.
    std::unordered_set<const TFreq*> written;
    int handled = 0;
    {
        TRunProgress progress(count);
        TStopKey stop;
        for (int i = 0; i < count; ++i) {
            if (i > 0 && stop.Pressed()) {
                stopped_ = true;
                break;
            }
            handled = i + 1;
            const TFreq& freq = *freqs_.At(i);
            if (kept.count(FormatAddress(freq.To)) != 0) continue;
            DebugTrace(kCreateWhere, "create freq #" + std::to_string(i) + " total " + std::to_string(count) + "...");
            if (DoFreq(freq, run)) {
                written.insert(&freq);
                DebugTrace(kCreateWhere, "Ok #" + std::to_string(i));
            } else {
                lastError_ = run.Error;
                DebugTrace(kCreateWhere, "Failed! # " + std::to_string(i));
            }
            progress.Step(i + 1);
        }
    }
    closed_.Flush();
    freqs_.FreeIf([&](const TFreq& freq) { return written.count(&freq) != 0; });
    // Freqs kept pending by the operator's own answer are no failure.
    if (!kept.empty() && lastError_.empty()) cancelled_ = true;
    if (settings.FlagImm) TouchFlagFile();
    FreqOutput().End(run);
    DrawView();
    if (stopped_) ShowStopped(handled, count, freqs_.Count());
    return freqs_.Empty();
}

bool TFreqManager::DoFreq(const TFreq& freq, TCreateRun& run) {
    DebugTrace(kDoFreqWhere, "create request " + Identity(freq) + " in " + std::to_string(run.Mode) + " mode");
    if (!FreqOutput().Write(freq, run)) return false;
    MarkLinesRequested(freq, &closed_);
    return true;
}

void TFreqManager::TouchFlagFile() {
    const std::string name = Trim(FreqSettings().FlagFile);
    if (!name.empty()) FreqOutput().MakeFile(name);
}

}  // namespace nivra
