// The installed tree: what `cmake --install` puts under a prefix, that the
// installed programs find their data there, the Debian package's contents
// and the manual pages rendering. Each runs the real tools and skips when
// one is missing.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/ShellQuote.h"
#include "support/TempDir.h"

namespace nivra::installtest {
namespace {

using test::TempDir;

struct RunResult {
    int status = -1;
    std::string out;
};

// Runs `command` through /bin/sh, standard error joined to standard output
// unless the command redirects it itself; every command here ends by itself.
RunResult Shell(const std::string& command, bool joinErrors = true) {
    RunResult r;
    FILE* p = ::popen((joinErrors ? command + " 2>&1" : command).c_str(), "r");
    if (p == nullptr) return r;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int st = ::pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

bool HaveProgram(const std::string& name) { return Shell("command -v " + ShellQuote(name)).status == 0; }

bool IsExecutable(const std::string& path) { return ::access(path.c_str(), X_OK) == 0; }

bool IsFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The files every installed tree carries, relative to the prefix.
const std::vector<std::string>& ExpectedFiles() {
    static const std::vector<std::string> files = {
        "bin/nivra",
        "bin/nivrados",
        "bin/nivra-list",
        "bin/nivra-hc",
        "share/nivra/NIVRA.HLP",
        "share/man/man1/nivra.1",
        "share/man/man1/nivrados.1",
        "share/man/man1/nivra-list.1",
        "share/doc/nivra/examples/nivra.cfg",
        "share/doc/nivra/examples/areas.tpl",
        "share/doc/nivra/examples/BBSFILES.TXT",
        "share/doc/nivra/examples/nivra-ru.msg",
    };
    return files;
}

class InstalledTree : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(prefix_.Path().empty());
        const RunResult r = Shell(ShellQuote(NIVRA_CMAKE_COMMAND) + " --install " + ShellQuote(NIVRA_BINARY_DIR) +
                            " --prefix " + ShellQuote(prefix_.Path()));
        ASSERT_EQ(r.status, 0) << r.out;
    }
    std::string At(const std::string& relative) const { return prefix_.File(relative); }
    TempDir prefix_;
};

TEST_F(InstalledTree, ProgramsPagesAndSamplesInTheirPlaces) {
    for (const std::string& f : ExpectedFiles()) EXPECT_TRUE(IsFile(At(f))) << f;
    for (const char* exe : {"bin/nivra", "bin/nivrados", "bin/nivra-list"}) EXPECT_TRUE(IsExecutable(At(exe))) << exe;
    // Nothing the programs would take for a configuration of their own: the
    // sample is an example to copy.
    EXPECT_FALSE(IsFile(At("share/nivra/nivra.cfg")));
    const RunResult v = Shell(ShellQuote(At("bin/nivra")) + " --version");
    EXPECT_EQ(v.status, 0);
    EXPECT_NE(v.out.find("1.20.6"), std::string::npos) << v.out;
}

// A file put into <prefix>/share/nivra/ is found by the installed program
// run from elsewhere: here a configuration whose area templates change what
// nivra-list reports of the sample list.
TEST_F(InstalledTree, InstalledProgramFindsItsDataDirectory) {
    TempDir work, home;
    const std::string examples = At("share/doc/nivra/examples/");
    ASSERT_EQ(Shell("cp " + ShellQuote(examples + "BBSFILES.TXT") + " " + ShellQuote(work.Path())).status, 0);
    const std::string list = ShellQuote(At("bin/nivra-list")) + " BBSFILES.TXT";
    const std::string env = "cd " + ShellQuote(work.Path()) + " && HOME=" + ShellQuote(home.Path()) +
                            " XDG_CONFIG_HOME=" + ShellQuote(home.Path()) + " ";
    const RunResult before = Shell(env + list);
    ASSERT_EQ(before.status, 0) << before.out;
    EXPECT_NE(before.out.find("areas=0"), std::string::npos) << before.out;

    ASSERT_EQ(Shell("mkdir -p " + ShellQuote(At("share/nivra")) + " && cp " + ShellQuote(examples + "areas.tpl") + " " +
                    ShellQuote(At("share/nivra/")))
                  .status,
              0);
    std::FILE* f = std::fopen(At("share/nivra/NIVRA.CFG").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("[DIRECTORY]\nAREATPL ", f);
    std::fputs(At("share/nivra/areas.tpl").c_str(), f);
    std::fputs("\n", f);
    std::fclose(f);
    const RunResult after = Shell(env + list);
    ASSERT_EQ(after.status, 0) << after.out;
    EXPECT_EQ(after.out.find("areas=0"), std::string::npos) << after.out;
}

TEST(DebianPackage, ListsTheInstalledFiles) {
    if (!HaveProgram("dpkg-deb")) GTEST_SKIP() << "dpkg-deb not installed";
    TempDir out;
    const RunResult pack = Shell(ShellQuote(NIVRA_CPACK_COMMAND) + " -G DEB --config " +
                           ShellQuote(std::string(NIVRA_BINARY_DIR) + "/CPackConfig.cmake") + " -B " +
                           ShellQuote(out.Path()));
    ASSERT_EQ(pack.status, 0) << pack.out;
    const RunResult deb = Shell("ls " + ShellQuote(out.Path()) + "/nivra_*.deb");
    ASSERT_EQ(deb.status, 0) << deb.out;
    const std::string file = deb.out.substr(0, deb.out.find('\n'));
    const RunResult contents = Shell("dpkg-deb -c " + ShellQuote(file));
    ASSERT_EQ(contents.status, 0) << contents.out;
    for (const std::string& f : ExpectedFiles())
        EXPECT_NE(contents.out.find("./usr/" + f + "\n"), std::string::npos) << f << "\n" << contents.out;
    const RunResult info = Shell("dpkg-deb -f " + ShellQuote(file) + " Package Depends");
    EXPECT_NE(info.out.find("Package: nivra"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("libncursesw6"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("zlib1g"), std::string::npos) << info.out;
}

TEST(ManualPages, EachRendersWithoutWarnings) {
    if (!HaveProgram("man")) GTEST_SKIP() << "man not installed";
    for (const char* page : {"nivra", "nivrados", "nivra-list"}) {
        SCOPED_TRACE(page);
        const std::string path = std::string(NIVRA_SOURCE_DIR) + "/man/" + page + ".1";
        // Warnings go to standard error, the page to standard output.
        const RunResult warn = Shell("MANWIDTH=80 man --warnings -l " + ShellQuote(path) + " 2>&1 >/dev/null", false);
        EXPECT_EQ(warn.status, 0);
        EXPECT_EQ(warn.out, "");
        const RunResult text = Shell("MANWIDTH=80 man -l " + ShellQuote(path) + " 2>/dev/null", false);
        EXPECT_EQ(text.status, 0);
        for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "SEE ALSO"})
            EXPECT_NE(text.out.find(section), std::string::npos) << section << "\n" << text.out;
    }
}

}  // namespace
}  // namespace nivra::installtest
