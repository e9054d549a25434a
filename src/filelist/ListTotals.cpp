/*
 * Sums count and size over the lines typed as file entries; an empty list gives zero for both.
 */
#include "filelist/ListTotals.h"

#include "filelist/LineRec.h"
#include "filelist/ListStore.h"

namespace nivra {

TFileTotals TotalFileEntries(const TListStore& store) {
    TFileTotals totals;
    for (int32_t n = 0; n < store.LineCount(); ++n) {
        // The mask drops the other flag bits, so an entry that carries them still counts.
        if ((store.LineTypeFlags(n) & kLineTypeMask) != ltFileEntry) continue;
        totals.Bytes += store.EntrySize(n);
        ++totals.Count;
    }
    return totals;
}

}  // namespace nivra
