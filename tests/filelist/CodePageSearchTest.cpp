#include <gtest/gtest.h>

#include <random>
#include <string>

#include "filelist/Search.h"
#include "platform/CodePage866.h"
#include "support/CodePageLists.h"

namespace nivra {
namespace {

using cptest::InPage;

// Case-blind search in each page: the pattern arrives in UTF-8 (as from
// nivra-list) or in cp866 (as from the viewer's dialog) and is matched in
// the list's own bytes; the column is 1-based in those bytes.
TEST(CodePageSearch, CaseBlindInEveryPage) {
    const struct {
        TCodePage page;
        const char* line;     // UTF-8, converted to the page
        const char* pattern;  // UTF-8
        int column;           // 0: no hit
    } cases[] = {
        {TCodePage::Cp866, "GAME.ZIP 12 Игра для всех", "игРА", 13},
        {TCodePage::Cp1251, "GAME.ZIP 12 Игра для всех", "игРА", 13},
        {TCodePage::Koi8r, "GAME.ZIP 12 Игра для всех", "игРА", 13},
        {TCodePage::Utf8, "GAME.ZIP 12 Игра для всех", "игРА", 13},
        {TCodePage::Utf8, "GAME.ZIP 12 Игра для всех", "ДЛЯ", 22},  // bytes, not characters
        // Yo folds in every Cyrillic page, cp866 too (F0/F1).
        {TCodePage::Cp866, "XMAS.ZIP 1 Ёлки", "ёлки", 12},
        {TCodePage::Cp866, "XMAS.ZIP 1 ёлки", "ЁЛКИ", 12},
        {TCodePage::Cp1251, "XMAS.ZIP 1 Ёлки", "ёлки", 12},
        {TCodePage::Koi8r, "XMAS.ZIP 1 Ёлки", "ёлки", 12},
        {TCodePage::Utf8, "XMAS.ZIP 1 Ёлки", "ёлки", 12},
        {TCodePage::Cp1251, "Ёлка и ёж", "ЁЖ", 8},
        {TCodePage::Koi8r, "Ёлка и ёж", "ЁЖ", 8},
        {TCodePage::Cp437, "Vår målsättning är", "MÅLSÄTTNING", 5},
        {TCodePage::Cp850, "Vår målsättning är", "MÅLSÄTTNING", 5},
        {TCodePage::Cp850, "Programação três", "PROGRAMAÇÃO", 1},
        {TCodePage::Utf8, "Vår målsättning är", "MÅLSÄTTNING", 6},
        {TCodePage::Utf8, "ÿes Ÿes", "ŸES", 1},
        // Letters of another page never match by accident.
        {TCodePage::Cp437, "Vår målsättning är", "игра", 0},
        {TCodePage::Cp866, "Vår", "vår", 0},  // cp866 has no å: not converted
        // A hit never starts inside a character: "и" (D0 B8) ends in the
        // byte that ASCII-only comparison would take for a letter's tail.
        {TCodePage::Utf8, "Ии", "И", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(CodePageName(c.page)) + ": " + c.line + " / " + c.pattern);
        std::string pattern;
        const bool converted = Utf8ToPage(c.page, c.pattern, pattern);
        const TSearchPattern p = converted ? TSearchPattern(pattern, false, c.page) : TSearchPattern::Never();
        EXPECT_EQ(p.Find(InPage(c.page, c.line)), c.column);
    }
}

TEST(CodePageSearch, DialogTextIsConvertedFromCp866) {
    const std::string cp866 = Utf8ToCp866("ИГРА");
    for (TCodePage page : kAllCodePages) {
        SCOPED_TRACE(CodePageName(page));
        const bool western = page == TCodePage::Cp437 || page == TCodePage::Cp850;  // no Cyrillic
        EXPECT_EQ(PatternForList(cp866, false, page).Find(InPage(page, "A.ZIP 1 Новая игра")),
                  western                   ? 0
                  : page == TCodePage::Utf8 ? 20
                                            : 15);
        // Case-sensitive stays exact.
        EXPECT_EQ(PatternForList(cp866, true, page).Find(InPage(page, "A.ZIP 1 Новая игра")), 0);
    }
}

TEST(CodePageSearch, BadUtf8InLinesIsSkippedNotMatched) {
    const TSearchPattern p(InPage(TCodePage::Utf8, "игра"), false, TCodePage::Utf8);
    // Malformed bytes, a character cut by the line's end, then the word.
    EXPECT_EQ(p.Find("\xFF\xD0 \xD0\xB8\xD0\xB3\xD1\x80\xD0\xB0"), 4);
    EXPECT_EQ(p.Find("\xD0\xB8\xD0\xB3\xD1\x80\xD0"), 0);
    EXPECT_EQ(p.Find(std::string("\xD0\xB8\xD0\xB3\xD1\x80\xD0\xB0", 8)), 1);
}

// An ASCII pattern finds the same in every page, whatever bytes the line
// holds: lists are searched for it before their page is guessed.
TEST(CodePageSearch, AsciiPatternsFindTheSameInEveryPage) {
    std::mt19937 rng(866);
    const std::string letters = "aAbBzZ.1 ";
    for (int round = 0; round < 2000; ++round) {
        std::string line, text;
        for (int i = 0; i < 40; ++i)
            line += rng() % 3 == 0 ? static_cast<char>(0x80 + rng() % 128) : letters[rng() % letters.size()];
        for (unsigned i = 0; i < 1 + rng() % 3; ++i) text += letters[rng() % letters.size()];
        const bool caseSensitive = round % 4 == 0;
        const TSearchPattern base(text, caseSensitive, TCodePage::Cp866);
        ASSERT_TRUE(base.AsciiOnly());
        for (TCodePage page : kAllCodePages) {
            const TSearchPattern p(text, caseSensitive, page);
            ASSERT_EQ(p.Find(line), base.Find(line)) << CodePageName(page) << " '" << text << "'";
        }
    }
    EXPECT_FALSE(TSearchPattern("\x80", false).AsciiOnly());
    EXPECT_FALSE(TSearchPattern::Never().AsciiOnly());
}

}  // namespace
}  // namespace nivra
