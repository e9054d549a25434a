#include "filelist/ReplaceFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string_view>

namespace nivra {

namespace {

bool WriteAll(int fd, const uint8_t* data, std::size_t size, const TReplaceSeams& seams) {
    while (size > 0) {
        ssize_t n = seams.write != nullptr ? seams.write(fd, data, size) : ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = ENOSPC;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// ".PID-SERIAL-RANDOM": the owner's process id first, so that the next
// writer can tell a dead writer's leftover from a live writer's file.
std::string TemporaryName(const std::string& path) {
    static std::atomic<uint32_t> serial{0};
    static thread_local std::random_device entropy;
    char suffix[40];
    std::snprintf(suffix, sizeof suffix, ".%ld-%u-%08x", static_cast<long>(::getpid()),
                  static_cast<unsigned>(serial.fetch_add(1)), static_cast<unsigned>(entropy()));
    return path + suffix;
}

// The process id of a temporary name of ours for `base`, else 0.
long OwnerOfTemporary(std::string_view entry, std::string_view base) {
    if (entry.size() <= base.size() + 1 || entry.substr(0, base.size()) != base || entry[base.size()] != '.')
        return 0;
    std::string_view rest = entry.substr(base.size() + 1);
    long pid = 0;
    std::size_t i = 0;
    for (; i < rest.size() && rest[i] >= '0' && rest[i] <= '9' && pid < 1L << 40; ++i)
        pid = pid * 10 + (rest[i] - '0');
    if (i == 0 || i >= rest.size() || rest[i] != '-') return 0;
    std::size_t dash = rest.find('-', i + 1);
    if (dash == std::string_view::npos || dash == i + 1 || rest.size() - dash - 1 != 8) return 0;
    for (char c : rest.substr(i + 1, dash - i - 1))
        if (c < '0' || c > '9') return 0;
    for (char c : rest.substr(dash + 1))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return 0;
    return pid;
}

// Removes the temporaries of `path` left by writers that were killed: those
// whose process is gone. Our own and live processes' files stay.
void RemoveStaleTemporaries(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return;
    const int dfd = ::dirfd(d);
    while (const dirent* e = ::readdir(d)) {
        const long pid = OwnerOfTemporary(e->d_name, base);
        if (pid <= 0 || pid == static_cast<long>(::getpid())) continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        ::unlinkat(dfd, e->d_name, 0);
    }
    ::closedir(d);
}

// Creates a fresh named file beside `path` with mode 0666, which the kernel
// limits by the umask as for any new file. mkstemp would create 0600, and
// widening that needs the umask, which can only be read by setting it: a
// window in which another thread's new files would get mode 0666 unmasked.
int CreateUniqueBeside(const std::string& path, std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = TemporaryName(path);
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// An unnamed file in the directory of `path` (mode 0666 under the umask, as
// above), or -1 where the file system has none.
int CreateUnnamedBeside(const std::string& path, const TReplaceSeams& seams) {
#ifdef O_TMPFILE
    if (seams.namedOnly) return -1;
    const std::size_t slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    return ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
#else
    (void)path;
    return -1;
#endif
}

// Gives the unnamed file `fd` a temporary name beside `path`. linkat with
// AT_EMPTY_PATH needs a privilege; the /proc link of the descriptor does not.
bool LinkUnnamed(int fd, const std::string& path, std::string& name) {
    char proc[40];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = TemporaryName(path);
        if (::linkat(AT_FDCWD, proc, AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
        if (errno == EEXIST) continue;
#ifdef AT_EMPTY_PATH
        if (::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return true;
#endif
        return false;
    }
    return false;
}

// Writes the data to a new file and names it: `name` set, or errno.
bool WriteTemporary(const std::string& path, const uint8_t* data, std::size_t size, std::string& name,
                    const TReplaceSeams& seams) {
    name.clear();
    int fd = CreateUnnamedBeside(path, seams);
    const bool unnamed = fd >= 0;
    if (!unnamed) fd = CreateUniqueBeside(path, name);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, data, size, seams);
    int error = ok ? 0 : errno;
    if (ok && unnamed && !LinkUnnamed(fd, path, name)) {
        // No way to name it here: write a named one instead.
        ::close(fd);
        fd = CreateUniqueBeside(path, name);
        if (fd < 0) return false;
        ok = WriteAll(fd, data, size, seams);
        error = ok ? 0 : errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok) return true;
    if (!name.empty()) ::unlink(name.c_str());
    name.clear();
    errno = error;
    return false;
}

}  // namespace

bool WriteFileReplacing(const std::string& path, const uint8_t* data, std::size_t size,
                        const TReplaceSeams& seams) {
    RemoveStaleTemporaries(path);
    std::string name;
    if (!WriteTemporary(path, data, size, name, seams)) return false;
    if (::rename(name.c_str(), path.c_str()) == 0) return true;
    const int error = errno;
    ::unlink(name.c_str());
    errno = error;
    return false;
}

}  // namespace nivra
