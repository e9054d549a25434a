/*
 * Holds one process-wide state: the private directory, the configured one and the list of files to
 * erase. InitTempFiles comes first, since it makes the private directory; a configured directory
 * then only takes precedence in TempDirectory, and the private one stays until DeleteTempFiles.
 * Both directory strings are either empty or end in "/", so a file name can be appended directly.
 */
#include "extern/TempFiles.h"

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/Paths.h"

namespace nivra {
namespace {

struct TempState {
    std::string privateDir;  // with its final "/"
    std::string configured;  // with its final "/", or empty
    std::vector<std::string> files;
};

TempState& State() {
    static TempState state;
    return state;
}

// An empty argument would become "/", the root directory, so the callers test for empty first.
std::string WithSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) {
    ::remove(path);
    // A nonzero value would end the nftw walk, so an entry that cannot be removed does not keep
    // the others from being tried.
    return 0;
}

// Depth first and without following links: a link an archiver left there
// goes, never what it points at.
void RemoveTree(const std::string& dir) {
    ::nftw(dir.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

}  // namespace

std::string MakePrivateDirectory(std::string_view base) {
    std::string pattern = JoinPath(base.empty() ? std::string_view("/tmp") : base, "nivra-XXXXXX");
    // mkdtemp writes the chosen name over the X characters in place, so it needs a writable copy
    // with its own terminating zero.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    // mkdtemp makes the directory 0700.
    if (::mkdtemp(buf.data()) == nullptr) return {};
    return std::string(buf.data());
}

void InitTempFiles(const char* tmpdir) {
    TempState& s = State();
    s.files.clear();
    if (tmpdir == nullptr || *tmpdir == '\0') tmpdir = std::getenv("TMPDIR");
    if (tmpdir == nullptr || *tmpdir == '\0') tmpdir = "/tmp";
    // The old tree has to go before privateDir is overwritten, as no other record of its path is
    // kept.
    if (!s.privateDir.empty()) RemoveTree(s.privateDir);
    const std::string dir = MakePrivateDirectory(tmpdir);
    s.privateDir = dir.empty() ? std::string() : WithSlash(dir);
}

void SetConfiguredTemp(const std::optional<std::string>& value) {
    State().configured = value && !value->empty() ? WithSlash(SlashPath(*value)) : std::string();
}

const std::string& TempDirectory() {
    const TempState& s = State();
    return s.configured.empty() ? s.privateDir : s.configured;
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
    if (!s.privateDir.empty()) RemoveTree(s.privateDir);
    s.privateDir.clear();
}

std::string MemberFileName(std::string_view member) {
    for (const char c : member)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return {};
    const size_t cut = member.find_last_of("/\\");
    const std::string_view name = cut == std::string_view::npos ? member : member.substr(cut + 1);
    // "docs\a/list.txt" gives "list.txt", while "docs/" leaves an empty name and is refused.
    if (name.empty() || name == "." || name == ".." || name.size() > 255) return {};
    return std::string(name);
}

}  // namespace nivra
