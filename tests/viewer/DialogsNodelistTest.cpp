// The nodelist where the operator meets an address: the To dialog as he
// types, the entry in Filelist info, and the question before freqs go to
// a board that would not answer them. Without a nodelist nothing shows.

#include <gtest/gtest.h>
#include <stdlib.h>

#include "DialogsHarness.h"
#include "ftn/AddressList.h"
#include "nodelist/NodelistSettings.h"
#include "support/TempDir.h"
#include "tui/stddlg/Dialog.h"
#include "viewer/FileInfo.h"
#include "viewer/NodeInfo.h"
#include "viewer/ViewerSettings.h"

namespace nivra {
namespace {

// Runs the To dialog, the Filelist info dialog and the freq question against a five-record
// nodelist written to a temp directory. SetUp installs it as the program's nodelist and TearDown
// takes it out, so the installed nodelist is state shared by the whole process. A test queues its
// AtIdle steps first and then makes the call that blocks; the steps run inside that call, one for
// each time the keys run dry, and queue the keys that carry the dialog on.
FtnAddress Addr(int16_t zone, int16_t net, int16_t node) {
    FtnAddress a;
    a.Zone = zone, a.Net = net, a.Node = node;
    return a;
}

class NodelistDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        // The Zone and Host lines give the nodes below them zone 2 and net 5020, so the line for
        // 42 is 2:5020/42. Node 42 is up and has XA, 43 has XA but is Down, and 44 is up without
        // an X flag: one board for each outcome.
        ASSERT_TRUE(dir_.Write("NODELIST.001",
                               "Zone,2,Europe,Europe,Zone_Sysop,-Unpublished-,300,CM\r\n"
                               "Host,5020,Moscow,Moscow,Host_Sysop,7-095-0,9600,CM,XA\r\n"
                               ",42,Happy_Board,Moscow,Ivan_Ivanov,7-095-1,9600,CM,XA,IBN\r\n"
                               "Down,43,Gone_Board,Tver,Petr_Petrov,7-095-2,9600,CM,XA\r\n"
                               ",44,Mail_Only,Moscow,Olga,7-095-3,9600,CM,MO\r\n"));
        ::setenv("XDG_STATE_HOME", state_.Path().c_str(), 1);
        // Comes after the file is written and XDG_STATE_HOME is redirected, since the install must
        // find both in place.
        Use(true);
    }
    void TearDown() override {
        // The installed nodelist outlives the fixture, while its directory goes away with dir_.
        InstallNodelist({});
        ::unsetenv("XDG_STATE_HOME");
    }
    void Use(bool on, bool ask = true) {
        TNodelistSettings s;
        if (on) s.Nodelist = dir_.Path();
        s.AskBeforeCreate = ask;
        InstallNodelist(s);
        // The wait must succeed only when a nodelist was asked for. A failure here returns from
        // Use alone, not from a test body that called it.
        ASSERT_TRUE(ProgramNodelist().WaitReady(5000) || !on);
    }
    bool RunTo(FtnAddress& target) {
        int32_t index = -1;
        return RunAddressDialog("Set address To:", "~T~o:", target, TAddressKind::To, &list_, index);
    }

    test::TempDir dir_, state_;
    test::DialogHarness h_;
    TAddressList list_;
};

TEST_F(NodelistDialogs, TheToDialogNamesTheBoardAsItIsTyped) {
    FtnAddress target = Addr(2, 5020, 42);
    h_.AtIdle([&] {
        EXPECT_TRUE(h_.Term().Contains("Happy Board, Moscow, Ivan Ivanov")) << h_.Term().RowText(8);
        // Ctrl+Y empties the line, so the next address replaces the old one instead of joining it.
        h_.Key(kbCtrlY);
        h_.Type("2:5020/43");
    });
    h_.AtIdle([&] {
        EXPECT_TRUE(h_.Term().Contains("Down: Gone Board, Tver, Petr Petrov"));
        h_.Key(kbCtrlY);
        h_.Type("2:5020/777");
    });
    h_.AtIdle([&] {
        EXPECT_TRUE(h_.Term().Contains("not in the nodelist"));
        // An address the nodelist lacks is still accepted: the summary informs and does not
        // restrict, so target becomes 2:5020/777.
        h_.Key(kbEnter);
    });
    ASSERT_TRUE(RunTo(target));
    EXPECT_EQ(FormatAddress(target), "2:5020/777");
}

