// The "Freq list" dialog and the "Edit freq" dialog, run by keys.

#include <stdlib.h>

#include "FreqmanHarness.h"
#include "freqman/EditFreqDialog.h"
#include "freqman/FreqListDialog.h"
#include "nodelist/NodelistSettings.h"
#include "support/GoldenScreen.h"
#include "support/TempDir.h"
#include "tui/controls/CheckBoxes.h"
#include "tui/controls/InputLine.h"
#include "tui/core/Keys.h"
#include "tui/stddlg/Dialog.h"
#include "viewer/AddressHistory.h"

namespace nivra::test {
namespace {

const uint16_t kAltA = GetAltCode('A');
const uint16_t kAltD = GetAltCode('D');
const uint16_t kAltF = GetAltCode('F');

TEST(FreqListLayout, HeightRuleAndRowFormat) {
    struct {
        int count, maxHeight, height;
    } heights[] = {{0, 23, 19}, {12, 23, 19}, {13, 23, 20}, {16, 23, 23}, {100000, 23, 23}, {5, 15, 15}};
    for (const auto& c : heights) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(FreqListHeight(c.count, c.maxHeight), c.height);
    }
    EXPECT_EQ(FreqRow("FILE.ZIP", "2:5020/52", "A file"), "FILE.ZIP              2:5020/52 A file");
    // Long fields are not cut by the format; the row is cut where it is drawn.
    EXPECT_EQ(FreqRow("A_VERY_LONG_NAME.ZIP", "2:5020/52.12345", ""),
              "A_VERY_LONG_NAME.ZIP 2:5020/52.12345 ");
}

TEST_F(FreqManagerTest, ListShowsHeadingRowsAndButtons) {
    Tag(MakeFreq("A.ZIP", "LIST.TXT", 0));
    Tag(MakeFreq("B.ZIP", "LIST.TXT", 1, Addr(2, 450, 1, 3)));
    h_.AtIdle([&] {
        // 70 x 19, centred on the 80 x 23 desktop (rows 1..23): x 5, y 3.
        EXPECT_TRUE(ScreenMatches(h_.Term(),
                                  {"╔═[■]════════════════════════ Freq list ═════════════════════════════╗",
                                   "║  File               To:             Desc                           ║",
                                   "║  A.ZIP                 2:5020/52 desc of A.ZIP                   ▲ ║"},
                                  5, 3))
            << ScreenDump(h_.Term());
        EXPECT_TRUE(h_.Term().Contains("B.ZIP                 2:450/1.3 desc of B.ZIP"));
        for (const char* b : {"Close", "Edit", "Add", "Delete"}) EXPECT_TRUE(h_.Term().Contains(b)) << b;
        h_.Key(kbEsc);
    });
    manager_->ListDialog();
}

// Freqs of a KOI8-R and a UTF-8 list read in their lists' letters; the
// rows keep their columns.
TEST_F(FreqManagerTest, ListShowsNamesAndDescriptionsInTheirListsPages) {
    auto koi = std::make_unique<TFreq>(
        "\xE9\xE7\xF2\xE1.ZIP", "RU.KOI", Addr(2, 5020, 9999), Addr(2, 5020, 52), 0,
        std::vector<std::string>{"\xE9\xC7\xD2\xC1 \xD7 \xDB\xC1\xC8\xCD\xC1\xD4\xD9"});
    koi->Page = TCodePage::Koi8r;  // "ИГРА.ZIP", "Игра в шахматы"
    auto utf =
        std::make_unique<TFreq>("CAF\xC3\x89.ZIP", "SE.TXT", Addr(2, 5020, 9999), Addr(2, 5020, 52), 0,
                                std::vector<std::string>{"Caf\xC3\xA9 \xD0\x98\xD0\xB3\xD1\x80\xD0\xB0"});
    utf->Page = TCodePage::Utf8;
    Tag(std::move(koi));
    Tag(std::move(utf));
    h_.AtIdle([&] {
        EXPECT_EQ(h_.Term().RowUtf8(5),
                  "░░░░░║  ИГРА.ZIP              2:5020/52 Игра в шахматы                  ▲ ║░░░░░")
            << testing::PrintToString(h_.Term().ScreenUtf8());
        EXPECT_NE(h_.Term().RowUtf8(6).find("CAFÉ.ZIP              2:5020/52 Café Игра"), std::string::npos)
            << testing::PrintToString(h_.Term().ScreenUtf8());
        h_.Key(kbEsc);
    });
    manager_->ListDialog();
}

TEST_F(FreqManagerTest, ListDeleteForgetsTheTagOfLineZeroAndKeepsTheFocusInside) {
    FakeViewer& viewer = AddViewer("LIST.TXT");
    Tag(MakeFreq("A.ZIP", "LIST.TXT", 3));
    Tag(MakeFreq("B.ZIP", "LIST.TXT", 0));
    Tag(MakeFreq("HAND", "", -1));
    TFreqListViewer* list = nullptr;
    auto dialog = MakeFreqListDialog(*manager_, 23, &list);
    h_.Keys({kbDown, kAltD});  // B: the second row
    h_.AtIdle([&] {
        EXPECT_EQ(viewer.Forgotten, std::vector<int32_t>{0});
        h_.Keys({kbEnd, kAltD});  // the hand-made one: no viewer is told
    });
    h_.AtIdle([&] {
        EXPECT_EQ(list->Range, 1);
        EXPECT_EQ(list->Focused, 0);
        h_.Key(kbEsc);
    });
    TProgram::deskTop->ExecView(dialog.get());
    EXPECT_EQ(Names(), std::vector<std::string>{"A.ZIP"});
    EXPECT_EQ(viewer.Forgotten, std::vector<int32_t>{0});
}

TEST_F(FreqManagerTest, ListAddRunsTheEditDialogForAHandMadeFreq) {
    FakeViewer& viewer = AddViewer("LIST.TXT");
    viewer.Settings.From = Addr(2, 5020, 9999);
    viewer.Settings.From.Name = "Me";
    viewer.Settings.To = Addr(2, 5020, 52);
    viewer.Settings.To.Name = "Board";
    viewer.Settings.Attr = faCra;
    viewer.Addresses.AddAddress(Addr(2, 5020, 52));
    h_.Key(kAltA);
    Answer("Edit freq", {kbEnter});
    h_.AtIdle([&] { h_.Key(kbEsc); });
    manager_->ListDialog();
    ASSERT_EQ(manager_->Freqs().Count(), 1);
    const TFreq& f = *manager_->Freqs().At(0);
    EXPECT_EQ(f.FileName, "files");
    EXPECT_EQ(f.Line, -1);
    EXPECT_TRUE(f.ListName.empty());
    EXPECT_EQ(f.Desc, std::vector<std::string>{"Manual freq"});
    EXPECT_EQ(FormatAddress(f.From), "2:5020/9999");
    EXPECT_EQ(f.From.Name, "Me");
    EXPECT_EQ(f.To.Name, "Board");
    EXPECT_EQ(f.Attr, faCra);
    // A hand-made freq is never untagged from a viewer.
    EXPECT_FALSE(Untag("files", "LIST.TXT", -1));
}

TEST_F(FreqManagerTest, ListEditChangesTheFocusedFreqAndItIsFoundByItsNewName) {
    Tag(MakeFreq("A.ZIP", "LIST.TXT", 3));
    h_.Key(kbEnter);  // Edit is the default button
    h_.AtIdle([&] {
        EXPECT_TRUE(h_.Term().Contains("Edit freq"));
        h_.Key(kAltF);
        h_.Type("NEW.ZIP");
        h_.Key(kbEnter);
    });
    h_.AtIdle([&] { h_.Key(kbEsc); });
    manager_->ListDialog();
    EXPECT_EQ(Names(), std::vector<std::string>{"NEW.ZIP"});
    EXPECT_TRUE(Untag("NEW.ZIP", "LIST.TXT", 3));
}

TEST_F(FreqManagerTest, ManualFreqWithoutViewerUsesTheFreqSettings) {
    TFreqSettings s;
    s.Address = Addr(2, 5020, 100, 1);
    s.Attr = faPvt | faKs;
    UseSettings(s);
    Answer("Edit freq", {kbEnter});
    TEvent e = TEvent::Command(cmFreqManual);
    manager_->HandleEvent(e);
    ASSERT_EQ(manager_->Freqs().Count(), 1);
    const TFreq& f = *manager_->Freqs().At(0);
    EXPECT_EQ(FormatAddress(f.From), "2:5020/100.1");
    EXPECT_EQ(FormatAddress(f.To), "2:5020/100.1");
    EXPECT_EQ(f.From.Name, "Nivra/2 robot");
    EXPECT_EQ(f.To.Name, "SysOp");
    EXPECT_EQ(f.Attr, faPvt | faKs);
    // Cancel adds nothing.
    Answer("Edit freq", {kbEsc});
    manager_->ManualFreq();
    EXPECT_EQ(manager_->Freqs().Count(), 1);
}

TEST_F(FreqManagerTest, AHundredThousandFreqsScrollToTheEnd) {
    for (int i = 0; i < 100000; ++i) Tag(MakeFreq("F" + std::to_string(i) + ".ZIP", "BIG.TXT", i));
    ASSERT_EQ(manager_->Freqs().Count(), 100000);
    TFreqListViewer* list = nullptr;
    auto dialog = MakeFreqListDialog(*manager_, 23, &list);
    h_.Key(kbCtrlPgDn);
    h_.AtIdle([&] {
        EXPECT_EQ(list->Range, 100000);
        EXPECT_EQ(list->Focused, 99999);
        EXPECT_GT(list->TopItem, 99000);
        EXPECT_TRUE(h_.Term().Contains("F99999.ZIP")) << ScreenDump(h_.Term());
        h_.Keys({kbUp, kAltD});
    });
    h_.AtIdle([&] {
        EXPECT_EQ(list->Range, 99999);
        EXPECT_EQ(list->Focused, 99998);
        h_.Key(kbEsc);
    });
    TProgram::deskTop->ExecView(dialog.get());
    EXPECT_EQ(manager_->Freqs().Search(*MakeFreq("F99998.ZIP", "BIG.TXT", 99998)), -1);
    EXPECT_EQ(manager_->Freqs().Search(*MakeFreq("F99999.ZIP", "BIG.TXT", 99999)), 99998);
}

TEST(EditFreqDialog, OkTakesAddressesNameAndTheEighteenBitsKeepingTheRest) {
    DialogHarness h;
    TFreq freq("OLD.ZIP", "LIST.TXT", Addr(2, 5020, 1), Addr(2, 5020, 2), 4, {});
    freq.From.Name = "Me";
    freq.To.Name = "Board";
    freq.Attr = 0xFFFC0000u | faPvt;  // bits 18-31 and Pvt
    TEditFreqControls c;
    auto dialog = MakeEditFreqDialog(freq, nullptr, c);
    EXPECT_EQ(c.From->Text(), "2:5020/1");
    EXPECT_EQ(c.To->Text(), "2:5020/2");
    EXPECT_EQ(c.File->Text(), "OLD.ZIP");
    EXPECT_EQ(c.Attr->value, faPvt);
    ASSERT_EQ(c.Attr->Count(), 18);
    EXPECT_EQ(c.Attr->strings.front(), "Pvt");
    EXPECT_EQ(c.Attr->strings.back(), "Imm");
    c.To->SetText("2:450/7.1");
    c.From->SetText("not an address");
    c.File->SetText("NEW.ZIP $(rm -rf /)");
    c.Attr->value = faCra | faImm;
    TakeEditFreq(c, freq);
    EXPECT_EQ(FormatAddress(freq.To), "2:450/7.1");
    EXPECT_EQ(freq.To.Name, "Board");
    EXPECT_EQ(FormatAddress(freq.From), "2:5020/1");  // nothing scanned: kept
    EXPECT_EQ(freq.FileName, "NEW.ZIP $(rm -rf /)");
    EXPECT_EQ(freq.Attr, 0xFFFC0000u | faCra | faImm);
}

TEST(EditFreqDialog, TheAddressPickerStandsBesideToOnlyOverAList) {
    DialogHarness h;
    TFreq freq("A", "", Addr(2, 1, 1), Addr(2, 1, 2), -1, {});
    auto pickers = [&](TAddressList* list) {
        TEditFreqControls c;
        auto dialog = MakeEditFreqDialog(freq, list, c);
        int n = 0;
        for (const auto& v : dialog->Subviews()) n += dynamic_cast<TAddressHistory*>(v.get()) != nullptr;
        return n;
    };
    TAddressList empty, one;
    one.AddAddress(Addr(2, 5020, 52));
    EXPECT_EQ(pickers(nullptr), 0);
    EXPECT_EQ(pickers(&empty), 0);
    EXPECT_EQ(pickers(&one), 1);
    TEditFreqControls c;
    auto dialog = MakeEditFreqDialog(freq, nullptr, c);
    EXPECT_EQ(dialog->size, TPoint(45, 18));
    EXPECT_EQ(dialog->title, "Edit freq");
}

// Edit freq shows the name in its list's page and gives back the list's
// bytes: the same bytes when only the flags change, the typed name in the
// page when it is edited.
TEST(EditFreqDialog, TheNameIsShownAndKeptInItsListsPage) {
    DialogHarness h;
    TFreq koi("\xE9\xE7\xF2\xE1.ZIP", "RU.KOI", Addr(2, 5020, 1), Addr(2, 5020, 2), 4, {});  // "ИГРА.ZIP"
    koi.Page = TCodePage::Koi8r;
    TEditFreqControls c;
    auto dialog = MakeEditFreqDialog(koi, nullptr, c);
    EXPECT_EQ(c.File->Text(), "\x88\x83\x90\x80.ZIP");  // cp866 "ИГРА.ZIP" on screen
    c.Attr->value = faCra;
    TakeEditFreq(c, koi);
    EXPECT_EQ(koi.FileName, "\xE9\xE7\xF2\xE1.ZIP");
    c.File->SetText("\x88\x83\x90\x9B.ZIP");  // "ИГРЫ.ZIP" typed
    TakeEditFreq(c, koi);
    EXPECT_EQ(koi.FileName, "\xE9\xE7\xF2\xF9.ZIP");

    TFreq utf("CAF\xC3\x89.ZIP", "SE.TXT", Addr(2, 5020, 1), Addr(2, 5020, 2), 4, {});
    utf.Page = TCodePage::Utf8;
    TEditFreqControls u;
    auto second = MakeEditFreqDialog(utf, nullptr, u);
    EXPECT_EQ(u.File->Text(), "CAFE.ZIP");
    EXPECT_EQ(u.File->Wide(), (std::vector<std::pair<int, char32_t>>{{3, U'\u00c9'}}));
    u.Attr->value = faCra;
    TakeEditFreq(u, utf);
    EXPECT_EQ(utf.FileName, "CAF\xC3\x89.ZIP");
}

// A letter the list's page lacks (no KOI8-R \u00e9) cannot go into the
// request: the name stays, and the operator is told so.
TEST(EditFreqDialog, ANameThePageCannotHoldIsKeptAndTold) {
    DialogHarness h;
    TFreq koi("\xE9\xE7\xF2\xE1.ZIP", "RU.KOI", Addr(2, 5020, 1), Addr(2, 5020, 2), 4, {});
    koi.Page = TCodePage::Koi8r;
    bool told = false;
    h.AtIdle([&] {
        h.Key(GetAltCode('F'));
        h.Key(kbEnd);
        h.Term().PushWide(U'\u00e9');
        h.Key(kbEnter);
    });
    h.AtIdle([&] {
        told = h.Term().Contains("was not changed");
        h.Key(kbEnter);
    });
    EXPECT_EQ(RunEditFreqDialog(koi, nullptr), cmOK);
    EXPECT_TRUE(told);
    EXPECT_EQ(koi.FileName, "\xE9\xE7\xF2\xE1.ZIP");
    // A name the page holds is taken without a word.
    TEditFreqControls c;
    auto dialog = MakeEditFreqDialog(koi, nullptr, c);
    c.File->SetText("\x88\x83\x90\x9B.ZIP");
    EXPECT_TRUE(TakeEditFreq(c, koi));
    EXPECT_EQ(koi.FileName, "\xE9\xE7\xF2\xF9.ZIP");
}

}  // namespace
}  // namespace nivra::test

