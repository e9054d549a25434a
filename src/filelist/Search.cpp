/*
 * Turns a search text or expression into a pattern and walks a list's lines for the first hit. A
 * plain text is brought into the list's code page and folded, and its two rarest-looking bytes are
 * chosen as anchors. A scan, vectorised where the processor allows, stops where both anchors stand
 * at their distance, and a full comparison confirms or rejects that position. An expression goes
 * to the regex engine instead, and a literal it requires serves as its filter. FindLine builds the
 * pattern and the starting line from the dialog's record, FindFrom steps through the source, and
 * FindInLine decides by column whether a hit counts.
 */
#include "filelist/Search.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstring>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "config/Strings.h"
#include "filelist/LineRec.h"
#include "filelist/SearchRegex.h"
#include "platform/CodePage866.h"

namespace nivra {

namespace {

using FoldTable = TSearchPattern::FoldTable;

// The system's upper-case table, built once from the string helpers so the
// search folds as the rest of the program does; and the letter that table
// leaves out, yo (F1 to F0), which the other pages' searches fold: a
// Russian text must be found in every copy of a list alike.
const FoldTable& Fold() {
    static const FoldTable table = [] {
        FoldTable t{};
        for (int b = 0; b < 256; ++b) {
            t[static_cast<std::size_t>(b)] =
                static_cast<unsigned char>(UpCaseChar(static_cast<char>(static_cast<unsigned char>(b))));
        }
        // Set after the loop, so that it overrides whatever the helper gave for this byte.
        t[0xF1] = 0xF0;
        return t;
    }();
    return table;
}

// Upper case of another single-byte page, from its letters' Unicode forms;
// for UTF-8 only ASCII folds byte by byte (the rest goes by character).
FoldTable BuildFold(TCodePage page) {
    FoldTable t{};
    for (int b = 0; b < 256; ++b) {
        int to = b;
        if (b < 0x80 || page != TCodePage::Utf8) {
            // The round trip goes byte to character, upper-case character, then back to a byte of
            // the same page.
            const int up =
                UnicodeToPage(page, UnicodeUpper(PageToUnicode(page, static_cast<std::uint8_t>(b))));
            // A letter whose upper case the page cannot hold stays as it is. An ASCII byte may
            // fold only to ASCII, which keeps ASCII patterns independent of the page.
            if (up > 0 && (b >= 0x80 || up < 0x80)) {
                to = up;
            }
        }
        t[static_cast<std::size_t>(b)] = static_cast<unsigned char>(to);
    }
    return t;
}

const FoldTable& FoldFor(TCodePage page) {
    // All five tables are built on the first call and live as long as the program. A pattern keeps
    // a bare pointer to its table, so the reference returned here must not be to a temporary.
    static const FoldTable k437 = BuildFold(TCodePage::Cp437), k850 = BuildFold(TCodePage::Cp850),
                           k1251 = BuildFold(TCodePage::Cp1251), kKoi8r = BuildFold(TCodePage::Koi8r),
                           kUtf8 = BuildFold(TCodePage::Utf8);
    switch (page) {
        case TCodePage::Cp437:
            return k437;
        case TCodePage::Cp850:
            return k850;
        case TCodePage::Cp1251:
            return k1251;
        case TCodePage::Koi8r:
            return kKoi8r;
        case TCodePage::Utf8:
            return kUtf8;
        case TCodePage::Cp866:
            break;
    }
    return Fold();
}

// Decodes one character of `s` at `at`; a malformed or cut byte counts as
// one character of its own (cp 0xFFFFFFFF never equals a letter).
int CharAt(std::string_view s, std::size_t at, char32_t& cp) {
    const int n = DecodeUtf8(s.substr(at), cp);
    if (n <= 0) {
        cp = 0xFFFFFFFFu;
        return 1;
    }
    return n;
}

}  // namespace

// Draws 0 to 499 give one text and 500 to 999 the other, an even split.
const char* InitialSearchText(int draw) { return draw >= 500 ? "OS/2 - Rulez" : "Windows - SUXX"; }

// The pattern is folded here once, so that matching folds just the line's bytes. Folding must come
// before ChooseAnchors, which reads positions and bytes of the folded text.
TSearchPattern::TSearchPattern(std::string_view text, bool caseSensitive, TCodePage page)
    : pattern_(text), caseSensitive_(caseSensitive), fold_(&FoldFor(page)) {
    if (!caseSensitive_ && page == TCodePage::Utf8) {
        utf8Fold_ = true;
        pattern_.clear();
        // The folded text is rebuilt rather than changed in place, since an upper-case form may
        // take a different number of bytes. The step k follows the length in the source text, not
        // the length appended.
        for (std::size_t k = 0; k < text.size();) {
            char32_t cp = 0;
            const int n = DecodeUtf8(text.substr(k), cp);
            if (n <= 0) {
                // A byte that does not decode is kept raw, and Utf8MatchesAt later compares it as
                // a plain byte.
                pattern_ += text[k++];
                continue;
            }
            AppendUtf8(pattern_, UnicodeUpper(cp));
            k += static_cast<std::size_t>(n);
        }
    } else if (!caseSensitive_) {
        const FoldTable& fold = *fold_;
        for (char& c : pattern_) {
            c = static_cast<char>(fold[static_cast<unsigned char>(c)]);
        }
    }
    ChooseAnchors();
}

// An empty text is what makes it match nothing: Find returns 0 and Candidate nullptr for it.
// FindFrom sees it as Empty and reads no line.
TSearchPattern TSearchPattern::Never() { return TSearchPattern({}, true); }

TSearchPattern TSearchPattern::Regex(std::string_view utf8, bool caseSensitive, TCodePage page,
                                     std::string& error) {
    // Starting from Never leaves a pattern without hits when the compilation yields no engine.
    TSearchPattern pattern = Never();
    pattern.regex_ = TSearchRegex::Compile(utf8, caseSensitive, page, error);
    // ASCII: the same bytes in every page, and in a line converted for the
    // engine.
    if (const std::string literal = RequiredLiteral(utf8, caseSensitive);
        pattern.regex_ && !literal.empty()) {
        // Built with the same case rule and page as the expression, since a stricter filter would
        // drop real matches. Copies of the pattern share it.
        pattern.required_ = std::make_shared<const TSearchPattern>(literal, caseSensitive, page);
    }
    return pattern;
}

// The engine holds this state and copies of a pattern share the engine, so a limit met through one
// copy shows in the others.
bool TSearchPattern::LimitHit() const { return regex_ && regex_->LimitHit(); }

TSearchPattern PatternForRec(const TSearchRec& rec, TCodePage page, std::string* error) {
    const bool caseSensitive = (rec.options & TSearchRec::kCaseSensitive) != 0;
    if ((rec.options & TSearchRec::kRegex) == 0) {
        return PatternForList(rec.text, caseSensitive, page, rec.wide);
    }
    std::string why;
    TSearchPattern pattern =
        TSearchPattern::Regex(DialogTextToUtf8(rec.text, rec.wide), caseSensitive, page, why);
    // Written for expressions only: a plain text returns earlier and leaves the caller's string
    // untouched.
    if (error != nullptr) {
        *error = why;
    }
    return pattern;
}

TSearchPattern PatternForList(std::string_view cp866Text, bool caseSensitive, TCodePage page,
                              const std::vector<std::pair<int, char32_t>>& wide) {
    std::string text;
    // A text with a character the page cannot hold cannot occur in such a list, so the search
    // finds nothing instead of looking for an altered text.
    if (!Cp866ToPage(page, cp866Text, text, wide)) {
        return TSearchPattern::Never();
    }
    return TSearchPattern(text, caseSensitive, page);
}

// The scan stops where two bytes of the pattern stand at their distance,
// so both should be rare in list text: every false stop costs a
// comparison. Blanks are in every line many times over and common letters
// nearly as often, so the cost of a byte is its number of forms times how
// common it is.
namespace {

int Commonness(unsigned char c) {
    if (c == ' ' || c == '\t') {
        return 16;
    }
    // The test for zero is needed because strchr also finds the string's terminator.
    if (std::strchr("ETAOINSRHLDetaoinsrhld0123456789.-", c) != nullptr && c != 0) {
        return 2;
    }
    return 1;
}

using ByteSet = std::bitset<256>;

// The highest code point UnicodeUpper changes: below it lie every letter
// that folds onto another.
constexpr char32_t kFoldedBelow = 0x500;

// The bytes a line may hold at each position of a UTF-8 pattern folded by
// character: a character's forms of the same length (Utf8MatchesAt takes
// no other) lend their bytes to its positions.
std::vector<ByteSet> Utf8Classes(const std::string& pattern) {
    std::vector<ByteSet> classes(pattern.size());
    for (std::size_t k = 0; k < pattern.size();) {
        char32_t pc = 0;
        const int n = CharAt(pattern, k, pc);
        std::vector<char32_t> forms;
        if (pc != 0xFFFFFFFFu) {
            forms.push_back(pc);
            // There is no lower-case table to ask, so the forms are found by trying each code
            // point below the limit. For the pattern letter U+042F (D0 AF) this adds U+044F (D1
            // 8F), giving the classes {D0, D1} and {AF, 8F}.
            for (char32_t c = 0; c < kFoldedBelow; ++c) {
                if (c != pc && UnicodeUpper(c) == pc) {
                    forms.push_back(c);
                }
            }
        }
        // Covers a malformed byte, which has no forms and would otherwise leave its class empty.
        classes[k].set(static_cast<unsigned char>(pattern[k]));
        for (const char32_t c : forms) {
            std::string bytes;
            AppendUtf8(bytes, c);
            // A form of another length would shift the positions after it, and the comparison
            // refuses it anyway.
            if (bytes.size() != static_cast<std::size_t>(n)) {
                continue;
            }
            for (std::size_t j = 0; j < bytes.size(); ++j) {
                classes[k + j].set(static_cast<unsigned char>(bytes[j]));
            }
        }
        k += static_cast<std::size_t>(n);
    }
    return classes;
}

// Expects a set of one to four bytes, which the cost test in ChooseAnchors ensures; further bytes
// would be dropped and real hits missed. The set {41, 61} gives the forms 41, 61, 41, 41 with a
// count of 2.
TSearchPattern::TAnchor AnchorOf(std::size_t at, const ByteSet& set) {
    TSearchPattern::TAnchor a;
    a.at = at;
    for (int b = 0; b < 256; ++b) {
        if (set.test(static_cast<std::size_t>(b)) && a.count < 4) {
            a.forms[static_cast<std::size_t>(a.count++)] = static_cast<unsigned char>(b);
        }
    }
    // Unused slots repeat a form: the scan compares all four.
    for (int i = a.count; i < 4; ++i) {
        a.forms[static_cast<std::size_t>(i)] = a.forms[0];
    }
    return a;
}

}  // namespace

// Picks the two cheapest positions of the pattern for the scan. In "OS/2 - Rulez", case-blind, O
// costs 2 forms times 2 = 4, a blank 16, the slash 1 and the digit 2, so the slash becomes the
// first anchor and the digit the second.
void TSearchPattern::ChooseAnchors() {
    filtered_ = false;
    if (pattern_.empty()) {
        return;
    }
    std::vector<ByteSet> classes;
    if (utf8Fold_) {
        classes = Utf8Classes(pattern_);
    } else {
        classes.resize(pattern_.size());
        const FoldTable& fold = *fold_;
        for (std::size_t k = 0; k < pattern_.size(); ++k) {
            const auto f = static_cast<unsigned char>(pattern_[k]);
            for (int b = 0; b < 256; ++b) {
                // A class holds the line bytes that equal the pattern's byte, or that fold onto it
                // when case is ignored.
                if (caseSensitive_ ? b == f : fold[static_cast<std::size_t>(b)] == f) {
                    classes[k].set(static_cast<std::size_t>(b));
                }
            }
        }
    }
    // A position with more than four forms does not fit an anchor and is marked -1, as is one with
    // none.
    auto cost = [&](std::size_t k) {
        const std::size_t forms = classes[k].count();
        return forms == 0 || forms > 4
                   ? -1
                   : static_cast<int>(forms) * Commonness(static_cast<unsigned char>(pattern_[k]));
    };
    std::size_t best = pattern_.size(), next = pattern_.size();
    for (std::size_t k = 0; k < pattern_.size(); ++k) {
        const int c = cost(k);
        if (c < 0) {
            continue;
        }
        // A new best hands its place down to next, so the pair stays the two cheapest seen so far.
        // On equal cost the earlier position stays.
        if (best == pattern_.size() || c < cost(best)) {
            next = best;
            best = k;
        } else if (next == pattern_.size() || c < cost(next)) {
            next = k;
        }
    }
    // With no usable position filtered_ stays false, and Candidate offers each position for a full
    // comparison.
    if (best == pattern_.size()) {
        return;
    }
    // A single usable position, as in a one-byte pattern, serves as both anchors; the scan then
    // tests it twice with the same result.
    if (next == pattern_.size()) {
        next = best;
    }
    first_ = AnchorOf(best, classes[best]);
    second_ = AnchorOf(next, classes[next]);
    filtered_ = true;
}

bool TSearchPattern::Utf8MatchesAt(std::string_view line, std::size_t start) const {
    std::size_t i = start;
    for (std::size_t k = 0; k < pattern_.size();) {
        char32_t pc = 0;
        char32_t lc = 0;
        const int pn = CharAt(pattern_, k, pc);
        if (i >= line.size()) {
            return false;
        }
        const int ln = CharAt(line, i, lc);
        // Equal lengths are required so that a match spans exactly pattern_.size() bytes, the room
        // Find leaves at the end of the line. A malformed pattern byte matches the same raw byte.
        const bool same = pc == 0xFFFFFFFFu ? line[i] == pattern_[k] : (ln == pn && UnicodeUpper(lc) == pc);
        if (!same) {
            return false;
        }
        k += static_cast<std::size_t>(pn);
        i += static_cast<std::size_t>(pn);
    }
    return true;
}

bool TSearchPattern::MatchesAt(std::string_view line, std::size_t start) const {
    // Checked first because the comparisons below read the full pattern length without a bound of
    // their own.
    if (start + pattern_.size() > line.size()) {
        return false;
    }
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
        // Only the line's byte is folded here; the pattern's was folded by the constructor.
        if (fold[l[k]] != p[k]) {
            return false;
        }
    }
    return true;
}

