/*
 * Puts request files on disk through temporaries and looks directory entries up ignoring ASCII
 * case. PublishFile does the whole path for one file: create a temporary, WriteAll, fsync, close,
 * rename, then fsync the directory. TPublishBatch splits the same path into Add, Flush, Name and
 * SyncDir, to be called in that order, so that many files share the flushing. Both take names from
 * TemporaryName, whose form RemoveStaleTemporaries parses to find leftovers of dead processes.
 * Errors travel as text built from errno, so errno is read or saved before another system call can
 * change it.
 */
#include "freq/FreqFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/Paths.h"

namespace nivra {

namespace {

long DoWrite(const TWriteFunction& write, int fd, const char* data, unsigned long size) {
    if (write) return write(fd, data, size);
    return static_cast<long>(::write(fd, data, size));
}

// Only A to Z change, whatever the locale; bytes above 127, such as Cyrillic letters in code page
// 866, compare and convert as they are.
char AsciiLowerChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLowerChar(a[i]) != AsciiLowerChar(b[i])) return false;
    return true;
}

// A name in dir that nobody else picks: pid, a counter and random digits.
std::string TemporaryName() {
    static std::atomic<unsigned> counter{0};
    static std::mt19937 random{std::random_device{}()};
    char buf[64];
    // The pid must directly follow ".nivra-", since RemoveStaleTemporaries reads it from there.
    // Process 4211 gets, for example, ".nivra-4211-0-0a1b2c3d.tmp" first. The longest result with
    // a 64-bit long still fits in buf.
    std::snprintf(buf, sizeof buf, ".nivra-%ld-%u-%08x.tmp", static_cast<long>(::getpid()), counter++,
                  static_cast<unsigned>(random()));
    return buf;
}

// Renames without replacing an existing entry: renameat2 where the file
// system has it, else a hard link (which fails on an existing name) and
// the removal of the temporary name.
int RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // These three codes mean that the kernel or file system lacks the flag, so the hard link is
    // tried. Anything else, EEXIST included, is the real answer and stays in errno for the caller.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return -1;
#endif
    if (::link(from.c_str(), to.c_str()) != 0) return -1;
    ::unlink(from.c_str());
    return 0;
}

}  // namespace

std::string ErrnoText(int err) { return std::strerror(err); }

std::string AsciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = AsciiLowerChar(c);
    return out;
}

std::vector<std::string> ListDir(const std::string& dir) {
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (d == nullptr) return names;
    while (dirent* e = ::readdir(d)) {
        std::string_view entry = e->d_name;
        if (entry != "." && entry != "..") names.emplace_back(entry);
    }
    ::closedir(d);
    return names;
}

std::string FindNoCaseIn(const std::vector<std::string>& entries, std::string_view name) {
    const std::string* found = nullptr;
    for (const std::string& entry : entries) {
        // An exact match wins even after a looser one was seen: with "ABC.REQ" and "abc.req"
        // listed, "abc.req" finds the second, while "Abc.req" finds the first.
        if (entry == name) return entry;
        if (found == nullptr && SameNoCase(entry, name)) found = &entry;
    }
    return found != nullptr ? *found : std::string();
}

std::string FindNoCase(const std::string& dir, std::string_view name) {
    return FindNoCaseIn(ListDir(dir), name);
}

bool MakeDirs(const std::string& dir, std::string& error) {
    const TFileError failed = MakeDirectories(dir);
    if (!failed) return true;
    error =
        "Cannot make directory " + failed.path + ": " +
        (failed.code == EEXIST ? std::string("a file of that name is in the way") : ErrnoText(failed.code));
    return false;
}

bool WriteAll(int fd, std::string_view bytes, std::string& error, const TWriteFunction& write) {
    while (!bytes.empty()) {
        long n = DoWrite(write, fd, bytes.data(), bytes.size());
        // A signal arrived before anything was written, so the same bytes are tried again.
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as a failure, because retrying it could loop forever. It sets no errno,
        // hence the fixed text.
        if (n <= 0) {
            error = n < 0 ? ErrnoText(errno) : "nothing written";
            return false;
        }
        // After a short write only the rest is sent: if 4 of 10 bytes went out, the next call gets
        // the remaining 6.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

TPublish PublishFile(const std::string& dir, const std::string& name, std::string_view bytes, bool replace,
                     std::string& error, const TWriteFunction& write) {
    const std::string target = JoinPath(dir, name);
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = JoinPath(dir, TemporaryName());
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a name collision is worth another random name; a missing directory or a lack of
        // rights would fail all 100 times.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        error = "Cannot write in " + (dir.empty() ? std::string(".") : dir) + ": " + ErrnoText(errno);
        return TPublish::Failed;
    }
    struct stat old {};
    // The mode given to open is cut by the umask, but fchmod's is not, so the old file's bits
    // carry over exactly. It is done before the rename, so the final name never shows other
    // permissions.
    if (replace && ::stat(target.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);
    std::string why;
    bool ok = WriteAll(fd, bytes, why, write);
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        why = ErrnoText(errno);
    }
    // close runs even after a failure, to free the descriptor, but its error is reported only when
    // nothing failed earlier, so the first cause is kept.
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = ErrnoText(errno);
    }
    if (!ok) {
        ::unlink(temp.c_str());
        error = "Cannot write " + target + ": " + why;
        return TPublish::Failed;
    }
    int rc = replace ? ::rename(temp.c_str(), target.c_str()) : RenameNoReplace(temp, target);
    if (rc != 0) {
        // Saved because unlink may overwrite errno.
        int err = errno;
        ::unlink(temp.c_str());
        if (err == EEXIST) return TPublish::Exists;
        error = "Cannot write " + target + ": " + ErrnoText(err);
        return TPublish::Failed;
    }
    // The rename reaches the disk with the directory: until then a crash
    // could bring the old file back after the caller counted it written.
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return TPublish::Written;
}

