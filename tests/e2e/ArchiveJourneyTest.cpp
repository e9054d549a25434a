// Packed lists in a real terminal: a ZIP named on the command line with one
// member opens at once, one with several brings up the member chooser, a
// ZIP inside a ZIP is opened in turn, and the private temporary directory
// is gone when the program has ended. The archives are made by the real
// zip; without it (or unzip) the journeys are skipped.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "support/TmuxSession.h"

namespace nivra::test {
namespace {

bool Have(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

std::string Listing(const std::string& board) {
    std::string s = "Files of " + board + ", 2:5020/1234\n\n";
    for (int i = 1; i <= 5; ++i)
        s += board + std::to_string(i) + ".ZIP   " + std::to_string(1000 + i) + " 01-02-98 A file\n";
    return s;
}

// The private directories under the session's TMPDIR.
int PrivateDirs(const std::string& tmp) {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(tmp))
        if (e.path().filename().string().rfind("nivra-", 0) == 0) ++n;
    return n;
}

bool FileUnder(const std::string& tmp, const std::string& name) {
    for (const auto& e : std::filesystem::recursive_directory_iterator(tmp))
        if (e.path().filename() == name) return true;
    return false;
}

struct Fixture {
    TempDir dir;
    bool ok = false;
    Fixture(const std::string& extraConfig = "") {
        dir.Write("nivra.cfg",
                  "[ARCHIVER]\nEXT .ZIP\nLIST 31 \"unzip -l ~A\"\nBEGINFILES \"---------  ----------\"\n"
                  "ENDFILES \"---------\"\nEXTRACT \"unzip -o -j -qq ~A ~F -d ~T\"\n" +
                      extraConfig);
        dir.Write("work/Board-Files-Of-December.txt", Listing("ONE"));
        dir.Write("work/ALLFILES.TXT", Listing("ALL"));
        dir.Write("work/readme.1st", "Read me first\n");
        dir.Write("tmp/.keep", "");
        const std::string w = "cd '" + dir.File("work") + "' && ";
        ok = std::system(
                 (w + "zip -q ../one.zip Board-Files-Of-December.txt && zip -q ../several.zip ALLFILES.TXT "
                      "readme.1st && cd .. && zip -q outer.zip several.zip")
                     .c_str()) == 0;
    }
    TmuxOptions Options() const { return {.workDir = dir.Path(), .env = {{"TMPDIR", dir.File("tmp")}}}; }
};

// A list without area templates says so, then the viewer asks for the
// board's address.
void AnswerTheOpeningBoxes(TmuxSession& s) {
    ASSERT_TRUE(s.WaitForText("No fileareas found!")) << s.Screen();
    s.SendKeys({"Enter"});
    ASSERT_TRUE(s.WaitForText("Set address To:")) << s.Screen();
    s.SendKeys({"Enter"});
}

#define SKIP_WITHOUT_TOOLS()                                                              \
    do {                                                                                  \
        if (!TmuxSession::Available()) GTEST_SKIP() << "tmux not installed";              \
        if (!Have("zip") || !Have("unzip")) GTEST_SKIP() << "zip or unzip not installed"; \
    } while (0)

TEST(ArchiveJourney, OneMemberOpensWithoutTheChooserAndTempGoesAtExit) {
    SKIP_WITHOUT_TOOLS();
    Fixture f;
    ASSERT_TRUE(f.ok);
    TmuxSession s(BuiltFile("nivra") + " one.zip", f.Options());
    ASSERT_TRUE(s.Started());
    AnswerTheOpeningBoxes(s);
    // The window shows the member by its real name and case.
    ASSERT_TRUE(s.WaitForText("Board-Files-Of-December.txt")) << s.Screen();
    EXPECT_TRUE(s.WaitForText("ONE3.ZIP")) << s.Screen();
    EXPECT_EQ(1, PrivateDirs(f.dir.File("tmp")));
    EXPECT_TRUE(FileUnder(f.dir.File("tmp"), "Board-Files-Of-December.txt"));
    s.SendKeys({"M-x"});
    ASSERT_TRUE(s.WaitForExit()) << s.Screen();
    EXPECT_EQ(0, PrivateDirs(f.dir.File("tmp")));
}

TEST(ArchiveJourney, SeveralMembersBringUpTheChooser) {
    SKIP_WITHOUT_TOOLS();
    Fixture f;
    ASSERT_TRUE(f.ok);
    TmuxSession s(BuiltFile("nivra") + " several.zip", f.Options());
    ASSERT_TRUE(s.Started());
    ASSERT_TRUE(s.WaitForText("several.zip")) << s.Screen();
    ASSERT_TRUE(s.WaitForText("readme.1st")) << s.Screen();
    EXPECT_TRUE(s.WaitForText("ALLFILES.TXT")) << s.Screen();
    EXPECT_TRUE(s.WaitForText("Cancel")) << s.Screen();
    // The first member is focused: Enter takes it.
    s.SendKeys({"Enter"});
    AnswerTheOpeningBoxes(s);
    EXPECT_TRUE(s.WaitForText("ALL2.ZIP")) << s.Screen();
    s.SendKeys({"M-x"});
    ASSERT_TRUE(s.WaitForExit()) << s.Screen();
    EXPECT_EQ(0, PrivateDirs(f.dir.File("tmp")));
}

TEST(ArchiveJourney, PackedListChosenInTheOpenDialog) {
    SKIP_WITHOUT_TOOLS();
    Fixture f;
    ASSERT_TRUE(f.ok);
    TmuxSession s(BuiltFile("nivra"), f.Options());
    ASSERT_TRUE(s.Started());
    ASSERT_TRUE(s.WaitForText("Open a File")) << s.Screen();
    s.SendLiteral("several.zip");
    s.SendKeys({"Enter"});
    ASSERT_TRUE(s.WaitForText("readme.1st")) << s.Screen();
    // Cancelling the chooser goes back to the open dialog.
    s.SendKeys({"Escape"});
    ASSERT_TRUE(s.WaitForText("Open a File")) << s.Screen();
    s.SendKeys({"Escape"});
    EXPECT_TRUE(s.WaitForTextGone("Open a File")) << s.Screen();
    s.SendKeys({"M-x"});
    ASSERT_TRUE(s.WaitForExit()) << s.Screen();
    EXPECT_EQ(0, PrivateDirs(f.dir.File("tmp")));
}

TEST(ArchiveJourney, NestedArchiveIsOpenedInTurnAndErasedOnceRead) {
    SKIP_WITHOUT_TOOLS();
    Fixture f("[FREQ]\nERASEIMM YES\n");
    ASSERT_TRUE(f.ok);
    TmuxSession s(BuiltFile("nivra") + " outer.zip", f.Options());
    ASSERT_TRUE(s.Started());
    // outer.zip holds only several.zip: straight to several.zip's chooser.
    ASSERT_TRUE(s.WaitForText("readme.1st")) << s.Screen();
    s.SendKeys({"Down", "Enter"});
    ASSERT_TRUE(s.WaitForText("Read me first")) << s.Screen();
    AnswerTheOpeningBoxes(s);
    // ERASEIMM: the extracted list is erased once it has been read.
    EXPECT_FALSE(FileUnder(f.dir.File("tmp"), "readme.1st"));
    s.SendKeys({"M-x"});
    ASSERT_TRUE(s.WaitForExit()) << s.Screen();
    EXPECT_EQ(0, PrivateDirs(f.dir.File("tmp")));
}

TEST(ArchiveJourney, MissingArchiverIsNamedAndTheProgramGoesOn) {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux not installed";
    TempDir dir;
    dir.Write("nivra.cfg", "[ARCHIVER]\nEXT .ZIP\nLIST \"no-such-unpacker -l ~A\"\n");
    dir.Write("x.zip", "not really");
    dir.Write("tmp/.keep", "");
    TmuxSession s(BuiltFile("nivra") + " x.zip",
                  {.workDir = dir.Path(), .env = {{"TMPDIR", dir.File("tmp")}}});
    ASSERT_TRUE(s.Started());
    ASSERT_TRUE(s.WaitForText("no-such-unpacker -l")) << s.Screen();
    EXPECT_TRUE(s.WaitForText("not found")) << s.Screen();
    s.SendKeys({"Enter"});
    // Nothing was extracted: the open dialog comes up, as for any list
    // that yields nothing.
    EXPECT_TRUE(s.WaitForText("Open a File")) << s.Screen();
    s.SendKeys({"Escape"});
    s.SendKeys({"M-x"});
    ASSERT_TRUE(s.WaitForExit()) << s.Screen();
}

// True once pid has ended (gone, or a zombie nobody reaped yet), waiting
// up to three seconds.
bool EndsSoon(long pid) {
    if (pid <= 0) return false;
    for (int i = 0; i < 300; ++i, usleep(10000)) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        if (!std::getline(stat, line) || line.find(") Z") != std::string::npos) return true;
    }
    return false;
}

// With TEMP set and an index kept, a packed list's member and its index
// are made in the program's own directory there; at exit TEMP is as it was,
// the user's file of the member's name untouched.
TEST(ArchiveJourney, ConfiguredTempIsLeftAsItWasFound) {
    SKIP_WITHOUT_TOOLS();
    Fixture f;
    ASSERT_TRUE(f.ok);
    f.dir.Write("keep/Board-Files-Of-December.txt", "mine\n");
    const std::string cfg = f.dir.Read("nivra.cfg");
    f.dir.Write("nivra.cfg", cfg + "[DIRECTORY]\nTEMP " + f.dir.File("keep") + "\n[FREQ]\nCREATEINDEX YES\n");
    TmuxSession s(BuiltFile("nivra") + " one.zip", f.Options());
    ASSERT_TRUE(s.Started());
    AnswerTheOpeningBoxes(s);
    ASSERT_TRUE(s.WaitForText("ONE3.ZIP")) << s.Screen();
    EXPECT_EQ(1, PrivateDirs(f.dir.File("keep")));
    s.SendKeys({"M-x"});
    ASSERT_TRUE(s.WaitForExit()) << s.Screen();
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(f.dir.File("keep")))
        left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"Board-Files-Of-December.txt"});
    EXPECT_EQ("mine\n", f.dir.Read("keep/Board-Files-Of-December.txt"));
}

