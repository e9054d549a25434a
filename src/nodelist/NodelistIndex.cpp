/*
 * Keeps the sorted address records of a nodelist on disk as a header followed by the raw record
 * array. The file identity taken from stat is stored in the header on saving and compared on
 * loading, so a nodelist that was replaced or modified makes the load fail and the caller scan the
 * text again. Loading also checks the records themselves before handing them out.
 */
#include "nodelist/NodelistIndex.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace nivra {
namespace {

constexpr char kMagic[8] = {'N', 'I', 'V', 'N', 'O', 'D', 'E', '1'};

// Written and read as raw bytes in the machine's own layout. RecordSize makes an index with
// records of another size fail to load.
struct Header {
    char Magic[8];
    uint32_t Count;
    uint32_t RecordSize;
    uint64_t Device, Inode, Size;
    int64_t MtimeNs;
};

TFileIdentity FromStat(const struct stat& st) {
    TFileIdentity id;
    id.Device = uint64_t(st.st_dev), id.Inode = uint64_t(st.st_ino), id.Size = uint64_t(st.st_size);
    // Seconds and nanoseconds are joined into one number: 2 s and 5 ns give 2000000005.
    id.MtimeNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return id;
}

bool ReadAll(int fd, void* buf, std::size_t n) {
    char* p = static_cast<char*>(buf);
    while (n > 0) {
        const ssize_t got = ::read(fd, p, n);
        if (got < 0 && errno == EINTR) continue;
        // End of file before n bytes counts as failure, so a truncated index is refused.
        if (got <= 0) return false;
        p += got, n -= std::size_t(got);
    }
    return true;
}

bool WriteAll(int fd, const void* buf, std::size_t n) {
    const char* p = static_cast<const char*>(buf);
    while (n > 0) {
        const ssize_t put = ::write(fd, p, n);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        p += put, n -= std::size_t(put);
    }
    return true;
}

}  // namespace

bool IdentityOf(int fd, TFileIdentity& id) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    id = FromStat(st);
    return true;
}

bool IdentityOfPath(const std::string& path, TFileIdentity& id) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    id = FromStat(st);
    return true;
}

std::string IndexPathFor(const std::string& dir, const std::string& source) {
    std::string absolute = source;
    // Links and relative parts are resolved first, so one nodelist reached by two paths gets one
    // index name. When realpath fails, the path is hashed as given.
    if (char* real = ::realpath(source.c_str(), nullptr)) {
        absolute = real;
        std::free(real);
    }
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : absolute) h = (h ^ c) * 1099511628211ull;
    char name[40];
    std::snprintf(name, sizeof name, "nodelist-%016llx.ndx", static_cast<unsigned long long>(h));
    return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

bool LoadNodeIndex(const std::string& path, const TFileIdentity& id, std::vector<TNodeRecord>& records) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    Header h{};
    // The count is compared with the nodelist's size before the resize below, which bounds the
    // memory a damaged header can ask for.
    bool ok = ReadAll(fd, &h, sizeof h) && std::memcmp(h.Magic, kMagic, sizeof kMagic) == 0 &&
              h.RecordSize == sizeof(TNodeRecord) && h.Device == id.Device && h.Inode == id.Inode &&
              h.Size == id.Size && h.MtimeNs == id.MtimeNs && h.Count <= id.Size;
    if (ok) {
        records.resize(h.Count);
        ok = ReadAll(fd, records.data(), records.size() * sizeof(TNodeRecord));
    }
    ::close(fd);
    for (std::size_t i = 0; ok && i < records.size(); ++i) {
        const TNodeRecord& r = records[i];
        // The sum is made in 64 bits so that it cannot wrap past the size check. The order must be
        // strict, so a repeated address fails too; lookups search these records by bisection.
        ok = uint64_t(r.Offset) + r.Length <= id.Size && (i == 0 || RecordKeyLess(records[i - 1], r));
    }
    if (!ok) records.clear();
    return ok;
}

bool SaveNodeIndex(const std::string& path, const TFileIdentity& id,
                   const std::vector<TNodeRecord>& records) {
    // mkstemp fills in the X's in place. The temporary file stands beside the target, so the
    // rename stays within one directory.
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    Header h{};
    std::memcpy(h.Magic, kMagic, sizeof kMagic);
    h.Count = uint32_t(records.size()), h.RecordSize = sizeof(TNodeRecord);
    h.Device = id.Device, h.Inode = id.Inode, h.Size = id.Size, h.MtimeNs = id.MtimeNs;
    bool ok =
        WriteAll(fd, &h, sizeof h) && WriteAll(fd, records.data(), records.size() * sizeof(TNodeRecord));
    const int saved = errno;
    // close comes first in the expression so that the descriptor is released even after a failed
    // write.
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(temp.c_str(), path.c_str()) == 0) return true;
    ::unlink(temp.c_str());
    errno = saved ? saved : EIO;
    return false;
}

}  // namespace nivra
