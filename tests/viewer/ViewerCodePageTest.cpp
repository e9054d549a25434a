// Lists in other code pages on the viewer's screen: box drawing and letters
// cp866 lacks reach the screen, UTF-8 columns follow characters, the
// CODEPAGE keys override the guess, and the search, the status line, area
// names and "Filelist info" speak the list's page.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ViewerHarness.h"
#include "config/Config.h"
#include "filelist/AreaCollection.h"
#include "filelist/CodePageGuess.h"
#include "platform/CodePage866.h"
#include "platform/Profile.h"
#include "support/CodePageLists.h"
#include "support/GoldenScreen.h"
#include "tui/stddlg/Dialog.h"
#include "tui/views/ScrollBar.h"
#include "viewer/AreaIndicator.h"
#include "viewer/AreaList.h"
#include "viewer/FileInfo.h"
#include "viewer/ListText.h"
#include "viewer/StatusInfo.h"

namespace nivra::test {
namespace {

using nivra::cptest::InPage;

// `count` cells of row y from x, as shown: wide characters included.
std::string Shown(const HeadlessTerminal& term, int x, int y, int count) {
    std::string out;
    for (int i = x; i < x + count; ++i) {
        const TScreenCell& c = term.Cell(i, y);
        AppendUtf8(out, c.wide != 0 ? c.wide : Cp866ToUnicode(c.ch));
    }
    return out;
}

std::vector<std::string> ShownRows(const HeadlessTerminal& term, int x, int y, int rows, int count) {
    std::vector<std::string> out;
    for (int r = 0; r < rows; ++r) out.push_back(Shown(term, x, y + r, count));
    return out;
}

class ViewerCodePage : public ::testing::Test {
protected:
    ScopedBuildProfile profile{BuildKind::Dos};
    ViewerHarness h;

    // Templates are cp866 text, as the whole configuration: ASCII ones
    // match lists in any page.
    void SetUp() override { h.Templates("[TEMPLATE area]\nArea: ~A\n[END]\n"); }
    void TearDown() override {
        LoadConfigText("");
        ReadViewerSettings();
    }
    TFileListViewer* OpenIn(TCodePage page, const std::string& name, const std::string& utf8) {
        TFileWindow* w = h.Open(name, InPage(page, utf8));
        EXPECT_NE(w, nullptr);
        h.Show();
        return w ? w->Viewer() : nullptr;
    }
};

const char* const kSwedish =
    "╒══════════╤════════════╕\r\n"
    "│ # :   1  │ Textfiler  │\r\n"
    "╘══════════╧════════════╛\r\n"
    "SPEL.ZIP   1234 92-05-01 Vår målsättning är bäst\r\n"
    "ÖVERS.ARJ   100 92-05-02 Översättning ░▒▓█ ±½ ß\r\n";

TEST_F(ViewerCodePage, Cp437ListGoldenScreen) {
    TFileListViewer* v = OpenIn(TCodePage::Cp437, "SWEDEN.LST", kSwedish);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->Settings.ShownPage, TCodePage::Cp437);
    EXPECT_TRUE(v->Settings.PageGuessed);
    EXPECT_EQ(ShownRows(*h.term, 1, 2, 5, 49), (std::vector<std::string>{
                                                   "╒══════════╤════════════╕                        ",
                                                   "│ # :   1  │ Textfiler  │                        ",
                                                   "╘══════════╧════════════╛                        ",
                                                   "SPEL.ZIP   1234 92-05-01 Vår målsättning är bäst ",
                                                   "ÖVERS.ARJ   100 92-05-02 Översättning ░▒▓█ ±½ ß  ",
                                               }))
        << ScreenDump(*h.term);
    // A cell's own byte is an ASCII stand-in where cp866 lacks the letter.
    EXPECT_EQ(h.term->Text(26, 5, 3), "Var");
}

const char* const kRussian =
    "╔════════════════════╗\r\n"
    "Area: Игры и развлечения\r\n"
    "╚════════════════════╝\r\n"
    "DOOM.ZIP   1234 01-02-94 Игра для всей семьи, ВЕРСИЯ 2\r\n"
    "ARJ.EXE     100 01-03-94 Архиватор ─── ёлка Ёж\r\n";

TEST_F(ViewerCodePage, Koi8rListGoldenScreen) {
    TFileListViewer* v = OpenIn(TCodePage::Koi8r, "RUSSIAN.LST", kRussian);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->Settings.ShownPage, TCodePage::Koi8r);
    EXPECT_EQ(ShownRows(*h.term, 1, 2, 5, 55), (std::vector<std::string>{
                                                   "╔════════════════════╗                                 ",
                                                   "Area: Игры и развлечения                               ",
                                                   "╚════════════════════╝                                 ",
                                                   "DOOM.ZIP   1234 01-02-94 Игра для всей семьи, ВЕРСИЯ 2 ",
                                                   "ARJ.EXE     100 01-03-94 Архиватор ─── ёлка Ёж         ",
                                               }))
        << ScreenDump(*h.term);
    // Everything KOI8-R has is in cp866 too: plain cells, no wide ones.
    for (int x = 0; x < 80; ++x) EXPECT_EQ(h.term->Cell(x, 5).wide, char32_t{0});
    // The area found by the template is named in cp866 on the frame.
    ASSERT_EQ(v->List->Areas.Count(), 1);
    EXPECT_EQ(ListTextToCp866(TCodePage::Koi8r, v->List->Areas.At(0).Name),
              Utf8ToCp866("Игры и развлечения"));
}

