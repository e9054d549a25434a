// The freq record and its collection: equality, the hashed search against
// edits, joining, the [FREQ] attribute names and the record's macros.

#include <gtest/gtest.h>

#include "config/Config.h"
#include "config/Strings.h"
#include "freq/Freq.h"

namespace nivra {
namespace {

FtnAddress Addr(int16_t zone, int16_t net, int16_t node, int16_t point = 0) {
    FtnAddress a;
    a.Zone = zone;
    a.Net = net;
    a.Node = node;
    a.Point = point;
    return a;
}

std::unique_ptr<TFreq> Freq(const std::string& name, const std::string& list, int32_t line,
                            FtnAddress to = Addr(2, 5020, 52), uint32_t attr = 0) {
    auto f =
        std::make_unique<TFreq>(name, list, Addr(2, 5020, 9999), to, line, std::vector<std::string>{name});
    f->Attr = attr;
    return f;
}

class FreqModelTest : public ::testing::Test {
protected:
    void SetUp() override { InitStrings(); }
    void TearDown() override { LoadConfigText(""); }
};

TEST_F(FreqModelTest, SameFreqTable) {
    struct Case {
        const char *name1, *list1;
        int32_t line1;
        const char *name2, *list2;
        int32_t line2;
        bool same;
    } cases[] = {
        {"FILE.ZIP", "LIST.TXT", 4, "FILE.ZIP", "LIST.TXT", 4, true},
        {"FILE.ZIP", "LIST.TXT", 4, "file.zip", "list.txt", 4, true},                    // case ignored
        {"\x8F\xE0\xA8\xA2\xA5\xE2", "L", 1, "\xAF\xE0\xA8\xA2\xA5\xE2", "L", 1, true},  // Cyrillic, cp866
        {"FILE.ZIP", "LIST.TXT", 4, "FILE.ZIP", "LIST.TXT", 5, false},                   // line
        {"FILE.ZIP", "LIST.TXT", 4, "FILE.ZIP", "OTHER.TXT", 4, false},                  // list
        {"FILE.ZIP", "LIST.TXT", 4, "FILE.ZIP", "", 4, false},                           // one list empty
        {"FILE.ZIP", "", -1, "FILE.ZIP", "", -1, true},                                  // two hand-made
        {"", "LIST.TXT", 4, "", "LIST.TXT", 4, false},  // no name: never equal
        {"FILE.ZIP", "LIST.TXT", 4, "FILE.ZI", "LIST.TXT", 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name1) + "/" + c.list1 + " vs " + c.name2 + "/" + c.list2);
        auto a = Freq(c.name1, c.list1, c.line1), b = Freq(c.name2, c.list2, c.line2, Addr(1, 1, 1), 7);
        EXPECT_EQ(SameFreq(*a, *b), c.same);  // From, To and Attr never count
        TFreqCollection coll;
        ASSERT_TRUE(coll.Insert(std::move(a)));
        EXPECT_EQ(coll.Insert(std::move(b)), !c.same);
        // The second is found as itself unless it was refused as the first's
        // equal; a name-less freq is found by nobody.
        const int expected = c.same ? 0 : (c.name2[0] != '\0' ? 1 : -1);
        EXPECT_EQ(coll.Search(*Freq(c.name2, c.list2, c.line2)), expected);
    }
}

TEST_F(FreqModelTest, SearchFollowsAnEditAfterReindexAndTakesTheFirstOfEquals) {
    TFreqCollection coll;
    coll.Insert(Freq("A.ZIP", "L", 1));
    coll.Insert(Freq("B.ZIP", "L", 2));
    coll.Insert(Freq("C.ZIP", "L", 3));
    coll.At(1)->FileName = "A.ZIP";
    coll.At(1)->Line = 1;
    coll.Reindex();
    EXPECT_EQ(coll.Search(*Freq("a.zip", "l", 1)), 0);
    EXPECT_EQ(coll.Search(*Freq("B.ZIP", "L", 2)), -1);
    coll.FreeAt(0);
    EXPECT_EQ(coll.Search(*Freq("A.ZIP", "L", 1)), 0);
    coll.FreeIf([](const TFreq& f) { return f.FileName == "A.ZIP"; });
    EXPECT_EQ(coll.Count(), 1);
    EXPECT_EQ(coll.Search(*Freq("C.ZIP", "L", 3)), 0);
    EXPECT_EQ(coll.Search(*Freq("A.ZIP", "L", 1)), -1);
}

TEST_F(FreqModelTest, RemoveKeepsOrderIndicesAndEqualityWhole) {
    TFreqCollection coll;
    for (const char* name : {"A", "B", "C", "D"}) coll.Insert(Freq(name, "L", name[0]));
    EXPECT_TRUE(coll.Remove(*Freq("b", "l", 'B')));
    EXPECT_FALSE(coll.Remove(*Freq("B", "L", 'B')));
    EXPECT_TRUE(coll.Remove(*Freq("D", "L", 'D')));
    EXPECT_EQ(coll.Count(), 2);
    // Re-tagging a removed freq appends it again.
    EXPECT_TRUE(coll.Insert(Freq("B", "L", 'B')));
    EXPECT_FALSE(coll.Insert(Freq("C", "L", 'C')));
    std::vector<std::string> names;
    for (int i = 0; i < coll.Count(); ++i) names.push_back(coll.At(i)->FileName);
    EXPECT_EQ(names, (std::vector<std::string>{"A", "C", "B"}));
    EXPECT_EQ(coll.Search(*Freq("B", "L", 'B')), 2);
    EXPECT_EQ(coll.Take(0)->FileName, "A");
    EXPECT_EQ(coll.Search(*Freq("C", "L", 'C')), 0);
}

TEST_F(FreqModelTest, AWholeListTaggedAndUntaggedInOrder) {
    // 100,000 entries in and out, one by one, as Select / Unselect by mask
    // do it: the collection must not do work per entry that grows with it
    // (this would take minutes if it did).
    constexpr int kCount = 100000;
    TFreqCollection coll;
    for (int i = 0; i < kCount; ++i) ASSERT_TRUE(coll.Insert(Freq("F" + std::to_string(i), "BIG.TXT", i)));
    for (int i = 0; i < kCount; ++i) ASSERT_TRUE(coll.Remove(*Freq("f" + std::to_string(i), "big.txt", i)));
    EXPECT_TRUE(coll.Empty());
}

TEST_F(FreqModelTest, JoiningThirtyThirtyTwentyGivesTwoFreqs) {
    const std::string a(30, 'A'), b(30, 'B'), c(20, 'C');
    TFreqCollection coll;
    coll.Insert(Freq(a + "  ", "L", 1));  // trailing blanks go before the lengths count
    coll.Insert(Freq(b, "L", 2));
    coll.Insert(Freq(c, "M", 3));
    JoinFreqs(coll);
    ASSERT_EQ(coll.Count(), 2);
    EXPECT_EQ(coll.At(0)->FileName, a + " " + b);
    EXPECT_EQ(coll.At(0)->FileName.size(), 61u);
    EXPECT_EQ(coll.At(0)->Desc, (std::vector<std::string>{a + "  ", b}));
    ASSERT_EQ(coll.At(0)->Joined.size(), 1u);
    EXPECT_EQ(coll.At(0)->Joined[0].ListName, "L");
    EXPECT_EQ(coll.At(0)->Joined[0].Line, 2);
    EXPECT_EQ(coll.At(1)->FileName, c);
}

TEST_F(FreqModelTest, JoiningNeedsTheSameFourNumbersAndAttr) {
    TFreqCollection coll;
    coll.Insert(Freq("A", "L", 1, Addr(2, 5020, 52)));
    coll.Insert(Freq("B", "L", 2, Addr(2, 5020, 52), faCra));  // other Attr
    coll.Insert(Freq("C", "L", 3, Addr(2, 5020, 52, 1)));      // other point
    coll.Insert(Freq("D", "L", 4, Addr(2, 5020, 52)));
    coll.Insert(Freq("E", "L", 5, Addr(2, 5020, 52), faCra));
    JoinFreqs(coll);
    std::vector<std::string> names;
    for (int i = 0; i < coll.Count(); ++i) names.push_back(coll.At(i)->FileName);
    EXPECT_EQ(names, (std::vector<std::string>{"A D", "B E", "C"}));
    // The joined collection finds a joined freq by its new name.
    EXPECT_EQ(coll.Search(*Freq("b e", "L", 2)), 1);
    EXPECT_EQ(coll.Search(*Freq("B", "L", 2)), -1);
}

// A join is undone into the very freqs it was made of, also a join of a
// join (a joined netmail that failed and was joined again next run).
TEST_F(FreqModelTest, SplittingAJoinGivesBackEachFreqWithItsOwnDescription) {
    TFreqCollection coll;
    auto withDesc = [](std::unique_ptr<TFreq> f, std::vector<std::string> desc) {
        f->Desc = std::move(desc);
        return f;
    };
    coll.Insert(withDesc(Freq("A.ZIP", "L", 1), {"a1", "a2"}));
    coll.Insert(withDesc(Freq("B.ZIP", "M", 2), {}));
    coll.At(coll.Search(*Freq("B.ZIP", "M", 2)))->Page = TCodePage::Koi8r;  // list M's page
    coll.Insert(Freq("OTHER", "L", 3, Addr(2, 5020, 1)));
    JoinFreqs(coll);
    ASSERT_EQ(coll.Count(), 2);
    coll.Insert(withDesc(Freq("C.ZIP", "L", 4), {"", "c2"}));
    JoinFreqs(coll);
    ASSERT_EQ(coll.At(0)->FileName, "A.ZIP B.ZIP C.ZIP");
    coll.At(0)->Attr = faCra;
    SplitJoinedFreqs(coll);
    struct Want {
        const char* name;
        const char* list;
        int32_t line;
        std::vector<std::string> desc;
        TCodePage page = TCodePage::Cp866;
    } want[] = {
        {"A.ZIP", "L", 1, {"a1", "a2"}},
        {"B.ZIP", "M", 2, {}, TCodePage::Koi8r},
        {"C.ZIP", "L", 4, {"", "c2"}},
        {"OTHER", "L", 3, {"OTHER"}},
    };
    ASSERT_EQ(coll.Count(), 4);
    for (int i = 0; i < 4; ++i) {
        const TFreq& f = *coll.At(i);
        SCOPED_TRACE(want[i].name);
        EXPECT_EQ(f.FileName, want[i].name);
        EXPECT_EQ(f.ListName, want[i].list);
        EXPECT_EQ(f.Line, want[i].line);
        EXPECT_EQ(f.Desc, want[i].desc);
        EXPECT_EQ(f.Page, want[i].page);
        EXPECT_TRUE(f.Joined.empty());
        EXPECT_EQ(f.Attr, i < 3 ? faCra : 0u);  // the joined freq's own, as edited
    }
    EXPECT_EQ(coll.Search(*Freq("b.zip", "M", 2)), 1);
}

// Names edited after the join ("Edit freq") no longer match its parts:
// every word is one request still, never "A B D" as one name.
TEST_F(FreqModelTest, AJoinWhoseNamesWereEditedSplitsIntoItsWords) {
    TFreqCollection coll;
    coll.Insert(Freq("A", "L", 1));
    coll.Insert(Freq("B", "L", 2));
    coll.Insert(Freq("C", "L", 3));
    JoinFreqs(coll);
    ASSERT_EQ(coll.Count(), 1);
    coll.At(0)->FileName = "A  D E X";
    SplitJoinedFreqs(coll);
    std::vector<std::string> names;
    std::vector<int32_t> lines;
    for (int i = 0; i < coll.Count(); ++i) {
        names.push_back(coll.At(i)->FileName);
        lines.push_back(coll.At(i)->Line);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"A", "D", "E", "X"}));
    EXPECT_EQ(lines, (std::vector<int32_t>{1, 2, 3, 3}));
    EXPECT_EQ(coll.At(0)->Desc, (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(FreqModelTest, AttrNamesSetExactlyTheirOwnBits) {
    struct Case {
        const char* config;
        uint32_t attr;
    } cases[] = {
        {"ATTR Dir Imm", faDir | faImm},
        {"ATTR URq", 1u << 15},
        {"ATTR pvt K/S hold", faPvt | faKs | faHold},
        {"ATTR a19 a32", (1u << 18) | (1u << 31)},
        {"ATTR Crash 12 Loc", faLoc},  // unknown words and numbers are ignored
        {"ATTR ???", 1u << 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        LoadConfigText(std::string("[FREQ]\n") + c.config + "\n");
        EXPECT_EQ(ReadFreqSettings().Attr, c.attr);
        // A freq takes the bits its maker gives it, never the configured
        // ones: runs and tests under other settings make their own.
        EXPECT_EQ(Freq("X", "", -1)->Attr, 0u);  // Freq() sets its own
        TFreq fresh("X", "", Addr(1, 1, 1), Addr(1, 1, 2), -1, {});
        EXPECT_EQ(fresh.Attr, 0u);
    }
}

TEST_F(FreqModelTest, MacroTable) {
    TFreq f("FILE.ZIP", "LIST.TXT", Addr(2, 5020, 9999, 1), Addr(2, 5020, 52), 12, {"First line", "Second"});
    f.From.Name = "Vasya Pupkin";
    f.To.Name = "SysOp";
    f.Size = 1234;
    TFreq hand("", "", Addr(2, 5020, 1), Addr(2, 5020, 2), -1, {});
    struct Case {
        const TFreq* freq;
        const char* text;
        const char* expected;
    } cases[] = {
        {&f, "~FN ~FS ~FC~FB ~LN ~LL", "FILE.ZIP 1234 First line LIST.TXT 12"},
        {&f, "~AT ~AF ~NT ~NF", "2:5020/52 2:5020/9999.1 SysOp Vasya Pupkin"},
        {&f, "~FN,~FN,~FN", "FILE.ZIP,FILE.ZIP,FILE.ZIP"},  // every occurrence
        {&hand, "~FN ~FC| ~LN ~LL", "(Unknown) | Manual freq -1"},
        {&f, "~fn ~F N ~", "~fn ~F N ~"},  // case-sensitive; no viewer hook
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        c.freq->ExpandMacros(text);
        EXPECT_EQ(text, c.expected);
    }
}

TEST_F(FreqModelTest, OverwriteModeKeepsTheLengthAndCutsAtTheEnd) {
    TFreq f("FILE.ZIP", "LIST.TXT", Addr(2, 5020, 9999), Addr(2, 5020, 52), 12, {"Desc"});
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"~FN            |", "FILE.ZIP       |"},
        {"[~LL]", "[12 ]"},          // the rest of a longer macro is blanked
        {"12345 ~FN", "12345 FIL"},  // cut at the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        f.ExpandMacros(text, TMacroMode::Overwrite);
        EXPECT_EQ(text, c.expected);
        EXPECT_EQ(text.size(), std::string(c.text).size());
    }
}

TEST_F(FreqModelTest, ABoardsFileNameStaysDataInEveryMode) {
    const std::string hostile = "~AT$(rm -rf ~)`id`;'x'\"../..";
    TFreq f(hostile, "", Addr(2, 5020, 9999), Addr(2, 5020, 52), -1, {});
    std::string text = "~FN ~AT";
    f.ExpandMacros(text);
    EXPECT_EQ(text, hostile + " 2:5020/52");  // the name's "~AT" is not expanded again
    std::string cmd = "get ~FN from ~AT";
    f.ExpandMacros(cmd, TMacroMode::ShellQuoted);
    EXPECT_EQ(cmd, "get '~AT$(rm -rf ~)`id`;'\\''x'\\''\"../..' from '2:5020/52'");
}

}  // namespace
}  // namespace nivra

