// The filelist model against the plain tools on one large generated list:
// first open (building the table), reopen with a valid index, a whole-list
// search without a hit, and `wc -l` / `grep -c -i` over the same file; then
// the code page guess on that list and the same search over the list
// converted to CP1251 and to UTF-8 (against grep -c -i over each).
// Prints each time (the median of a few runs), each ratio and the peak
// resident memory, and whether the targets hold. Times depend on the
// machine: compare the ratios of one run, not times across runs.
//
//   store_bench [--lines N] [--dir DIR] [--runs N] [--smoke] [--nivra-list PATH]
//
// --nivra-list: also the whole process `nivra-list --dos LIST` reopening
// the list with its index, against `wc -l`.
//
// --smoke: a quick run that checks nothing (ctest label bench-smoke).

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "ListGenerator.h"
#include "filelist/AreaTemplate.h"
#include "filelist/CodePageGuess.h"
#include "filelist/EntryParser.h"
#include "filelist/ListStore.h"
#include "filelist/Search.h"
#include "filelist/StoreSearch.h"
#include "platform/Profile.h"

namespace {

using namespace nivra;
using namespace nivra::bench;

struct Options : TCommonOptions {
    std::string nivraList;
};

Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        if (TakeCommonOption(argc, argv, i, o)) continue;
        const std::string a = argv[i];
        if (a == "--nivra-list" && i + 1 < argc) o.nivraList = argv[++i];
    }
    return o;
}

// Declared early because SearchInPage reports through it.
bool Check(const char* what, double value, double limit, const char* unit);

// CPU time of the whole process so far (every thread), in milliseconds.
double CpuMs() {
    struct rusage ru {};
    getrusage(RUSAGE_SELF, &ru);
    auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(ru.ru_utime) + ms(ru.ru_stime);
}

// CPU time of the finished child processes so far, in milliseconds.
double ChildCpuMs() {
    struct rusage ru {};
    getrusage(RUSAGE_CHILDREN, &ru);
    auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(ru.ru_utime) + ms(ru.ru_stime);
}

// Memory the process owns (not the page cache of mapped files), in MiB.
double OwnedMiB() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (f == nullptr) return 0;
    char line[256];
    double kib = 0;
    while (std::fgets(line, sizeof line, f) != nullptr)
        if (std::sscanf(line, "RssAnon: %lf kB", &kib) == 1) break;
    std::fclose(f);
    return kib / 1024.0;
}

// Wall and CPU milliseconds of one open (medians of the runs apart).
struct OpenTimes {
    double wall = 0;
    double cpu = 0;
};

// Opens `list` `runs` times on `threads` (0: as the store chooses), the
// index removed first unless `reuse`; false when an open failed or did not
// (re)use the index as asked.
bool TimeOpens(const std::string& list, const TAreaTemplates& templates, int runs, int threads, bool reuse,
               OpenTimes& times) {
    std::vector<double> cpu;
    bool ok = true;
    if (reuse) {
        TListStore s;
        s.SetTemplates(&templates);
        ok = s.Init(list, stoCreateIndex);
    }
    times.wall = MedianMs(runs, [&] {
        if (!reuse) ::unlink(IndexNameFor(list).c_str());
        TListStore s;
        s.SetTemplates(&templates);
        s.SetThreads(threads);
        const double c0 = CpuMs();
        auto t0 = Clock::now();
        ok = s.Init(list, stoCreateIndex) && s.IndexReused() == reuse && ok;
        const double ms = Ms(t0);
        cpu.push_back(CpuMs() - c0);
        // Closing (which writes the index) is not part of an open.
        return ms;
    });
    std::sort(cpu.begin(), cpu.end());
    times.cpu = cpu[cpu.size() / 2];
    return ok;
}

