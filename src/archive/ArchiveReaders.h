#pragma once
// The built-in readers of archive directories, for archivers configured
// without a list command: ARJ, RAR 1.5-2.x and ZIP, each from its published
// format, field by field in little-endian. They read through a byte source
// with bounds checked on every access, move forward only, and stop quietly
// at the first structure that is damaged, lying or unexpected, keeping the
// members found so far. Every member is listed (up to kMaxBuiltinMembers,
// a bound on the work a hostile directory can cause, far above what any
// file-list archive holds): a chooser that showed some and said nothing of
// the rest would hide the very list the operator looks for.
//
// A member is a TArchiveMember with attr kMemberAttr, the packed DOS date
// and time (an ARJ made on Unix stores a Unix time, which is converted), the
// original size and the name as stored ("\" read as "/"). Names whose file
// part MemberFileName refuses (empty, ".", "..", control characters, longer
// than a file name) are not listed; directories are not either.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "archive/ArchiveMember.h"

namespace nivra {

inline constexpr uint16_t kMemberAttr = 1024;
inline constexpr int kMaxBuiltinMembers = 1 << 16;

// Random access to the bytes of an archive.
class TByteSource {
public:
    virtual ~TByteSource() = default;
    virtual uint64_t Size() const = 0;
    // Exactly n bytes at offset into buf; false when they are not all there.
    virtual bool ReadAt(uint64_t offset, void* buf, std::size_t n) const = 0;
};

class TMemorySource : public TByteSource {
public:
    explicit TMemorySource(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    uint64_t Size() const override { return bytes_.size(); }
    bool ReadAt(uint64_t offset, void* buf, std::size_t n) const override;

private:
    std::span<const uint8_t> bytes_;
};

// A regular file, read with pread; an unreadable one has size 0.
class TFileSource : public TByteSource {
public:
    explicit TFileSource(const std::string& path);
    ~TFileSource() override;
    TFileSource(const TFileSource&) = delete;
    TFileSource& operator=(const TFileSource&) = delete;
    uint64_t Size() const override { return size_; }
    bool ReadAt(uint64_t offset, void* buf, std::size_t n) const override;

private:
    int fd_ = -1;
    uint64_t size_ = 0;
};

// The archive format the file's first bytes announce ("ZIP", "RAR", "7Z",
// "ARJ", "LZH", "GZIP", "BZIP2", "XZ", "ZSTD"); "" for anything else.
std::string ArchiveFormatOf(const std::string& path);

std::vector<TArchiveMember> ReadArjMembers(const TByteSource& src);
std::vector<TArchiveMember> ReadRarMembers(const TByteSource& src);
std::vector<TArchiveMember> ReadZipMembers(const TByteSource& src);

}  // namespace nivra
