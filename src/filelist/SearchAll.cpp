#include "filelist/SearchAll.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <new>
#include <set>
#include <utility>

#include "config/Strings.h"
#include "filelist/AreaTemplate.h"
#include "filelist/CodePageGuess.h"
#include "filelist/LineSweep.h"
#include "filelist/ListSettings.h"
#include "filelist/ListSkim.h"
#include "filelist/ListStore.h"
#include "filelist/MappedFile.h"
#include "filelist/MatchMask.h"
#include "filelist/Search.h"
#include "filelist/StoreSearch.h"
#include "platform/FileNameText.h"
#include "platform/Paths.h"
#include "platform/Profile.h"

namespace nivra {

namespace {

// Lines searched between two looks at the cancel flag.
constexpr int32_t kCancelStep = 65536;
// Bytes looked at for NUL bytes: a list is text, an executable or an
// archive is not, and searching one only yields noise.
constexpr std::size_t kBinaryProbe = 4096;
// Beyond this many workers the lists wait on the disk, not on work.
constexpr int kMaxWorkers = 16;

// The mask is typed (cp866, or UTF-8 with letters cp866 lacks), the name
// as the disk has it: compared in the form the file dialogs show it, so
// that a Cyrillic mask finds a list named in UTF-8 in either case, and "å*"
// finds "Åsa.lst".
bool MatchesMask(const std::string& name, const std::string& mask) {
    const std::string shown = ShownFileName(name);
    if (MatchShownMask(shown, mask)) return true;
    // "*.*" is the habit for "every file", also those without a dot.
    return mask == "*.*" && shown.find('.') == std::string::npos;
}

using DirId = std::pair<dev_t, ino_t>;

void Walk(const std::string& dir, const std::string& mask, bool subdirs, std::set<DirId>& seen,
          TListScan& scan) {
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) {
        ++scan.unreadable;
        scan.problems.emplace_back(dir, std::strerror(errno));
        return;
    }
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(d);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string path = JoinPath(dir, name);
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) {
            // A dangling link or a loop of links.
            const int error = errno;
            if (MatchesMask(name, mask)) {
                ++scan.unreadable;
                scan.problems.emplace_back(path, std::strerror(error));
            }
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            if (subdirs && seen.insert({st.st_dev, st.st_ino}).second) Walk(path, mask, subdirs, seen, scan);
            continue;
        }
        if (MatchesMask(name, mask) && !IsIndexFileName(name)) scan.paths.push_back(path);
    }
}

// Why the run should not search a list (nullptr: it may): anything that is
// not a regular file of text. The open does not wait for a FIFO's writer.
const char* NotTextReason(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        return LoadErrorText(error == ENOENT || error == ENOTDIR ? TLoadError::NotFound
                             : error == EACCES || error == EPERM ? TLoadError::NoPermission
                                                                 : TLoadError::CannotOpen);
    }
    struct stat st {};
    char buf[kBinaryProbe];
    ssize_t n = -1;
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (regular) n = ::pread(fd, buf, sizeof buf, 0);
    ::close(fd);
    if (!regular) return LoadErrorText(TLoadError::NotRegular);
    if (n == 0) return LoadErrorText(TLoadError::Empty);
    if (n < 0) return LoadErrorText(TLoadError::CannotOpen);
    return std::find(buf, buf + n, '\0') == buf + n ? nullptr : "not a text file";
}

// Lists the store can hold: beyond, its load fails and says why.
constexpr std::size_t kStoreLimit = 0x7FFFFFFF;
// Bytes read at a time when a list is searched as one text.
constexpr std::size_t kPieceBytes = std::size_t{1} << 20;

