#include "nodelist/Nodelist.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

#include "platform/FileSystem.h"

namespace nivra {

namespace {

bool SameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// nnn of "BASE.nnn", -1 for any other name.
int DayNumber(std::string_view name, std::string_view base) {
    if (name.size() != base.size() + 4 || name[base.size()] != '.' ||
        !SameNoCase(name.substr(0, base.size()), base))
        return -1;
    int v = 0;
    for (char c : name.substr(base.size() + 1)) {
        if (c < '0' || c > '9') return -1;
        v = v * 10 + (c - '0');
    }
    return v >= 1 && v <= 366 ? v : -1;
}

// The whole file; new[] leaves the bytes unset, so nothing is written
// twice (zeroing megabytes costs as much as scanning them).
bool ReadWholeFd(int fd, std::unique_ptr<char[]>& buf, uint64_t size, std::size_t& got) {
    buf.reset(new char[size + 1]);
    got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, buf.get() + got, size - got, off_t(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        got += std::size_t(n);
    }
    return true;
}

}  // namespace

std::string ResolveNodelistFile(const std::string& setting, const std::string& base) {
    if (setting.empty() || !IsDirectory(setting)) return setting;
    DIR* d = ::opendir(setting.c_str());
    if (d == nullptr) return {};
    std::vector<std::pair<int, std::string>> found;
    while (const dirent* e = ::readdir(d)) {
        const int day = DayNumber(e->d_name, base);
        if (day > 0) found.emplace_back(day, e->d_name);
    }
    ::closedir(d);
    if (found.empty()) return {};
    std::sort(found.begin(), found.end());
    // Day numbers wrap at the new year: NODELIST.003 beside NODELIST.360
    // is the newer one.
    const int high = found.back().first;
    auto newest = found.back();
    for (const auto& f : found)
        if (high - f.first > 183) newest = f;
    return setting + (setting.back() == '/' ? "" : "/") + newest.second;
}

// One version of one file with its index: the file stays open, so lines
// are read from the version the index was made of even when a new one has
// replaced it by name.
struct TNodelist::TSnapshot {
    int Fd = -1;
    TFileIdentity Id;
    std::vector<TNodeRecord> Records;
    ~TSnapshot() {
        if (Fd >= 0) ::close(Fd);
    }
};

struct TNodelist::TSource {
    std::string Path;
    std::shared_ptr<const TSnapshot> Current;  // guarded by the list's mutex
    std::atomic<bool> Building{false};
    std::thread Builder;
    std::chrono::steady_clock::time_point Checked{};
    std::string LastProblem;
};

TNodelist::TNodelist(std::vector<std::string> files, std::string indexDir) : indexDir_(std::move(indexDir)) {
    for (std::string& f : files) {
        if (f.empty()) continue;
        auto s = std::make_unique<TSource>();
        s->Path = std::move(f);
        sources_.push_back(std::move(s));
    }
}

TNodelist::~TNodelist() {
    for (auto& s : sources_)
        if (s->Builder.joinable()) s->Builder.join();
}

void TNodelist::Build(TSource& s) {
    std::string problem;
    auto snap = std::make_shared<TSnapshot>();
    snap->Fd = ::open(s.Path.c_str(), O_RDONLY | O_CLOEXEC);
    if (snap->Fd < 0 || !IdentityOf(snap->Fd, snap->Id)) {
        problem = s.Path + ": " + std::strerror(errno);
    } else {
        const std::string indexPath = IndexPathFor(indexDir_, s.Path);
        if (!LoadNodeIndex(indexPath, snap->Id, snap->Records)) {
            std::unique_ptr<char[]> text;
            std::size_t size = 0;
            if (!ReadWholeFd(snap->Fd, text, snap->Id.Size, size)) {
                problem = s.Path + ": " + std::strerror(errno);
            } else {
                snap->Records = ScanNodelist(std::string_view(text.get(), size)).Records;
                if (snap->Records.empty()) problem = s.Path + ": no nodelist lines in it";
                // The index directory and the parents a fresh account lacks
                // (~/.local/state), private; one that cannot be made fails
                // the save, which is no error either.
                static_cast<void>(MakeDirectories(indexDir_, 0700));
                // An index that cannot be kept costs only the next start's scan.
                SaveNodeIndex(indexPath, snap->Id, snap->Records);
            }
        }
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (problem.empty()) {
        s.Current = std::move(snap);
        s.LastProblem.clear();
    } else if (problem != s.LastProblem) {
        s.LastProblem = problem;
        problems_.push_back(problem);
    }
    s.Building = false;
    built_.notify_all();
}

void TNodelist::Refresh(TSource& s) {
    if (s.Building) return;
    const auto now = std::chrono::steady_clock::now();
    std::shared_ptr<const TSnapshot> current;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        current = s.Current;
        // A stat a second is all a lookup costs to notice a new file.
        if (current && now - s.Checked < std::chrono::seconds(1)) return;
        if (!current && !s.LastProblem.empty() && now - s.Checked < std::chrono::seconds(5)) return;
        s.Checked = now;
    }
    TFileIdentity id;
    if (current && IdentityOfPath(s.Path, id) && id == current->Id) return;
    if (s.Builder.joinable()) s.Builder.join();
    s.Building = true;
    s.Builder = std::thread([this, &s] { Build(s); });
}

TNodeLookup TNodelist::Lookup(const FtnAddress& address) {
    TNodeLookup out;
    if (sources_.empty()) return out;
    TNodeRecord key;
    key.Zone = AddressNumber(address.Zone), key.Net = AddressNumber(address.Net);
    key.Node = AddressNumber(address.Node), key.Point = AddressNumber(address.Point);
    bool pending = false;
    for (auto& s : sources_) {
        Refresh(*s);
        std::shared_ptr<const TSnapshot> snap;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            snap = s->Current;
        }
        if (!snap) {
            pending = pending || s->Building;
            continue;
        }
        const auto it = std::lower_bound(snap->Records.begin(), snap->Records.end(), key, RecordKeyLess);
        if (it == snap->Records.end() || RecordKeyLess(key, *it)) continue;
        std::string line(it->Length, '\0');
        const ssize_t got = ::pread(snap->Fd, line.data(), line.size(), off_t(it->Offset));
        // Zone, Region and Host lines carry their net as their number.
        const int32_t number = key.Point != 0 ? key.Point : key.Node != 0 ? key.Node : key.Net;
        // The file changed under its name without a new inode (rewritten in
        // place): the line is not the one indexed, so nothing is answered
        // from it until the index is made again.
        if (got != ssize_t(line.size()) || LineNumberField(line) != number) {
            std::lock_guard<std::mutex> lock(mutex_);
            s->Checked = {};
            pending = true;
            continue;
        }
        if (!ParseNodeLine(line, out.Entry)) continue;
        out.Entry.Address = address;
        out.Entry.Address.Name.clear();
        out.Answer = NodeAnswer::Listed;
        return out;
    }
    out.Answer = pending ? NodeAnswer::Pending : NodeAnswer::NotListed;
    return out;
}

bool TNodelist::WaitReady(int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (auto& s : sources_) Refresh(*s);
    std::unique_lock<std::mutex> lock(mutex_);
    return built_.wait_until(lock, until, [this] {
        for (auto& s : sources_)
            if (s->Building || (!s->Current && s->LastProblem.empty())) return false;
        return true;
    });
}

std::vector<std::string> TNodelist::TakeProblems() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(problems_, {});
}

}  // namespace nivra
