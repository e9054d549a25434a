#include "filelist/IndexFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "filelist/LineRec.h"

namespace nivra {

static_assert(kIndexHeaderSize == 7 * 4 + 484, "TIndexHeader is 512 bytes on disk");

void EncodeIndexHeader(const TIndexHeader& h, uint8_t* out) {
    std::memset(out, 0, kIndexHeaderSize);
    PutLe32(out + 0, static_cast<uint32_t>(h.ListSize));
    PutLe32(out + 4, static_cast<uint32_t>(h.ListTime));
    PutLe32(out + 8, h.ListCRC);
    PutLe32(out + 12, h.BodyCRC);
    PutLe32(out + 16, static_cast<uint32_t>(h.LineCount));
    PutLe32(out + 20, static_cast<uint32_t>(h.AreasWithAddresses));
    PutLe32(out + 24, static_cast<uint32_t>(h.MaxLineLen));
}

TIndexHeader DecodeIndexHeader(const uint8_t* in) {
    TIndexHeader h;
    h.ListSize = static_cast<int32_t>(GetLe32(in + 0));
    h.ListTime = static_cast<int32_t>(GetLe32(in + 4));
    h.ListCRC = GetLe32(in + 8);
    h.BodyCRC = GetLe32(in + 12);
    h.LineCount = static_cast<int32_t>(GetLe32(in + 16));
    h.AreasWithAddresses = static_cast<int32_t>(GetLe32(in + 20));
    h.MaxLineLen = static_cast<int32_t>(GetLe32(in + 24));
    return h;
}

std::string IndexNameFor(const std::string& listName) {
    std::size_t slash = listName.find_last_of('/');
    std::size_t baseStart = slash == std::string::npos ? 0 : slash + 1;
    std::size_t dot = listName.find_last_of('.');
    std::size_t baseEnd = dot == std::string::npos || dot < baseStart ? listName.size() : dot;
    return listName.substr(0, baseEnd) + ".VDX";
}

namespace {

bool WriteAll(int fd, const uint8_t* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Creates a fresh file beside `path` with mode 0666, which the kernel limits
// by the umask as for any new file. mkstemp would create 0600, and widening
// that needs the umask, which can only be read by setting it: a window in
// which another thread's new files would get mode 0666 unmasked.
int CreateUniqueBeside(const std::string& path, std::string& name) {
    static std::atomic<uint32_t> serial{0};
    std::random_device entropy;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[40];
        std::snprintf(suffix, sizeof suffix, ".%ld-%u-%08x", static_cast<long>(::getpid()),
                      static_cast<unsigned>(serial.fetch_add(1)), static_cast<unsigned>(entropy()));
        name = path + suffix;
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

bool WriteFileReplacing(const std::string& path, const uint8_t* data, std::size_t size) {
    std::string name;
    int fd = CreateUniqueBeside(path, name);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, data, size);
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(name.c_str(), path.c_str()) == 0) return true;
    ::unlink(name.c_str());
    return false;
}

}  // namespace nivra
