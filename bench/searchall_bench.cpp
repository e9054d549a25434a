// "Search all lists" against `grep -r -c -i` over the same directory of
// generated lists (200 of 1 to 20 MB by default), side by side in one run:
// a text that occurs nowhere, with no index files, then with valid ones
// (made by a run under CREATEINDEX first, which is timed too); and how soon
// the first hit of a text that does occur arrives against the end of that
// run. The lists are written to a private directory under --dir and
// removed at the end.
//
//   searchall_bench [--lists N] [--min-mb N] [--max-mb N] [--dir DIR]
//                   [--runs N] [--threads N] [--smoke]
//
// --smoke: a quick run that checks nothing (ctest label bench-smoke).

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "ListGenerator.h"
#include "archive/ArchiveBatch.h"
#include "archive/Archivers.h"
#include "filelist/AreaTemplate.h"
#include "filelist/EntryParser.h"
#include "filelist/ListStore.h"
#include "filelist/SearchAll.h"
#include "platform/Profile.h"
#include "process/Child.h"
#include "process/TempFiles.h"

namespace {

using namespace nivra;
using namespace nivra::bench;

struct Options {
    int lists = 200;
    int minMb = 1;
    int maxMb = 20;
    std::string dir = "/tmp";
    int runs = 3;
    int threads = 0;
    bool smoke = false;
};

Options Parse(int argc, char** argv) {
    Options o;
    if (const char* t = std::getenv("TMPDIR")) o.dir = t;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&] { return i + 1 < argc ? std::atoi(argv[++i]) : 0; };
        if (a == "--lists")
            o.lists = std::max(1, next());
        else if (a == "--min-mb")
            o.minMb = std::max(1, next());
        else if (a == "--max-mb")
            o.maxMb = std::max(1, next());
        else if (a == "--runs")
            o.runs = std::max(1, next());
        else if (a == "--threads")
            o.threads = std::max(0, next());
        else if (a == "--dir" && i + 1 < argc)
            o.dir = argv[++i];
        else if (a == "--smoke")
            o.smoke = true;
    }
    o.maxMb = std::max(o.maxMb, o.minMb);
    return o;
}

// Bytes per generated line, from a sample.
double BytesPerLine(const std::string& dir) {
    const std::string sample = dir + "/sample.lst";
    bench::WriteGeneratedList(sample, 20000, 7);
    const double per = static_cast<double>(std::filesystem::file_size(sample)) / 20000.0;
    std::filesystem::remove(sample);
    return per;
}

struct Timed {
    double ms = 0;
    double firstHitMs = -1;
    TSearchAllCounts counts;
};

// The generated lists' area headers, which every run reads the lists with.
const TAreaTemplates& GeneratedTemplates() {
    static const TAreaTemplates table = ParseTemplates(bench::kGeneratedTemplates);
    return table;
}

Timed RunSearch(const std::vector<std::string>& paths, const std::string& text, uint32_t options,
                int threads) {
    std::vector<TSearchAllList> items;
    for (const std::string& p : paths) items.push_back(TSearchAllList{p, options, ParserSwitches{}, {}});
    Timed t;
    auto t0 = Clock::now();
    TSearchAllRun run(std::move(items), &GeneratedTemplates(), text, false, 3, threads);
    while (!run.Poll(1)) {
        if (t.firstHitMs < 0 && run.Counts().hits > 0) t.firstHitMs = Ms(t0);
    }
    t.ms = Ms(t0);
    if (t.firstHitMs < 0 && run.Counts().hits > 0) t.firstHitMs = t.ms;
    t.counts = run.Counts();
    return t;
}

void RemoveIndexes(const std::vector<std::string>& paths) {
    for (const std::string& p : paths) ::unlink(IndexNameFor(p).c_str());
}

// The third line of the list's middle: a file entry's name most likely,
// found in that list and perhaps a few others.
std::string TextFrom(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    for (int i = 0; i < 5000 && std::getline(in, line); ++i) {
    }
    const std::size_t end = line.find(' ');
    return line.substr(0, end == std::string::npos ? 12 : end);
}

