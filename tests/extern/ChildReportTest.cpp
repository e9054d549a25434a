// The DOS build's run around a screen: suspended, the report printed on
// standard output, ENTER awaited only when the child could not start, the
// screen resumed and repainted.

#include <memory>
#include <string>

#include "extern/ChildScreen.h"
#include "process/ChildFixture.h"
#include "tui/term/HeadlessTerminal.h"
#include "tui/views/Application.h"

namespace nivra::externtest {
namespace {

using processtest::ChildFixture;
using processtest::ScopedStdin;

// Each test gets a fresh 80x25 application on a headless terminal, with host_ in place around it.
// host_ is declared before app_, so it is built first and outlives the application.
class ChildReportTest : public ChildFixture {
protected:
    void SetUp() override {
        ChildFixture::SetUp();
        // The raw pointer is taken before the move hands the terminal to the application. It gives
        // access to the counters but owns nothing, so it must not be used once app_ is reset.
        auto t = std::make_unique<HeadlessTerminal>(80, 25);
        term_ = t.get();
        app_ = std::make_unique<TApplication>(std::move(t));
        app_->InitParts();
        app_->Flush();
    }
    void TearDown() override {
        // The application goes first, while host_ and the base fixture's setup are still in place.
        app_.reset();
        ChildFixture::TearDown();
    }

    TScopedScreenChildHost host_;
    HeadlessTerminal* term_ = nullptr;
    std::unique_ptr<TApplication> app_;
};

TEST_F(ChildReportTest, AChildThatRanIsReportedWithResultZeroWhateverItsExitCode) {
    const std::string out = File("out.txt");
    // The waiting text is a probe: if Run read a line from standard input, Rest() would no longer
    // return it whole.
    ScopedStdin typed("not for us\n", false);
    // SetUp has already flushed once, so only a rise above this count shows a repaint caused by
    // the run.
    const int presents = term_->PresentCount();
    const std::string report = Run(BuildKind::Dos, "  exit 3 ", out);
    // The blanks around "  exit 3 " are trimmed inside the braces. The code 3 appears nowhere in
    // the report and is found only through ChildExitCode().
    EXPECT_EQ(
        report,
        "SWAP! Running /bin/sh -c { exit 3 } >>'" + out +
            "'\n"
            "Please wait...\n"
            "****** After swapping, Result=0. (0.), \"\" **********\n"
            "*** Ext. err = 0., swap was to the NONE, result code = 0, NoSubCode error sub-code = 0. ***\n");
    EXPECT_EQ(ChildExitCode(), 3);
    EXPECT_EQ(ScopedStdin::Rest(), "not for us\n") << "no ENTER awaited";
    EXPECT_EQ(term_->SuspendCount(), 1);
    EXPECT_FALSE(term_->Suspended());
    EXPECT_GT(term_->PresentCount(), presents) << "repainted on resume";
}

// The command line holds names from board lists: shown on the bare
// terminal, an escape sequence in one would be obeyed by the terminal.
TEST_F(ChildReportTest, ControlCharactersOfTheCommandAreNotSentToTheTerminal) {
    const std::string out = File("out.txt");
    ScopedStdin typed("", false);
    // The literal is split after \x9b because a hex escape takes every hex digit that follows it;
    // unsplit, the 2 of "2J" would become part of the escape.
    const std::string report = Run(BuildKind::Dos,
                                   "true '\x1b]0;owned\x07\x9b"
                                   "2J\n'",
                                   out);
    // Only the first report line is compared. A line break passed through from the command would
    // end the substring early, inside the braces, and fail the comparison.
    EXPECT_EQ(report.substr(0, report.find('\n') + 1),
              "SWAP! Running /bin/sh -c { true '?]0;owned?\x9b"
              "2J ' } >>'" +
                  out + "'\n");  // a line break shows as a blank
    EXPECT_EQ(ChildExitCode(), 0);
}

TEST_F(ChildReportTest, AnInterpreterThatCannotStartIsReportedAndAwaitsEnter) {
    ScopedBuildProfile profile(BuildKind::Dos);
    const std::string shell = File("no-such-shell");
    UseShell(shell);
    // The empty first line serves as the ENTER, and "rest" shows whether the wait reads beyond it.
    ScopedStdin typed("\nrest", false);
    const std::string report = Run(BuildKind::Dos, "echo x", File("out.txt"));
    EXPECT_EQ(
        report,
        "SWAP! Running " + shell + " -c { echo x } >>'" + File("out.txt") +
            "'\n"
            "Please wait...\n"
            "****** After swapping, Result=127. (127.), \"\" **********\n"
            "*** Ext. err = 0., swap was to the NONE, result code = 0, NoSubCode error sub-code = 0. ***\n"
            "Press ENTER to continue\n");
    EXPECT_EQ(ScopedStdin::Rest(), "rest") << "one line read, no more";
    EXPECT_EQ(ChildExitCode(), 127);
    EXPECT_FALSE(term_->Suspended());
}

TEST_F(ChildReportTest, EndOfInputEndsTheWaitForEnter) {
    ScopedBuildProfile profile(BuildKind::Dos);
    UseShell(File("no-such-shell"));
    // With nothing to read, a wait that accepted only a line end would never return and the test
    // would hang in Run.
    ScopedStdin closed("", false);
    Run(BuildKind::Dos, "true", File("out.txt"));
    EXPECT_EQ(ChildExitCode(), 127);
    EXPECT_FALSE(term_->Suspended());
}

// The OS/2 build neither suspends nor prints.
TEST_F(ChildReportTest, TheOs2BuildKeepsItsScreen) {
    for (TCapture capture : {TCapture::Redirect, TCapture::Pipe}) {
        EXPECT_EQ(Run(BuildKind::Os2, "echo hi", File("out.txt"), capture), "");
        EXPECT_EQ(term_->SuspendCount(), 0);
    }
    // Both captures write to the same file, so two lines show that the second run appended to the
    // first one's output.
    EXPECT_EQ(Read("out.txt"), "hi\nhi\n");
}

}  // namespace
}  // namespace nivra::externtest
