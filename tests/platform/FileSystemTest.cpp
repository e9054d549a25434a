// The disk helpers on a real tree: directories, files, links that lead to
// either and to nothing, and places the test may not look into.

#include "platform/FileSystem.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "support/TempDir.h"

namespace nivra {
namespace {

class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.Path().empty());
        ASSERT_TRUE(dir_.Write("d/f.txt", "x"));
        ASSERT_TRUE(dir_.Write("empty", ""));
        ASSERT_EQ(::symlink(P("d").c_str(), P("to-dir").c_str()), 0);
        ASSERT_EQ(::symlink(P("d/f.txt").c_str(), P("to-file").c_str()), 0);
        ASSERT_EQ(::symlink(P("nowhere").c_str(), P("dangling").c_str()), 0);
    }
    std::string P(const std::string& relative) const { return dir_.File(relative); }
    // A directory this process may not search: what lies below it cannot be
    // seen. Root sees through it, so the cases that need it skip there.
    bool LockedAway() const { return ::geteuid() != 0; }

    test::TempDir dir_;
};

TEST_F(FileSystemTest, IsDirectory) {
    ASSERT_TRUE(dir_.Write("locked/inner/g.txt", "x"));
    const struct {
        std::string path;
        bool directory;
    } cases[] = {
        {P("d"), true},
        {P("d/"), true},  // a trailing separator is the same directory
        {P("d//"), true},
        {P("to-dir"), true},  // a link to a directory is one
        {"/", true},
        {P("d/f.txt"), false},
        {P("empty"), false},
        {P("to-file"), false},
        {P("dangling"), false},
        {P("missing"), false},
        {P("d/f.txt/below"), false},  // a file where a directory would be
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(IsDirectory(c.path), c.directory);
    }
    if (LockedAway()) {
        ASSERT_EQ(::chmod(P("locked").c_str(), 0), 0);
        EXPECT_TRUE(IsDirectory(P("locked")));
        EXPECT_FALSE(IsDirectory(P("locked/inner"))) << "cannot be seen, so not taken for one";
        ::chmod(P("locked").c_str(), 0700);
    }
}

TEST_F(FileSystemTest, MakeDirectories) {
    const struct {
        std::string dir;   // relative to the test directory
        int code;          // the errno expected, 0 for success
        std::string part;  // the part named on failure
    } cases[] = {
        {"a/b/c", 0, ""},       // three levels missing
        {"a/b/c", 0, ""},       // all there already
        {"t1/t2/", 0, ""},      // a trailing separator
        {"x//y", 0, ""},        // a doubled one
        {"to-dir/new", 0, ""},  // through a link to a directory
        {"d", 0, ""},
        {"d/f.txt", EEXIST, "d/f.txt"},      // a file holds the name
        {"d/f.txt/sub", EEXIST, "d/f.txt"},  // the first part in the way is named
        {"dangling/sub", EEXIST, "dangling"},
        {"to-file/sub", EEXIST, "to-file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dir);
        const TFileError e = MakeDirectories(P(c.dir));
        EXPECT_EQ(e.code, c.code) << e.path;
        EXPECT_EQ(static_cast<bool>(e), c.code != 0);
        if (c.code == 0) {
            EXPECT_TRUE(IsDirectory(P(c.dir)));
        } else {
            EXPECT_EQ(e.path, P(c.part));
        }
    }
    EXPECT_FALSE(MakeDirectories("")) << "nothing to make";
    EXPECT_EQ(dir_.Read("d/f.txt"), "x");

    // The mode asked for, less the umask: the nodelist's index is private.
    ASSERT_FALSE(MakeDirectories(P("private/inner"), 0700));
    struct stat st {};
    ASSERT_EQ(::stat(P("private/inner").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(P("private").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    if (LockedAway()) {
        ASSERT_EQ(::chmod(P("d").c_str(), 0500), 0);
        const TFileError e = MakeDirectories(P("d/no/deeper"));
        EXPECT_EQ(e.code, EACCES);
        EXPECT_EQ(e.path, P("d/no"));
        ::chmod(P("d").c_str(), 0700);
    }
}

TEST_F(FileSystemTest, ReadWholeFile) {
    const std::string binary("line 1\r\nline 2\n\0\xff end", 21);
    std::string big(200000, 'x');  // more than one read's buffer
    for (std::size_t i = 0; i < big.size(); i += 997) big[i] = static_cast<char>('a' + i % 26);
    ASSERT_TRUE(dir_.Write("binary", binary));
    ASSERT_TRUE(dir_.Write("big", big));
    using TCall = TFileError::TCall;
    const struct {
        std::string path;
        std::string bytes;  // when it can be read
        int code;
        TCall call;
    } cases[] = {
        {P("binary"), binary, 0, TCall::None},
        {P("big"), big, 0, TCall::None},
        {P("empty"), "", 0, TCall::None},
        {P("to-file"), "x", 0, TCall::None},
        {P("missing"), "", ENOENT, TCall::Open},
        {P("dangling"), "", ENOENT, TCall::Open},
        {P("d/f.txt/below"), "", ENOTDIR, TCall::Open},
        {P("d"), "", EISDIR, TCall::Read},
        {P("to-dir"), "", EISDIR, TCall::Read},
        {"", "", ENOENT, TCall::Open},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const TFileBytes file = ReadWholeFile(c.path);
        EXPECT_EQ(static_cast<bool>(file), c.code == 0);
        EXPECT_EQ(file.error.code, c.code);
        EXPECT_TRUE(file.error.call == c.call);
        EXPECT_EQ(file.error.path, c.code == 0 ? "" : c.path);
        EXPECT_EQ(file.bytes, c.bytes);
    }
    // The kernel says 0 bytes; the whole text is there all the same.
    const TFileBytes proc = ReadWholeFile("/proc/self/stat");
    ASSERT_TRUE(proc);
    EXPECT_NE(proc.bytes.find(") "), std::string::npos) << proc.bytes;

    if (LockedAway()) {
        ASSERT_EQ(::chmod(P("binary").c_str(), 0), 0);
        const TFileBytes file = ReadWholeFile(P("binary"));
        EXPECT_EQ(file.error.code, EACCES);
        EXPECT_TRUE(file.error.call == TCall::Open);
    }
}

}  // namespace
}  // namespace nivra