// A hung archiver: Esc ends it (and what it started), and an end asked of
// the program while one runs leaves nothing running behind it.
TEST(ArchiveJourney, HungArchiverIsCancelledByEscAndNeverOutlivesTheProgram) {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux not installed";
    TempDir dir;
    dir.Write("nivra.cfg", "[ARCHIVER]\nEXT .ZIP\nLIST \"sleep 30 & echo $! > sleeper.pid; wait\"\n");
    dir.Write("x.zip", "not really");
    dir.Write("tmp/.keep", "");
    TmuxSession s(BuiltFile("nivra") + " x.zip",
                  {.workDir = dir.Path(), .env = {{"TMPDIR", dir.File("tmp")}}});
    ASSERT_TRUE(s.Started());
    ASSERT_TRUE(s.WaitForText("Reading archive")) << s.Screen();
    s.SendKeys({"Escape"});
    ASSERT_TRUE(s.WaitForText("Listing cancelled")) << s.Screen();
    EXPECT_TRUE(EndsSoon(std::stol("0" + dir.Read("sleeper.pid"))));
    s.SendKeys({"Enter"});
    ASSERT_TRUE(s.WaitForText("Open a File")) << s.Screen();
    // Open it again and end the program meanwhile.
    ASSERT_TRUE(dir.Write("sleeper.pid", ""));
    s.SendLiteral("x.zip");
    s.SendKeys({"Enter"});
    ASSERT_TRUE(s.WaitForText("Reading archive")) << s.Screen();
    for (int i = 0; i < 100 && dir.Read("sleeper.pid").empty(); ++i) usleep(20000);
    const long sleeper = std::stol("0" + dir.Read("sleeper.pid"));
    ASSERT_GT(sleeper, 0);
    ASSERT_EQ(0, kill(s.ProgramPid(), SIGTERM));
    ASSERT_TRUE(s.WaitForExit()) << s.Screen();
    EXPECT_TRUE(EndsSoon(sleeper));
    EXPECT_EQ(0, PrivateDirs(dir.File("tmp")));
}

