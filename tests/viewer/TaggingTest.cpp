// Tagging in a headless viewer with a stand-in freq manager: Space, select
// and unselect by mask, the right-button drag, descriptions, requested
// marks, DFS destinations, the list macros, hostile file names, and tags
// that come back through the index.

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "TagFakeManager.h"
#include "ViewerHarness.h"
#include "config/Strings.h"
#include "filelist/ListSettings.h"
#include "freq/Freq.h"
#include "platform/Profile.h"
#include "viewer/RowFormat.h"

namespace nivra::test {
namespace {

using Action = TermInput::MouseAction;

// Lines: 0 title, 1..8 entries and comments (see the names below).
const char* const kMaskList =
    "Files of the board\n"            // 0
    "FILE.ZIP     100 01-01-98 a\n"   // 1
    "FILE.ZIP.OLD 200 01-01-98 b\n"   // 2
    "FILEX.ARJ    300 01-01-98 c\n"   // 3
    "FILE1.ZIP    400 01-01-98 d\n"   // 4
    "  just a comment FILE.ZIP\n"     // 5
    "FILE12.ZIP   500 01-01-98 e\n"   // 6
    "XAYB         600 01-01-98 f\n"   // 7
    "XBYA         700 01-01-98 g\n"   // 8
    "other.txt    800 01-01-98 h\n";  // 9

using Tagging = TaggingFixture;

TEST_F(Tagging, SelectAndUnselectByMask) {
    TFileListViewer* v = Open("MASKS.TXT", kMaskList);
    ASSERT_NE(v, nullptr);
    const struct {
        const char* mask;
        std::set<std::string> tagged;
    } cases[] = {
        // A mask with no wildcard is a prefix; the name may go on after a run.
        {"*.ZIP", Set({"FILE.ZIP", "FILE.ZIP.OLD", "FILE1.ZIP", "FILE12.ZIP"})},
        {"FILE", Set({"FILE.ZIP", "FILE.ZIP.OLD", "FILEX.ARJ", "FILE1.ZIP", "FILE12.ZIP"})},
        {"FILE?.ZIP", Set({"FILE.ZIP", "FILE.ZIP.OLD", "FILE1.ZIP"})},
        {"*A*B", Set({"XAYB"})},
        // Both sides are upper-cased: the mask and the board's names.
        {"*.txt", Set({"other.txt"})},
        {"*", Set({"FILE.ZIP", "FILE.ZIP.OLD", "FILEX.ARJ", "FILE1.ZIP", "FILE12.ZIP", "XAYB", "XBYA",
                   "other.txt"})},
        {"NOTHING*", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(v->SelectByMask(c.mask, true), static_cast<int32_t>(c.tagged.size()));
        EXPECT_EQ(TaggedNames(*v), c.tagged);
        EXPECT_EQ(v->TaggedCount, static_cast<int32_t>(c.tagged.size()));
        EXPECT_EQ(manager->freqs.Count(), static_cast<int>(c.tagged.size()));
        // Selecting again adds nothing; unselecting all empties the manager.
        EXPECT_EQ(v->SelectByMask(c.mask, true), 0);
        EXPECT_EQ(v->SelectByMask("*", false), static_cast<int32_t>(c.tagged.size()));
        EXPECT_TRUE(TaggedNames(*v).empty());
        EXPECT_EQ(v->TaggedCount, 0);
        EXPECT_EQ(v->TaggedBytes, 0);
        EXPECT_EQ(manager->freqs.Count(), 0);
    }
    // The comment line naming FILE.ZIP is no entry and never tagged.
    v->SelectByMask("*", true);
    EXPECT_EQ(v->List->LineTypeFlags(5) & lfTagged, 0);
}

TEST_F(Tagging, UntagByMaskOfPartOfALargeSelectionLeavesTheRestPending) {
    // Enough entries that the manager takes the batches in one walk.
    std::string text = "Files of the board\n";
    for (int n = 0; n < 300; ++n)
        text += (n % 3 ? "KEEP" : "DROP") + std::to_string(n) + ".ZIP  100 01-01-98 x\n";
    TFileListViewer* v = Open("BIG.TXT", text);
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->SelectByMask("*", true), 300);
    EXPECT_EQ(v->SelectByMask("DROP*", false), 100);
    std::set<std::string> pending;
    for (const std::string& name : manager->Names()) pending.insert(name);
    EXPECT_EQ(pending.size(), 200u);
    EXPECT_EQ(TaggedNames(*v), pending);
    EXPECT_EQ(v->TaggedCount, 200);
    EXPECT_EQ(v->TaggedBytes, 200 * 100);
    for (const std::string& name : pending) EXPECT_TRUE(name.starts_with("KEEP")) << name;
    // Tagging all again adds the hundred back, at the end.
    EXPECT_EQ(v->SelectByMask("*", true), 100);
    EXPECT_EQ(manager->freqs.Count(), 300);
    EXPECT_EQ(manager->Names().back(), "DROP297.ZIP");
}

TEST_F(Tagging, MaskBoxRunsFromTheKeysAndCancelChangesNothing) {
    TFileListViewer* v = Open("MASKS.TXT", kMaskList);
    ASSERT_NE(v, nullptr);
    h.term->PushKey(kbEsc);
    h.Command(cmSelectMask);
    EXPECT_EQ(v->TaggedCount, 0);
    // The box opens on "*"; typing replaces it.
    h.term->PushText("x*");
    h.term->PushKey(kbEnter);
    h.Command(cmSelectMask);
    EXPECT_EQ(TaggedNames(*v), Set({"XAYB", "XBYA"}));
    h.term->PushKey(kbEnter);
    h.Command(cmDeSelectMask);
    EXPECT_EQ(v->TaggedCount, 0);
}

TEST_F(Tagging, LongAndWildcardOnlyMasksSelectSafely) {
    TFileListViewer* v = Open("MASKS.TXT", kMaskList);
    ASSERT_NE(v, nullptr);
    const struct {
        std::string mask;
        int32_t tagged;
    } cases[] = {
        {std::string(255, '*'), 8},
        {std::string(255, '?'), 8},
        {"*?*?*?*?", 8},
        {std::string(255, 'F'), 0},
        {"FILE.ZIP" + std::string(247, '?'), 2},
        {std::string(254, '*') + "B", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask.substr(0, 12) + "... " + std::to_string(c.mask.size()));
        EXPECT_EQ(v->SelectByMask(c.mask, true), c.tagged);
        v->SelectByMask("*", false);
    }
}

TEST_F(Tagging, SpaceTogglesAndMovesOn) {
    // Line 2's size column is 5: Space passes over it.
    TFileListViewer* v = Open("SPACE.TXT",
                              "header line\n"
                              "ONE.ZIP  100 01-01-98 one\n"
                              "A.Z 1 01-01-98 tiny\n"
                              "LAST.ZIP 300 01-01-98 last\n");
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->List->GetLineRec(2).Type(), ltFileEntry);
    ASSERT_EQ(v->List->GetLineRec(2).SizeCol, 5);
    v->FocusItemNum(1);
    h.Key(kbSpace);
    EXPECT_EQ(v->Focused, 2);
    EXPECT_EQ(manager->Names(), std::vector<std::string>{"ONE.ZIP"});
    h.Key(kbSpace);  // size column 5: nothing, but the focus moves on
    EXPECT_EQ(v->List->LineTypeFlags(2), ltFileEntry);
    EXPECT_EQ(v->Focused, 3);
    h.Key(kbSpace);  // the last line: tagged, the focus stays
    EXPECT_EQ(v->Focused, 3);
    EXPECT_EQ(manager->Names(), (std::vector<std::string>{"ONE.ZIP", "LAST.ZIP"}));
    EXPECT_EQ(v->TaggedCount, 2);
    EXPECT_EQ(v->TaggedBytes, 400);
    h.Key(kbSpace);  // and untagged again
    EXPECT_EQ(v->Focused, 3);
    EXPECT_EQ(manager->Names(), std::vector<std::string>{"ONE.ZIP"});
    EXPECT_EQ(v->List->LineTypeFlags(3), ltFileEntry);
    EXPECT_EQ(v->TaggedBytes, 100);
}

TEST_F(Tagging, RefusedFreqLeavesTheLinePlain) {
    TFileListViewer* v = Open("SPACE.TXT", "ONE.ZIP  100 01-01-98 one\n");
    ASSERT_NE(v, nullptr);
    manager->accept = false;
    EXPECT_FALSE(v->TagLine(0));
    EXPECT_EQ(v->List->LineTypeFlags(0), ltFileEntry);
    EXPECT_EQ(v->TaggedCount, 0);
    // A mark without a freq behind it cannot be untagged from the viewer.
    manager->accept = true;
    ASSERT_TRUE(v->TagLine(0));
    manager->freqs.FreeAll();
    EXPECT_FALSE(v->UntagLine(0));
    EXPECT_NE(v->List->LineTypeFlags(0) & lfTagged, 0);
    // Out of range lines are refused by every operation.
    for (int32_t line : {-1, 1, 1000}) {
        EXPECT_FALSE(v->TagLine(line));
        EXPECT_FALSE(v->UntagLine(line));
        EXPECT_FALSE(v->ForgetTag(line));
        EXPECT_FALSE(v->MarkRequested(line));
        EXPECT_EQ(v->BuildFreq(line), nullptr);
    }
}

TEST_F(Tagging, TagEnablesTheFreqCommands) {
    TFileListViewer* v = Open("SPACE.TXT", "ONE.ZIP  100 01-01-98 one\n");
    ASSERT_NE(v, nullptr);
    TCommandSet freqCommands = TCommandSet::None();
    for (uint16_t cmd : {cmFreqRemove, cmFreqEdit, cmFreqList, cmFreqCreate}) freqCommands += cmd;
    v->DisableCommands(freqCommands);
    ASSERT_FALSE(TView::CommandEnabled(cmFreqList));
    manager->accept = false;
    v->TagLine(0);
    EXPECT_FALSE(TView::CommandEnabled(cmFreqList));
    manager->accept = true;
    v->TagLine(0);
    for (uint16_t cmd : {cmFreqRemove, cmFreqEdit, cmFreqList, cmFreqCreate})
        EXPECT_TRUE(TView::CommandEnabled(cmd));
}

TEST_F(Tagging, FreqCarriesDescriptionContinuationLinesAndSettings) {
    // The description column is 26; the second comment is shorter.
    TFileListViewer* v = Open("DESC.TXT",
                              "BIG.ZIP     123 01-01-98 first line\n"
                              "                         second line\n"
                              "   short\n"
                              "NEXT.ZIP    1 01-01-98 next\n"
                              "                         not BIG's\n");
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->List->GetLineRec(0).DescCol, 26);
    v->Settings.From = FtnAddress{2, 5020, 9999, 1, "Me"};
    v->Settings.To = FtnAddress{2, 5020, 1, 0, "SysOp"};
    v->Settings.Attr = faPvt | faKs;
    std::unique_ptr<TFreq> freq = v->BuildFreq(0);
    ASSERT_NE(freq, nullptr);
    EXPECT_EQ(freq->FileName, "BIG.ZIP");
    EXPECT_EQ(freq->Desc, (std::vector<std::string>{"first line", "second line", ""}));
    EXPECT_EQ(freq->ListName, "DESC.TXT");
    EXPECT_EQ(freq->Line, 0);
    EXPECT_EQ(FormatAddress(freq->From), "2:5020/9999.1");
    EXPECT_EQ(freq->To.Name, "SysOp");
    EXPECT_EQ(freq->Attr, faPvt | faKs);
    // A continuation line is no entry of its own; the last entry's runs to
    // the end of the list.
    EXPECT_EQ(v->BuildFreq(1), nullptr);
    ASSERT_NE(v->BuildFreq(3), nullptr);
    EXPECT_EQ(v->BuildFreq(3)->Desc.size(), 2u);
    // A tagged line builds no second freq.
    ASSERT_TRUE(v->TagLine(0));
    EXPECT_EQ(v->BuildFreq(0), nullptr);
}

