/*
 * Keeps the one set of output functions the program uses, built from the real ones on first use.
 */
#include "freqman/FreqOutput.h"

#include "extern/Child.h"

namespace nivra {

namespace {

TFreqOutput Real() {
    return {BeginCreateRun, WriteFreq, EndCreateRun, DestinationBusy,
            [](std::string_view path) { return nivra::MakeFile(path); }};
}

TFreqOutput& Current() {
    static TFreqOutput output = Real();
    return output;
}

}  // namespace

const TFreqOutput& FreqOutput() { return Current(); }

// Gaps are filled from the real set, not the one in use, so passing only Busy also undoes an
// earlier custom Write.
void SetFreqOutput(TFreqOutput output) {
    const TFreqOutput real = Real();
    if (!output.Begin) output.Begin = real.Begin;
    if (!output.Write) output.Write = real.Write;
    if (!output.End) output.End = real.End;
    if (!output.Busy) output.Busy = real.Busy;
    if (!output.MakeFile) output.MakeFile = real.MakeFile;
    Current() = std::move(output);
}

}  // namespace nivra
