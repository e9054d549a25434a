/*
 * Checks text search over a file list from single-line matching up to whole-list navigation. An
 * in-memory source feeds fixed lines to FindLine, whose result is compared as a line index and a
 * 1-based column. Table-driven cases cover direction, scope, the split between names and the
 * remaining text, and case folding of cp866 bytes. A randomized test then calls
 * TSearchPattern::Find directly and compares it with a plain substring search, and the last test
 * pins the default search texts.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "config/Strings.h"
#include "filelist/Search.h"

namespace nivra {
namespace {

constexpr std::uint8_t kEntry = 1;
constexpr std::uint8_t kOther = 4;
// A bit apart from the type values: a tagged entry is 0x11, so code comparing the whole byte with
// kEntry would miss it.
constexpr std::uint8_t kTagged = 0x10;

class VectorSource : public TSearchSource {
public:
    explicit VectorSource(std::vector<TSearchLine> lines) : lines_(std::move(lines)) {}
    std::int32_t LineCount() const override { return static_cast<std::int32_t>(lines_.size()); }
    // There is no bounds check, so a search may only ask for indexes from 0 to LineCount() - 1.
    TSearchLine Line(std::int32_t n) const override { return lines_[static_cast<std::size_t>(n)]; }

private:
    std::vector<TSearchLine> lines_;
};

// In the cases below, direction 1 goes forward and 0 backward; scope 1 starts from the focused
// line and 0 takes the entire list.
TSearchRec Rec(const char* text, int direction, int scope, int where = 3, int options = 0) {
    TSearchRec r;
    r.text = text;
    r.direction = direction;
    r.scope = scope;
    r.where = where;
    r.options = options;
    return r;
}

// A small list: header, two file entries (DOS columns), continuation lines.
const VectorSource& List() {
    // The last number of an entry is the 1-based column where its size starts: "FILE.ZIP" fills
    // columns 1 to 8, the blank is 9, so 10. Other lines carry 0.
    static const VectorSource source({
        {"Files of the Station, 2:5020/52", kOther, 0},            // 0
        {"FILE.ZIP 1234 01-01-98 ZIP archive", kEntry, 10},        // 1
        {"      comment about the zip", kOther, 0},                // 2
        {"OTHER.ARJ 12 01-01-98 arj file", kEntry | kTagged, 11},  // 3
        {"      another comment", kOther, 0},                      // 4
    });
    return source;
}

TEST(SearchTest, DirectionAndScope) {
    const struct {
        const char* what;
        TSearchRec rec;
        std::int32_t focused;
        int column;
        std::int32_t line;
    } cases[] = {
        {"forward from cursor skips the focused line", Rec("comment", 1, 1), 2, 15, 4},
        {"backward from cursor", Rec("comment", 0, 1), 4, 7, 2},
        {"only the focused line matches", Rec("Station", 1, 1), 0, -1, -1},
        {"entire scope restarts at the top", Rec("comment", 1, 0), 4, 7, 2},
        {"entire scope passes over the focused line", Rec("comment", 1, 0), 2, 15, 4},
        {"backward entire scope starts at the last line", Rec("comment", 0, 0), 0, 15, 4},
        {"nothing there", Rec("absent", 1, 0), 0, -1, -1},
        {"empty text never matches", Rec("", 1, 0), 0, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TSearchHit hit = FindLine(c.rec, List(), c.focused);
        EXPECT_EQ(hit.column, c.column);
        EXPECT_EQ(hit.line, c.line);
    }
}

TEST(SearchTest, EachPartIsSearchedForItsOwnFirstOccurrence) {
    const struct {
        const char* text;
        int where;
        std::int32_t line;
    } cases[] = {
        {"ZIP", TSearchRec::kNames, 1},
        // the name's ZIP comes first, but a search of the rest looks at the rest
        {"ZIP", TSearchRec::kComments, 1},
        {"archive", TSearchRec::kNames, -1},
        {"archive", TSearchRec::kComments, 1},
        {"arj", TSearchRec::kNames, 3},       // tagged entries are entries too
        {"comment", TSearchRec::kNames, -1},  // other lines belong to comments
        {"1234", TSearchRec::kNames, -1},
        {"1234", TSearchRec::kComments, 1},
        {" 1234", TSearchRec::kNames | TSearchRec::kComments, -1},  // starts on the blank before the size
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " where " + std::to_string(c.where));
        EXPECT_EQ(FindLine(Rec(c.text, 1, 0, c.where), List(), -1).line, c.line);
    }
}

TEST(SearchTest, CaseFoldingUsesTheSystemTable) {
    // cp866: lower-case "файл" (E4 A0 A9 AB) against upper-case "ФАЙЛ" (94 80 89 8B)
    const VectorSource source({{"x \x94\x80\x89\x8B \xE0", kOther, 0}});
    // In the source line "x" is column 1, the four-byte word starts at 3 and the last letter is at
    // 8.
    const struct {
        const char* text;
        int options;
        int column;
    } cases[] = {
        {"\xE4\xA0\xA9\xAB", 0, 3},
        {"\xE4\xA0\xA9\xAB", TSearchRec::kCaseSensitive, -1},
        {"\x94\x80\x89\x8B", TSearchRec::kCaseSensitive, 3},
        {"\x90", 0, 8},  // "Р" finds "р"
        {"X", 0, 1},
        {"X", TSearchRec::kCaseSensitive, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(FindLine(Rec(c.text, 1, 0, 3, c.options), source, -1).column, c.column);
    }
}

// Find must agree with the plain definition: upper-case both, first
// occurrence. Random lines over a small alphabet make near misses common;
// lines past 32 bytes reach the wide scan and its tail.
TEST(SearchTest, FindAgreesWithFoldedSubstringSearch) {
    // Holds both cases of each letter (A0 folds to 80, E0 to 90) beside characters without case.
    const std::string alphabet = "aAbB1/ \xA0\x80\xE0\x90";
    // The fixed seed repeats the same rounds on each run, so a failure can be reproduced.
    std::mt19937 rng(4711);
    auto pick = [&](std::size_t len) {
        std::string s;
        for (std::size_t i = 0; i < len; ++i) {
            s += alphabet[rng() % alphabet.size()];
        }
        return s;
    };
    for (int round = 0; round < 5000; ++round) {
        const std::string line = pick(rng() % (round % 2 == 0 ? 30 : 120));
        // One to four bytes, never empty: std::string::find would report an empty pattern at
        // offset 0, while an empty search text must not match.
        const std::string pattern = pick(1 + rng() % 4);
        // Cycling by 3 against the line length's cycle of 2 pairs both modes with both short and
        // long lines.
        const bool caseSensitive = (round % 3) == 0;
        const std::size_t expected =
            caseSensitive ? line.find(pattern) : UpCaseCopy(line).find(UpCaseCopy(pattern));
        // Find returns 0 for a miss, unlike FindLine's -1, and otherwise a 1-based column: offset
        // 2 becomes 3.
        const int want = expected == std::string::npos ? 0 : static_cast<int>(expected) + 1;
        ASSERT_EQ(TSearchPattern(pattern, caseSensitive).Find(line), want)
            << "line '" << line << "' pattern '" << pattern << "'";
    }
}

TEST(SearchTest, InitialText) {
    // 499 and 500 pin the exact point where the text changes.
    EXPECT_STREQ(InitialSearchText(0), "Windows - SUXX");
    EXPECT_STREQ(InitialSearchText(499), "Windows - SUXX");
    EXPECT_STREQ(InitialSearchText(500), "OS/2 - Rulez");
    EXPECT_STREQ(InitialSearchText(999), "OS/2 - Rulez");
}

}  // namespace
}  // namespace nivra
