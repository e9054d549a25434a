#include "process/TempFiles.h"

#include <dirent.h>
#include <ftw.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/Paths.h"

namespace nivra {
namespace {

constexpr std::string_view kPrefix = "nivra-";
constexpr std::size_t kUniqueLen = 7;  // "-XXXXXX"

struct TempState {
    std::string privateDir;                        // with its final "/"
    std::string configured;                        // the TEMP value, with its final "/"
    std::string configuredDir;                     // ours under it, with its final "/"
    std::vector<std::string> madeUnderConfigured;  // every one so far
    std::vector<std::string> files;
};

TempState& State() {
    static TempState state;
    return state;
}

std::string WithSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) {
    ::remove(path);
    return 0;
}

// Depth first and without following links: a link an archiver left there
// goes, never what it points at.
void RemoveTree(const std::string& dir) { ::nftw(dir.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS); }

const std::string& HostName() {
    static const std::string host = [] {
        char buf[256] = {};
        if (::gethostname(buf, sizeof buf - 1) != 0 || buf[0] == '\0') return std::string("localhost");
        std::string h(buf);
        // The name goes into a file name.
        for (char& c : h)
            if (c == '/' || c == '-') c = '_';
        return h;
    }();
    return host;
}

// The pid in "nivra-HOST.PID-XXXXXX" when HOST is this host; 0 otherwise.
long OwnHostPid(std::string_view name) {
    if (name.substr(0, kPrefix.size()) != kPrefix || name.size() <= kPrefix.size() + kUniqueLen) return 0;
    std::string_view middle = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kUniqueLen);
    if (name[name.size() - kUniqueLen] != '-') return 0;
    const std::size_t dot = middle.rfind('.');
    if (dot == std::string_view::npos || middle.substr(0, dot) != HostName()) return 0;
    long pid = 0;
    for (const char c : middle.substr(dot + 1)) {
        if (c < '0' || c > '9' || pid > 100000000) return 0;
        pid = pid * 10 + (c - '0');
    }
    return pid;
}

bool ProcessGone(long pid) { return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

void CleanUpAtExit() { DeleteTempFiles(); }

}  // namespace

std::string MakePrivateDirectory(std::string_view base) {
    const std::string name =
        std::string(kPrefix) + HostName() + "." + std::to_string(static_cast<long>(::getpid())) + "-XXXXXX";
    std::string pattern = JoinPath(base.empty() ? std::string_view("/tmp") : base, name);
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    // mkdtemp makes the directory 0700.
    if (::mkdtemp(buf.data()) == nullptr) return {};
    return std::string(buf.data());
}

int RemoveAbandonedDirectories(std::string_view base) {
    const std::string dir(base.empty() ? std::string_view("/tmp") : base);
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return 0;
    std::vector<std::string> gone;
    while (const dirent* e = ::readdir(d)) {
        const long pid = OwnHostPid(e->d_name);
        if (pid <= 0 || pid == static_cast<long>(::getpid()) || !ProcessGone(pid)) continue;
        const std::string path = JoinPath(dir, e->d_name);
        struct stat st {};
        // Only a real directory of this user: never one that someone else
        // named like ours, nor a link.
        if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid())
            gone.push_back(path);
    }
    ::closedir(d);
    for (const std::string& path : gone) RemoveTree(path);
    return static_cast<int>(gone.size());
}

void InitTempFiles(const char* tmpdir) {
    TempState& s = State();
    static const bool registered = std::atexit(CleanUpAtExit) == 0;
    (void)registered;
    s.files.clear();
    if (tmpdir == nullptr || *tmpdir == '\0') tmpdir = std::getenv("TMPDIR");
    if (tmpdir == nullptr || *tmpdir == '\0') tmpdir = "/tmp";
    if (!s.privateDir.empty()) RemoveTree(s.privateDir);
    RemoveAbandonedDirectories(tmpdir);
    const std::string dir = MakePrivateDirectory(tmpdir);
    s.privateDir = dir.empty() ? std::string() : WithSlash(dir);
}

void SetConfiguredTemp(const std::optional<std::string>& value) {
    TempState& s = State();
    const std::string wanted = value && !value->empty() ? WithSlash(SlashPath(*value)) : std::string();
    if (wanted == s.configured && (wanted.empty() || !s.configuredDir.empty())) return;
    // Files extracted into the old one may still be open in windows; the
    // directory goes at exit with the rest.
    s.configured = wanted;
    s.configuredDir.clear();
    if (wanted.empty()) return;
    RemoveAbandonedDirectories(wanted);
    const std::string dir = MakePrivateDirectory(wanted);
    s.configuredDir = dir.empty() ? std::string() : WithSlash(dir);
    if (!dir.empty()) s.madeUnderConfigured.push_back(dir);
}

const std::string& TempDirectory() {
    const TempState& s = State();
    return s.configuredDir.empty() ? s.privateDir : s.configuredDir;
}

const std::string& PrivateTempDirectory() { return State().privateDir; }

void AddTempFile(const std::string& path) {
    if (!IsTempFile(path)) State().files.push_back(path);
}

const std::vector<std::string>& TempFileList() { return State().files; }

bool IsTempFile(const std::string& path) {
    const std::vector<std::string>& f = State().files;
    return std::find(f.begin(), f.end(), path) != f.end();
}

void DeleteTempFiles() {
    TempState& s = State();
    for (const std::string& f : s.files) ::unlink(f.c_str());
    s.files.clear();
    for (const std::string& dir : s.madeUnderConfigured) RemoveTree(dir);
    s.madeUnderConfigured.clear();
    if (!s.privateDir.empty()) RemoveTree(s.privateDir);
    s.privateDir.clear();
    s.configured.clear();
    s.configuredDir.clear();
}

std::string MemberFileName(std::string_view member) {
    for (const char c : member)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return {};
    const size_t cut = member.find_last_of("/\\");
    const std::string_view name = cut == std::string_view::npos ? member : member.substr(cut + 1);
    if (name.empty() || name == "." || name == ".." || name.size() > 255) return {};
    return std::string(name);
}

}  // namespace nivra