// At least `bytes` of room in the worker's buffer, its first `kept`
// bytes kept; it grows by at least half, so a worker meeting ever longer
// lists does not fault in a fresh buffer for each. Not cleared: reads
// fill it.
//
// Mapped by itself in huge pages where the system lends them: fifteen
// workers each holding a few megabytes would otherwise fault in a
// thousand small pages apiece, and page faults of one process's threads
// hold each other up.
bool Reserve(TSearchAllRun::TWorkerRoom& room, std::size_t bytes, std::size_t kept = 0) {
    if (room.capacity >= bytes) return true;
    constexpr std::size_t kHuge = std::size_t{2} << 20;
    const std::size_t want = (std::max(bytes, room.capacity + room.capacity / 2) + kHuge - 1) / kHuge * kHuge;
    void* p = ::mmap(nullptr, want, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return false;
#if defined(MADV_HUGEPAGE)
    ::madvise(p, want, MADV_HUGEPAGE);  // a hint: without it, small pages
#endif
    std::unique_ptr<char, TUnmapBytes> grown(static_cast<char*>(p), {want});
    if (kept > 0) std::memcpy(grown.get(), room.bytes.get(), kept);
    room.bytes = std::move(grown);
    room.capacity = want;
    return true;
}

// Reads bytes [at, size) of `fd` into `buf` + at; the end reached.
std::size_t ReadRest(int fd, char* buf, std::size_t at, std::size_t size) {
    while (at < size) {
        const ssize_t n = ::pread(fd, buf + at, size - at, static_cast<off_t>(at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        at += static_cast<std::size_t>(n);
    }
    return at;
}

// A descriptor of `path` when it is a regular file the store could hold
// (its size in `size`), else -1: the load then says what is wrong.
int OpenList(const std::string& path, std::size_t& size) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 ||
        static_cast<std::size_t>(st.st_size) >= kStoreLimit) {
        ::close(fd);
        return -1;
    }
    size = static_cast<std::size_t>(st.st_size);
    return fd;
}

// Whether the first `size` bytes of `fd` hold an occurrence of the
// non-empty pattern, read piece by piece into the worker's buffer, each
// piece searched with the last Length() - 1 bytes of the one before while
// it is still in the cache. Once one holds it, the whole list is read
// into the buffer and `filled` says how much of it there is, for its
// search. A failed read counts as an occurrence: the list is then loaded,
// and its load says what is wrong.
bool PiecesHoldMatch(int fd, std::size_t size, const TSearchPattern& searched,
                     TSearchAllRun::TWorkerRoom& room, std::size_t& filled) {
    filled = 0;
    const TSearchPattern* required = searched.Required();  // see BytesHoldMatch
    if (required == nullptr) return true;
    const TSearchPattern& pattern = *required;
    const std::size_t keep = pattern.Length() - 1;
    if (!Reserve(room, kPieceBytes + keep)) return true;
    std::size_t held = 0;  // bytes kept from the piece before
    for (std::size_t at = 0; at < size;) {
        char* buf = room.bytes.get();
        const std::size_t want = std::min(kPieceBytes, size - at);
        const ssize_t n = ::pread(fd, buf + held, want, static_cast<off_t>(at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0;  // the file shrank: what was there is searched
        const std::size_t have = held + static_cast<std::size_t>(n);
        if (pattern.Find(std::string_view(buf, have)) > 0) {
            // Most lists with a hit have it in their first piece: that
            // one is kept, the others are read again.
            const std::size_t kept = at == 0 ? have : 0;
            if (Reserve(room, size, kept)) filled = ReadRest(fd, room.bytes.get(), kept, size);
            return true;
        }
        held = std::min(keep, have);
        std::memmove(buf, buf + have - held, held);
        at += static_cast<std::size_t>(n);
    }
    return false;
}

}  // namespace

void TUnmapBytes::operator()(char* p) const {
    if (p != nullptr) ::munmap(p, size);
}

// The name needs something before the extension: "a.vdx" is an index, a bare ".vdx" is not.
bool IsIndexFileName(const std::string& name) {
    return name.size() > 4 && UpCaseCopy(name.substr(name.size() - 4)) == ".VDX";
}

TListScan CollectLists(const std::string& dir, const std::string& mask, bool subdirs) {
    TListScan scan;
    std::set<DirId> seen;
    struct stat st {};
    const std::string root = dir.empty() ? std::string(".") : SlashPath(dir);
    if (::stat(root.c_str(), &st) == 0) seen.insert({st.st_dev, st.st_ino});
    Walk(root, mask.empty() ? std::string("*") : mask, subdirs, seen, scan);
    std::sort(scan.paths.begin(), scan.paths.end());
    return scan;
}

TSearchAllList ListForSearch(const std::string& path, const TViewerGlobals& globals) {
    TSearchAllList item;
    item.path = path;
    TListSettings settings = globals.Defaults;
    item.options = globals.StoreOptions;
    ApplyListSection(settings, item.options, BaseName(SlashPath(path)));
    item.options &= ~stoEraseList;
    item.switches = ParserSwitchesFor(settings);
    item.to = settings.To;
    item.codePage = settings.CodePage;
    return item;
}

std::string BoardLabel(const std::string& listPath, const FtnAddress& board) {
    std::string label = BaseName(SlashPath(listPath));
    if (board.Zone != 0) label += " " + FormatAddress(board);
    return label;
}

TSearchAllRun::TSearchAllRun(std::vector<TSearchAllList> lists, const TAreaTemplates* templates,
                             std::string text, bool caseSensitive, int where, int threads, TLoadedList loaded)
    : TSearchAllRun(
          std::move(lists), templates,
          [text = std::move(text), caseSensitive](TCodePage page) {
              return PatternForList(text, caseSensitive, page);
          },
          where, threads, std::move(loaded)) {}

TSearchAllRun::TSearchAllRun(std::vector<TSearchAllList> lists, const TAreaTemplates* templates,
                             TPatternFor patternFor, int where, int threads, TLoadedList loaded,
                             TFormatHit format)
    : TSearchAllRun(std::move(lists), templates, std::move(patternFor), where, threads, std::move(loaded),
                    std::move(format), false) {}

TSearchAllRun::TSearchAllRun(std::vector<TSearchAllList> lists, const TAreaTemplates* templates,
                             TPatternFor patternFor, int where, int threads, TCountOnly)
    : TSearchAllRun(std::move(lists), templates, std::move(patternFor), where, threads, {}, {}, true) {}

TSearchAllRun::TSearchAllRun(std::vector<TSearchAllList> lists, const TAreaTemplates* templates,
                             TPatternFor patternFor, int where, int threads, TLoadedList loaded,
                             TFormatHit format, bool countOnly)
    : lists_(std::move(lists)),
      templates_(templates),
      patternFor_(std::move(patternFor)),
      loaded_(std::move(loaded)),
      format_(std::move(format)),
      countOnly_(countOnly),
      listHits_(lists_.size(), 0),
      where_(where) {
    if (format_) {
        outputs_.resize(lists_.size());
        finishedLists_.assign(lists_.size(), 0);
    }
    const int machine = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    threads_ = std::clamp(threads > 0 ? threads : machine, 1, kMaxWorkers);
    // Every list shares the workers: each store parses under its own
    // list's switches. Lists are taken in their order: the owner can then
    // write out (and give back the room of) each list's lines soon after
    // it is done.
    counts_.lists = static_cast<int>(lists_.size());
    left_ = counts_.lists;
    if (lists_.empty()) finished_ = true;
    const int n = std::min(threads_, counts_.lists);
    for (int i = 0; i < n; ++i) workers_.emplace_back([this] { Work(); });
}

TSearchAllRun::~TSearchAllRun() {
    Cancel();
    Wait();
}

void TSearchAllRun::JoinWorkers() {
    for (std::thread& t : workers_) t.join();
    workers_.clear();
}

bool TSearchAllRun::Poll(int timeoutMs) {
    if (finished_) return true;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // News is a hit since the last look, not hits still waiting to be
        // taken: an owner that takes them only at the end must not spin.
        changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                          [&] { return left_ == 0 || counts_.hits != polledHits_; });
        polledHits_ = counts_.hits;
        if (left_ != 0) return false;
    }
    JoinWorkers();
    finished_ = true;
    return true;
}

