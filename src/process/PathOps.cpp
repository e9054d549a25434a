#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "process/PathOps.h"

namespace nivra {
namespace {

std::string_view TrimBlanks(std::string_view s) {
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

}  // namespace

bool MakeFile(std::string_view path) {
    const std::string p = SlashPath(TrimBlanks(path));
    if (p.empty()) return false;
    const std::string dir = DirPart(p);
    // Directories that cannot be made are told by what follows: the check
    // below, or the file's creation.
    static_cast<void>(MakeDirectories(dir));
    // Only directories asked for: they must be there now, or the caller would
    // go on to write into a directory that could not be made.
    if (BaseName(p).empty()) return IsDirectory(dir);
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
    return IsDirectory(p);
}

}  // namespace nivra
