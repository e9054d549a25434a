#include "freq/OutboundWriter.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <unordered_set>
#include <vector>

#include "config/Debug.h"
#include "freq/FreqFiles.h"
#include "freq/FreqWriter.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

namespace nivra {

namespace {

std::string Hex(uint16_t v, int digits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*x", digits, static_cast<unsigned>(v));
    return buf;
}

constexpr std::string_view kLockTag = "nivra ";
// How long a flag held by another running instance of this program is
// waited for: it holds one for the few milliseconds of a write.
constexpr auto kOwnFlagWait = std::chrono::seconds(10);

// The kernel's start time of a process (field 22 of /proc/PID/stat), which
// tells a live process from a later one that got the same number; "" where
// /proc cannot tell.
std::string ProcessStart(long pid) {
    const TFileBytes proc = ReadWholeFile("/proc/" + std::to_string(pid) + "/stat");
    if (!proc) return {};
    const std::string& text = proc.bytes;
    std::size_t at = text.rfind(')');
    if (at == std::string::npos) return {};
    // Fields after the command name, from the state (field 3) on.
    std::size_t pos = at + 2;
    for (int field = 3; field < 22 && pos < text.size(); ++field) {
        pos = text.find(' ', pos);
        if (pos == std::string::npos) return {};
        ++pos;
    }
    std::size_t stop = text.find(' ', pos);
    return pos < text.size() ? text.substr(pos, stop == std::string::npos ? std::string::npos : stop - pos)
                             : "";
}

std::string OwnFlagText() {
    const long pid = static_cast<long>(::getpid());
    return std::string(kLockTag) + std::to_string(pid) + " " + ProcessStart(pid) + "\n";
}

// Gone: no flag there any more (its holder let it go while we looked).
enum class TFlagOwner { Mailer, OurLive, OurStale, Gone };

// Whose flag the text is: ours name this program, our process id and its
// start time (older versions wrote the id alone); anything else belongs to
// a mailer. A flag of ours is stale when its process is gone, or when the
// number now belongs to a process started at another time.
TFlagOwner FlagOwner(const std::string& text) {
    if (!text.starts_with(kLockTag)) return TFlagOwner::Mailer;
    char* end = nullptr;
    const long pid = std::strtol(text.c_str() + kLockTag.size(), &end, 10);
    if (pid <= 0) return TFlagOwner::Mailer;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return TFlagOwner::OurStale;
    std::string start(end != nullptr ? end : "");
    const std::size_t first = start.find_first_not_of(' ');
    start = first == std::string::npos ? "" : start.substr(first);
    while (!start.empty() && (start.back() == '\n' || start.back() == '\r' || start.back() == ' '))
        start.pop_back();
    const std::string now = ProcessStart(pid);
    if (!start.empty() && !now.empty() && start != now) return TFlagOwner::OurStale;
    // Our own number and start: a flag this process left, never one to wait for.
    if (pid == static_cast<long>(::getpid())) return TFlagOwner::OurStale;
    return TFlagOwner::OurLive;
}

// `inode`, when given, receives the flag file's inode as it was read.
TFlagOwner FlagOwnerOf(const std::string& path, ino_t* inode = nullptr) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // A flag we cannot read is a mailer's: it is held for a session.
    if (fd < 0) return errno == ENOENT ? TFlagOwner::Gone : TFlagOwner::Mailer;
    struct stat st {};
    std::string text;
    char buf[256];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0) text.append(buf, std::size_t(n));
    const bool ok = n == 0 && ::fstat(fd, &st) == 0;
    ::close(fd);
    if (!ok) return TFlagOwner::Mailer;
    if (inode != nullptr) *inode = st.st_ino;
    return FlagOwner(text);
}

// Removes a stale flag of ours, unless another instance has put its own
// flag in its place since it was read: only the file that was judged goes.
void RemoveStaleFlag(const std::string& path, ino_t judged) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && st.st_ino == judged) ::unlink(path.c_str());
}

