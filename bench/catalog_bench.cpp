// The catalog of seen lists against the first open of a list: a generated
// board list (week 1) is recorded, then its next week (every 50th entry
// renamed) is opened, compared and recorded as the viewer does it. Prints
// the first open of week 2, the owner's share (the snapshot of the line
// table, taken while the list is on screen), the time until the marks are
// known after the list is, the background record, and the catalog's size
// per distinct entry; then whether the targets hold:
//   marks at most 200 ms after the list, at most ~64 bytes per entry.
// Times depend on the machine; build Release for real figures.
//
//   catalog_bench [--lines N] [--dir DIR] [--runs N] [--smoke]
//
// --smoke: a quick run that checks nothing (ctest label bench-smoke).

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "ListGenerator.h"
#include "catalog/Catalog.h"
#include "catalog/CatalogEntries.h"
#include "filelist/AreaTemplate.h"
#include "filelist/ListStore.h"

namespace {

using namespace nivra;
using namespace nivra::bench;

struct Options : TCommonOptions {
    Options() { lines = 130000; }  // about 100,000 entries
};

Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) TakeCommonOption(argc, argv, i, o);
    return o;
}

long long FileSize(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : 0;
}

// Week 2: every 50th line that starts with a name gets another first letter,
// spread over the alphabet as a board's new names are.
bool WriteNextWeek(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    long n = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const char c = text[pos];
        if (c >= 'A' && c <= 'Z' && ++n % 50 == 0) {
            const char other = static_cast<char>('A' + (n / 50 * 7) % 26);
            text[pos] = other == c ? (c == 'Z' ? 'A' : static_cast<char>(c + 1)) : other;
        }
        const std::size_t nl = text.find('\n', pos);
        if (nl == std::string::npos) break;
        pos = nl + 1;
    }
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

bool Check(const char* what, double value, double limit, const char* unit) {
    const bool ok = value <= limit;
    std::printf("  %-40s %10.1f %s (target <= %.0f) %s\n", what, value, unit, limit, ok ? "ok" : "MISSED");
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = Parse(argc, argv);
    SetAreaTemplates(std::make_unique<TAreaTemplates>(ParseTemplates(kGeneratedTemplates)));
    const std::string base = o.dir + "/nivra-catalog-bench-" + std::to_string(::getpid());
    // One list name in two directories: the board's list of two weeks.
    const std::string week1 = base + "-w1/FILES.LST", week2 = base + "-w2/FILES.LST", db = base + ".db";
    ::mkdir((base + "-w1").c_str(), 0700);
    ::mkdir((base + "-w2").c_str(), 0700);
    if (!WriteGeneratedList(week1, o.lines) || !WriteNextWeek(week1, week2)) {
        std::fprintf(stderr, "catalog_bench: cannot write the lists in %s\n", o.dir.c_str());
        return 2;
    }
    const FtnAddress none{};

    // Week 1 into a fresh catalog: the size per distinct entry.
    std::size_t entries = 0;
    double record1 = 0;
    {
        TListStore store;
        store.SetTemplates(AreaTemplates());
        store.Init(week1, 0);
        const TCatalogList list = CatalogListOf(store, week1, none);
        entries = list.entries.size();
        auto catalog = TCatalog::Open(db);
        const auto t0 = Clock::now();
        if (!catalog->Record(list, 1000)) {
            std::fprintf(stderr, "catalog_bench: %s\n", catalog->Why().c_str());
            return 2;
        }
        record1 = Ms(t0);
    }
    const double bytesPerEntry =
        static_cast<double>(FileSize(db)) / static_cast<double>(std::max<std::size_t>(entries, 1));

    // Week 2 as the viewer opens it, a few times over: the catalog is
    // copied back each run so that every run compares an unrecorded week.
    const std::string snapshotDb = base + "-w1.db";
    (void)!std::system(("cp '" + db + "' '" + snapshotDb + "'").c_str());
    std::size_t marked = 0;
    std::vector<double> open, snap, marks, rec;
    for (int r = 0; r < o.runs; ++r) {
        (void)!std::system(
            ("cp '" + snapshotDb + "' '" + db + "'; rm -f '" + db + "-wal' '" + db + "-shm'").c_str());
        auto t0 = Clock::now();
        TListStore store;
        store.SetTemplates(AreaTemplates());
        store.Init(week2, 0);
        open.push_back(Ms(t0));
        t0 = Clock::now();
        const TEntrySnapshot s = SnapshotEntries(store, week2, none);
        snap.push_back(Ms(t0));
        t0 = Clock::now();
        const TCatalogList list = ReadEntries(store, s);
        auto catalog = TCatalog::Open(db);
        const auto m = catalog->Compare(list);
        marks.push_back(Ms(t0) + snap.back());
        marked = m ? m->lines.size() : 0;
        t0 = Clock::now();
        catalog->Record(list, 2000);
        rec.push_back(Ms(t0));
    }
    // After week 2 is recorded (the last run's catalog): the new entries
    // went in among the old ones, the way a catalog grows week by week.
    const double bytesAfterWeek2 =
        static_cast<double>(FileSize(db)) / static_cast<double>(std::max<std::size_t>(entries + marked, 1));
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double firstOpen = median(open), snapshotMs = median(snap), marksMs = median(marks),
                 record2 = median(rec);

    std::printf("catalog_bench: %lld lines, %zu entries, %zu new in week 2\n", o.lines, entries, marked);
    std::printf("  %-40s %10.1f ms\n", "first open of week 2 (the list on screen)", firstOpen);
    std::printf("  %-40s %10.1f ms\n", "  of it the owner's snapshot", snapshotMs);
    std::printf("  %-40s %10.1f ms\n", "record of week 1 (background)", record1);
    std::printf("  %-40s %10.1f ms\n", "record of week 2 (background)", record2);
    // The target is for a list of about 100,000 entries; larger ones are
    // only recorded in the background.
    bool ok = true;
    if (entries <= 150000)
        ok = Check("marks known after the list is on screen", marksMs, 200, "ms");
    else
        std::printf("  %-40s %10.1f ms (no target at this size)\n", "marks known after the list is on screen",
                    marksMs);
    ok = Check("catalog size per distinct entry", bytesPerEntry, 64, "B") && ok;
    ok = Check("  the same after week 2", bytesAfterWeek2, 64, "B") && ok;
    std::printf(
        "catalog-bench result: entries=%zu first-open=%.1fms marks=%.1fms record=%.1fms bytes/entry=%.1f "
        "%s\n",
        entries, firstOpen, marksMs, record2, bytesPerEntry,
        o.smoke ? "smoke"
        : ok    ? "ok"
                : "MISSED");
    for (const std::string& f :
         {week1, week2, db, db + "-wal", db + "-shm", snapshotDb, base + "-w1", base + "-w2"})
        std::remove(f.c_str());
    return o.smoke || ok ? 0 : 1;
}
