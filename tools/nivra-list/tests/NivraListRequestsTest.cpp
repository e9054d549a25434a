// nivra-list --requests: the history brought up to date from the inbound
// and the outbound the configuration names, filtered, escaped; and what it
// says when there is no history to read.

#include <gtest/gtest.h>

#include "RunTool.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "catalog/Catalog.h"
#include "catalog/Requests.h"

namespace {

namespace fs = std::filesystem;
using namespace nivra;

// Runs the real nivra-list binary against a scratch directory holding a configuration, two inbound
// directories and a catalog. SetUp writes the configuration, Add puts request records straight
// into the catalog the tool will read, and Write drops in files that stand for arrivals or replace
// the fixtures. Run then starts the tool, and the tests compare its output, messages and exit
// status. Records must be added before Run, and all of them share one time, which Stamp renders
// for the expected lines.
class NivraListRequestsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("nivra-list-req-" + std::to_string(::getpid()));
        // A process id can come round again, so a directory left by an earlier run is cleared
        // first.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "in1");
        fs::create_directories(dir_ / "in2");
        Write("nivra.cfg", "[DIRECTORY]\nINBOUND " + (dir_ / "in1").string() + "\nINBOUND " +
                               (dir_ / "in2").string() + "\nCATALOG " + (dir_ / "catalog.db").string() +
                               "\n");
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload reports failure through ec instead of throwing out of the
        // teardown.
        fs::remove_all(dir_, ec);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // tool starts; an existing file is replaced.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }
    int Run(const std::string& args, std::string& out, std::string& err) {
        const std::string errFile = (dir_ / "stderr.txt").string();
        // The cd lets the relative /Cnivra.cfg resolve; args goes in unquoted, so the shell splits
        // it into words.
        const std::string cmd =
            "cd '" + dir_.string() + "' && '" NIVRA_LIST_BIN "' /Cnivra.cfg " + args + " 2>'" + errFile + "'";
        return nivra::tooltest::RunCapture(cmd, errFile, out, err);
    }
    void Add(const std::string& board, const std::string& file, int mode, std::optional<int> exitCode,
             int line) {
        auto c = TCatalog::Open((dir_ / "catalog.db").string());
        // ASSERT_TRUE returns from this helper alone, which is why Add must return void.
        ASSERT_TRUE(c->Usable()) << c->Why();
        TRequestRecord r;
        r.written = written_;
        r.board = board;
        r.file = file;
        r.list = "BBS.LST";
        r.line = line;
        r.mode = mode;
        r.dest = (dir_ / "gone.req").string();
        r.exitCode = exitCode;
        ASSERT_TRUE(RecordRequest(*c, r)) << c->Why();
    }
    std::string Stamp() const { return FormatRequestTime(written_); }

    fs::path dir_;
    // Milliseconds since the epoch, set five seconds back so that a file written during the test
    // is dated after the request.
    int64_t written_ = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count() -
                       5000;
};

TEST_F(NivraListRequestsTest, TheHistoryUpToDateFilteredAndEscaped) {
    Add("2:5020/200", "FILES.ZIP", rmBink, {}, 3);
    Add("2:5020/200", "TAB\tNAME.ZIP", rmExec, 1, 4);
    Add("1:123/4", "NODELIST.*", rmExec, 0, -1);
    // Lower case and in the second inbound, yet it answers the request for FILES.ZIP.
    Write("in2/files.zip", "arrived");
    std::string out, err;
    ASSERT_EQ(Run("--requests", out, err), 0) << err;
    const std::string t = Stamp();
    // Lines print one higher than stored: 3 gives 4, and -1 gives 0. Exit code 1 shows as written,
    // 0 as sent.
    EXPECT_EQ(out, t + "\t2:5020/200\tFILES.ZIP\treceived\tBBS.LST\t4\n" + t +
                       "\t2:5020/200\tTAB\\tNAME.ZIP\twritten\tBBS.LST\t5\n" + t +
                       "\t1:123/4\tNODELIST.*\tsent\tBBS.LST\t0\n");
    EXPECT_EQ(err, "");
    ASSERT_EQ(Run("--requests --state received", out, err), 0) << err;
    EXPECT_EQ(out, t + "\t2:5020/200\tFILES.ZIP\treceived\tBBS.LST\t4\n");
    ASSERT_EQ(Run("--requests --board 1:123/4@fidonet", out, err), 0) << err;
    EXPECT_EQ(out, t + "\t1:123/4\tNODELIST.*\tsent\tBBS.LST\t0\n");
    // The board's two requests are received and written, so nothing matches, and the status is
    // still 0.
    ASSERT_EQ(Run("--requests --state not-received --board 2:5020/200", out, err), 0) << err;
    EXPECT_EQ(out, "");
    EXPECT_EQ(Run("--requests --state lost", out, err), 2);
    EXPECT_NE(err.find("usage:"), std::string::npos) << err;
}

TEST_F(NivraListRequestsTest, NoHistorySaysWhyAndStillExitsZero) {
    struct Case {
        const char* what;
        const char* config;
        const char* catalogText;
        const char* says;
    };
    // Order matters: the first case relies on the configuration from SetUp, which the second
    // overwrites.
    const Case cases[] = {
        {"damaged", nullptr, "plain text, not a catalog of anything at all, and long enough\n",
         "the request history is unavailable: the catalog is damaged"},
        {"turned off", "[DIRECTORY]\nCATALOG NO\n", nullptr, "the request history is turned off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.config) Write("nivra.cfg", c.config);
        if (c.catalogText) Write("catalog.db", c.catalogText);
        std::string out, err;
        EXPECT_EQ(Run("--requests", out, err), 0);
        EXPECT_EQ(out, "");
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
    }
}

}  // namespace
