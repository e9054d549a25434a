#include "config/Debug.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ConfigTestUtil.h"

namespace nivra {
namespace {

using testing_config::ConfigFixture;
using testing_config::TempDir;

TEST_F(ConfigFixture, TracesOnlyInDebugMode) {
    ::unsetenv("NIVRA_TRACE");
    ::testing::internal::CaptureStdout();
    DebugTrace("ListVie2/TFileListViewer.Init", "silent");
    SetDebugMode(true);
    DebugTrace("ListVie2/TFileListViewer.Init", "KeyTable loaded, RAM 123");
    // Not a terminal: written at once even while a screen is said to run.
    SetTraceScreenActive(true);
    DebugTrace("Nivra/TNivraApp.Init", "x");
    SetTraceScreenActive(false);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "ListVie2/TFileListViewer.Init : KeyTable loaded, RAM 123\nNivra/TNivraApp.Init : x\n");
}

TEST_F(ConfigFixture, TraceFileFromTheEnvironment) {
    TempDir dir;
    const std::string file = dir.File("trace.txt");
    ::setenv("NIVRA_TRACE", file.c_str(), 1);
    SetDebugMode(true);
    ::testing::internal::CaptureStdout();
    DebugTrace("A/B.C", "one");
    DebugWrite("raw line\n");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    ::unsetenv("NIVRA_TRACE");
    DebugTrace("A/B.C", "closes the file");
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "A/B.C : one\nraw line\n");
}

TEST(FreeRamTest, IsAPositiveNumber) {
    const std::string ram = FreeRam();
    ASSERT_FALSE(ram.empty());
    EXPECT_EQ(ram.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_GT(std::stoll(ram), 0);
}

}  // namespace
}  // namespace nivra