namespace nivra {
namespace {

// The list's macros (through the hook the manager gives its runs) expand the
// template's own text in overwrite mode too, never a value: a board's file
// name holding "~FF" goes into the files-list entry as that name.
TEST(FreqOverwriteHookTest, ListMacrosExpandTheTemplateNotTheValues) {
    const TListMacroHook hook = [](const TFreq&, std::string& text, TMacroMode mode) {
        EXPECT_EQ(mode, TMacroMode::Overwrite);
        for (auto at = text.find("~FF"); at != std::string::npos; at = text.find("~FF", at + 1))
            text.replace(at, 3, "VAL");
    };
    FtnAddress a;
    TFreq f("~FF.ZIP", "LIST.TXT", a, a, 3, {"~FF desc"});
    std::string text = "~FN      ~FC       [~FF]";
    f.ExpandMacros(text, TMacroMode::Overwrite, hook);
    EXPECT_EQ(text, "~FF.ZIP  ~FF desc  [VAL]");
}

}  // namespace
}  // namespace nivra

namespace nivra {
namespace {

// Two equal freqs exist after an edit gave one the other's name: joining
// puts every freq it takes back, so neither request is dropped.
TEST(JoinFreqsEqualTest, TwoEqualFreqsToTwoSystemsBothStay) {
    TFreqCollection coll;
    FtnAddress from, one, two;
    one.Zone = two.Zone = 2;
    one.Node = 1;
    two.Node = 2;
    ASSERT_TRUE(coll.Insert(std::make_unique<TFreq>("A.ZIP", "L", from, one, 1, std::vector<std::string>{})));
    ASSERT_TRUE(coll.Insert(std::make_unique<TFreq>("B.ZIP", "L", from, two, 1, std::vector<std::string>{})));
    coll.At(1)->FileName = "A.ZIP";  // as the edit dialog does
    coll.Reindex();
    JoinFreqs(coll);
    ASSERT_EQ(coll.Count(), 2);
    EXPECT_EQ(coll.At(0)->To.Node, 1);
    EXPECT_EQ(coll.At(1)->To.Node, 2);
}

}  // namespace
}  // namespace nivra
