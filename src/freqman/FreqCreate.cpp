// Creation runs: every pending freq handed to the writer of the configured
// mode, the busy check before outbound and external runs, the flag file.

#include <chrono>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "config/Debug.h"
#include "config/Messages.h"
#include "config/Strings.h"
#include "freqman/FreqManager.h"
#include "freqman/FreqOutput.h"
#include "process/Child.h"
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

std::string Identity(const TFreq& freq) { return "\"" + freq.FileName + "\" from " + FormatAddress(freq.To); }

// The progress box of a long run; nothing for a short one.
class TRunProgress {
public:
    explicit TRunProgress(int total) : total_(total) {
        if (total < kProgressFrom) return;
        auto window = std::make_unique<TProgressWindow>(kProgressBounds, "Creating freqs (Esc stops)",
                                                        pfBar | pfNumbers);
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

// Writes the closed lists' marks after each written group, but not more
// often than the writing leaves time for: a flush rewrites whole indexes,
// so it may take at most about half of the run. A kill can then bring back
// only what was written since the last flush.
class TMarkFlusher {
public:
    explicit TMarkFlusher(TClosedLists& closed) : closed_(closed) {}
    void Written() {
        const auto now = std::chrono::steady_clock::now();
        if (now - lastEnd_ < lastCost_) return;
        closed_.Flush();
        lastEnd_ = std::chrono::steady_clock::now();
        lastCost_ = lastEnd_ - now;
    }

private:
    TClosedLists& closed_;
    std::chrono::steady_clock::time_point lastEnd_{};
    std::chrono::steady_clock::duration lastCost_{};
};

void ShowStopped(int handled, int total, int pending) {
    MessageBox("Stopped by Esc after " + std::to_string(handled) + " of " + std::to_string(total) +
                   " freqs.\r\x03" + std::to_string(pending) + " freqs stay pending.",
               mfInformation | mfOKButton);
}

}  // namespace

bool TFreqManager::BusyCheck() {
    for (int i = 0; i < freqs_.Count(); ++i) {
        if (!output_.Busy(freqs_.At(i)->To, settings_)) continue;
        // Cancel is the default: one Enter must not write into a board a
        // mailer is in session with.
        return MessageBox(Message(kMsgBusy), mfWarning | mfOKCancel | mfDefaultLast) == cmOK;
    }
    return true;
}

bool TFreqManager::CreateFreqs() {
    cancelled_ = false;
    stopped_ = false;
    lastError_.clear();
    if (settings_.Mode == TRequestMode::Netmail) {
        if (settings_.JoinFreqs) JoinFreqs(freqs_);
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
    TCreateRun run = output_.Begin(settings_, log_);
    // The list macros a template leaves go to the lists' viewers, which
    // outlive the run.
    run.Env.ListMacros = ListMacros();
    std::unordered_set<const TFreq*> written;
    const std::vector<std::vector<const TFreq*>> groups = GroupByDestination(run, kept);
    int total = 0;
    for (const auto& group : groups) total += static_cast<int>(group.size());
    int handled = 0;
    {
        TRunProgress progress(total);
        TStopKey stop;
        TMarkFlusher marks(closed_);
        for (const std::vector<const TFreq*>& group : groups) {
            if (handled > 0 && stop.Pressed()) {
                stopped_ = true;
                break;
            }
            WriteGroup(group, run, written);
            // What was written is marked requested in the lists' indexes
            // now, not at the end: a run killed later does not bring those
            // freqs back pending.
            marks.Written();
            handled += static_cast<int>(group.size());
            progress.Step(handled);
        }
    }
    closed_.Flush();
    // The written ones go in one pass at the end, so a long run stays linear.
    freqs_.FreeIf([&](const TFreq& freq) { return written.count(&freq) != 0; });
    // Freqs kept pending by the operator's own answer are no failure.
    if (!kept.empty() && lastError_.empty()) cancelled_ = true;
    if (settings_.FlagImm) TouchFlagFile();
    output_.End(run);
    DrawView();
    if (stopped_) ShowStopped(handled, total, freqs_.Count());
    return freqs_.Empty();
}

std::vector<std::vector<const TFreq*>> TFreqManager::GroupByDestination(
    const TCreateRun& run, const std::unordered_set<std::string>& keptBoards) const {
    // First to last, the order the operator tagged them in; freqs for one
    // destination file together, in the place of the first of them.
    std::vector<std::vector<const TFreq*>> groups;
    std::unordered_map<std::string, std::size_t> where;
    const std::size_t limit = FreqGroupLimit(run);
    for (int i = 0; i < freqs_.Count(); ++i) {
        const TFreq* freq = freqs_.At(i);
        if (keptBoards.count(FormatAddress(freq->To)) != 0) continue;
        std::string destination = output_.Destination(*freq, run);
        if (destination.empty()) {
            groups.push_back({freq});
            continue;
        }
        auto [it, fresh] = where.try_emplace(std::move(destination), groups.size());
        if (!fresh && limit > 0 && groups[it->second].size() >= limit) {
            it->second = groups.size();
            fresh = true;
        }
        if (fresh) groups.emplace_back();
        groups[it->second].push_back(freq);
    }
    return groups;
}

void TFreqManager::WriteGroup(const std::vector<const TFreq*>& group, TCreateRun& run,
                              std::unordered_set<const TFreq*>& written) {
    for (const TFreq* freq : group)
        DebugTrace(kDoFreqWhere, "create request " + Identity(*freq) + " in " +
                                     std::to_string(static_cast<int>(run.Mode)) + " mode");
    std::vector<bool> ok;
    output_.WriteGroup(group, run, ok);
    for (std::size_t i = 0; i < group.size(); ++i) {
        if (i < ok.size() && ok[i]) {
            MarkLinesRequested(*group[i], &closed_);
            written.insert(group[i]);
            DebugTrace(kCreateWhere, "Ok " + Identity(*group[i]));
        } else {
            lastError_ = run.Error;
            lastErrorPage_ = run.ErrorPage;
            DebugTrace(kCreateWhere, "Failed! " + Identity(*group[i]));
        }
    }
}

bool TFreqManager::DoFreq(const TFreq& freq, TCreateRun& run) {
    DebugTrace(kDoFreqWhere, "create request " + Identity(freq) + " in " +
                                 std::to_string(static_cast<int>(run.Mode)) + " mode");
    if (!output_.Write(freq, run)) return false;
    MarkLinesRequested(freq, &closed_);
    return true;
}

void TFreqManager::TouchFlagFile() {
    const std::string name = Trim(settings_.FlagFile);
    if (!name.empty()) output_.MakeFile(name);
}

}  // namespace nivra
