// nivra-list: the filelist model as a command-line tool, for sysops'
// scripts and for measuring the model as a whole process. Lists are opened
// through TListStore with the configuration found and applied as the viewer
// does it. Output formats are documented in the README ("nivra-list").

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalog/Catalog.h"
#include "catalog/CatalogEntries.h"
#include "config/Config.h"
#include "filelist/AreaTemplate.h"
#include "filelist/EntryParser.h"
#include "filelist/ListSettings.h"
#include "filelist/ListStore.h"
#include "filelist/MappedFile.h"
#include "filelist/Search.h"
#include "filelist/SearchAll.h"
#include "filelist/SearchRegex.h"
#include "filelist/StoreSearch.h"
#include "nivra-list/ListReport.h"
#include "nivra-list/NodeReport.h"
#include "nivra-list/RequestReport.h"
#include "nodelist/NodelistSettings.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/Version.h"

namespace nivra::listtool {
namespace {

enum class Mode { Summary, Search, Index, Node, New };

// --search ends as grep does: a hit, none, or trouble (a list that could
// not be read, standard output that could not be written).
enum : int { kFound = 0, kNotFound = 1, kTrouble = 2 };

struct Args {
    Mode mode = Mode::Summary;
    bool help = false;
    bool version = false;
    bool localeText = false;  // list text in the locale's character set
    bool dos = false;
    std::string searchText;
    bool caseSensitive = false;
    bool regex = false;           // --regex: the text is a regular expression
    bool count = false;           // --count: each list's number of hits, not the hits
    TEntryConditions conditions;  // --min-size, --max-size, --since, --area
    int where = TSearchRec::kNames | TSearchRec::kComments;
    int threads = 0;               // --threads: 0 is the machine's
    bool record = true;            // --new: record the lists as seen
    std::optional<int64_t> since;  // --new --since DATE
    std::vector<std::string> lists;
    std::vector<const char*> configArgv;  // argv[0] and the /C, /D switches
    TRequestArgs requests;
};

const char* const kUsage =
    "usage: nivra-list [/C<config>] [/D] [--dos] [--locale] LIST...\n"
    "       nivra-list [/C<config>] [--dos] [--locale] --search TEXT [--case] [--regex] [--names|--comments] "
    "[CONDITIONS] [--count] [--threads N] LIST|DIR...\n"
    "       nivra-list [/C<config>] [--dos] [--locale] CONDITIONS [--count] LIST|DIR...\n"
    "       nivra-list [/C<config>] [--dos] --index LIST...\n"
    "       nivra-list [/C<config>] --node ADDRESS...\n"
    "       nivra-list [/C<config>] [--dos] --new [--no-record] [--since YYYY-MM-DD] LIST...\n"
    "       nivra-list [/C<config>] --requests [--state S] [--board ADDRESS]\n"
    "       nivra-list --help | -h | --version\n";

const char* const kHelp =
    "Reports on FidoNet file lists as nivra reads them (see man nivra-list).\n"
    "  /C<file>    the configuration file (default NIVRA.CFG, found as nivra finds it)\n"
    "  /D          debug mode: the configuration dump goes to standard output\n"
    "  --dos       the rules of nivrados\n"
    "  --search T  the lines the viewer's search for T stops at; exit 0 when a line\n"
    "              matched, 1 when none did, 2 when a list could not be read\n"
    "  --case      the search minds letter case\n"
    "  --regex     TEXT is a regular expression (PCRE2 syntax, see man nivra-list)\n"
    "  --names     search the file names only; --comments: the rest of the lines\n"
    "  --count     instead of the hits, PATH<TAB>N for each list with N hits\n"
    "  CONDITIONS  --min-size S, --max-size S (bytes, or 100K, 10M, 1.5G),\n"
    "              --since YYYY-MM-DD (the entry's date), --area NAME: only file\n"
    "              entries that meet all of them; alone, every such entry\n"
    "  --index     write or refresh each list's index file\n"
    "  --locale    list text (hits, area names) in the locale's character set;\n"
    "              without it, the list's own bytes\n"
    "  --node A    the nodelist's entry of each address A\n"
    "  --new       the entries no earlier version of the board's list had, against\n"
    "              the catalog of seen lists (--no-record, --since YYYY-MM-DD)\n"
    "  --requests  the request history with its states brought up to date\n"
    "              (--state written|sent|received|not-received, --board ADDRESS)\n"
    "Options end at \"--\"; later arguments are lists (a list named -h: ./-h).\n";

// The viewer's own test tells a switch from an absolute list path; of the
// switches only /C and /D mean anything here, any other stays a list name.
bool IsConfigSwitch(const std::string& a) {
    if (!IsCommandSwitch(a) || a.size() < 2) return false;
    return a[1] == 'C' || a[1] == 'c' || ((a[1] == 'D' || a[1] == 'd') && a.size() == 2);
}

bool ParseArgs(int argc, char** argv, Args& args) {
    args.configArgv.push_back(argv[0]);
    bool options = true, badRequestArg = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (!options)
            args.lists.push_back(a);
        else if (ParseRequestArg(argc, argv, i, args.requests, badRequestArg))
            continue;
        else if (a == "--")
            options = false;
        else if (a == "--help" || a == "-h")
            args.help = true;
        else if (a == "--version")
            args.version = true;
        else if (a == "--locale")
            args.localeText = true;
        else if (a == "--dos")
            args.dos = true;
        else if (a == "--index")
            args.mode = Mode::Index;
        else if (a == "--node")
            args.mode = Mode::Node;
        else if (a == "--new")
            args.mode = Mode::New;
        else if (a == "--no-record")
            args.record = false;
        else if (a == "--since" && i + 1 < argc) {
            // --new: first seen since; otherwise the entry's own date.
            args.conditions.since = ParseDateCondition(argv[++i]);
            args.since = ParseCatalogDate(argv[i]);
            if (!args.since || !args.conditions.since) return false;
        } else if ((a == "--min-size" || a == "--max-size") && i + 1 < argc) {
            const std::optional<int64_t> size = ParseSizeCondition(argv[++i]);
            if (!size) return false;
            (a == "--min-size" ? args.conditions.minSize : args.conditions.maxSize) = size;
        } else if (a == "--area" && i + 1 < argc) {
            args.conditions.area = argv[++i];
            if (args.conditions.area.empty()) return false;
        } else if (a == "--case")
            args.caseSensitive = true;
        else if (a == "--regex")
            args.regex = true;
        else if (a == "--count")
            args.count = true;
        else if (a == "--names")
            args.where = TSearchRec::kNames;
        else if (a == "--comments")
            args.where = TSearchRec::kComments;
        else if (a == "--threads" && i + 1 < argc) {
            // The single-thread figure of a benchmark is --threads 1.
            const std::string n = argv[++i];
            if (n.empty() || n.size() > 4 || n.find_first_not_of("0123456789") != std::string::npos)
                return false;
            args.threads = std::stoi(n);
            if (args.threads < 1) return false;
        } else if (a == "--search" && i + 1 < argc) {
            args.mode = Mode::Search;
            args.searchText = argv[++i];
        } else if (IsConfigSwitch(a))
            args.configArgv.push_back(argv[i]);
        else if (a.rfind("--", 0) == 0)
            return false;
        else
            args.lists.push_back(a);
    }
    if (args.mode == Mode::New) args.conditions.since.reset();
    // Conditions alone list the entries that meet them.
    if (args.mode == Mode::Summary && args.conditions.Any()) args.mode = Mode::Search;
    if (args.count && args.mode != Mode::Search && !args.help && !args.version) return false;
    if (args.requests.wanted && !args.help && !args.version) return !badRequestArg && args.lists.empty();
    return args.help || args.version || !args.lists.empty();
}

// One plain list keeps the single-list output; more, or a directory, are
// searched together and every hit names its list.
bool SearchSeveral(const Args& args) {
    return args.mode == Mode::Search && (args.lists.size() > 1 || IsDirectory(args.lists.front()));
}

// A search over many lists moves hundreds of megabytes through buffers
// on every thread. Memory handed back to the system between lists and
// asked for again means fresh page faults, and the threads' faults wait
// for each other while a mapping is made or unmade: for this run, which
// ends with the process, freed memory stays with the process.
void KeepMemoryForTheRun() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_TOP_PAD, 64 << 20);
#endif
}

