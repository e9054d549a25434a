#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "filelist/IndexFile.h"
#include "store_TestUtil.h"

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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        ScratchDir dir;
        const std::string path = dir.File("bbs.VDX");
        WriteBytes(path, "an older and longer index");
        ScopedUmask scoped(c.mask);
        const uint8_t data[] = {'n', 'e', 'w'};
        ASSERT_TRUE(WriteFileReplacing(path, data, sizeof data));
        EXPECT_EQ(ReadBytes(path), "new");
        struct stat st{};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        EXPECT_EQ(EntriesIn(dir.Path()), 1);
        const mode_t now = ::umask(c.mask);
        EXPECT_EQ(now, c.mask);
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

}  // namespace
}  // namespace nivra
