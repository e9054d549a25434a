// TFreqCollection with its index: Search, Insert and Take answer
// exactly as a plain scan with SameFreq does, over long mixed runs with
// several freqs on one line (lists, manual freqs), names differing in case,
// names edited in place, removals at the front, the back and the middle;
// and freqs tagged in batches, kept compact until they are needed whole,
// answer as the whole freqs they stand for.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "freq/Freq.h"
#include "platform/CodePages.h"

namespace nivra {
namespace {

std::unique_ptr<TFreq> MakeFreq(const std::string& name, const std::string& list, int32_t line) {
    return std::make_unique<TFreq>(name, list, FtnAddress{}, FtnAddress{}, line, std::vector<std::string>{});
}

// The collection's rule read literally: the first SameFreq element.
int ScanSearch(const TFreqCollection& c, const TFreq& key) {
    for (int i = 0; i < c.Count(); ++i)
        if (SameFreq(*c.At(i), key)) return i;
    return -1;
}

TEST(FreqCollectionIndex, AnswersAsAPlainScanOverMixedRuns) {
    std::mt19937 rng(7);
    const char* const names[] = {"FILE.ZIP", "file.zip", "OTHER.ARJ", "", "X"};
    const char* const lists[] = {"A.LST", "a.lst", "B.LST", ""};
    TFreqCollection c;
    std::vector<const TFreq*> order;  // what the collection must hold, in order
    for (int step = 0; step < 20000; ++step) {
        SCOPED_TRACE(step);
        const int32_t line = static_cast<int32_t>(rng() % 40) - 1;  // -1 .. 38
        auto freq = MakeFreq(names[rng() % 5], lists[rng() % 4], line);
        const unsigned op = rng() % 10;
        if (op < 5) {
            const bool expectAdded = ScanSearch(c, *freq) < 0;
            const TFreq* raw = freq.get();
            ASSERT_EQ(c.Insert(std::move(freq)), expectAdded);
            if (expectAdded) order.push_back(raw);
        } else if (op < 8) {
            ASSERT_EQ(c.Search(*freq), ScanSearch(c, *freq));
        } else if (op < 9 && c.Count() > 0) {
            // From the front, the back or anywhere.
            const int where = static_cast<int>(rng() % 3);
            const int index = where == 0   ? 0
                              : where == 1 ? c.Count() - 1
                                           : static_cast<int>(rng() % c.Count());
            std::unique_ptr<TFreq> taken = c.Take(index);
            ASSERT_EQ(taken.get(), order[static_cast<std::size_t>(index)]);
            order.erase(order.begin() + index);
        } else if (c.Count() > 0) {
            // A name edited in place (the edit dialog) may make two equal;
            // the editor tells the collection.
            c.At(static_cast<int>(rng() % c.Count()))->FileName = names[rng() % 5];
            c.Reindex();
        }
        ASSERT_EQ(c.Count(), static_cast<int>(order.size()));
    }
    for (int i = 0; i < c.Count(); ++i) EXPECT_EQ(c.At(i), order[static_cast<std::size_t>(i)]);
    c.FreeAll();
    EXPECT_EQ(c.Search(*MakeFreq("FILE.ZIP", "A.LST", 1)), -1);
    EXPECT_TRUE(c.Insert(MakeFreq("FILE.ZIP", "A.LST", 1)));
}

TEST(FreqCollectionIndex, HundredThousandFreqsStayDistinctAndFindable) {
    TFreqCollection c;
    for (int32_t line = 0; line < 100000; ++line)
        ASSERT_TRUE(c.Insert(MakeFreq("F" + std::to_string(line) + ".ZIP", "BIG.LST", line)));
    EXPECT_FALSE(c.Insert(MakeFreq("f77777.zip", "big.lst", 77777)));
    EXPECT_EQ(c.Search(*MakeFreq("F77777.ZIP", "BIG.LST", 77777)), 77777);
    EXPECT_EQ(c.Search(*MakeFreq("F77777.ZIP", "BIG.LST", 77778)), -1);
    // Untagging in order takes the front each time.
    for (int32_t line = 0; line < 50000; ++line) {
        const int found = c.Search(*MakeFreq("F" + std::to_string(line) + ".ZIP", "BIG.LST", line));
        ASSERT_EQ(found, 0);
        c.FreeAt(found);
    }
    EXPECT_EQ(c.Count(), 50000);
    EXPECT_EQ(c.Search(*MakeFreq("F99999.ZIP", "BIG.LST", 99999)), 49999);
    // A moved collection keeps its index (joining replaces it so).
    TFreqCollection moved = std::move(c);
    EXPECT_EQ(moved.Search(*MakeFreq("F50000.ZIP", "BIG.LST", 50000)), 0);
}

FtnAddress Addr(int zone, int net, int node) {
    FtnAddress a;
    a.Zone = static_cast<int16_t>(zone);
    a.Net = static_cast<int16_t>(net);
    a.Node = static_cast<int16_t>(node);
    return a;
}

// A list as the tags read it: line n names "F<n>.ZIP" (or what was set).
class FakeOrigin : public TFreqOrigin {
public:
    explicit FakeOrigin(std::string listName) : TFreqOrigin(std::move(listName)) {}
    std::string FileName(int32_t line) const override {
        ++reads;
        if (gone) return {};
        auto it = names.find(line);
        return it != names.end() ? it->second : "F" + std::to_string(line) + ".ZIP";
    }
    std::vector<std::string> Desc(int32_t line) const override {
        if (gone) return {};
        return {"about " + std::to_string(line), "more"};
    }
    std::map<int32_t, std::string> names;
    bool gone = false;
    mutable int reads = 0;
};

TTagBatch Batch(const std::shared_ptr<TFreqOrigin>& origin, const std::vector<int32_t>& lines,
                const TFreqDest& dest = {}) {
    TTagBatch batch{origin, {dest}, {}};
    for (int32_t line : lines) batch.Tags.push_back({line, 0});
    return batch;
}

std::vector<int32_t> Range(int32_t from, int32_t to) {
    std::vector<int32_t> lines;
    for (int32_t n = from; n < to; ++n) lines.push_back(n);
    return lines;
}

std::string Identities(const TFreqCollection& c) {
    std::string out;
    for (int i = 0; i < c.Count(); ++i) out += c.At(i)->FileName + "@" + std::to_string(c.At(i)->Line) + " ";
    return out;
}

TEST(FreqCollectionTagged, BatchesAnswerAsTheWholeFreqsTheyStandFor) {
    // Small batches are looked up line by line, large ones matched in one
    // walk: both must give what one Insert / Remove per freq gives, in
    // order, with whole freqs of the same list (a list closed and opened
    // again, a freq by cmFreqAdd) and of a list of another name among them.
    for (int32_t size : {3, 200}) {
        SCOPED_TRACE(size);
        auto list = std::make_shared<FakeOrigin>("A.LST");
        auto again = std::make_shared<FakeOrigin>("a.lst");  // the same list in a new window
        TFreqCollection c, model;
        auto both = [&](auto act) {
            act(c);
            act(model);
        };
        both([&](TFreqCollection& k) { k.Insert(MakeFreq("F1.ZIP", "A.LST", 1)); });
        both([&](TFreqCollection& k) { k.Insert(MakeFreq("F3.ZIP", "B.LST", 3)); });
        EXPECT_EQ(c.AddTagged(Batch(list, Range(0, size))), size - 1);  // line 1 was pending
        for (int32_t n = 0; n < size; ++n)
            model.Insert(MakeFreq("F" + std::to_string(n) + ".ZIP", "A.LST", n));
        // Tagged again, from either window: nothing new.
        EXPECT_EQ(c.AddTagged(Batch(list, Range(0, size))), 0);
        EXPECT_EQ(c.AddTagged(Batch(again, {0, size - 1})), 0);
        ASSERT_EQ(Identities(c), Identities(model));

        // Untag a subset: every other line, and lines never tagged.
        std::vector<int32_t> odd;
        for (int32_t n = 1; n < size + 4; n += 2) odd.push_back(n);
        TUntagBatch untag{list.get(), odd};
        const int removed = c.RemoveTagged(untag);
        int expected = 0;
        for (int32_t n : odd)
            if (model.Remove(*MakeFreq("F" + std::to_string(n) + ".ZIP", "A.LST", n))) ++expected;
        EXPECT_EQ(removed, expected);
        EXPECT_EQ(static_cast<int>(untag.Lines.size()), expected);
        for (int32_t n : untag.Lines) EXPECT_LT(n, size);  // what was found, in order
        ASSERT_EQ(Identities(c), Identities(model));
        // The other list's freq on line 3 stays; a line read through the
        // second window is the same freq.
        EXPECT_GE(c.Search(*MakeFreq("F3.ZIP", "B.LST", 3)), 0);
        TUntagBatch viaAgain{again.get(), {0}};
        EXPECT_EQ(c.RemoveTagged(viaAgain), 1);
        model.Remove(*MakeFreq("F0.ZIP", "A.LST", 0));
        ASSERT_EQ(Identities(c), Identities(model));
    }
}

TEST(FreqCollectionTagged, AFreqBuiltWholeTakesItsDestinationAndSurvivesItsList) {
    auto list = std::make_shared<FakeOrigin>("LIST.TXT");
    TFreqCollection c;
    TFreqDest board{Addr(2, 5020, 1), Addr(2, 5020, 200), 0x42, TCodePage::Cp1251};
    TFreqDest other = board;
    other.To = Addr(2, 5020, 300);
    TTagBatch batch = Batch(list, {4, 5}, board);
    batch.Dests.push_back(other);
    batch.Tags[1].Dest = 1;
    ASSERT_EQ(c.AddTagged(batch), 2);
    // An edit of the whole freq is what is written, and the list's line is
    // no longer read for it.
    TFreq* edited = c.At(0);
    EXPECT_EQ(edited->FileName, "F4.ZIP");
    EXPECT_EQ(edited->Desc, (std::vector<std::string>{"about 4", "more"}));
    EXPECT_EQ(edited->ListName, "LIST.TXT");
    EXPECT_EQ(edited->Attr, 0x42u);
    EXPECT_EQ(edited->Page, TCodePage::Cp1251);
    EXPECT_EQ(FormatAddress(edited->To), "2:5020/200");
    edited->FileName = "RENAMED.ZIP";
    c.Reindex();
    // The list closes: what was still compact is built now; afterwards the
    // list has nothing left to read.
    c.Release(list.get());
    list->gone = true;
    const int reads = list->reads;
    EXPECT_EQ(c.At(0)->FileName, "RENAMED.ZIP");
    EXPECT_EQ(c.At(1)->FileName, "F5.ZIP");
    EXPECT_EQ(c.At(1)->Desc.front(), "about 5");
    EXPECT_EQ(FormatAddress(c.At(1)->To), "2:5020/300");
    EXPECT_EQ(list->reads, reads);
    // Found by its new name only.
    EXPECT_EQ(c.Search(*MakeFreq("renamed.zip", "list.txt", 4)), 0);
    EXPECT_EQ(c.Search(*MakeFreq("F4.ZIP", "LIST.TXT", 4)), -1);
}

TEST(FreqCollectionTagged, EveryLineIsWalkedWithoutBuildingAnyFreq) {
    auto list = std::make_shared<FakeOrigin>("A.LST");
    TFreqCollection c;
    c.Insert(MakeFreq("HAND", "", -1));
    ASSERT_EQ(c.AddTagged(Batch(list, {7, 9})), 2);
    auto joined = MakeFreq("J1 J2", "B.LST", 3);
    joined->Joined.push_back({"C.LST", 4, "J2", 0});
    c.Append(std::move(joined));
    list->reads = 0;
    std::vector<std::string> lines;
    c.ForEachLine([&](int index, const std::string& name, int32_t line) {
        lines.push_back(std::to_string(index) + " " + name + ":" + std::to_string(line));
    });
    EXPECT_EQ(lines, (std::vector<std::string>{"0 :-1", "1 A.LST:7", "2 A.LST:9", "3 B.LST:3", "3 C.LST:4"}));
    EXPECT_EQ(list->reads, 0);
}

}  // namespace
}  // namespace nivra
