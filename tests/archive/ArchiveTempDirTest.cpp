// The program's own temporary directories: a configured TEMP is left as it
// was found, two programs never share a name, and what a dead program left
// is cleared at the next start.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ArchiveFixture.h"
#include "archive/ArchiveList.h"
#include "archive/ChooseArchive.h"
#include "platform/Paths.h"

namespace nivra::archivetest {
namespace {

class TempDirTest : public ArchiveFixture {
protected:
    std::string Zip(const std::string& name, const std::vector<Member>& members) {
        EXPECT_TRUE(Write(name, MakeZip(members)));
        return Path(name);
    }
};

// A pid that no process has now: a child that has ended and been reaped.
long DeadPid() {
    const pid_t pid = fork();
    if (pid == 0) _exit(0);
    int status = 0;
    waitpid(pid, &status, 0);
    return static_cast<long>(pid);
}

std::string Host() {
    char buf[256] = {};
    gethostname(buf, sizeof buf - 1);
    std::string h(buf);
    for (char& c : h)
        if (c == '/' || c == '-') c = '_';
    return h;
}

TEST_F(TempDirTest, ConfiguredTempIsLeftAsFound) {
    // The user keeps a file there named like the member, and one named like
    // the listing the program writes.
    ASSERT_TRUE(Write("keep/FILES.TXT", "mine"));
    ASSERT_TRUE(Write("keep/$$$$$$$$.LST", "mine too"));
    Configure("[DIRECTORY]\nTEMP " + Path("keep") + "\n");
    arcs_.table = {
        {".ZIP", "unzip -l ~A", 31, "unzip -o -j -qq ~A ~F -d ~T", "---------  ----------", "---------"}};
    const std::string zip = Zip("a.zip", {{"FILES.TXT", "theirs"}, {"b.txt", "b"}});
    ASSERT_EQ(2u, ListArchive(arcs_, zip).members.size());
    const TExtractResult r = ExtractMember(arcs_, zip, "FILES.TXT");
    ASSERT_TRUE(r.ok);
    EXPECT_NE(Path("keep/FILES.TXT"), r.file);
    EXPECT_EQ("mine", dir_.Read("keep/FILES.TXT"));
    // An index written beside the extracted copy goes with it.
    ASSERT_TRUE(Write(r.file.substr(dir_.Path().size() + 1) + ".VDX", "index"));
    // A second reading of the same TEMP keeps the directory.
    const std::string ours = TempDirectory();
    Configure("[DIRECTORY]\nTEMP " + Path("keep") + "\n");
    EXPECT_EQ(ours, TempDirectory());
    DeleteTempFiles();
    EXPECT_EQ((std::vector<std::string>{"$$$$$$$$.LST", "FILES.TXT"}), DirEntries(Path("keep")));
    EXPECT_EQ("mine too", dir_.Read("keep/$$$$$$$$.LST"));
}

TEST_F(TempDirTest, EachProgramHasItsOwnDirectory) {
    ASSERT_TRUE(Write("shared/.keep", ""));
    Configure("[DIRECTORY]\nTEMP " + Path("shared") + "\n");
    const std::string first = TempDirectory();
    const std::string other = MakePrivateDirectory(Path("shared"));
    ASSERT_FALSE(other.empty());
    EXPECT_NE(first, other + "/");
    EXPECT_EQ(Path("shared") + "/", DirPart(first.substr(0, first.size() - 1)));
    struct stat st {};
    ASSERT_EQ(0, ::stat(first.c_str(), &st));
    EXPECT_EQ(0700u, st.st_mode & 0777);
}

TEST_F(TempDirTest, DirectoriesOfDeadProgramsGoAtStart) {
    const long dead = DeadPid();
    const std::string host = Host();
    struct Case {
        std::string name;
        bool goes;
    };
    const std::vector<Case> cases = {
        {"nivra-" + host + "." + std::to_string(dead) + "-abc123", true},
        // This very process, another host's, and names not ours stay.
        {"nivra-" + host + "." + std::to_string(getpid()) + "-abc123", false},
        {"nivra-elsewhere." + std::to_string(dead) + "-abc123", false},
        {"nivra-abc123", false},
        {"mine-" + host + "." + std::to_string(dead) + "-abc123", false},
    };
    for (const Case& c : cases) ASSERT_TRUE(Write("base/" + c.name + "/LIST.TXT", "x"));
    // A file named like a dead program's directory is not a directory.
    ASSERT_TRUE(Write("base/nivra-" + host + "." + std::to_string(dead) + "-file00", "x"));
    InitTempFiles(Path("base").c_str());
    for (const Case& c : cases) EXPECT_EQ(!c.goes, dir_.Exists("base/" + c.name)) << c.name;
    EXPECT_TRUE(dir_.Exists("base/nivra-" + host + "." + std::to_string(dead) + "-file00"));
    // And under a configured TEMP when it is read.
    ASSERT_TRUE(Write("conf/" + cases[0].name + "/LIST.TXT", "x"));
    Configure("[DIRECTORY]\nTEMP " + Path("conf") + "\n");
    EXPECT_FALSE(dir_.Exists("conf/" + cases[0].name));
}

}  // namespace
}  // namespace nivra::archivetest
