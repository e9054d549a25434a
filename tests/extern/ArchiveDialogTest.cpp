// The member dialog on a headless screen: its place, the members sorted
// and coloured by HIGHLIGHT, long names shortened on screen only, the
// information line, and the choice it returns.

#include <gtest/gtest.h>

#include "archive/ArchiveList.h"
#include "archive/ArchiveReaders.h"
#include "config/Config.h"
#include "config/HelpContexts.h"
#include "extern/ArchiveDialog.h"
#include "tui/ControlsFixture.h"
#include "tui/core/Commands.h"
#include "tui/core/Keys.h"
#include "tui/views/Desktop.h"

namespace nivra::test {
namespace {

class ArchiveDialogTest : public ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        LoadConfigText("[INTERFACE]\nHIGHLIGHT 14 *.ZIP\nHIGHLIGHT 10 LIST*\n");
        const char* names[] = {"readme", "Inner.zip", "list.txt", kLong, "LIST.TXT"};
        for (const char* n : names) {
            TArchiveMember e;
            e.name = n;
            e.size = 1234;
            e.time = 0x5A2D3000;  // 13-01-2025 06:00
            members.push_back(e);
        }
        PrepareMembers(members);
    }
    void TearDown() override {
        LoadConfigText("");
        ControlsFixture::TearDown();
    }
    static constexpr const char* kLong = "nevernever-febbs-2-200-509-and-a-much-longer-tail.txt";
    std::vector<TArchiveMember> members;
};

TEST_F(ArchiveDialogTest, MembersSortedColouredAndShortenedOnScreenOnly) {
    TArchiveDialog d("/lists/BBS.ZIP", members, "");
    EXPECT_EQ(d.helpCtx, hcArchiveDialog);  // F1 opens the chooser's topic
    std::vector<std::string> rows;
    std::vector<uint8_t> fg;
    std::string info;
    term->SetEmptyQueueHook([&] {
        if (!rows.empty()) return;
        // 60 x 17 centred on the 80 x 24 desktop: screen (10, 4); the list
        // at (2, 2) of the dialog, its text one column in.
        for (int y = 0; y < 6; ++y) {
            rows.push_back(term->Text(13, 6 + y, 41));
            fg.push_back(term->Attr(14, 6 + y) & 0x0F);
        }
        info = term->Text(13, 19, 54);
    });
    EXPECT_EQ(cmCancel, TProgram::deskTop->ExecView(&d));
    EXPECT_NE(std::string::npos, term->RowText(4).find("/lists/BBS.ZIP"));
    EXPECT_EQ((std::vector<std::string>{
                  "Inner.zip                                ", "LIST.TXT                                 ",
                  "list.txt                                 ", "nevernever-febbs-2-200-509-and-a-much-lon",
                  "readme                                   ", "                                         "}),
              rows);
    EXPECT_EQ(14, fg[0]);
    EXPECT_EQ(10, fg[1]);
    EXPECT_EQ(10, fg[2]);
    EXPECT_EQ(kPlainMemberColor & 0x0F, fg[4]);
    EXPECT_EQ("Inner.zip        1234  13-01-2025 06:00", info.substr(0, 39));
    // The entries themselves keep the whole name.
    EXPECT_EQ(kLong, d.List().Entries()[3].name);
}

TEST_F(ArchiveDialogTest, OkTakesTheFocusedMemberAndTheFocusIsKept) {
    TArchiveDialog d("BBS.ZIP", members, "list.txt");
    Keys({kbDown, kbEnter});
    EXPECT_EQ(cmOK, TProgram::deskTop->ExecView(&d));
    EXPECT_EQ(kLong, d.Focused().name);

    TArchiveDialog typed("BBS.ZIP", members, "");
    Type("re");
    Keys({kbEnter});
    EXPECT_EQ(cmOK, TProgram::deskTop->ExecView(&typed));
    EXPECT_EQ("readme", typed.Focused().name);

    TArchiveDialog empty("EMPTY.ZIP", {}, "");
    Keys({kbEnter});
    EXPECT_EQ(cmOK, TProgram::deskTop->ExecView(&empty));
    EXPECT_EQ("", empty.Focused().name);
}

TEST(ArchiveDialogText, LongNamesShowTheirEndAndUtf8IsShownInCp866) {
    TArchiveMember e;
    e.name = "a-very-long-member-name-that-goes-on-and-on-until-list.txt";
    EXPECT_EQ("~on-and-on-until-list.txt", TMemberInfo::Describe(e, 25));
    e.name = "\xD0\xA4\xD0\xB0\xD0\xB9\xD0\xBB.txt";  // "Файл" in UTF-8
    EXPECT_EQ("\x94\xA0\xA9\xAB.txt", TMemberInfo::Describe(e, 40));
    e.name = "\x94\xA0\xA9\xAB.txt";  // already code page 866: as it is
    EXPECT_EQ(e.name, ShownName(e.name));
    // "список" in cp866 is well-formed UTF-8 by chance: still cp866.
    e.name = "\xE1\xAF\xA8\xE1\xAE\xAA.txt";
    EXPECT_EQ(e.name, ShownName(e.name));
    EXPECT_TRUE(ShownNameCells(e.name).wide.empty());
    // Letters cp866 lacks: a stand-in in the text (once dropped), the
    // letter itself beside it in the list.
    e.name = "Caf\xC3\xA9.lst";
    EXPECT_EQ("Cafe.lst", TMemberInfo::Describe(e, 40));
    // The information line shows the letter too, also where a long name
    // shows only its end.
    EXPECT_EQ(TMemberInfo::DescribeCells(e, 40).wide,
              (std::vector<std::pair<int, char32_t>>{{3, U'\u00e9'}}));
    TArchiveMember longer;
    longer.name = "a-long-member-name-Caf\xC3\xA9.lst";
    EXPECT_EQ(TMemberInfo::DescribeCells(longer, 10).cells, "~-Cafe.lst");
    EXPECT_EQ(TMemberInfo::DescribeCells(longer, 10).wide,
              (std::vector<std::pair<int, char32_t>>{{5, U'\u00e9'}}));
    TMemberList list(TRect(0, 0, 20, 5), nullptr);
    list.NewEntries({MemberEntry(e)});
    EXPECT_EQ(list.GetText(0, 255), "Cafe.lst");
    EXPECT_EQ(list.GetWide(0), (std::vector<std::pair<int, char32_t>>{{3, U'\u00e9'}}));
}

}  // namespace
}  // namespace nivra::test