// Every tenth list packed on its own with zip; the time from the start of
// unpacking to the search's end over the rest and the unpacked copies.
// threads 1: one archive after another, as the owner's thread once did.
double PackedToAllResults(const TArchivers& arcs, const std::vector<std::string>& plain,
                          const std::vector<std::string>& zips, unsigned threads, int searchThreads,
                          long& unpacked) {
    auto t0 = Clock::now();
    std::vector<TUnpackedArchive> got;
    if (threads == 1)
        for (const std::string& z : zips) got.push_back(std::move(UnpackArchives(arcs, {z}, 1, {}).front()));
    else
        got = UnpackArchives(arcs, zips, threads, {});
    std::vector<std::string> all = plain;
    for (const TUnpackedArchive& a : got)
        for (const TUnpackedMember& m : a.members) all.push_back(m.file);
    const Timed t = RunSearch(all, "no such text anywhere", 0, searchThreads);
    const double ms = Ms(t0);
    unpacked = static_cast<long>(all.size() - plain.size());
    for (const TUnpackedArchive& a : got) std::filesystem::remove_all(a.dir);
    return t.counts.failed == 0 ? ms : -1;
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = Parse(argc, argv);
    std::string tmpl = o.dir + "/nivra-searchall-XXXXXX";
    if (::mkdtemp(tmpl.data()) == nullptr) {
        std::fprintf(stderr, "cannot make a directory under %s\n", o.dir.c_str());
        return 1;
    }
    const std::string dir = tmpl;
    SetBuildProfile(BuildKind::Os2);

    const double perLine = BytesPerLine(dir);
    std::vector<std::string> paths;
    long long total = 0;
    auto g0 = Clock::now();
    for (int i = 0; i < o.lists; ++i) {
        const int span = o.maxMb - o.minMb;
        const double mb =
            o.minMb + (o.lists > 1 ? span * static_cast<double>((i * 37) % o.lists) / (o.lists - 1) : 0);
        const auto lines = static_cast<int64_t>(mb * 1048576.0 / perLine);
        paths.push_back(dir + "/board" + std::to_string(i) + ".lst");
        if (!bench::WriteGeneratedList(paths.back(), std::max<int64_t>(lines, 10),
                                       static_cast<uint32_t>(i + 1))) {
            std::fprintf(stderr, "cannot write %s\n", paths.back().c_str());
            std::filesystem::remove_all(dir);
            return 1;
        }
        total += static_cast<long long>(std::filesystem::file_size(paths.back()));
    }
    const double generateMs = Ms(g0);
    const std::string nowhere = "no such text anywhere";
    const std::string q = "'" + dir + "'";

    TimedShell("cat " + q + "/*.lst > /dev/null");  // a warm page cache for everyone
    const double grep =
        MedianMs(o.runs, [&] { return TimedShell("grep -r -c -i '" + nowhere + "' " + q + " > /dev/null"); });
    Timed noIndex, building, reusing;
    noIndex.ms = MedianMs(o.runs, [&] {
        RemoveIndexes(paths);
        noIndex = RunSearch(paths, nowhere, 0, o.threads);
        return noIndex.ms;
    });
    RemoveIndexes(paths);
    building = RunSearch(paths, nowhere, stoCreateIndex, o.threads);
    // The index files are in the directory now: grep reads them too.
    const double grepWithIndexes =
        MedianMs(o.runs, [&] { return TimedShell("grep -r -c -i '" + nowhere + "' " + q + " > /dev/null"); });
    reusing.ms = MedianMs(o.runs, [&] {
        reusing = RunSearch(paths, nowhere, stoCreateIndex, o.threads);
        return reusing.ms;
    });
    const std::string found = TextFrom(paths[paths.size() / 2]);
    const Timed hits = RunSearch(paths, found, stoCreateIndex, o.threads);

    std::printf("%d lists, %.1f MiB in all (%d..%d MiB each), generated in %.1f s, median of %d runs\n",
                o.lists, static_cast<double>(total) / 1048576.0, o.minMb, o.maxMb, generateMs / 1000.0,
                o.runs);
    std::printf("  grep -r -c -i (lists only)     %9.1f ms\n", grep);
    std::printf("  grep -r -c -i (with .VDX)      %9.1f ms\n", grepWithIndexes);
    std::printf("  search, no index files         %9.1f ms  = %5.2f x grep\n", noIndex.ms, noIndex.ms / grep);
    std::printf("  search, writing the indexes    %9.1f ms  = %5.2f x grep\n", building.ms,
                building.ms / grep);
    std::printf("  search, valid index files      %9.1f ms  = %5.2f x grep (lists only)\n", reusing.ms,
                reusing.ms / grep);
    std::printf("  \"%s\": %ld hits, first after %.1f ms of %.1f ms\n", found.c_str(), hits.counts.hits,
                hits.firstHitMs, hits.ms);
    const bool ok = noIndex.ms <= grep && reusing.ms <= grep && hits.counts.hits > 0 &&
                    hits.firstHitMs < hits.ms && noIndex.counts.hits == 0 && noIndex.counts.failed == 0;
    std::printf("  targets (both searches <= grep, first hit before the end): %s\n", ok ? "ok" : "MISSED");
    if (std::system("command -v zip >/dev/null 2>&1 && command -v unzip >/dev/null 2>&1") == 0) {
        InitTempFiles(dir.c_str());
        ReadShellSettings();
        const TArchivers arcs{.table = {{".ZIP", "", 1, "unzip -o -j -qq ~A ~F -d ~T"}}};
        RemoveIndexes(paths);
        std::vector<std::string> plain, zips;
        std::filesystem::create_directory(dir + "/packed");
        for (std::size_t i = 0; i < paths.size(); ++i) {
            if (i % 10 != 0) {
                plain.push_back(paths[i]);
                continue;
            }
            zips.push_back(dir + "/packed/board" + std::to_string(i) + ".zip");
            TimedShell("zip -q -1 -j '" + zips.back() + "' '" + paths[i] + "'");
        }
        long serialLists = 0, parallelLists = 0;
        const double serial = MedianMs(
            o.runs, [&] { return PackedToAllResults(arcs, plain, zips, 1, o.threads, serialLists); });
        const double parallel = MedianMs(
            o.runs, [&] { return PackedToAllResults(arcs, plain, zips, 0, o.threads, parallelLists); });
        std::printf(
            "  packed: %zu of %zu lists zipped, to all results: one at a time %.1f ms, at once %.1f ms "
            "(%ld/%ld unpacked)\n",
            zips.size(), paths.size(), serial, parallel, serialLists, parallelLists);
        std::printf(
            "row\tSearch all lists, %zu lists, %zu zipped, to all results\t%.1f\tone archive at a time\t%.1f"
            "\tratio<=0.5\n",
            paths.size(), zips.size(), parallel, serial);
        DeleteTempFiles();
    }
    std::filesystem::remove_all(dir);
    return o.smoke || ok ? 0 : 1;
}
