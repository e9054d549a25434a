#pragma once
// Every freq the writers wrote goes into the request history of the
// catalog (catalog/Requests.h), with what a peer will act on: the message,
// the request and flow files, or the command and its exit code. A catalog
// that cannot be used never stops a request: the freq is written all the
// same and HistoryProblem() says why it is not in the history.

#include <cstdint>
#include <optional>
#include <string>

#include "freq/Freq.h"
#include "freq/FreqWriter.h"

namespace nivra {

class TCatalog;

// Called by WriteFreq once per freq the mode's writer handled: `written`
// as it answered. A failed external command is kept with its exit code;
// any other failure left nothing behind and is not kept.
void RecordInHistory(const TFreq& freq, const TCreateRun& run, bool written);

// Records are kept back and written in batches: at the end of a run
// (EndCreateRun), every few hundred freqs, before a check and when the
// catalog is closed.
void FlushHistory();

// Why the last freq could not be recorded; "" when it was (or the catalog
// is turned off).
const std::string& HistoryProblem();

// The connection the recorder uses (opened at CatalogPath() on first
// use); null when the catalog is turned off. The owner's thread.
TCatalog* HistoryCatalog();
// Writes what is kept back, then closes it, so that the next use opens the configured path again (a
// configuration reload, tests).
void CloseHistoryCatalog();

// Brings the history's states up to date from the configured inbound,
// outbound and mailer log: at most once per `everyMs` (the program's idle
// time), or now for 0 (at start, on a key). How many changed; nullopt
// when there is no history to check.
std::optional<int> CheckHistory(int64_t everyMs);
inline constexpr int64_t kHistoryIdleMs = 5000;

// Counts the changes this program made to the history or saw in it
// (records, states, deletes): a list window reads its received lines
// again when the count moved. Starts at 1.
uint64_t HistoryGeneration();
void NoteHistoryChanged();

}  // namespace nivra
