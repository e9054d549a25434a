#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "StoreTestUtil.h"
#include "filelist/IndexFile.h"

namespace nivra {
namespace {

using namespace storetest;

// Restores the process umask however the test ends.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : old_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(old_); }

private:
    mode_t old_;
};

std::set<std::string> NamesIn(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

// Runs WriteFileReplacing(path, 1 MiB) in a child that the kernel kills half
// way: its file size limit is 64 KiB and SIGXFSZ keeps its default action.
// True when the child died of that signal.
bool WriterKilledHalfWay(const std::string& path, const TReplaceSeams& seams = {}) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        const struct rlimit limit { 64 * 1024, 64 * 1024 };
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const std::vector<uint8_t> data(1 << 20, 'x');
        WriteFileReplacing(path, data.data(), data.size(), seams);
        ::_exit(0);
    }
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ;
}

int EntriesIn(const std::string& dir) {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) n += e.is_regular_file() ? 1 : 0;
    return n;
}

// The replacement gets the mode of any new file under the umask in force
// (not mkstemp's 0600), and the umask is left as it was.
TEST(WriteFileReplacingTest, NewFileFollowsTheUmaskAndLeavesNoTemporary) {
    const struct {
        mode_t mask;
        mode_t mode;
    } cases[] = {{022, 0644}, {077, 0600}, {002, 0664}};
    for (const bool namedOnly : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(namedOnly ? "named" : "unnamed") + " temporary, umask " +
                         std::to_string(c.mask));
            const TReplaceSeams seams{nullptr, namedOnly};
            ScratchDir dir;
            const std::string path = dir.File("bbs.VDX");
            WriteBytes(path, "an older and longer index");
            ScopedUmask scoped(c.mask);
            const uint8_t data[] = {'n', 'e', 'w'};
            ASSERT_TRUE(WriteFileReplacing(path, data, sizeof data, seams));
            EXPECT_EQ(ReadBytes(path), "new");
            struct stat st {};
            ASSERT_EQ(::stat(path.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, c.mode);
            EXPECT_EQ(EntriesIn(dir.Path()), 1);
            const mode_t now = ::umask(c.mask);
            EXPECT_EQ(now, c.mask);
        }
    }
}

TEST(WriteFileReplacingTest, UnwritableDirectoryFailsAndLeavesTheOldFile) {
    ScratchDir dir;
    const uint8_t data[] = {'x'};
    EXPECT_FALSE(WriteFileReplacing(dir.File("missing/bbs.VDX"), data, sizeof data));
    // The target is a directory: the rename fails and the temporary goes.
    const std::string target = dir.File("sub");
    std::filesystem::create_directory(target);
    std::filesystem::create_directory(target + "/keep");
    EXPECT_FALSE(WriteFileReplacing(target, data, sizeof data));
    EXPECT_TRUE(std::filesystem::is_directory(target + "/keep"));
    EXPECT_EQ(EntriesIn(dir.Path()), 0);
}

// A writer killed during the write leaves the old file and nothing else.
TEST(WriteFileReplacingTest, WriterKilledHalfWayLeavesNothingBehind) {
    ScratchDir dir;
    const std::string path = dir.File("bbs.VDX");
    WriteBytes(path, "old");
    ASSERT_TRUE(WriterKilledHalfWay(path));
    EXPECT_EQ(ReadBytes(path), "old");
    EXPECT_EQ(NamesIn(dir.Path()), std::set<std::string>{"bbs.VDX"});
}

// Without unnamed temporaries a killed writer's file stays until the next
// writer of the same file sees that its process is gone. Files of live
// processes, other files' temporaries and look-alikes stay.
TEST(WriteFileReplacingTest, NextWriterRemovesTheTemporaryOfADeadWriter) {
    const TReplaceSeams seams{nullptr, true};
    ScratchDir dir;
    const std::string path = dir.File("bbs.VDX");
    WriteBytes(path, "old");
    ASSERT_TRUE(WriterKilledHalfWay(path, seams));
    EXPECT_EQ(ReadBytes(path), "old");
    ASSERT_EQ(NamesIn(dir.Path()).size(), 2u) << "the dead writer's temporary";
    const std::vector<std::string> others = {
        "bbs.VDX.1-0-0123abcd",                                   // pid 1 lives
        "bbs.VDX." + std::to_string(::getpid()) + "-7-0123abcd",  // ours: another thread's
        "other.VDX.999999999-0-0123abcd",                         // another file's
        "bbs.VDX.999999999-0-notahex1",                           // not a temporary name
        "bbs.VDX.notes",
    };
    for (const std::string& name : others) WriteBytes(dir.File(name), "keep");
    const uint8_t data[] = {'n', 'e', 'w'};
    ASSERT_TRUE(WriteFileReplacing(path, data, sizeof data, seams));
    EXPECT_EQ(ReadBytes(path), "new");
    std::set<std::string> want(others.begin(), others.end());
    want.insert("bbs.VDX");
    EXPECT_EQ(NamesIn(dir.Path()), want);
}

// The reason of a failure reaches the caller in errno.
TEST(WriteFileReplacingTest, FailedWriteSaysWhy) {
    for (const bool namedOnly : {false, true}) {
        SCOPED_TRACE(namedOnly ? "named" : "unnamed");
        const TReplaceSeams seams{[](int, const void*, std::size_t) -> ssize_t {
                                      errno = ENOSPC;
                                      return -1;
                                  },
                                  namedOnly};
        ScratchDir dir;
        const std::string path = dir.File("bbs.VDX");
        WriteBytes(path, "old");
        const uint8_t data[] = {'n', 'e', 'w'};
        errno = 0;
        EXPECT_FALSE(WriteFileReplacing(path, data, sizeof data, seams));
        EXPECT_EQ(errno, ENOSPC);
        EXPECT_EQ(ReadBytes(path), "old");
        EXPECT_EQ(NamesIn(dir.Path()), std::set<std::string>{"bbs.VDX"});
    }
}

}  // namespace
}  // namespace nivra
