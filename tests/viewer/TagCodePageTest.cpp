// Tagging in lists of every code page: the same Russian list in 866, 1251,
// KOI8-R and UTF-8 gives the same tags and freqs in both builds, each freq
// with its list's bytes and page.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/CodePage866.h"
#include "support/CodePageLists.h"
#include "TagFakeManager.h"

namespace nivra::test {
namespace {

const char* const kRussian =
    "Файловая область: Игры и развлечения\r\n"
    "ИГРА.ZIP 1234 01-01-98 Игра в шахматы для всех\r\n"
    "ДОКУМЕНТ.TXT 100 01-01-98 Документация к игре\r\n"
    "README.TXT 12 01-01-98 Прочти меня, пожалуйста\r\n"
    "ЯБЛОКО.ARJ 5K 01-01-98 Яблоко на столе\r\n";

std::string ToUtf8(TCodePage page, std::string_view bytes) {
    if (page == TCodePage::Utf8) return std::string(bytes);
    std::string out;
    for (char c : bytes) AppendUtf8(out, PageToUnicode(page, static_cast<uint8_t>(c)));
    return out;
}

using CodePageTagging = TaggingFixture;

TEST_F(CodePageTagging, TheSameListInEveryPageGivesTheSameFreqsInBothBuilds) {
    const std::vector<std::string> expected = {"ИГРА.ZIP", "ДОКУМЕНТ.TXT", "README.TXT", "ЯБЛОКО.ARJ"};
    for (BuildKind kind : {BuildKind::Dos, BuildKind::Os2}) {
        ScopedBuildProfile build(kind);
        for (TCodePage page : {TCodePage::Cp866, TCodePage::Cp1251, TCodePage::Koi8r, TCodePage::Utf8}) {
            SCOPED_TRACE(std::string(CodePageName(page)) + (kind == BuildKind::Dos ? " DOS" : " OS/2"));
            manager->freqs.FreeAll();
            const std::string name = std::string("RU") + std::to_string(static_cast<int>(page)) +
                                     (kind == BuildKind::Dos ? "D" : "O") + ".LST";
            TFileListViewer* v = Open(name, cptest::InPage(page, kRussian));
            ASSERT_NE(v, nullptr);
            ASSERT_EQ(v->Settings.ShownPage, page);
            EXPECT_EQ(v->SelectByMask("*", true), 4);
            ASSERT_EQ(manager->freqs.Count(), 4);
            for (int i = 0; i < 4; ++i) {
                const TFreq& f = *manager->freqs.At(i);
                EXPECT_EQ(ToUtf8(page, f.FileName), expected[static_cast<std::size_t>(i)]);
                EXPECT_EQ(f.FileName, cptest::InPage(page, expected[static_cast<std::size_t>(i)]));
                EXPECT_EQ(f.Page, page);
            }
            // (The OS/2 build's description keeps the blank before it, in every page.)
            EXPECT_EQ(Trim(ToUtf8(page, manager->freqs.At(0)->Desc.front())), "Игра в шахматы для всех");
        }
    }
}

// A mask typed with Cyrillic letters (cp866, as the input box gives it)
// tags the same entries in every page, "?" taking one letter.
TEST_F(CodePageTagging, ATypedCyrillicMaskTagsTheSameEntriesInEveryPage) {
    const struct {
        const char* mask;  // UTF-8 here, cp866 to the viewer
        int tagged;
    } masks[] = {{"\u0438\u0433\u0440\u0430*" /* игра */, 1}, {"\u044f?\u043b*" /* я?л */, 1}, {"*\u0435\u043d\u0442.txt", 1},
                 {"*.TXT", 2}, {"\u044f*.zip", 0}};
    for (TCodePage page : {TCodePage::Cp866, TCodePage::Cp1251, TCodePage::Koi8r, TCodePage::Utf8}) {
        const std::string name = std::string("MASK") + std::to_string(static_cast<int>(page)) + ".LST";
        TFileListViewer* v = Open(name, cptest::InPage(page, kRussian));
        ASSERT_NE(v, nullptr);
        for (const auto& m : masks) {
            SCOPED_TRACE(std::string(CodePageName(page)) + " " + m.mask);
            EXPECT_EQ(v->SelectByMask(Utf8ToCp866(m.mask), true), m.tagged);
            v->SelectByMask("*", false);
        }
    }
}

}  // namespace
}  // namespace nivra::test