TEST_F(ViewerCodePage, Utf8ColumnsFollowCharactersAndBadBytesShowAsMarks) {
    const std::string line = "ELKA.ZIP 1234 01-02-94 Ёлка \xFF конец\r\n";
    std::string longLine = "LONG.ZIP 1 01-02-94 " + std::string(229, 'x') + "\xD0\xB8\xD0";  // 250 bytes
    ASSERT_EQ(longLine.size(), 252u);
    longLine.resize(250);
    TFileWindow* w = h.Open("UTF8.LST",
                            "\xEF\xBB\xBF"
                            "Список\r\n" +
                                line + longLine + "\r\n");
    ASSERT_NE(w, nullptr);
    h.Show();
    TFileListViewer* v = w->Viewer();
    EXPECT_EQ(v->Settings.ShownPage, TCodePage::Utf8);
    EXPECT_EQ(Shown(*h.term, 1, 2, 7), "Список ");
    EXPECT_EQ(Shown(*h.term, 1, 3, 36), "ELKA.ZIP 1234 01-02-94 Ёлка � конец ");
    // The search's cursor column counts characters: "конец" is byte 35.
    EXPECT_EQ(ListTextColumn(TCodePage::Utf8, line, 35), 30);
    // The long line, cut inside "и": its whole text, then one mark.
    TRowLine row;
    std::string expanded = std::string(longLine);
    std::vector<std::pair<int, char32_t>> wide;
    ListTextToCells(TCodePage::Utf8, expanded, row, wide);
    EXPECT_EQ(expanded.size(), 20u + 229 + 1);
    ASSERT_EQ(wide.size(), 1u);
    EXPECT_EQ(wide[0], (std::pair<int, char32_t>{249, 0xFFFD}));
}

