#include "freq/FreqWriter.h"

#include "freq/ExecWriter.h"
#include "freq/NetmailWriter.h"
#include "freq/OutboundWriter.h"
#include "freq/RequestLog.h"

namespace nivra {

TCreateRun BeginCreateRun() {
    TCreateRun run;
    run.Mode = FreqSettings().Mode;
    if (run.Mode == fmNetmail) {
        // Listed once per run; each message then takes the next number
        // free in this listing (and on disk: an existing name is skipped).
        if (ListMsgNumbers(NetmailDir(), run.MsgUsed, run.DirError)) {
            if (!FreqSettings().OptimalMsgFill)
                for (int n = kMaxMsgNumber; n > 0; --n)
                    if (run.MsgUsed[static_cast<std::size_t>(n)]) {
                        run.MsgBase = n;
                        break;
                    }
        } else {
            run.MsgUsed.clear();
        }
    }
    OpenRequestLog();
    return run;
}

bool WriteFreq(const TFreq& freq, TCreateRun& run) {
    run.Error.clear();
    LogFreq(freq);
    switch (run.Mode) {
        case fmBink: return CreateBinkFreq(freq, run.Error);
        case fmExec: return ExecFreq(freq, run.Error);
        default: return CreateNetMailFreq(freq, run);
    }
}

void EndCreateRun(TCreateRun&) { CloseRequestLog(); }

}  // namespace nivra