// Creates path holding text, or nothing when an entry of that name exists:
// the text is written under a temporary name and linked, so a flag is never
// seen empty and taken for a mailer's.
bool CreateFlag(const std::string& path, const std::string& text, const TWriteFunction& write) {
    // Named as the writers' temporaries are, so that a run killed right
    // here leaves nothing the next one does not remove.
    const std::string temp = JoinPath(DirName(path), ".nivra-" + std::to_string(::getpid()) + "-flag.tmp");
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    std::string error;
    const bool written = WriteAll(fd, text, error, write);
    int err = errno;
    ::close(fd);
    const bool linked = written && ::link(temp.c_str(), path.c_str()) == 0;
    if (written) err = errno;
    ::unlink(temp.c_str());
    errno = linked ? 0 : err;
    return linked;
}

// Holds the destination's busy flag while its files are rewritten, so that
// binkd starts no session with it meanwhile (binkd honours a lower-case
// .bsy for its own calls and for incoming sessions) and no other instance
// of this program rewrites the request file at the same time. Another
// instance's flag is waited for; a mailer's means a session runs, which
// may delete the request file when it ends: nothing is written then.
class TBusyFlag {
public:
    TBusyFlag(const std::string& baseName, std::string& error, const TWriteFunction& write)
        : path_(baseName + ".bsy") {
        const std::string text = OwnFlagText();
        const auto until = std::chrono::steady_clock::now() + kOwnFlagWait;
        auto pause = std::chrono::microseconds(200);
        for (;;) {
            if (CreateFlag(path_, text, write)) {
                held_ = true;
                return;
            }
            if (errno != EEXIST) {
                error = "Cannot create the busy flag " + path_ + ": " + ErrnoText(errno);
                return;
            }
            ino_t inode = 0;
            switch (FlagOwnerOf(path_, &inode)) {
                case TFlagOwner::Mailer:
                    error = "A mailer session holds " + path_ + "; the freqs for it stay pending";
                    return;
                // Let go while we looked: take it now. Removing anything here
                // could remove the flag another instance has just made.
                case TFlagOwner::Gone:
                    continue;
                case TFlagOwner::OurStale:
                    RemoveStaleFlag(path_, inode);
                    continue;
                case TFlagOwner::OurLive:
                    break;
            }
            if (std::chrono::steady_clock::now() >= until) {
                error = "Another Nivra has held " + path_ + " for over " +
                        std::to_string(kOwnFlagWait.count()) + " s; the freqs for it stay pending";
                return;
            }
            std::this_thread::sleep_for(pause);
            pause = std::min(pause * 2, std::chrono::microseconds(20000));
        }
    }
    ~TBusyFlag() {
        if (held_) ::unlink(path_.c_str());
    }
    TBusyFlag(const TBusyFlag&) = delete;
    TBusyFlag& operator=(const TBusyFlag&) = delete;
    bool Held() const { return held_; }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    bool held_ = false;
};

// Case-blind key of a request line: boards match names without case, and
// a line "NAME" asks for the same file as "name".
std::string LineKey(std::string_view line) { return AsciiLower(line); }

// The request file's lines without empty ones, each ended by CR LF, with
// those of names not among them added in order. `added` counts the new ones.
std::string RequestFileText(const std::string& old, const std::vector<std::string_view>& names, int& added) {
    std::string out;
    std::size_t bytes = old.size();
    for (std::string_view name : names) bytes += name.size() + 2;
    out.reserve(bytes);
    std::unordered_set<std::string> present;
    std::size_t pos = 0;
    while (pos < old.size()) {
        std::size_t end = old.find('\n', pos);
        if (end == std::string::npos) end = old.size();
        std::string_view line(old.data() + pos, end - pos);
        while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty()) {
            out.append(line);
            out += "\r\n";
            present.insert(LineKey(line));
        }
        pos = end + 1;
    }
    added = 0;
    for (std::string_view name : names) {
        if (!present.insert(LineKey(name)).second) continue;
        out.append(name);
        out += "\r\n";
        ++added;
    }
    return out;
}

bool EmptyFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0;
}

}  // namespace

