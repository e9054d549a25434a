#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filelist/LineRec.h"
#include "filelist/Search.h"
#include "filelist/SearchRegex.h"
#include "filelist/StoreSearch.h"
#include "platform/CodePage866.h"
#include "support/CodePageLists.h"

namespace nivra {
namespace {

using cptest::InPage;

constexpr std::uint8_t kEntry = ltFileEntry;
constexpr std::uint8_t kOther = 4;

TSearchPattern Regex(const char* utf8, TCodePage page, bool caseSensitive = false) {
    std::string error;
    TSearchPattern p = TSearchPattern::Regex(utf8, caseSensitive, page, error);
    EXPECT_TRUE(error.empty()) << error;
    return p;
}

// Each page's line is its own bytes; the hit's column is 1-based in them,
// whatever the expression saw (UTF-8 of a single-byte line).
TEST(RegexSearch, PartsAndPagesTable) {
    const int both = TSearchRec::kNames | TSearchRec::kComments;
    const struct {
        const char* what;
        TCodePage page;
        const char* line;  // UTF-8, converted to the page
        std::uint8_t type;
        int sizeCol;  // 1-based column of the size field
        const char* pattern;
        int where;
        int column;  // 0: no hit
    } cases[] = {
        {"name, case-blind", TCodePage::Cp866, "ИГРА.ZIP 12 новая игра", kEntry, 10, "^игра\\.z", both, 1},
        {"description in cp866", TCodePage::Cp866, "ИГРА.ZIP 12 новая игра", kEntry, 10, "НОВ\\w+", both, 13},
        {"description, names only: none", TCodePage::Cp866, "ИГРА.ZIP 12 новая игра", kEntry, 10, "новая",
         TSearchRec::kNames, 0},
        {"name's hit passed over for the rest", TCodePage::Cp1251, "GAME.ZIP 12 game Игра", kEntry, 10,
         "game|игра", TSearchRec::kComments, 13},
        {"across name and description", TCodePage::Koi8r, "ИГРА.ZIP 12 новая", kEntry, 10,
         "zip\\s+\\d+\\s+Нов", both, 6},
        {"continuation line", TCodePage::Cp866, "              продолжение описания", kOther, 0, "ОПИСАН",
         both, 27},
        {"continuation line, names only", TCodePage::Cp866, "              продолжение", kOther, 0, "прод",
         TSearchRec::kNames, 0},
        {"yo folds", TCodePage::Cp866, "XMAS.ZIP 1 Ёлки", kEntry, 10, "ёлк[иа]", both, 12},
        {"western page", TCodePage::Cp850, "PROG.ZIP 1 Programação três", kEntry, 10, "PROGRAMAÇÃO\\s+TRÊS$",
         both, 12},
        {"cp437 letters", TCodePage::Cp437, "A.ZIP 1 Vår målsättning", kEntry, 7, "m.ls", both, 13},
        {"UTF-8 columns are bytes", TCodePage::Utf8, "A.ZIP 12 Новая игра", kEntry, 7, "ИГР", both, 21},
        {"UTF-8 dot is a character", TCodePage::Utf8, "A.ZIP 12 Ёж", kEntry, 7, "12 .ж", both, 7},
        {"malformed UTF-8 never matches a character", TCodePage::Utf8, "A.ZIP 1 \xFF\xFEок", kEntry, 7,
         "1 ..ок", both, 0},
        {"a word boundary knows Cyrillic letters", TCodePage::Cp1251, "A.ZIP 1 играем игра", kEntry, 7,
         "\\bигра\\b", both, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " (" + CodePageName(c.page) + ")");
        const std::string bytes = c.page == TCodePage::Utf8 ? std::string(c.line) : InPage(c.page, c.line);
        const TSearchPattern p = Regex(c.pattern, c.page);
        const TSearchLine line{bytes, c.type, static_cast<std::uint8_t>(c.sizeCol)};
        EXPECT_EQ(FindInLine(p, c.where, line), c.column);
        EXPECT_FALSE(p.LimitHit());
    }
}

// What a line with a match must hold: a literal the pattern's top level
// spells out, never one a match can do without.
TEST(RegexSearch, RequiredLiteralTable) {
    const struct {
        const char* pattern;
        bool caseSensitive;
        const char* literal;
    } cases[] = {
        {"no such (text|thing) anywhere", false, " anywhere"},
        {"nodelist|nodediff", false, ""},
        {"nodel?ist", false, "node"},
        {"week(ly)? nodel", false, " nodel"},
        {"ab{2}cd", false, "cd"},
        {"ab*cd", false, "cd"},
        {"zip+ file", false, " file"},
        {"a+b", false, ""},
        {"x\\.yz", false, "x.yz"},
        {"\\bnodelist\\b", true, "nodelist"},
        {"\\bnodelist\\b", false, "nodeli"},  // s: a long s matches it too
        {"Kelvin", true, "Kelvin"},
        {"Kelvin", false, "elvin"},
        {"[a-z]+ zip 12", false, " zip 12"},
        {"[]x]yz", false, "yz"},
        {"(ab)+cdef", false, "cdef"},
        {"caf\xC3\xA9 menu", false, " menu"},
        {"a.b.c", false, ""},
        {"(?i)nodelist", true, ""},
        {"(?x) n o d e", false, ""},
        {"\\x41bc", false, ""},
        {"\\Qa|b\\E", false, ""},
        {"\\d+ files", false, " file"},
        {"^$", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(RequiredLiteral(c.pattern, c.caseSensitive), c.literal);
    }
}

// The skip loop finds an expression's lines by its literal: every line
// with a match holds a candidate, in every page, also where a letter's
// other forms are no ASCII (Kelvin sign, long s).
TEST(RegexSearch, NoLineWithAMatchLacksACandidate) {
    const char* const lines[] = {
        "NODELIST.ZIP 12 The weekly nodelist",
        "NODELIST.ZIP 12 \xC5\xBF"
        "uch a list",  // long s
        "\xE2\x84\xAA"
        "ELVIN.ZIP 1 \xE2\x84\xAA"
        "elvin",  // Kelvin sign
        "GAME.ZIP 12 \xD0\x98\xD0\xB3\xD1\x80\xD0\xB0 game",
        "X.ZIP 1 x.yz abbcd zzip file",
        "X.ZIP 1 nodeist acd zi file",  // the optional parts left out
        "X.ZIP 1 no such thing anywhere",
    };
    const char* const patterns[] = {
        "such",           "kelvin",          "KELVIN\\.ZIP", "no such (text|thing) anywhere",
        "\\bnodelist\\b", "week(ly)? nodel", "nodel?ist",    "x\\.yz",
        "ab*cd",          "zip* file",       "zip+ file",    "игра game",
        "\\w+ игра",
    };
    for (const TCodePage page : {TCodePage::Utf8, TCodePage::Cp866, TCodePage::Cp1251, TCodePage::Koi8r}) {
        for (const char* text : lines) {
            std::string line = text;
            if (page != TCodePage::Utf8 && !Utf8ToPage(page, text, line)) continue;  // letters the page lacks
            for (const char* pattern : patterns) {
                for (const bool caseSensitive : {false, true}) {
                    SCOPED_TRACE(std::string(pattern) + " in " + CodePageName(page) + ": " + text);
                    const TSearchPattern p = Regex(pattern, page, caseSensitive);
                    if (p.Find(line) == 0) continue;
                    ASSERT_GE(line.size(), p.Length());
                    EXPECT_NE(p.Candidate(line.data(), line.data() + line.size() - p.Length()), nullptr);
                    EXPECT_TRUE(BytesHoldMatch(p, line));
                }
            }
        }
    }
}

TEST(RegexSearch, CaseSensitiveAndTheDialogsText) {
    EXPECT_EQ(Regex("game", TCodePage::Cp866, true).Find("GAME game"), 6);
    // The dialog's cp866 text with a character cp866 lacks (å), for a
    // cp850 list.
    TSearchRec rec;
    rec.text = Utf8ToCp866("m") + "a" + "l.";
    rec.wide = {{1, U'å'}};
    rec.options = TSearchRec::kRegex;
    EXPECT_EQ(PatternForRec(rec, TCodePage::Cp850).Find(InPage(TCodePage::Cp850, "Vår MÅLsättning")), 5);
    // Without the box the same text is plain text: "." is a dot.
    rec.options = 0;
    rec.wide.clear();
    rec.text = "a.c";
    EXPECT_EQ(PatternForRec(rec, TCodePage::Cp866).Find("abc a.c"), 5);
    rec.options = TSearchRec::kRegex;
    EXPECT_EQ(PatternForRec(rec, TCodePage::Cp866).Find("abc a.c"), 1);
}

TEST(RegexSearch, InvalidPatternsSayWhere) {
    const struct {
        const char* pattern;
        const char* position;
    } cases[] = {
        {"co(nt", "at position 6:"},  {"a[b", "at position 4:"},
        {"*zip", "at position 1:"},   {"игра)", "at position 5:"},  // characters, not bytes
        {"x{3,1}", "at position 6:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        std::string error;
        const TSearchPattern p = TSearchPattern::Regex(c.pattern, false, TCodePage::Utf8, error);
        EXPECT_NE(error.find(c.position), std::string::npos) << error;
        EXPECT_EQ(p.Find("co(nt a[b *zip игра) xxx"), 0);
    }
    TSearchRec rec;
    rec.text = "(";
    rec.options = TSearchRec::kRegex;
    std::string error;
    EXPECT_TRUE(PatternForRec(rec, TCodePage::Cp866, &error).Empty());
    EXPECT_FALSE(error.empty());
}

// A pattern that backtracks without end stops at the engine's limit,
// reports it, and every further line is answered at once.
TEST(RegexSearch, RunawayPatternsStop) {
    const std::string line = "NAME.ZIP 1 " + std::string(240, 'a') + "c";
    for (const char* pattern : {"(a|aa)+(b|d)", "(a*)*(b|d)"}) {
        SCOPED_TRACE(pattern);
        const TSearchPattern p = Regex(pattern, TCodePage::Cp866);
        EXPECT_EQ(p.Find(line), 0);
        EXPECT_TRUE(p.LimitHit());
        EXPECT_EQ(p.Find("ab"), 0);  // a match, but the search has stopped
    }
    // The classic one: no 'b' anywhere, answered without backtracking.
    const TSearchPattern p = Regex("(a*)*b", TCodePage::Cp866);
    EXPECT_EQ(p.Find(std::string(250, 'a')), 0);
    EXPECT_FALSE(p.LimitHit());
}

}  // namespace
}  // namespace nivra