// Keys typed while an archiver runs are kept for what comes up next: here
// Down and Enter typed during the listing choose the second member.
TEST(ArchiveJourney, KeysTypedWhileTheArchiverRunsAreKept) {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux not installed";
    TempDir dir;
    dir.Write("nivra.cfg",
              "[ARCHIVER]\nEXT .PAK\nLIST \"sleep 1; echo a.txt; echo b.txt\"\n"
              "EXTRACT \"echo Files of board ~F > ~T/~F\"\n");
    dir.Write("x.pak", "not really");
    dir.Write("tmp/.keep", "");
    TmuxSession s(BuiltFile("nivra") + " x.pak",
                  {.workDir = dir.Path(), .env = {{"TMPDIR", dir.File("tmp")}}});
    ASSERT_TRUE(s.Started());
    ASSERT_TRUE(s.WaitForText("Reading archive")) << s.Screen();
    s.SendKeys({"Down", "Enter"});
    ASSERT_TRUE(s.WaitForText("Files of board b.txt")) << s.Screen();
    ASSERT_EQ(0, kill(s.ProgramPid(), SIGTERM));
    ASSERT_TRUE(s.WaitForExit()) << s.Screen();
}

// A terminal the program cannot use ends it inside start-up: the
// directory made by then goes all the same.
TEST(ArchiveJourney, AnUnusableTerminalLeavesNoTemporaryDirectory) {
    TempDir dir;
    dir.Write("tmp/.keep", "");
    const std::string command = "cd '" + dir.Path() + "' && TMPDIR='" + dir.File("tmp") + "' TERM=dumb '" +
                                BuiltFile("nivra") + "' </dev/null >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(1, WEXITSTATUS(status));
    EXPECT_EQ(0, PrivateDirs(dir.File("tmp")));
}

}  // namespace
}  // namespace nivra::test
