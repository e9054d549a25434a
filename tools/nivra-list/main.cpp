// nivra-list: the filelist model as a command-line tool, for sysops'
// scripts and for measuring the model as a whole process. Lists are opened
// through TListStore with the configuration found and applied as the viewer
// does it. Output formats are documented in the README ("nivra-list").

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "config/Config.h"
#include "filelist/EntryParser.h"
#include "filelist/ListStore.h"
#include "filelist/Search.h"
#include "filelist/SearchAll.h"
#include "nivra-list/ListReport.h"
#include "nivra-list/NodeReport.h"
#include "nodelist/NodelistSettings.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "filelist/ListSettings.h"

namespace nivra::listtool {
namespace {

enum class Mode { Summary, Search, Index, Node };

struct Args {
    Mode mode = Mode::Summary;
    bool dos = false;
    std::string searchText;
    bool caseSensitive = false;
    int where = TSearchRec::kNames | TSearchRec::kComments;
    std::vector<std::string> lists;
    std::vector<const char*> configArgv;   // argv[0] and the /C, /D switches
};

const char* const kUsage =
    "usage: nivra-list [/C<config>] [/D] [--dos] LIST...\n"
    "       nivra-list [/C<config>] [--dos] --search TEXT [--case] [--names|--comments] LIST|DIR...\n"
    "       nivra-list [/C<config>] [--dos] --index LIST...\n"
    "       nivra-list [/C<config>] --node ADDRESS...\n"
    "Options end at \"--\"; later arguments are lists.\n";

// The viewer's own test tells a switch from an absolute list path; of the
// switches only /C and /D mean anything here, any other stays a list name.
bool IsConfigSwitch(const std::string& a) {
    if (!IsCommandSwitch(a) || a.size() < 2) return false;
    return a[1] == 'C' || a[1] == 'c' || ((a[1] == 'D' || a[1] == 'd') && a.size() == 2);
}

bool ParseArgs(int argc, char** argv, Args& args) {
    args.configArgv.push_back(argv[0]);
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (!options) args.lists.push_back(a);
        else if (a == "--") options = false;
        else if (a == "--dos") args.dos = true;
        else if (a == "--index") args.mode = Mode::Index;
        else if (a == "--node") args.mode = Mode::Node;
        else if (a == "--case") args.caseSensitive = true;
        else if (a == "--names") args.where = TSearchRec::kNames;
        else if (a == "--comments") args.where = TSearchRec::kComments;
        else if (a == "--search" && i + 1 < argc) {
            args.mode = Mode::Search;
            args.searchText = argv[++i];
        } else if (IsConfigSwitch(a)) args.configArgv.push_back(argv[i]);
        else if (a.rfind("--", 0) == 0) return false;
        else args.lists.push_back(a);
    }
    return !args.lists.empty();
}

bool IsDirectory(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// One plain list keeps the single-list output; more, or a directory, are
// searched together and every hit names its list.
bool SearchSeveral(const Args& args) {
    return args.mode == Mode::Search && (args.lists.size() > 1 || IsDirectory(args.lists.front()));
}

// PATH<TAB>LINE<TAB>COLUMN<TAB>TEXT, by list in argument order, then line.
bool RunSearchAll(const Args& args) {
    std::vector<TSearchAllList> items;
    int unreadable = 0;
    for (const std::string& arg : args.lists) {
        if (!IsDirectory(arg)) {
            items.push_back(ListForSearch(arg));
            continue;
        }
        const TListScan scan = CollectLists(arg, "*", false);
        unreadable += scan.unreadable;
        for (const std::string& p : scan.paths) items.push_back(ListForSearch(p));
    }
    const std::string text = args.searchText;
    const bool caseSensitive = args.caseSensitive;
    TSearchAllRun run(
        std::move(items), [=](TCodePage page) { return PatternForArgument(text, caseSensitive, page); }, args.where);
    run.Wait();
    std::vector<TSearchAllHit> hits = run.TakeHits();
    std::sort(hits.begin(), hits.end(), [](const TSearchAllHit& a, const TSearchAllHit& b) {
        return a.list != b.list ? a.list < b.list : a.line < b.line;
    });
    for (const TSearchAllHit& h : hits)
        std::cout << EscapeField(run.Lists()[static_cast<std::size_t>(h.list)].path) << '\t' << h.line + 1 << '\t'
                  << h.column << '\t' << EscapeField(h.text) << '\n';
    const int failed = run.Counts().failed + unreadable;
    if (failed > 0) std::cerr << "nivra-list: " << failed << (failed == 1 ? " file" : " files") << " could not be read\n";
    return failed == 0;
}

// The store options and parser switches the viewer would give this list.
uint32_t PrepareList(const std::string& path, Mode mode, TListSettings& settings) {
    settings = ViewerGlobals().Defaults;
    uint32_t options = ViewerGlobals().StoreOptions & ~static_cast<uint32_t>(stoEraseList);
    // Named as the viewer names it, so both find the same [LIST] section.
    ApplyListSection(settings, options, BaseName(SlashPath(path)));
    SetParserSwitches(ParserSwitchesFor(settings));
    if (mode == Mode::Index) options = (options | stoCreateIndex) & ~static_cast<uint32_t>(stoEraseIndex);
    return options;
}

// The outcome of the index write itself: a file of that name that was
// there before (an older index, a directory, the list) proves nothing.
bool ReportIndex(const std::string& path, const TListStore& store) {
    switch (store.IndexWriteResult()) {
        case TIndexWrite::Written:
        case TIndexWrite::UpToDate:
            std::cout << "index=" << EscapeField(store.IndexName()) << '\n';
            return true;
        case TIndexWrite::Failed:
            std::cerr << "nivra-list: " << EscapeField(path) << ": cannot write the index file " << EscapeField(store.IndexName()) << ": "
                      << std::strerror(store.IndexWriteErrno()) << '\n';
            return false;
        case TIndexWrite::NotKept:
            break;
    }
    std::cerr << "nivra-list: " << EscapeField(path) << ": no index file written: "
              << (store.ListIsItsIndex() ? "the list bears the index file's name" : "the settings keep none") << '\n';
    return false;
}

bool RunOne(const Args& args, const std::string& path) {
    TListSettings settings;
    const uint32_t options = PrepareList(path, args.mode, settings);
    TListStore store;
    store.SetSwitches(ParserSwitchesFor(settings));
    if (!store.Init(path, options)) {
        std::cerr << "nivra-list: " << EscapeField(path) << ": " << store.LoadErrorText() << '\n';
        return false;
    }
    TakeStorePage(settings, store.Switches().page);
    if (args.mode == Mode::Summary) {
        PrintSummary(std::cout, path, store, settings);
        PrintBoardName(std::cout, store, settings);
    }
    if (args.mode == Mode::Search)
        PrintSearchHits(std::cout, store, args.searchText, args.caseSensitive, args.where, settings.ShownPage);
    store.Done();
    return args.mode != Mode::Index || ReportIndex(path, store);
}

}  // namespace
}  // namespace nivra::listtool

int main(int argc, char** argv) {
    using namespace nivra;
    using namespace nivra::listtool;
    Args args;
    if (!ParseArgs(argc, argv, args)) {
        std::cerr << kUsage;
        return 2;
    }
    SetBuildProfile(args.dos ? BuildKind::Dos : BuildKind::Os2);
    InitConfig(static_cast<int>(args.configArgv.size()), args.configArgv.data());
    ReadConfigFile();
    ReadViewerSettings();
    // Lists still load, without areas, as in the viewer.
    if (std::string why; !InstallAreaTemplates(&why) && !why.empty()) std::cerr << "nivra-list: " << why << '\n';
    if (args.mode == Mode::Node) {
        const bool ok = PrintNodeEntries(std::cout, args.lists);
        std::cout.flush();
        return ok ? 0 : 1;
    }
    InstallNodelist(ReadNodelistSettings());
    if (SearchSeveral(args)) {
        const bool ok = RunSearchAll(args);
        std::cout.flush();
        return ok ? 0 : 1;
    }
    bool all = true;
    for (const std::string& path : args.lists) all = RunOne(args, path) && all;
    std::cout.flush();
    return all ? 0 : 1;
}
