#pragma once
// The per-line record of the line table and the copy of it that the store
// hands out.
//
// TLineRec on disk and in the table, 16 bytes, integers little-endian:
//   0  type/flags   low nibble line type, high nibble viewer flags
//   1  length       text bytes of the line, 0..251
//   2  reserved     0 (2 bytes)
//   4  offset       signed 32-bit position of the line's first byte
//   8  scan start   address line: 1; file entry: 0 (OS/2 build: name column)
//   9  size column  file entry: size token; address line: last scan column
//  10  date column  file entry
//  11  desc column  file entry
//  12  size         file entry: bytes, > 0 (signed 32-bit)
// Bytes 8..15 mean something only for the two types named. The store writes
// them as 0 on other lines, except on the first line of an area header: it
// became a header after its own parse and keeps what that gave (a file
// entry's columns and size, or an address line's scan columns). The
// read-back relies on this: an area header whose size is not 0 was a file
// entry, and so ends the scan for header addresses as it did in the build.

#include <cstddef>
#include <cstdint>
#include <string>

namespace nivra {

// Constants rather than enumerators, so that types and flags combine freely.
inline constexpr uint8_t ltFileEntry = 1;
inline constexpr uint8_t ltAreaHeader = 2;
inline constexpr uint8_t ltAddressLine = 3;
inline constexpr uint8_t ltOther = 4;
inline constexpr uint8_t lfTagged = 0x10;
inline constexpr uint8_t lfRequested = 0x20;
inline constexpr uint8_t kLineTypeMask = 0x0F;
inline constexpr int kMaxLineLen = 251;

struct TLineRec {
    uint8_t TypeFlags = 0;
    uint8_t Length = 0;
    uint16_t Reserved = 0;
    int32_t Offset = 0;
    uint8_t ScanStart = 0;
    uint8_t SizeCol = 0;
    uint8_t DateCol = 0;
    uint8_t DescCol = 0;
    int32_t Size = 0;

    uint8_t Type() const { return TypeFlags & kLineTypeMask; }
    bool operator==(const TLineRec&) const = default;
};
inline constexpr std::size_t kLineRecSize = 16;

// Inline: the indexing pass encodes and decodes every line's record.
inline void EncodeLineRec(const TLineRec& rec, uint8_t* out);  // writes kLineRecSize bytes
inline TLineRec DecodeLineRec(const uint8_t* in);              // reads kLineRecSize bytes

// What GetLine hands out: the record without its length and offset, and the
// line's text (at most kMaxLineLen bytes, every byte as in the file).
struct TLineInfo {
    uint8_t TypeFlags = 0;
    uint8_t ScanStart = 0;
    uint8_t SizeCol = 0;
    uint8_t DateCol = 0;
    uint8_t DescCol = 0;
    int32_t Size = 0;
    std::string Text;

    uint8_t Type() const { return TypeFlags & kLineTypeMask; }
};

// Little-endian helpers shared by the on-disk records.
inline void PutLe32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}
inline uint32_t GetLe32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

inline void EncodeLineRec(const TLineRec& rec, uint8_t* out) {
    out[0] = rec.TypeFlags;
    out[1] = rec.Length;
    out[2] = static_cast<uint8_t>(rec.Reserved);
    out[3] = static_cast<uint8_t>(rec.Reserved >> 8);
    PutLe32(out + 4, static_cast<uint32_t>(rec.Offset));
    out[8] = rec.ScanStart;
    out[9] = rec.SizeCol;
    out[10] = rec.DateCol;
    out[11] = rec.DescCol;
    PutLe32(out + 12, static_cast<uint32_t>(rec.Size));
}

inline TLineRec DecodeLineRec(const uint8_t* in) {
    TLineRec rec;
    rec.TypeFlags = in[0];
    rec.Length = in[1];
    rec.Reserved = static_cast<uint16_t>(in[2] | in[3] << 8);
    rec.Offset = static_cast<int32_t>(GetLe32(in + 4));
    rec.ScanStart = in[8];
    rec.SizeCol = in[9];
    rec.DateCol = in[10];
    rec.DescCol = in[11];
    rec.Size = static_cast<int32_t>(GetLe32(in + 12));
    return rec;
}

static_assert(kLineRecSize == 1 + 1 + 2 + 4 + 1 + 1 + 1 + 1 + 4, "TLineRec is 16 bytes on disk");

}  // namespace nivra