// A combining mark joins its letter ("e" + U+0301 is one "é", "E" +
// U+0308 "Ë", Cyrillic "Е" + U+0308 the cp866 "Ё"; "q" + U+0301 has no
// single form: the "q"), a CJK
// character takes two cells: the "|" after them stand in one column, as
// on the terminal, and the size and date of the entry keep their colours.
// The horizontal range counts those cells, not the bytes.
TEST_F(ViewerCodePage, Utf8MarksJoinWideCharactersTakeTwoCellsColumnsStay) {
    const std::vector<std::string> lines = {
        "\xEF\xBB\xBF"
        "abcdef|",
        "e\u0301E\u0308q\u0301\u0415\u0308ab|",
        "\u6f22\u5b57ab|",
        "FILE.ZIP 1234 01-02-94 \u6f22\u5b57 e\u0301",
        // 100 Cyrillic letters, 200 bytes: the widest line.
        std::string("W ") +
            [] {
                std::string r;
                for (int i = 0; i < 100; ++i) r += "\u0416";
                return r;
            }(),
    };
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    TFileWindow* w = h.Open("MARKS.LST", text);
    ASSERT_NE(w, nullptr);
    h.Show();
    TFileListViewer* v = w->Viewer();
    ASSERT_EQ(v->Settings.ShownPage, TCodePage::Utf8);
    EXPECT_EQ(Shown(*h.term, 1, 2, 7), "abcdef|");
    EXPECT_EQ(Shown(*h.term, 1, 3, 7), "\u00e9\u00cbq\u0401ab|");
    EXPECT_EQ(h.term->Cell(7, 3).ch, '|');
    // Two cells each: the character and its right half.
    EXPECT_EQ(h.term->Cell(1, 4).wide, U'\u6f22');
    EXPECT_EQ(h.term->Cell(2, 4).wide, kRightHalf);
    EXPECT_EQ(h.term->Cell(7, 4).ch, '|');
    EXPECT_NE(h.term->RowUtf8(4).find("\u6f22\u5b57ab|"), std::string::npos);
    // The entry's columns are where their text is.
    EXPECT_EQ(h.term->Text(15, 5, 8), "01-02-94");
    EXPECT_EQ(h.term->Text(10, 5, 4), "1234");
    const std::string digits = h.term->RowAttrDigits(5, true);
    EXPECT_NE(digits[10], digits[1]);  // the size's colour, not the name's
    EXPECT_EQ(digits[10], digits[13]);
    EXPECT_NE(digits[15], digits[10]);
    // 102 cells wide: the range runs to 102 - width + the overscroll.
    ASSERT_NE(v->hScrollBar, nullptr);
    EXPECT_EQ(v->hScrollBar->maxVal, std::max(0, 102 - v->size.x + 3));
}

TEST_F(ViewerCodePage, CodePageKeysOverrideTheGuess) {
    // [INTERFACE] for every list, [LIST] for the first matching name.
    LoadConfigText(
        "[INTERFACE]\nCODEPAGE 1251\n[LIST]\nNAME *.KOI\nCODEPAGE KOI8-R\n[LIST]\nNAME *.AUT\nCODEPAGE "
        "AUTO\n");
    ReadViewerSettings();
    const struct {
        const char* name;
        TCodePage written;
        TCodePage shown;
        bool guessed;
    } cases[] = {
        {"A.LST", TCodePage::Cp866, TCodePage::Cp1251, false},
        {"B.KOI", TCodePage::Cp866, TCodePage::Koi8r, false},
        {"C.AUT", TCodePage::Cp866, TCodePage::Cp866, true},
        {"D.AUT", TCodePage::Utf8, TCodePage::Utf8, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFileListViewer* v = OpenIn(c.written, c.name, kRussian);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->Settings.ShownPage, c.shown);
        EXPECT_EQ(v->Settings.PageGuessed, c.guessed);
    }
}

TEST_F(ViewerCodePage, SearchStatusAndInfoUseTheListsPage) {
    TFileListViewer* v = OpenIn(TCodePage::Cp1251, "WIN.LST", kRussian);
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->Settings.ShownPage, TCodePage::Cp1251);
    // The dialog's text is cp866; the list's bytes are 1251.
    v->SearchRec.reset(new TSearchRec);
    v->SearchRec->text = Utf8ToCp866("архиватор");
    v->SearchRec->scope = TSearchRec::kEntireScope;
    const TSearchHit hit = v->FindLine();
    EXPECT_EQ(hit.line, 4);
    EXPECT_EQ(hit.column, 26);
    // The status line names the focused entry.
    v->FocusItem(4);
    EXPECT_EQ(StatusInfoOf(v).Name, "ARJ.EXE     ");
    TFileInfoData d;
    d.CodePage = v->Settings.ShownPage;
    d.PageGuessed = v->Settings.PageGuessed;
    bool found = false;
    for (const TFileInfoLine& l : FileInfoLines(d))
        if (l.Row == 4) found = l.Text == "Code page: ~1251~ (guessed)";
    EXPECT_TRUE(found);
}

