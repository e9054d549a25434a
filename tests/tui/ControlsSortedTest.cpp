// Sorted list box: incremental search by prefix.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlsFixture.h"
#include "tui/controls/SortedListBox.h"
#include "tui/stddlg/Dialog.h"
#include "tui/views/Desktop.h"

namespace nivra {
namespace {

using test::ControlsFixture;

class SortedListBoxTest : public ControlsFixture {};

TEST_F(SortedListBoxTest, IncrementalSearch) {
    auto d = std::make_unique<TDialog>(TRect(0, 0, 40, 12), "Files");
    auto* list = d->Insert(std::make_unique<TSortedListBox>(TRect(2, 2, 30, 10), 1, nullptr));
    list->NewList({"ARC.EXE", "BBS.LST", "BBS.ZIP", "BINK.CFG", "list.txt", "LISTS.ARJ"});
    TDialog* dialog = TProgram::deskTop->Insert(std::move(d));
    struct Step {
        uint16_t key;
        int32_t focused;
        const char* prefix;
    };
    const Step steps[] = {
        {'b', 1, "b"},                                         // the first B
        {'i', 3, "bi"},                                        // BINK
        {kbBack, 3, "b"},                                      // shortening keeps an item that still matches
        {kbBack, 3, ""},   {'b', 1, "b"},   {'.', 1, "BBS."},  // jumps to the extension part of BBS.LST
        {'z', 2, "BBS.z"},                                     // BBS.ZIP
        {'q', 2, "BBS.z"},                                     // nothing starts BBS.ZQ: ignored
        {kbDown, 3, ""},                                       // any other move starts afresh
        {'L', 4, "L"},                                         // case does not matter
        {'i', 4, "Li"},    {'s', 4, "Lis"}, {'t', 4, "List"}, {'s', 5, "Lists"}, {kbBack, 5, "List"},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(std::string("key ") + std::to_string(st.key));
        TEvent e = TEvent::Key(st.key);
        dialog->HandleEvent(e);
        EXPECT_EQ(e.what, evNothing);
        EXPECT_EQ(list->Focused, st.focused);
        EXPECT_EQ(list->SearchPrefix(), st.prefix);
    }
    // The cursor follows the prefix inside the focused row.
    program->Flush();
    const TPoint row = list->MakeGlobal({0, list->Focused - list->TopItem});
    EXPECT_TRUE(list->GetState(sfCursorVis));
    EXPECT_EQ(term->CursorX(), row.x + 1 + 4);
    EXPECT_EQ(term->CursorY(), row.y);
    // Redrawn while its dialog is inactive: the cursor stays put.
    dialog->SetState(sfActive, false);
    for (int i = 0; i < 3; ++i) {
        list->DrawView();
        program->Flush();
    }
    EXPECT_EQ(list->cursor, (TPoint{1 + 4, list->Focused - list->TopItem}));
    dialog->SetState(sfActive, true);

    // An empty list takes no letters, so the dialog's hot keys still work.
    list->NewList({});
    TEvent e = TEvent::Key('x');
    dialog->HandleEvent(e);
    EXPECT_EQ(e.what, evKeyDown);
}

TEST_F(SortedListBoxTest, DataIsTheFocusedItem) {
    TSortedListBox list(TRect(0, 0, 20, 5), 1, nullptr);
    list.NewList({"a", "b", "c"});
    TDataRecord rec{int32_t(2)};
    size_t pos = 0;
    list.SetData(rec, pos);
    EXPECT_EQ(list.Focused, 2);
    TDataRecord out;
    list.GetData(out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(std::any_cast<int32_t>(out[0]), 2);
    EXPECT_EQ(list.FindPrefix("B"), 1);
    EXPECT_EQ(list.FindPrefix("x"), -1);
}

}  // namespace
}  // namespace nivra
