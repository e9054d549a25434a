#include "filelist/SearchAll.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <utility>

#include "config/Strings.h"
#include "filelist/ListSettings.h"
#include "filelist/ListStore.h"
#include "filelist/MatchMask.h"
#include "filelist/Search.h"
#include "filelist/StoreSearch.h"
#include "platform/Paths.h"

namespace nivra {

namespace {

// Lines searched between two looks at the cancel flag.
constexpr int32_t kCancelStep = 16384;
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
            if (MatchesMask(name, upperMask)) ++scan.unreadable;
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            if (subdirs && seen.insert({st.st_dev, st.st_ino}).second) Walk(path, upperMask, subdirs, seen, scan);
            continue;
        }
        if (MatchesMask(name, upperMask) && !IsIndexFileName(name)) scan.paths.push_back(path);
    }
}

// A list the run should not search: anything that is not a regular file
// of text. The open does not wait for a FIFO's writer.
bool LooksLikeText(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st{};
    char buf[kBinaryProbe];
    ssize_t n = -1;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) n = ::pread(fd, buf, sizeof buf, 0);
    ::close(fd);
    return n > 0 && std::find(buf, buf + n, '\0') == buf + n;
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

// The first `count` lines of a source: a walk over it ends at `count`, so
// a long list is searched in steps with a look at the cancel flag between.
class TPrefixSource : public TSearchSource {
public:
    TPrefixSource(const TSearchSource& source, int32_t count) : source_(source), count_(count) {}
    int32_t LineCount() const override { return count_; }
    TSearchLine Line(int32_t n) const override { return source_.Line(n); }

private:
    const TSearchSource& source_;
    int32_t count_;
};

bool SameSwitches(const ParserSwitches& a, const ParserSwitches& b) {
    return a.shortAddress == b.shortAddress && a.longNames == b.longNames && a.namePos == b.namePos;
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
                             int threads)
    : TSearchAllRun(
          std::move(lists),
          [text = std::move(text), caseSensitive](TCodePage page) { return PatternForList(text, caseSensitive, page); },
          where, threads) {}

TSearchAllRun::TSearchAllRun(std::vector<TSearchAllList> lists, TPatternFor patternFor, int where, int threads)
    : lists_(std::move(lists)), patternFor_(std::move(patternFor)), where_(where) {
    const int machine = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    threads_ = std::clamp(threads > 0 ? threads : machine, 1, kMaxWorkers);
    for (int i = 0; i < static_cast<int>(lists_.size()); ++i) {
        auto same = [&](const std::vector<int>& g) {
            return SameSwitches(lists_[static_cast<std::size_t>(g.front())].switches,
                                lists_[static_cast<std::size_t>(i)].switches);
        };
        auto it = std::find_if(groups_.begin(), groups_.end(), same);
        if (it == groups_.end()) groups_.push_back({i});
        else it->push_back(i);
    }
    counts_.lists = static_cast<int>(lists_.size());
    ownerSwitches_ = GetParserSwitches();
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
        SetParserSwitches(ownerSwitches_);
        finished_ = true;
        changed_.notify_all();
        return;
    }
    group_ = &groups_[nextGroup_++];
    SetParserSwitches(lists_[static_cast<std::size_t>(group_->front())].switches);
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

void TSearchAllRun::Finish(int index, bool failed, bool skipped) {
    (void)index;
    std::lock_guard<std::mutex> lock(mutex_);
    ++counts_.done;
    if (skipped) ++counts_.skipped;
    if (failed) ++counts_.failed;
    if (--groupLeft_ == 0) changed_.notify_all();
}

// One list on this thread alone: the run already has a thread per list.
void TSearchAllRun::SearchOne(int index) {
    const TSearchAllList& item = lists_[static_cast<std::size_t>(index)];
    if (!LooksLikeText(item.path)) {
        Finish(index, true);
        return;
    }
    TListStore store;
    store.SetThreads(1);
    store.SetSwitches(item.switches);
    if (!store.Init(item.path, item.options)) {
        Finish(index, true);
        return;
    }
    const bool dfs = store.Header().AreasWithAddresses == 1;
    FtnAddress to = item.to;
    if (to.Zone == 0 && store.Addresses.Count() > 0) to = store.Addresses.At(0);
    // CODEPAGE, or the page the store guessed before it parsed the list.
    const TCodePage page = item.codePage ? *item.codePage : store.Switches().page;
    const TSearchPattern pattern = patternFor_(page);
    const TListStoreSource source(store);
    const int32_t count = store.LineCount();
    for (int32_t start = 0; start < count && !cancel_.load();) {
        const int32_t stop = std::min(count, start + kCancelStep);
        const TSearchHit hit = FindFrom(pattern, where_, TPrefixSource(source, stop), start, true, -1);
        if (!hit.Found()) {
            start = stop;
            continue;
        }
        TSearchAllHit h;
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
        {
            std::lock_guard<std::mutex> lock(mutex_);
            fresh_.push_back(std::move(h));
            ++counts_.hits;
        }
        changed_.notify_all();
        start = hit.line + 1;
    }
    store.Done();
    Finish(index, false);
}

}  // namespace nivra
