// The To and From address dialogs driven by keys: typing an address,
// picking one from the list's pick list, Del in the pick list, cancelling.

#include <gtest/gtest.h>

#include "DialogsHarness.h"
#include "ftn/AddressList.h"
#include "tui/controls/History.h"
#include "tui/controls/HistoryList.h"
#include "tui/stddlg/Dialog.h"
#include "viewer/AddressHistory.h"
#include "viewer/ViewerSettings.h"

namespace nivra {
namespace {

// Runs the address dialog against a small address list and checks what comes back through its
// in-out arguments: the target, the list and the remembered index. The fixture starts each test
// with two entries and a target equal to the first, and RunTo passes them to the dialog. Input is
// queued beforehand, because the call returns only once the dialog is closed. The list can change
// even when the dialog is cancelled, while the target changes only on acceptance.
FtnAddress Addr(int16_t zone, int16_t net, int16_t node, std::string name = {}) {
    FtnAddress a;
    a.Zone = zone;
    a.Net = net;
    a.Node = node;
    a.Name = std::move(name);
    return a;
}

class AddressDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The input history is global and would otherwise carry entries from one test into the
        // next.
        ClearHistory();
        list_.AddAddress(Addr(2, 450, 1));
        list_.AddAddress(Addr(2, 450, 2));
        // The list entries have no name, so a surviving "Keeper" proves that accepting an address
        // replaces the numbers and leaves the name alone.
        target_ = Addr(2, 450, 1, "Keeper");
    }

    bool RunTo() {
        return RunAddressDialog("Set address To:", "~T~o:", target_, TAddressKind::To, &list_, index_);
    }

    std::string Entries() const {
        std::string s;
        for (int i = 0; i < list_.Count(); ++i) s += (i ? " " : "") + FormatAddress(list_.At(i));
        return s;
    }

    test::DialogHarness h_;
    TAddressList list_;
    FtnAddress target_;
    int32_t index_ = -1;
};

TEST_F(AddressDialogTest, TypedAddressBecomesTheTargetAndJoinsTheList) {
    h_.AtIdle([&] {
        EXPECT_TRUE(h_.Term().Contains("Set address To:"));
        EXPECT_TRUE(h_.Term().Contains("2:450/1"));
        // The line opens filled with 2:450/1, and the typed text replaces it instead of being
        // added to it.
        h_.Type("2:5020/9");
        h_.Key(kbEnter);
    });
    ASSERT_TRUE(RunTo());
    EXPECT_EQ(FormatAddress(target_), "2:5020/9");
    EXPECT_EQ(target_.Name, "Keeper");
    EXPECT_EQ(Entries(), "2:450/1 2:450/2 2:5020/9");
    // The new address went to the end of the list, and the index follows it there.
    EXPECT_EQ(index_, 2);
}

TEST_F(AddressDialogTest, PickFromTheListOpensOnTheSecondEntry) {
    // Down opens the pick list with the second entry already focused, the first Enter takes it and
    // the second accepts the dialog.
    h_.Keys({kbDown, kbEnter, kbEnter});
    ASSERT_TRUE(RunTo());
    EXPECT_EQ(FormatAddress(target_), "2:450/2");
    EXPECT_EQ(target_.Name, "Keeper");
    EXPECT_EQ(index_, 1);
    EXPECT_EQ(list_.Count(), 2);
}

TEST_F(AddressDialogTest, DelInThePickListRemovesTheEntry) {
    h_.Keys({kbDown, kbDel});
    h_.AtIdle([&] {
        EXPECT_FALSE(h_.Term().Contains("2:450/2"));
        // The first Esc closes the pick list and the second cancels the dialog. The deletion stays
        // in the list all the same.
        h_.Keys({kbEsc, kbEsc});
    });
    EXPECT_FALSE(RunTo());
    EXPECT_EQ(Entries(), "2:450/1");
    EXPECT_EQ(FormatAddress(target_), "2:450/1");
}

TEST_F(AddressDialogTest, TargetOutsideTheListOpensOnTheRememberedEntry) {
    // 0:0/0 matches no entry, so the remembered index decides what the line shows, and 7 is out of
    // range for two entries.
    target_ = Addr(0, 0, 0, "SysOp");
    index_ = 7;  // beyond the list: back to the first entry
    h_.AtIdle([&] {
        EXPECT_TRUE(h_.Term().Contains("2:450/1"));
        h_.Key(kbEnter);
    });
    ASSERT_TRUE(RunTo());
    EXPECT_EQ(FormatAddress(target_), "2:450/1");
    EXPECT_EQ(target_.Name, "SysOp");  // the entry has no name
    EXPECT_EQ(index_, 0);
}