TEST_F(Tagging, RequestedLinesLeaveTheTotalsAndStayUntaggable) {
    TFileListViewer* v = Open("MASKS.TXT", kMaskList);
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(v->TagLine(1));
    ASSERT_TRUE(v->TagLine(3));
    EXPECT_EQ(v->TaggedBytes, 400);
    // The manager writes both out, and one plain line too.
    for (int32_t line : {1, 3, 4}) {
        TEvent e = TEvent::Broadcast(cmLineRequested, nullptr, line);
        v->HandleEvent(e);
        EXPECT_EQ(e.what == evNothing, line != 4) << line;  // answered for tagged lines
        EXPECT_EQ(v->List->LineTypeFlags(line), ltFileEntry | lfRequested);
    }
    EXPECT_EQ(v->TaggedCount, 0);
    EXPECT_EQ(v->TaggedBytes, 0);
    EXPECT_FALSE(v->TagLine(1));
    v->FocusItemNum(3);
    h.Key(kbSpace);
    EXPECT_EQ(v->List->LineTypeFlags(3), ltFileEntry | lfRequested);
    EXPECT_EQ(v->SelectByMask("*", true), 5);  // the other five entries
    EXPECT_EQ(v->List->LineTypeFlags(1), ltFileEntry | lfRequested);
    // A line that is no entry never takes a mark.
    EXPECT_FALSE(v->MarkRequested(0));
    EXPECT_EQ(v->List->LineTypeFlags(0) & ~kLineTypeMask, 0);
}