// The area indicator on the frame shows the area's own letters.
TEST_F(ViewerCodePage, AreaIndicatorShowsLettersCp866Lacks) {
    TFileListViewer* v =
        OpenIn(TCodePage::Cp437, "AREAS.LST",
               "Area: Spel f\u00f6r alla\r\nSPEL.ZIP   1234 92-05-01 V\u00e5r b\u00e4sta\r\n");
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->Settings.ShownPage, TCodePage::Cp437);
    v->UpdateIndicator();
    h.Show();
    EXPECT_EQ(v->Indicator->Text, "[Spel for alla]");
    bool shown = false;
    for (int y = 0; y < h.term->Rows(); ++y)
        shown = shown || h.term->RowUtf8(y).find("[Spel f\u00f6r alla]") != std::string::npos;
    EXPECT_TRUE(shown) << ScreenDump(*h.term);
}

// The status line's name is converted for the screen (Ö: not in cp866, its
// ASCII letter); the entry itself keeps its bytes for requests.
TEST_F(ViewerCodePage, StatusLineNameInTheListsPage) {
    TFileListViewer* v =
        OpenIn(TCodePage::Cp437, "NAMES.LST", "ÖVERS.ARJ   100 92-05-02 Översättning för alla\r\n");
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->Settings.ShownPage, TCodePage::Cp437);
    EXPECT_EQ(StatusInfoOf(v).Name, "OVERS.ARJ   ");
    EXPECT_EQ(v->List->LineText(0).substr(0, 9), InPage(TCodePage::Cp437, "ÖVERS.ARJ"));
}

// On screen the status line shows the name's own letters, as the list does.
TEST_F(ViewerCodePage, StatusLineShowsLettersCp866Lacks) {
    TFileListViewer* v =
        OpenIn(TCodePage::Cp437, "NAMES.LST",
               "SPEL.ZIP   1234 92-05-01 Spel\r\n\u00d6VERS\u00c5.ARJ 100 92-05-02 Alla\r\n");
    ASSERT_NE(v, nullptr);
    v->FocusItem(1);
    h.status->Info = StatusInfoOf(v);
    h.status->DrawView();
    h.Show();
    const int y = h.term->Rows() - 1;
    EXPECT_EQ(Shown(*h.term, 0, y, 24), "  \u00d6VERS\u00c5.ARJ  100 Bytes ") << ScreenDump(*h.term);
    // Moving to a name without such letters leaves none behind.
    v->FocusItem(0);
    h.status->Info = StatusInfoOf(v);
    h.status->DrawView();
    h.Show();
    EXPECT_EQ(Shown(*h.term, 0, y, 24), "  SPEL.ZIP    1234 Bytes") << ScreenDump(*h.term);
}

// A Cyrillic name (a name in every page since entries follow the list's
// page) shows in its letters on the status line whatever page the list is in.
TEST_F(ViewerCodePage, StatusLineShowsCyrillicNamesOfEveryPage) {
    for (TCodePage page : {TCodePage::Koi8r, TCodePage::Cp1251, TCodePage::Utf8}) {
        SCOPED_TRACE(CodePageName(page));
        TFileListViewer* v =
            OpenIn(page, "RU.LST",
                   "SPEL.ZIP   1234 92-05-01 \u0418\u0433\u0440\u0430\r\n"
                   "\u0418\u0413\u0420\u0410.ZIP   100 92-05-02 \u0418\u0433\u0440\u0430\r\n");
        ASSERT_NE(v, nullptr);
        ASSERT_EQ(v->Settings.ShownPage, page);
        v->FocusItem(1);
        h.status->Info = StatusInfoOf(v);
        h.status->DrawView();
        h.Show();
        EXPECT_EQ(Shown(*h.term, 0, h.term->Rows() - 1, 24), "  \u0418\u0413\u0420\u0410.ZIP    100 Bytes ")
            << ScreenDump(*h.term);
    }
}