void TSearchAllRun::Wait() {
    while (!Poll(1000)) {
    }
}

// Only raises the flag; Poll or Wait is still needed to bring the run to its end.
void TSearchAllRun::Cancel() { cancel_.store(true); }

// Hits of one list come in line order, but those of different lists may be interleaved.
// Counts().hits is not lowered by taking them.
std::vector<TSearchAllHit> TSearchAllRun::TakeHits() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(fresh_, {});
}

bool TSearchAllRun::TakeOutput(int index, std::string& out) {
    if (index < 0 || static_cast<std::size_t>(index) >= outputs_.size()) {
        out.clear();
        return true;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (!finished_ && finishedLists_[static_cast<std::size_t>(index)] == 0) return false;
    // What `out` held was written: its room serves a worker again.
    if (out.capacity() > 0 && spare_.size() < static_cast<std::size_t>(threads_)) {
        out.clear();
        spare_.push_back(std::move(out));
    }
    out = std::exchange(outputs_[static_cast<std::size_t>(index)], {});
    return true;
}

TSearchAllCounts TSearchAllRun::Counts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return counts_;
}

long TSearchAllRun::ListHits(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= listHits_.size()) return 0;
    std::lock_guard<std::mutex> lock(mutex_);
    return listHits_[static_cast<std::size_t>(index)];
}

