#pragma once
// What the freq manager calls to write requests and touch the flag file:
// the writers of freq/FreqWriter.h and MakeFile of extern/Child.h by
// default. Tests replace them to watch each outcome (a writer that fails, a
// busy destination, whether the flag file was touched) without a disk.

#include <functional>
#include <string_view>

#include "freq/FreqWriter.h"

namespace nivra {

struct TFreqOutput {
    std::function<TCreateRun()> Begin;
    std::function<bool(const TFreq&, TCreateRun&)> Write;
    std::function<void(TCreateRun&)> End;
    std::function<bool(const FtnAddress&)> Busy;
    std::function<bool(std::string_view)> MakeFile;
};

// The functions in use; every empty member of a replacement falls back to
// the real one. SetFreqOutput({}) restores them all.
const TFreqOutput& FreqOutput();
void SetFreqOutput(TFreqOutput output);

}  // namespace nivra
