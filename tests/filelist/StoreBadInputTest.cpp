#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <barrier>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "StoreTestUtil.h"
#include "filelist/AreaTemplate.h"
#include "filelist/Crc32.h"
#include "filelist/EntryParser.h"
#include "filelist/ListStore.h"
#include "filelist/MappedFile.h"
#include "platform/Profile.h"

namespace nivra {
namespace {

using namespace storetest;

// Every line stays inside the list and within 251 bytes; records of file
// entries carry a size above 0.
void ExpectSane(const TListStore& s) {
    ASSERT_TRUE(s.IsLoaded());
    int64_t total = 0;
    for (int32_t n = 0; n < s.LineCount(); ++n) {
        std::string_view t = s.LineText(n);
        ASSERT_LE(t.size(), 251u) << n;
        TLineRec r = s.GetLineRec(n);
        ASSERT_GE(r.Type(), ltFileEntry) << n;
        ASSERT_LE(r.Type(), ltOther) << n;
        if (r.Type() == ltFileEntry) {
            ASSERT_GT(r.Size, 0) << n;
        }
        total += static_cast<int64_t>(t.size());
    }
    EXPECT_LE(total, s.ListSize());
    EXPECT_LE(s.MaxLineLen(), 251);
}

TEST(ListStoreBadInput, FilesThatCannotBeShownSayWhy) {
    ScratchDir dir;
    WriteBytes(dir.File("empty.txt"), "");
    std::filesystem::create_directory(dir.File("adir"));
    // Opened blocking, a FIFO would hold start-up until a writer came.
    ASSERT_EQ(::mkfifo(dir.File("fifo.txt").c_str(), 0600), 0);
    struct Case {
        std::string path;
        TLoadError error;
    };
    const Case cases[] = {
        {dir.File("empty.txt"), TLoadError::Empty},          {dir.File("missing.txt"), TLoadError::NotFound},
        {dir.File("empty.txt/below"), TLoadError::NotFound}, {dir.File("adir"), TLoadError::NotRegular},
        {dir.File("fifo.txt"), TLoadError::NotRegular},      {"/dev/null", TLoadError::NotRegular},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        TListStore s;
        EXPECT_FALSE(s.Init(c.path, stoCreateIndex));
        EXPECT_FALSE(s.IsLoaded());
        EXPECT_EQ(s.LoadError(), c.error);
        EXPECT_STRNE(s.LoadErrorText(), "");
    }
    EXPECT_FALSE(Exists(dir.File("empty.VDX")));
    EXPECT_FALSE(Exists(dir.File("missing.VDX")));
    EXPECT_FALSE(Exists(dir.File("fifo.VDX")));
}

// A list we may not read says so; root reads anything, so there the check
// runs in a child that gave its privileges up.
TEST(ListStoreBadInput, UnreadableListSaysPermissionDenied) {
    ScratchDir dir;
    const std::string path = dir.File("locked.txt");
    WriteBytes(path, "A.ZIP 1 01-01-98 x\n");
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    ::chmod(dir.Path().c_str(), 0755);
    auto check = [&] {
        TListStore s;
        return !s.Init(path, 0) && s.LoadError() == TLoadError::NoPermission &&
               std::string(s.LoadErrorText()) == "permission denied";
    };
    if (::geteuid() != 0) {
        EXPECT_TRUE(check());
        return;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        const bool dropped = ::setgid(65534) == 0 && ::setuid(65534) == 0;
        ::_exit(!dropped ? 2 : check() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Line numbers are signed 32-bit: a list under 2 GiB made of nothing but
// line feeds would count one line too many for them.
TEST(ListStoreBadInput, LineCountBeyondThirtyTwoBitsIsRefused) {
    constexpr std::size_t kMax = 0x7FFFFFFF;
    const struct {
        std::size_t feeds;
        bool ok;
        int32_t lines;
    } cases[] = {
        {0, true, 1}, {41, true, 42}, {kMax - 1, true, 0x7FFFFFFF}, {kMax, false, 0}, {kMax + 1, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.feeds);
        int32_t lines = -7;
        EXPECT_EQ(LinesFromFeeds(c.feeds, lines), c.ok);
        EXPECT_EQ(lines, c.ok ? c.lines : -7);
    }
}

// A FIFO where the index belongs is no index: the list opens without
// waiting for a writer, and the index written at close takes its place.
TEST(ListStoreBadInput, FifoInPlaceOfTheIndexIsReplaced) {
    ScopedBuildProfile profile(BuildKind::Dos);
    ScratchDir dir;
    WriteBytes(dir.File("l.txt"), "2:5020/1\nFILE.ZIP 10 01-01-98 x\n");
    ASSERT_EQ(::mkfifo(dir.File("l.VDX").c_str(), 0600), 0);
    {
        RecordingStore s;
        ASSERT_TRUE(s.Init(dir.File("l.txt"), 0));
        EXPECT_FALSE(s.IndexReused());
        EXPECT_EQ(AllLines(s), (std::vector<std::string>{"2:5020/1", "FILE.ZIP 10 01-01-98 x"}));
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.File("l.VDX")));
    RecordingStore again;
    ASSERT_TRUE(again.Init(dir.File("l.txt"), 0));
    EXPECT_TRUE(again.IndexReused());
    EXPECT_TRUE(again.Saw(pkReadBack));
}

TEST(ListStoreBadInput, HostileListsLoadSafely) {
    std::mt19937 rng(42);
    std::string garbage(70000, '\0');
    for (char& c : garbage) c = static_cast<char>(rng());
    std::string hugeLines = std::string(100000, 'A') + "\n" + std::string(100000, ' ') + " 2:5020/1\n" +
                            "FILE.ZIP 10 01-01-98 x\n";
    std::string crOnly(5000, '\r');
    const std::pair<const char*, std::string> cases[] = {
        {"binary garbage", garbage},
        {"lines of 100000 bytes", hugeLines},
        {"only line feeds", std::string(10000, '\n')},
        {"only carriage returns", crOnly},
        {"NUL bytes", std::string(3000, '\0') + "\nFILE.ZIP 10 01-01-98 x\n" + std::string(10, '\0')},
        {"huge numbers", "2:99999/999999999999.77777 FILE.ZIP 99999999999 01-01-98\nX.ZIP 4095M 01 x\n"},
    };
    TAreaTemplates templates = ParseTemplates(kFrameTemplates);
    ScratchDir dir;
    for (const auto& [name, bytes] : cases) {
        for (BuildKind kind : {BuildKind::Dos, BuildKind::Os2}) {
            SCOPED_TRACE(std::string(name) + (kind == BuildKind::Dos ? " DOS" : " OS/2"));
            ScopedBuildProfile profile(kind);
            WriteBytes(dir.File("bad.txt"), bytes);
            std::filesystem::remove(dir.File("bad.VDX"));
            for (int round = 0; round < 2; ++round) {  // build, then read back
                TListStore s;
                s.SetTemplates(&templates);
                ASSERT_TRUE(s.Init(dir.File("bad.txt"), stoCreateIndex));
                EXPECT_EQ(s.IndexReused(), round == 1);
                ExpectSane(s);
            }
        }
    }
}

// A valid-looking index (header and BodyCRC fit) whose records the build
// could never have written is damaged: the table is rebuilt, so no read
// goes outside the list and no entry has a size of 0 or less. A record
// that could be the build's is taken over.
TEST(ListStoreBadInput, ForgedRecordsRebuildTheTable) {
    ScopedBuildProfile profile(BuildKind::Dos);
    ScratchDir dir;
    WriteBytes(dir.File("l.txt"), "one\ntwo\nthree\n");  // 14 bytes
    {
        TListStore s;
        ASSERT_TRUE(s.Init(dir.File("l.txt"), 0));
    }
    const std::string good = ReadBytes(dir.File("l.VDX"));
    struct Case {
        const char* name;
        TLineRec rec;  // put in place of line 1
        bool reused;
    };
    const Case cases[] = {
        {"runs past the end", {ltOther, 251, 0, 10, 0, 0, 0, 0, 0}, false},
        {"negative offset", {ltFileEntry | lfTagged, 2, 0, -5, 0, 0, 0, 0, 7}, false},
        {"offset far beyond", {ltAddressLine, 3, 0, 0x7FFFFFFF, 1, 3, 0, 0, 0}, false},
        {"longer than a line can be", {ltOther, 252, 0, 0, 0, 0, 0, 0, 0}, false},
        {"file entry of size -1", {ltFileEntry, 3, 0, 4, 0, 1, 2, 3, -1}, false},
        {"file entry of size 0", {ltFileEntry, 3, 0, 4, 0, 1, 2, 3, 0}, false},
        {"type 0", {0, 3, 0, 4, 0, 0, 0, 0, 0}, false},
        {"type 5", {5 | lfTagged, 3, 0, 4, 0, 0, 0, 0, 0}, false},
        {"ends at the end of the list", {ltOther | lfTagged, 10, 0, 4, 0, 0, 0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string idx = good;
        auto* b = reinterpret_cast<uint8_t*>(idx.data());
        EncodeLineRec(c.rec, b + kIndexHeaderSize + 16);
        PutLe32(b + 12, Crc32Update(0, b + kIndexHeaderSize, idx.size() - kIndexHeaderSize));
        WriteBytes(dir.File("l.VDX"), idx);
        TListStore s;
        ASSERT_TRUE(s.Init(dir.File("l.txt"), 0));
        EXPECT_EQ(s.IndexReused(), c.reused);
        const std::string line1 = c.reused ? "two\nthree\n" : "two";
        EXPECT_EQ(AllLines(s), (std::vector<std::string>{"one", line1, "three"}));
        if (!c.reused) ExpectSane(s);
    }
}

// Another program truncates the list while it is open: the store reads NUL
// bytes where the text was, and the process lives on.
TEST(ListStoreBadInput, ListTruncatedWhileOpenDoesNotKill) {
    ScopedBuildProfile profile(BuildKind::Os2);
    ScratchDir dir;
    std::string list;
    for (int i = 0; i < 3000; ++i) list += "FILE" + std::to_string(i) + ".ZIP 100 01-01-98 text\n";
    WriteBytes(dir.File("l.txt"), list);
    TListStore s;
    ASSERT_TRUE(s.Init(dir.File("l.txt"), 0));
    ASSERT_EQ(::truncate(dir.File("l.txt").c_str(), 0), 0);
    std::size_t nonNul = 0;
    for (int32_t n = 0; n < s.LineCount(); ++n)
        for (char c : s.LineText(n)) nonNul += c != '\0';
    EXPECT_EQ(nonNul, 0u);
    TLineInfo info;
    s.GetLine(2999, info);
    EXPECT_EQ(info.Text, std::string(info.Text.size(), '\0'));
}

// More open lists than the guard has slots: the rest are read into memory
// and behave the same.
TEST(ListStoreBadInput, ManyOpenListsStillLoad) {
    ScopedBuildProfile profile(BuildKind::Dos);
    ScratchDir dir;
    WriteBytes(dir.File("l.txt"), "2:5020/1\nFILE.ZIP 10 01-01-98 x\nlast\n");
    {
        TListStore s;
        ASSERT_TRUE(s.Init(dir.File("l.txt"), 0));
    }
    std::vector<std::unique_ptr<TListStore>> stores;
    for (int i = 0; i < 80; ++i) {
        stores.push_back(std::make_unique<TListStore>());
        ASSERT_TRUE(stores.back()->Init(dir.File("l.txt"), 0)) << i;
        ASSERT_TRUE(stores.back()->IndexReused()) << i;
        stores.back()->SetLineFlags(1, ltFileEntry | lfTagged);
    }
    for (const auto& s : stores) {
        EXPECT_EQ(AllLines(*s), (std::vector<std::string>{"2:5020/1", "FILE.ZIP 10 01-01-98 x", "last"}));
        EXPECT_EQ(s->Addresses.Count(), 1);
    }
}

TEST(MappedFile, ReadsWhatTheFileHolds) {
    ScratchDir dir;
    WriteBytes(dir.File("f"), "hello");
    int fd = ::open(dir.File("f").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    TMappedFile m;
    ASSERT_TRUE(m.Open(fd, 5));
    ::close(fd);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.Data()), m.Size()), "hello");
    EXPECT_FALSE(m.LostPages());
    ASSERT_EQ(::truncate(dir.File("f").c_str(), 0), 0);
    EXPECT_EQ(m.Data()[0], 0);
    EXPECT_TRUE(m.LostPages());
}

// Threads mapping lists at the same moment (Search all lists) each get a
// guard slot of their own: a slot taken twice leaves one mapping unguarded,
// and its truncated list would kill the process.
TEST(MappedFile, ThreadsMappingAtOnceAreEachGuarded) {
    constexpr int kThreads = 24;
    constexpr int kRounds = 40;
    ScratchDir dir;
    const std::string page(static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), 'x');
    for (int round = 0; round < kRounds; ++round) {
        for (int t = 0; t < kThreads; ++t) WriteBytes(dir.File("f" + std::to_string(t)), page + page + page);
        std::barrier sync(kThreads + 1);
        std::vector<int> bad(kThreads, 0);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                const int fd = ::open(dir.File("f" + std::to_string(t)).c_str(), O_RDONLY);
                TMappedFile m;
                sync.arrive_and_wait();
                const bool opened = fd >= 0 && m.Open(fd, 3 * page.size());
                if (fd >= 0) ::close(fd);
                sync.arrive_and_wait();  // every list is mapped
                sync.arrive_and_wait();  // and now truncated
                std::size_t nonNul = 0;
                for (std::size_t i = 0; opened && i < m.Size(); ++i) nonNul += m.Data()[i] != 0;
                bad[static_cast<std::size_t>(t)] = !opened || nonNul != 0 || !m.LostPages();
            });
        }
        sync.arrive_and_wait();
        sync.arrive_and_wait();
        for (int t = 0; t < kThreads; ++t)
            ASSERT_EQ(::truncate(dir.File("f" + std::to_string(t)).c_str(), 0), 0);
        sync.arrive_and_wait();
        for (std::thread& th : threads) th.join();
        ASSERT_EQ(std::count(bad.begin(), bad.end(), 1), 0) << "round " << round;
    }
}

}  // namespace
}  // namespace nivra