void TSearchAllRun::Work() {
    TWorkerRoom room;
    for (;;) {
        const std::size_t slot = next_.fetch_add(1);
        if (slot >= lists_.size()) return;
        const int index = static_cast<int>(slot);
        if (cancel_.load())
            Finish(index, false, true);
        else
            SearchOne(index, room);
    }
}

// Most lists of a directory hold the text nowhere: a search of the file's
// bytes as one text settles that without building the list's table (a hit
// is in some line's text, which is in the file). The page is the one the
// store would be searched in, guessed from the same bytes, and is handed
// back for that search.
bool TSearchAllRun::HoldsNoHit(const TSearchAllList& item, std::optional<TCodePage>& guessed,
                               TWorkerRoom& room, std::size_t& filled) const {
    filled = 0;
    std::size_t size = 0;
    const int fd = OpenList(item.path, size);
    if (fd < 0) return false;
    // With the page known, or for plain ASCII text (the same in every
    // page), the file is read in pieces into the worker's buffer: the
    // threads do not queue for the process's mappings, and a list with
    // hits is read once, for both searches.
    std::optional<TSearchPattern> pattern;
    if (item.codePage)
        pattern = patternFor_(*item.codePage);
    else if (TSearchPattern ascii = patternFor_(TCodePage::Cp866);
             ascii.Required() && ascii.Required()->AsciiOnly())
        pattern = std::move(ascii);
    if (pattern) {
        const bool none = !pattern->Empty() && !PiecesHoldMatch(fd, size, *pattern, room, filled);
        ::close(fd);
        return none || pattern->Empty();
    }
    // Guessing the page reads parts of the whole list.
    TMappedFile file;
    const bool mapped = file.Open(fd, size);
    ::close(fd);
    if (!mapped) return false;
    const std::string_view bytes(reinterpret_cast<const char*>(file.Data()), file.Size());
    guessed = GuessCodePage(bytes);
    return !BytesHoldMatch(patternFor_(*guessed), bytes);
}

void TSearchAllRun::Finish(int index, bool failed, bool skipped) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (format_) finishedLists_[static_cast<std::size_t>(index)] = 1;
    ++counts_.done;
    if (skipped) ++counts_.skipped;
    if (failed) ++counts_.failed;
    if (--left_ == 0) changed_.notify_all();
}

void TSearchAllRun::Fail(int index, std::string why) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        failures_.push_back({index, std::move(why)});
    }
    Finish(index, true);
}

std::vector<TSearchAllFailure> TSearchAllRun::Failures() const {
    std::vector<TSearchAllFailure> all;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        all = failures_;
    }
    std::sort(all.begin(), all.end(),
              [](const TSearchAllFailure& a, const TSearchAllFailure& b) { return a.list < b.list; });
    return all;
}