// The Search dialog takes letters cp866 lacks as the terminal sends them
// and finds them in the list's page, without regard to case; in a cp866
// list such a text can never match.
TEST_F(ViewerCodePage, SearchDialogTakesLettersCp866Lacks) {
    const struct {
        TCodePage page;
        const char32_t* typed;
        int32_t line;
    } cases[] = {
        {TCodePage::Cp437, U"m\u00e5ls\u00e4ttning", 3},
        {TCodePage::Cp437, U"M\u00c5LS\u00c4TTNING", 3},
        {TCodePage::Utf8, U"\u00f6vers\u00e4ttning", 4},
    };
    for (const auto& c : cases) {
        const std::string name = "SWEDEN" + std::to_string(&c - cases) + ".LST";
        SCOPED_TRACE(name);
        TFileListViewer* v = OpenIn(c.page, name, kSwedish);
        ASSERT_NE(v, nullptr);
        ASSERT_EQ(v->Settings.ShownPage, c.page);
        v->SearchRec.reset(new TSearchRec);
        v->SearchRec->text = "x";
        v->SearchRec->scope = TSearchRec::kEntireScope;
        for (const char32_t* p = c.typed; *p; ++p) {
            if (*p < 0x80)
                h.term->PushKey(static_cast<uint16_t>(*p));
            else
                h.term->PushWide(*p);
        }
        h.term->PushKey(kbEnter);
        v->SearchDialog();
        EXPECT_EQ(v->Focused, c.line);
        EXPECT_EQ(v->SearchRec->wide.size(), 2u);
    }
}

TEST_F(ViewerCodePage, TextWithLettersCp866LacksNeverMatchesACp866List) {
    TSearchRec rec;
    rec.text = "malsattning";
    rec.wide = {{1, U'\u00e5'}, {4, U'\u00e4'}};
    rec.scope = TSearchRec::kEntireScope;
    TFileListViewer* v =
        OpenIn(TCodePage::Cp866, "RUS.LST", "Files\r\nSPEL.ZIP   1234 92-05-01 malsattning\r\n");
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->Settings.ShownPage, TCodePage::Cp866);
    v->SearchRec.reset(new TSearchRec(rec));
    EXPECT_FALSE(v->FindLine().Found());
    // The stand-ins alone are ASCII and would match.
    v->SearchRec->wide.clear();
    EXPECT_TRUE(v->FindLine().Found());
}

// The "Fileareas" list shows the areas' own letters.
TEST_F(ViewerCodePage, AreaListShowsLettersCp866Lacks) {
    TAreaCollection areas;
    int line = 0;
    for (const char* name : {"Spel f\u00f6r alla", "Textfiler", "\u00c5rets b\u00e4sta"}) {
        TAreaRec a;
        a.Name = InPage(TCodePage::Cp437, name);
        a.FirstLine = 10 * line++;
        areas.Insert(a);
    }
    std::unique_ptr<TDialog> dialog = CreateAreaListDialog(areas, TCodePage::Cp437);
    TView* d = TProgram::deskTop->Insert(std::move(dialog));
    d->DrawView();
    h.Show();
    const std::vector<std::string> want = {"Spel f\u00f6r alla", "Textfiler", "\u00c5rets b\u00e4sta"};
    for (int i = 0; i < 3; ++i) {
        bool shown = false;
        for (int y = 0; y < h.term->Rows(); ++y)
            shown =
                shown || Shown(*h.term, 0, y, h.term->Columns()).find(want[size_t(i)]) != std::string::npos;
        EXPECT_TRUE(shown) << want[size_t(i)] << "\n" << ScreenDump(*h.term);
    }
}

}  // namespace
}  // namespace nivra::test