TEST_F(AddressDialogTest, TextWithoutAddressKeepsRecordAndList) {
    h_.Type("nowhere");
    h_.Key(kbEnter);
    // The dialog still counts as accepted; text without an address merely leaves the target and
    // the list as they were.
    ASSERT_TRUE(RunTo());
    EXPECT_EQ(FormatAddress(target_), "2:450/1");
    EXPECT_EQ(list_.Count(), 2);
}

// With every entry deleted there is nothing to choose: Enter closes the
// pick list and the typed text stays in the line.
TEST_F(AddressDialogTest, EnterOnAnEmptyPickListKeepsTheTypedText) {
    h_.Type("2:5020/9");
    h_.Keys({kbDown, kbDel, kbDel, kbDel});
    h_.AtIdle([&] {
        // The prefix covers both original entries but not the typed 2:5020/9, which may still be
        // visible in the line.
        EXPECT_FALSE(h_.Term().Contains("2:450/"));
        h_.Keys({kbEnter, kbEnter});
    });
    ASSERT_TRUE(RunTo());
    EXPECT_EQ(FormatAddress(target_), "2:5020/9");
}

TEST_F(AddressDialogTest, LeavingTheLineRecordsTheTypedAddress) {
    // The address is taken out of the surrounding text, and Tab alone is enough to record it,
    // before Esc cancels.
    h_.Type("AKA 2:450/5");
    h_.Keys({kbTab, kbEsc});
    EXPECT_FALSE(RunTo());
    EXPECT_EQ(Entries(), "2:450/1 2:450/2 2:450/5");
    EXPECT_EQ(FormatAddress(target_), "2:450/1");  // cancelled
}

TEST_F(AddressDialogTest, PickButtonOnlyForToWithAddresses) {
    // Counts the direct subviews that satisfy the predicate.
    auto count = [](TDialog& d, auto pred) {
        int n = 0;
        for (const auto& v : d.Subviews()) n += pred(v.get()) ? 1 : 0;
        return n;
    };
    auto isPick = [](TView* v) { return dynamic_cast<TAddressHistory*>(v) != nullptr; };
    auto isHistory = [](TView* v) { return dynamic_cast<THistory*>(v) != nullptr; };
    TAddressList empty;
    auto withList = CreateAddressDialog("T", "~T~o:", TAddressKind::To, &list_);
    auto withoutList = CreateAddressDialog("T", "~T~o:", TAddressKind::To, &empty);
    auto from = CreateAddressDialog("F", "~F~rom:", TAddressKind::From, &list_);
    EXPECT_EQ(count(*withList, isPick), 1);
    EXPECT_EQ(count(*withoutList, isHistory), 0);
    EXPECT_EQ(count(*from, isPick), 0);
    EXPECT_EQ(count(*from, isHistory), 1);
    EXPECT_EQ(withList->size, (TPoint{40, 9}));
}

TEST_F(AddressDialogTest, LabelShowsItsWholeTextLeftOfTheInput) {
    const std::pair<const char*, const char*> cases[] = {{"~T~o:", "To:"}, {"~F~rom:", "From:"}};
    for (const auto& [label, shown] : cases) {
        SCOPED_TRACE(label);
        FtnAddress target = Addr(2, 450, 1);
        bool seen = false;
        // The text is copied into a string of its own because C++17 does not let a lambda capture
        // a structured binding by reference.
        h_.AtIdle([&, shown = std::string(shown)] {
            seen = h_.Term().Contains(shown);
            h_.Key(kbEsc);
        });
        RunAddressDialog("Set address", label, target, TAddressKind::From, &list_, index_);
        // Stays false if the callback never ran, so a dialog that closes early fails here as well.
        EXPECT_TRUE(seen);
    }
}

TEST_F(AddressDialogTest, FromAddressGoesIntoTheListAndItsHistory) {
    FtnAddress from = Addr(2, 5020, 100, "Operator");
    h_.Type("2:5020/100.7");
    h_.Key(kbEnter);
    ASSERT_TRUE(RunAddressDialog("Set address From:", "~F~rom:", from, TAddressKind::From, &list_, index_));
    EXPECT_EQ(FormatAddress(from), "2:5020/100.7");
    EXPECT_EQ(from.Name, "Operator");
    EXPECT_EQ(Entries(), "2:450/1 2:450/2 2:5020/100.7");
    // An accepted From address is also stored in the input history, which SetUp had emptied.
    EXPECT_EQ(HistoryStr(kFromHistory, 0), "2:5020/100.7");
}

}  // namespace
}  // namespace nivra
