// The filter view on one large generated list, in a headless program: a
// viewer filters by a text with many hits, by one found nowhere, and by a
// mask with a date, each against one search of the same text over the
// whole list as the viewer's search walks it (one thread, every line to
// the end: Search with no hit) and against `rg -c -i -e TEXT` on the
// same file. A filter's time runs from the query to the rows in
// place (the entries found, the row map built, the view set). Times depend
// on the machine: compare the ratios of one run.
//
//   filter_bench [--lines N] [--dir DIR] [--runs N] [--smoke]
//
// Prints "row" lines for bench/run_table.py.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "BenchTiming.h"
#include "ListGenerator.h"
#include "filelist/AreaTemplate.h"
#include "filelist/ListStore.h"
#include "filelist/RowMap.h"
#include "filelist/Search.h"
#include "filelist/StoreSearch.h"
#include "platform/Profile.h"
#include "tui/term/HeadlessTerminal.h"
#include "tui/views/Program.h"
#include "viewer/FileListViewer.h"
#include "viewer/FileWindow.h"

namespace {

using namespace nivra;
using namespace nivra::bench;

using Options = TCommonOptions;

Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) TakeCommonOption(argc, argv, i, o);
    return o;
}

bool HaveRg() { return std::system("command -v rg >/dev/null 2>&1") == 0; }

}  // namespace

int main(int argc, char** argv) {
    const Options o = Parse(argc, argv);
    const std::string list = o.dir + "/nivra-filterbench-" + std::to_string(o.lines) + ".lst";
    if (!WriteGeneratedList(list, o.lines)) {
        std::fprintf(stderr, "cannot write %s\n", list.c_str());
        return 1;
    }
    SetBuildProfile(BuildKind::Os2);
    SetAreaTemplates(std::make_unique<TAreaTemplates>(ParseTemplates(kGeneratedTemplates)));
    const bool rg = HaveRg() && !o.smoke;
    int rc = 0;
    {
        TProgram program(std::make_unique<HeadlessTerminal>(80, 25));
        program.InitParts();
        program.SetEndWhenInputEnds(true);
        auto* window =
            static_cast<TFileWindow*>(program.InsertWindow(std::make_unique<TFileWindow>(list, false)));
        if (!window) {
            std::fprintf(stderr, "cannot open %s\n", list.c_str());
            return 1;
        }
        TFileListViewer* v = window->Viewer();
        v->FinishLoad();
        const TListStore& store = *v->List;
        constexpr int kWhere = TSearchRec::kNames | TSearchRec::kComments;
        const struct {
            const char* work;
            const char* text;  // searched for, and given to rg
            const char* mask;
            int since;
        } cases[] = {
            {"many hits", "shareware", "", 0},
            {"no hit", "no such text anywhere", "", 0},
            // A mask reads every entry's name: against a search for its
            // extension.
            {"mask *.ZIP since 1996-01-01", ".ZIP", "*.ZIP", 19960101},
        };
        for (const auto& c : cases) {
            const TSearchPattern pattern(c.text, false);
            const double search = MedianMs(o.runs, [&] {
                const auto t0 = Clock::now();
                const auto hits = FindAllInStore(pattern, kWhere, store, 1);
                const double ms = Ms(t0);
                if (hits.size() > static_cast<std::size_t>(o.lines)) std::printf("?\n");
                return ms;
            });
            TFilterQuery query;
            if (*c.mask)
                query.mask = c.mask;
            else
                query.pattern = &pattern;
            if (c.since) query.conditions.since = c.since;
            int32_t kept = 0;
            const double filter = MedianMs(o.runs, [&] {
                v->ClearFilter();
                const auto t0 = Clock::now();
                kept = v->ApplyFilter(query);
                return Ms(t0);
            });
            v->ClearFilter();
            const std::string work =
                std::string("filter, ") + c.work + " (" + std::to_string(kept) + " entries)";
            std::printf("%-48s %10.1f ms   one search %10.1f ms   ratio %.2f\n", work.c_str(), filter, search,
                        search > 0 ? filter / search : 0.0);
            std::printf("row\t%s\t%.1f\tone search over the list\t%.1f\tratio<=1\n", work.c_str(), filter,
                        search);
            if (rg) {
                const std::string cmd = std::string("rg -c -i -e '") + c.text + "' '" + list + "' >/dev/null";
                const double rgMs = MedianMs(o.runs, [&] { return TimedShell(cmd); });
                std::printf("row\t%s\t%.1f\trg -c -i -e\t%.1f\t-\n", work.c_str(), filter, rgMs);
            }
            if (kept == 0 && *c.mask) rc = 1;  // the generator writes ZIPs of those years
        }
    }
    std::remove(list.c_str());
    return rc;
}
