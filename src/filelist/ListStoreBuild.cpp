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
#include "filelist/PieceRun.h"
#include "platform/Profile.h"

namespace nivra {

namespace {

constexpr int32_t kHeaderAddressLines = 200;
constexpr int32_t kProgressLines = 300;

bool HaveTemplates(const TAreaTemplates* t) { return t != nullptr && t->Count() > 0; }

// Step 5 of the pass: a non-empty line that parses as a file entry.
void ClassifyEntry(const EntryParse& p, TLineRec& rec) {
    if (!p.isEntry) return;
    rec.TypeFlags = ltFileEntry;
    rec.ScanStart = p.nameCol;
    rec.SizeCol = p.sizeCol;
    rec.DateCol = p.dateCol;
    rec.DescCol = p.descCol;
    rec.Size = p.size;
}

}  // namespace

// Where the lines of one piece of the list begin: the first line that
// starts inside the piece, and its number.
struct TListStore::LinePiece {
    std::size_t start = 0;
    int32_t firstLine = 0;
};

// One piece per piece of the CRC scan, each starting at the first line
// that begins inside it; line n begins after the n-th line feed, so the
// scan's counts number them. Pieces without a line start are empty. Each
// search for a line feed stays inside its piece, so a list without line
// feeds is not read again for every piece.
std::vector<TListStore::LinePiece> TListStore::PlanLinePieces() const {
    const uint8_t* data = list_.Data();
    const std::size_t size = list_.Size();
    const std::size_t piece = PieceBytes();
    const std::size_t count = pieceFeeds_.size();
    std::vector<LinePiece> pieces(count + 1);
    pieces[count] = {size, lineCount_};
    std::vector<std::size_t> before(count + 1, 0);  // line feeds ahead of each piece
    for (std::size_t i = 0; i < count; ++i) before[i + 1] = before[i] + pieceFeeds_[i];
    for (std::size_t i = count; i-- > 1;) {
        const std::size_t at = i * piece;
        const std::size_t end = std::min(size, at + piece);
        const auto* lf = static_cast<const uint8_t*>(std::memchr(data + at - 1, '\n', end - at + 1));
        if (lf == nullptr) {
            pieces[i] = pieces[i + 1];
            continue;
        }
        const auto q = static_cast<std::size_t>(lf - data);
        const std::size_t number = before[i] + (q >= at ? 1 : 0);
        pieces[i] = {
            q + 1, static_cast<int32_t>(std::min<std::size_t>(number, static_cast<std::size_t>(lineCount_)))};
    }
    return pieces;
}

// Lines from `piece` up to `endLine`: each runs from where the previous
// line's line feed left off up to the first CR or LF, at most kMaxLineLen
// bytes (the rest up to the line feed belongs to no line), and is stored
// as a file entry when it parses as one, else as ltOther. Header addresses
// and areas are the calling thread's later work.
void TListStore::SplitAndParse(const LinePiece& piece, int32_t endLine, const ParserSwitches& switches,
                               bool dosRules) {
    const auto* data = list_.Data();
    const std::size_t size = list_.Size();
    std::size_t next = piece.start;
    for (int32_t n = piece.firstLine; n < endLine; ++n) {
        const std::size_t start = std::min(next, size);
        const auto* lf = static_cast<const uint8_t*>(std::memchr(data + start, '\n', size - start));
        const std::size_t lfPos = lf != nullptr ? static_cast<std::size_t>(lf - data) : size;
        const std::size_t limit = std::min(lfPos, start + kMaxLineLen);
        const auto* cr = static_cast<const uint8_t*>(std::memchr(data + start, '\r', limit - start));
        const std::size_t end = cr != nullptr ? static_cast<std::size_t>(cr - data) : limit;
        TLineRec rec;
        rec.TypeFlags = ltOther;
        rec.Offset = static_cast<int32_t>(start);
        rec.Length = static_cast<uint8_t>(end - start);
        if (end > start)
            ClassifyEntry(ParseEntryLine({reinterpret_cast<const char*>(data) + start, end - start}, switches,
                                         dosRules),
                          rec);
        EncodeLineRec(rec, MutableRecAt(n));
        lineHeads_[static_cast<std::size_t>(n)] = {rec.Length, end > start ? data[start] : uint8_t{0}};
        next = lfPos + 1;
    }
}

// Every address of a header line goes into Addresses; the one scan record
// lives for the whole pass, so a short form inherits the zone read before.
void TListStore::ScanHeaderAddresses(std::string_view text, FtnAddress& scan, TLineRec& rec) {
    const int len = static_cast<int>(text.size());
    bool any = false;
    for (int pos = 0; pos < len;) {
        if (ScanAddress(text, pos, scan, switches_.shortAddress) == akNone) continue;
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

// Header addresses of line n, up to the first file entry.
void TListStore::ScanHeaderLine(int32_t n, FtnAddress& scan, bool& entrySeen) {
    uint8_t* r = MutableRecAt(n);
    if (r[0] == ltFileEntry) entrySeen = true;
    if (entrySeen) return;
    TLineRec rec = DecodeLineRec(r);
    ScanHeaderAddresses(LineText(n), scan, rec);
    EncodeLineRec(rec, r);
}

void TListStore::AddArea(const TAreaRec& area) {
    if (area.Address.Zone != 0) {
        FtnAddress a = area.Address;
        a.Name.clear();
        Addresses.AddAddress(a);
    }
    Areas.Insert(area);
}

// Lines n+1 .. n+k-1 of a recognised header (line n is stored by the
// pass): the pass never visits them, so they keep no parse of their own.
void TListStore::MarkHeaderLines(int32_t n, int k) {
    for (int32_t j = n + 1; j < n + k && j < lineCount_; ++j) {
        uint8_t* r = MutableRecAt(j);
        r[0] = ltAreaHeader;
        std::memset(r + 8, 0, 8);
    }
}

// The pieces are split and parsed on several threads; this thread follows
// them in line order with the steps that depend on the lines before
// (header addresses before the first entry, area detection, the longest
// line), waiting where it overtakes them. Its progress is the same as on
// one thread: every kProgressLines-th line it visits. Once a template is
// chosen, a line whose first byte cannot begin a header is passed over
// without its text (what the detector would have done with it).
void TListStore::BuildTable() {
    const TIndexFingerprint fingerprint = CurrentFingerprint(templates_, switches_);
    WriteHeader(TIndexHeader{listSize_, listTime_, listCrc_, 0, lineCount_, 0, 0, fingerprint});
    const std::vector<LinePiece> pieces = PlanLinePieces();
    const auto count = static_cast<int>(pieces.size()) - 1;
    TPieceRun run(count, threads_, [&](int i) {
        const auto at = static_cast<std::size_t>(i);
        SplitAndParse(pieces[at], pieces[at + 1].firstLine, switches_, dosRules_);
    });
    int taken = 0;      // pieces handed over by the run
    int32_t ready = 0;  // lines below this are split and parsed
    auto ensure = [&](int32_t m) {
        while (ready <= m && taken < count) {
            run.WaitFor(taken);
            ready = pieces[static_cast<std::size_t>(++taken)].firstLine;
        }
    };
    TAreaDetector detector(templates_, lineCount_, [&](int32_t m) {
        ensure(m);
        return LineText(m);
    });
    detector.SetShortForms(switches_.shortAddress);
    detector.SetUtf8(switches_.page == TCodePage::Utf8);
    const bool areas = HaveTemplates(templates_);
    FtnAddress scan{};
    bool entrySeen = false;
    int maxLen = 0;
    for (int32_t n = 0; n < lineCount_;) {
        ensure(n);
        if (n % kProgressLines == 0) Progress(pkBuild, n);
        const LineHead head = lineHeads_[static_cast<std::size_t>(n)];
        maxLen = std::max(maxLen, static_cast<int>(head.length));
        if (n < kHeaderAddressLines) ScanHeaderLine(n, scan, entrySeen);
        int k = 0;
        if (areas && (detector.ChosenTemplate() == 0 ? n < TAreaDetector::kSearchLines
                                                     : detector.MayStart(head.length, head.first))) {
            TAreaRec area;
            k = detector.Detect(n, LineText(n), area);
            if (k > 0) {
                uint8_t* r = MutableRecAt(n);
                r[0] = static_cast<uint8_t>((r[0] & ~kLineTypeMask) | ltAreaHeader);
                MarkHeaderLines(n, k);
                AddArea(area);
            }
        }
        n += k > 0 ? k : 1;
    }
    lineHeads_.reset();
    maxLineLen_ = maxLen;
    WriteHeader(TIndexHeader{listSize_, listTime_, listCrc_, 0, lineCount_, Areas.AnyWithAddress() ? 1 : 0,
                             maxLen, fingerprint});
}

// Progress for the visited lines from .. to-1, as the pass reports it.
void TListStore::ReportLines(int kind, int32_t from, int32_t to) {
    for (int32_t n = (from + kProgressLines - 1) / kProgressLines * kProgressLines; n < to;
         n += kProgressLines)
        Progress(kind, n);
}

// Replays the pass over a reused table: the records already hold what the
// entry parser found, so only addresses and areas are collected again.
//
// Once a template has been chosen, the build's detection failed exactly at
// the visited lines that are not area headers. A failed match of the chosen
// template leaves nothing behind that a later area could see: the address
// buffer is cleared after every failure, and a success captures the
// template's name field afresh. So those lines are passed over without
// matching, and the result is still the build's; beyond the lines where
// templates are searched and header addresses scanned, only the header
// lines the body scan noted are visited at all.
void TListStore::ReadBack() {
    TAreaDetector detector(templates_, lineCount_, [this](int32_t m) { return LineText(m); });
    detector.SetShortForms(switches_.shortAddress);
    detector.SetUtf8(switches_.page == TCodePage::Utf8);
    const bool areas = HaveTemplates(templates_);
    FtnAddress scan{};
    bool entrySeen = false;
    int longestHeader = 0;  // of the header lines the pass visited
    int32_t n = 0;
    while (n < lineCount_ && n < TAreaDetector::kSearchLines) {
        if (n % kProgressLines == 0) Progress(pkReadBack, n);
        const uint8_t* r = RecAt(n);
        const uint8_t type = r[0] & kLineTypeMask;
        longestHeader = std::max(longestHeader, int{r[1]});
        // A header's first line keeps the fields of its parse: a size means
        // it was a file entry before it became a header.
        if (type == ltFileEntry || (type == ltAreaHeader && GetLe32(r + 12) != 0)) entrySeen = true;
        const bool header = !entrySeen && n < kHeaderAddressLines;
        const bool detect = areas && (detector.ChosenTemplate() == 0 || type == ltAreaHeader);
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
    if (areas && detector.ChosenTemplate() != 0) {
        for (const int32_t h : headerLines_) {
            if (h < n) continue;  // inside the header before
            ReportLines(pkReadBack, n, h + 1);
            longestHeader = std::max(longestHeader, int{RecAt(h)[1]});
            TAreaRec area;
            const int k = detector.Detect(h, LineText(h), area);
            if (k > 0) AddArea(area);
            n = h + (k > 0 ? k : 1);
        }
    }
    ReportLines(pkReadBack, n, lineCount_);
    RestampReusedHeader(longestHeader);
}

// AreasWithAddresses and MaxLineLen are covered by no CRC, so a damaged
// header byte would pass every test: both are taken from the replay instead
// (the longest line the pass visited: every line but the inner lines of
// area headers), and a header that said otherwise is written again.
void TListStore::RestampReusedHeader(int longestHeaderLine) {
    TIndexHeader h = Header();
    const int32_t withAddresses = Areas.AnyWithAddress() ? 1 : 0;
    const int32_t longest = std::min(std::max(longestOutsideHeaders_, longestHeaderLine), kMaxLineLen);
    if (h.AreasWithAddresses != withAddresses || h.MaxLineLen != longest) {
        h.AreasWithAddresses = withAddresses;
        h.MaxLineLen = longest;
        WriteHeader(h);
        dirty_ = true;
    }
    maxLineLen_ = longest;
}

}  // namespace nivra
