// The topic history of a run: going back, going back and then on, the
// floor at slot 0 and the ring after 128 entries.

#include <gtest/gtest.h>

#include <vector>

#include "help/HelpHistory.h"

namespace nivra::test {
namespace {

class TopicHistory : public ::testing::Test {
protected:
    std::vector<int32_t> Back(int n) {
        std::vector<int32_t> out;
        for (int i = 0; i < n; ++i) out.push_back(history.Prev());
        return out;
    }
    TTopicHistory history;
};

enum : int32_t { A = 101, B = 102, C = 103, D = 104 };

TEST_F(TopicHistory, BackThenOnKeepsTheTopicsWalkedOver) {
    history.Push(A);
    history.Push(B);
    history.Push(C);
    EXPECT_EQ(Back(2), (std::vector<int32_t>{B, A}));
    history.Push(D);  // the ring is now A B C B A D
    EXPECT_EQ(history.End(), 6);
    EXPECT_EQ(history.Ptr(), 5);
    EXPECT_EQ(Back(6), (std::vector<int32_t>{A, B, C, B, A, A}));
}

TEST_F(TopicHistory, EmptyHistoryGivesTopicZero) {
    EXPECT_EQ(Back(2), (std::vector<int32_t>{0, 0}));
    history.Push(A);  // one entry: going back stays on it
    EXPECT_EQ(Back(2), (std::vector<int32_t>{A, A}));
}

TEST_F(TopicHistory, AfterOneHundredThirtyTopicsSlotZeroIsTheFloor) {
    for (int32_t t = 1; t <= 130; ++t) history.Push(t);
    EXPECT_EQ(history.End(), 2);
    EXPECT_EQ(history.Ptr(), 1);
    EXPECT_EQ(Back(3), (std::vector<int32_t>{129, 129, 129}));
}

TEST_F(TopicHistory, GoingOnFromAFullRingWrapsWithoutLosingTheWalk) {
    for (int32_t t = 1; t <= 127; ++t) history.Push(t);
    EXPECT_EQ(Back(3), (std::vector<int32_t>{126, 125, 124}));
    history.Push(500);  // appends 126, 125, 124, then 500 over slots 127, 0, 1, 2
    EXPECT_EQ(history.End(), 3);
    EXPECT_EQ(history.Ptr(), 2);
    EXPECT_EQ(Back(3), (std::vector<int32_t>{124, 125, 125}));
}

}  // namespace
}  // namespace nivra::test