TPublishBatch::~TPublishBatch() {
    for (File& f : files_) {
        if (f.Fd >= 0) ::close(f.Fd);
        // A named file no longer has its temporary name, and one with Error set was already
        // unlinked by Flush; only the rest are removed here.
        if (!f.Named && f.Error.empty()) ::unlink(f.Temp.c_str());
    }
}

int TPublishBatch::Add(std::string_view bytes, std::string& error) {
    File f;
    for (int attempt = 0; attempt < 100 && f.Fd < 0; ++attempt) {
        f.Temp = JoinPath(dir_, TemporaryName());
        f.Fd = ::open(f.Temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (f.Fd < 0 && errno != EEXIST) break;
    }
    if (f.Fd < 0) {
        error = "Cannot write in " + (dir_.empty() ? std::string(".") : dir_) + ": " + ErrnoText(errno);
        return -1;
    }
    std::string why;
    if (!WriteAll(f.Fd, bytes, why, write_)) {
        ::close(f.Fd);
        ::unlink(f.Temp.c_str());
        error = "Cannot write " + f.Temp + ": " + why;
        return -1;
    }
    // The descriptor stays open until Flush, so a batch holds one per added file and its size is
    // bounded by the process's descriptor limit.
    files_.push_back(std::move(f));
    return static_cast<int>(files_.size() - 1);
}

void TPublishBatch::Flush() {
    // All written before any is flushed: the file system commits them
    // together instead of one journal commit each.
    for (File& f : files_) {
        // Already flushed by an earlier call, so Flush may be repeated after more Adds.
        if (f.Fd < 0) continue;
        const bool ok = ::fsync(f.Fd) == 0;
        const int err = errno;
        const bool closed = ::close(f.Fd) == 0;
        f.Fd = -1;
        if (!ok || !closed) {
            // When fsync succeeded, the failure is close's and errno still holds it; otherwise err
            // has fsync's code, which close may have overwritten.
            f.Error = "Cannot write " + f.Temp + ": " + ErrnoText(ok ? errno : err);
            ::unlink(f.Temp.c_str());
        }
    }
}

TPublish TPublishBatch::Name(int file, const std::string& name, std::string& error) {
    File& f = files_[static_cast<std::size_t>(file)];
    // Flushes the whole batch, not just this file, so contents are on disk before a name points to
    // them even if the caller skipped Flush.
    if (f.Fd >= 0) Flush();
    if (!f.Error.empty()) {
        error = f.Error;
        return TPublish::Failed;
    }
    const std::string target = JoinPath(dir_, name);
    if (RenameNoReplace(f.Temp, target) != 0) {
        const int err = errno;
        // The temporary stays in place, so the caller can try again with another name, such as the
        // next free number.
        if (err == EEXIST) return TPublish::Exists;
        error = "Cannot write " + target + ": " + ErrnoText(err);
        return TPublish::Failed;
    }
    f.Named = true;
    return TPublish::Written;
}

void TPublishBatch::SyncDir() {
    // The renames reach the disk with the directory: until then a crash
    // could lose a name the caller counts as written.
    int dfd = ::open(dir_.empty() ? "." : dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

void RemoveStaleTemporaries(const std::string& dir) {
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (d == nullptr) return;
    std::vector<std::string> stale;
    while (dirent* e = ::readdir(d)) {
        std::string_view name = e->d_name;
        if (!name.starts_with(".nivra-") || !name.ends_with(".tmp")) continue;
        long pid = std::strtol(e->d_name + 7, nullptr, 10);
        // Signal 0 sends nothing and only tests whether the process exists. ESRCH alone proves it
        // gone; EPERM means it runs under another user. Zero and negative values are excluded
        // because kill would take them as process groups.
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) stale.emplace_back(name);
    }
    ::closedir(d);
    for (const std::string& name : stale) ::unlink(JoinPath(dir, name).c_str());
}

bool CreateEmptyFile(const std::string& path, std::string& error) {
    error.clear();
    // O_EXCL makes the test and the creation one step, so of two processes racing for path only
    // one gets true.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EEXIST) return false;
        error = "Cannot create " + path + ": " + ErrnoText(errno);
        return false;
    }
    ::close(fd);
    return true;
}

}  // namespace nivra
