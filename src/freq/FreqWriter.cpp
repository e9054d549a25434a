#include "freq/FreqWriter.h"

#include "freq/ExecWriter.h"
#include "freq/NetmailWriter.h"
#include "freq/OutboundWriter.h"
#include "freq/RequestLog.h"
#include "freq/RequestRecorder.h"

namespace nivra {

TCreateRun BeginCreateRun(TWriterEnv env) {
    TCreateRun run;
    run.Env = std::move(env);
    run.Mode = run.Env.Settings.Mode;
    // Netmail: the directory is listed once per run; each message then
    // takes the next number free in this listing and on disk.
    if (run.Mode == TRequestMode::Netmail) ScanNetmailDir(run);
    OpenRequestLog(run.Env.Log);
    return run;
}

namespace {

bool WriteWithModeWriter(const TFreq& freq, TCreateRun& run) {
    switch (run.Mode) {
        case TRequestMode::Bink:
            return CreateBinkFreq(freq, run.Env, run.Error, &run.ErrorPage);
        case TRequestMode::Exec:
            return ExecFreq(freq, run.Env, run.Error, &run.ExitCode, &run.Command);
        default:
            return CreateNetMailFreq(freq, run);
    }
}

// What every writer's answer leads to. The log says what was requested:
// a freq that failed is retried later and would otherwise stand there
// twice, or for nothing. The history keeps a failed command too: its exit
// code is what the operator asks for afterwards.
bool Handled(const TFreq& freq, const TCreateRun& run, bool written) {
    RecordInHistory(freq, run, written);
    if (written) LogFreq(freq, run.Env.Now(), run.Env.Log, run.Env.ListMacros);
    return written;
}

}  // namespace

bool WriteFreq(const TFreq& freq, TCreateRun& run) {
    run.Error.clear();
    run.ErrorPage = TCodePage::Cp866;
    return Handled(freq, run, WriteWithModeWriter(freq, run));
}

std::string FreqDestination(const TFreq& freq, const TCreateRun& run) {
    if (run.Mode == TRequestMode::Netmail) return NetmailDir(run.Env.Settings);
    return run.Mode == TRequestMode::Bink ? OutboundBaseName(freq.To, run.Env.Settings) : std::string();
}

std::size_t FreqGroupLimit(const TCreateRun& run) {
    // Netmail messages are files of their own: a group shares one flush of
    // the directory, and stays short enough that Esc and the index marks
    // follow the run closely.
    return run.Mode == TRequestMode::Netmail ? kNetmailGroup : 0;
}

void WriteFreqs(const std::vector<const TFreq*>& freqs, TCreateRun& run, std::vector<bool>& ok) {
    if (run.Mode == TRequestMode::Netmail) {
        run.Error.clear();
        CreateNetMailFreqs(freqs, run, ok);
        for (std::size_t i = 0; i < freqs.size(); ++i) Handled(*freqs[i], run, ok[i]);
        return;
    }
    if (run.Mode != TRequestMode::Bink) {
        ok.assign(freqs.size(), false);
        for (std::size_t i = 0; i < freqs.size(); ++i) ok[i] = WriteFreq(*freqs[i], run);
        return;
    }
    run.Error.clear();
    CreateBinkFreqs(freqs, run.Env, ok, run.Error, &run.ErrorPage);
    for (std::size_t i = 0; i < freqs.size(); ++i) Handled(*freqs[i], run, ok[i]);
}

void EndCreateRun(TCreateRun&) {
    CloseRequestLog();
    FlushHistory();
}

}  // namespace nivra
