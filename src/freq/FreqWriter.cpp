#include "freq/FreqWriter.h"

namespace nivra {

// Placeholder until the writers land: every write fails visibly.
TCreateRun BeginCreateRun() {
    TCreateRun run;
    run.Mode = FreqSettings().Mode;
    return run;
}

bool WriteFreq(const TFreq&, TCreateRun& run) {
    run.Error = "No writer for this mode";
    return false;
}

void EndCreateRun(TCreateRun&) {}

bool DestinationBusy(const FtnAddress&) { return false; }

}  // namespace nivra
