// The address pick list: its viewer over a TAddressList, Del in it, and the
// button recording typed addresses into the list.

#include <gtest/gtest.h>

#include "ftn/AddressList.h"
#include "tui/controls/InputLine.h"
#include "tui/core/Keys.h"
#include "viewer/AddressHistory.h"

namespace nivra {
namespace {

// Builds small address lists and checks what the viewer shows of them, what a Del event takes out,
// and what the button puts in. Each test owns its list as a local and passes the viewer or button
// a pointer to it, so results are read back from that same list. The list is declared first and
// therefore outlives the control that points to it. Events go straight to HandleEvent, without a
// desktop or an event loop.
FtnAddress Addr(int16_t zone, int16_t net, int16_t node, int16_t point = 0) {
    FtnAddress a;
    a.Zone = zone;
    a.Net = net;
    a.Node = node;
    a.Point = point;
    return a;
}

TAddressList ListOf(std::initializer_list<FtnAddress> addresses) {
    TAddressList list;
    for (const FtnAddress& a : addresses) list.AddAddress(a);
    return list;
}

TEvent DelKey() {
    TEvent e;
    e.what = evKeyDown;
    e.keyDown.keyCode = kbDel;
    return e;
}

TEST(AddressHistoryViewerTest, ShowsTheListAndFocusesTheSecondEntry) {
    TAddressList list = ListOf({Addr(2, 450, 1), Addr(2, 5020, 1234, 56), Addr(1, 1, 1)});
    TAddressHistoryViewer viewer(TRect(0, 0, 20, 5), nullptr, nullptr, &list);
    EXPECT_EQ(viewer.Range, 3);
    EXPECT_EQ(viewer.Focused, 1);
    EXPECT_EQ(viewer.GetText(0, 30), "2:450/1");
    EXPECT_EQ(viewer.GetText(1, 30), "2:5020/1234.56");
    // The second argument limits the length: the 14 characters of 2:5020/1234.56 are cut to the
    // first 4.
    EXPECT_EQ(viewer.GetText(1, 4), "2:50");
    // Index 3 is one past the last of three entries and must give an empty text.
    EXPECT_EQ(viewer.GetText(3, 30), "");
    // The widest entry sets the width: 2:5020/1234.56 has 14 characters, against 7 for 2:450/1.
    EXPECT_EQ(viewer.HistoryWidth(), 14);
}

TEST(AddressHistoryViewerTest, DelRemovesTheFocusedEntryFromTheList) {
    const struct {
        int entries;
        int32_t focus;
        int32_t focusAfter;
        const char* remaining;
    } cases[] = {
        {3, 1, 1, "2:450/1 1:1/1"},    // the next entry moves up under the focus
        {3, 2, 1, "2:450/1 2:450/2"},  // the last one: focus to the new last
        {3, 0, 0, "2:450/2 1:1/1"},
        {1, 0, 0, ""},  // an empty window remains
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remaining);
        // Every case starts from the same three entries and is cut from the end down to its count,
        // before the viewer is built on it.
        TAddressList list = ListOf({Addr(2, 450, 1), Addr(2, 450, 2), Addr(1, 1, 1)});
        while (list.Count() > c.entries) list.AtFree(list.Count() - 1);
        TAddressHistoryViewer viewer(TRect(0, 0, 20, 5), nullptr, nullptr, &list);
        viewer.FocusItem(c.focus);
        TEvent e = DelKey();
        viewer.HandleEvent(e);
        // A cleared event shows that the viewer consumed the key, also when the last remaining
        // entry goes.
        EXPECT_EQ(e.what, evNothing);
        EXPECT_EQ(viewer.Range, list.Count());
        EXPECT_EQ(viewer.Focused, c.focusAfter);
        std::string texts;
        for (int i = 0; i < list.Count(); ++i) texts += (i ? " " : "") + FormatAddress(list.At(i));
        EXPECT_EQ(texts, c.remaining);
    }
}

TEST(AddressHistoryViewerTest, DelOnAnEmptyListDoesNothing) {
    TAddressList list;
    TAddressHistoryViewer viewer(TRect(0, 0, 20, 5), nullptr, nullptr, &list);
    TEvent e = DelKey();
    viewer.HandleEvent(e);
    EXPECT_EQ(viewer.Range, 0);
    EXPECT_EQ(list.Count(), 0);
}

TEST(AddressHistoryTest, RecordsTheFirstAddressOfTheText) {
    const struct {
        const char* text;
        const char* added;
    } cases[] = {
        {"AKA 2:450/5", "2:450/5"},
        {"2:450/5.1 and 2:450/6", "2:450/5.1"},
        {"no address here", ""},
        {"450/5", ""},  // no zone: the defaults are all 0
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TAddressList list;
        TInputLine line(TRect(0, 0, 20, 1), 36);
        TAddressHistory button(TRect(20, 0, 23, 1), &line, &list);
        button.RecordHistory(c.text);
        // At(0) is read only when something was recorded; an empty list compares as the empty
        // text.
        EXPECT_EQ(list.Count() ? FormatAddress(list.At(0)) : std::string(), c.added);
        // Two addresses in one text must still add one entry: of 2:450/5.1 and 2:450/6 only the
        // first is kept.
        EXPECT_LE(list.Count(), 1);
    }
}

}  // namespace
}  // namespace nivra
