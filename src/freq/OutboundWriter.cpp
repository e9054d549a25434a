#include "freq/OutboundWriter.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "config/Debug.h"
#include "freq/FreqFiles.h"
#include "freq/FreqWriter.h"
#include "platform/Paths.h"

namespace nivra {

namespace {

std::string Hex(uint16_t v, int digits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*x", digits, static_cast<unsigned>(v));
    return buf;
}

constexpr std::string_view kLockTag = "nivra ";

// A busy flag this program wrote and did not remove because it was killed:
// it names us and a process that no longer runs.
bool StaleOwnFlag(const std::string& path) {
    std::string text, error;
    if (!ReadWholeFile(path, text, error) || !text.starts_with(kLockTag)) return false;
    long pid = std::strtol(text.c_str() + kLockTag.size(), nullptr, 10);
    if (pid <= 0) return false;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Holds the destination's busy flag while its files are rewritten, so that
// binkd starts no session with it meanwhile (binkd honours a lower-case
// .bsy for its own calls and for incoming sessions). When another program
// holds the flag already, the operator was warned by the busy check and
// chose to go on: the files are written without the flag.
class TBusyFlag {
public:
    explicit TBusyFlag(const std::string& baseName) : path_(baseName + ".bsy") {
        for (int attempt = 0; attempt < 2; ++attempt) {
            int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0) {
                std::string text = std::string(kLockTag) + std::to_string(::getpid()) + "\n", error;
                WriteAll(fd, text, error);
                ::close(fd);
                held_ = true;
                return;
            }
            if (errno != EEXIST || !StaleOwnFlag(path_)) return;
            ::unlink(path_.c_str());
        }
    }
    ~TBusyFlag() {
        if (held_) ::unlink(path_.c_str());
    }
    TBusyFlag(const TBusyFlag&) = delete;
    TBusyFlag& operator=(const TBusyFlag&) = delete;

private:
    std::string path_;
    bool held_ = false;
};

// The request file's lines without empty ones, each ended by CR LF, with
// `name` added last.
std::string RequestFileText(const std::string& old, const std::string& name) {
    std::string out;
    out.reserve(old.size() + name.size() + 2);
    std::size_t pos = 0;
    while (pos < old.size()) {
        std::size_t end = old.find('\n', pos);
        if (end == std::string::npos) end = old.size();
        std::string_view line(old.data() + pos, end - pos);
        while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty()) {
            out.append(line);
            out += "\r\n";
        }
        pos = end + 1;
    }
    out += name;
    out += "\r\n";
    return out;
}

bool AppendRequest(const std::string& dir, const std::string& stem, const std::string& name, std::string& error) {
    std::string file = FindNoCase(dir, stem + ".req");
    std::string old;
    if (!file.empty()) {
        if (!ReadWholeFile(JoinPath(dir, file), old, error)) return false;
    } else {
        file = stem + ".req";
    }
    DebugTrace("Freq/CreateBinkFreq", "ReqName=" + JoinPath(dir, file));
    return PublishFile(dir, file, RequestFileText(old, name), true, error) == TPublish::Written;
}

bool EmptyFile(const std::string& path) {
    struct stat st{};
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

std::string OutboundBaseName(const FtnAddress& to) {
    return OutboundBaseName(to, FreqSettings().BinkOutbound, FreqSettings().Address.Zone);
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
        error = "The file name " + std::string(name) + " holds a path separator; it is not written to the request file";
        return false;
    }
    return true;
}

bool OutboundBusy(const std::string& baseName) {
    if (baseName.empty()) return false;
    const std::string dir = DirName(baseName), stem = BaseName(baseName);
    for (const char* ext : {".bsy", ".csy"}) {
        std::string found = FindNoCase(dir, stem + ext);
        if (!found.empty() && !StaleOwnFlag(JoinPath(dir, found))) return true;
    }
    return false;
}

bool CreateBinkFreq(const TFreq& freq, std::string& error) {
    if (!RequestableName(freq.FileName, error)) return false;
    const std::string base = OutboundBaseName(freq.To);
    if (base.empty()) {
        error = "BINKOUTBOUND is not set: no outbound directory to write the request into";
        return false;
    }
    const std::string dir = DirName(base), stem = BaseName(base);
    if (!MakeDirs(dir, error)) {
        DebugTrace("Freq/CreateBinkFreq", "Cannot create full path: " + base + ".req");
        return false;
    }
    RemoveStaleTemporaries(dir);
    TBusyFlag busy(base);
    // The flow file first: should the request then fail, a flow file made
    // here is removed again, and a retry does not find the name twice.
    std::string flow;
    bool madeFlow = false;
    if (FreqSettings().CreateLo) {
        const std::string ext = FlavourExtension(freq.Attr);
        std::string found = FindNoCase(dir, stem + ext);
        flow = JoinPath(dir, found.empty() ? stem + ext : found);
        if (found.empty()) {
            madeFlow = CreateEmptyFile(flow, error);
            if (!madeFlow && !error.empty()) {
                DebugTrace("Freq/CreateBinkFreq", "Cannot create full path: " + flow);
                return false;
            }
        }
    }
    if (!AppendRequest(dir, stem, freq.FileName, error)) {
        DebugTrace("Freq/CreateBinkFreq", "Cannot create full path: " + base + ".req");
        if (madeFlow && EmptyFile(flow)) ::unlink(flow.c_str());
        return false;
    }
    return true;
}

bool DestinationBusy(const FtnAddress& to) { return OutboundBusy(OutboundBaseName(to)); }

}  // namespace nivra