// The cp866 list `from` rewritten in `page`.
bool ConvertList(const std::string& from, const std::string& to, TCodePage page) {
    FILE* in = std::fopen(from.c_str(), "rb");
    FILE* out = std::fopen(to.c_str(), "wb");
    // If only one of the two files opens, the loop is skipped and the closing code below still
    // releases the open one.
    bool ok = in != nullptr && out != nullptr;
    std::vector<char> buf(1 << 20);
    std::string converted;
    while (ok) {
        // Chunks are cut at 1 MiB without regard to lines. That is harmless for the conversion,
        // since a cp866 character is one byte and cannot be split between two chunks.
        const size_t n = std::fread(buf.data(), 1, buf.size(), in);
        if (n == 0) break;
        converted.clear();
        Cp866ToPage(page, std::string_view(buf.data(), n), converted);
        ok = std::fwrite(converted.data(), 1, converted.size(), out) == converted.size();
    }
    if (in != nullptr) std::fclose(in);
    // Buffered output may fail only at the close, so a failed fclose also makes the conversion
    // fail.
    if (out != nullptr && std::fclose(out) != 0) ok = false;
    return ok;
}

// The search without a hit over `list` in `page`, against grep -c -i.
bool SearchInPage(const Options& o, const TAreaTemplates& templates, const std::string& list,
                  TCodePage page) {
    const std::string q = "'" + list + "'";
    TimedShell("cat " + q + " > /dev/null");
    const double grep = MedianMs(
        o.runs, [&] { return TimedShell("grep -c -i 'no such text anywhere' " + q + " > /dev/null"); });
    TListStore store;
    store.SetTemplates(&templates);
    if (!store.Init(list, 0)) return false;
    const TCodePage guessed = GuessCodePage(store.Bytes());
    TListStoreSource source(store);
    const TSearchPattern pattern = PatternForList("no such text anywhere", false, page);
    bool hit = false;
    const double search = MedianMs(o.runs, [&] {
        auto t0 = Clock::now();
        hit =
            FindFrom(pattern, TSearchRec::kNames | TSearchRec::kComments, source, 0, true, -1).Found() || hit;
        return Ms(t0);
    });
    std::printf("  %-6s list %lld bytes, guessed %s: search %8.1f ms, grep -c -i %8.1f ms = %5.2f x\n",
                CodePageName(page), static_cast<long long>(store.ListSize()), CodePageName(guessed), search,
                grep, search / grep);
    std::string what = std::string("search ") + CodePageName(page) + " / grep -c -i";
    return Check(what.c_str(), search / grep, 1.0, "x") && guessed == page && !hit;
}

