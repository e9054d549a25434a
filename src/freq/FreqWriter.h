#pragma once
// The one interface through which the freq manager writes requests: a run
// is begun once, each freq is handed to the writer of the configured mode,
// and the run is ended. The writers themselves (netmail, outbound, external
// command) and the request log live beside this header.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "freq/Freq.h"
#include "freq/WriterEnv.h"

namespace nivra {

// State of one creation run.
struct TCreateRun {
    TWriterEnv Env;                             // settings and services, fixed for the run
    TRequestMode Mode = TRequestMode::Netmail;  // the mode the run writes in
    int32_t MsgBase =
        0;  // netmail: the next message goes above this (found at the start, then the last written)
    std::string Error;  // the last failure, in words the operator can act on
    // The code page of a freq's name in Error (its list's bytes there), so
    // that it can be shown in its letters; 866 when Error holds none.
    TCodePage ErrorPage = TCodePage::Cp866;
    // Netmail: the message numbers found in the directory at the start (any
    // case) and those written since, indexed by number; empty when the
    // directory could not be listed, DirError then says why.
    std::vector<bool> MsgUsed;
    std::string DirError;
    int ExitCode = -1;    // external mode: the last command's exit code (-1: none ran)
    std::string Command;  // external mode: the last command line
};

// Starts a run in the mode of env.Settings: netmail searches the highest
// message number (unless OPTIMALMSGFILL), the request log is opened when
// LOGNAME is set.
TCreateRun BeginCreateRun(TWriterEnv env);
// Writes the freq with the mode's writer and, once it is written, logs it
// (request log, files-list entry). True only when the request was written
// whole; on false nothing a peer could pick up is left behind, nothing is
// logged, and run.Error says why.
bool WriteFreq(const TFreq& freq, TCreateRun& run);
// The file several freqs of the run are written into together: in outbound
// mode the destination's base name (its request file), in netmail mode the
// directory (its messages share a flush of it), "" in external mode.
std::string FreqDestination(const TFreq& freq, const TCreateRun& run);
// The most freqs of one destination written as one group (0: no limit).
inline constexpr std::size_t kNetmailGroup = 64;
std::size_t FreqGroupLimit(const TCreateRun& run);
// Writes freqs that share one FreqDestination, in outbound mode with one
// rewrite of the request file, in netmail mode with one flush of the
// directory (each freq logged once it is on disk); otherwise each through
// WriteFreq. ok[i] tells whether freqs[i] was
// written; run.Error holds the last failure.
void WriteFreqs(const std::vector<const TFreq*>& freqs, TCreateRun& run, std::vector<bool>& ok);
// Closes the request log.
void EndCreateRun(TCreateRun& run);

// Outbound and external modes: a mailer holds the destination's busy flag:
// the outbound base name + ".bsy", or + ".csy" which binkd writes before it
// calls, in any case. The flags of this program (they hold our name and
// process id) do not count: a live one is held for a moment only, one
// whose process is gone is removed.
bool DestinationBusy(const FtnAddress& to, const TFreqSettings& settings);

}  // namespace nivra
