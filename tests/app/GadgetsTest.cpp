// The DOS build's status gadgets: the memory and load figures from the
// system's own accounts, their places on the top row, and the local menu
// (move, copy, remove) a right click opens.

#include <gtest/gtest.h>

#include "AppFixture.h"
#include "gadgets/ClockView.h"
#include "gadgets/SystemFigures.h"
#include "gadgets/SystemGadgets.h"
#include "platform/Profile.h"
#include "tui/views/MenuBar.h"
#include "tui/views/Program.h"

namespace nivra::apptest {
namespace {

using Action = TermInput::MouseAction;

TEST(SystemFigures, MemoryAndProcessorAccounts) {
    const char* meminfo =
        "MemTotal:       16318480 kB\nMemFree:          512000 kB\nMemAvailable:    1572864 kB\n";
    EXPECT_EQ(ParseMemAvailableKb(meminfo), 1572864u);
    EXPECT_EQ(ParseMemAvailableKb("MemTotal: 100 kB\nMemFree: 50 kB\n"), std::nullopt);  // old kernels
    EXPECT_EQ(ParseMemAvailableKb(""), std::nullopt);

    // user nice system idle iowait irq softirq steal guest guest_nice;
    // the per-processor lines do not count.
    const auto t = ParseCpuTimes("cpu  100 20 30 800 50 0 0 0 7 7\ncpu0 1 1 1 1 1 1 1 1\n");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->busy, 150u);
    EXPECT_EQ(t->total, 1000u);
    EXPECT_EQ(ParseCpuTimes("cpu0 1 2 3 4\n"), std::nullopt);
    EXPECT_EQ(ParseCpuTimes("cpu  1 2\n"), std::nullopt);

    EXPECT_EQ(LoadPercent({150, 1000}, {150 + 25, 1000 + 100}), 25);
    EXPECT_EQ(LoadPercent({150, 1000}, {150, 1000}), 0);  // no time passed
    EXPECT_EQ(LoadPercent({150, 1000}, {100, 900}), 0);   // counters reset
    EXPECT_EQ(LoadPercent({0, 0}, {500, 400}), 100);      // never above 100

