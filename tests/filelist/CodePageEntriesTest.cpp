// File entries of lists in every code page: a name with letters of the
// list's page is a name in both builds, the same entries whatever the page,
// and the page is part of what makes an index valid.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StoreTestUtil.h"
#include "filelist/AreaTemplate.h"
#include "filelist/EntryParser.h"
#include "filelist/IndexFile.h"
#include "filelist/ListStore.h"
#include "platform/CodePage866.h"
#include "platform/Profile.h"
#include "support/CodePageLists.h"

namespace nivra {
namespace {

using cptest::InPage;
using storetest::ScratchDir;
using storetest::WriteBytes;

constexpr TCodePage kRussianPages[] = {TCodePage::Cp866, TCodePage::Cp1251, TCodePage::Koi8r,
                                       TCodePage::Utf8};

// Capitals are names in cp866 (bytes below 160), lower case is not.
const std::string kRussian =
    "Файловая область: Игры и развлечения, 2:5020/1\r\n"
    "ИГРА.ZIP 1234 01-01-98 Игра в шахматы\r\n"
    "ДОКУМЕНТ.TXT 100 01-01-98 Двенадцать букв имени\r\n"
    "README.TXT 12 01-01-98 Просто ASCII\r\n"
    "ЯБЛОКО.ARJ 5K 01-01-98 Яблоко\r\n"
    "игра.zip 7 01-01-98 строчные\r\n"
    "ДЛИННОЕИМЯ.ZIP 9 01-01-98 девять до точки\r\n";

std::string ToUtf8(TCodePage page, std::string_view bytes) {
    if (page == TCodePage::Utf8) return std::string(bytes);
    std::string out;
    for (char c : bytes) AppendUtf8(out, PageToUnicode(page, static_cast<uint8_t>(c)));
    return out;
}

struct Entry {
    int32_t line;
    std::string name;  // UTF-8
    int64_t size;
    bool operator==(const Entry&) const = default;
};

std::vector<Entry> EntriesOf(const TListStore& store, TCodePage page) {
    std::vector<Entry> out;
    for (int32_t n = 0; n < store.LineCount(); ++n) {
        TLineInfo info;
        store.GetLine(n, info);
        if (info.Type() != ltFileEntry) continue;
        const std::string_view text = info.Text;
        const std::size_t end = text.find(' ');
        out.push_back({n, ToUtf8(page, text.substr(0, end)), info.Size});
    }
    return out;
}

TEST(CodePageEntries, SameRussianListGivesTheSameEntriesInEveryPageAndBothBuilds) {
    ScratchDir dir;
    for (BuildKind kind : {BuildKind::Dos, BuildKind::Os2}) {
        SCOPED_TRACE(kind == BuildKind::Dos ? "DOS" : "OS/2");
        ScopedBuildProfile profile(kind);
        std::vector<Entry> cp866;
        for (TCodePage page : kRussianPages) {
            SCOPED_TRACE(CodePageName(page));
            const std::string path = dir.File(std::string("ru-") + CodePageName(page) + ".lst");
            WriteBytes(path, InPage(page, kRussian));
            TListStore store;
            store.SetTemplates(nullptr);
            ParserSwitches sw;
            sw.guessPage = true;  // CODEPAGE AUTO: the store's own guess
            store.SetSwitches(sw);
            ASSERT_TRUE(store.Init(path, stoEraseIndex));
            EXPECT_EQ(store.Switches().page, page);
            const std::vector<Entry> entries = EntriesOf(store, page);
            if (page == TCodePage::Cp866) {
                cp866 = entries;
                // What cp866 lists always gave: four in the DOS build (lower
                // case ends a name, nine letters before the dot are too
                // many), every line with a size in the OS/2 build.
                ASSERT_EQ(entries.size(), kind == BuildKind::Dos ? 4u : 6u);
                EXPECT_EQ(entries[0], (Entry{1, "ИГРА.ZIP", 1234}));
                EXPECT_EQ(entries[3], (Entry{4, "ЯБЛОКО.ARJ", 5 * 1024}));
            } else {
                EXPECT_EQ(entries, cp866);
            }
        }
    }
}

// The DOS build's name rules in other pages, line by line.
TEST(CodePageEntries, LettersOfThePageMakeNamesOtherCharactersEndThem) {
    ScopedBuildProfile profile(BuildKind::Dos);
    const struct {
        TCodePage page;
        std::string line;
        bool entry;
    } cases[] = {
        // A 1251 no-break space and KOI8-R box drawing end a name where
        // cp866 ends it: no blank follows, no entry.
        {TCodePage::Cp1251, InPage(TCodePage::Cp1251, "ИГРА") + "\xA0.ZIP 1 01-01-98 x", false},
        {TCodePage::Koi8r, InPage(TCodePage::Koi8r, "ИГРА═.ZIP 1 01-01-98 x"), false},
        {TCodePage::Utf8, "ИГРА─.ZIP 1 01-01-98 x", false},
        // Letters cp866 lacks are letters of a name.
        {TCodePage::Utf8, "CAFÉ.ZIP 1 01-01-98 x", true},
        {TCodePage::Cp437, "CAF\x90.ZIP 1 01-01-98 x", true},
        {TCodePage::Cp437,
         "MA\xA5"
         "ANA.ZIP 1 01-01-98 x",
         true},  // Ñ is byte 165 in 437
        // Thirteen characters, not bytes; eight before the dot.
        {TCodePage::Utf8, "АБВГДЕЖЗ.ZIP 1 01-01-98 x", true},
        {TCodePage::Utf8, "АБВГДЕЖЗИ.ZIP 1 01-01-98 x", false},
        {TCodePage::Utf8, "АБВГДЕЖЗИКЛМН 1 01-01-98 x", true},
        {TCodePage::Utf8, "АБВГДЕЖЗИКЛМНО 1 01-01-98 x", false},
        // A malformed byte ends a name.
        {TCodePage::Utf8, "ИГ\xFFРА.ZIP 1 01-01-98 x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(CodePageName(c.page)) + " " + ToUtf8(c.page, c.line));
        ParserSwitches sw;
        sw.page = c.page;
        EXPECT_EQ(ParseEntryLine(c.line, sw, true).isEntry, c.entry);
    }
}

// The sample templates, in the file's cp866 and converted to UTF-8, find
// the framed headers of the same list in cp866, KOI8-R and UTF-8 (CP1251
// has no box drawing), with the same names and the same entries under them;
// in UTF-8 a field's width counts characters.
TEST(CodePageEntries, SampleTemplatesFindTheHeadersInEveryPage) {
    const std::string file = storetest::ReadBytes(std::string(NIVRA_SOURCE_DIR) + "/sample/areas.tpl");
    ASSERT_FALSE(file.empty());
    const std::string list =
        "╔══════════════════════════════════════╗\r\n"
        "║ Area: ИГРЫ              Игры для всех ║\r\n"
        "╚══════════════════════════════════════╝\r\n"
        "ИГРА.ZIP 1234 01-01-98 Игра в шахматы\r\n"
        "╔══════════════════════════════════════╗\r\n"
        "║ Area: УТИЛИТЫ_ДЛЯ_ДИСКА Архиваторы    ║\r\n"
        "╚══════════════════════════════════════╝\r\n"
        "АРХИВ.ARJ 10 01-01-98 Архиватор\r\n";
    ScratchDir dir;
    for (const bool utf8File : {false, true}) {
        SCOPED_TRACE(utf8File ? "UTF-8 templates" : "cp866 templates");
        const TAreaTemplates templates = ParseTemplates(utf8File ? Cp866TextToUtf8(file) : file);
        for (BuildKind kind : {BuildKind::Dos, BuildKind::Os2}) {
            ScopedBuildProfile profile(kind);
            for (TCodePage page : {TCodePage::Cp866, TCodePage::Koi8r, TCodePage::Utf8}) {
                SCOPED_TRACE(std::string(CodePageName(page)) + (kind == BuildKind::Dos ? " DOS" : " OS/2"));
                const std::string path = dir.File(std::string("areas-") + CodePageName(page) + ".lst");
                WriteBytes(path, InPage(page, list));
                TListStore store;
                store.SetTemplates(&templates);
                ParserSwitches sw;
                sw.page = page;
                store.SetSwitches(sw);
                ASSERT_TRUE(store.Init(path, stoEraseIndex));
                ASSERT_EQ(store.Areas.Count(), 2);
                EXPECT_EQ(ToUtf8(page, store.Areas.At(0).Name), "ИГРЫ");
                // 17 characters, the field's whole width, in UTF-8 too.
                EXPECT_EQ(ToUtf8(page, store.Areas.At(1).Name), "УТИЛИТЫ_ДЛЯ_ДИСКА");
                EXPECT_EQ(store.Areas.At(1).FirstLine, 4);
                const std::vector<Entry> entries = EntriesOf(store, page);
                ASSERT_EQ(entries.size(), 2u);
                EXPECT_EQ(entries[1], (Entry{7, "АРХИВ.ARJ", 10}));
            }
        }
    }
}

// An index made under another page is made again; the fingerprint of a
// cp866 list is the one it always was.
TEST(CodePageEntries, ThePageIsPartOfWhatMakesAnIndexValid) {
    ParserSwitches sw;
    const TIndexFingerprint cp866 = CurrentFingerprint(nullptr, sw);
    EXPECT_EQ(cp866.Switches, (sw.longNames ? 1 : 0) | (sw.shortAddress ? 2 : 0) | kLargeSizeRule);
    sw.page = TCodePage::Koi8r;
    EXPECT_NE(CurrentFingerprint(nullptr, sw), cp866);

    ScopedBuildProfile profile(BuildKind::Dos);
    ScratchDir dir;
    const std::string path = dir.File("ru.lst");
    WriteBytes(path, InPage(TCodePage::Koi8r, kRussian));
    const auto load = [&](TCodePage page, bool& reused) {
        TListStore store;
        store.SetTemplates(nullptr);
        ParserSwitches s;
        s.page = page;
        store.SetSwitches(s);
        EXPECT_TRUE(store.Init(path, stoCreateIndex));
        reused = store.IndexReused();
        const auto n = EntriesOf(store, page).size();
        store.Done();
        return n;
    };
    bool reused = false;
    EXPECT_EQ(load(TCodePage::Cp866, reused), 1u);  // README.TXT only
    EXPECT_EQ(load(TCodePage::Koi8r, reused), 4u);
    EXPECT_FALSE(reused);
    EXPECT_EQ(load(TCodePage::Koi8r, reused), 4u);
    EXPECT_TRUE(reused);
}

}  // namespace
}  // namespace nivra
