#pragma once
// The index file (".VDX") kept beside a list: a 512-byte header and one
// 16-byte TLineRec per line, line 0 first, integers little-endian.
//
// Header (TIndexHeader):
//    0  ListSize            list file size in bytes, signed
//    4  ListTime            list modification time, packed DOS date/time
//                           (platform/DosTime.h)
//    8  ListCRC             CRC-32 of the whole list (Crc32.h)
//   12  BodyCRC             CRC-32 of the file from offset 512 to its end
//   16  LineCount           signed
//   20  AreasWithAddresses  1 when some area carries an address with zone > 0
//   24  MaxLineLen          0..251, signed
//   28  Fingerprint         what else shaped the records (8 bytes, below);
//                           0 in an index from before it was kept
//   36  reserved            0 (476 bytes)
//
// Fingerprint: 28 build (1 DOS, 2 OS/2), 29 parser switches (1 LONGNAMES,
// 2 SHORTADDRESS, 4 always: sizes of 2 GiB and more are file entries, with
// a record size of 2^31 - 1), 30 NAMEPOS (signed 16-bit, -1 for any
// column), 32 CRC-32 of the area-template table's contents. The same list
// gives other entries and areas when any of these differ, so a table is
// reused only when they match; a fingerprint of 0 never matches, nor one
// from before the large-size rule.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "filelist/ReplaceFile.h"

namespace nivra {

inline constexpr std::size_t kIndexHeaderSize = 512;
// Bit of TIndexFingerprint::Switches set by every table built now.
inline constexpr uint8_t kLargeSizeRule = 4;

class TAreaTemplates;
struct ParserSwitches;

struct TIndexFingerprint {
    uint8_t Build = 0;
    uint8_t Switches = 0;
    int16_t NamePos = 0;
    uint32_t TemplatesCRC = 0;

    bool operator==(const TIndexFingerprint&) const = default;
};

// The fingerprint of a table built now under `switches` (a store's own):
// the build profile, the switches and `templates` (null or empty: no areas).
TIndexFingerprint CurrentFingerprint(const TAreaTemplates* templates, const ParserSwitches& switches);

struct TIndexHeader {
    int32_t ListSize = 0;
    int32_t ListTime = 0;
    uint32_t ListCRC = 0;
    uint32_t BodyCRC = 0;
    int32_t LineCount = 0;
    int32_t AreasWithAddresses = 0;
    int32_t MaxLineLen = 0;
    TIndexFingerprint Fingerprint{};

    bool operator==(const TIndexHeader&) const = default;
};

// Writes all kIndexHeaderSize bytes (reserved ones as 0).
void EncodeIndexHeader(const TIndexHeader& h, uint8_t* out);
TIndexHeader DecodeIndexHeader(const uint8_t* in);

// Directory and base name of `listName` with the extension ".VDX".
std::string IndexNameFor(const std::string& listName);

// What becomes of a line's marks when its freq is settled while no store
// has the list open.
enum class TMarkChange : uint8_t {
    Forget,     // the freq was discarded: the tag mark goes
    Requested,  // the freq was written: a file entry's tag goes, its requested mark comes
};
struct TIndexMark {
    int32_t Line = -1;
    TMarkChange Change = TMarkChange::Forget;
};

// Applies the changes to the index file a closed store left behind, as the
// store itself would have, stamps BodyCRC again and replaces the file whole.
// Lines outside the table are passed over. False, the file untouched, when
// it cannot be read or written or is no sound index (wrong size, line count
// or BodyCRC): such an index is rebuilt at the next load, marks and all.
bool ChangeIndexMarks(const std::string& indexName, const std::vector<TIndexMark>& changes);

}  // namespace nivra
