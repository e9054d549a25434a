// The reader against real files: the dump format, ReadConfigFile and the
// search of LocateFile.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ConfigTestUtil.h"
#include "config/Config.h"

namespace nivra {
namespace {

using testing_config::ConfigFixture;
using testing_config::TempDir;

// Binary mode keeps the bytes of the golden file as they are, so a difference in line endings
// shows up in the comparison. A file that cannot be opened gives an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

const std::string kData = std::string(NIVRA_SOURCE_DIR) + "/tests/data/config/";

// Any change to the layout of DumpConfig breaks this comparison, and dump.expected must then be
// updated together with it.
TEST_F(ConfigFixture, DumpMatchesGolden) {
    LoadConfig(kData + "dump.cfg");
    std::ostringstream dump;
    DumpConfig(dump);
    EXPECT_EQ(dump.str(), ReadAll(kData + "dump.expected"));
}

TEST_F(ConfigFixture, ReadConfigFileDumpsInDebugMode) {
    TempDir dir;
    const std::string cfg = dir.Write("test.cfg", "[FREQ]\nMODE BINK\n");
    const std::string arg = "/C" + cfg;
    const char* argv[] = {"nivra", "/D", arg.c_str()};
    InitConfig(3, argv);
    ::testing::internal::CaptureStdout();
    ReadConfigFile();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "\nSECTION [FREQ] =\n               MODE = \"BINK\"\n");
    EXPECT_EQ(ConfigString("[FREQ]", "MODE").value_or(""), "BINK");

    // No file at all: the dump is the empty line alone.
    const std::string missing = "/C" + dir.File("none.cfg");
    const char* argv2[] = {"nivra", "/d", missing.c_str()};
    InitConfig(3, argv2);
    ::testing::internal::CaptureStdout();
    ReadConfigFile();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\n");
    EXPECT_EQ(SectionTableSize(), 0);
}

class LocateFileTest : public ConfigFixture {
protected:
    void SetUp() override {
        ConfigFixture::SetUp();
        char buf[4096];
        oldCwd_ = ::getcwd(buf, sizeof buf) ? buf : "/";
        const char* xdg = std::getenv("XDG_CONFIG_HOME");
        hadXdg_ = xdg != nullptr;
        if (xdg) oldXdg_ = xdg;
    }
    void TearDown() override {
        EXPECT_EQ(::chdir(oldCwd_.c_str()), 0);
        if (hadXdg_)
            ::setenv("XDG_CONFIG_HOME", oldXdg_.c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        ConfigFixture::TearDown();
    }
    std::string oldCwd_, oldXdg_;
    bool hadXdg_ = false;
};

TEST_F(LocateFileTest, SearchOrder) {
    TempDir work, xdg, bin;
    std::filesystem::create_directories(xdg.Path() + "/nivra");
    std::filesystem::create_directories(bin.Path() + "/bin");
    std::filesystem::create_directories(bin.Path() + "/share/nivra");
    ::setenv("XDG_CONFIG_HOME", xdg.Path().c_str(), 1);
    const std::string programDir = bin.Path() + "/bin";
    ASSERT_EQ(::chdir(work.Path().c_str()), 0);

    // Nothing anywhere: the program's directory and the name.
    EXPECT_EQ(LocateFile("C:\\NIVRA\\NIVRA.CFG", programDir), bin.Path() + "/bin/NIVRA.CFG");

    bin.Write("share/nivra/NIVRA.CFG", "x");
    EXPECT_EQ(LocateFile("NIVRA.CFG", programDir), bin.Path() + "/share/nivra/NIVRA.CFG");
    bin.Write("bin/NIVRA.CFG", "x");
    EXPECT_EQ(LocateFile("NIVRA.CFG", programDir), bin.Path() + "/bin/NIVRA.CFG");
    xdg.Write("nivra/NIVRA.CFG", "x");
    EXPECT_EQ(LocateFile("NIVRA.CFG", programDir), xdg.Path() + "/nivra/NIVRA.CFG");
    // A path elsewhere falls back to the name in the current directory.
    work.Write("NIVRA.CFG", "x");
    EXPECT_EQ(LocateFile("D:\\CFG\\NIVRA.CFG", programDir), work.Path() + "/NIVRA.CFG");
    // The name as given, with "\" as a separator.
    std::filesystem::create_directories(work.Path() + "/sub");
    work.Write("sub/other.cfg", "x");
    EXPECT_EQ(LocateFile("sub\\other.cfg", programDir), "sub/other.cfg");
    // Letter case of the last component does not matter.
    bin.Write("bin/nivra.msg", "x");
    EXPECT_EQ(LocateFile("NIVRA.MSG", programDir), bin.Path() + "/bin/nivra.msg");
    EXPECT_EQ(LocateFile("sub/OTHER.CFG", programDir), "sub/other.cfg");
}

// Names in the configuration are taken from its own directory, however it
// was named and wherever the program runs; without a file they stay as
// written.
TEST_F(LocateFileTest, RelativeNamesOfTheConfigurationAreTakenFromItsDirectory) {
    TempDir cfgDir, work;
    cfgDir.Write("nivra.cfg", "[DIRECTORY]\n");
    cfgDir.Write("areas.tpl", "beside");
    work.Write("areas.tpl", "current");
    work.Write("only-here.msg", "x");
    const std::string home = std::filesystem::canonical(cfgDir.Path()).string();
    ASSERT_EQ(::chdir(cfgDir.Path().c_str()), 0);
    LoadConfig("nivra.cfg");  // as /Cnivra.cfg names it
    ASSERT_EQ(::chdir(work.Path().c_str()), 0);
    EXPECT_EQ(ConfigDir(), home);
    const struct {
        const char* named;
        std::string path;
    } cases[] = {
        {"freq.log", home + "/freq.log"},
        {"out\\bink", home + "/out/bink"},
        {"../up/x.log", home + "/../up/x.log"},
        {"/var/spool/ftn/out", "/var/spool/ftn/out"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ConfigPath(c.named), c.path) << c.named;
    // Files only read: beside the configuration first, in any letter case;
    // a name not there is looked for where LocateFile looks.
    EXPECT_EQ(LocateConfigFile("AREAS.TPL"), home + "/areas.tpl");
    EXPECT_EQ(LocateConfigFile("only-here.msg"), "only-here.msg");

    LoadConfigText("[DIRECTORY]\n");
    EXPECT_EQ(ConfigDir(), "");
    EXPECT_EQ(ConfigPath("freq.log"), "freq.log");
    EXPECT_EQ(LocateConfigFile("areas.tpl"), "areas.tpl");
}

// The directory name alone has 120 characters, so the whole path is longer still. It must come
// through the search, the /C switch and the reader without being cut.
TEST_F(ConfigFixture, ConfigurationAtALongPathLoads) {
    TempDir dir;
    const std::string sub = dir.Path() + "/" + std::string(120, 'd');
    std::filesystem::create_directories(sub);
    const std::string cfg = sub + "/nivra.cfg";
    std::ofstream(cfg, std::ios::binary) << "[FREQ]\nMODE BINK\n";
    ASSERT_GE(cfg.size(), 120u);
    EXPECT_EQ(LocateFile(cfg), cfg);
    const std::string arg = "/C" + cfg;
    const char* argv[] = {"nivra", arg.c_str()};
    InitConfig(2, argv);
    ReadConfigFile();
    EXPECT_EQ(ConfigString("[FREQ]", "MODE").value_or(""), "BINK");
}

}  // namespace
}  // namespace nivra
