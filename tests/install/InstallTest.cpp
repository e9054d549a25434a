// The installed tree: what `cmake --install` puts under a prefix, that the
// installed programs find their data there, the Debian package built from
// debian/ and the manual pages rendering. Each runs the real tools and skips when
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
        "share/man/man1/nivra-hc.1",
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
        const RunResult r = Shell(ShellQuote(NIVRA_CMAKE_COMMAND) + " --install " +
                                  ShellQuote(NIVRA_BINARY_DIR) + " --prefix " + ShellQuote(prefix_.Path()));
        ASSERT_EQ(r.status, 0) << r.out;
    }
    std::string At(const std::string& relative) const { return prefix_.File(relative); }
    TempDir prefix_;
};

TEST_F(InstalledTree, ProgramsPagesAndSamplesInTheirPlaces) {
    for (const std::string& f : ExpectedFiles()) EXPECT_TRUE(IsFile(At(f))) << f;
    for (const char* exe : {"bin/nivra", "bin/nivrados", "bin/nivra-list"})
        EXPECT_TRUE(IsExecutable(At(exe))) << exe;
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

    ASSERT_EQ(Shell("mkdir -p " + ShellQuote(At("share/nivra")) + " && cp " +
                    ShellQuote(examples + "areas.tpl") + " " + ShellQuote(At("share/nivra/")))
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

// The version in debian/changelog is the package's version: it must follow
// the project's, or the package would carry another number than --version.
TEST(DebianPackage, ChangelogCarriesTheProjectVersion) {
    std::FILE* f = std::fopen((std::string(NIVRA_SOURCE_DIR) + "/debian/changelog").c_str(), "r");
    ASSERT_NE(f, nullptr);
    char line[256] = {};
    ASSERT_NE(std::fgets(line, sizeof line, f), nullptr);
    std::fclose(f);
    EXPECT_EQ(std::string(line).rfind(std::string("nivra (") + NIVRA_VERSION + ") ", 0), 0u) << line;
}

// Every library the build links (a lib*-dev of tools/packages.txt's main
// list, the test framework aside) is a build dependency of the package:
// a library added for the tests' machine alone builds here and fails on a
// clean Debian builder.
TEST(DebianPackage, BuildDependsNamesEveryLibraryTheBuildUses) {
    const auto read = [](const std::string& path) {
        std::string text;
        if (std::FILE* f = std::fopen(path.c_str(), "r")) {
            char buf[4096];
            for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
            std::fclose(f);
        }
        return text;
    };
    const std::string packages = read(std::string(NIVRA_SOURCE_DIR) + "/tools/packages.txt");
    const std::string control = read(std::string(NIVRA_SOURCE_DIR) + "/debian/control");
    ASSERT_FALSE(packages.empty());
    const std::string depends = control.substr(0, control.find("\n\n"));
    std::size_t checked = 0;
    std::size_t at = 0;
    while (at < packages.size()) {
        std::size_t end = packages.find('\n', at);
        if (end == std::string::npos) end = packages.size();
        std::string line = packages.substr(at, end - at);
        at = end + 1;
        line = line.substr(0, line.find('#'));
        if (line.find(':') != std::string::npos) continue;  // a group of its own (fuzz, bench, package)
        for (std::size_t p = 0; p < line.size();) {
            const std::size_t q = std::min(line.find(' ', p), line.size());
            const std::string name = line.substr(p, q - p);
            p = q + 1;
            if (name.rfind("lib", 0) != 0 || name.size() < 8 || name.substr(name.size() - 4) != "-dev")
                continue;
            if (name == "libgtest-dev" || name == "libgmock-dev") continue;
            ++checked;
            EXPECT_NE(depends.find(" " + name), std::string::npos)
                << name << " is not in debian/control's Build-Depends";
        }
    }
    EXPECT_GE(checked, 3u);
}

// The package as Debian builds it: dpkg-buildpackage on a copy of the
// source tree, lintian with errors and warnings fatal, then the installed
// programs and pages run from a scratch root.
TEST(DebianPackage, BuildsCleanAndItsProgramsRun) {
    for (const char* tool : {"dpkg-buildpackage", "dh", "lintian", "dpkg-deb", "readelf"})
        if (!HaveProgram(tool))
            GTEST_SKIP()
                << tool
                << " not installed: the packaging tools are the 'package' group of tools/packages.txt";
    TempDir work;
    const std::string src = work.File(std::string("nivra-") + NIVRA_VERSION);
    // Build trees and the checkout's own metadata stay out of the copy, as
    // they would be out of a source package.
    const RunResult copy =
        Shell("mkdir -p " + ShellQuote(src) + " && tar -C " + ShellQuote(NIVRA_SOURCE_DIR) +
              " --exclude=./.git --exclude='./build*' --exclude='./obj-*' --exclude=./debian/.debhelper"
              " -cf - . | tar -C " +
              ShellQuote(src) + " -xf -");
    ASSERT_EQ(copy.status, 0) << copy.out;
    const RunResult build = Shell("cd " + ShellQuote(src) +
                                  " && DEB_BUILD_OPTIONS=parallel=$(nproc) dpkg-buildpackage -us -uc -b");
    ASSERT_EQ(build.status, 0) << build.out.substr(build.out.size() > 6000 ? build.out.size() - 6000 : 0);

    const std::string deb = work.File(std::string("nivra_") + NIVRA_VERSION + "_amd64.deb");
    const std::string changes = work.File(std::string("nivra_") + NIVRA_VERSION + "_amd64.changes");
    ASSERT_TRUE(IsFile(deb)) << Shell("ls " + ShellQuote(work.Path())).out;
    EXPECT_TRUE(IsFile(work.File(std::string("nivra-dbgsym_") + NIVRA_VERSION + "_amd64.deb")));
    const RunResult lint = Shell("lintian --fail-on error,warning " + ShellQuote(changes));
    EXPECT_EQ(lint.status, 0) << lint.out;

    // Dependencies come from the binaries, not from a hand-written list.
    const RunResult depends = Shell("dpkg-deb -f " + ShellQuote(deb) + " Depends");
    for (const char* lib : {"libc6", "libncursesw6", "zlib1g"})
        EXPECT_NE(depends.out.find(lib), std::string::npos) << lib << ": " << depends.out;

    const std::string root = work.File("root");
    ASSERT_EQ(Shell("dpkg-deb -x " + ShellQuote(deb) + " " + ShellQuote(root)).status, 0);
    for (const char* exe : {"nivra", "nivrados", "nivra-list", "nivra-hc"}) {
        SCOPED_TRACE(exe);
        const std::string path = root + "/usr/bin/" + exe;
        ASSERT_TRUE(IsExecutable(path));
        EXPECT_EQ(Shell("readelf -S " + ShellQuote(path) + " | grep -c debug_info").out, "0\n")
            << "not stripped";
    }
    const RunResult version = Shell(ShellQuote(root + "/usr/bin/nivra") + " --version");
    EXPECT_EQ(version.status, 0) << version.out;
    EXPECT_NE(version.out.find(NIVRA_VERSION), std::string::npos) << version.out;

    TempDir home;
    const RunResult report =
        Shell("cd " + ShellQuote(home.Path()) + " && HOME=" + ShellQuote(home.Path()) +
              " XDG_CONFIG_HOME=" + ShellQuote(home.Path()) + " " + ShellQuote(root + "/usr/bin/nivra-list") +
              " " + ShellQuote(root + "/usr/share/doc/nivra/examples/BBSFILES.TXT"));
    EXPECT_EQ(report.status, 0) << report.out;
    EXPECT_NE(report.out.find("entries="), std::string::npos) << report.out;
    EXPECT_EQ(report.out.find("entries=0\n"), std::string::npos) << report.out;

    for (const char* page : {"nivra", "nivrados", "nivra-list", "nivra-hc"}) {
        SCOPED_TRACE(page);
        const std::string path = root + "/usr/share/man/man1/" + page + ".1.gz";
        ASSERT_TRUE(IsFile(path)) << "manual pages are installed compressed";
        const RunResult text = Shell("MANWIDTH=80 man -l " + ShellQuote(path) + " 2>/dev/null", false);
        EXPECT_EQ(text.status, 0);
        EXPECT_NE(text.out.find("SYNOPSIS"), std::string::npos) << text.out;
    }
}

TEST(ManualPages, EachRendersWithoutWarnings) {
    if (!HaveProgram("man")) GTEST_SKIP() << "man not installed";
    for (const char* page : {"nivra", "nivrados", "nivra-list", "nivra-hc"}) {
        SCOPED_TRACE(page);
        const std::string path = std::string(NIVRA_SOURCE_DIR) + "/man/" + page + ".1";
        // Warnings go to standard error, the page to standard output.
        const RunResult warn =
            Shell("MANWIDTH=80 man --warnings -l " + ShellQuote(path) + " 2>&1 >/dev/null", false);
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
