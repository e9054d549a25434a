// MakeFile and DirExists on a real directory tree: directories made from
// the left, an existing file never touched.

#include <sys/stat.h>

#include <string>

#include "ChildFixture.h"
#include "process/PathOps.h"

namespace nivra::processtest {
namespace {

class PathOpsTest : public ::testing::Test {
protected:
    std::string P(const std::string& relative) const { return dir_.File(relative); }
    bool IsDir(const std::string& relative) const {
        struct stat st {};
        return stat(P(relative).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }
    test::TempDir dir_;
};

TEST_F(PathOpsTest, MakeFileCreatesWhatIsMissing) {
    const struct {
        std::string path;  // relative to the test directory
        std::string file;  // the file that must exist afterwards, empty ("" for none)
        std::string dir;   // the deepest directory that must exist
    } cases[] = {
        {"a/b/c/new.txt", "a/b/c/new.txt", "a/b/c"},  // three levels missing
        {"plain.txt", "plain.txt", ""},
        {"d1\\d2\\back.txt", "d1/d2/back.txt", "d1/d2"},  // "\" is a separator
        {"t1/t2/t3/", "", "t1/t2/t3"},                    // only directories
        {"u1\\u2\\", "", "u1/u2"},
        {"x//y/z.txt", "x/y/z.txt", "x/y"},  // a doubled separator
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_TRUE(MakeFile(P(c.path)));
        if (!c.file.empty()) {
            EXPECT_TRUE(dir_.Exists(c.file));
            EXPECT_EQ(dir_.Read(c.file), "");
        }
        if (!c.dir.empty()) {
            EXPECT_TRUE(IsDir(c.dir));
        }
    }
    // Blanks at both ends are no part of the name.
    EXPECT_TRUE(MakeFile("  " + P("blank.txt") + "  "));
    EXPECT_TRUE(dir_.Exists("blank.txt"));
    EXPECT_FALSE(dir_.Exists(" blank.txt"));
}

TEST_F(PathOpsTest, MakeFileLeavesAnExistingFileByteForByte) {
    const std::string content("line 1\r\nline 2\n\0binary\xff", 24);
    ASSERT_TRUE(dir_.Write("sub/exists.dat", content));
    struct stat before {};
    ASSERT_EQ(stat(P("sub/exists.dat").c_str(), &before), 0);
    EXPECT_TRUE(MakeFile(P("sub/exists.dat")));
    EXPECT_TRUE(MakeFile(P("sub\\exists.dat")));
    EXPECT_EQ(dir_.Read("sub/exists.dat"), content);
    struct stat after {};
    ASSERT_EQ(stat(P("sub/exists.dat").c_str(), &after), 0);
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);

    // A read-only file exists all the same.
    ASSERT_TRUE(dir_.Write("ro.txt", "ro"));
    ASSERT_EQ(chmod(P("ro.txt").c_str(), 0444), 0);
    EXPECT_TRUE(MakeFile(P("ro.txt")));
    EXPECT_EQ(dir_.Read("ro.txt"), "ro");
}

TEST_F(PathOpsTest, MakeFileFailsWhereNoFileCanBe) {
    ASSERT_TRUE(dir_.Write("afile", "x"));
    ASSERT_TRUE(MakeFile(P("adir/")));
    EXPECT_FALSE(MakeFile(P("afile/below.txt"))) << "a file where a directory must be";
    EXPECT_FALSE(MakeFile(P("adir"))) << "a directory is no file";
    EXPECT_FALSE(MakeFile(""));
    EXPECT_FALSE(MakeFile("   "));
    ASSERT_EQ(symlink(P("nowhere").c_str(), P("dangling").c_str()), 0);
    EXPECT_FALSE(MakeFile(P("dangling/x.txt")));
    EXPECT_FALSE(MakeFile(P("afile/sub/"))) << "directories that could not be made";
    EXPECT_EQ(dir_.Read("afile"), "x");
}

TEST_F(PathOpsTest, DirectoryTests) {
    ASSERT_TRUE(dir_.Write("d/f.txt", "x"));
    const struct {
        std::string path;
        bool dirExists;
    } cases[] = {
        {P("d"), true},
        {P("d/"), true},  // trailing separator ignored
        {P("d\\"), true},
        {P("d//"), true},
        {P("d/f.txt"), false},  // a file
        {P("missing"), false},
        {"/", true},  // the root takes the drive root's place
        {"", true},   // the current directory, as DOS expands it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(DirExists(c.path), c.dirExists);
    }
}

}  // namespace
}  // namespace nivra::processtest
