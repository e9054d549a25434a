// "Search all lists" with many hits, in a headless program with the real
// progress window and results window: two generated lists of a million
// lines each with some 165,000 hits apiece, against one of them alone. The
// time runs from the start of the search until every hit is a row of the
// results; collecting them must grow with the hits, so two such lists take
// about twice one. Prints the times, the ratio and a result line for the
// benchmark table (bench/run_table.py).
//
//   results_bench [--lines N] [--dir DIR] [--runs N] [--smoke]

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "ListGenerator.h"
#include "filelist/IndexFile.h"
#include "filelist/ListSettings.h"
#include "filelist/SearchAll.h"
#include "platform/Profile.h"
#include "tui/term/HeadlessTerminal.h"
#include "tui/views/Desktop.h"
#include "tui/views/Program.h"
#include "viewer/SearchAllWindow.h"

namespace {

using namespace nivra;
using namespace nivra::bench;

struct Options : TCommonOptions {
    Options() { lines = 1000000; }
};

Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) TakeCommonOption(argc, argv, i, o);
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = Parse(argc, argv);
    SetBuildProfile(BuildKind::Os2);
    const std::string a = o.dir + "/nivra-results-a-" + std::to_string(o.lines) + ".lst";
    const std::string b = o.dir + "/nivra-results-b-" + std::to_string(o.lines) + ".lst";
    if (!WriteGeneratedList(a, o.lines, 1) || !WriteGeneratedList(b, o.lines, 2)) {
        std::fprintf(stderr, "cannot write the lists under %s\n", o.dir.c_str());
        return 1;
    }
    int rc = 0;
    {
        TProgram program(std::make_unique<HeadlessTerminal>(80, 25));
        program.InitParts();
        auto* window = static_cast<TSearchResultsWindow*>(
            program.InsertWindow(std::make_unique<TSearchResultsWindow>(TProgram::deskTop->GetExtent())));
        TSearchResultsViewer& results = *window->Viewer();
        std::size_t rows[2] = {0, 0};
        auto timed = [&](const std::vector<std::string>& paths, std::size_t& shown) {
            return MedianMs(o.runs, [&] {
                std::vector<TSearchAllList> lists;
                for (const std::string& p : paths) lists.push_back(ListForSearch(p, TViewerGlobals{}));
                results.Clear();
                auto t0 = Clock::now();
                TSearchAllRun run(std::move(lists), nullptr, "shareware", false, 3);
                if (!RunWithProgress(run, results, 0))
                    std::fprintf(stderr, "the run did not end by itself\n");
                const double ms = Ms(t0);
                shown = results.Rows().size();
                if (shown != static_cast<std::size_t>(run.Counts().hits)) {
                    std::fprintf(stderr, "%zu rows for %ld hits\n", shown, run.Counts().hits);
                    rc = 1;
                }
                return ms;
            });
        };
        const double one = timed({a}, rows[0]);
        const double two = timed({a, b}, rows[1]);
        std::printf("one list of %lld lines: %zu hits, %.1f ms until all are rows\n", o.lines, rows[0], one);
        std::printf("two lists: %zu hits, %.1f ms = %.2f x one list (limit 2.5)\n", rows[1], two, two / one);
        std::printf(
            "row\tSearch all lists, 2 lists of %lld lines, %zu hits, until all are rows\t%.1f\tone list "
            "alone\t%.1f\t"
            "ratio<=2.5\n",
            o.lines, rows[1], two, one);
        if (two > 2.5 * one) rc = rc ? rc : 1;
        TProgram::deskTop->Destroy(window);
    }
    for (const std::string& p : {a, b}) {
        ::unlink(IndexNameFor(p).c_str());
        ::unlink(p.c_str());
    }
    return o.smoke ? 0 : rc;
}
