/*
 * Packs a line record into its 16 disk bytes and unpacks it again, field by field at fixed
 * offsets, so the layout depends on neither struct padding nor the machine's byte order.
 */
#include "filelist/LineRec.h"

namespace nivra {

void EncodeLineRec(const TLineRec& rec, uint8_t* out) {
    out[0] = rec.TypeFlags;
    out[1] = rec.Length;
    out[2] = static_cast<uint8_t>(rec.Reserved);
    out[3] = static_cast<uint8_t>(rec.Reserved >> 8);
    // The cast keeps the bit pattern, so a negative offset comes back unchanged from
    // DecodeLineRec.
    PutLe32(out + 4, static_cast<uint32_t>(rec.Offset));
    out[8] = rec.ScanStart;
    out[9] = rec.SizeCol;
    out[10] = rec.DateCol;
    out[11] = rec.DescCol;
    PutLe32(out + 12, static_cast<uint32_t>(rec.Size));
}

TLineRec DecodeLineRec(const uint8_t* in) {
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

}  // namespace nivra

static_assert(nivra::kLineRecSize == 1 + 1 + 2 + 4 + 1 + 1 + 1 + 1 + 4, "TLineRec is 16 bytes on disk");