TEST_F(Tagging, ForgetTagClearsWithoutTheManager) {
    // The first line is an entry: its mark must go with its freq as well.
    TFileListViewer* v = Open("FIRST.TXT", "FIRST.ZIP 10 01-01-98 a\nSECOND.ZIP 20 01-01-98 b\n");
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(v->TagLine(0));
    ASSERT_TRUE(v->TagLine(1));
    for (int32_t line : {0, 1, 1}) {
        TEvent e = TEvent::Broadcast(cmForgetTag, nullptr, line);
        h.program->HandleEvent(e);
        EXPECT_EQ(v->List->LineTypeFlags(line), ltFileEntry) << line;
    }
    EXPECT_EQ(v->TaggedCount, 0);
    EXPECT_EQ(v->TaggedBytes, 0);
    EXPECT_EQ(manager->freqs.Count(), 2);  // the manager deletes its own
}

TEST_F(Tagging, TaggedBytesPassTwoGigabytes) {
    TFileListViewer* v = Open("HUGE.TXT",
                              "DVD1.ISO 1500M 01-01-98 a\n"
                              "DVD2.ISO 1500M 01-01-98 b\n");
    ASSERT_NE(v, nullptr);
    v->SelectByMask("*", true);
    EXPECT_EQ(v->TaggedCount, 2);
    EXPECT_EQ(v->TaggedBytes, int64_t{2} * 1500 * 1048576);
    std::string text = "~SS";
    v->ExpandListMacros(text);
    EXPECT_EQ(text, "3145728000");
}