namespace nivra::test {
namespace {

// The collection's equality rule finds a tagged freq by its line; freqs
// typed by hand have none, so the same magic name asked of two systems
// is two requests. The same name of the same system again is refused.
TEST_F(FreqManagerTest, HandMadeFreqsOfOneNameToTwoSystemsAreBothKept) {
    TFreqSettings s;
    s.Address = Addr(2, 5020, 100);
    UseSettings(s);
    auto manual = [this](const char* to, bool fromList) {
        h_.AtIdle([this, to] {
            EXPECT_TRUE(h_.Term().Contains("Edit freq"));
            h_.Key(GetAltCode('T'));
            h_.Type(to);
            h_.Key(kbEnter);
        });
        if (!fromList) {
            manager_->ManualFreq();
            return;
        }
        h_.Key(kAltA);
        h_.AtIdle([this] { h_.Key(kbEsc); });
        manager_->ListDialog();
    };
    manual("2:5020/1", false);
    manual("2:5020/2", false);
    manual("2:5020/3", true);
    manual("2:5020/1", true);  // asked of 2:5020/1 already
    ASSERT_EQ(manager_->Freqs().Count(), 3);
    const char* const expected[] = {"2:5020/1", "2:5020/2", "2:5020/3"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(manager_->Freqs().At(i)->FileName, "files");
        EXPECT_EQ(FormatAddress(manager_->Freqs().At(i)->To), expected[i]);
    }
    // Joining rebuilds the collection: all three are written.
    s.JoinFreqs = true;
    UseSettings(s);
    EXPECT_TRUE(manager_->CreateFreqs());
    EXPECT_EQ(written_, (std::vector<std::string>{"files", "files", "files"}));
}

}  // namespace
}  // namespace nivra::test