namespace {

using TAnchor = TSearchPattern::TAnchor;

// Needs no count, since unused slots repeat the first form.
inline bool IsForm(const TAnchor& a, unsigned char b) {
    return b == a.forms[0] || b == a.forms[1] || b == a.forms[2] || b == a.forms[3];
}

// The end is inclusive: last is itself a starting position. Reads go beyond it by the anchors'
// distances, so the text must extend a pattern's length from last.
const char* ScanScalar(const char* s, const char* last, const TAnchor& a, const TAnchor& b) {
    for (; s <= last; ++s) {
        if (IsForm(a, static_cast<unsigned char>(s[a.at])) &&
            IsForm(b, static_cast<unsigned char>(s[b.at]))) {
            return s;
        }
    }
    return nullptr;
}

#if defined(__x86_64__)
// Sixteen or thirty-two starting positions at a time: the bytes at both
// anchors' distances are compared with every form at once, and the first
// position where both agree is a candidate.
const char* ScanSse2(const char* s, const char* last, const TAnchor& a, const TAnchor& b) {
    const __m128i a0 = _mm_set1_epi8(static_cast<char>(a.forms[0])),
                  a1 = _mm_set1_epi8(static_cast<char>(a.forms[1])),
                  a2 = _mm_set1_epi8(static_cast<char>(a.forms[2])),
                  a3 = _mm_set1_epi8(static_cast<char>(a.forms[3]));
    const __m128i b0 = _mm_set1_epi8(static_cast<char>(b.forms[0])),
                  b1 = _mm_set1_epi8(static_cast<char>(b.forms[1])),
                  b2 = _mm_set1_epi8(static_cast<char>(b.forms[2])),
                  b3 = _mm_set1_epi8(static_cast<char>(b.forms[3]));
    // At least 16 starting positions must remain, so the loads end no further than last plus the
    // anchor's distance. With last - s = 20 one block covers 16 starts and ScanScalar takes the
    // other five.
    for (; last - s >= 15; s += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + a.at));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + b.at));
        const __m128i mx = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, a0), _mm_cmpeq_epi8(x, a1)),
                                        _mm_or_si128(_mm_cmpeq_epi8(x, a2), _mm_cmpeq_epi8(x, a3)));
        const __m128i my = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(y, b0), _mm_cmpeq_epi8(y, b1)),
                                        _mm_or_si128(_mm_cmpeq_epi8(y, b2), _mm_cmpeq_epi8(y, b3)));
        // Bit k of the mask stands for the start s + k, so the lowest set bit is the earliest
        // candidate: a mask of 0x28 gives s + 3.
        const auto m = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(mx, my)));
        if (m != 0) {
            return s + __builtin_ctz(m);
        }
    }
    return ScanScalar(s, last, a, b);
}

