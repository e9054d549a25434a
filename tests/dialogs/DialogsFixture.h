#pragma once
// The program's file dialogs on a headless screen (menu bar and status
// rows kept free, as in the program) over a directory of the test's own:
//
//   root/            (the parent, ".." of the listed directory)
//     work/          (listed)
//       DOCS/  lists/  LIST.TXT  empty.lst  NODES.ZIP  ...
//
// Every file and directory has a fixed time, so screens can be compared
// whole. The configuration is the test's text, read as ReadConfig reads
// the dialogs' settings.

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "config/Commands.h"
#include "config/Config.h"
#include "config/Messages.h"
#include "config/Strings.h"
#include "dialogs/Dialogs.h"
#include "support/TempDir.h"
#include "tui/ControlsFixture.h"
#include "viewer/DialogsHarness.h"

namespace nivra::test {

// 1 March 2024, 12:30 local time.
inline std::filesystem::file_time_type FixedTime() {
    std::tm tm{};
    tm.tm_year = 124, tm.tm_mon = 2, tm.tm_mday = 1, tm.tm_hour = 12, tm.tm_min = 30;
    tm.tm_isdst = -1;
    const auto sys = std::chrono::system_clock::from_time_t(std::mktime(&tm));
    return std::chrono::file_clock::from_sys(sys);
}

class FileDialogFixture : public ::testing::Test {
protected:
    void SetUp() override {
        InitStrings();
        InitMessages("");
        ASSERT_FALSE(tmp.Path().empty());
        root = std::filesystem::path(tmp.Path()).lexically_normal().string();
        work = root + "/work";
        lists = work + "/lists";
        Configure("");
    }
    void TearDown() override {
        LoadConfigText("");
        ReadQuickDirs();
        InitMessages("");
    }

    void Write(const std::string& relative, const std::string& content) {
        ASSERT_TRUE(tmp.Write("work/" + relative, content));
    }
    void MakeDir(const std::string& relative) { std::filesystem::create_directories(work + "/" + relative); }
    // Gives everything under root, and root itself, the fixed time.
    void FixTimes() {
        for (const auto& e : std::filesystem::recursive_directory_iterator(root))
            std::filesystem::last_write_time(e.path(), FixedTime());
        std::filesystem::last_write_time(root, FixedTime());
    }
    // The configuration as text; "@LISTS@" stands for the lists directory.
    void Configure(std::string text) {
        for (std::size_t at; (at = text.find("@LISTS@")) != std::string::npos;) text.replace(at, 7, lists);
        LoadConfigText(text);
        ReadQuickDirs();
    }

    // The list's texts and colours, in list order.
    static std::vector<std::string> Texts(const TDirEntryListBox& list) {
        std::vector<std::string> out;
        for (int32_t i = 0; i < list.Range; ++i) out.push_back(list.GetText(i, 255));
        return out;
    }

    TempDir tmp;
    std::string root, work, lists;
};

}  // namespace nivra::test
