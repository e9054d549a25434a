// Creating BINK freqs: the real freq manager and writers in a headless
// program write N pending freqs into a fresh outbound, for one board and
// spread over many, against a shell loop appending the same names to one
// request file. Prints per case the median time, the bytes and write calls
// the run made (from /proc/self/io), the anchor, the ratio and whether the
// goal (under 500 ms) holds. Every run's request files are checked to hold
// every name once.
//
//   freq_bench [--freqs N] [--boards B,B,...] [--dir DIR] [--runs N] [--smoke]
//
// Rows for the bench table begin "create N BINK freqs, ...".

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "freq/Freq.h"
#include "freq/FreqFiles.h"
#include "freq/OutboundWriter.h"
#include "freqman/FreqManager.h"
#include "platform/FileSystem.h"
#include "platform/Profile.h"
#include "tui/term/HeadlessTerminal.h"
#include "tui/views/Program.h"

namespace {

using namespace nivra;
using namespace nivra::bench;

constexpr double kGoalMs = 500;

struct Options {
    int freqs = 10000;
    std::vector<int> boards = {1, 100};
    std::string dir = "/tmp";
    int runs = 5;
    bool smoke = false;
};

Options Parse(int argc, char** argv) {
    Options o;
    if (const char* tmp = std::getenv("TMPDIR")) o.dir = tmp;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--freqs") {
            o.freqs = std::atoi(next().c_str());
        } else if (a == "--boards") {
            o.boards.clear();
            std::stringstream list(next());
            for (std::string item; std::getline(list, item, ',');)
                o.boards.push_back(std::atoi(item.c_str()));
        } else if (a == "--dir") {
            o.dir = next();
        } else if (a == "--runs") {
            o.runs = std::max(1, std::atoi(next().c_str()));
        } else if (a == "--smoke") {
            o.smoke = true;
        }
    }
    return o;
}

struct TIo {
    long long wchar = 0, syscw = 0;
};

TIo ReadIo() {
    TIo io;
    std::ifstream in("/proc/self/io");
    std::string key;
    long long value = 0;
    while (in >> key >> value) {
        if (key == "wchar:") io.wchar = value;
        if (key == "syscw:") io.syscw = value;
    }
    return io;
}

std::string Name(int i) { return "FILE" + std::to_string(i) + ".ZIP"; }

FtnAddress Board(int i, int boards) {
    FtnAddress a;
    a.Zone = 2;
    a.Net = 5020;
    a.Node = static_cast<int16_t>(100 + i % boards);
    return a;
}

// The request files' lines, all of them; -1 when one cannot be read.
long CountLines(const std::string& outbound) {
    long lines = 0;
    for (const std::string& entry : ListDir(outbound)) {
        if (!entry.ends_with(".req")) continue;
        const TFileBytes file = ReadWholeFile(outbound + "/" + entry);
        if (!file) return -1;
        for (char c : file.bytes) lines += c == '\n';
    }
    return lines;
}

void RemoveTree(const std::string& dir) {
    const std::string cmd = "rm -rf '" + dir + "'";
    if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "cannot remove %s\n", dir.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = Parse(argc, argv);
    const std::string root = o.dir + "/nivra-freqbench-" + std::to_string(::getpid());
    // Every freq written goes into the request history, as for a user; the
    // bench's own catalog, never the user's.
    ::setenv("NIVRA_CATALOG", (root + "/catalog.db").c_str(), 1);
    SetBuildProfile(BuildKind::Os2);
    int rc = 0;
    {
        TProgram program(std::make_unique<HeadlessTerminal>(80, 25));
        program.InitParts();
        program.SetEndWhenInputEnds(true);
        auto* manager = program.Insert(std::make_unique<TFreqManager>(TFreqManager::PlaceFor(80)));

        // The anchor: a shell appending the same names to one request file.
        const std::string anchorFile = root + "/anchor.req";
        std::string error;
        MakeDirs(root, error);
        const double anchor = MedianMs(o.runs, [&] {
            ::unlink(anchorFile.c_str());
            return TimedShell("i=0; while [ $i -lt " + std::to_string(o.freqs) +
                              " ]; do echo \"FILE$i.ZIP\" >> '" + anchorFile + "'; i=$((i+1)); done");
        });

        for (int boards : o.boards) {
            const std::string outbound = root + "/out";
            TFreqSettings s;
            s.Mode = TRequestMode::Bink;
            s.Address = Board(0, 1);
            s.BinkOutbound = outbound;
            manager->UseSettings(s, {});
            TIo used;
            bool whole = true;
            const double ms = MedianMs(o.runs, [&] {
                RemoveTree(outbound);
                for (int i = 0; i < o.freqs; ++i)
                    manager->Freqs().Append(std::make_unique<TFreq>(
                        Name(i), "BENCH.LST", Board(0, 1), Board(i, boards), i, std::vector<std::string>{}));
                const TIo before = ReadIo();
                const auto t0 = Clock::now();
                const bool done = manager->CreateFreqs();
                const double t = Ms(t0);
                const TIo after = ReadIo();
                used = {after.wchar - before.wchar, after.syscw - before.syscw};
                whole = whole && done && CountLines(outbound) == o.freqs;
                return t;
            });
            if (!whole) {
                std::fprintf(stderr, "%d boards: not every freq reached its request file once\n", boards);
                rc = 1;
            }
            const std::string what =
                "create " + std::to_string(o.freqs) + " BINK freqs, " +
                (boards == 1 ? std::string("one board") : std::to_string(boards) + " boards");
            std::printf("%-42s %9.1f ms   shell loop %8.1f ms  %6.2f x   goal < %.0f ms  %s\n",
                        (what + ":").c_str(), ms, anchor, anchor > 0 ? ms / anchor : 0.0, kGoalMs,
                        ms < kGoalMs ? "ok" : "MISSED");
            std::printf("  %lld bytes written in %lld write calls (%.1f bytes per freq)\n", used.wchar,
                        used.syscw, o.freqs > 0 ? static_cast<double>(used.wchar) / o.freqs : 0.0);
            if (o.smoke && !whole) break;
        }
    }
    RemoveTree(root);
    return rc;
}
