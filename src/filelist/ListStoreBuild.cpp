// The indexing pass (building a new line table) and the read-back of a
// reused one. Both run the same header-address and area-detection steps in
// the same order, so a reused table yields the same addresses and areas as
// the build that wrote it.

#include <algorithm>
#include <cstring>

#include "filelist/AreaDetector.h"
#include "filelist/AreaTemplate.h"
#include "filelist/EntryParser.h"
#include "filelist/ListStore.h"

namespace nivra {

namespace {

constexpr int32_t kHeaderAddressLines = 200;
constexpr int32_t kProgressLines = 300;

bool HaveTemplates(const TAreaTemplates* t) { return t != nullptr && t->Count() > 0; }

}  // namespace

// Line `scanned_`: from where the previous line's line feed left off, up to
// the first CR or LF, at most kMaxLineLen bytes; the rest up to the line
// feed belongs to no line.
void TListStore::ScanNextLine() {
    const auto* data = list_.Data();
    const std::size_t size = list_.Size();
    const std::size_t start = std::min(nextStart_, size);
    const auto* lf = static_cast<const uint8_t*>(std::memchr(data + start, '\n', size - start));
    const std::size_t lfPos = lf != nullptr ? static_cast<std::size_t>(lf - data) : size;
    const std::size_t limit = std::min(lfPos, start + kMaxLineLen);
    const auto* cr = static_cast<const uint8_t*>(std::memchr(data + start, '\r', limit - start));
    const std::size_t end = cr != nullptr ? static_cast<std::size_t>(cr - data) : limit;
    TLineRec rec;
    rec.Offset = static_cast<int32_t>(start);
    rec.Length = static_cast<uint8_t>(end - start);
    EncodeLineRec(rec, MutableRecAt(scanned_));
    nextStart_ = lfPos + 1;
    ++scanned_;
}

void TListStore::EnsureScanned(int32_t m) {
    while (scanned_ <= m && scanned_ < lineCount_) ScanNextLine();
}

// Every address of a header line goes into Addresses; the one scan record
// lives for the whole pass, so a short form inherits the zone read before.
void TListStore::ScanHeaderAddresses(std::string_view text, FtnAddress& scan, TLineRec& rec) {
    const int len = static_cast<int>(text.size());
    bool any = false;
    for (int pos = 0; pos < len;) {
        if (ScanAddress(text, pos, scan) == akNone) continue;
        FtnAddress found = scan;
        found.Name.clear();
        Addresses.AddAddress(found);
        any = true;
    }
    if (!any) return;
    rec.TypeFlags = static_cast<uint8_t>((rec.TypeFlags & ~kLineTypeMask) | ltAddressLine);
    rec.ScanStart = 1;
    rec.SizeCol = static_cast<uint8_t>(len);
}

void TListStore::AddArea(const TAreaRec& area) {
    if (area.Address.Zone > 0) {
        FtnAddress a = area.Address;
        a.Name.clear();
        Addresses.AddAddress(a);
    }
    Areas.Insert(area);
}

// Step 5 of the pass: a non-empty line that parses as a file entry.
bool TListStore::ClassifyEntry(std::string_view text, TLineRec& rec) {
    if (text.empty()) return false;
    const EntryParse p = ParseEntryLine(text);
    if (!p.isEntry) return false;
    rec.TypeFlags = ltFileEntry;
    rec.ScanStart = p.nameCol;
    rec.SizeCol = p.sizeCol;
    rec.DateCol = p.dateCol;
    rec.DescCol = p.descCol;
    rec.Size = p.size;
    return true;
}

// Lines n+1 .. n+k-1 of a recognised header (line n is stored by the pass).
void TListStore::MarkHeaderLines(int32_t n, int k) {
    for (int32_t j = n + 1; j < n + k && j < lineCount_; ++j) {
        uint8_t* r = MutableRecAt(j);
        r[0] = static_cast<uint8_t>((r[0] & ~kLineTypeMask) | ltAreaHeader);
    }
}

void TListStore::BuildTable() {
    WriteHeader(TIndexHeader{listSize_, listTime_, listCrc_, 0, lineCount_, 0, 0});
    TAreaDetector detector(templates_, lineCount_, [this](int32_t m) {
        EnsureScanned(m);
        return LineText(m);
    });
    const bool areas = HaveTemplates(templates_);
    FtnAddress scan{};
    bool entrySeen = false;
    int maxLen = 0;
    for (int32_t n = 0; n < lineCount_;) {
        EnsureScanned(n);
        if (n % kProgressLines == 0) Progress(pkBuild, n);
        TLineRec rec = GetLineRec(n);
        const std::string_view text = LineText(n);
        maxLen = std::max(maxLen, static_cast<int>(text.size()));
        rec.TypeFlags = ltOther;
        if (ClassifyEntry(text, rec)) entrySeen = true;
        if (!entrySeen && n < kHeaderAddressLines) ScanHeaderAddresses(text, scan, rec);
        TAreaRec area;
        const int k = areas ? detector.Detect(n, text, area) : 0;
        if (k > 0) {
            rec.TypeFlags = static_cast<uint8_t>((rec.TypeFlags & ~kLineTypeMask) | ltAreaHeader);
            MarkHeaderLines(n, k);
            AddArea(area);
        }
        EncodeLineRec(rec, MutableRecAt(n));
        n += k > 0 ? k : 1;
    }
    maxLineLen_ = maxLen;
    WriteHeader(TIndexHeader{listSize_, listTime_, listCrc_, 0, lineCount_,
                             Areas.AnyWithAddress() ? 1 : 0, maxLen});
}

// Replays the pass over a reused table: the records already hold what the
// entry parser found, so only addresses and areas are collected again.
//
// Once a template has been chosen, the build's detection failed exactly at
// the visited lines that are not area headers. A failed match of the chosen
// template leaves nothing behind that a later area could see: the address
// buffer is cleared after every failure, and a success captures the
// template's name field afresh. So those lines are passed over without
// matching, and the result is still the build's.
void TListStore::ReadBack() {
    TAreaDetector detector(templates_, lineCount_, [this](int32_t m) { return LineText(m); });
    const bool areas = HaveTemplates(templates_);
    FtnAddress scan{};
    bool entrySeen = false;
    for (int32_t n = 0; n < lineCount_;) {
        if (n % kProgressLines == 0) Progress(pkReadBack, n);
        const uint8_t* r = RecAt(n);
        const uint8_t type = r[0] & kLineTypeMask;
        // A header's first line keeps the fields of its parse: a size means
        // it was a file entry before it became a header.
        if (type == ltFileEntry || (type == ltAreaHeader && GetLe32(r + 12) != 0)) entrySeen = true;
        const bool header = !entrySeen && n < kHeaderAddressLines;
        const bool detect = areas && (detector.ChosenTemplate() == 0 ? n < TAreaDetector::kSearchLines
                                                                      : type == ltAreaHeader);
        int k = 0;
        if (header || detect) {
            const std::string_view text = LineText(n);
            TLineRec unused;
            if (header) ScanHeaderAddresses(text, scan, unused);
            TAreaRec area;
            k = detect ? detector.Detect(n, text, area) : 0;
            if (k > 0) AddArea(area);
        }
        n += k > 0 ? k : 1;
    }
    maxLineLen_ = std::clamp(Header().MaxLineLen, 0, kMaxLineLen);
}

}  // namespace nivra