void TSearchAllRun::Emit(const TSearchAllHitView& hit, TWorkerRoom& room) {
    if (format_) {
        format_(room.out, hit);
        return;
    }
    TSearchAllHit& h = room.batch.emplace_back();
    h.list = hit.list;
    h.line = hit.line;
    h.column = hit.column;
    h.text = std::string(hit.text);
    h.area = std::string(hit.area);
    h.board = hit.board;
    h.page = hit.page;
}

// One lock and one wake-up per step, not per hit: a list with a hundred
// thousand hits must not keep the owner's thread busy.
void TSearchAllRun::Publish(int index, TWorkerRoom& room, long hits) {
    if (hits == 0) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        fresh_.insert(fresh_.end(), std::make_move_iterator(room.batch.begin()),
                      std::make_move_iterator(room.batch.end()));
        counts_.hits += hits;
        listHits_[static_cast<std::size_t>(index)] += hits;
    }
    room.batch.clear();
    changed_.notify_all();
}

// The list's formatted hits go to the owner as they are; the worker goes
// on in a string the owner has written out and given back (TakeOutput):
// strings of a few hundred kilobytes made and freed for every list would
// each be a mapping of their own, and every thread's page faults wait
// while one is made or unmade.
void TSearchAllRun::KeepOutput(int index, TWorkerRoom& room) {
    if (!format_ || room.out.empty()) return;
    std::lock_guard<std::mutex> lock(mutex_);
    outputs_[static_cast<std::size_t>(index)] = std::move(room.out);
    room.out.clear();
    if (!spare_.empty()) {
        room.out = std::move(spare_.back());
        spare_.pop_back();
    }
}

// One list on this thread alone: the run already has a thread per list.
// A list with hits is loaded as the viewer loads it where the load has
// more to do than search: write or erase its index, or hand the loaded
// list on; every other one is only skimmed, with the same hits.
void TSearchAllRun::SearchOne(int index, TWorkerRoom& room) {
    const TSearchAllList& item = lists_[static_cast<std::size_t>(index)];
    if (const char* why = NotTextReason(item.path)) {
        Fail(index, why);
        return;
    }
    std::optional<TCodePage> guessed;
    std::size_t filled = 0;
    if (HoldsNoHit(item, guessed, room, filled)) {
        Finish(index, false);
        return;
    }
    const bool loadWanted = loaded_ || (item.options & (stoCreateIndex | stoEraseIndex)) != 0;
    if (loadWanted || !SkimAndSearch(index, guessed, room, filled)) LoadAndSearch(index, guessed, room);
}

const TAreaTemplates* TSearchAllRun::TemplatesFor(TCodePage page) {
    if (templates_ == nullptr || page == TCodePage::Cp866) return templates_;
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& [p, t] : pageTemplates_)
        if (p == page) return t.get();
    pageTemplates_.emplace_back(page, std::make_unique<TAreaTemplates>(TemplatesInPage(*templates_, page)));
    return pageTemplates_.back().second.get();
}

namespace {

// The whole of a regular file into `buffer` by pread (no mapping: many
// threads mapping and unmapping lists queue for the process's mappings).
// False when it cannot be read so: the load then says why.
bool ReadWhole(const std::string& path, TSearchAllRun::TWorkerRoom& room, std::size_t& size) {
    std::size_t want = 0;
    const int fd = OpenList(path, want);
    if (fd < 0) return false;
    size = Reserve(room, want) ? ReadRest(fd, room.bytes.get(), 0, want) : 0;
    ::close(fd);
    return size > 0;
}

}  // namespace

