#pragma once
// What a freq manager calls to write requests and touch the flag file,
// given to it when it is made: the writers of freq/FreqWriter.h under the
// settings the manager holds, and MakeFile of process/PathOps.h. A test gives
// its own to watch each outcome (a writer that fails, a busy destination,
// whether the flag file was touched) without a disk.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "freq/FreqWriter.h"

namespace nivra {

struct TFreqOutput {
    std::function<TCreateRun(const TFreqSettings&, const TRequestLogSettings&)> Begin;
    std::function<bool(const TFreq&, TCreateRun&)> Write;
    std::function<void(TCreateRun&)> End;
    std::function<bool(const FtnAddress&, const TFreqSettings&)> Busy;
    std::function<bool(std::string_view)> MakeFile;
    // Freqs of one destination written together (FreqDestination and
    // WriteFreqs by default; with only Write replaced, one by one through
    // it, each its own destination).
    std::function<std::string(const TFreq&, const TCreateRun&)> Destination;
    std::function<void(const std::vector<const TFreq*>&, TCreateRun&, std::vector<bool>&)> WriteGroup;
};

// `output` with every empty member filled in by the real one (with only
// Write given, groups are written one by one through it, each freq its own
// destination).
TFreqOutput CompleteFreqOutput(TFreqOutput output);

}  // namespace nivra