    const struct {
        uint64_t kb;
        const char* text;
    } sizes[] = {{0, "0K"},
                 {999, "999K"},
                 {1000, "0M"},
                 {512 * 1024, "512M"},
                 {1572864, "1.5G"},
                 {32ull * 1024 * 1024, "32G"},
                 {2048ull * 1024 * 1024, "2T"}};
    for (const auto& s : sizes) EXPECT_EQ(FormatMemory(s.kb), s.text) << s.kb;
    for (uint64_t kb = 1; kb < (1ull << 40); kb = kb * 3 + 1) EXPECT_LE(FormatMemory(kb).size(), 5u) << kb;
}

TEST(SystemGadgets, ShowTheirFiguresAndFollowTheSystem) {
    std::string meminfo = "MemAvailable: 524288 kB\n";
    TMemoryView memory(TRect(0, 0, TMemoryView::kWidth, 1), [&] { return meminfo; });
    EXPECT_EQ(memory.Shown(), "512M");
    meminfo = "MemAvailable: 1572864 kB\n";
    memory.Update();
    EXPECT_EQ(memory.Shown(), "1.5G");
    meminfo = "";
    memory.Update();
    EXPECT_EQ(memory.Shown(), "?");

    std::string stat = "cpu  0 0 0 0 0 0 0 0\n";
    TLoadView load(TRect(0, 0, TLoadView::kWidth, 1), [&] { return stat; });
    EXPECT_EQ(load.Shown(), "CPU 0%");
    stat = "cpu  50 0 0 50 0 0 0 0\n";  // a second later: half busy
    load.Update();
    EXPECT_EQ(load.Shown(), "CPU 50%");
    stat = "cpu  55 0 0 50 0 0 0 0\n";  // too little time: the figure stays
    load.Update();
    EXPECT_EQ(load.Shown(), "CPU 50%");
    stat = "cpu  60 0 0 140 0 0 0 0\n";
    load.Update();
    EXPECT_EQ(load.Shown(), "CPU 10%");
}

class GadgetsApp : public AppFixture {
protected:
    std::vector<TGadgetView*> Gadgets() const {
        std::vector<TGadgetView*> all;
        app_->ForEach([&](TView* v) {
            if (auto* g = dynamic_cast<TGadgetView*>(v)) all.push_back(g);
        });
        return all;
    }
    int MenuEnd() const {
        const TMenuBar* bar = TProgram::menuBar;
        return bar->GetItemRect(int(bar->Menu().items.size()) - 1).b.x;
    }
    // Every gadget whole on the top row, off the menu titles and the freq
    // manager, none over another.
    void ExpectInTheirPlaces(int cols) {
        const auto all = Gadgets();
        for (size_t i = 0; i < all.size(); ++i) {
            const TRect r = all[i]->GetBounds();
            EXPECT_EQ(r.a.y, 0);
            EXPECT_EQ(r.b.y, 1);
            EXPECT_GT(r.a.x, MenuEnd()) << i;
            EXPECT_LE(r.b.x, cols - 10) << i;
            for (size_t j = i + 1; j < all.size(); ++j) {
                TRect both = r;
                EXPECT_TRUE(both.Intersect(all[j]->GetBounds()).Empty()) << i << " " << j;
            }
        }
    }
    void RightClick(TPoint p) {
        term_->PushMouse(Action::Down, p.x, p.y, mbRightButton);
        term_->PushMouse(Action::Up, p.x, p.y, 0);
    }
};

TEST_F(GadgetsApp, ClockAloneOnEightyColumnsAllThreeWhenWide) {
    ScopedBuildProfile dos(BuildKind::Dos);
    Start(80, 25);
    EXPECT_EQ(Gadgets().size(), 1u);
    ASSERT_NE(app_->Clock(), nullptr);
    ExpectInTheirPlaces(80);
    app_.reset();

    Start(132, 25);
    const auto all = Gadgets();
    ASSERT_EQ(all.size(), 3u);
    ExpectInTheirPlaces(132);
    app_->Flush();
    const std::string row = term_->Text(0, 0, 132);
    EXPECT_NE(row.find(app_->Clock()->Shown()), std::string::npos) << row;
    EXPECT_NE(row.find("CPU "), std::string::npos) << row;
    app_.reset();

    ScopedBuildProfile os2(BuildKind::Os2);
    Start(132, 25);
    EXPECT_TRUE(Gadgets().empty());
}

TEST_F(GadgetsApp, LocalMenuRemovesAndCopies) {
    ScopedBuildProfile dos(BuildKind::Dos);
    Start(132, 25);
    TClockView* clock = app_->Clock();
    ASSERT_NE(clock, nullptr);
    const TPoint at{clock->GetBounds().a.x + 2, 0};

    RightClick(at);
    term_->PushText("c");
    app_->Run();
    EXPECT_EQ(Gadgets().size(), 4u);
    ExpectInTheirPlaces(132);
    int clocks = 0;
    for (TGadgetView* g : Gadgets()) clocks += dynamic_cast<TClockView*>(g) != nullptr;
    EXPECT_EQ(clocks, 2);

    // Copies go on while there is room, then nothing happens.
    for (int i = 0; i < 8; ++i) {
        RightClick(at);
        term_->PushText("c");
    }
    app_->Run();
    ExpectInTheirPlaces(132);

    const size_t before = Gadgets().size();
    RightClick(at);
    term_->PushText("r");
    app_->Run();
    EXPECT_EQ(Gadgets().size(), before - 1);
    // The idle step goes on without it.
    app_->Idle();
}

TEST_F(GadgetsApp, MoveStaysOffTheMenuAndTheFreqManager) {
    ScopedBuildProfile dos(BuildKind::Dos);
    Start(80, 25);
    TClockView* clock = app_->Clock();
    ASSERT_NE(clock, nullptr);
    const TRect home = clock->GetBounds();

    RightClick({home.a.x + 1, 0});
    term_->PushText("m");
    term_->PushKey(kbLeft);
    term_->PushKey(kbLeft);
    term_->PushKey(kbEnter);
    app_->Run();
    EXPECT_EQ(clock->GetBounds(), TRect(home.a.x - 2, 0, home.b.x - 2, 1));

    // Home, Up and PgUp cannot take it onto the menu titles or off the row.
    RightClick({clock->GetBounds().a.x + 1, 0});
    term_->PushText("m");
    for (uint16_t k : {kbHome, kbUp, kbPgUp, kbCtrlLeft, kbEnter}) term_->PushKey(k);
    app_->Run();
    EXPECT_EQ(clock->GetBounds(), TRect(MenuEnd() + 1, 0, MenuEnd() + 1 + home.Width(), 1));

    // End, Down and PgDn stop short of the freq manager; Esc undoes a move.
    RightClick({clock->GetBounds().a.x + 1, 0});
    term_->PushText("m");
    for (uint16_t k : {kbEnd, kbDown, kbPgDn, kbEnter}) term_->PushKey(k);
    app_->Run();
    EXPECT_EQ(clock->GetBounds(), TRect(70 - home.Width(), 0, 70, 1));
    const TRect kept = clock->GetBounds();
    RightClick({kept.a.x + 1, 0});
    term_->PushText("m");
    for (uint16_t k : {kbLeft, kbLeft, kbEsc}) term_->PushKey(k);
    app_->Run();
    EXPECT_EQ(clock->GetBounds(), kept);
    ExpectInTheirPlaces(80);
}

}  // namespace
}  // namespace nivra::apptest
