#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "process/PathOps.h"
#include "platform/Paths.h"

namespace nivra {
namespace {

std::string_view TrimBlanks(std::string_view s) {
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

bool IsDir(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Every directory of `dir` (which ends in "/"), from the left; a part that
// exists already or cannot be made is passed over, and the file's creation
// then tells.
void MakeDirectories(const std::string& dir) {
    for (size_t at = dir.find('/', 1); at != std::string::npos; at = dir.find('/', at + 1)) {
        const std::string part = dir.substr(0, at);
        if (!IsDir(part)) mkdir(part.c_str(), 0777);
    }
}

}  // namespace

bool MakeFile(std::string_view path) {
    const std::string p = SlashPath(TrimBlanks(path));
    if (p.empty()) return false;
    const std::string dir = DirPart(p);
    if (!dir.empty() && !IsDir(dir)) MakeDirectories(dir);
    // Only directories asked for: they must be there now, or the caller would
    // go on to write into a directory that could not be made.
    if (BaseName(p).empty()) return IsDir(dir);
    struct stat st {};
    // An existing file is looked at, never opened: it stays as it was.
    if (stat(p.c_str(), &st) == 0) return !S_ISDIR(st.st_mode);
    const int fd = open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd >= 0) {
        close(fd);
        return true;
    }
    // Made by someone else meanwhile; a dangling link is no file.
    return errno == EEXIST && stat(p.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirExists(std::string_view path) {
    // An empty path is the current directory, as a full path expands.
    std::string p = SlashPath(TrimBlanks(path));
    if (p.empty()) p = ".";
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return IsDir(p);
}

bool IsDirectory(std::string_view path) { return IsDir(SlashPath(path)); }

}  // namespace nivra
