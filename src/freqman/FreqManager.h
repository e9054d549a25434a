#pragma once
// TFreqManager: the view on the top row's rightmost columns that owns every
// pending freq and drives their creation. It shows "~N~ Freqs" (the count in
// the second colour of the status line's palette: 2, 4, 5, 6, 7), sees every
// event but keys and takes part in post-processing.
//
// Broadcasts answered (the event is cleared; the sender learns who took it):
//   cmFreqAdd          infoPtr: a heap TFreq*. Answered means the manager
//                      owns it from then on: it is inserted, or destroyed at
//                      once when an equal freq is pending already, so the
//                      sender must not touch it after an answer. Unanswered
//                      (a null infoPtr, no manager) the sender still owns it.
//   cmFreqRemove       infoPtr: a TFreq* key, the sender's. The first equal
//                      pending freq is destroyed; unanswered when none is.
//   cmFreqAddTagged    infoPtr: a TTagBatch*; every line gets a pending freq
//                      (kept compact until it is needed whole).
//   cmFreqRemoveTagged infoPtr: a TUntagBatch*; the lines' freqs are
//                      destroyed, those found left in it; unanswered when none.
//   cmFindFreqManager  answered: identifies the manager.
// Heard, not answered: cmListClosed (infoPtr: a TListClosed*), cmFreqOriginGone
// (infoPtr: a TFreqOrigin* whose freqs are built whole then).
// Commands handled (menus, keys, its local menu): cmFreqList, cmFreqCreate,
// cmFreqManual, cmFreqDelete. Left click opens the freq list, right click
// the local menu.
//
// Viewers are reached only by broadcasts to the one answering
// cmFindFileViewer with a freq's ListName: cmForgetTag and cmLineRequested
// (infoLong: the line), and around a template cmGetFocusedLine,
// cmFocusLine and cmExpandMacros (infoPtr: a TExpandRequest*).
//
// Valid(cmQuit / cmClose) asks "Create %d freqs ?" while freqs are pending.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "filelist/IndexFile.h"
#include "freq/Freq.h"
#include "freq/RequestLog.h"
#include "freqman/FreqOutput.h"
#include "tui/views/View.h"

namespace nivra {

class TAddressList;
struct TCreateRun;

// The lists whose windows were closed while freqs of theirs were pending,
// each by the index it left behind: a freq settled meanwhile changes its
// lines' marks in that file, so the list does not bring back a freq that
// was written or discarded when it is opened again, in this run or the
// next. Open lists' indexes are learnt too (Known), for the requested marks
// of freqs written while they are open: a kill then cannot bring back tags
// their files still hold. Changes are collected and each index rewritten
// once per Flush.
class TClosedLists {
public:
    void Closed(const std::string& listName, const std::string& indexName);
    // The index of a list open now, for the marks of freqs written while it
    // is open.
    void Known(const std::string& listName, const std::string& indexName);
    // Nothing for a list not known as closed.
    void Add(const std::string& listName, int32_t line, TMarkChange change);
    void Flush();
    // True when the list was closed with an index that holds its marks.
    bool Knows(const std::string& listName) const { return indexes_.count(listName) != 0; }

private:
    std::map<std::string, std::string> indexes_;
    std::map<std::string, std::vector<TIndexMark>> pending_;
};

class TFreqManager : public TView {
public:
    // The top row's rightmost 10 columns (or `columns`), or the whole row
    // when it has fewer.
    static TRect PlaceFor(int cols, int columns = 10);

    // Requests are written through `output` (CompleteFreqOutput fills in
    // what it leaves empty; by default the real writers) under `settings`.
    explicit TFreqManager(const TRect& bounds, TFreqOutput output = {}, TFreqSettings settings = {});
    ~TFreqManager() override;

    void Draw() override;
    const TPalette* GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    bool Valid(uint16_t command) override;
    // Keeps the place on the right end of the row: a view squeezed by a
    // narrow terminal gets its columns back when the terminal grows.
    void ChangeBounds(const TRect& bounds) override;

    // Writes every pending freq; true when none is left. Freqs for one
    // destination file are written together; written freqs are destroyed
    // and their lines marked requested (in closed lists' indexes as the
    // run goes); a freq whose writer failed stays for the next run
    // (LastError says why). A busy warning answered with Cancel, its
    // default, writes nothing (Cancelled() is then true).
    bool CreateFreqs();
    // Expands a freq's list macros through its list's viewer, as long as
    // this manager lives: what its create runs carry (TWriterEnv::ListMacros).
    TListMacroHook ListMacros();
    // Writes one freq through the writers of the run's mode.
    bool DoFreq(const TFreq& freq, TCreateRun& run);
    const std::string& LastError() const { return lastError_; }
    bool Cancelled() const { return cancelled_; }
    // Esc stopped the last run after the freq being written; the rest is
    // pending, and the operator was told how far it got.
    bool Stopped() const { return stopped_; }

