#include "filelist/Search.h"

#include <array>
#include <cstring>

#include "config/Strings.h"
#include "filelist/LineRec.h"
#include "platform/CodePage866.h"

namespace nivra {

namespace {

using FoldTable = TSearchPattern::FoldTable;

// The system's upper-case table, built once from the string helpers so the
// search folds exactly as the rest of the program does.
const FoldTable& Fold()
{
    static const FoldTable table = [] {
        FoldTable t{};
        for (int b = 0; b < 256; ++b) {
            t[static_cast<std::size_t>(b)] =
                static_cast<unsigned char>(UpCaseChar(static_cast<char>(static_cast<unsigned char>(b))));
        }
        return t;
    }();
    return table;
}

// Upper case of another single-byte page, from its letters' Unicode forms;
// for UTF-8 only ASCII folds byte by byte (the rest goes by character).
FoldTable BuildFold(TCodePage page)
{
    FoldTable t{};
    for (int b = 0; b < 256; ++b) {
        int to = b;
        if (b < 0x80 || page != TCodePage::Utf8) {
            const int up = UnicodeToPage(page, UnicodeUpper(PageToUnicode(page, static_cast<std::uint8_t>(b))));
            if (up > 0 && (b >= 0x80 || up < 0x80)) {
                to = up;
            }
        }
        t[static_cast<std::size_t>(b)] = static_cast<unsigned char>(to);
    }
    return t;
}

const FoldTable& FoldFor(TCodePage page)
{
    static const FoldTable k437 = BuildFold(TCodePage::Cp437), k850 = BuildFold(TCodePage::Cp850),
                           k1251 = BuildFold(TCodePage::Cp1251), kKoi8r = BuildFold(TCodePage::Koi8r),
                           kUtf8 = BuildFold(TCodePage::Utf8);
    switch (page) {
        case TCodePage::Cp437: return k437;
        case TCodePage::Cp850: return k850;
        case TCodePage::Cp1251: return k1251;
        case TCodePage::Koi8r: return kKoi8r;
        case TCodePage::Utf8: return kUtf8;
        case TCodePage::Cp866: break;
    }
    return Fold();
}

// The lower-case partner of an upper-case letter that UnicodeUpper folds
// (the same letter when it has none).
char32_t LowerOf(char32_t upper)
{
    for (const char32_t c : {char32_t(upper + 0x20), char32_t(upper + 0x50), char32_t(upper + 1), char32_t{0xFF}}) {
        if (c != upper && UnicodeUpper(c) == upper) {
            return c;
        }
    }
    return upper;
}

// Decodes one character of `s` at `at`; a malformed or cut byte counts as
// one character of its own (cp 0xFFFFFFFF never equals a letter).
int CharAt(std::string_view s, std::size_t at, char32_t& cp)
{
    const int n = DecodeUtf8(s.substr(at), cp);
    if (n <= 0) {
        cp = 0xFFFFFFFFu;
        return 1;
    }
    return n;
}

bool IsHit(const TSearchLine& line, int pos, int where)
{
    if ((line.typeFlags & kLineTypeMask) == ltFileEntry) {
        const int sizeCol = line.sizeCol;
        return ((where & TSearchRec::kNames) != 0 && pos < sizeCol - 1) ||
               ((where & TSearchRec::kComments) != 0 && pos >= sizeCol);
    }
    return (where & TSearchRec::kComments) != 0;
}

}  // namespace

const char* InitialSearchText(int draw)
{
    return draw >= 500 ? "OS/2 - Rulez" : "Windows - SUXX";
}

TSearchPattern::TSearchPattern(std::string_view text, bool caseSensitive, TCodePage page)
    : pattern_(text), caseSensitive_(caseSensitive), fold_(&FoldFor(page))
{
    if (!caseSensitive_ && page == TCodePage::Utf8) {
        utf8Fold_ = true;
        pattern_.clear();
        for (std::size_t k = 0; k < text.size();) {
            char32_t cp = 0;
            const int n = DecodeUtf8(text.substr(k), cp);
            if (n <= 0) {
                pattern_ += text[k++];
                continue;
            }
            AppendUtf8(pattern_, UnicodeUpper(cp));
            k += static_cast<std::size_t>(n);
        }
        ChooseUtf8Anchor();
        return;
    }
    if (!caseSensitive_) {
        const FoldTable& fold = *fold_;
        for (char& c : pattern_) {
            c = static_cast<char>(fold[static_cast<unsigned char>(c)]);
        }
    }
    ChooseAnchor();
}

TSearchPattern TSearchPattern::Never()
{
    return TSearchPattern({}, true);
}

TSearchPattern PatternForList(std::string_view cp866Text, bool caseSensitive, TCodePage page,
                              const std::vector<std::pair<int, char32_t>>& wide)
{
    std::string text;
    if (!Cp866ToPage(page, cp866Text, text, wide)) {
        return TSearchPattern::Never();
    }
    return TSearchPattern(text, caseSensitive, page);
}

// The scan looks for one byte of the pattern with memchr, so the anchor
// should be a byte that is rare in list text: every false stop costs a
// comparison. Each case form of the anchor needs its own memchr. Blanks are
// in every line many times over and common letters nearly as often, so the
// cost of a byte is its number of case forms times how common it is.
namespace {
int Commonness(unsigned char c)
{
    if (c == ' ' || c == '\t') {
        return 16;
    }
    if (std::strchr("ETAOINSRHLDetaoinsrhld0123456789.-", c) != nullptr && c != 0) {
        return 2;
    }
    return 1;
}
}  // namespace

// As ChooseAnchor, over characters: the anchor is the last byte of one
// character, whose case forms take the same bytes up to it.
void TSearchPattern::ChooseUtf8Anchor()
{
    anchor_ = 0;
    variants_ = {0, 0};
    variantCount_ = 0;
    int bestCost = 1 << 20;
    for (std::size_t k = 0; k < pattern_.size();) {
        char32_t cp = 0;
        const int n = CharAt(pattern_, k, cp);
        std::array<unsigned char, 2> forms{};
        int count = 1;
        int cost = 2;
        const std::size_t last = k + static_cast<std::size_t>(n) - 1;
        if (n == 1) {
            const auto b = static_cast<unsigned char>(pattern_[k]);
            forms[0] = b;
            const unsigned char lower = b >= 'A' && b <= 'Z' ? static_cast<unsigned char>(b + 0x20) : b;
            if (lower != b) {
                forms[count++] = lower;
            }
            cost = Commonness(b);
        } else {
            std::string lower;
            AppendUtf8(lower, LowerOf(cp));
            forms[0] = static_cast<unsigned char>(pattern_[last]);
            const auto l = static_cast<unsigned char>(lower.back());
            if (lower.size() == static_cast<std::size_t>(n) && l != forms[0]) {
                forms[count++] = l;
            }
        }
        cost *= count;
        if (cost < bestCost) {
            bestCost = cost;
            anchor_ = last;
            variants_ = forms;
            variantCount_ = count;
        }
        k += static_cast<std::size_t>(n);
    }
}

void TSearchPattern::ChooseAnchor()
{
    anchor_ = 0;
    variants_ = {0, 0};
    variantCount_ = 0;
    if (pattern_.empty()) {
        return;
    }
    const FoldTable& fold = *fold_;
    std::size_t best = 0;
    int bestCost = 1 << 20;
    for (std::size_t k = 0; k < pattern_.size(); ++k) {
        const auto f = static_cast<unsigned char>(pattern_[k]);
        int count = 0;
        for (int b = 0; b < 256 && !caseSensitive_; ++b) {
            count += fold[static_cast<std::size_t>(b)] == f ? 1 : 0;
        }
        count = caseSensitive_ ? 1 : count;
        const int cost = count * Commonness(f);
        if (count >= 1 && cost < bestCost) {
            best = k;
            bestCost = cost;
        }
    }
    anchor_ = best;
    const auto f = static_cast<unsigned char>(pattern_[best]);
    if (caseSensitive_) {
        variants_[variantCount_++] = f;
        return;
    }
    for (int b = 0; b < 256 && variantCount_ < 2; ++b) {
        if (fold[static_cast<std::size_t>(b)] == f) {
            variants_[variantCount_++] = static_cast<unsigned char>(b);
        }
    }
}

bool TSearchPattern::Utf8MatchesAt(std::string_view line, std::size_t start) const
{
    std::size_t i = start;
    for (std::size_t k = 0; k < pattern_.size();) {
        char32_t pc = 0;
        char32_t lc = 0;
        const int pn = CharAt(pattern_, k, pc);
        if (i >= line.size()) {
            return false;
        }
        const int ln = CharAt(line, i, lc);
        const bool same = pc == 0xFFFFFFFFu ? line[i] == pattern_[k] : (ln == pn && UnicodeUpper(lc) == pc);
        if (!same) {
            return false;
        }
        k += static_cast<std::size_t>(pn);
        i += static_cast<std::size_t>(pn);
    }
    return true;
}

bool TSearchPattern::MatchesAt(std::string_view line, std::size_t start) const
{
    if (utf8Fold_) {
        return Utf8MatchesAt(line, start);
    }
    const auto* l = reinterpret_cast<const unsigned char*>(line.data()) + start;
    const auto* p = reinterpret_cast<const unsigned char*>(pattern_.data());
    if (caseSensitive_) {
        return std::memcmp(l, p, pattern_.size()) == 0;
    }
    const FoldTable& fold = *fold_;
    for (std::size_t k = 0; k < pattern_.size(); ++k) {
        if (fold[l[k]] != p[k]) {
            return false;
        }
    }
    return true;
}

int TSearchPattern::Find(std::string_view line) const
{
    const std::size_t n = pattern_.size();
    if (n == 0 || line.size() < n) {
        return 0;
    }
    // Anchor bytes can only stand in [anchor_, end); each variant keeps the
    // position of its next occurrence so no stretch is scanned twice.
    const char* base = line.data();
    const std::size_t end = line.size() - n + anchor_ + 1;
    std::size_t next[2] = {end, end};
    auto scan = [&](int v, std::size_t from) {
        const void* hit = std::memchr(base + from, variants_[static_cast<std::size_t>(v)], end - from);
        next[v] = hit == nullptr ? end : static_cast<std::size_t>(static_cast<const char*>(hit) - base);
    };
    for (int v = 0; v < variantCount_; ++v) {
        scan(v, anchor_);
    }
    for (;;) {
        const std::size_t pos = next[0] < next[1] ? next[0] : next[1];
        if (pos >= end) {
            return 0;
        }
        if (MatchesAt(line, pos - anchor_)) {
            return static_cast<int>(pos - anchor_) + 1;
        }
        for (int v = 0; v < variantCount_; ++v) {
            if (next[v] == pos) {
                scan(v, pos + 1);
            }
        }
    }
}

TSearchHit FindFrom(const TSearchPattern& pattern, int where, const TSearchSource& source,
                    std::int32_t start, bool forward, std::int32_t skipLine)
{
    const std::int32_t count = source.LineCount();
    if (pattern.Empty() || count <= 0) {
        return {};
    }
    const std::int32_t step = forward ? 1 : -1;
    for (std::int32_t n = start; n >= 0 && n < count; n += step) {
        const TSearchLine line = source.Line(n);
        const int pos = pattern.Find(line.text);
        if (pos > 0 && n != skipLine && IsHit(line, pos, where)) {
            return {pos, n};
        }
    }
    return {};
}

TSearchHit FindLine(const TSearchRec& rec, const TSearchSource& source, std::int32_t focused, TCodePage page)
{
    const std::int32_t count = source.LineCount();
    const bool forward = rec.direction != TSearchRec::kBackward;
    std::int32_t start = forward ? 0 : count - 1;
    if (rec.scope == TSearchRec::kFromCursor) {
        start = focused < 0 ? 0 : (focused >= count ? count - 1 : focused);
    }
    const TSearchPattern pattern =
        PatternForList(rec.text, (rec.options & TSearchRec::kCaseSensitive) != 0, page, rec.wide);
    return FindFrom(pattern, rec.where, source, start, forward, focused);
}

}  // namespace nivra
