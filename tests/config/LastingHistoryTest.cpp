// The histories kept between runs: what goes in comes back in order, the
// limit holds, two programs writing at once lose nothing, and a damaged
// file is ignored and replaced.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#include "config/LastingHistory.h"
#include "support/TempDir.h"

namespace nivra {
namespace {

using test::TempDir;

std::string FileIn(const TempDir& dir) { return dir.Path() + "/state/nivra/history"; }

TEST(LastingHistory, MergedListsComeBackNewestFirstWithinTheLimit) {
    TempDir dir;
    const std::string path = FileIn(dir);  // its directories are made
    ASSERT_TRUE(
        MergeLastingHistory(path, {{101, {"tab\there", "back\\slash\nline", "zip"}}, {100, {"a.lst"}}}, 3));
    // A later run's texts come first; the older ones follow, once each,
    // and the oldest fall out past the limit.
    ASSERT_TRUE(MergeLastingHistory(path, {{101, {"arj", "zip"}}}, 3));
    std::string why;
    const THistoryLists lists = ReadLastingHistory(path, &why);
    EXPECT_EQ(why, "");
    EXPECT_EQ(lists.at(101), (std::vector<std::string>{"arj", "zip", "tab\there"}));
    EXPECT_EQ(lists.at(100), (std::vector<std::string>{"a.lst"}));  // untouched by the second run
    ASSERT_TRUE(MergeLastingHistory(path, {{101, {"back\\slash\nline"}}}, 3));
    EXPECT_EQ(ReadLastingHistory(path).at(101).front(), "back\\slash\nline");
    EXPECT_TRUE(ReadLastingHistory(dir.Path() + "/missing").empty());
}

// Two programs (processes) merge one text at a time into the same list
// while a third reads: with the lock every text survives, and a reader
// never sees a half-written file.
TEST(LastingHistory, TwoProgramsAtOnceLoseNothing) {
    TempDir dir;
    const std::string path = FileIn(dir);
    constexpr int kEach = 150;
    pid_t children[3];
    for (int p = 0; p < 3; ++p) {
        children[p] = ::fork();
        ASSERT_GE(children[p], 0);
        if (children[p] != 0) continue;
        bool ok = true;
        for (int i = 0; i < kEach && ok; ++i) {
            if (p == 2) {
                std::string why;
                ReadLastingHistory(path, &why);
                ok = why.empty();
            } else {
                ok = MergeLastingHistory(path, {{101, {std::to_string(p) + "-" + std::to_string(i)}}}, 1000);
            }
        }
        ::_exit(ok ? 0 : 1);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::vector<std::string> texts = ReadLastingHistory(path).at(101);
    EXPECT_EQ(std::set<std::string>(texts.begin(), texts.end()).size(), 2u * kEach);
}

TEST(LastingHistory, DamagedFileIsIgnoredAndReplaced) {
    const char* const damaged[] = {
        "",  // empty: no header
        "some other file\n101\tx\n",
        "nivra-history 1\n101 no tab\n",
        "nivra-history 1\n999\ttoo big an id\n",
        "nivra-history 1\nabc\tnot a number\n",
        "nivra-history 1\n101\tbad escape \\q\n",
        "nivra-history 1\n101\tcut escape \\",
        "\x7F"
        "ELF\x02\x01\x01",
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        TempDir dir;
        const std::string path = dir.Path() + "/history";
        std::ofstream(path, std::ios::binary) << text;
        std::string why;
        EXPECT_TRUE(ReadLastingHistory(path, &why).empty());
        EXPECT_NE(why.find("ignored"), std::string::npos) << why;
        // The next run's write replaces it with a sound file.
        ASSERT_TRUE(MergeLastingHistory(path, {{123, {"*.ZIP"}}}, 32));
        why.clear();
        EXPECT_EQ(ReadLastingHistory(path, &why).at(123), std::vector<std::string>{"*.ZIP"});
        EXPECT_EQ(why, "");
    }
}

TEST(LastingHistory, FileFollowsTheEnvironment) {
    const struct {
        const char* own;    // NIVRA_HISTORY
        const char* state;  // XDG_STATE_HOME
        const char* home;
        const char* file;
    } cases[] = {
        {nullptr, "/st", "/h", "/st/nivra/history"},
        {nullptr, "relative", "/h", "/h/.local/state/nivra/history"},
        {nullptr, nullptr, "/h", "/h/.local/state/nivra/history"},
        {"/x/hist", "/st", "/h", "/x/hist"},
        {"NO", "/st", "/h", ""},
        {nullptr, nullptr, nullptr, ""},
    };
    auto set = [](const char* name, const char* value) {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    };
    auto keep = [](const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    const auto own = keep("NIVRA_HISTORY"), state = keep("XDG_STATE_HOME"), home = keep("HOME");
    for (const auto& c : cases) {
        set("NIVRA_HISTORY", c.own);
        set("XDG_STATE_HOME", c.state);
        set("HOME", c.home);
        EXPECT_EQ(LastingHistoryFile(), c.file);
    }
    set("NIVRA_HISTORY", own ? own->c_str() : nullptr);
    set("XDG_STATE_HOME", state ? state->c_str() : nullptr);
    set("HOME", home ? home->c_str() : nullptr);
}

}  // namespace
}  // namespace nivra