int SearchAllStatus(const TSearchAllRun& run, std::vector<std::pair<std::string, std::string>>& problems);

// PATH<TAB>COUNT, --count's line for a list with hits; `path` escaped.
void PrintCount(std::string& out, std::string_view path, long hits) {
    out += path;
    out += '\t';
    out += std::to_string(hits);
    out += '\n';
}

// PATH<TAB>LINE<TAB>COLUMN<TAB>TEXT (with --count PATH<TAB>N), by list in
// argument order, then line; each list that could not be read is named on
// standard error.
int RunSearchAll(const Args& args) {
    std::vector<TSearchAllList> items;
    std::vector<std::pair<std::string, std::string>> problems;
    const TViewerGlobals& globals = ViewerGlobals();
    for (const std::string& arg : args.lists) {
        if (!IsDirectory(arg)) {
            items.push_back(ListForSearch(arg, globals));
            continue;
        }
        const TListScan scan = CollectLists(arg, "*", false);
        problems.insert(problems.end(), scan.problems.begin(), scan.problems.end());
        for (const std::string& p : scan.paths) items.push_back(ListForSearch(p, globals));
    }
    const std::string text = args.searchText;
    const bool caseSensitive = args.caseSensitive, regex = args.regex;
    auto patternFor = [=](TCodePage page) { return PatternForArgument(text, caseSensitive, page, regex); };
    std::vector<std::string> names;  // each list's path as the output writes it
    for (const TSearchAllList& item : items) names.push_back(EscapeField(item.path));
    if (args.count) {
        TSearchAllRun run(std::move(items), AreaTemplates(), patternFor, args.where, args.threads,
                          TCountOnly{});
        run.Wait();
        std::string block;
        for (std::size_t i = 0; i < names.size(); ++i)
            if (const long n = run.ListHits(static_cast<int>(i)); n > 0) PrintCount(block, names[i], n);
        std::cout.write(block.data(), static_cast<std::streamsize>(block.size()));
        return SearchAllStatus(run, problems);
    }
    auto line = [&names](std::string& out, const TSearchAllHitView& h, std::string_view shown) {
        out += names[static_cast<std::size_t>(h.list)];
        char numbers[32];
        char* end = numbers;
        *end++ = '\t';
        end = std::to_chars(end, numbers + sizeof numbers, h.line + 1).ptr;
        *end++ = '\t';
        end = std::to_chars(end, numbers + sizeof numbers, h.column).ptr;
        *end++ = '\t';
        out.append(numbers, end);
        AppendEscaped(out, shown);
        out += '\n';
    };
    // LocaleText goes through the process's locale: on this thread alone;
    // otherwise each worker writes its lists' lines as it finds them.
    TFormatHit format;
    if (!args.localeText)
        format = [&line](std::string& out, const TSearchAllHitView& h) { line(out, h, h.text); };
    TSearchAllRun run(std::move(items), AreaTemplates(), patternFor, args.where, args.threads, {}, format);
    if (format) {
        // Each list's lines as soon as it and those before it are done:
        // what is written is freed while the rest is searched.
        const int count = static_cast<int>(run.Lists().size());
        std::string block;
        for (int next = 0; next < count;) {
            run.Poll(20);
            for (; next < count && run.TakeOutput(next, block); ++next)
                std::cout.write(block.data(), static_cast<std::streamsize>(block.size()));
        }
        run.Wait();
    } else {
        run.Wait();
        // A list's hits arrive in line order (one worker walks each list
        // forward): grouping them by list in one pass puts them in order.
        std::vector<TSearchAllHit> found = run.TakeHits();
        std::vector<std::size_t> start(run.Lists().size() + 1, 0);
        for (const TSearchAllHit& h : found) ++start[static_cast<std::size_t>(h.list) + 1];
        for (std::size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
        std::vector<TSearchAllHit> sorted(found.size());
        for (TSearchAllHit& h : found) sorted[start[static_cast<std::size_t>(h.list)]++] = std::move(h);
        std::string block;
        for (const TSearchAllHit& h : sorted)
            line(block, TSearchAllHitView{h.list, h.line, h.column, {}, {}, {}, h.page},
                 LocaleText(h.text, h.page));
        std::cout.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    return SearchAllStatus(run, problems);
}

// The end of a search over many lists: each list that could not be read
// named on standard error, and the exit code.
int SearchAllStatus(const TSearchAllRun& run, std::vector<std::pair<std::string, std::string>>& problems) {
    const long hits = run.Counts().hits;
    for (const TSearchAllFailure& f : run.Failures())
        problems.emplace_back(run.Lists()[static_cast<std::size_t>(f.list)].path, f.why);
    for (const auto& [path, why] : problems)
        std::cerr << "nivra-list: " << EscapeField(path) << ": " << why << '\n';
    if (run.Counts().limited > 0) {
        std::cerr << "nivra-list: " << kRegexLimitMessage << " (" << run.Counts().limited
                  << (run.Counts().limited == 1 ? " list)\n" : " lists)\n");
        return kTrouble;
    }
    if (!problems.empty())
        std::cerr << "nivra-list: " << problems.size() << (problems.size() == 1 ? " file" : " files")
                  << " could not be read\n";
    return !problems.empty() ? kTrouble : hits == 0 ? kNotFound : kFound;
}

// The store options and parser switches the viewer would give this list.
uint32_t PrepareList(const std::string& path, Mode mode, TListSettings& settings) {
    settings = ViewerGlobals().Defaults;
    uint32_t options = ViewerGlobals().StoreOptions & ~static_cast<uint32_t>(stoEraseList);
    // Named as the viewer names it, so both find the same [LIST] section.
    ApplyListSection(settings, options, BaseName(SlashPath(path)));
    SetShortAddressMode(settings.ShortAddress);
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
            std::cerr << "nivra-list: " << EscapeField(path) << ": cannot write the index file "
                      << EscapeField(store.IndexName()) << ": " << std::strerror(store.IndexWriteErrno())
                      << '\n';
            return false;
        case TIndexWrite::NotKept:
            break;
    }
    std::cerr << "nivra-list: " << EscapeField(path) << ": no index file written: "
              << (store.ListIsItsIndex() ? "the list bears the index file's name" : "the settings keep none")
              << '\n';
    return false;
}

// A search whose text the list's bytes hold nowhere has no hit: the list
// need not be loaded (nor its index written) to say so. Anything that
// keeps the bytes from being read goes the ordinary way, which names why.
bool NoHitInBytes(const Args& args, const std::string& path, TListSettings& settings) {
    if (args.searchText.empty()) return false;  // conditions alone: every entry counts
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    TMappedFile file;
    const bool mapped = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
                        st.st_size < 0x7FFFFFFF && file.Open(fd, static_cast<std::size_t>(st.st_size));
    ::close(fd);
    if (!mapped) return false;
    const std::string_view bytes(reinterpret_cast<const char*>(file.Data()), file.Size());
    // Guessing reads much of the list; plain ASCII text needs no page.
    if (const TSearchPattern ascii =
            PatternForArgument(args.searchText, args.caseSensitive, TCodePage::Cp866, args.regex);
        !settings.CodePage && ascii.Required() != nullptr && ascii.Required()->AsciiOnly())
        return !BytesHoldMatch(ascii, bytes, args.threads);
    ResolveCodePage(settings, bytes);
    return !BytesHoldMatch(
        PatternForArgument(args.searchText, args.caseSensitive, settings.ShownPage, args.regex), bytes,
        args.threads);
}

// PATH<TAB>LINE<TAB>NAME<TAB>SIZE<TAB>DATE of each new entry, then the
// list recorded as seen (unless --no-record).
bool PrintNew(const Args& args, const std::string& path, const TListStore& store,
              const TListSettings& settings, TCatalog& catalog) {
    const TCatalogList list = CatalogListOf(store, path, settings.To);
    const std::optional<TCatalogMarks> marks = catalog.Compare(list, args.since);
    if (!marks) return false;
    std::size_t e = 0;
    for (int32_t line : marks->lines) {
        while (e < list.entries.size() && list.entries[e].line < line) ++e;
        if (e == list.entries.size()) break;
        const TCatalogEntry& entry = list.entries[e];
        std::cout << EscapeField(path) << '\t' << line + 1 << '\t' << EscapeField(entry.name) << '\t'
                  << entry.size << '\t' << EscapeField(entry.date) << '\n';
    }
    if (args.record && !catalog.ReadOnly())
        return catalog.Record(list, static_cast<int64_t>(std::time(nullptr)));
    return true;
}

// The catalog --new works with; null (said why) when there is none.
std::unique_ptr<TCatalog> OpenCatalog() {
    const std::string path = CatalogPath();
    if (path.empty()) {
        std::cerr << "nivra-list: the catalog is turned off ([DIRECTORY] CATALOG NO)\n";
        return nullptr;
    }
    std::unique_ptr<TCatalog> catalog = TCatalog::Open(path);
    if (!catalog->Usable()) {
        std::cerr << "nivra-list: history is unavailable: " << catalog->Why() << " (" << EscapeField(path)
                  << ")\n";
        return nullptr;
    }
    if (catalog->ReadOnly())
        std::cerr << "nivra-list: nothing is recorded: " << catalog->Why() << " (" << EscapeField(path)
                  << ")\n";
    return catalog;
}

// The outcome of one list: loaded (and indexed) or not, and its hits.
struct TOneResult {
    bool ok = false;
    long hits = 0;
};

TOneResult RunOne(const Args& args, const std::string& path, TCatalog* catalog,
                  const std::string& prefix = {}) {
    TListSettings settings;
    const uint32_t options = PrepareList(path, args.mode, settings);
    // Read, but no hit: a found-nothing for the exit code.
    if (args.mode == Mode::Search && NoHitInBytes(args, path, settings)) return {true, 0};
    TListStore store;
    store.SetThreads(args.threads);
    store.SetTemplates(AreaTemplates());
    store.SetSwitches(ParserSwitchesFor(settings));
    if (!store.Init(path, options)) {
        std::cerr << "nivra-list: " << EscapeField(path) << ": " << store.LoadErrorText() << '\n';
        return {};
    }
    TakeStorePage(settings, store.Switches().page);
    const TTextOut text = args.localeText ? TTextOut(LocaleText) : TTextOut();
    TOneResult result{true, 0};
    if (args.mode == Mode::Summary) {
        PrintSummary(std::cout, path, store, settings, text);
        PrintBoardName(std::cout, store, settings);
    }
    if (args.mode == Mode::Search) {
        bool limited = false;
        result.hits = PrintSearchHits(std::cout, store, args.searchText, args.caseSensitive, args.where,
                                      settings.ShownPage, text, args.threads, args.regex, &limited,
                                      args.conditions, prefix, args.count);
        if (args.count && result.hits > 0) {
            std::string line;
            PrintCount(line, EscapeField(path), result.hits);
            std::cout << line;
        }
        if (limited) {
            std::cerr << "nivra-list: " << EscapeField(path) << ": " << kRegexLimitMessage << '\n';
            result.ok = false;
        }
    }
    if (args.mode == Mode::New && !PrintNew(args, path, store, settings, *catalog)) {
        std::cerr << "nivra-list: " << EscapeField(path) << ": history is unavailable: " << catalog->Why()
                  << '\n';
        store.Done();
        return {};
    }
    store.Done();
    result.ok = result.ok && (args.mode != Mode::Index || ReportIndex(path, store));
    return result;
}

// Standard output once everything went to it: a full disk or a closed
// pipe is the run's failure, said on standard error.
bool OutputWritten() {
    errno = 0;
    std::cout.flush();
    if (std::cout) return true;
    const int error = errno;
    std::cerr << "nivra-list: error writing standard output" << (error != 0 ? ": " : "")
              << (error != 0 ? std::strerror(error) : "") << '\n';
    return false;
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
    if (args.help || args.version) {
        if (args.help)
            std::cout << kUsage << kHelp;
        else
            std::cout << "nivra-list " << kNivraVersion << '\n';
        return OutputWritten() ? 0 : 1;
    }
    SetBuildProfile(args.dos ? BuildKind::Dos : BuildKind::Os2);
    InitConfig(static_cast<int>(args.configArgv.size()), args.configArgv.data());
    ReadConfigFile();
    ReadViewerSettings();
    // Lists still load, without areas, as in the viewer.
    if (std::string why; !InstallAreaTemplates(&why) && !why.empty())
        std::cerr << "nivra-list: " << why << '\n';
    if (args.requests.wanted) {
        const int code = PrintRequests(std::cout, std::cerr, args.requests);
        return OutputWritten() ? code : 1;
    }
    if (args.mode == Mode::Node) {
        const bool ok = PrintNodeEntries(std::cout, args.lists);
        return OutputWritten() && ok ? 0 : 1;
    }
    InstallNodelist(ReadNodelistSettings());
    if (std::string error;
        args.mode == Mode::Search && args.regex &&
        (TSearchPattern::Regex(args.searchText, args.caseSensitive, TCodePage::Utf8, error),
         !error.empty())) {
        std::cerr << "nivra-list: " << error << '\n';
        return kTrouble;
    }
    if (SearchSeveral(args) && args.conditions.Any()) {
        // The fields need each list's store: one list after another, each
        // hit as PATH<TAB>LINE<TAB>COLUMN<TAB>TEXT.
        bool all = true;
        long hits = 0;
        for (const std::string& arg : args.lists) {
            std::vector<std::string> paths{arg};
            if (IsDirectory(arg)) paths = CollectLists(arg, "*", false).paths;
            for (const std::string& path : paths) {
                const TOneResult one = RunOne(args, path, nullptr, EscapeField(path) + "\t");
                all = one.ok && all;
                hits += one.hits;
            }
        }
        const bool written = OutputWritten();
        return !all || !written ? kTrouble : hits == 0 ? kNotFound : kFound;
    }
    if (SearchSeveral(args)) {
        KeepMemoryForTheRun();
        const int status = RunSearchAll(args);
        return OutputWritten() ? status : kTrouble;
    }
    std::unique_ptr<TCatalog> catalog;
    if (args.mode == Mode::New && !(catalog = OpenCatalog())) return 1;
    bool all = true;
    long hits = 0;
    for (const std::string& path : args.lists) {
        const TOneResult one = RunOne(args, path, catalog.get());
        all = one.ok && all;
        hits += one.hits;
    }
    const bool written = OutputWritten();
    if (args.mode == Mode::Search) return !all || !written ? kTrouble : hits == 0 ? kNotFound : kFound;
    return all && written ? 0 : 1;
}
