// Tagging in lists of every code page: the same Russian list in 866, 1251,
// KOI8-R and UTF-8 gives the same tags and freqs in both builds, each freq
// with its list's bytes and page.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "TagFakeManager.h"
#include "ViewerHarness.h"
#include "config/Config.h"
#include "platform/CodePage866.h"
#include "support/CodePageLists.h"
#include "viewer/ViewerSettings.h"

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
    } masks[] = {{"\u0438\u0433\u0440\u0430*" /* игра */, 1},
                 {"\u044f?\u043b*" /* я?л */, 1},
                 {"*\u0435\u043d\u0442.txt", 1},
                 {"*.TXT", 2},
                 {"\u044f*.zip", 0}};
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

// The mask box takes letters cp866 lacks as the terminal gives them, and
// the mask then tags by them in every page that has them, case ignored,
// never taking such a letter for its ASCII stand-in.
TEST_F(CodePageTagging, TheMaskBoxTakesLettersCp866LacksAndTagsByThem) {
    const char* const swedish =
        "Filer\r\n"
        "\u00c5SA.ZIP 100 01-01-98 x\r\n"
        "\u00c4RM.ZIP 100 01-01-98 x\r\n"
        "ARM.ZIP 100 01-01-98 x\r\n"
        "\u00d6STRA.TXT 100 01-01-98 x\r\n";
    LoadConfigText(
        "[LIST]\nNAME *.850\nCODEPAGE 850\n[LIST]\nNAME *.437\nCODEPAGE 437\n"
        "[LIST]\nNAME *.U8\nCODEPAGE UTF-8\n");
    ReadViewerSettings();
    // Typed: a letter cp866 lacks as a char32_t, the rest as cp866 keys.
    struct Key {
        char32_t wide;
        const char* text;
    };
    const struct {
        std::vector<Key> keys;
        std::set<std::string> tagged;  // UTF-8
    } cases[] = {
        {{{U'\u00e5', "*"}}, {"\u00c5SA.ZIP"}},
        {{{U'\u00e4', "*"}}, {"\u00c4RM.ZIP"}},
        {{{0, "?rm"}, {0, ".zip"}}, {"\u00c4RM.ZIP", "ARM.ZIP"}},
        {{{U'\u00f6', "*.txt"}}, {"\u00d6STRA.TXT"}},
        {{{0, "A"}, {U'\u00e4', "*"}}, {}},
    };
    for (const auto& [page, suffix] :
         {std::pair{TCodePage::Cp850, ".850"}, std::pair{TCodePage::Cp437, ".437"},
          std::pair{TCodePage::Utf8, ".U8"}}) {
        TFileListViewer* v = Open(std::string("SE") + suffix, cptest::InPage(page, swedish));
        ASSERT_NE(v, nullptr);
        ASSERT_EQ(v->Settings.ShownPage, page);
        int row = 0;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(CodePageName(page)) + " case " + std::to_string(row++));
            for (const Key& k : c.keys) {
                if (k.wide != 0) h.term->PushWide(k.wide);
                h.term->PushText(k.text);
            }
            h.term->PushKey(kbEnter);
            h.Command(cmSelectMask);
            std::set<std::string> expected;
            for (const std::string& name : c.tagged) expected.insert(cptest::InPage(page, name));
            EXPECT_EQ(TaggedNames(*v), expected);
            v->SelectByMask("*", false);
        }
        // Unselecting by such a letter leaves the others tagged.
        v->SelectByMask("*", true);
        h.term->PushWide(U'\u00c4');
        h.term->PushText("*");
        h.term->PushKey(kbEnter);
        h.Command(cmDeSelectMask);
        EXPECT_EQ(TaggedNames(*v).size(), 3u);
        EXPECT_EQ(TaggedNames(*v).count(cptest::InPage(page, "\u00c4RM.ZIP")), 0u);
        v->SelectByMask("*", false);
    }
}

}  // namespace
}  // namespace nivra::test
