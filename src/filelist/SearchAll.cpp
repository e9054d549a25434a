#include "filelist/SearchAll.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <numeric>
#include <set>
#include <utility>

#include "config/Strings.h"
#include "filelist/CodePageGuess.h"
#include "filelist/ListSettings.h"
#include "filelist/ListStore.h"
#include "filelist/MappedFile.h"
#include "filelist/MatchMask.h"
#include "filelist/Search.h"
#include "filelist/StoreSearch.h"
#include "platform/Paths.h"

namespace nivra {

namespace {

// Lines searched between two looks at the cancel flag.
constexpr int32_t kCancelStep = 65536;
// Bytes looked at for NUL bytes: a list is text, an executable or an
// archive is not, and searching one only yields noise.
constexpr std::size_t kBinaryProbe = 4096;
// Beyond this many workers the lists wait on the disk, not on work.
constexpr int kMaxWorkers = 16;

bool MatchesMask(const std::string& name, const std::string& upperMask) {
    const std::string upper = UpCaseCopy(name);
    if (MatchMask(upper, upperMask)) return true;
    // "*.*" is the habit for "every file", also those without a dot.
    return upperMask == "*.*" && upper.find('.') == std::string::npos;
}

using DirId = std::pair<dev_t, ino_t>;

void Walk(const std::string& dir, const std::string& upperMask, bool subdirs, std::set<DirId>& seen,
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
        struct stat st{};
        if (::stat(path.c_str(), &st) != 0) {
            // A dangling link or a loop of links.
            const int error = errno;
            if (MatchesMask(name, upperMask)) {
                ++scan.unreadable;
                scan.problems.emplace_back(path, std::strerror(error));
            }
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            if (subdirs && seen.insert({st.st_dev, st.st_ino}).second) Walk(path, upperMask, subdirs, seen, scan);
            continue;
        }
        if (MatchesMask(name, upperMask) && !IsIndexFileName(name)) scan.paths.push_back(path);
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
    struct stat st{};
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

int AreaOf(const TAreaCollection& areas, int32_t line) {
    int lo = 0, hi = areas.Count();
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (areas.At(mid).FirstLine <= line) lo = mid + 1;
        else hi = mid;
    }
    return lo - 1;
}

// Lists the store can hold: beyond, its load fails and says why.
constexpr std::size_t kStoreLimit = 0x7FFFFFFF;
// Bytes read at a time when a list is searched as one text.
constexpr std::size_t kPieceBytes = std::size_t{1} << 20;

// Whether the first `size` bytes of `fd` hold an occurrence of the
// non-empty pattern, read piece by piece, each piece starting with the
// last Length() - 1 bytes of the one before. A failed read counts as an
// occurrence: the list is then loaded, and its load says what is wrong.
bool PiecesHoldMatch(int fd, std::size_t size, const TSearchPattern& pattern) {
    if (pattern.IsRegex()) return true;   // see BytesHoldMatch
    const std::size_t keep = pattern.Length() - 1;
    std::vector<char> buf(kPieceBytes + keep);
    std::size_t held = 0;   // bytes kept from the piece before
    for (std::size_t at = 0; at < size;) {
        const std::size_t want = std::min(kPieceBytes, size - at);
        const ssize_t n = ::pread(fd, buf.data() + held, want, static_cast<off_t>(at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0;   // the file shrank: what was there is searched
        const std::size_t have = held + static_cast<std::size_t>(n);
        if (pattern.Find(std::string_view(buf.data(), have)) > 0) return true;
        held = std::min(keep, have);
        std::memmove(buf.data(), buf.data() + have - held, held);
        at += static_cast<std::size_t>(n);
    }
    return false;
}

}  // namespace

bool IsIndexFileName(const std::string& name) {
    return name.size() > 4 && UpCaseCopy(name.substr(name.size() - 4)) == ".VDX";
}

TListScan CollectLists(const std::string& dir, const std::string& mask, bool subdirs) {
    TListScan scan;
    std::set<DirId> seen;
    struct stat st{};
    const std::string root = dir.empty() ? std::string(".") : SlashPath(dir);
    if (::stat(root.c_str(), &st) == 0) seen.insert({st.st_dev, st.st_ino});
    Walk(root, UpCaseCopy(mask.empty() ? std::string("*") : mask), subdirs, seen, scan);
    std::sort(scan.paths.begin(), scan.paths.end());
    return scan;
}

TSearchAllList ListForSearch(const std::string& path) {
    TSearchAllList item;
    item.path = path;
    TListSettings settings = ViewerGlobals().Defaults;
    item.options = ViewerGlobals().StoreOptions;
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

TSearchAllRun::TSearchAllRun(std::vector<TSearchAllList> lists, std::string text, bool caseSensitive, int where,
                             int threads, TLoadedList loaded)
    : TSearchAllRun(
          std::move(lists),
          [text = std::move(text), caseSensitive](TCodePage page) { return PatternForList(text, caseSensitive, page); },
          where, threads, std::move(loaded)) {}

TSearchAllRun::TSearchAllRun(std::vector<TSearchAllList> lists, TPatternFor patternFor, int where, int threads,
                             TLoadedList loaded)
    : lists_(std::move(lists)), patternFor_(std::move(patternFor)), loaded_(std::move(loaded)), where_(where) {
    const int machine = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    threads_ = std::clamp(threads > 0 ? threads : machine, 1, kMaxWorkers);
    // One group of every list: each store parses under its own list's
    // switches, so lists of different [LIST] sections share the workers.
    if (!lists_.empty()) {
        groups_.emplace_back(lists_.size());
        std::iota(groups_.front().begin(), groups_.front().end(), 0);
    }
    counts_.lists = static_cast<int>(lists_.size());
    StartGroup();
}

TSearchAllRun::~TSearchAllRun() {
    Cancel();
    Wait();
}

void TSearchAllRun::StartGroup() {
    if (cancel_.load()) {
        // The groups not started count as done, not searched.
        std::lock_guard<std::mutex> lock(mutex_);
        for (std::size_t g = nextGroup_; g < groups_.size(); ++g) {
            counts_.done += static_cast<int>(groups_[g].size());
            counts_.skipped += static_cast<int>(groups_[g].size());
        }
        nextGroup_ = groups_.size();
    }
    if (nextGroup_ >= groups_.size()) {
        finished_ = true;
        changed_.notify_all();
        return;
    }
    group_ = &groups_[nextGroup_++];
    next_.store(0);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        groupLeft_ = static_cast<int>(group_->size());
    }
    const int n = std::min(threads_, static_cast<int>(group_->size()));
    for (int i = 0; i < n; ++i) workers_.emplace_back([this] { Work(); });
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
                          [&] { return groupLeft_ == 0 || counts_.hits != polledHits_; });
        polledHits_ = counts_.hits;
        if (groupLeft_ != 0) return false;
    }
    JoinWorkers();
    StartGroup();
    return finished_;
}

void TSearchAllRun::Wait() {
    while (!Poll(1000)) {
    }
}

void TSearchAllRun::Cancel() { cancel_.store(true); }

std::vector<TSearchAllHit> TSearchAllRun::TakeHits() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(fresh_, {});
}