// The pick list names each board; choosing one takes its address alone,
// so the sysop name the record carries is kept.
TEST_F(NodelistDialogs, ThePickListNamesTheBoardsAndTakesTheAddressAlone) {
    list_.AddAddress(Addr(2, 5020, 42));
    list_.AddAddress(Addr(2, 5020, 43));
    FtnAddress target = Addr(2, 5020, 42);
    target.Name = "Keeper";
    h_.Keys({kbDown});
    h_.AtIdle([&] {
        EXPECT_TRUE(h_.Term().Contains("2:5020/43  Down: Gone Board, Tver, Petr Petrov"));
        // Down moves from 42 to 43 and this Enter only closes the list; the dialog itself still
        // waits, which is why another step presses Enter again.
        h_.Keys({kbDown, kbEnter});
    });
    h_.AtIdle([&] {
        EXPECT_TRUE(h_.Term().Contains("Down: Gone Board"));
        h_.Key(kbEnter);
    });
    ASSERT_TRUE(RunTo(target));
    EXPECT_EQ(FormatAddress(target), "2:5020/43");
    EXPECT_EQ(target.Name, "Keeper");
}

TEST_F(NodelistDialogs, WithoutANodelistTheToDialogIsAsBefore) {
    // Replaces the nodelist SetUp installed. Node 43 is Down in that file, yet its freqs pass
    // below because there is nothing left to ask.
    Use(false);
    auto d = CreateAddressDialog("Set address To:", "~T~o:", TAddressKind::To, &list_);
    EXPECT_EQ(d->size.x, 40);
    EXPECT_EQ(d->size.y, 9);
    EXPECT_TRUE(NodeEntryLines(Addr(2, 5020, 42)).empty());
    EXPECT_EQ(NodeSummaryLine(Addr(2, 5020, 42)), "");
    EXPECT_TRUE(NodelistAllowsFreqs(Addr(2, 5020, 43), 1));
}

TEST_F(NodelistDialogs, FilelistInfoShowsTheWholeEntryWithFlagsInWords) {
    TFileInfoData data;
    data.ListName = "BBSFILES.TXT";
    data.To = Addr(2, 5020, 43);
    data.NodeLines = NodeEntryLines(data.To);
    ASSERT_GE(data.NodeLines.size(), 6u);
    EXPECT_EQ(data.NodeLines[0], "2:5020/43  Gone Board");
    h_.AtIdle([&] {
        EXPECT_TRUE(h_.Term().Contains("Status: Down (not operational)"));
        EXPECT_TRUE(h_.Term().Contains("File requests: no, Down (not operational)"));
        EXPECT_TRUE(h_.Term().Contains("CM: accepts mail 24 hours a day"));
        EXPECT_TRUE(h_.Term().Contains("From address:"));
        h_.Key(kbEnter);
    });
    auto d = CreateFileInfoDialog(data);
    ExecInDesktop(d.get());
}

// Enter keeps the freqs of a board the nodelist calls unreachable pending;
// No creates them anyway; a reachable board and NODELISTCHECK NO ask nothing.
TEST_F(NodelistDialogs, TheQuestionBeforeFreqsGoToAnUnreachableBoard) {
    h_.AtIdle([&] {
        EXPECT_TRUE(h_.Term().Contains("The nodelist on 2:5020/44 Mail Only:"));
        EXPECT_TRUE(h_.Term().Contains("no file-request flag (XA..XX)."));
        EXPECT_TRUE(h_.Term().Contains("Keep its 3 freqs pending"));
        h_.Key(kbEnter);
    });
    EXPECT_FALSE(NodelistAllowsFreqs(Addr(2, 5020, 44), 3));
    h_.AtIdle([&] {
        EXPECT_TRUE(h_.Term().Contains("not listed."));
        h_.Type("n");
    });
    EXPECT_TRUE(NodelistAllowsFreqs(Addr(2, 5020, 999), 1));
    // No step is queued for this call or the last one: 42 is up with XA, and for 43
    // AskBeforeCreate is off.
    EXPECT_TRUE(NodelistAllowsFreqs(Addr(2, 5020, 42), 1));
    Use(true, false);
    EXPECT_TRUE(NodelistAllowsFreqs(Addr(2, 5020, 43), 1));
}

}  // namespace
}  // namespace nivra
