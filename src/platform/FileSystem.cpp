#include "platform/FileSystem.h"

#include <sys/stat.h>

#include <cerrno>

namespace nivra {

bool IsDirectory(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

TFileError MakeDirectories(const std::string& dir, mode_t mode) {
    if (dir.empty() || IsDirectory(dir)) return {};
    for (std::size_t pos = 0; pos <= dir.size();) {
        std::size_t next = dir.find('/', pos);
        if (next == std::string::npos) next = dir.size();
        const std::string part = dir.substr(0, next);
        pos = next + 1;
        if (part.empty() || IsDirectory(part)) continue;
        if (::mkdir(part.c_str(), mode) == 0) continue;
        const int err = errno;  // before IsDirectory's stat sets its own
        // Another process may make the same part meanwhile: that is success.
        if (!(err == EEXIST && IsDirectory(part))) return {err, part};
    }
    return {};
}

}  // namespace nivra