// The attribute lets this one function use AVX2 in a build for plain x86-64, so it may be called
// only once the processor is known to support it.
__attribute__((target("avx2"))) const char* ScanAvx2(const char* s, const char* last, const TAnchor& a,
                                                     const TAnchor& b) {
    const __m256i a0 = _mm256_set1_epi8(static_cast<char>(a.forms[0])),
                  a1 = _mm256_set1_epi8(static_cast<char>(a.forms[1])),
                  a2 = _mm256_set1_epi8(static_cast<char>(a.forms[2])),
                  a3 = _mm256_set1_epi8(static_cast<char>(a.forms[3]));
    const __m256i b0 = _mm256_set1_epi8(static_cast<char>(b.forms[0])),
                  b1 = _mm256_set1_epi8(static_cast<char>(b.forms[1])),
                  b2 = _mm256_set1_epi8(static_cast<char>(b.forms[2])),
                  b3 = _mm256_set1_epi8(static_cast<char>(b.forms[3]));
    for (; last - s >= 31; s += 32) {
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + a.at));
        const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + b.at));
        const __m256i mx =
            _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(x, a0), _mm256_cmpeq_epi8(x, a1)),
                            _mm256_or_si256(_mm256_cmpeq_epi8(x, a2), _mm256_cmpeq_epi8(x, a3)));
        const __m256i my =
            _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(y, b0), _mm256_cmpeq_epi8(y, b1)),
                            _mm256_or_si256(_mm256_cmpeq_epi8(y, b2), _mm256_cmpeq_epi8(y, b3)));
        const auto m = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_and_si256(mx, my)));
        if (m != 0) {
            return s + __builtin_ctz(m);
        }
    }
    // At most 31 starts are left here; the narrower scan takes 16 of them if it can and passes the
    // rest on.
    return ScanSse2(s, last, a, b);
}