namespace nivra::test {
namespace {

// The File field holds 72 characters; a board's name may be longer. Ok
// after changing only the flags must not cut the name the request is for.
TEST(EditFreqDialog, ANameLongerThanTheFieldSurvivesAnEditOfTheFlags) {
    DialogHarness h;
    const std::string name = std::string(90, 'L') + ".ZIP";
    TFreq freq(name, "LIST.TXT", Addr(2, 5020, 1), Addr(2, 5020, 2), 4, {});
    TEditFreqControls c;
    auto dialog = MakeEditFreqDialog(freq, nullptr, c);
    c.Attr->value = faCra;
    TakeEditFreq(c, freq);
    EXPECT_EQ(freq.FileName, name);
    EXPECT_EQ(freq.Attr & faCra, faCra);
    // A name typed anew is taken as typed.
    c.File->SetText("SHORT.ZIP");
    TakeEditFreq(c, freq);
    EXPECT_EQ(freq.FileName, "SHORT.ZIP");
}

}  // namespace
}  // namespace nivra::test

namespace nivra::test {
namespace {

// With a nodelist, the freq list names the focused freq's board and Edit
// freq the board of the address in its To line; without one both are as
// they were.
class FreqDialogsWithNodelist : public FreqManagerTest {
protected:
    void SetUp() override {
        FreqManagerTest::SetUp();
        ASSERT_TRUE(lists_.Write("NODELIST.001",
                                 "Zone,2,Europe,Europe,Z,-Unpublished-,300,CM\r\n"
                                 "Host,5020,Moscow,Moscow,H,7-095-0,9600,CM,XA\r\n"
                                 ",52,Fifty_Two,Moscow,Anna,7-095-1,9600,CM,XA\r\n"
                                 "Hold,53,Held_Board,Tula,Boris,7-095-2,9600,XA\r\n"));
        ::setenv("XDG_STATE_HOME", state_.Path().c_str(), 1);
        TNodelistSettings s;
        s.Nodelist = lists_.File("NODELIST.001");
        InstallNodelist(s);
        ASSERT_TRUE(ProgramNodelist().WaitReady(5000));
    }
    void TearDown() override {
        InstallNodelist({});
        ::unsetenv("XDG_STATE_HOME");
        FreqManagerTest::TearDown();
    }
    TempDir lists_, state_;
};

TEST_F(FreqDialogsWithNodelist, TheFocusedFreqsBoardAndTheEditedAddress) {
    Tag(MakeFreq("A.ZIP", "LIST.TXT", 0));
    Tag(MakeFreq("B.ZIP", "LIST.TXT", 1, Addr(2, 5020, 53)));
    h_.AtIdle([&] {
        EXPECT_TRUE(h_.Term().Contains("Fifty Two, Moscow, Anna")) << ScreenDump(h_.Term());
        h_.Key(kbDown);
    });
    h_.AtIdle([&] {
        EXPECT_TRUE(h_.Term().Contains("Hold: Held Board, Tula, Boris")) << ScreenDump(h_.Term());
        h_.Key(kbEsc);
    });
    manager_->ListDialog();

    TFreq freq("C.ZIP", "", Addr(2, 5020, 1), Addr(2, 5020, 52), -1, {});
    TEditFreqControls c;
    auto dialog = MakeEditFreqDialog(freq, nullptr, c);
    h_.AtIdle([&] {
        EXPECT_TRUE(h_.Term().Contains("Fifty Two, Moscow, Anna")) << ScreenDump(h_.Term());
        h_.Key(kbEsc);
    });
    TProgram::deskTop->ExecView(dialog.get());
}

}  // namespace
}  // namespace nivra::test
