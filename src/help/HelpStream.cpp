/*
 * Supplies bounded reads to the help file reader. Read checks the error state and the range, calls
 * the subclass's ReadAt, and advances the position only on success; ReadLong and ReadByte go
 * through it, so ReadAt can rely on a range within Size().
 */
#include "help/HelpStream.h"

#include <sys/stat.h>

#include <cstring>

namespace nivra {

bool THelpStream::Read(void* buf, size_t n) {
    // Remaining() is 0 for a negative position, which would let a read of 0 bytes through; hence
    // the separate test.
    if (!ok_ || pos_ < 0 || int64_t(n) > Remaining() || !ReadAt(pos_, buf, n)) {
        ok_ = false;
        return false;
    }
    pos_ += int64_t(n);
    return true;
}

// Integers in the file are little-endian whatever the host.
bool THelpStream::ReadLong(int32_t& v) {
    uint8_t b[4];
    if (!Read(b, 4)) return false;
    // The bytes are widened to unsigned first, since shifting a high byte by 24 could overflow a
    // signed int. Hex 10 27 00 00 gives 10000.
    v = int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    return true;
}

bool THelpStream::ReadByte(uint8_t& v) { return Read(&v, 1); }

bool TMemoryHelpStream::ReadAt(int64_t pos, void* buf, size_t n) {
    if (n > 0) std::memcpy(buf, bytes_.data() + pos, n);
    return true;
}

TFileHelpStream::TFileHelpStream(const std::string& path) {
    file_ = std::fopen(path.c_str(), "rb");
    struct stat st {};
    // fopen can succeed on a directory, so the file type is checked too. On failure size_ stays 0
    // and the destructor closes whatever was opened.
    if (file_ == nullptr || fstat(fileno(file_), &st) != 0 || !S_ISREG(st.st_mode)) {
        SetError();
        return;
    }
    size_ = int64_t(st.st_size);
}

TFileHelpStream::~TFileHelpStream() {
    if (file_ != nullptr) std::fclose(file_);
}

bool TFileHelpStream::ReadAt(int64_t pos, void* buf, size_t n) {
    if (file_ == nullptr || fseeko(file_, off_t(pos), SEEK_SET) != 0) return false;
    return std::fread(buf, 1, n, file_) == n;
}

}  // namespace nivra