TSearchAllCounts TSearchAllRun::Counts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return counts_;
}

void TSearchAllRun::Work() {
    for (;;) {
        const std::size_t slot = next_.fetch_add(1);
        if (slot >= group_->size()) return;
        const int index = (*group_)[slot];
        if (cancel_.load()) Finish(index, false, true);
        else SearchOne(index);
    }
}

// Most lists of a directory hold the text nowhere: a search of the file's
// bytes as one text settles that without building the list's table (a hit
// is in some line's text, which is in the file). The page is the one the
// store would be searched in, guessed from the same bytes, and is handed
// back for that search.
bool TSearchAllRun::HoldsNoHit(const TSearchAllList& item, std::optional<TCodePage>& guessed) const {
    const int fd = ::open(item.path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 ||
        static_cast<std::size_t>(st.st_size) >= kStoreLimit) {
        ::close(fd);
        return false;
    }
    const auto size = static_cast<std::size_t>(st.st_size);
    // With the page known, or for plain ASCII text (the same in every
    // page), the file is read in pieces up to its first occurrence: the
    // threads do not queue for the process's mappings, and a list with
    // hits costs only the read up to its first one.
    std::optional<TSearchPattern> pattern;
    if (item.codePage) pattern = patternFor_(*item.codePage);
    else if (TSearchPattern ascii = patternFor_(TCodePage::Cp866); ascii.AsciiOnly()) pattern = std::move(ascii);
    if (pattern) {
        const bool none = !pattern->Empty() && !PiecesHoldMatch(fd, size, *pattern);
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
    (void)index;
    std::lock_guard<std::mutex> lock(mutex_);
    ++counts_.done;
    if (skipped) ++counts_.skipped;
    if (failed) ++counts_.failed;
    if (--groupLeft_ == 0) changed_.notify_all();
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

// One list on this thread alone: the run already has a thread per list.
void TSearchAllRun::SearchOne(int index) {
    const TSearchAllList& item = lists_[static_cast<std::size_t>(index)];
    if (const char* why = NotTextReason(item.path)) {
        Fail(index, why);
        return;
    }
    std::optional<TCodePage> guessed;
    if (HoldsNoHit(item, guessed)) {
        Finish(index, false);
        return;
    }
    TListStore store;
    store.SetThreads(1);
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
    const int32_t count = store.LineCount();
    std::vector<TSearchHit> found;
    std::vector<TSearchAllHit> batch;
    for (int32_t start = 0; start < count && !cancel_.load(); start += kCancelStep) {
        found.clear();
        FindAllInStore(pattern, where_, store, start, std::min(count, start + kCancelStep), found);
        if (found.empty()) continue;
        batch.clear();
        batch.reserve(found.size());
        for (const TSearchHit& hit : found) {
            TSearchAllHit& h = batch.emplace_back();
            h.list = index;
            h.line = hit.line;
            h.column = hit.column;
            h.page = page;
            h.text = std::string(store.LineText(hit.line));
            const int area = AreaOf(store.Areas, hit.line);
            h.board = to;
            if (area >= 0) {
                h.area = store.Areas.At(area).Name;
                if (dfs && store.Areas.At(area).Address.Zone != 0) h.board = store.Areas.At(area).Address;
            }
        }
        // One lock and one wake-up per step, not per hit: a list with a
        // hundred thousand hits must not keep the owner's thread busy.
        {
            std::lock_guard<std::mutex> lock(mutex_);
            fresh_.insert(fresh_.end(), std::make_move_iterator(batch.begin()), std::make_move_iterator(batch.end()));
            counts_.hits += static_cast<long>(batch.size());
        }
        changed_.notify_all();
    }
    if (loaded_ && !cancel_.load()) loaded_(index, store);
    store.Done();
    if (pattern.LimitHit()) {
        std::lock_guard<std::mutex> lock(mutex_);
        ++counts_.limited;
    }
    Finish(index, false);
}

}  // namespace nivra