TEST_F(Tagging, AnEntryOfFourGigabytesCountsWhole) {
    // The line table saturates such a size; the totals must not.
    TFileListViewer* v = Open("IMAGE.TXT", "DISK.IMG 4294967296 01-01-98 a disk image\n");
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(v->TagLine(0));
    EXPECT_EQ(v->TaggedBytes, int64_t{4294967296});
    ASSERT_TRUE(v->UntagLine(0));
    EXPECT_EQ(v->TaggedBytes, 0);
}

TEST_F(Tagging, RightDragTagsThenUntagsEveryLinePassed) {
    TFileListViewer* v = Open("MASKS.TXT", kMaskList);
    ASSERT_NE(v, nullptr);
    // Nothing tagged: the drag tags, skipping the comment line 5; the fast
    // move from 2 to 6 passes 3, 4 and 5 as well.
    RightDrag(1, {2, 6});
    EXPECT_EQ(TaggedNames(*v), Set({"FILE.ZIP", "FILE.ZIP.OLD", "FILEX.ARJ", "FILE1.ZIP", "FILE12.ZIP"}));
    EXPECT_EQ(v->Focused, 6);
    // Pressed on a tagged line with tags about: untagging, up to the release.
    RightDrag(4, {3});
    EXPECT_EQ(TaggedNames(*v), Set({"FILE.ZIP", "FILE.ZIP.OLD", "FILE12.ZIP"}));
    // Pressed on a plain entry: tagging again, a line passed twice stays.
    RightDrag(7, {8, 7, 8});
    EXPECT_EQ(TaggedNames(*v), Set({"FILE.ZIP", "FILE.ZIP.OLD", "FILE12.ZIP", "XAYB", "XBYA"}));
    EXPECT_EQ(manager->freqs.Count(), 5);
    // A left drag only moves the focus.
    h.term->PushMouse(Action::Move, 5, 2 + 4, mbLeftButton);
    h.term->PushMouse(Action::Up, 5, 2 + 4, 0);
    TEvent press = TEvent::Mouse(evMouseDown, {5, 2 + 3});
    h.program->HandleEvent(press);
    EXPECT_EQ(v->Focused, 4);
    EXPECT_EQ(manager->freqs.Count(), 5);
}

TEST_F(Tagging, TagsAndRequestedMarksAreDrawnInTheirColours) {
    TFileListViewer* v = Open("MASKS.TXT", kMaskList);
    ASSERT_NE(v, nullptr);
    v->TagLine(1);
    v->TagLine(3);
    v->MarkRequested(3);
    v->FocusItemNum(9);
    h.Show();
    const uint8_t tagged = v->MapColor(vcTagged);
    const uint8_t requested = v->MapColor(vcRequested);
    const uint8_t name = v->MapColor(vcFileName);
    ASSERT_NE(tagged, name);
    EXPECT_EQ(h.term->Attr(2, 2 + 1), tagged);
    EXPECT_EQ(h.term->Attr(2, 2 + 3), requested);
    EXPECT_EQ(h.term->Attr(2, 2 + 2), name);
}

}  // namespace
}  // namespace nivra::test
