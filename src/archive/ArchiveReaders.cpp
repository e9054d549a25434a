#include "archive/ArchiveReaders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/DosTime.h"
#include "platform/Paths.h"
#include "process/TempFiles.h"

namespace nivra {

bool TMemorySource::ReadAt(uint64_t offset, void* buf, std::size_t n) const {
    if (offset > bytes_.size() || n > bytes_.size() - offset) return false;
    if (n > 0) std::memcpy(buf, bytes_.data() + offset, n);
    return true;
}

TFileSource::TFileSource(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    struct stat st {};
    if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd_);
        fd_ = -1;
    }
    if (fd_ >= 0) size_ = static_cast<uint64_t>(st.st_size);
}

TFileSource::~TFileSource() {
    if (fd_ >= 0) ::close(fd_);
}

bool TFileSource::ReadAt(uint64_t offset, void* buf, std::size_t n) const {
    if (fd_ < 0 || offset > size_ || n > size_ - offset) return false;
    auto* out = static_cast<char*>(buf);
    while (n > 0) {
        const ssize_t got = ::pread(fd_, out, n, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        out += got;
        offset += static_cast<uint64_t>(got);
        n -= static_cast<std::size_t>(got);
    }
    return true;
}

namespace {

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

std::optional<std::vector<uint8_t>> ReadBytes(const TByteSource& src, uint64_t offset, std::size_t n) {
    std::vector<uint8_t> buf(n);
    if (!src.ReadAt(offset, buf.data(), n)) return std::nullopt;
    return buf;
}

// Adds a member unless its name is refused; true while there is room.
bool AddMember(std::vector<TArchiveMember>& out, std::string name, uint32_t time, uint32_t size) {
    name = SlashPath(name);
    if (!MemberFileName(name).empty()) {
        TArchiveMember e;
        e.attr = kMemberAttr;
        e.time = time;
        e.size = size;
        e.name = std::move(name);
        out.push_back(std::move(e));
    }
    return static_cast<int>(out.size()) < kMaxBuiltinMembers;
}

// Every walk moves forward by at least one header; this bounds the work a
// file of countless empty headers could cause.
constexpr int kMaxHeaders = 1 << 16;

// ---- ARJ -----------------------------------------------------------------
// A header: id 0xEA60 (2), basic header size (2, 0 ends the archive, at
// most 2600), the basic header, its CRC (4), then extended headers, each a
// size (2, 0 ends them), that many bytes and a CRC (4). The basic header
// starts with a fixed part: first header size (1), archiver version (1),
// minimum version (1), host OS (1), flags (1), method (1), file type (1),
// reserved (1), date-time modified (4) at 8, compressed size (4) at 12,
// original size (4) at 16, CRC (4), name position in the path (2), access mode
// (2), host data (2); the name (NUL-ended) starts at the first header
// size, the comment follows it.
constexpr std::size_t kArjFixed = 30;
constexpr uint16_t kArjMaxBasic = 2600;
constexpr uint64_t kArjSearch = 25000;
static_assert(4 + kArjFixed == 34, "the fixed part of an ARJ header is 34 bytes");

// Host OS in an ARJ header: archives made there store the modification
// time as Unix seconds, not as a DOS date and time.
constexpr uint8_t kArjHostUnix = 2;

struct ArjHeader {
    uint8_t fileType = 0;
    uint32_t time = 0, packed = 0, original = 0;
    std::string name;
    uint64_t dataStart = 0;
};

// The header at pos; nullopt at the end mark or when it cannot be read.
std::optional<ArjHeader> ReadArjHeader(const TByteSource& src, uint64_t pos) {
    uint8_t head[4];
    if (!src.ReadAt(pos, head, 4) || Le16(head) != 0xEA60) return std::nullopt;
    const uint16_t basic = Le16(head + 2);
    if (basic < kArjFixed || basic > kArjMaxBasic) return std::nullopt;
    const auto b = ReadBytes(src, pos + 4, basic);
    if (!b) return std::nullopt;
    const uint8_t first = (*b)[0];
    if (first < kArjFixed || first > basic) return std::nullopt;
    ArjHeader h;
    h.fileType = (*b)[6];
    h.time = Le32(b->data() + 8);
    if ((*b)[3] == kArjHostUnix) h.time = PackDosDateTime(static_cast<std::time_t>(h.time));
    h.packed = Le32(b->data() + 12);
    h.original = Le32(b->data() + 16);
    const auto nameBegin = b->begin() + first;
    h.name.assign(nameBegin, std::find(nameBegin, b->end(), uint8_t{0}));
    uint64_t p = pos + 4 + basic + 4;
    for (int i = 0;; ++i) {
        uint8_t sz[2];
        if (i >= kMaxHeaders || !src.ReadAt(p, sz, 2)) return std::nullopt;
        p += 2;
        if (Le16(sz) == 0) break;
        p += Le16(sz) + 4u;
    }
    if (p > src.Size()) return std::nullopt;
    h.dataStart = p;
    return h;
}

// ---- RAR 1.5-2.x -----------------------------------------------------------
// Marker "Rar!" 1A 07 00, then the archive header (HEAD_SIZE at offset 12
// of the file). Every block: HEAD_CRC (2), HEAD_TYPE (1), HEAD_FLAGS (2),
// HEAD_SIZE (2), with flag 0x8000 ADD_SIZE (4); the next block follows
// HEAD_SIZE + ADD_SIZE bytes on. A file header (type 0x74): PACK_SIZE (4)
// at 7, UNP_SIZE (4) at 11, HOST_OS (1) at 15, FILE_CRC (4), FTIME (4) at
// 20, UNP_VER (1), METHOD (1), NAME_SIZE (2) at 26, ATTR (4) at 28, with
// flag 0x100 HIGH_PACK_SIZE and HIGH_UNP_SIZE (8), then the name.
constexpr uint8_t kRarMarker[7] = {'R', 'a', 'r', '!', 0x1A, 0x07, 0x00};
constexpr std::size_t kRarBlock = 7;
constexpr std::size_t kRarFileFixed = 32;
constexpr uint8_t kRarFileHead = 0x74, kRarEndArc = 0x7B;
constexpr uint16_t kRarLongBlock = 0x8000, kRarLargeFile = 0x100, kRarUnicode = 0x200;

bool RarIsDirectory(uint16_t flags, uint8_t hostOs, uint32_t attr) {
    // Dictionary bits 111 mark a directory.
    if ((flags & 0xE0) == 0xE0) return true;
    if (hostOs == 3) return (attr & 0xF000) == 0x4000;  // Unix mode
    return (attr & 0x10) != 0;                          // DOS, OS/2, Windows attributes
}

// ---- ZIP -----------------------------------------------------------------
// End of central directory (22 bytes + comment): signature 06054B50, this
// disk (2) at 4, disk of the central directory (2) at 6, entries here (2),
// entries (2), directory size (4), directory offset (4) at 16, comment
// length (2). Central header (46 bytes): signature 02014B50, versions (4),
// flags (2), method (2), time and date (4) at 12, CRC (4), compressed size
// (4), uncompressed size (4) at 24, name length (2) at 28, extra length (2)
// at 30, comment length (2) at 32, disk, attributes, local offset; then the
// name, the extra field and the comment.
constexpr std::size_t kZipEnd = 22;
constexpr std::size_t kZipCentral = 46;
constexpr uint32_t kZipEndSig = 0x06054B50, kZipCentralSig = 0x02014B50;
constexpr uint64_t kZipMaxComment = 65535;

}  // namespace

std::vector<TArchiveMember> ReadArjMembers(const TByteSource& src) {
    std::vector<TArchiveMember> out;
    const uint64_t window = std::min<uint64_t>(src.Size(), kArjSearch + 1);
    const auto head = ReadBytes(src, 0, static_cast<std::size_t>(window));
    if (!head || window < 2) return out;
    uint64_t pos = 0;
    while (pos + 1 < window && pos < kArjSearch && !((*head)[pos] == 0x60 && (*head)[pos + 1] == 0xEA)) ++pos;
    if (pos + 1 >= window || pos >= kArjSearch) return out;
    const auto main = ReadArjHeader(src, pos);
    if (!main) return out;
    pos = main->dataStart;
    for (int i = 0; i < kMaxHeaders; ++i) {
        const auto h = ReadArjHeader(src, pos);
        if (!h) break;
        if (h->fileType < 3 && !AddMember(out, h->name, h->time, h->original)) break;
        pos = h->dataStart + h->packed;
    }
    return out;
}

std::vector<TArchiveMember> ReadRarMembers(const TByteSource& src) {
    std::vector<TArchiveMember> out;
    uint8_t start[20];
    if (!src.ReadAt(0, start, sizeof start) || std::memcmp(start, kRarMarker, sizeof kRarMarker) != 0)
        return out;
    const uint16_t archSize = Le16(start + 12);
    if (archSize < kRarBlock) return out;
    uint64_t pos = sizeof kRarMarker + archSize;
    for (int i = 0; i < kMaxHeaders; ++i) {
        uint8_t b[kRarBlock + 4];
        if (!src.ReadAt(pos, b, kRarBlock)) break;
        const uint8_t type = b[2];
        const uint16_t flags = Le16(b + 3);
        const uint16_t headSize = Le16(b + 5);
        if (headSize < kRarBlock || type == kRarEndArc) break;
        uint32_t add = 0;
        if (flags & kRarLongBlock) {
            if (headSize < kRarBlock + 4 || !src.ReadAt(pos + kRarBlock, b + kRarBlock, 4)) break;
            add = Le32(b + kRarBlock);
        }
        if (type == kRarFileHead) {
            const auto h = headSize >= kRarFileFixed ? ReadBytes(src, pos, headSize) : std::nullopt;
            if (!h) break;
            const uint8_t* p = h->data();
            const std::size_t nameAt = kRarFileFixed + ((flags & kRarLargeFile) ? 8 : 0);
            const uint16_t nameSize = Le16(p + 26);
            if (nameAt + nameSize > headSize) break;
            std::string name(p + nameAt, p + nameAt + nameSize);
            if (flags & kRarUnicode) name = name.substr(0, name.find('\0'));
            if (!RarIsDirectory(flags, p[15], Le32(p + 28)) &&
                !AddMember(out, name, Le32(p + 20), Le32(p + 11)))
                break;
        }
        pos += uint64_t{headSize} + add;
    }
    return out;
}

std::vector<TArchiveMember> ReadZipMembers(const TByteSource& src) {
    std::vector<TArchiveMember> out;
    const uint64_t size = src.Size();
    if (size < kZipEnd) return out;
    const uint64_t from = size > kZipEnd + kZipMaxComment ? size - kZipEnd - kZipMaxComment : 0;
    const auto tail = ReadBytes(src, from, static_cast<std::size_t>(size - from));
    if (!tail) return out;
    std::optional<uint64_t> end;
    for (uint64_t at = size - kZipEnd + 1; at-- > from;) {
        if (Le32(tail->data() + (at - from)) == kZipEndSig) {
            end = at - from;
            break;
        }
    }
    if (!end) return out;
    const uint8_t* e = tail->data() + *end;
    if (Le16(e + 4) != Le16(e + 6)) return out;
    uint64_t pos = Le32(e + 16);
    for (int i = 0; i < kMaxHeaders && pos < size; ++i) {
        uint8_t c[kZipCentral];
        if (!src.ReadAt(pos, c, sizeof c) || Le32(c) != kZipCentralSig) break;
        const uint16_t nameLen = Le16(c + 28);
        const auto name = ReadBytes(src, pos + kZipCentral, nameLen);
        if (!name) break;
        if (!AddMember(out, std::string(name->begin(), name->end()), Le32(c + 12), Le32(c + 24))) break;
        pos += kZipCentral + nameLen + Le16(c + 30) + Le16(c + 32);
    }
    return out;
}

std::string ArchiveFormatOf(const std::string& path) {
    const TFileSource src(path);
    uint8_t b[8] = {};
    const std::size_t n = static_cast<std::size_t>(std::min<uint64_t>(src.Size(), sizeof b));
    if (n < 4 || !src.ReadAt(0, b, n)) return {};
    auto starts = [&](std::string_view magic) {
        return magic.size() <= n && std::memcmp(b, magic.data(), magic.size()) == 0;
    };
    if (starts("PK\x03\x04") || starts("PK\x05\x06")) return "ZIP";
    if (starts("Rar!\x1A\x07")) return "RAR";
    if (starts("7z\xBC\xAF\x27\x1C")) return "7Z";
    if (starts("\x60\xEA")) return "ARJ";
    if (n >= 7 && b[2] == '-' && b[3] == 'l' && (b[4] == 'h' || b[4] == 'z') && b[6] == '-') return "LZH";
    if (starts("\x1F\x8B")) return "GZIP";
    if (starts("BZh")) return "BZIP2";
    if (starts(std::string_view("\xFD"
                                "7zXZ\0",
                                6)))
        return "XZ";
    if (starts("\x28\xB5\x2F\xFD")) return "ZSTD";
    return {};
}

}  // namespace nivra
