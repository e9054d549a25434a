// nivra-hc as the build and a help writer run it: a good source becomes a
// help file (replacing an old one), a source with errors names the file,
// line and problem, exits 1 and leaves the old file alone, and a wrong
// command line exits 2.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Runs the built program through the shell in a scratch directory and checks its exit code, its
// standard error and the files it leaves. A test writes its sources with Write, calls Run, then
// looks at results with Read. SetUp makes the directory afresh for each test and TearDown removes
// it, so no test sees another's output.
class NivraHcTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart; what an earlier process
        // with the same id left is removed first.
        dir_ = fs::temp_directory_path() / ("nivra-hc-test-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    void Write(const std::string& name, const std::string& text) {
        // The stream is a temporary, so the file is flushed and closed before Run starts the
        // program.
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    std::string Read(const std::string& name) {
        std::ifstream in(dir_ / name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    int Run(const std::string& args, std::string& err) {
        const std::string errFile = (dir_ / "stderr.txt").string();
        // Running inside the directory lets sources be given by bare names, so messages begin
        // "bad.txt:3:" with no path. The arguments go in unquoted, so a test can add a redirection
        // such as " >out.txt".
        const std::string cmd =
            "cd '" + dir_.string() + "' && '" NIVRA_HC_BIN "' " + args + " 2>'" + errFile + "'";
        const int status = std::system(cmd.c_str());
        err = Read("stderr.txt");
        // A run ended by a signal gives -1, which equals none of the exit codes expected here.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path dir_;
};

TEST_F(NivraHcTest, GoodSourceBecomesAHelpFile) {
    Write("a.txt", ".topic Contents 0\nSee {more:More}.\n");
    Write("b.txt", ".topic More 5\n Kept line\n");
    std::string err;
    ASSERT_EQ(Run("-o OUT.HLP a.txt b.txt", err), 0) << err;
    const std::string out = Read("OUT.HLP");
    ASSERT_GE(out.size(), 12u);
    EXPECT_EQ(out.substr(0, 4), "FBHF");
    EXPECT_EQ(err, "");
    EXPECT_FALSE(fs::exists(dir_ / "OUT.HLP.tmp"));
}

TEST_F(NivraHcTest, ErrorsNameFileAndLineAndKeepTheOldFile) {
    Write("OUT.HLP", "old");
    Write("bad.txt", ".topic Contents 0\nSee {there:Nowhere}.\n.topic Contents 1\n.bogus\n");
    std::string err;
    EXPECT_EQ(Run("-o OUT.HLP bad.txt", err), 1);
    EXPECT_NE(err.find("bad.txt:3: topic Contents is defined twice"), std::string::npos) << err;
    EXPECT_NE(err.find("bad.txt:4: unknown directive \".bogus\""), std::string::npos) << err;
    EXPECT_NE(err.find("bad.txt:2: reference to unknown topic Nowhere"), std::string::npos) << err;
    EXPECT_EQ(Read("OUT.HLP"), "old");
}

// Asked for help or the version: an answer on standard output, status 0.
TEST_F(NivraHcTest, HelpAndVersionGoToStandardOutput) {
    for (const char* args : {"--help", "-h", "--version"}) {
        SCOPED_TRACE(args);
        std::string err;
        EXPECT_EQ(Run(std::string(args) + " >out.txt", err), 0) << err;
        EXPECT_EQ(err, "");
        EXPECT_EQ(
            Read("out.txt").rfind(std::string(args) == "--version" ? "nivra-hc 1." : "usage: nivra-hc", 0),
            0u)
            << Read("out.txt");
    }
    std::string err;
    // Every write to /dev/full fails for lack of space, which shows only once the output is
    // flushed.
    EXPECT_EQ(Run("--help >/dev/full", err), 1);
    EXPECT_NE(err.find("error writing standard output"), std::string::npos) << err;
}

TEST_F(NivraHcTest, UsageAndUnreadableSource) {
    std::string err;
    EXPECT_EQ(Run("a.txt", err), 2);
    EXPECT_EQ(Run("-o", err), 2);
    EXPECT_EQ(Run("-o OUT.HLP missing.txt", err), 1);
    EXPECT_NE(err.find("missing.txt: cannot be read"), std::string::npos) << err;
}

}  // namespace
