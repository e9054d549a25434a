// TFreqCollection with its index: Search, Insert and Take answer
// exactly as a plain scan with SameFreq does, over long mixed runs with
// several freqs on one line (lists, manual freqs), names differing in case,
// names edited in place, removals at the front, the back and the middle.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "freq/Freq.h"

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

}  // namespace
}  // namespace nivra