using ScanFn = const char* (*)(const char*, const char*, const TAnchor&, const TAnchor&);
ScanFn ChooseScan() {
    // Needed because this runs during static initialization, possibly before the runtime has
    // filled in the processor data.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? ScanAvx2 : ScanSse2;
}
const ScanFn kScan = ChooseScan();
#else
// The same name as the x86 pointer, so Candidate calls the scan alike on other processors.
constexpr auto kScan = ScanScalar;
#endif

}  // namespace

// False for an expression too, as its own text is empty.
bool TSearchPattern::AsciiOnly() const {
    return !pattern_.empty() && std::all_of(pattern_.begin(), pattern_.end(),
                                            [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

const char* TSearchPattern::Candidate(const char* from, const char* last) const {
    if (regex_) {
        if (!required_) {
            return from <= last ? from : nullptr;
        }
        // Only a whole literal: a false stop would cost a match of the line.
        const std::size_t n = required_->pattern_.size();
        // The literal is a plain pattern, so this inner call goes straight to the scan. Stepping
        // one past last is harmless: the next call sees from > last and returns nullptr.
        for (const char* s = from; (s = required_->Candidate(s, last)) != nullptr; ++s) {
            if (required_->MatchesAt(std::string_view(s, n), 0)) {
                return s;
            }
        }
        return nullptr;
    }
    if (pattern_.empty() || from > last) {
        return nullptr;
    }
    // Without anchors the start itself is the candidate, and the caller's loop moves on one byte
    // at a time.
    return filtered_ ? kScan(from, last, first_, second_) : from;
}

int TSearchPattern::Find(std::string_view line, std::size_t from) const {
    if (regex_) {
        return regex_->Find(line, from);
    }
    const std::size_t n = pattern_.size();
    // The length test must precede the subtraction, which is unsigned and would wrap for a line
    // shorter than the pattern.
    if (n == 0 || line.size() < n || from > line.size() - n) {
        return 0;
    }
    const char* base = line.data();
    // The last start that leaves room for the whole pattern: 10 bytes and a pattern of 3 give
    // offsets 0 to 7.
    const char* last = base + (line.size() - n);
    for (const char* s = base + from; (s = Candidate(s, last)) != nullptr; ++s) {
        if (MatchesAt(line, static_cast<std::size_t>(s - base))) {
            // Offsets become 1-based here, which leaves 0 free to mean no hit.
            return static_cast<int>(s - base) + 1;
        }
    }
    return 0;
}

int FindInLine(const TSearchPattern& pattern, int where, const TSearchLine& line) {
    const bool names = (where & TSearchRec::kNames) != 0;
    const bool rest = (where & TSearchRec::kComments) != 0;
    if ((line.typeFlags & kLineTypeMask) != ltFileEntry) {
        return rest ? pattern.Find(line.text) : 0;
    }
    const int sizeCol = line.sizeCol;
    const int pos = names ? pattern.Find(line.text) : 0;
    // Where the occurrence starts decides its part. With sizeCol 14 the name takes columns 1 to 12
    // and the rest starts at 14; a hit at 13 belongs to neither.
    if (pos > 0 && pos < sizeCol - 1) {
        return pos;
    }
    // With names searched, pos 0 means the whole line was scanned in vain, so a second search
    // would find nothing either.
    if (!rest || (names && pos == 0)) {
        return 0;
    }
    // The first occurrence already lies in the rest. Otherwise the rest has not been searched yet,
    // or the hit fell on the column between the parts, and the search resumes at sizeCol.
    if (pos >= sizeCol) {
        return pos;
    }
    // The rest begins at 1-based column sizeCol.
    return pattern.Find(line.text, sizeCol > 1 ? static_cast<std::size_t>(sizeCol - 1) : 0);
}

TSearchHit FindFrom(const TSearchPattern& pattern, int where, const TSearchSource& source, std::int32_t start,
                    bool forward, std::int32_t skipLine) {
    const std::int32_t count = source.LineCount();
    if (pattern.Empty() || count <= 0) {
        return {};
    }
    const std::int32_t step = forward ? 1 : -1;
    // A start outside the list ends the loop at once, and the walk does not wrap round at either
    // end.
    for (std::int32_t n = start; n >= 0 && n < count; n += step) {
        if (n == skipLine) {
            continue;
        }
        // The line is used up before the next one is fetched, as its text view need not outlive
        // that call.
        const int pos = FindInLine(pattern, where, source.Line(n));
        if (pos > 0) {
            return {pos, n};
        }
    }
    return {};
}

// A focus outside the list is clamped: with 100 lines, 250 becomes 99 and -1 becomes 0. An empty
// list can give -1, which FindFrom never uses because it returns first on a count of 0.
std::int32_t SearchStart(const TSearchRec& rec, std::int32_t count, std::int32_t focused) {
    if (rec.scope == TSearchRec::kFromCursor) {
        return focused < 0 ? 0 : (focused >= count ? count - 1 : focused);
    }
    return rec.direction != TSearchRec::kBackward ? 0 : count - 1;
}

TSearchHit FindLine(const TSearchRec& rec, const TSearchSource& source, std::int32_t focused,
                    TCodePage page) {
    // No error string is passed, so an expression that does not compile simply finds nothing here.
    const TSearchPattern pattern = PatternForRec(rec, page);
    // The focused line is skipped under either scope, which lets a repeated search move on from
    // the hit it stands on.
    return FindFrom(pattern, rec.where, source, SearchStart(rec, source.LineCount(), focused),
                    rec.direction != TSearchRec::kBackward, focused);
}

}  // namespace nivra
