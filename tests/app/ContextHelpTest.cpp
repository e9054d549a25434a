// Context help inside the application: F1 shows the topic of what has the
// focus (the empty desktop, a dialog, a menu), F1 inside the help window
// opens no second one, and the previous-topic key works in the window.

#include <fstream>
#include <sstream>

#include "AppFixture.h"
#include "config/Commands.h"
#include "config/HelpContexts.h"
#include "help/HelpCompiler.h"
#include "help/HelpHistory.h"
#include "helpview/HelpWindow.h"
#include "support/GoldenScreen.h"
#include "tui/core/Keys.h"
#include "tui/views/Desktop.h"

namespace nivra::apptest {
namespace {

std::string Joined(const std::vector<std::string>& rows) {
    std::string all;
    for (const std::string& row : rows) all += row + "\n";
    return all;
}

class ContextHelp : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        std::ifstream in(std::string(NIVRA_SOURCE_DIR) + "/help/nivra.hlp.txt", std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        const THelpCompileResult r = CompileHelp({{"nivra.hlp.txt", s.str()}});
        ASSERT_TRUE(r.errors.empty());
        ASSERT_TRUE(dir_.Write("help.hlp", r.bytes));
        WriteConfig("[DIRECTORY]\nHELPFILE " + dir_.File("help.hlp") + "\n");
    }
    // Every screen seen while the queue ran dry, with the number of help
    // windows at that moment.
    void Watch() {
        term_->SetEmptyQueueHook([this] {
            shots_.push_back(Joined(term_->ScreenUtf8()));
            int windows = 0;
            for (const auto& v : TProgram::application->Subviews())
                if (dynamic_cast<THelpWindow*>(v.get())) ++windows;
            helpWindows_.push_back(windows);
        });
    }
    void Fetch() {
        TEvent e;
        app_->GetEvent(e);
        EXPECT_EQ(e.what, evNothing);
    }
    std::vector<std::string> shots_;
    std::vector<int> helpWindows_;
};

TEST_F(ContextHelp, F1OnTheMainScreenShowsItsTopic) {
    Start();
    bool seen = false;
    term_->SetEmptyQueueHook([&] {
        if (seen) return;
        seen = true;
        // Centred on the desktop (rows 1..23), in front of everything.
        EXPECT_TRUE(test::ScreenMatches(*term_,
                                        {
                                            "╔═[■]═════════════════ Help ═════════════════[↑]═╗",
                                            "║  The main screen                               ▲",
                                            "║                                                ■",
                                            "║ The top row is the menu bar; at its right end  ▒",
                                            "║ the freq counter shows how many file requests  ▒",
                                        },
                                        15, 3))
            << test::ScreenDump(*term_);
    });
    term_->PushKey(kbF1);
    Fetch();
    EXPECT_TRUE(seen);
    Watch();
    term_->PushKey(kbF1);
    Fetch();
    ASSERT_FALSE(shots_.empty());
    EXPECT_NE(shots_[0].find(" Help "), std::string::npos) << shots_[0];
    EXPECT_NE(shots_[0].find("The main screen"), std::string::npos) << shots_[0];
    EXPECT_EQ(shots_[0].find("Error reading help file"), std::string::npos) << shots_[0];
}

TEST_F(ContextHelp, F1InsideHelpOpensNoSecondWindow) {
    Start();
    Watch();
    term_->PushKey(kbF1);
    term_->PushKey(kbF1);
    term_->PushKey(kbF1);
    Fetch();
    ASSERT_FALSE(helpWindows_.empty());
    for (int n : helpWindows_) EXPECT_EQ(n, 1);
}

TEST_F(ContextHelp, F1InADialogShowsTheDialogsTopic) {
    Start();
    term_->PushKey(kbF1);
    const std::string shot = Joined(ScreenDuring(cmAbout));
    EXPECT_NE(shot.find(" About "), std::string::npos) << shot;
    EXPECT_NE(shot.find("The program's name and version"), std::string::npos) << shot;
}

TEST_F(ContextHelp, F1InAnOpenMenuShowsThatMenusTopic) {
    Start();
    Watch();
    term_->PushKey(kbF10);
    term_->PushKey(kbRight);
    term_->PushKey(kbDown);  // the File menu drops down
    term_->PushKey(kbF1);
    for (int turn = 0; turn < 3 && shots_.empty(); ++turn) app_->RunOnce();
    ASSERT_FALSE(shots_.empty());
    EXPECT_NE(shots_[0].find("The File menu"), std::string::npos) << shots_[0];
}

TEST_F(ContextHelp, FollowingAReferenceAndGoingBack) {
    Start();
    Watch();
    term_->PushKey(kbF1);     // the main screen's topic: its first reference is the menu bar
    term_->PushKey(kbEnter);  // follow it
    term_->PushKey(kbTab);
    term_->PushKey(kbEnter);  // the menu bar's second reference: the File menu
    term_->PushKey(kbAltF1);  // back to the menu bar
    Fetch();
    ASSERT_FALSE(shots_.empty());
    EXPECT_NE(shots_[0].find("The menu bar"), std::string::npos) << shots_[0];
    // The main screen F1 opened, menu bar, File menu; closing from the
    // menu bar (after going back) appends the menu bar again and its
    // selected reference, the :)) menu.
    TTopicHistory& history = app_->TopicHistory();
    EXPECT_EQ(history.End(), 5);
    for (int32_t topic : {hcMenus, hcMenuFile, hcMenus, hcMainScreen}) EXPECT_EQ(history.Prev(), topic);
}

// With help closed, the previous-topic command (Alt+F1, or the Help menu's
// item) opens help where it was, and going on back reaches the topic F1
// first opened.
TEST_F(ContextHelp, PreviousTopicWithHelpClosedReopensWhereHelpWas) {
    const struct {
        const char* how;
        bool byMenu;
    } ways[] = {{"Alt+F1", false}, {"Help menu, Previous topic", true}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        shots_.clear();
        Start();
        term_->PushKey(kbF1);     // the main screen's topic
        term_->PushKey(kbEnter);  // its first reference, the menu bar
        term_->PushKey(kbEsc);    // closed on the menu bar
        Fetch();
        Watch();
        if (way.byMenu)
            app_->PutEvent(TEvent::Command(cmPrevHelp));
        else
            term_->PushKey(kbAltF1);
        bool again = false;
        term_->SetEmptyQueueHook([&] {
            shots_.push_back(Joined(term_->ScreenUtf8()));
            if (!again) term_->PushKey(kbAltF1);  // inside help now
            again = true;
        });
        Fetch();
        ASSERT_GE(shots_.size(), 2u);
        EXPECT_NE(shots_[0].find("The menu bar"), std::string::npos) << shots_[0];
        EXPECT_NE(shots_[1].find("The main screen"), std::string::npos) << shots_[1];
        term_->SetEmptyQueueHook({});
    }
}

TEST_F(ContextHelp, HelpColorsPaintTheWindow) {
    WriteConfig("[DIRECTORY]\nHELPFILE " + dir_.File("help.hlp") +
                "\n[INTERFACE]\nHELPCOLORS 0x70 0x71 0x72 0x73 0x74 0x4F 0x2A 0x5B\n");
    Start();
    std::vector<uint8_t> attrs;
    term_->SetEmptyQueueHook([&] {
        if (attrs.empty())
            // The active frame, then the text; the main screen's first
            // reference (the menu bar) is selected.
            attrs = {term_->Attr(15, 3), term_->Attr(17, 4)};
    });
    term_->PushKey(kbF1);
    Fetch();
    EXPECT_EQ(attrs, (std::vector<uint8_t>{0x71, 0x4F}));
}

TEST_F(ContextHelp, ZoomFillsTheDesktopNotTheScreen) {
    Start();
    std::vector<TRect> bounds;
    term_->SetEmptyQueueHook([&] {
        for (const auto& v : TProgram::application->Subviews())
            if (dynamic_cast<THelpWindow*>(v.get())) bounds.push_back(v->GetBounds());
    });
    term_->PushKey(kbF1);
    term_->PushKey(kbF5);
    Fetch();
    ASSERT_FALSE(bounds.empty());
    EXPECT_EQ(bounds[0], TProgram::deskTop->GetBounds());
    EXPECT_EQ(bounds[0], TRect(0, 1, 80, 24));
}

TEST_F(ContextHelp, MissingHelpFileIsReported) {
    WriteConfig("[DIRECTORY]\nHELPFILE " + dir_.File("missing.hlp") + "\n");
    Start();
    Watch();
    term_->PushKey(kbF1);
    Fetch();
    ASSERT_FALSE(shots_.empty());
    EXPECT_NE(shots_[0].find("Error reading help file"), std::string::npos) << shots_[0];
}

}  // namespace
}  // namespace nivra::apptest