std::string OutboundBaseName(const FtnAddress& to, const std::string& outbound, int16_t ownZone) {
    if (outbound.empty()) return {};
    std::string base = outbound;
    if (to.Zone != ownZone) base += "." + Hex(static_cast<uint16_t>(to.Zone), 3);
    base += "/" + Hex(static_cast<uint16_t>(to.Net), 4) + Hex(static_cast<uint16_t>(to.Node), 4);
    if (to.Point != 0) base += ".pnt/" + Hex(static_cast<uint16_t>(to.Point), 8);
    return base;
}

std::string OutboundBaseName(const FtnAddress& to, const TFreqSettings& settings) {
    return OutboundBaseName(to, settings.BinkOutbound, settings.Address.Zone);
}

const char* FlavourExtension(uint32_t attr) {
    const char* ext = ".flo";
    if (attr & faDir) ext = ".dlo";
    if (attr & faHold) ext = ".hlo";
    if (attr & faCra) ext = ".clo";
    if (attr & faImm) ext = ".ilo";
    return ext;
}

bool RequestableName(std::string_view name, std::string& error) {
    if (name.empty()) {
        error = "The freq has no file name; nothing to request";
        return false;
    }
    if (name.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) {
        error = "The file name holds a line break; it is not written to the request file";
        return false;
    }
    if (name.find_first_of("/\\") != std::string_view::npos) {
        error = "The file name " + std::string(name) +
                " holds a path separator; it is not written to the request file";
        return false;
    }
    return true;
}

bool OutboundBusy(const std::string& baseName) {
    if (baseName.empty()) return false;
    const std::string dir = DirName(baseName), stem = BaseName(baseName);
    const std::vector<std::string> entries = ListDir(dir);
    for (const char* ext : {".bsy", ".csy"}) {
        std::string found = FindNoCaseIn(entries, stem + ext);
        if (!found.empty() && FlagOwnerOf(JoinPath(dir, found)) == TFlagOwner::Mailer) return true;
    }
    return false;
}

