// Creating freqs in NETMAIL and EXEC mode against a shell loop doing the
// same writes: N messages into an empty netmail directory (each flushed to
// disk and published whole, with its MSGID serial taken under lock), and N
// runs of a trivial command. Prints one line per mode with both times and
// their ratio. Times depend on the machine and its disk: compare the
// ratios of one run.
//
//   msg_exec_bench [--freqs N] [--dir DIR] [--runs N] [--smoke]

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "BenchTiming.h"
#include "freq/Freq.h"
#include "freq/FreqWriter.h"
#include "freq/RequestLog.h"

namespace {

using namespace nivra;
using namespace nivra::bench;

FtnAddress Addr(int node) {
    FtnAddress a;
    a.Zone = 2;
    a.Net = 5020;
    a.Node = static_cast<int16_t>(node);
    return a;
}

// As the freq manager writes them: in groups of the mode's size (netmail:
// the messages of a group share one flush of the directory).
double CreateRun(const TFreqSettings& settings, const TRequestLogSettings& log, int freqs) {
    std::vector<TFreq> all;
    for (int i = 0; i < freqs; ++i)
        all.emplace_back("FILE" + std::to_string(i) + ".ZIP", "BENCH.LST", Addr(1234), Addr(200 + i % 100), i,
                         std::vector<std::string>{"description of file " + std::to_string(i)});
    const auto t0 = Clock::now();
    TWriterEnv env;
    env.Settings = settings;
    env.Log = log;
    TCreateRun run = BeginCreateRun(std::move(env));
    const std::size_t limit = std::max<std::size_t>(1, FreqGroupLimit(run));
    for (std::size_t at = 0; at < all.size(); at += limit) {
        std::vector<const TFreq*> group;
        for (std::size_t i = at; i < std::min(all.size(), at + limit); ++i) group.push_back(&all[i]);
        std::vector<bool> ok;
        WriteFreqs(group, run, ok);
        for (std::size_t i = 0; i < group.size(); ++i)
            if (!ok[i]) {
                std::fprintf(stderr, "freq %zu failed: %s\n", at + i, run.Error.c_str());
                std::exit(1);
            }
    }
    EndCreateRun(run);
    return Ms(t0);
}

void Report(const char* work, int freqs, double ours, double anchor) {
    std::printf("create %d %s freqs: %.1f ms; shell loop %.1f ms; ratio %.2f\n", freqs, work, ours, anchor,
                anchor > 0 ? ours / anchor : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
    int freqs = 2000, runs = 3;
    std::string dir = "/tmp";
    bool smoke = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--freqs" && i + 1 < argc)
            freqs = std::atoi(argv[++i]);
        else if (a == "--runs" && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else if (a == "--dir" && i + 1 < argc)
            dir = argv[++i];
        else if (a == "--smoke")
            smoke = true;
    }
    const std::string root = dir + "/msg_exec_bench." + std::to_string(::getpid());
    ::mkdir(root.c_str(), 0777);
    ::setenv("XDG_STATE_HOME", (root + "/state").c_str(), 1);
    // The request history of these freqs goes to the bench's own catalog.
    ::setenv("NIVRA_CATALOG", (root + "/state/catalog.db").c_str(), 1);
    const std::string netmail = root + "/netmail";
    const std::string shellDir = root + "/shell";

    TFreqSettings s;
    s.Mode = TRequestMode::Netmail;
    s.NetmailPath = netmail;
    const double ours = MedianMs(runs, [&] {
        TimedShell("rm -rf '" + netmail + "' && mkdir '" + netmail + "'");
        return CreateRun(s, {}, freqs);
    });
    // The same count of small files, each flushed, as a shell writes them.
    const double loop = MedianMs(runs, [&] {
        TimedShell("rm -rf '" + shellDir + "' && mkdir '" + shellDir + "'");
        return TimedShell("cd '" + shellDir + "' && i=2; while [ $i -le " + std::to_string(freqs + 1) +
                          " ]; do printf 'freq %s' $i > $i.msg; i=$((i+1)); done; sync -f .");
    });
    Report("NETMAIL", freqs, ours, loop);

    s.Mode = TRequestMode::Exec;
    s.ExecTemplate = "true ~FN ~AT";
    TRequestLogSettings l;
    l.TempDir = root + "/temp";
    const int execFreqs = smoke ? freqs : freqs / 4;
    const double exec = MedianMs(runs, [&] { return CreateRun(s, l, execFreqs); });
    const double execLoop = MedianMs(runs, [&] {
        return TimedShell("i=0; while [ $i -lt " + std::to_string(execFreqs) +
                          " ]; do /bin/sh -c 'true FILE.ZIP 2:5020/200' >> '" + root +
                          "/temp/loop.out'; i=$((i+1)); done");
    });
    Report("EXEC", execFreqs, exec, execLoop);
    TimedShell("rm -rf '" + root + "'");
    return 0;
}
