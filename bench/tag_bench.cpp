// Select by mask against a whole-list search on one large generated list,
// in a headless program: a viewer tags some 100,000 entries by mask while a
// stand-in manager keeps them in a real TFreqCollection (its batch add, with
// the duplicate check, is part of the time), then unselects them again.
// Prints the times, the ratios to the search and whether the target (select
// within 3 x the search) holds. Times depend on the machine: compare the
// ratios of one run.
//
//   tag_bench [--lines N] [--dir DIR] [--runs N] [--mask MASK] [--dfs] [--smoke]
//
// --dfs: with the generated area templates, so every tag takes its area's
// board (a third of the areas name none: the first tag there asks once).

#include <malloc.h>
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
#include "config/Commands.h"
#include "filelist/AreaTemplate.h"
#include "filelist/IndexFile.h"
#include "filelist/ListSettings.h"
#include "filelist/ListStore.h"
#include "filelist/Search.h"
#include "filelist/StoreSearch.h"
#include "freq/Freq.h"
#include "platform/Profile.h"
#include "tui/term/HeadlessTerminal.h"
#include "tui/views/Desktop.h"
#include "tui/views/Program.h"
#include "viewer/FileListViewer.h"
#include "viewer/FileWindow.h"

namespace {

using namespace nivra;
using namespace nivra::bench;

// Answers the viewer's broadcasts as the freq manager does.
class BenchManager : public TView {
public:
    BenchManager() : TView(TRect(0, 0, 0, 0)) {
        eventMask |= evBroadcast;
        state &= static_cast<uint16_t>(~sfVisible);
    }
    void HandleEvent(TEvent& event) override {
        if (event.what != evBroadcast || !event.message.infoPtr) return;
        switch (event.message.command) {
            case cmFreqAddTagged:
                if (!discard) freqs.AddTagged(*static_cast<const TTagBatch*>(event.message.infoPtr));
                ClearEvent(event);
                break;
            case cmFreqRemoveTagged:
                if (discard || freqs.RemoveTagged(*static_cast<TUntagBatch*>(event.message.infoPtr)) > 0)
                    ClearEvent(event);
                break;
            case cmFreqOriginGone:
                freqs.Release(static_cast<const TFreqOrigin*>(event.message.infoPtr));
                break;
            default:
                break;
        }
    }
    TFreqCollection freqs;
    bool discard = false;  // answers without keeping: the viewer's share alone
};

struct Options : TCommonOptions {
    std::string mask = "?A*";
    bool dfs = false;
    bool discard = false;  // the manager answers and keeps nothing
};

Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        if (TakeCommonOption(argc, argv, i, o)) continue;
        const std::string a = argv[i];
        if (a == "--mask" && i + 1 < argc)
            o.mask = argv[++i];
        else if (a == "--dfs")
            o.dfs = true;
        else if (a == "--discard")
            o.discard = true;
    }
    return o;
}

// Bytes the program holds from malloc, the large blocks it maps included.
std::size_t HeapBytes() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = Parse(argc, argv);
    const std::string list = o.dir + "/nivra-tagbench-" + std::to_string(o.lines) + ".lst";
    if (!bench::WriteGeneratedList(list, o.lines)) {
        std::fprintf(stderr, "cannot write %s\n", list.c_str());
        return 1;
    }
    SetBuildProfile(BuildKind::Os2);
    if (o.dfs) SetAreaTemplates(std::make_unique<TAreaTemplates>(ParseTemplates(bench::kGeneratedTemplates)));

    int rc = 0;
    {
        TProgram program(std::make_unique<HeadlessTerminal>(80, 25));
        program.InitParts();
        // A dialog with no input to read is cancelled at once.
        program.SetEndWhenInputEnds(true);
        auto* manager = program.Insert(std::make_unique<BenchManager>());
        manager->discard = o.discard;
        auto* window =
            static_cast<TFileWindow*>(program.InsertWindow(std::make_unique<TFileWindow>(list, false)));
        if (!window) {
            std::fprintf(stderr, "cannot open %s\n", list.c_str());
            return 1;
        }
        TFileListViewer* v = window->Viewer();
        // A large list opens as a preview of its first lines: the whole
        // one is what a selection (after its key) and the search work on.
        v->FinishLoad();
        v->Settings.To = FtnAddress{2, 5020, 1234, 0, "SysOp"};

        TListStoreSource source(*v->List);
        TSearchPattern pattern("no such text anywhere", false);
        const double search = MedianMs(o.runs, [&] {
            auto t0 = Clock::now();
            FindFrom(pattern, TSearchRec::kNames | TSearchRec::kComments, source, 0, true, -1);
            return Ms(t0);
        });
        int32_t tagged = 0, untagged = 0;
        double selectMs = 0, unselectMs = 0;
        std::vector<double> sel, unsel;
        double perFreq = 0;
        for (int r = 0; r < o.runs; ++r) {
            const std::size_t heap0 = HeapBytes();
            auto t0 = Clock::now();
            tagged = v->SelectByMask(o.mask, true);
            sel.push_back(Ms(t0));
            // What the pending freqs hold on the heap, all structures counted
            // (the first run: later ones find the manager's index grown).
            // The lookup index is built at the first lookup after a
            // selection (one Space, say): it is made here, untimed, and counted.
            if (r == 0 && tagged > 0 && !o.discard) {
                manager->freqs.Search(*manager->freqs.At(0));
                perFreq = static_cast<double>(HeapBytes() - heap0) / tagged;
            }
            if ((!o.discard && manager->freqs.Count() != tagged) || v->TaggedCount != tagged) {
                std::fprintf(stderr, "manager holds %d, viewer counts %d, tagged %d\n",
                             manager->freqs.Count(), v->TaggedCount, tagged);
                rc = 1;
            }
            t0 = Clock::now();
            untagged = v->SelectByMask(o.mask, false);
            unsel.push_back(Ms(t0));
        }
        const std::vector<double> order = sel;
        std::sort(sel.begin(), sel.end());
        std::sort(unsel.begin(), unsel.end());
        selectMs = sel[sel.size() / 2];
        unselectMs = unsel[unsel.size() / 2];

        std::printf("list %s: %d lines, %s mode, mask \"%s\" (median of %d runs)\n", list.c_str(),
                    v->List->LineCount(), v->DfsMode ? "DFS" : "normal", o.mask.c_str(), o.runs);
        std::printf("  whole-list search  %9.1f ms\n", search);
        std::printf("  select runs       ");
        for (double t : order) std::printf(" %.1f", t);
        std::printf(" ms\n");
        std::printf("  select by mask     %9.1f ms  = %5.2f x search  (%d entries tagged)\n", selectMs,
                    selectMs / search, tagged);
        std::printf("  unselect by mask   %9.1f ms  = %5.2f x search  (%d entries untagged)\n", unselectMs,
                    unselectMs / search, untagged);
        const bool ok = selectMs <= 3.0 * search;
        std::printf("  memory per pending freq %9.1f bytes\n", perFreq);
        std::printf("  %-28s %10.2f x   limit 3.00 x  %s\n", "select / search", selectMs / search,
                    ok ? "ok" : "MISSED");
        if (!ok) rc = rc ? rc : 1;
        TProgram::deskTop->Destroy(window);
    }
    SetAreaTemplates(nullptr);
    ::unlink(IndexNameFor(list).c_str());
    ::unlink(list.c_str());
    return o.smoke ? 0 : rc;
}