bool Check(const char* what, double value, double limit, const char* unit) {
    // The limit is inclusive: a ratio of exactly 10.0 against 10.0 passes.
    bool ok = value <= limit;
    std::printf("  %-28s %10.1f %-3s limit %10.1f  %s\n", what, value, unit, limit, ok ? "ok" : "MISSED");
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = Parse(argc, argv);
    const std::string list = o.dir + "/nivra-bench-" + std::to_string(o.lines) + ".lst";
    if (!bench::WriteGeneratedList(list, o.lines)) {
        std::fprintf(stderr, "cannot write %s\n", list.c_str());
        return 1;
    }
    SetBuildProfile(BuildKind::Os2);
    const TAreaTemplates templates = ParseTemplates(bench::kGeneratedTemplates);
    const std::string q = "'" + list + "'";

    TimedShell("cat " + q + " > /dev/null");  // a warm page cache for everyone
    const double wc = MedianMs(o.runs, [&] { return TimedShell("wc -l " + q + " > /dev/null"); });
    const double grep = MedianMs(
        o.runs, [&] { return TimedShell("grep -c -i 'no such text anywhere' " + q + " > /dev/null"); });

    int32_t lineCount = 0, areas = 0;
    int64_t listSize = 0;
    // Closing (which writes the index) is not part of an open.
    const double first = MedianMs(o.runs, [&] {
        ::unlink(IndexNameFor(list).c_str());
        TListStore s;
        s.SetTemplates(&templates);
        auto t0 = Clock::now();
        if (!s.Init(list, stoCreateIndex) || s.IndexReused()) std::fprintf(stderr, "first open failed\n");
        const double ms = Ms(t0);
        lineCount = s.LineCount();
        areas = s.Areas.Count();
        listSize = s.ListSize();
        return ms;
    });
    ScopedBuildProfile dosRules(BuildKind::Dos);
    const double firstDos = MedianMs(o.runs, [&] {
        ::unlink(IndexNameFor(list).c_str());
        TListStore s;
        s.SetTemplates(&templates);
        auto t0 = Clock::now();
        if (!s.Init(list, stoCreateIndex)) std::fprintf(stderr, "first open (DOS) failed\n");
        return Ms(t0);
    });
    SetBuildProfile(BuildKind::Os2);
    ::unlink(IndexNameFor(list).c_str());
    {
        TListStore s;
        s.SetTemplates(&templates);
        s.Init(list, stoCreateIndex);
    }
    bool reused = true;
    const double reopen = MedianMs(o.runs, [&] {
        TListStore s;
        s.SetTemplates(&templates);
        auto t0 = Clock::now();
        reused = s.Init(list, stoCreateIndex) && s.IndexReused() && reused;
        return Ms(t0);
    });
    // The CPU an open costs on the machine's threads against one thread:
    // work lost to shared cache lines or locks shows as the difference.
    OpenTimes firstAll, firstOne, reopenAll, reopenOne;
    bool timesOk = TimeOpens(list, templates, o.runs, 0, false, firstAll);
    timesOk = TimeOpens(list, templates, o.runs, 1, false, firstOne) && timesOk;
    timesOk = TimeOpens(list, templates, o.runs, 0, true, reopenAll) && timesOk;
    timesOk = TimeOpens(list, templates, o.runs, 1, true, reopenOne) && timesOk;
    // What a first open owns while the list is open: the table and the
    // program's own, not the list's text (mapped from the page cache).
    double ownedMiB = 0;
    {
        ::unlink(IndexNameFor(list).c_str());
        const double before = OwnedMiB();
        TListStore s;
        s.SetTemplates(&templates);
        s.Init(list, stoCreateIndex);
        ownedMiB = OwnedMiB() - before;
    }
    double listWall = 0, listCpu = 0;
    if (!o.nivraList.empty()) {
        const std::string cmd = "'" + o.nivraList + "' --dos " + q + " > /dev/null";
        TimedShell(cmd);  // writes the index
        std::vector<double> cpu;
        listWall = MedianMs(o.runs, [&] {
            const double c0 = ChildCpuMs();
            const double ms = TimedShell(cmd);
            cpu.push_back(ChildCpuMs() - c0);
            return ms;
        });
        std::sort(cpu.begin(), cpu.end());
        listCpu = cpu[cpu.size() / 2];
    }
    TListStore store;
    store.SetTemplates(&templates);
    store.Init(list, stoCreateIndex);
    TListStoreSource source(store);
    TSearchPattern pattern("no such text anywhere", false);
    bool hit = false;
    const double search = MedianMs(o.runs, [&] {
        auto t0 = Clock::now();
        hit =
            FindFrom(pattern, TSearchRec::kNames | TSearchRec::kComments, source, 0, true, -1).Found() || hit;
        return Ms(t0);
    });
    std::string_view bytes = store.Bytes();
    TCodePage guessed = TCodePage::Cp866;
    const double guess = MedianMs(o.runs, [&] {
        auto t0 = Clock::now();
        guessed = GuessCodePage(bytes);
        return Ms(t0);
    });
    store.Done();

    struct rusage ru {};
    getrusage(RUSAGE_SELF, &ru);
    const double peakMiB = static_cast<double>(ru.ru_maxrss) / 1024.0;
    // Resident pages include the mapped list (page cache); the rest is held
    // to what the program may own: 24 bytes a line and 16 MiB.
    const double budgetMiB = (static_cast<double>(listSize) + 24.0 * lineCount) / 1048576.0 + 16.0;

    std::printf("list %s: %lld bytes, %d lines, %d areas (median of %d runs)\n", list.c_str(),
                static_cast<long long>(listSize), lineCount, areas, o.runs);
    std::printf("  wc -l        %8.1f ms\n  grep -c -i   %8.1f ms\n", wc, grep);
    std::printf("  first open   %8.1f ms  = %5.2f x wc -l\n", first, first / wc);
    std::printf("  first (DOS)  %8.1f ms  = %5.2f x wc -l\n", firstDos, firstDos / wc);
    std::printf("  reopen       %8.1f ms  = %5.2f x wc -l%s\n", reopen, reopen / wc,
                reused ? "" : "  (index NOT reused)");
    std::printf("first open %d lines: %.1f ms wall, %.1f ms cpu\n", lineCount, firstAll.wall, firstAll.cpu);
    std::printf("first open %d lines, 1 thread: %.1f ms wall, %.1f ms cpu\n", lineCount, firstOne.wall,
                firstOne.cpu);
    std::printf("reopen %d lines: %.1f ms wall, %.1f ms cpu\n", lineCount, reopenAll.wall, reopenAll.cpu);
    std::printf("reopen %d lines, 1 thread: %.1f ms wall, %.1f ms cpu\n", lineCount, reopenOne.wall,
                reopenOne.cpu);
    const double ownedBudget = 24.0 * lineCount / 1048576.0 + 16.0;
    std::printf("owned memory %d lines: %.1f MiB (24 B/line + 16 MiB = %.1f MiB)\n", lineCount, ownedMiB,
                ownedBudget);
    if (!o.nivraList.empty())
        std::printf("nivra-list reopen %d lines: %.1f ms wall, %.1f ms cpu; wc -l %.1f ms = %.2f x\n",
                    lineCount, listWall, listCpu, wc, listWall / wc);
    std::printf("  search       %8.1f ms  = %5.2f x grep -c -i%s\n", search, search / grep,
                hit ? "  (unexpected hit)" : "");
    std::printf("  guess        %8.3f ms  (%zu bytes read) = %s\n", guess,
                GuessBytesRead(static_cast<size_t>(listSize)), CodePageName(guessed));
    std::printf("  peak RSS     %8.1f MiB (list + 24 B/line + 16 MiB = %.1f MiB)\n", peakMiB, budgetMiB);
    bool ok = true;
    ok = Check("first open / wc -l", first / wc, 10.0, "x") && ok;
    ok = Check("first open (DOS) / wc -l", firstDos / wc, 10.0, "x") && ok;
    ok = Check("reopen / wc -l", reopen / wc, 3.0, "x") && ok;
    ok = Check("search / grep -c -i", search / grep, 1.0, "x") && ok;
    ok = Check("reopen / first open", reopenAll.wall / firstAll.wall, 1.0, "x") && ok;
    ok = Check("first open cpu / 1 thread", firstAll.cpu / firstOne.cpu, 1.5, "x") && ok;
    ok = Check("reopen cpu / 1 thread", reopenAll.cpu / reopenOne.cpu, 1.5, "x") && ok;
    ok = timesOk && ok;
    ok = Check("owned memory", ownedMiB, ownedBudget, "MiB") && ok;
    if (!o.nivraList.empty()) ok = Check("nivra-list reopen / wc -l", listWall / wc, 1.5, "x") && ok;
    ok = Check("peak RSS", peakMiB, budgetMiB, "MiB") && ok;
    ok = Check("code page guess", guess, 10.0, "ms") && ok;
    ok = ok && reused && !hit && guessed == TCodePage::Cp866;
    for (TCodePage page : {TCodePage::Cp1251, TCodePage::Utf8}) {
        const std::string converted = list + "." + CodePageName(page);
        if (!ConvertList(list, converted, page)) {
            std::fprintf(stderr, "cannot write %s\n", converted.c_str());
            ok = false;
            continue;
        }
        ok = SearchInPage(o, templates, converted, page) && ok;
        ::unlink(converted.c_str());
    }
    ::unlink(IndexNameFor(list).c_str());
    ::unlink(list.c_str());
    return o.smoke || ok ? 0 : 1;
}
