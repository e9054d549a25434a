// nivra-list --new: a board's weekly lists against the user's catalog, as
// a script runs it, and what it says when there is no catalog to use.

#include <gtest/gtest.h>

#include "RunTool.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const char* const kWeek1 =
    "          Files of The Test Board, 2:5020/52\n"
    "\n"
    "ARJ250.EXE     229,312  02-15-95  ARJ archiver\n"
    "BINKD10.ZIP       312K  03-11-97  binkd mailer\n"
    "README.TXT       5,000  11-11-98  Read me first\n";
// Kept, resized, added, renamed.
const char* const kWeek2 =
    "          Files of The Test Board, 2:5020/52\n"
    "\n"
    "ARJ250.EXE     229,312  02-15-95  ARJ archiver\n"
    "BINKD10.ZIP       313K  03-11-97  binkd mailer\n"
    "NEW.ZIP             42  01-01-27  New one\n"
    "READ_ME.TXT      5,000  11-11-98  Read me first\n";

// Gives each test a fresh directory holding both lists, an empty configuration and, once a run
// makes it, the catalog under state/. Nothing is recorded between tests, but runs within one test
// share the catalog.
class NivraListNewTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("nivra-list-new-" + std::to_string(::getpid()));
        // The name depends on the process id alone, so tests of one process reuse it and a killed
        // run may have left it behind.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "w1");
        fs::create_directories(dir_ / "w2");
        Write("w1/FILES.TXT", kWeek1);
        Write("w2/FILES.TXT", kWeek2);
        Write("nivra.cfg", "");
    }
    void TearDown() override {
        std::error_code ec;
        // Puts back the write permission the read-only test takes away. The error code keeps a
        // missing catalog from throwing here.
        fs::permissions(dir_ / "state/nivra/catalog.db", fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // tool runs. An existing file is replaced; the directory must already exist.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }

    // Runs the tool from inside dir_, so relative list paths appear unchanged in its output.
    // NIVRA_CATALOG is unset and the state directory redirected to keep the user's own catalog out
    // of it. The shell splits args into words.
    int Run(const std::string& args, std::string& out, std::string& err) {
        const std::string errFile = (dir_ / "stderr.txt").string();
        const std::string cmd = "cd '" + dir_.string() + "' && env -u NIVRA_CATALOG XDG_STATE_HOME='" +
                                (dir_ / "state").string() + "' '" NIVRA_LIST_BIN "' /Cnivra.cfg " + args +
                                " 2>'" + errFile + "'";
        return nivra::tooltest::RunCapture(cmd, errFile, out, err);
    }

    fs::path dir_;
};

// Line numbers count from 1 and include the title, and 313K becomes 313 * 1024 = 320512.
// ARJ250.EXE is unchanged and so absent, while a renamed file counts as new.
const char* const kWeek2New =
    "w2/FILES.TXT\t4\tBINKD10.ZIP\t320512\t03-11-97\n"
    "w2/FILES.TXT\t5\tNEW.ZIP\t42\t01-01-27\n"
    "w2/FILES.TXT\t6\tREAD_ME.TXT\t5000\t11-11-98\n";

// The order of the runs matters, as each one sees what the earlier ones recorded.
TEST_F(NivraListNewTest, WeekTwoAgainstWeekOneRecordedOrNot) {
    std::string out, err;
    // The first list ever seen: nothing new, and now recorded.
    ASSERT_EQ(Run("--new w1/FILES.TXT", out, err), 0) << err;
    EXPECT_EQ(out, "");
    EXPECT_TRUE(fs::exists(dir_ / "state/nivra/catalog.db"));
    // Not recorded: asked again, week 2 is still new; --since a date
    // long past takes the same.
    ASSERT_EQ(Run("--new --no-record w2/FILES.TXT", out, err), 0) << err;
    EXPECT_EQ(out, kWeek2New);
    ASSERT_EQ(Run("--new --since 2000-01-01 w2/FILES.TXT", out, err), 0) << err;
    EXPECT_EQ(out, kWeek2New);
    // Recorded by that run: its new files stay new, week 1 has none.
    ASSERT_EQ(Run("--new w2/FILES.TXT w1/FILES.TXT", out, err), 0) << err;
    EXPECT_EQ(out, kWeek2New);
    EXPECT_EQ(err, "");
    // Since a day to come: none.
    ASSERT_EQ(Run("--new --since 2999-01-01 w2/FILES.TXT", out, err), 0) << err;
    EXPECT_EQ(out, "");
}

TEST_F(NivraListNewTest, NoCatalogMeansExitCodeOneAndWhy) {
    struct Case {
        const char* what;
        const char* config;
        const char* catalogText;  // null: leave the catalog as is
        const char* says;
    };
    const Case cases[] = {
        {"turned off", "[DIRECTORY]\nCATALOG NO\n", nullptr, "the catalog is turned off"},
        {"not a database", "", "plain text, not a catalog of anything at all, and long enough\n",
         "history is unavailable: the catalog is damaged"},
        {"bad date", "", nullptr, "usage:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write("nivra.cfg", c.config);
        // The turned-off case never creates this directory, and Write needs it.
        fs::create_directories(dir_ / "state/nivra");
        if (c.catalogText) Write("state/nivra/catalog.db", c.catalogText);
        std::string out, err;
        // February has no 30th, so argument parsing fails with the usage text and code 2 before a
        // catalog is opened. The other cases end with 1, hence the check for nonzero.
        const std::string since = std::string(c.what) == "bad date" ? "--since 2027-02-30 " : "";
        EXPECT_NE(Run("--new " + since + "w2/FILES.TXT", out, err), 0);
        EXPECT_EQ(out, "");
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        // Keeps the damaged file from reaching the next case; a catalog that is not there is no
        // error.
        fs::remove(dir_ / "state/nivra/catalog.db");
    }
}

TEST_F(NivraListNewTest, AReadOnlyCatalogStillAnswersAndSaysNothingIsRecorded) {
    std::string out, err;
    ASSERT_EQ(Run("--new w1/FILES.TXT", out, err), 0) << err;
    fs::permissions(dir_ / "state/nivra/catalog.db",
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // Still exit code 0: with a read-only catalog PrintNew compares and prints, then skips
    // recording.
    ASSERT_EQ(Run("--new w2/FILES.TXT", out, err), 0) << err;
    EXPECT_EQ(out, kWeek2New);
    EXPECT_NE(err.find("nothing is recorded: the catalog is read-only"), std::string::npos) << err;
    // Nothing was recorded: a week 3 of week 2 and one more file brings
    // week 2's new files too.
    fs::permissions(dir_ / "state/nivra/catalog.db", fs::perms::owner_write, fs::perm_options::add);
    fs::create_directories(dir_ / "w3");
    Write("w3/FILES.TXT", std::string(kWeek2) + "LAST.ZIP             1  01-09-27  Week three\n");
    ASSERT_EQ(Run("--new --no-record w3/FILES.TXT", out, err), 0) << err;
    EXPECT_EQ(out,
              "w3/FILES.TXT\t4\tBINKD10.ZIP\t320512\t03-11-97\n"
              "w3/FILES.TXT\t5\tNEW.ZIP\t42\t01-01-27\n"
              "w3/FILES.TXT\t6\tREAD_ME.TXT\t5000\t11-11-98\n"
              "w3/FILES.TXT\t7\tLAST.ZIP\t1\t01-09-27\n");
}

}  // namespace