bool TSearchAllRun::SkimAndSearch(int index, std::optional<TCodePage> guessed, TWorkerRoom& room,
                                  std::size_t filled) {
    const TSearchAllList& item = lists_[static_cast<std::size_t>(index)];
    std::size_t size = filled;
    if (size == 0 && !ReadWhole(item.path, room, size)) return false;
    const std::string_view bytes(room.bytes.get(), size);
    // The page the store would take: the guess over the same bytes.
    ParserSwitches switches = item.switches;
    if (switches.guessPage) {
        switches.page = guessed ? *guessed : GuessCodePage(bytes);
        switches.guessPage = false;
    }
    TListSkim skim(bytes, switches, TemplatesFor(switches.page), IsDosBuild(), std::move(room.starts));
    const bool dfs = skim.Areas.AnyWithAddress();
    FtnAddress to = item.to;
    if (to.Zone == 0 && skim.Addresses.Count() > 0) to = skim.Addresses.At(0);
    const TCodePage page = item.codePage ? *item.codePage : switches.page;
    const TSearchPattern pattern = patternFor_(page);
    SearchSteps(
        {index, skim.LineCount(), &skim.Areas, to, dfs, page},
        [&](int32_t first, int32_t end, std::vector<TSearchHit>& found) {
            SweepLines(pattern, where_, skim, first, end, found);
        },
        [&](int32_t line) { return skim.LineText(line); }, room);
    room.starts = std::move(skim).TakeStarts();
    Done(index, pattern, room);
    return true;
}

void TSearchAllRun::LoadAndSearch(int index, std::optional<TCodePage> guessed, TWorkerRoom& room) {
    const TSearchAllList& item = lists_[static_cast<std::size_t>(index)];
    TListStore store;
    store.SetThreads(1);
    store.SetTemplates(templates_);
    // The guess over the same bytes is the store's: made once.
    ParserSwitches switches = item.switches;
    if (guessed && switches.guessPage) {
        switches.page = *guessed;
        switches.guessPage = false;
    }
    store.SetSwitches(switches);
    if (!store.Init(item.path, item.options)) {
        Fail(index, store.LoadErrorText());
        return;
    }
    const bool dfs = store.Header().AreasWithAddresses == 1;
    FtnAddress to = item.to;
    if (to.Zone == 0 && store.Addresses.Count() > 0) to = store.Addresses.At(0);
    // CODEPAGE, or the page the store guessed before it parsed the list.
    const TCodePage page = item.codePage ? *item.codePage : store.Switches().page;
    const TSearchPattern pattern = patternFor_(page);
    SearchSteps(
        {index, store.LineCount(), &store.Areas, to, dfs, page},
        [&](int32_t first, int32_t end, std::vector<TSearchHit>& found) {
            FindAllInStore(pattern, where_, store, first, end, found);
        },
        [&](int32_t line) { return store.LineText(line); }, room);
    if (loaded_ && !cancel_.load()) loaded_(index, store);
    store.Done();
    Done(index, pattern, room);
}

// A list's hits, a step of lines at a time, each with its area and board.
void TSearchAllRun::SearchSteps(const TListAtHand& list, const TSweep& sweep,
                                const std::function<std::string_view(int32_t)>& text, TWorkerRoom& room) {
    std::vector<TSearchHit>& found = room.found;
    for (int32_t start = 0; start < list.lines && !cancel_.load(); start += kCancelStep) {
        found.clear();
        sweep(start, std::min(list.lines, start + kCancelStep), found);
        const auto hits = static_cast<long>(found.size());
        // A count needs neither the line's text nor its area.
        if (countOnly_) found.clear();
        for (const TSearchHit& hit : found) {
            TSearchAllHitView h{list.index, hit.line, hit.column, text(hit.line), {}, list.to, list.page};
            if (const int area = list.areas->AreaOfLine(hit.line); area >= 0) {
                const TAreaRec& a = list.areas->At(area);
                h.area = a.Name;
                if (list.dfs && a.Address.Zone != 0) h.board = a.Address;
            }
            Emit(h, room);
        }
        Publish(list.index, room, hits);
    }
}

void TSearchAllRun::Done(int index, const TSearchPattern& pattern, TWorkerRoom& room) {
    KeepOutput(index, room);
    if (pattern.LimitHit()) {
        std::lock_guard<std::mutex> lock(mutex_);
        ++counts_.limited;
    }
    Finish(index, false);
}

}  // namespace nivra