void CreateBinkFreqs(const std::vector<const TFreq*>& freqs, const TWriterEnv& env, std::vector<bool>& ok,
                     std::string& error, TCodePage* errorPage) {
    if (errorPage) *errorPage = TCodePage::Cp866;
    ok.assign(freqs.size(), false);
    if (freqs.empty()) return;
    const std::string base = OutboundBaseName(freqs.front()->To, env.Settings);
    if (base.empty()) {
        error = "BINKOUTBOUND is not set: no outbound directory to write the request into";
        return;
    }
    std::vector<std::string_view> names;
    std::vector<std::size_t> valid;
    std::vector<std::string> flavours;
    std::string refused;  // why the last unwritable name was refused
    TCodePage refusedPage = TCodePage::Cp866;
    for (std::size_t i = 0; i < freqs.size(); ++i) {
        if (!RequestableName(freqs[i]->FileName, refused)) {
            refusedPage = freqs[i]->Page;
            continue;
        }
        names.push_back(freqs[i]->FileName);
        valid.push_back(i);
        std::string ext = FlavourExtension(freqs[i]->Attr);
        if (std::find(flavours.begin(), flavours.end(), ext) == flavours.end()) flavours.push_back(ext);
    }
    error = refused;
    if (valid.empty()) {
        if (errorPage && !refused.empty()) *errorPage = refusedPage;
        return;
    }
    const std::string dir = DirName(base), stem = BaseName(base);
    if (!MakeDirs(dir, error)) {
        DebugTrace("Freq/CreateBinkFreq", "Cannot create full path: " + base + ".req");
        return;
    }
    RemoveStaleTemporaries(dir);
    TBusyFlag busy(base, error, env.Write);
    if (!busy.Held()) {
        DebugTrace("Freq/CreateBinkFreq", error);
        return;
    }
    const std::vector<std::string> entries = ListDir(dir);
    // A mailer that spells its flag in capitals holds the board too.
    const std::string ourFlag = BaseName(busy.Path());
    for (const std::string& entry : entries) {
        if (entry == ourFlag || AsciiLower(entry) != AsciiLower(ourFlag)) continue;
        if (FlagOwnerOf(JoinPath(dir, entry)) != TFlagOwner::Mailer) continue;
        error = "A mailer session holds " + JoinPath(dir, entry) + "; the freqs for it stay pending";
        return;
    }
    std::string file = FindNoCaseIn(entries, stem + ".req");
    const bool existed = !file.empty();
    std::string old;
    if (existed) {
        TFileBytes request = ReadWholeFile(JoinPath(dir, file));
        if (!request) {
            error = "Cannot read " + request.error.path + ": " + ErrnoText(request.error.code);
            return;
        }
        old = std::move(request.bytes);
    } else {
        file = stem + ".req";
    }
    DebugTrace("Freq/CreateBinkFreq", "ReqName=" + JoinPath(dir, file));
    // The flow files first: should the request then fail, those made here
    // are removed again, and a retry finds the outbound as it was.
    std::vector<std::string> madeFlows;
    auto undoFlows = [&] {
        for (const std::string& flow : madeFlows)
            if (EmptyFile(flow)) ::unlink(flow.c_str());
    };
    if (env.Settings.CreateLo) {
        for (const std::string& ext : flavours) {
            if (!FindNoCaseIn(entries, stem + ext).empty()) continue;
            const std::string flow = JoinPath(dir, stem + ext);
            if (CreateEmptyFile(flow, error)) {
                madeFlows.push_back(flow);
            } else if (!error.empty()) {
                DebugTrace("Freq/CreateBinkFreq", "Cannot create full path: " + flow);
                undoFlows();
                return;
            }
        }
    }
    int added = 0;
    const std::string text = RequestFileText(old, names, added);
    // Every name pending there already: the file stays as it is.
    if ((added > 0 || !existed) &&
        PublishFile(dir, file, text, true, error, env.Write) != TPublish::Written) {
        DebugTrace("Freq/CreateBinkFreq", "Cannot create full path: " + base + ".req");
        undoFlows();
        return;
    }
    for (std::size_t i : valid) ok[i] = true;
    error = refused;
    if (errorPage && !refused.empty()) *errorPage = refusedPage;
}

bool CreateBinkFreq(const TFreq& freq, const TWriterEnv& env, std::string& error, TCodePage* errorPage) {
    std::vector<bool> ok;
    CreateBinkFreqs({&freq}, env, ok, error, errorPage);
    return ok.front();
}

void RemoveStaleOwnFlags(const std::string& outboundSetting) {
    std::string outbound = outboundSetting;
    while (outbound.size() > 1 && outbound.back() == '/') outbound.pop_back();
    const std::string parent = DirName(outbound), name = BaseName(outbound);
    if (name.empty() || name == "." || name == "..") return;
    auto sweep = [](const std::string& dir) {
        RemoveStaleTemporaries(dir);
        for (const std::string& entry : ListDir(dir)) {
            const std::string ext = AsciiLower(entry.size() > 4 ? entry.substr(entry.size() - 4) : "");
            if (ext != ".bsy") continue;
            const std::string path = JoinPath(dir, entry);
            ino_t inode = 0;
            if (FlagOwnerOf(path, &inode) == TFlagOwner::OurStale) RemoveStaleFlag(path, inode);
        }
    };
    // The own zone's directory, the other zones' (name.zzz) and the point
    // directories (*.pnt) inside each.
    for (const std::string& entry : ListDir(parent)) {
        if (entry != name && !(entry.size() > name.size() + 1 && entry.starts_with(name + "."))) continue;
        const std::string zone = JoinPath(parent, entry);
        if (!IsDirectory(zone)) continue;
        sweep(zone);
        for (const std::string& sub : ListDir(zone))
            if (AsciiLower(sub).ends_with(".pnt") && IsDirectory(JoinPath(zone, sub)))
                sweep(JoinPath(zone, sub));
    }
}

bool DestinationBusy(const FtnAddress& to, const TFreqSettings& settings) {
    return OutboundBusy(OutboundBaseName(to, settings));
}

}  // namespace nivra
