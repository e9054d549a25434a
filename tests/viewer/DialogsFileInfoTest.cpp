// "Filelist info": the lines with their rows (board address, AKA lines,
// totals) and the dialog as it shows on screen.

#include <gtest/gtest.h>

#include <climits>

#include "DialogsHarness.h"
#include "ftn/AddressList.h"
#include "support/GoldenScreen.h"
#include "tui/stddlg/Dialog.h"
#include "tui/views/Desktop.h"
#include "viewer/FileInfo.h"

namespace nivra {
namespace {

// Checks the file information dialog at two levels: the list of text lines with their row numbers,
// and the drawn screen. The helpers build a data record around an address list and turn the lines
// into strings that hold both row and text, so one comparison covers position and content. The
// same record then goes to the dialog, where "~" pairs turn into highlighting and the row numbers
// are rows inside the frame. The record keeps only a pointer to the address list, so the list must
// outlive it.
FtnAddress Node(int16_t node) {
    FtnAddress a;
    a.Zone = 2;
    a.Net = 5020;
    a.Node = node;
    return a;
}

// Lines above the given row are left out, which lets a test look at the address block without
// repeating the totals.
std::vector<std::string> Rows(const TFileInfoData& d, int from) {
    std::vector<std::string> out;
    for (const TFileInfoLine& l : FileInfoLines(d))
        if (l.Row >= from) out.push_back(std::to_string(l.Row) + "|" + l.Text);
    return out;
}

TFileInfoData Data(const TAddressList* list, int16_t to) {
    TFileInfoData d;
    d.ListName = "BBS.LST";
    d.Addresses = list;
    d.To = Node(to);
    d.From = Node(77);
    // Only From gets a point, so it prints as 2:5020/77.1 while the other addresses have no
    // suffix.
    d.From.Point = 1;
    return d;
}

TEST(FileInfoTest, AddressLines) {
    // The rules behind the rows: To always stands on row 9 and is left out of the AKA lines
    // wherever it is in the list. The others follow in list order, three to a row, and From takes
    // the next free row. Thirteen AKAs need five rows, 10 to 14, which puts From on 15.
    const struct {
        const char* name;
        std::vector<int16_t> entries;
        int16_t to;
        std::vector<std::string> rows;
    } cases[] = {
        {"two board addresses, To the first",
         {1, 2},
         1,
         {"9|BBS address:  ~2:5020/1~", "10|        AKA:  ~2:5020/2~", "11|From address: ~2:5020/77.1~"}},
        {"To not in the list",
         {1, 2},
         9,
         {"9|BBS address:  ~2:5020/9~", "10|        AKA:  ~2:5020/1~ ~2:5020/2~",
          "11|From address: ~2:5020/77.1~"}},
        {"only To", {5}, 5, {"9|BBS address:  ~2:5020/5~", "10|From address: ~2:5020/77.1~"}},
        {"no addresses",
         {},
         9,
         {"9|BBS address not found! Use address ~2:5020/9~", "10|From address: ~2:5020/77.1~"}},
        {"thirteen AKAs around To",
         {1, 2, 3, 4, 5, 6, 100, 7, 8, 9, 10, 11, 12, 13},
         100,
         {"9|BBS address:  ~2:5020/100~", "10|        AKA:  ~2:5020/1~ ~2:5020/2~ ~2:5020/3~",
          "11|        AKA:  ~2:5020/4~ ~2:5020/5~ ~2:5020/6~",
          "12|        AKA:  ~2:5020/7~ ~2:5020/8~ ~2:5020/9~",
          "13|        AKA:  ~2:5020/10~ ~2:5020/11~ ~2:5020/12~", "14|        AKA:  ~2:5020/13~",
          "15|From address: ~2:5020/77.1~"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TAddressList list;
        for (int16_t n : c.entries) list.AddAddress(Node(n));
        EXPECT_EQ(Rows(Data(&list, c.to), 9), c.rows);
    }
}

TEST(FileInfoTest, ManyAkasAreCutAboveTheFromLine) {
    TAddressList list;
    for (int16_t n = 1; n <= 40; ++n) list.AddAddress(Node(n));
    // 39 AKAs would need 13 rows, but only rows 10 to 15 are available. They hold 18 addresses,
    // nodes 2 to 19, so row 15 starts with node 17 and ends in "..." to show that more were cut.
    const std::vector<std::string> rows = Rows(Data(&list, 1), 15);
    EXPECT_EQ(rows, (std::vector<std::string>{"15|        AKA:  ~2:5020/17~ ~2:5020/18~ ~2:5020/19~ ...",
                                              "16|From address: ~2:5020/77.1~"}));
}

TEST(FileInfoTest, ManyAkasMakeTheDialogTallerUpToTheDesktop) {
    // The harness comes first because the dialog takes its height from the desktop.
    test::DialogHarness h;
    TAddressList list;
    for (int16_t n = 1; n <= 40; ++n) list.AddAddress(Node(n));
    auto dialog = CreateFileInfoDialog(Data(&list, 1));
    // 23 desktop rows: nine AKA lines (10..18), From on 19, Close on 20..21.
    EXPECT_EQ(dialog->size, (TPoint{60, 23}));
    // Gives the first screen row with the text, or -1. The checks below compare rows with each
    // other, so they do not depend on where the dialog is placed.
    auto rowOf = [&](const std::string& text) {
        const std::vector<std::string> screen = h.Term().ScreenText();
        for (std::size_t y = 0; y < screen.size(); ++y)
            if (screen[y].find(text) != std::string::npos) return static_cast<int>(y);
        return -1;
    };
    h.AtIdle([&] {
        const int from = rowOf("From address: 2:5020/77.1");
        // Guards the two relative checks, which mean nothing if the From line was not found and
        // the row is -1.
        EXPECT_GT(from, 0);
        EXPECT_EQ(rowOf("Close"), from + 1);
        // Nine AKA rows of three hold nodes 2 to 28, so node 28 is the last one before the dots.
        EXPECT_EQ(rowOf("2:5020/28 ..."), from - 1);
        h.Key(kbEnter);
    });
    // Enter presses Close, which ends the dialog with cmCancel, as there is nothing to confirm.
    EXPECT_EQ(TProgram::deskTop->ExecView(dialog.get()), cmCancel);
}

TEST(FileInfoTest, CountsAreKilobytesWithTheRemainderDropped) {
    // The address list may be null here; the address lines are dropped before the comparison.
    TFileInfoData d = Data(nullptr, 1);
    // 150000 / 1024 is 146.48, shown as 146.
    d.ListSize = 150000;
    d.Range = 40000;
    // The extra 1023 bytes are one short of another KByte, so the total must stay at 5 * 1024 *
    // 1024 = 5242880. The int64_t keeps the multiplication itself from overflowing.
    d.TotalBytes = int64_t{5} * 1024 * 1024 * 1024 + 1023;  // more than 32 bits hold
    d.TotalFiles = 123456;
    // One byte short of 2 KBytes, so it shows 1.
    d.TaggedBytes = 2047;
    d.TaggedCount = 2;
    d.AreaCount = 3;
    const std::vector<std::string> expected = {
        "2|File name: ~BBS.LST",
        "3|Size: ~146~ KBytes, Lines: ~40000~",
        "4|Code page: ~866~ (CODEPAGE)",
        "5|Total ~5242880~ KBytes in ~123456~ files",
        "6|Selected ~1~ KBytes in ~2~ files",
        "7|Found ~3~ fileareas",
    };
    std::vector<std::string> rows = Rows(d, 0);
    // Keeps the six fixed lines, rows 2 to 7, and drops the address block.
    rows.resize(6);
    EXPECT_EQ(rows, expected);

    // A board of DVD images: more KBytes than 32 bits count.
    d.TotalBytes = int64_t{3} << 40;
    // 3 * 2^40 bytes are 3 * 2^30 = 3221225472 KBytes, which is above the signed 32-bit limit of
    // 2147483647, so the count must stay in 64 bits after the division too.
    rows = Rows(d, 0);
    EXPECT_EQ(rows[3], "5|Total ~3221225472~ KBytes in ~123456~ files");
}

TEST(FileInfoTest, GoldenScreen) {
    test::DialogHarness h;
    TAddressList list;
    list.AddAddress(Node(1));
    list.AddAddress(Node(2));
    // The tagged counts are left unset and must show as zero.
    TFileInfoData d = Data(&list, 1);
    d.ListSize = 4096;
    d.Range = 12;
    d.TotalBytes = 10240;
    d.TotalFiles = 4;
    d.AreaCount = 2;
    auto dialog = CreateFileInfoDialog(d);
    h.AtIdle([&] {
        EXPECT_TRUE(test::ScreenMatches(h.Term(),
                                        {
                                            "╔═[■]═════════════════ Filelist info ══════════════════════╗",
                                            "║                                                          ║",
                                            "║    File name: BBS.LST                                    ║",
                                            "║    Size: 4 KBytes, Lines: 12                             ║",
                                            "║    Code page: 866 (CODEPAGE)                             ║",
                                            "║    Total 10 KBytes in 4 files                            ║",
                                            "║    Selected 0 KBytes in 0 files                          ║",
                                            "║    Found 2 fileareas                                     ║",
                                            "║                                                          ║",
                                            "║    BBS address:  2:5020/1                                ║",
                                            "║            AKA:  2:5020/2                                ║",
                                            "║    From address: 2:5020/77.1                             ║",
                                            "║                                                          ║",
                                            "║                                                          ║",
                                            "║                                                          ║",
                                            "║                                                          ║",
                                            "║                                                          ║",
                                            "║                          Close       ▄                   ║",
                                            "║                    ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀                   ║",
                                            "╚══════════════════════════════════════════════════════════╝",
                                        },
                                        10, 2));
        // The "~" runs are highlighted: the name, not its caption.
        EXPECT_NE(h.Term().Attr(15, 4), h.Term().Attr(26, 4));
        // With the frame at column 10, row 2, column 26 of row 4 is the "B" of BBS.LST and column
        // 15 is the "F" of its caption. Column 29 of row 12 is the first digit of the AKA address,
        // which must have the same highlight as the name.
        EXPECT_EQ(h.Term().Attr(26, 4), h.Term().Attr(29, 12));
        h.Key(kbEnter);
    });
    EXPECT_EQ(TProgram::deskTop->ExecView(dialog.get()), cmCancel);
}

}  // namespace
}  // namespace nivra
