#include "filelist/ListSkim.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "filelist/AreaDetector.h"
#include "filelist/AreaTemplate.h"
#include "filelist/LineRec.h"
#include "ftn/FtnAddress.h"

namespace nivra {

namespace {

// As the store's pass: header addresses are looked for in the first lines
// only, up to the first file entry.
constexpr std::int32_t kHeaderAddressLines = 200;

// The position after every line feed of `data`, in order. Lines are short:
// a mask of 64 bytes at a time beats a memchr call per line.
void AppendLineStarts(const char* data, std::size_t size, std::vector<std::uint32_t>& starts) {
    std::size_t at = 0;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    for (; at + 64 <= size; at += 64) {
        std::uint64_t mask = 0;
        for (int k = 0; k < 4; ++k) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at + 16 * k));
            mask |=
                static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf))))
                << (16 * k);
        }
        for (; mask != 0; mask &= mask - 1)
            starts.push_back(
                static_cast<std::uint32_t>(at + static_cast<std::size_t>(__builtin_ctzll(mask)) + 1));
    }
#endif
    for (; at < size; ++at)
        if (data[at] == '\n') starts.push_back(static_cast<std::uint32_t>(at + 1));
}

}  // namespace

TListSkim::TListSkim(std::string_view bytes, const ParserSwitches& switches, const TAreaTemplates* templates,
                     bool dosRules, std::vector<std::uint32_t> starts)
    : bytes_(bytes), switches_(switches), dosRules_(dosRules), starts_(std::move(starts)) {
    starts_.clear();
    // Line n begins after the n-th line feed; the DOS build lets no final
    // line feed open another, empty line.
    const char* data = bytes_.data();
    const std::size_t size = bytes_.size();
    starts_.reserve(size / 48 + 1);
    starts_.push_back(0);
    AppendLineStarts(data, size, starts_);
    if (dosRules_ && size > 0 && data[size - 1] == '\n') starts_.pop_back();
    FindAreasAndAddresses(templates);
}

std::string_view TListSkim::LineText(std::int32_t n) const {
    const std::size_t start = starts_[static_cast<std::size_t>(n)];
    if (start >= bytes_.size()) return {};
    const char* text = bytes_.data() + start;
    // Up to the next line's start (after its line feed), or the end.
    const std::size_t next = static_cast<std::size_t>(n) + 1 < starts_.size()
                                 ? starts_[static_cast<std::size_t>(n) + 1] - 1
                                 : bytes_.size();
    std::size_t limit = std::min<std::size_t>(next - start, kMaxLineLen);
    if (static_cast<std::size_t>(n) + 1 >= starts_.size()) {
        // The last line: a DOS build's final line feed is in no line.
        if (const auto* lf = static_cast<const char*>(std::memchr(text, '\n', limit)))
            limit = static_cast<std::size_t>(lf - text);
    }
    const auto* cr = static_cast<const char*>(std::memchr(text, '\r', limit));
    return {text, cr != nullptr ? static_cast<std::size_t>(cr - text) : limit};
}

bool TListSkim::InHeader(std::int32_t n) const {
    auto it = std::upper_bound(headers_.begin(), headers_.end(), n,
                               [](std::int32_t line, const auto& h) { return line < h.first; });
    return it != headers_.begin() && n < std::prev(it)->second;
}

TSearchLine TListSkim::Line(std::int32_t n) const {
    const std::string_view text = LineText(n);
    if (InHeader(n)) return {text, ltAreaHeader, 0};
    if (!text.empty()) {
        if (const EntryParse p = ParseEntryLine(text, switches_, dosRules_); p.isEntry)
            return {text, ltFileEntry, p.sizeCol};
    }
    return {text, ltOther, 0};
}

// The store's pass (TListStore::BuildTable) without its records: header
// addresses before the first file entry, then every area the detector
// finds, trying the same lines in the same order.
void TListSkim::FindAreasAndAddresses(const TAreaTemplates* templates) {
    const bool areas = templates != nullptr && templates->Count() > 0;
    const std::int32_t count = LineCount();
    TAreaDetector detector(templates, count, [this](std::int32_t m) { return LineText(m); });
    detector.SetShortForms(switches_.shortAddress);
    detector.SetUtf8(switches_.page == TCodePage::Utf8);
    FtnAddress scan{};
    bool entrySeen = false;
    for (std::int32_t n = 0; n < count;) {
        const bool header = n < kHeaderAddressLines && !entrySeen;
        // Past the header lines a list without a chosen template has no
        // area left to find.
        if (!header && (!areas || (detector.ChosenTemplate() == 0 && n >= TAreaDetector::kSearchLines)))
            break;
        if (!header && detector.ChosenTemplate() != 0) {
            // What MayStart needs without the line's text: whether it is
            // empty (it ends at once at a CR or LF) and its first byte.
            const std::size_t at = starts_[static_cast<std::size_t>(n)];
            const bool empty = at >= bytes_.size() || bytes_[at] == '\r' || bytes_[at] == '\n';
            if (!detector.MayStart(empty ? 0 : 1, empty ? 0 : static_cast<unsigned char>(bytes_[at]))) {
                ++n;
                continue;
            }
        }
        const std::string_view text = LineText(n);
        if (header) {
            if (!text.empty() && ParseEntryLine(text, switches_, dosRules_).isEntry) {
                entrySeen = true;
            } else {
                const int len = static_cast<int>(text.size());
                for (int pos = 0; pos < len;) {
                    if (ScanAddress(text, pos, scan, switches_.shortAddress) == akNone) continue;
                    FtnAddress found = scan;
                    found.Name.clear();
                    Addresses.AddAddress(found);
                }
            }
        }
        int k = 0;
        if (areas &&
            (detector.ChosenTemplate() == 0
                 ? n < TAreaDetector::kSearchLines
                 : detector.MayStart(text.size(), text.empty() ? 0 : static_cast<unsigned char>(text[0])))) {
            TAreaRec area;
            k = detector.Detect(n, text, area);
            if (k > 0) {
                headers_.emplace_back(n, std::min(count, n + k));
                if (area.Address.Zone != 0) {
                    FtnAddress a = area.Address;
                    a.Name.clear();
                    Addresses.AddAddress(a);
                }
                Areas.Insert(area);
            }
        }
        n += k > 0 ? k : 1;
    }
}

}  // namespace nivra
