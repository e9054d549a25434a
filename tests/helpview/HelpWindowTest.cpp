// The help window on a headless 80 x 25 screen: its golden screen, the
// colours of text and references, the keys and the mouse on references,
// the history across topics, closing, and re-wrapping when it grows.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "config/Commands.h"
#include "help/HelpBytes.h"
#include "help/HelpCompiler.h"
#include "help/HelpHistory.h"
#include "helpview/HelpWindow.h"
#include "support/GoldenScreen.h"
#include "tui/core/Keys.h"
#include "tui/term/HeadlessTerminal.h"
#include "tui/views/Desktop.h"
#include "tui/views/Program.h"

namespace nivra::test {
namespace {

// The help window's colours as the application's colour palette has them.
constexpr uint8_t kHelpColors[8] = {0x37, 0x3F, 0x3A, 0x13, 0x13, 0x30, 0x3E, 0x1E};
// These repeat the last three entries of kHelpColors. A change to the table has to be made here
// too, or the attribute checks below compare against old colours.
constexpr uint8_t kText = 0x30, kRef = 0x3E, kSelected = 0x1E;

// A program whose palette is its own copy, so the expected attributes rest on kHelpColors and not
// on what the default colour palette holds for the help window.
class HelpProgram : public TProgram {
public:
    explicit HelpProgram(std::unique_ptr<Terminal> t) : TProgram(std::move(t)) {
        InitParts();
        palette_ = DefaultAppPalette(AppPaletteKind::Color);
        // Overwrites entries 144 to 151, so it must come after the assignment above, which
        // replaces the whole palette.
        for (size_t i = 0; i < 8; ++i) palette_.Set(144 + i, kHelpColors[i]);
    }
    const TPalette* GetPalette() const override { return &palette_; }

private:
    TPalette palette_;
};

std::string Source() {
    std::string far;
    for (int i = 1; i <= 30; ++i) far += " line " + std::to_string(i) + "\n";
    return ".topic Contents 0\n"
           " Test index\n"
           "\n"
           "Read {the keys:Keys} first, then {the far topic:Far} when you have time to scroll.\n"
           ".topic Keys 1\n"
           " Keys\n"
           "\n"
           "Tab moves, Enter follows. Back to {the index:Contents}.\n"
           ".topic Far 2\n" +
           far + "At the end, {the index:Contents}.\n.topic Plain 3\nNo references here.\n";
}

class HelpWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto t = std::make_unique<HeadlessTerminal>(80, 25);
        // The program takes ownership of the terminal in the next line, so the raw pointer is
        // taken first; it is valid only until program is reset.
        term = t.get();
        program = std::make_unique<HelpProgram>(std::move(t));
        program->SetEndWhenInputEnds(true);
        const THelpCompileResult r = CompileHelp({{"test.txt", Source()}});
        ASSERT_TRUE(r.errors.empty()) << r.errors[0];
        bytes = r.bytes;
    }
    void TearDown() override {
        // The window goes while the desktop that holds it still exists. It stays null in a test
        // that never inserts one.
        if (window) TProgram::deskTop->Destroy(window);
        program.reset();
    }
    // The desktop owns the inserted window and the fixture only points to it. TearDown destroys
    // just the last one opened, so call this once per test.
    THelpViewer& Open(int32_t context) {
        window = static_cast<THelpWindow*>(
            TProgram::deskTop->Insert(std::make_unique<THelpWindow>(FromBytes(bytes), context, history)));
        return *window->Viewer();
    }
    // Hands the key straight to the window, past the terminal's queue. The event is local, so a
    // test that must see whether it was consumed builds its own.
    void Key(uint16_t code) {
        TEvent e = TEvent::Key(code);
        window->HandleEvent(e);
    }
    void Command(uint16_t command) {
        TEvent e = TEvent::Command(command);
        window->HandleEvent(e);
    }
    void Show() { program->Flush(); }

    HeadlessTerminal* term = nullptr;
    std::unique_ptr<HelpProgram> program;
    TTopicHistory history;  // the run's, shared by every window the test opens
    std::string bytes;
    THelpWindow* window = nullptr;
};

TEST_F(HelpWindowTest, GoldenScreenOfTheIndexTopic) {
    THelpViewer& v = Open(0);
    Show();
    // Desktop coordinates: 50 by 18, with 15 columns free on either side. Desktop row 3 is screen
    // row 4, where the golden rows start.
    EXPECT_EQ(window->GetBounds(), TRect(15, 3, 65, 21));  // centred in rows 1..24
    // Relative to the window: 46 columns by 16 rows, with its first cell at screen column 17, row
    // 5.
    EXPECT_EQ(v.GetBounds(), TRect(2, 1, 48, 17));
    EXPECT_TRUE(ScreenMatches(*term,
                              {
                                  "╔═[■]═════════════════ Help ═════════════════[↑]═╗",
                                  "║  Test index                                    ▲",
                                  "║                                                ■",
                                  "║ Read the keys first, then the far topic when   ▒",
                                  "║ you have time to scroll.                       ▒",
                                  "║                                                ▒",
                              },
                              15, 4))
        << ScreenDump(*term);
    EXPECT_TRUE(ScreenMatches(*term,
                              {"║                                                ▼",
                               "╚═◄■▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒►─┘"},
                              15, 20))
        << ScreenDump(*term);
    // Text, the selected first reference, the second reference.
    EXPECT_TRUE(AttrsMatch(*term, 7, 17, {kText, kText, kText, kText, kText, kSelected, kSelected}));
    // AttrsMatch takes the row before the column, ScreenMatches the column before the row. "Read "
    // fills columns 17 to 21, so "the keys" covers 22 to 29 and column 30 is plain text again.
    EXPECT_TRUE(AttrsMatch(*term, 7, 28, {kSelected, kSelected, kText}));
    EXPECT_TRUE(AttrsMatch(*term, 7, 42, {kText, kRef, kRef, kRef}));
    EXPECT_TRUE(AttrsMatch(*term, 7, 54, {kRef, kRef, kText}));
}