    void CreateCommand();  // cmFreqCreate: CreateFreqs, its failure shown
    void ListDialog();     // cmFreqList
    void ManualFreq();     // cmFreqManual
    void DeleteAll();      // cmFreqDelete: every tag forgotten, every freq destroyed
    // Touches the flag file (FLAG) after trimming; nothing when none is set.
    void TouchFlagFile();

    // A freq entered by hand through the "Edit freq" dialog, or null when
    // the operator cancelled.
    std::unique_ptr<TFreq> RunManualFreq();
    // Adds a freq entered by hand unless one of the same name is pending
    // for the same system: the equality rule of the collection finds a
    // tagged freq by its line, and the same name asked of another system
    // is another request. False when it was refused (and destroyed).
    bool AddHandMade(std::unique_ptr<TFreq> freq);
    // Destroys the freq at index after telling its list's viewer to forget
    // the tag.
    void ForgetAndFree(int index);

    TFreqCollection& Freqs() { return freqs_; }
    const TFreqCollection& Freqs() const { return freqs_; }

    // The [FREQ] settings runs, manual freqs and the flag file follow, and
    // the request log's settings of the runs; the application gives them
    // again after every read of the configuration.
    void UseSettings(TFreqSettings settings, TRequestLogSettings log) {
        settings_ = std::move(settings);
        log_ = std::move(log);
    }
    const TFreqSettings& Settings() const { return settings_; }
    const TRequestLogSettings& LogSettings() const { return log_; }

private:
    // Columns the count has needed so far: ten, more for a count of five
    // digits and up (the view grows to the left and stays so).
    int columns_ = 10;
    TFreqOutput output_;
    TFreqSettings settings_;
    TRequestLogSettings log_;

    void HandleBroadcast(TEvent& event);
    void HandleCommand(TEvent& event);
    void HandleMouse(TEvent& event);
    void LocalMenu(TPoint where);
    bool BusyCheck();
    bool ValidQuit();
    // The pending freqs in the groups the run writes together, without
    // those for the boards kept pending (by their printed address).
    std::vector<std::vector<const TFreq*>> GroupByDestination(
        const TCreateRun& run, const std::unordered_set<std::string>& keptBoards) const;
    // Writes one group; the written freqs are marked requested and noted.
    void WriteGroup(const std::vector<const TFreq*>& group, TCreateRun& run,
                    std::unordered_set<const TFreq*>& written);
    // After a failed create at quit answered No: true when the program may
    // end (every pending freq kept for the next start, or the operator
    // agreed to lose those that cannot be), having said which.
    bool KeepPendingAtQuit();
    // "Cannot create" and the last error, a freq's name in it in its letters.
    TShownText CannotCreateText() const;
    void ExpandListMacros(const TFreq& freq, std::string& text, TMacroMode mode);

    TFreqCollection freqs_;
    TClosedLists closed_;
    std::string lastError_;
    TCodePage lastErrorPage_ = TCodePage::Cp866;  // of a freq's name in lastError_
    bool cancelled_ = false;
    bool stopped_ = false;
};

// Helpers over the viewers of freqs' lists (FreqViewers.cpp).
// The viewer showing listName, or null.
TView* FindListViewer(const std::string& listName);
// cmForgetTag for every line the freq stands for (its own and those joined
// into it) that has a list and a line number of 0 or more; a line of a
// closed list goes to `closed`, when given.
void ForgetTags(const TFreq& freq, TClosedLists* closed = nullptr);
// The same line by line, the last list's viewer kept between lines (while
// it forgets, no window opens or closes).
class TTagForgetter {
public:
    explicit TTagForgetter(TClosedLists* closed) : closed_(closed) {}
    void Forget(const std::string& list, int32_t line);

private:
    TClosedLists* closed_;
    std::string list_;
    TView* viewer_ = nullptr;
    bool found_ = false;
};
// Calls f(listName, line) for every line the freq stands for: its own,
// then those joined into it.
void ForEachFreqLine(const TFreq& freq, const std::function<void(const std::string&, int32_t)>& f);
// cmLineRequested for every line the freq stands for that has a list; with
// `closed`, the line's requested mark also goes to its list's index file
// (the one a closed list left, or the one an open viewer names).
void MarkLinesRequested(const TFreq& freq, TClosedLists* closed = nullptr);

}  // namespace nivra
