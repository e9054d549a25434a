// Unpacking several archives at once: the same members and failures as one
// worker gives, each archive in a directory of its own, and a cancel that
// ends every archiver still running.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>

#include "ArchiveFixture.h"
#include "archive/ArchiveBatch.h"
#include "archive/Archivers.h"
#include "platform/Paths.h"
#include "process/TempFiles.h"

namespace nivra::archivetest {
namespace {

class BatchTest : public ArchiveFixture {};

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// archive | member=content,... (what extraction must give) | failures
std::string Summary(const TUnpackedArchive& a) {
    std::string s = BaseName(a.archive) + "|";
    for (const TUnpackedMember& m : a.members) s += m.member + "=" + Slurp(m.file) + ",";
    return s + "|" + std::to_string(a.failed);
}

TEST_F(BatchTest, ManyWorkersGiveWhatOneGives) {
    if (!Have("zip") || !Have("unzip")) GTEST_SKIP() << "zip or unzip not installed";
    // .ZAP archives can be listed but not
    // extracted: each of their members is one failure.
    arcs_.table = {{".ZIP", "", 1, "unzip -o -j -qq ~A ~F -d ~T"},
                   {".ZAP", "unzip -l ~A", 31, "false ~A ~F ~T", "---------  ----------", "---------"}};
    std::vector<std::string> archives, expected;
    for (int i = 0; i < 12; ++i) {
        const std::string sub = "src" + std::to_string(i);
        const std::string board = "board " + std::to_string(i) + "\n";
        ASSERT_TRUE(Write(sub + "/FILES.BBS", board));
        ASSERT_TRUE(Write(sub + "/NEW.TXT", "new " + board));
        ASSERT_TRUE(Write(sub + "/inner.zip", "PK"));
        const char* ext = i == 7 ? ".zap" : ".zip";
        const std::string name = "b" + std::to_string(i) + ext;
        ASSERT_TRUE(Sh(Path(sub), "zip -q -0 ../" + name + " FILES.BBS NEW.TXT inner.zip"));
        archives.push_back(Path(name));
        expected.push_back(i == 7 ? name + "||2"
                                  : name + "|FILES.BBS=" + board + ",NEW.TXT=new " + board + ",|0");
    }
    ASSERT_TRUE(Write("broken.zip", "not an archive at all"));
    archives.push_back(Path("broken.zip"));
    expected.push_back("broken.zip||1");
    for (unsigned threads : {1u, 4u, 0u}) {
        SCOPED_TRACE(threads);
        const std::vector<TUnpackedArchive> got = UnpackArchives(arcs_, archives, threads, {});
        std::vector<std::string> summary, dirs;
        for (const TUnpackedArchive& a : got) {
            summary.push_back(Summary(a));
            EXPECT_EQ(a.dir.rfind(TempDirectory(), 0), 0u) << a.dir;
            for (const TUnpackedMember& m : a.members) EXPECT_EQ(m.file.rfind(a.dir + "/", 0), 0u) << m.file;
            dirs.push_back(a.dir);
        }
        EXPECT_EQ(summary, expected);
        std::sort(dirs.begin(), dirs.end());
        EXPECT_EQ(std::adjacent_find(dirs.begin(), dirs.end()), dirs.end())
            << "two archives share a directory";
    }
}

// A SIGKILL is delivered a moment after kill() returns, and an orphan is
// reaped by whoever adopts it: a second's grace.
bool GroupGone(pid_t group) {
    for (int i = 0; i < 200; ++i) {
        if (kill(-group, 0) != 0) return true;
        usleep(10000);
    }
    return false;
}

// Four archivers hang; once all four run, the cancel flag is raised: each
// one's whole process group is gone when the call returns, and the
// archives not begun are skipped and counted.
TEST_F(BatchTest, CancelEndsEveryRunningArchiver) {
    const std::string pids = Path("pids");
    arcs_.table = {{".SLW", "echo $$ >> '" + pids + "'; sleep 60 # ~A", 1, "cat ~A > ~T/x"}};
    std::vector<std::string> archives;
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(Write("a" + std::to_string(i) + ".slw", "x"));
        archives.push_back(Path("a" + std::to_string(i) + ".slw"));
    }
    const auto started = [&] {
        std::ifstream in(pids);
        return std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n');
    };
    std::atomic<int> asked{0};
    const std::vector<TUnpackedArchive> got = UnpackArchives(arcs_, archives, 4, [&] {
        ++asked;
        return started() >= 4;
    });
    EXPECT_GT(asked.load(), 0);
    EXPECT_EQ(started(), 4);
    std::ifstream in(pids);
    for (long pid; in >> pid;)
        EXPECT_TRUE(GroupGone(static_cast<pid_t>(pid))) << "group " << pid << " still runs";
    for (const TUnpackedArchive& a : got) {
        EXPECT_TRUE(a.cancelled) << a.archive;
        EXPECT_EQ(a.failed, 1) << a.archive;
        EXPECT_TRUE(a.members.empty());
    }
}

}  // namespace
}  // namespace nivra::archivetest
