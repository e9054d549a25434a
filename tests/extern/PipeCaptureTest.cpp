// The OS/2 build's pipe capture: a child that writes megabytes without a
// deadlock, CR LF output in the file, and the output window at the
// desktop's bottom.

#include <chrono>
#include <memory>
#include <sstream>
#include <string>

#include "extern/ChildScreen.h"
#include "extern/OutputWindow.h"
#include "process/ChildFixture.h"
#include "tui/term/HeadlessTerminal.h"
#include "tui/views/Application.h"
#include "tui/views/Desktop.h"

namespace nivra::externtest {
namespace {

using processtest::ChildFixture;

class PipeCaptureTest : public ChildFixture {
protected:
    void StartApp() {
        auto t = std::make_unique<HeadlessTerminal>(80, 25);
        term_ = t.get();
        app_ = std::make_unique<TApplication>(std::move(t));
        app_->InitParts();
        app_->Flush();
    }
    void TearDown() override {
        app_.reset();
        ChildFixture::TearDown();
    }
    size_t DesktopViews() const { return TProgram::deskTop->Subviews().size(); }

    TScopedScreenChildHost host_;
    HeadlessTerminal* term_ = nullptr;
    std::unique_ptr<TApplication> app_;
};

// 2 MB on standard output and a line on standard error: the reader keeps
// the pipe flowing, every line reaches the file in order, and the window
// is painted while it runs and gone afterwards.
TEST_F(PipeCaptureTest, MegabytesOfOutputReachTheFileWhole) {
    StartApp();
    const size_t before = DesktopViews();
    const int presents = term_->PresentCount();
    constexpr int kLines = 310000;
    const auto t0 = std::chrono::steady_clock::now();
    Run(BuildKind::Os2, "seq 1 " + std::to_string(kLines) + "; echo done >&2; exit 4", File("big.txt"),
        TCapture::Pipe);
    EXPECT_EQ(ChildExitCode(), 4);
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const std::string text = Read("big.txt");
    EXPECT_GT(text.size(), 2000000u);
    std::istringstream in(text);
    std::string line;
    int expected = 1;
    bool inOrder = true;
    while (expected <= kLines && std::getline(in, line))
        inOrder = inOrder && line == std::to_string(expected++);
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(expected, kLines + 1);
    std::getline(in, line);
    EXPECT_EQ(line, "done");
    EXPECT_FALSE(std::getline(in, line));
    EXPECT_GT(term_->PresentCount(), presents) << "the window was painted";
    EXPECT_EQ(DesktopViews(), before) << "and taken down";
    EXPECT_FALSE(term_->Contains("Output"));
    RecordProperty("seconds", std::to_string(seconds));
}

TEST_F(PipeCaptureTest, CrLfOutputIsOneLineEachInTheFile) {
    Run(BuildKind::Os2, "printf 'one\\r\\ntwo\\r\\n\\r\\nthree\\rfour\\nfive'", File("crlf.txt"),
        TCapture::Pipe);
    EXPECT_EQ(ChildExitCode(), 0);
    EXPECT_EQ(Read("crlf.txt"), "one\ntwo\n \nthree\nfour\nfive\n");
}

// The window takes the desktop's width and its bottom 10 rows, and shows
// the newest lines, the last at the bottom.
TEST_F(PipeCaptureTest, TheOutputWindowShowsTheNewestLinesAtTheBottom) {
    StartApp();
    const TRect desk = TProgram::deskTop->GetExtent();
    const TRect place = TOutputWindow::PlaceFor(desk);
    EXPECT_EQ(place, TRect(0, desk.b.y - 10, desk.b.x, desk.b.y));
    auto* w = TProgram::deskTop->Insert(std::make_unique<TOutputWindow>(place));
    for (int i = 1; i <= 20; ++i) w->AddLine("line " + std::to_string(i));
    app_->Flush();
    const int deskTop = TProgram::deskTop->origin.y;
    const int bottom = deskTop + desk.b.y - 1;  // the window's lower frame
    EXPECT_EQ(term_->Text(1, bottom - 1, 7), "line 20");
    EXPECT_EQ(term_->Text(1, bottom - 8, 7), "line 13") << "8 rows inside the frame";
    EXPECT_EQ(w->View().Lines().size(), 8u) << "only what shows is kept";
    TProgram::deskTop->Destroy(w);

    // A desktop lower than 10 rows gets the whole of it.
    EXPECT_EQ(TOutputWindow::PlaceFor(TRect(0, 0, 40, 6)), TRect(0, 0, 40, 6));
}

}  // namespace
}  // namespace nivra::externtest
