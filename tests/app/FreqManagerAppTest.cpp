// The freq manager inside the application: its place, the commands its
// count enables, and the question it asks before the program ends.

#include "AppFixture.h"
#include "config/Commands.h"
#include "freq/Freq.h"
#include "support/GoldenScreen.h"
#include "tui/core/Keys.h"

namespace nivra::apptest {
namespace {

bool SendFreq(TView* app, uint16_t command, TFreq* freq) {
    return message(app, evBroadcast, command, freq) != nullptr;
}

TFreq* NewFreq() { return new TFreq("FILE.ZIP", "LIST.TXT", FtnAddress{}, FtnAddress{}, 3, {}); }

TEST_F(AppFixture, FreqCommandsFollowThePendingCount) {
    TNivraApp& app = Start();
    TView* manager = message(&app, evBroadcast, cmFindFreqManager);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetBounds(), TRect(70, 0, 80, 1));
    const uint16_t freqCommands[] = {cmFreqRemove, cmFreqEdit, cmFreqCreate, cmFreqDelete};
    app.Idle();
    for (uint16_t c : freqCommands) EXPECT_FALSE(TView::CommandEnabled(c)) << c;

    TFreq* freq = NewFreq();
    ASSERT_TRUE(SendFreq(&app, cmFreqAdd, freq));  // the manager owns it now
    app.Idle();
    for (uint16_t c : freqCommands) EXPECT_TRUE(TView::CommandEnabled(c)) << c;
    app.Flush();
    EXPECT_TRUE(test::ScreenMatches(*term_, {"1 Freqs   "}, 70, 0));

    std::unique_ptr<TFreq> key(NewFreq());
    ASSERT_TRUE(SendFreq(&app, cmFreqRemove, key.get()));
    app.Idle();
    for (uint16_t c : freqCommands) EXPECT_FALSE(TView::CommandEnabled(c)) << c;
}

TEST_F(AppFixture, QuitWithPendingFreqsAsksFirst) {
    TNivraApp& app = Start();
    ASSERT_TRUE(SendFreq(&app, cmFreqAdd, NewFreq()));
    std::string asked;
    term_->SetEmptyQueueHook([&] {
        if (!asked.empty()) return;
        app.Flush();
        asked = term_->Contains("Create 1 freqs ?") ? "yes" : "no";
        term_->PushKey(kbEsc);
    });
    EXPECT_FALSE(app.Valid(cmQuit));  // Cancel keeps the program running
    EXPECT_EQ(asked, "yes");
    term_->SetEmptyQueueHook([&] { term_->PushKey(GetAltCode('N')); });
    EXPECT_TRUE(app.Valid(cmQuit));  // No ends it and discards the freq
    term_->SetEmptyQueueHook({});
    EXPECT_EQ(PendingFreqCount(message(&app, evBroadcast, cmFindFreqManager)), 0);
}

}  // namespace
}  // namespace nivra::apptest
