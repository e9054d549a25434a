/*
 * Checks, creates and reads through plain system calls and reports a failure by value, with the
 * errno, the path and the kind of call. The errno has to be saved before another call can
 * overwrite it. MakeDirectories uses IsDirectory both to skip parts that exist and to judge a
 * failed mkdir.
 */
#include "platform/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <stdexcept>

namespace nivra {

bool IsDirectory(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

TFileError MakeDirectories(const std::string& dir, mode_t mode) {
    if (dir.empty() || IsDirectory(dir)) return {};
    // Each pass takes a longer prefix: "/a/b" gives "", which is skipped, then "/a" and "/a/b".
    // Parents thus come before their children.
    for (std::size_t pos = 0; pos <= dir.size();) {
        std::size_t next = dir.find('/', pos);
        if (next == std::string::npos) next = dir.size();
        const std::string part = dir.substr(0, next);
        pos = next + 1;
        if (part.empty() || IsDirectory(part)) continue;
        if (::mkdir(part.c_str(), mode) == 0) continue;
        const int err = errno;  // before IsDirectory's stat sets its own
        // Another process may make the same part meanwhile: that is success.
        if (!(err == EEXIST && IsDirectory(part))) return {err, part, TFileError::TCall::MakeDirectory};
    }
    return {};
}

TFileBytes ReadWholeFile(const std::string& path) {
    TFileBytes file;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        file.error = {errno, path, TFileError::TCall::Open};
        return file;
    }
    // The descriptor is a bare int, so an exception from append has to be caught here for close to
    // run; the bytes appended before it stay in the result.
    try {
        char buf[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n > 0) {
                file.bytes.append(buf, static_cast<std::size_t>(n));
            } else if (n == 0) {
                break;
            } else if (errno != EINTR) {  // a signal (a resize, the end asked for) is no error
                file.error = {errno, path, TFileError::TCall::Read};
                break;
            }
        }
    } catch (const std::bad_alloc&) {
        file.error = {ENOMEM, path, TFileError::TCall::Read};
    } catch (const std::length_error&) {
        file.error = {ENOMEM, path, TFileError::TCall::Read};
    }
    ::close(fd);
    return file;
}

}  // namespace nivra
