#include "filelist/Search.h"

#include <array>
#include <cstring>

#include "config/Strings.h"
#include "filelist/LineRec.h"

namespace nivra {

namespace {

using FoldTable = std::array<unsigned char, 256>;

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

TSearchPattern::TSearchPattern(std::string_view text, bool caseSensitive)
    : pattern_(text), caseSensitive_(caseSensitive)
{
    if (!caseSensitive_) {
        const FoldTable& fold = Fold();
        for (char& c : pattern_) {
            c = static_cast<char>(fold[static_cast<unsigned char>(c)]);
        }
    }
    ChooseAnchor();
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

void TSearchPattern::ChooseAnchor()
{
    anchor_ = 0;
    variants_ = {0, 0};
    variantCount_ = 0;
    if (pattern_.empty()) {
        return;
    }
    const FoldTable& fold = Fold();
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

bool TSearchPattern::MatchesAt(std::string_view line, std::size_t start) const
{
    const auto* l = reinterpret_cast<const unsigned char*>(line.data()) + start;
    const auto* p = reinterpret_cast<const unsigned char*>(pattern_.data());
    if (caseSensitive_) {
        return std::memcmp(l, p, pattern_.size()) == 0;
    }
    const FoldTable& fold = Fold();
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

TSearchHit FindLine(const TSearchRec& rec, const TSearchSource& source, std::int32_t focused)
{
    const std::int32_t count = source.LineCount();
    const bool forward = rec.direction != TSearchRec::kBackward;
    std::int32_t start = forward ? 0 : count - 1;
    if (rec.scope == TSearchRec::kFromCursor) {
        start = focused < 0 ? 0 : (focused >= count ? count - 1 : focused);
    }
    const TSearchPattern pattern(rec.text, (rec.options & TSearchRec::kCaseSensitive) != 0);
    return FindFrom(pattern, rec.where, source, start, forward, focused);
}

}  // namespace nivra
