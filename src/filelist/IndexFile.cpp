/*
 * Turns the index header into its 512 disk bytes and back, works out the fingerprint that tells
 * under which rules a table was built, and edits marks in an index on disk. The encoder and
 * decoder mirror each other offset by offset, so a field moved in one must move in the other.
 * Changing marks runs through both: the whole file is read, checked, altered in memory, stamped
 * with a new body checksum and written back.
 */
#include "filelist/IndexFile.h"

#include <algorithm>
#include <cstring>

#include "filelist/AreaTemplate.h"
#include "filelist/Crc32.h"
#include "filelist/EntryParser.h"
#include "filelist/LineRec.h"
#include "platform/FileSystem.h"
#include "platform/Profile.h"

namespace nivra {

static_assert(kIndexHeaderSize == 7 * 4 + 8 + 476, "TIndexHeader is 512 bytes on disk");

void EncodeIndexHeader(const TIndexHeader& h, uint8_t* out) {
    std::memset(out, 0, kIndexHeaderSize);
    PutLe32(out + 0, static_cast<uint32_t>(h.ListSize));
    PutLe32(out + 4, static_cast<uint32_t>(h.ListTime));
    PutLe32(out + 8, h.ListCRC);
    PutLe32(out + 12, h.BodyCRC);
    PutLe32(out + 16, static_cast<uint32_t>(h.LineCount));
    PutLe32(out + 20, static_cast<uint32_t>(h.AreasWithAddresses));
    PutLe32(out + 24, static_cast<uint32_t>(h.MaxLineLen));
    out[28] = h.Fingerprint.Build;
    out[29] = h.Fingerprint.Switches;
    out[30] = static_cast<uint8_t>(h.Fingerprint.NamePos);
    // The cast to unsigned keeps the shift on plain bits: -1 is stored as FF FF, and the decoder's
    // cast to int16_t makes it -1 again.
    out[31] = static_cast<uint8_t>(static_cast<uint16_t>(h.Fingerprint.NamePos) >> 8);
    PutLe32(out + 32, h.Fingerprint.TemplatesCRC);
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
    h.Fingerprint.Build = in[28];
    h.Fingerprint.Switches = in[29];
    h.Fingerprint.NamePos = static_cast<int16_t>(in[30] | in[31] << 8);
    h.Fingerprint.TemplatesCRC = GetLe32(in + 32);
    return h;
}

namespace {

uint32_t CrcOfString(uint32_t crc, const std::string& s) {
    uint8_t len[4];
    PutLe32(len, static_cast<uint32_t>(s.size()));
    crc = Crc32Update(crc, len, sizeof len);
    return Crc32Update(crc, reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

// Every template's name and lines, each with its length, so that no two
// different tables run together into the same bytes.
uint32_t TemplatesCrc(const TAreaTemplates* templates) {
    uint32_t crc = 0;
    // No table and an empty one both give 0, so they count as the same fingerprint.
    if (templates == nullptr) return crc;
    for (int t = 1; t <= templates->Count(); ++t) {
        const TAreaTemplate& tpl = templates->Get(t);
        crc = CrcOfString(crc, tpl.Name);
        const uint8_t lines = static_cast<uint8_t>(tpl.LineCount());
        crc = Crc32Update(crc, &lines, 1);
        for (const std::string& line : tpl.Lines) crc = CrcOfString(crc, line);
    }
    return crc;
}

}  // namespace

// The page is taken as it stands in the switches, so a guessed page must be settled before the
// call. The default switches give 2 | 4 = 6.
TIndexFingerprint CurrentFingerprint(const TAreaTemplates* templates, const ParserSwitches& sw) {
    TIndexFingerprint f;
    f.Build = IsDosBuild() ? 1 : 2;
    // The page in bits 3-5, 0 for cp866: indexes of cp866 lists written
    // before the page counted stay valid.
    f.Switches = static_cast<uint8_t>((sw.longNames ? 1 : 0) | (sw.shortAddress ? 2 : 0) | kLargeSizeRule |
                                      (static_cast<unsigned>(sw.page) << 3));
    // Every negative position means any column, so all of them fold into -1 and compare equal.
    f.NamePos = static_cast<int16_t>(std::clamp(sw.namePos, -1, 32767));
    f.TemplatesCRC = TemplatesCrc(templates);
    return f;
}

std::string IndexNameFor(const std::string& listName) {
    std::size_t slash = listName.find_last_of('/');
    std::size_t baseStart = slash == std::string::npos ? 0 : slash + 1;
    std::size_t dot = listName.find_last_of('.');
    // A dot before the base name belongs to a directory: "a.b/list" becomes "a.b/list.VDX", not
    // "a.VDX".
    std::size_t baseEnd = dot == std::string::npos || dot < baseStart ? listName.size() : dot;
    return listName.substr(0, baseEnd) + ".VDX";
}

bool ChangeIndexMarks(const std::string& indexName, const std::vector<TIndexMark>& changes) {
    TFileBytes file = ReadWholeFile(indexName);
    const std::size_t size = file.bytes.size();
    // The test for a full header comes before the subtraction, which is unsigned and would wrap on
    // a shorter file.
    if (!file || size < kIndexHeaderSize || (size - kIndexHeaderSize) % kLineRecSize != 0) return false;
    auto* data = reinterpret_cast<uint8_t*>(file.bytes.data());
    TIndexHeader h = DecodeIndexHeader(data);
    const std::size_t lines = (size - kIndexHeaderSize) / kLineRecSize;
    if (h.LineCount < 0 || static_cast<std::size_t>(h.LineCount) != lines ||
        Crc32Update(0, data + kIndexHeaderSize, size - kIndexHeaderSize) != h.BodyCRC)
        return false;
    bool changed = false;
    for (const TIndexMark& mark : changes) {
        if (mark.Line < 0 || static_cast<std::size_t>(mark.Line) >= lines) continue;
        uint8_t& flags = data[kIndexHeaderSize + static_cast<std::size_t>(mark.Line) * kLineRecSize];
        // The tag goes under either change, while a requested mark already there survives Forget.
        uint8_t now = static_cast<uint8_t>(flags & ~lfTagged);
        // Built from the type alone, so a tagged file entry 0x11 becomes 0x21 and other viewer
        // flags drop. Lines of another type only lose their tag.
        if (mark.Change == TMarkChange::Requested && (flags & kLineTypeMask) == ltFileEntry)
            now = static_cast<uint8_t>((flags & kLineTypeMask) | lfRequested);
        changed = changed || now != flags;
        flags = now;
    }
    // Nothing differs, so the file is left unwritten and the call still succeeds.
    if (!changed) return true;
    // The checksum must follow the last flag edit and precede the encoding, or the next check of
    // BodyCRC would reject the file.
    h.BodyCRC = Crc32Update(0, data + kIndexHeaderSize, size - kIndexHeaderSize);
    EncodeIndexHeader(h, data);
    return WriteFileReplacing(indexName, data, size);
}

}  // namespace nivra
