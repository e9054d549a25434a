/*
 * Fills the empty members of a TFreqOutput with the real writers, so the manager can call each one
 * without testing it.
 */
#include "freqman/FreqOutput.h"

#include "process/PathOps.h"

namespace nivra {

namespace {

TFreqOutput Real() {
    // The manager's runs write under the settings it holds, with the real
    // clock, commands and disk.
    return {[](const TFreqSettings& settings, const TRequestLogSettings& log) {
                return BeginCreateRun(TWriterEnv{settings, log, {}, {}, {}});
            },
            WriteFreq,
            EndCreateRun,
            DestinationBusy,
            [](std::string_view path) { return nivra::MakeFile(path); },
            FreqDestination,
            WriteFreqs};
}

}  // namespace

// A given Write must be looked at before it gets its default: afterwards it is never empty, and
// groups would go freq by freq through the real writer instead of WriteFreqs. Members the caller
// set are kept.
TFreqOutput CompleteFreqOutput(TFreqOutput output) {
    const TFreqOutput real = Real();
    if (!output.Begin) output.Begin = real.Begin;
    if (!output.WriteGroup && output.Write) {
        // The lambda holds its own copy of Write, as output is returned to the caller. ok[i] is
        // the result for freqs[i], and one failure does not stop the rest.
        output.WriteGroup = [write = output.Write](const std::vector<const TFreq*>& freqs, TCreateRun& run,
                                                   std::vector<bool>& ok) {
            ok.assign(freqs.size(), false);
            for (std::size_t i = 0; i < freqs.size(); ++i) ok[i] = write(*freqs[i], run);
        };
        if (!output.Destination)
            output.Destination = [](const TFreq&, const TCreateRun&) { return std::string(); };
    }
    if (!output.Write) output.Write = real.Write;
    if (!output.WriteGroup) output.WriteGroup = real.WriteGroup;
    if (!output.Destination) output.Destination = real.Destination;
    if (!output.End) output.End = real.End;
    if (!output.Busy) output.Busy = real.Busy;
    if (!output.MakeFile) output.MakeFile = real.MakeFile;
    return output;
}

}  // namespace nivra