TEST_F(HelpWindowTest, TabShiftTabAndEnterFollowReferences) {
    THelpViewer& v = Open(0);
    EXPECT_EQ(v.Selected(), 1);
    Key(kbTab);
    EXPECT_EQ(v.Selected(), 2);
    Key(kbTab);
    EXPECT_EQ(v.Selected(), 1);  // wraps to the first
    Key(kbShiftTab);
    EXPECT_EQ(v.Selected(), 2);  // and back to the last
    Key(kbEnter);
    EXPECT_EQ(v.TopicNumber(), 2);
    EXPECT_EQ(v.Selected(), 1);
    EXPECT_EQ(v.delta, TPoint(0, 0));
    // Far's only reference is below the window: Tab scrolls it into view.
    Key(kbTab);
    EXPECT_EQ(v.Selected(), 1);
    EXPECT_EQ(v.delta.y, 31 - 16);
    Show();
    EXPECT_TRUE(ScreenMatches(*term, {"║ At the end, the index.                         ▼"}, 15, 20))
        << ScreenDump(*term);
    Key(kbEnter);
    EXPECT_EQ(v.TopicNumber(), 0);
    // The previous-topic command walks back through the topics followed.
    Command(cmPrevHelp);
    // Following references recorded 2 and then 0, so one step back from 0 gives 2. The topic the
    // window opened with was not recorded, which is why the next step cannot reach it.
    EXPECT_EQ(v.TopicNumber(), 2);
    Command(cmPrevHelp);
    EXPECT_EQ(v.TopicNumber(), 2);  // slot 0 is the floor
}

TEST_F(HelpWindowTest, TopicWithoutReferencesIgnoresTabAndEnter) {
    THelpViewer& v = Open(3);
    for (uint16_t k : {kbTab, kbShiftTab, kbEnter}) {
        TEvent e = TEvent::Key(k);
        // Sent to the viewer directly so that the event can be examined afterwards.
        v.HandleEvent(e);
        EXPECT_EQ(e.what, evKeyDown) << k;  // left for others
        EXPECT_EQ(v.TopicNumber(), 3);
    }
    EXPECT_EQ(history.End(), 0);
}

TEST_F(HelpWindowTest, ClickSelectsDoubleClickFollows) {
    THelpViewer& v = Open(0);
    Show();
    // "the keys" on row 7, columns 22..29 of the screen, "the far topic"
    // columns 43..55.
    TEvent miss = TEvent::Mouse(evMouseDown, {30, 8});
    v.HandleEvent(miss);
    EXPECT_EQ(miss.what, evMouseDown);  // no reference there
    EXPECT_EQ(v.Selected(), 1);
    // Column 55 is the last cell of the second reference, and column 22 below is the first cell of
    // the first, so both edges count as hits.
    TEvent click = TEvent::Mouse(evMouseDown, {55, 7});
    v.HandleEvent(click);
    EXPECT_EQ(click.what, evNothing);
    EXPECT_EQ(v.Selected(), 2);
    EXPECT_EQ(v.TopicNumber(), 0);
    // The double click follows the reference under the mouse, topic 1, although the second one was
    // selected before.
    TEvent twice = TEvent::Mouse(evMouseDown, {22, 7}, mbLeftButton, true);
    v.HandleEvent(twice);
    EXPECT_EQ(v.TopicNumber(), 1);
    EXPECT_EQ(history.End(), 1);
}

TEST_F(HelpWindowTest, EscClosesTheModalWindowAndRecordsTheSelectedReference) {
    // The test owns this window and leaves the fixture's pointer null, so TearDown does not
    // destroy it a second time.
    auto w = std::make_unique<THelpWindow>(FromBytes(bytes), 1, history);
    // Queued beforehand, because ExecView returns only once the window has ended.
    term->PushKey(kbEsc);
    EXPECT_EQ(TProgram::deskTop->ExecView(w.get()), cmClose);
    // The selected reference of the topic left is in the history now.
    EXPECT_EQ(history.End(), 1);
    // Topic 1's selected reference leads to topic 0. An empty history also gives 0, so the End
    // check above is what proves the entry was made.
    EXPECT_EQ(history.Prev(), 0);
}

TEST_F(HelpWindowTest, GrowingRewrapsTheText) {
    THelpViewer& v = Open(0);
    EXPECT_EQ(v.Topic().CountLines(), 4);
    window->Locate(TRect(0, 0, 80, 20));
    EXPECT_EQ(v.size.x, 76);
    EXPECT_EQ(v.Topic().Width(), 76);
    // The paragraph with the references is 69 characters long: two lines at width 46, one at 76.
    // With the title and the empty line that makes 3 instead of 4.
    EXPECT_EQ(v.Topic().CountLines(), 3);
    EXPECT_EQ(v.limit, TPoint(THelpViewer::kHorizontalLimit, 3));
}

TEST_F(HelpWindowTest, AFileWithoutTheTopicShowsNoHelp) {
    window = static_cast<THelpWindow*>(
        TProgram::deskTop->Insert(std::make_unique<THelpWindow>(FromBytes("not a help file"), 7, history)));
    Show();
    // Screen row 6 is the viewer's second row, since the substitute topic starts with an empty
    // line.
    EXPECT_TRUE(ScreenMatches(*term, {"║  No help available in this context.            ■"}, 15, 6))
        << ScreenDump(*term);
}

}  // namespace
}  // namespace nivra::test
