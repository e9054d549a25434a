// nivra-list as its users run it: a configuration found through /C, an
// AREATPL template file, a [LIST] override, both builds' rules, the output
// formats and the exit codes. Fixtures are copied to a scratch directory,
// because the DOS build's rules write an index beside every list.

#include <gtest/gtest.h>

#include "RunTool.h"

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

class NivraListTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("nivra-list-test-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        const fs::path data = fs::path(NIVRA_SOURCE_DIR) / "tests/data/filelist/store_tool";
        for (const char* f : {"store_tool.lst", "store_tool.cfg", "store_tool.tpl"})
            fs::copy_file(data / f, dir_ / f);
        fs::copy_file(data / "store_tool.lst", dir_ / "long.lst");
        fs::copy_file(data / "store_tool.lst", dir_ / "empty.lst");
        fs::resize_file(dir_ / "empty.lst", 0);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the tool in the scratch directory; stdout in `out`, stderr in `err`.
    int Run(const std::string& args, std::string& out, std::string& err, const std::string& prefix = "") {
        const std::string errFile = (dir_ / "stderr.txt").string();
        const std::string cmd =
            prefix + "cd '" + dir_.string() + "' && '" NIVRA_LIST_BIN "' " + args + " 2>'" + errFile + "'";
        return nivra::tooltest::RunCapture(cmd, errFile, out, err);
    }

    // As Run, with files limited to 2048 bytes at most (the shell counts in
    // blocks of 512 or 1024): writing more fails as on a full disk.
    int RunLimited(const std::string& args, std::string& out, std::string& err) {
        return Run(args, out, err, "trap '' XFSZ; ulimit -f 2 && ");
    }

    fs::path dir_;
};

TEST_F(NivraListTest, SummaryOfAListWithAreasAndAddresses) {
    std::string out, err;
    ASSERT_EQ(Run("/Cstore_tool.cfg store_tool.lst", out, err), 0) << err;
    EXPECT_EQ(out,
              "list=store_tool.lst\n"
              "lines=14\n"
              "entries=3\n"
              "bytes=1584338\n"
              "maxlen=46\n"
              "areas=2\n"
              "area=1\tFirst\t2:5020/20\n"
              "area=8\tSecond\t0:0/0\n"
              "addresses=2:5020/10,2:5020/11.1,2:5020/20\n"
              "dfs=1\n"
              "codepage=866\n"
              "codepage-guessed=1\n");
    EXPECT_FALSE(fs::exists(dir_ / "store_tool.VDX"));  // no CREATEINDEX
}

// The DOS build: no empty line after the final line break, short names
// unless the [LIST] section for long* lifts the limit, an index always.
TEST_F(NivraListTest, DosRulesAndListSectionOverrides) {
    std::string out, err;
    ASSERT_EQ(Run("--dos /Cstore_tool.cfg store_tool.lst long.lst", out, err), 0) << err;
    const std::size_t second = out.find("list=long.lst\n");
    ASSERT_NE(second, std::string::npos) << out;
    const std::string first = out.substr(0, second), other = out.substr(second);
    EXPECT_NE(first.find("lines=13\nentries=2\nbytes=1574098\n"), std::string::npos) << first;
    EXPECT_NE(other.find("lines=13\nentries=3\nbytes=1584338\n"), std::string::npos) << other;
    EXPECT_EQ(fs::file_size(dir_ / "store_tool.VDX"), 512u + 16u * 13u);
}

TEST_F(NivraListTest, SearchPrintsEveryForwardHit) {
    struct Case {
        const char* args;
        const char* expected;
    };
    const Case cases[] = {
        {"--search first store_tool.lst",
         "3\t8\t Area: First\n"
         "6\t26\tFILE1.ZIP 1,234 01-01-98 first file\n"
         "13\t36\tGAME.ARJ 1.5M 02-02-98 a game with FIRST in it\n"},
        {"--search FIRST --case store_tool.lst", "13\t36\tGAME.ARJ 1.5M 02-02-98 a game with FIRST in it\n"},
        {"--search file --names store_tool.lst",
         "6\t1\tFILE1.ZIP 1,234 01-01-98 first file\n"
         "8\t5\tLONGFILENAME.ZIP 10K 01-01-98 long name\n"},
        // The name's occurrence comes first; the description's is the hit.
        {"--search file --comments store_tool.lst", "6\t32\tFILE1.ZIP 1,234 01-01-98 first file\n"},
        {"--search nowhere store_tool.lst", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        std::string out, err;
        // As grep: 0 when a line matched, 1 when none did.
        ASSERT_EQ(Run(std::string("/Cstore_tool.cfg ") + c.args, out, err), *c.expected ? 0 : 1) << err;
        EXPECT_EQ(out, c.expected);
    }
}

// A script asks "does any board have it?" as it asks grep: 0 found, 1 not
// found, 2 trouble (a list that cannot be read, however many hits).
TEST_F(NivraListTest, SearchExitsAsGrepDoes) {
    fs::create_directories(dir_ / "lists");
    fs::copy_file(dir_ / "store_tool.lst", dir_ / "lists" / "a.lst");
    const struct {
        const char* args;
        int status;
    } cases[] = {
        {"--search game store_tool.lst", 0},
        {"--search nowhere store_tool.lst", 1},
        {"--search game missing.lst", 2},
        {"--search game store_tool.lst long.lst", 0},
        {"--search nowhere store_tool.lst long.lst", 1},
        {"--search nowhere lists", 1},
        {"--search game store_tool.lst missing.lst", 2},
        {"--search nowhere empty.lst lists", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        std::string out, err;
        EXPECT_EQ(Run(c.args, out, err), c.status) << err;
        EXPECT_EQ(err.empty(), c.status < 2) << err;
    }
}

// --regex: the same lines a plain search would stop at, found by an
// expression; a faulty one says where, a runaway one says it stopped;
// both are trouble (2), never "not found".
TEST_F(NivraListTest, SearchWithRegularExpressions) {
    fs::create_directories(dir_ / "lists");
    fs::copy_file(dir_ / "store_tool.lst", dir_ / "lists" / "a.lst");
    {
        std::FILE* f = std::fopen((dir_ / "runaway.lst").c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fprintf(f, "NAME.ZIP 1 01-01-98 %s\r\n", std::string(200, 'a').c_str());
        std::fclose(f);
    }
    const struct {
        const char* args;
        int status;
        const char* out;
        const char* err;  // part of standard error
    } cases[] = {
        {"--search '^file\\d\\.zip' --regex store_tool.lst", 0, "6\t1\tFILE1.ZIP 1,234 01-01-98 first file\n",
         ""},
        {"--search 'first|long name' --regex --comments store_tool.lst", 0,
         "3\t8\t Area: First\n"
         "6\t26\tFILE1.ZIP 1,234 01-01-98 first file\n"
         "8\t31\tLONGFILENAME.ZIP 10K 01-01-98 long name\n"
         "13\t36\tGAME.ARJ 1.5M 02-02-98 a game with FIRST in it\n",
         ""},
        {"--search 'zip 1,2' --regex --names store_tool.lst", 0,
         "6\t7\tFILE1.ZIP 1,234 01-01-98 first file\n", ""},
        {"--search 'co[nt]+inued' --regex lists", 0,
         "lists/a.lst\t7\t18\t                 continued description\n", ""},
        {"--search 'f.rst' store_tool.lst", 1, "", ""},  // no box: a dot is a dot
        {"--search 'fi(rst' --regex store_tool.lst", 2, "", "at position 7:"},
        {"--search 'fi(rst' --regex lists", 2, "", "at position 7:"},
        {"--search '(a|aa)+(b|d)' --regex runaway.lst", 2, "", "too much work"},
        {"--search '(a*)*b' --regex runaway.lst", 1, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        std::string out, err;
        EXPECT_EQ(Run(std::string("/Cstore_tool.cfg ") + c.args, out, err), c.status) << err;
        EXPECT_EQ(out, c.out);
        if (*c.err)
            EXPECT_NE(err.find(c.err), std::string::npos) << err;
        else
            EXPECT_EQ(err, "");
    }
}

// Field conditions narrow a search to the file entries that meet them, or
// alone list those entries; over several lists each line names its list.
TEST_F(NivraListTest, FieldConditionsNarrowAndFilter) {
    fs::create_directories(dir_ / "lists");
    fs::copy_file(dir_ / "store_tool.lst", dir_ / "lists" / "a.lst");
    const char* const file1 = "6\t1\tFILE1.ZIP 1,234 01-01-98 first file\n";
    const char* const longName = "8\t1\tLONGFILENAME.ZIP 10K 01-01-98 long name\n";
    const char* const game = "13\t1\tGAME.ARJ 1.5M 02-02-98 a game with FIRST in it\n";
    const struct {
        const char* args;
        int status;
        std::string out;
    } cases[] = {
        {"--min-size 5K store_tool.lst", 0, std::string(longName) + game},
        {"--max-size 10K store_tool.lst", 0, std::string(file1) + longName},
        {"--min-size 2K --max-size 1M store_tool.lst", 0, longName},
        {"--since 1998-02-01 store_tool.lst", 0, game},
        {"--since 1998-03-01 store_tool.lst", 1, ""},
        {"--area SECOND store_tool.lst", 0, game},
        {"--area Sec store_tool.lst", 1, ""},  // a name, not a part of one
        // On top of a search: the area header's hit and the big file's go.
        {"--search first --max-size 1M store_tool.lst", 0, "6\t26\tFILE1.ZIP 1,234 01-01-98 first file\n"},
        {"--search 'f.rst' --regex --area second store_tool.lst", 0,
         "13\t36\tGAME.ARJ 1.5M 02-02-98 a game with FIRST in it\n"},
        {"--min-size 1M lists store_tool.lst", 0,
         std::string("lists/a.lst\t") + game + "store_tool.lst\t" + game},
        {"--min-size 5Q store_tool.lst", 2, ""},
        {"--since 1998-2-1 store_tool.lst", 2, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        std::string out, err;
        EXPECT_EQ(Run(std::string("/Cstore_tool.cfg ") + c.args, out, err), c.status) << err;
        EXPECT_EQ(out, c.out);
    }
}

// --help, -h and --version are answers, not errors: on standard output
// with status 0. After "--" (or as ./-h) such a word is a list.
TEST_F(NivraListTest, HelpAndVersionGoToStandardOutput) {
    for (const char* args : {"--help", "-h", "--version", "--help store_tool.lst"}) {
        SCOPED_TRACE(args);
        std::string out, err;
        EXPECT_EQ(Run(args, out, err), 0) << err;
        EXPECT_EQ(err, "");
        EXPECT_EQ(out.rfind(std::string(args) == "--version" ? "nivra-list 1." : "usage: nivra-list", 0), 0u)
            << out;
    }
    std::string out, err;
    EXPECT_EQ(Run("-- -h", out, err), 1);
    EXPECT_NE(err.find("nivra-list: -h: file not found"), std::string::npos) << err;
}

// Output that cannot be written (a full disk) fails the run with a message,
// whatever was asked.
TEST_F(NivraListTest, WriteErrorsOnStandardOutputFailTheRun) {
    const struct {
        const char* args;
        int status;
    } cases[] = {
        {"/Cstore_tool.cfg store_tool.lst", 1},
        {"--index store_tool.lst", 1},
        {"--search game store_tool.lst", 2},
        {"--search game store_tool.lst long.lst", 2},
        {"--help", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        std::string out, err;
        EXPECT_EQ(Run(std::string(c.args) + " >/dev/full", out, err), c.status);
        EXPECT_NE(err.find("nivra-list: error writing standard output: No space left on device"),
                  std::string::npos)
            << err;
    }
}

// Several lists, or a directory: every hit names its list, lists in
// argument order (a directory's sorted by name), and the lists that are
// none are named with their reason and counted on standard error.
TEST_F(NivraListTest, SearchOverSeveralListsAndADirectory) {
    std::string out, err;
    ASSERT_EQ(Run("/Cstore_tool.cfg --search first --case store_tool.lst long.lst", out, err), 0) << err;
    EXPECT_EQ(out,
              "store_tool.lst\t6\t26\tFILE1.ZIP 1,234 01-01-98 first file\n"
              "long.lst\t6\t26\tFILE1.ZIP 1,234 01-01-98 first file\n");
    fs::create_directories(dir_ / "lists" / "deeper");
    fs::copy_file(dir_ / "store_tool.lst", dir_ / "lists" / "b.lst");
    fs::copy_file(dir_ / "store_tool.lst", dir_ / "lists" / "a\tb.lst");
    fs::copy_file(dir_ / "store_tool.lst", dir_ / "lists" / "deeper" / "c.lst");
    fs::copy_file(dir_ / "empty.lst", dir_ / "lists" / "empty.lst");
    ASSERT_EQ(::mkfifo((dir_ / "lists" / "fifo.lst").c_str(), 0600), 0);
    EXPECT_EQ(Run("/Cstore_tool.cfg --search GAME --case lists", out, err), 2);
    EXPECT_EQ(out,
              "lists/a\\tb.lst\t13\t1\tGAME.ARJ 1.5M 02-02-98 a game with FIRST in it\n"
              "lists/b.lst\t13\t1\tGAME.ARJ 1.5M 02-02-98 a game with FIRST in it\n");
    EXPECT_EQ(err,
              "nivra-list: lists/empty.lst: the file is empty\n"
              "nivra-list: lists/fifo.lst: not a regular file\n"
              "nivra-list: 2 files could not be read\n");
    // Links that lead nowhere are named too.
    fs::create_symlink("gone.lst", dir_ / "lists" / "dangling.lst");
    EXPECT_EQ(Run("/Cstore_tool.cfg --search GAME --case lists", out, err), 2);
    EXPECT_NE(err.find("nivra-list: lists/dangling.lst: No such file or directory\n"), std::string::npos)
        << err;
    EXPECT_NE(err.find("nivra-list: 3 files could not be read\n"), std::string::npos) << err;
}

// --count says per list what the search prints: PATH<TAB>N for each list
// with N hit lines, in the same order, with the same exit code and
// messages, over one list (store), several (skimmed, or loaded with
// --dos's index), pages guessed or set, both scopes, expressions and the
// field conditions.
TEST_F(NivraListTest, CountsAreTheHitLinesOfEachList) {
    fs::create_directories(dir_ / "lists");
    fs::copy_file(dir_ / "store_tool.lst", dir_ / "lists" / "a.lst");
    fs::copy_file(dir_ / "store_tool.lst", dir_ / "lists" / "a\tb.lst");
    // "игра" in names and descriptions, twice in one line (one hit), and
    // the same text in three more pages.
    const std::string utf8 =
        " Area: \xD0\x98\xD0\xB3\xD1\x80\xD1\x8B\r\n"  // Игры
        "\xD0\x98\xD0\x93\xD0\xA0\xD0\x90.ZIP 1234 01-02-94 \xD0\xBD\xD0\xBE\xD0\xB2\xD0\xB0\xD1\x8F "
        "\xD0\xB8\xD0\xB3\xD1\x80\xD0\xB0 \xD0\xB8 \xD0\xB5\xD1\x89\xD1\x91 "
        "\xD0\xB8\xD0\xB3\xD1\x80\xD0\xB0\r\n"
        "FIRST.ARJ 10 01-02-94 \xD0\x98\xD0\xB3\xD1\x80\xD0\xB0 first\r\n"
        "                 \xD0\xB2\xD1\x82\xD0\xBE\xD1\x80\xD0\xB0\xD1\x8F "
        "\xD0\xB8\xD0\xB3\xD1\x80\xD0\xB0\r\n"
        "README.TXT 1 01-02-94 \xD0\xA7\xD0\xB8\xD1\x82\xD0\xB0\xD1\x82\xD1\x8C file\r\n";
    {
        FILE* f = std::fopen((dir_ / "lists" / "ru-UTF-8.lst").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(utf8.c_str(), f);
        std::fclose(f);
    }
    for (const char* page : {"CP866", "CP1251", "KOI8-R"}) {
        const std::string cmd = "iconv -f UTF-8 -t " + std::string(page) + " '" +
                                (dir_ / "lists" / "ru-UTF-8.lst").string() + "' > '" +
                                (dir_ / "lists" / ("ru-" + std::string(page) + ".lst")).string() + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    // Longer than a step of the search and of its cancel check, LF alone.
    {
        std::string big;
        for (int n = 0; n < 66000; ++n)
            big += n % 7 == 0 ? "F" + std::to_string(n) + ".ZIP 1 01-01-98 first file\n"
                              : "O" + std::to_string(n) + ".ZIP 2M 01-01-98 x\n";
        FILE* f = std::fopen((dir_ / "lists" / "big.lst").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(big.data(), 1, big.size(), f);
        std::fclose(f);
    }
    // Hit lines per list of the full output; a single list's lines have no
    // path, so they are that list's.
    auto perList = [](const std::string& out, const std::string& single) {
        std::string counted;
        std::string last;
        long n = 0;
        for (std::size_t at = 0; at < out.size();) {
            const std::size_t end = out.find('\n', at);
            const std::string line = out.substr(at, end - at);
            const std::string path = single.empty() ? line.substr(0, line.find('\t')) : single;
            if (path != last && n > 0) counted += last + "\t" + std::to_string(n) + "\n", n = 0;
            last = path;
            ++n;
            at = end + 1;
        }
        if (n > 0) counted += last + "\t" + std::to_string(n) + "\n";
        return counted;
    };
    const char* const searches[] = {
        "--search first",
        "--search first --case",
        "--search file --names",
        "--search file --comments",
        "--search \xD0\xB8\xD0\xB3\xD1\x80\xD0\xB0",  // игра
        "--search \xD0\xB8\xD0\xB3\xD1\x80\xD0\xB0 --names",
        "--search 'f.rst|\xD0\xB8\xD0\xB3\xD0\xB0' --regex",  // f.rst|ига
        "--search '\xD0\xB8\xD0\xB3.\xD0\xB0' --regex --comments",
        "--min-size 5K",
        "--search first --max-size 1M",
        "--search nowhere",
    };
    const struct {
        const char* lists;
        const char* single;  // the one list named, "" for several
        bool dos;            // also under --dos (lists loaded for their index)
    } targets[] = {
        {"lists", "", false},
        {"lists/ru-KOI8-R.lst lists/ru-UTF-8.lst store_tool.lst", "", true},
        {"lists/big.lst", "lists/big.lst", false},
        {"lists/ru-CP866.lst", "lists/ru-CP866.lst", true},
        {"empty.lst lists/ru-CP1251.lst", "", false},
    };
    long nonzero = 0;
    for (const char* build : {"", "--dos "}) {
        for (const auto& t : targets) {
            if (*build && !t.dos) continue;
            for (const char* search : searches) {
                const std::string args = std::string(build) + "/Cstore_tool.cfg " + search + " ";
                SCOPED_TRACE(args + t.lists);
                std::string full, fullErr, counts, countErr;
                const int status = Run(args + t.lists, full, fullErr);
                EXPECT_EQ(Run(args + "--count " + t.lists, counts, countErr), status);
                EXPECT_EQ(counts, perList(full, t.single));
                EXPECT_EQ(countErr, fullErr);
                nonzero += !counts.empty();
            }
        }
    }
    // The table is worth something only if most runs count hits.
    EXPECT_GT(nonzero, 50);
    std::string out, err;
    EXPECT_EQ(Run("--count store_tool.lst", out, err), 2);  // a count of what? (no search)
    EXPECT_EQ(Run("--index --count store_tool.lst", out, err), 2);
}

TEST_F(NivraListTest, IndexModeWritesTheIndex) {
    std::string out, err;
    ASSERT_EQ(Run("/Cstore_tool.cfg --index store_tool.lst", out, err), 0) << err;
    EXPECT_EQ(out, "index=store_tool.VDX\n");
    EXPECT_EQ(fs::file_size(dir_ / "store_tool.VDX"), 512u + 16u * 14u);
}

// An index file of that name that was there before proves nothing: the
// tool reports whether its own write succeeded. The full disk is a file
// size limit (SIGXFSZ ignored, so the write fails with EFBIG) on a list
// changed since its older index was written.
TEST_F(NivraListTest, IndexModeReportsTheWriteItself) {
    std::string out, err;
    fs::create_directory(dir_ / "long.VDX");
    EXPECT_EQ(Run("--index long.lst", out, err), 1);
    EXPECT_EQ(out, "");
    EXPECT_NE(err.find("long.lst: cannot write the index file long.VDX: "), std::string::npos) << err;
    EXPECT_TRUE(fs::is_directory(dir_ / "long.VDX"));

    fs::copy_file(dir_ / "store_tool.lst", dir_ / "list.VDX");
    EXPECT_EQ(Run("--index list.VDX", out, err), 1);
    EXPECT_EQ(out, "");
    EXPECT_NE(err.find("list.VDX: no index file written: the list bears the index file's name"),
              std::string::npos)
        << err;

    std::string big;
    for (int i = 0; i < 300; ++i) big += "FILE" + std::to_string(i) + ".ZIP 100 01-01-98 a file\n";
    {
        std::FILE* f = std::fopen((dir_ / "big.lst").c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(big.c_str(), f);
        std::fclose(f);
    }
    ASSERT_EQ(Run("--index big.lst", out, err), 0) << err;
    const auto older = fs::file_size(dir_ / "big.VDX");
    {
        std::FILE* f = std::fopen((dir_ / "big.lst").c_str(), "a");
        ASSERT_NE(f, nullptr);
        std::fputs("ONEMORE.ZIP 5 01-01-98 x\n", f);
        std::fclose(f);
    }
    EXPECT_EQ(RunLimited("--index big.lst", out, err), 1);
    EXPECT_EQ(out, "");
    EXPECT_NE(err.find("big.lst: cannot write the index file big.VDX: File too large"), std::string::npos)
        << err;
    EXPECT_EQ(fs::file_size(dir_ / "big.VDX"), older);
    ASSERT_EQ(Run("--index big.lst", out, err), 0) << err;
    EXPECT_EQ(out, "index=big.VDX\n");
    EXPECT_EQ(fs::file_size(dir_ / "big.VDX"), older + 16);
}

// Tab, line feed and backslash in a path, an area name or a line would
// split a field or a record: every field is printed with \t, \n and \\.
TEST_F(NivraListTest, FieldsEscapeTabLineFeedAndBackslash) {
    const std::string name = "a\tb\nc\\d.lst";
    {
        std::FILE* f = std::fopen((dir_ / name).c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(
            "Header of the list\n=====\n Area: Tab\there\\x\n Node: 2:5020/20\n=====\n"
            "FILE1.ZIP 1,234 01-01-98 tab\tand\\slash\n",
            f);
        std::fclose(f);
    }
    std::string out, err;
    ASSERT_EQ(Run("/Cstore_tool.cfg '" + name + "'", out, err), 0) << err;
    EXPECT_NE(out.find("list=a\\tb\\nc\\\\d.lst\n"), std::string::npos) << out;
    EXPECT_NE(out.find("area=1\tTab\\there\\\\x\t2:5020/20\n"), std::string::npos) << out;
    ASSERT_EQ(Run("/Cstore_tool.cfg --search slash '" + name + "'", out, err), 0) << err;
    EXPECT_EQ(out, "6\t34\tFILE1.ZIP 1,234 01-01-98 tab\\tand\\\\slash\n");
    ASSERT_EQ(Run("--index '" + name + "'", out, err), 0) << err;
    EXPECT_EQ(out, "index=a\\tb\\nc\\\\d.VDX\n");
    EXPECT_EQ(Run("'missing\tname.lst'", out, err), 1);
    EXPECT_NE(err.find("nivra-list: missing\\tname.lst: "), std::string::npos) << err;
}

// Every place of a hit line a tab or a backslash can take, next to
// bytes that differ from them only in the high bit, which stay as they are.
TEST_F(NivraListTest, EscapesAtEveryPlaceOfALine) {
    std::string list = "Header of the list\n=====\n", expected;
    const struct {
        const char* raw;
        const char* shown;
    } specials[] = {{"\t", "\\t"}, {"\\", "\\\\"}, {"\\\t", "\\\\\\t"}};
    int line = 2;
    for (const auto& sp : specials)
        for (int at = 0; at < 20; ++at) {
            const std::string head = "X.ZIP 1 01-01-98 " + std::string(size_t(at), 'a');
            const std::string tail = "\x89\x8A\xDC" + std::string(size_t(19 - at), 'b');
            list += head + sp.raw + tail + "\n";
            expected += std::to_string(++line) + "\t1\t" + head + sp.shown + tail + "\n";
        }
    {
        std::FILE* f = std::fopen((dir_ / "specials.lst").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(list.c_str(), f);
        std::fclose(f);
    }
    std::string out, err;
    ASSERT_EQ(Run("/Cstore_tool.cfg --search X.ZIP specials.lst", out, err), 0) << err;
    EXPECT_EQ(out, expected);
}

TEST_F(NivraListTest, FailuresGiveExitCodeOneAndAReason) {
    std::string out, err;
    EXPECT_EQ(Run("/Cstore_tool.cfg store_tool.lst missing.lst empty.lst", out, err), 1);
    EXPECT_NE(out.find("list=store_tool.lst\n"), std::string::npos);
    EXPECT_EQ(out.find("missing.lst"), std::string::npos);
    EXPECT_NE(err.find("missing.lst: file not found"), std::string::npos) << err;
    EXPECT_NE(err.find("empty.lst: the file is empty"), std::string::npos) << err;
    EXPECT_EQ(Run("--bogus store_tool.lst", out, err), 2);
    EXPECT_NE(err.find("usage:"), std::string::npos);
}

// Entries of 2 GiB and more count with the size the list writes, in the
// tool's total as in the viewer, built now or read from the index.
TEST_F(NivraListTest, BytesCountEntriesOfTwoGigabytesAndMore) {
    {
        FILE* f = std::fopen((dir_ / "big.lst").c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("HUGE.ISO 4,294,967,296 01-01-98 DVD image\nSMALL.ZIP 1000 01-01-98 small\n", f);
        std::fclose(f);
    }
    for (const char* args : {"big.lst", "--dos big.lst", "--dos big.lst"}) {
        SCOPED_TRACE(args);
        std::string out, err;
        ASSERT_EQ(Run(args, out, err), 0) << err;
        EXPECT_NE(out.find("entries=2\nbytes=4294968296\n"), std::string::npos) << out;
    }
}

// A template file that cannot be read leaves the lists without areas and
// says why; it never ends the tool.
TEST_F(NivraListTest, UnreadableTemplateFileIsReportedNotFatal) {
    struct Case {
        const char* areatpl;
        const char* reason;
    };
    const Case cases[] = {
        {"/proc/self/mem", "AREATPL /proc/self/mem: cannot read: "},
        {"/proc/self", "AREATPL /proc/self: not a regular file"},
        {"no-such.tpl", "no-such.tpl: not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.areatpl);
        {
            FILE* f = std::fopen((dir_ / "bad.cfg").c_str(), "w");
            ASSERT_NE(f, nullptr);
            std::fprintf(f, "[DIRECTORY]\nAREATPL %s\n", c.areatpl);
            std::fclose(f);
        }
        std::string out, err;
        EXPECT_EQ(Run("/Cbad.cfg store_tool.lst", out, err), 0) << err;
        EXPECT_NE(out.find("list=store_tool.lst\n"), std::string::npos) << out;
        EXPECT_NE(out.find("areas=0\n"), std::string::npos) << out;
        EXPECT_NE(err.find(std::string("nivra-list: ")), std::string::npos) << err;
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    }
}

// One Russian entry in each Cyrillic page and in UTF-8: the summary names
// the page and that it was guessed, and the UTF-8 search text finds
// "Игра" in each (column in the list's bytes). CODEPAGE overrides the
// guess; a page the text cannot be written in finds nothing.
TEST_F(NivraListTest, CodePagesGuessedAndSearchedFromUtf8Text) {
    const struct {
        const char* file;
        const char* bytes;
        const char* page;
        const char* column;
    } cases[] = {
        {"r866.lst",
         "GAME.ZIP 1234 01-02-94 \x8D\xAE\xA2\xA0\xEF \x88\xA3\xE0\xA0 \xA4\xAB\xEF \xA2\xE1\xA5\xE5\r\n",
         "866", "30"},
        {"r1251.lst",
         "GAME.ZIP 1234 01-02-94 \xCD\xEE\xE2\xE0\xFF \xC8\xE3\xF0\xE0 \xE4\xEB\xFF \xE2\xF1\xE5\xF5\r\n",
         "1251", "30"},
        {"rkoi.lst",
         "GAME.ZIP 1234 01-02-94 \xEE\xCF\xD7\xC1\xD1 \xE9\xC7\xD2\xC1 \xC4\xCC\xD1 \xD7\xD3\xC5\xC8\r\n",
         "KOI8-R", "30"},
        {"rutf.lst",
         "GAME.ZIP 1234 01-02-94 \xD0\x9D\xD0\xBE\xD0\xB2\xD0\xB0\xD1\x8F \xD0\x98\xD0\xB3\xD1\x80\xD0\xB0 "
         "\xD0\xB4\xD0\xBB\xD1\x8F\r\n",
         "UTF-8", "35"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        FILE* f = std::fopen((dir_ / c.file).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(c.bytes, f);
        std::fclose(f);
        std::string out, err;
        ASSERT_EQ(Run(c.file, out, err), 0) << err;
        EXPECT_NE(out.find(std::string("\ncodepage=") + c.page + "\ncodepage-guessed=1\n"), std::string::npos)
            << out;
        ASSERT_EQ(Run("--search \xD0\xB8\xD0\xB3\xD1\x80\xD0\xB0 " + std::string(c.file), out, err), 0)
            << err;  // "игра"
        EXPECT_EQ(out.substr(0, out.find('\t', 2) + 1), std::string("1\t") + c.column + "\t");
    }
    // [LIST] CODEPAGE wins over the guess: read as 866, the KOI8-R bytes
    // hold no "игра", and the summary says nothing was guessed.
    FILE* cfg = std::fopen((dir_ / "cp.cfg").c_str(), "wb");
    ASSERT_NE(cfg, nullptr);
    std::fputs("[LIST]\nNAME rkoi.lst\nCODEPAGE 866\n", cfg);
    std::fclose(cfg);
    std::string out, err;
    ASSERT_EQ(Run("/Ccp.cfg rkoi.lst", out, err), 0) << err;
    EXPECT_NE(out.find("\ncodepage=866\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("codepage-guessed"), std::string::npos) << out;
    ASSERT_EQ(Run("/Ccp.cfg --search \xD0\xB8\xD0\xB3\xD1\x80\xD0\xB0 rkoi.lst", out, err), 1) << err;
    EXPECT_EQ(out, "");
}

// Cyrillic file names are entries in every page and both builds, and a
// UTF-8 --search argument finds them by name in each page.
TEST_F(NivraListTest, CyrillicNamesAreEntriesAndFoundByNameInEveryPage) {
    const std::string utf8 =
        "\xD0\x98\xD0\x93\xD0\xA0\xD0\x90.ZIP 1234 01-02-94 \xD0\x9D\xD0\xBE\xD0\xB2\xD0\xB0\xD1\x8F "
        "\xD0\xB8\xD0\xB3\xD1\x80\xD0\xB0 \xD0\xB4\xD0\xBB\xD1\x8F "
        "\xD0\xB2\xD1\x81\xD0\xB5\xD1\x85\r\n"  // ИГРА.ZIP Новая игра для всех
        "\xD0\xAF\xD0\x91\xD0\x9B\xD0\x9E\xD0\x9A\xD0\x9E.ARJ 10 01-02-94 "
        "\xD0\xAF\xD0\xB1\xD0\xBB\xD0\xBE\xD0\xBA\xD0\xBE "
        "\xD0\xB2 \xD1\x81\xD0\xB0\xD0\xB4\xD1\x83\r\n"  // ЯБЛОКО.ARJ Яблоко в саду
        "README.TXT 1 01-02-94 \xD0\xA7\xD0\xB8\xD1\x82\xD0\xB0\xD1\x82\xD1\x8C "
        "\xD0\xB2\xD1\x81\xD0\xB5\xD0\xBC\r\n";
    FILE* f = std::fopen((dir_ / "ru-UTF-8.lst").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs(utf8.c_str(), f);
    std::fclose(f);
    for (const char* page : {"CP866", "CP1251", "KOI8-R", "UTF-8"}) {
        SCOPED_TRACE(page);
        const std::string file = std::string("ru-") + page + ".lst";
        if (std::string(page) != "UTF-8") {
            const std::string cmd = "iconv -f UTF-8 -t " + std::string(page) + " '" +
                                    (dir_ / "ru-UTF-8.lst").string() + "' > '" + (dir_ / file).string() + "'";
            ASSERT_EQ(std::system(cmd.c_str()), 0);
        }
        for (const char* build : {"", "--dos "}) {
            SCOPED_TRACE(build);
            std::string out, err;
            ASSERT_EQ(Run(build + file, out, err), 0) << err;
            EXPECT_NE(out.find("\nentries=3\n"), std::string::npos) << out;
            ASSERT_EQ(Run(std::string(build) + "--search \xD0\xB8\xD0\xB3\xD1\x80\xD0\xB0 --names " + file,
                          out, err),
                      0)
                << err;  // "игра"
            EXPECT_EQ(out.substr(0, out.find('\t', 2) + 1), "1\t1\t") << out;
        }
    }
}

// Hits and area names of Cyrillic lists: the list's own bytes by default
// (scripts compare them with the list), the locale's text with --locale,
// in a UTF-8 locale and in an ASCII one alike.
TEST_F(NivraListTest, LocaleTextOfListsInOtherCodePages) {
    const struct {
        const char* file;
        const char* bytes;
    } lists[] = {
        {"r866.lst",
         "Area: \x88\xA3\xE0\xEB\r\nGAME.ZIP 1234 01-02-94 \x8D\xAE\xA2\xA0\xEF \x88\xA3\xE0\xA0\r\n"},
        {"rkoi.lst",
         "Area: \xE9\xC7\xD2\xD9\r\nGAME.ZIP 1234 01-02-94 \xEE\xCF\xD7\xC1\xD1 \xE9\xC7\xD2\xC1\r\n"},
        {"rutf.lst",
         "Area: \xD0\x98\xD0\xB3\xD1\x80\xD1\x8B\r\n"
         "GAME.ZIP 1234 01-02-94 \xD0\x9D\xD0\xBE\xD0\xB2\xD0\xB0\xD1\x8F "
         "\xD0\x98\xD0\xB3\xD1\x80\xD0\xB0\r\n"},
    };
    {
        FILE* f = std::fopen((dir_ / "area.tpl").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("[TEMPLATE plain]\nArea: ~A\n[END]\n", f);
        std::fclose(f);
        FILE* c = std::fopen((dir_ / "area.cfg").c_str(), "wb");
        ASSERT_NE(c, nullptr);
        std::fputs("[DIRECTORY]\nAREATPL area.tpl\n", c);
        std::fclose(c);
    }
    const std::string hitUtf8 =
        "\xD0\x9D\xD0\xBE\xD0\xB2\xD0\xB0\xD1\x8F \xD0\x98\xD0\xB3\xD1\x80\xD0\xB0";  // Новая Игра
    const std::string areaUtf8 = "\xD0\x98\xD0\xB3\xD1\x80\xD1\x8B";                  // Игры
    for (const auto& l : lists) {
        SCOPED_TRACE(l.file);
        FILE* f = std::fopen((dir_ / l.file).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(l.bytes, f);
        std::fclose(f);
        const std::string raw = std::string(l.bytes).substr(std::string(l.bytes).find("GAME"));
        std::string out, err;
        const std::string utf8 = "export LC_ALL=C.UTF-8; ";
        ASSERT_EQ(Run("--search GAME " + std::string(l.file), out, err, utf8), 0) << err;
        EXPECT_EQ(out, "2\t1\t" + raw.substr(0, raw.size() - 2) + "\n");
        ASSERT_EQ(Run("--locale --search GAME " + std::string(l.file), out, err, utf8), 0) << err;
        EXPECT_EQ(out, "2\t1\tGAME.ZIP 1234 01-02-94 " + hitUtf8 + "\n");
        ASSERT_EQ(Run("--locale --search GAME " + std::string(l.file) + " " + l.file, out, err, utf8), 0)
            << err;
        EXPECT_NE(out.find("\t2\t1\tGAME.ZIP 1234 01-02-94 " + hitUtf8 + "\n"), std::string::npos) << out;
        ASSERT_EQ(Run("/Carea.cfg --locale " + std::string(l.file), out, err, utf8), 0) << err;
        EXPECT_NE(out.find("area=0\t" + areaUtf8 + "\t"), std::string::npos) << out;
        // A locale of ASCII alone gets ASCII: no byte of the list's page.
        ASSERT_EQ(Run("--locale --search GAME " + std::string(l.file), out, err, "export LC_ALL=C; "), 0)
            << err;
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](char ch) {
            return static_cast<unsigned char>(ch) < 0x80;
        })) << out;
        EXPECT_EQ(out.rfind("2\t1\tGAME.ZIP 1234 01-02-94 ", 0), 0u) << out;
    }
}

// A list long enough to be shared out among threads: the hits and their
// order are the same on one thread and on several; yo is found in either
// case in a cp866 list.
TEST_F(NivraListTest, SearchOnThreadsFindsWhatOneThreadFinds) {
    std::string list;
    long expected = 0, yo = 0;
    for (int n = 0; n < 150000; ++n) {
        if (n % 7 == 0) {
            list += "NODE" + std::to_string(n) + ".ZIP 12K 01-01-98 the weekly nodelist\r\n";
            ++expected;
        } else if (n % 11 == 0) {
            list += "NODELIST.Z" + std::to_string(n % 100) + " 3K 01-01-98 no second one\r\n";
        } else if (n % 1000 == 1) {
            list += "XMAS" + std::to_string(n) + ".ZIP 1 01-01-98 \xF0\xAB\xAA\xA8 \xA8 \xF1\xAB\xAA\xA8\r\n";
            ++yo;
        } else {
            list += "FILE" + std::to_string(n) + ".ZIP 100 01-01-98 other text\r\n";
        }
    }
    FILE* f = std::fopen((dir_ / "big.lst").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(list.data(), 1, list.size(), f);
    std::fclose(f);
    FILE* cfg = std::fopen((dir_ / "big.cfg").c_str(), "wb");
    ASSERT_NE(cfg, nullptr);
    std::fputs("[LIST]\nNAME big.lst\nCODEPAGE 866\n", cfg);
    std::fclose(cfg);
    std::string one, many, err;
    ASSERT_EQ(Run("/Cbig.cfg --search nodelist --comments --threads 1 big.lst", one, err), 0) << err;
    ASSERT_EQ(Run("/Cbig.cfg --search nodelist --comments --threads 5 big.lst", many, err), 0) << err;
    EXPECT_EQ(std::count(one.begin(), one.end(), '\n'), expected);
    EXPECT_EQ(one, many);
    EXPECT_EQ(one.substr(0, one.find('\n')), "1\t35\tNODE0.ZIP 12K 01-01-98 the weekly nodelist");
    // "ёлки" finds "Ёлки" first in each such line.
    ASSERT_EQ(Run("/Cbig.cfg --search \xD1\x91\xD0\xBB\xD0\xBA\xD0\xB8 --threads 3 big.lst", many, err), 0)
        << err;
    EXPECT_EQ(std::count(many.begin(), many.end(), '\n'), yo);
    EXPECT_EQ(many.substr(0, 8), "2\t22\tXMA");
    for (const char* bad : {"0", "x", "-2", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(Run(std::string("--search a --threads '") + bad + "' big.lst", one, err), 2);
    }
}

}  // namespace

// --node answers from the configured nodelist; the report of a list names
// its board when the nodelist lists it, and says nothing more without one.
TEST_F(NivraListTest, NodeEntriesAndTheBoardsName) {
    {
        std::FILE* f = std::fopen((dir_ / "NODELIST.001").c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(
            ";A nodelist\r\n"
            "Zone,2,Europe,Europe,Zone_Sysop,-Unpublished-,300,CM\r\n"
            "Host,5020,Moscow,Moscow,Host_Sysop,7-095-0,9600,CM,XA\r\n"
            ",10,Tab\\and_Co,Moscow,Ivan_Ivanov,7-095-1,9600,CM,XA,IBN,U,ENC\r\n"
            "Down,20,Gone_BBS,Moscow,Petr,7-095-2,9600,CM,XA\r\n"
            "\x1a",
            f);
        std::fclose(f);
        f = std::fopen((dir_ / "node.cfg").c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fprintf(f, "[DIRECTORY]\nNODELIST %s\n", dir_.c_str());
        std::fclose(f);
    }
    const std::string env = "export XDG_STATE_HOME='" + (dir_ / "state").string() + "'; ";
    std::string out, err;
    EXPECT_EQ(Run("/Cnode.cfg --node 2:5020/10 2:5020/20", out, err, env), 0) << err;
    EXPECT_EQ(out,
              "2:5020/10\tTab\\\\and Co\tMoscow\tIvan Ivanov\tCM,XA,IBN,U,ENC\tyes\n"
              "2:5020/20\tGone BBS\tMoscow\tPetr\tCM,XA\tno\n");
    EXPECT_EQ(Run("/Cnode.cfg --node 2:5020/10 2:5020/99 5020/10", out, err, env), 1);
    EXPECT_EQ(out, "2:5020/10\tTab\\\\and Co\tMoscow\tIvan Ivanov\tCM,XA,IBN,U,ENC\tyes\n");
    EXPECT_NE(err.find("2:5020/99: not listed"), std::string::npos) << err;
    EXPECT_NE(err.find("5020/10: not an address"), std::string::npos) << err;
    EXPECT_EQ(Run("--node 2:5020/10", out, err, env), 1);
    EXPECT_NE(err.find("no NODELIST"), std::string::npos) << err;

    ASSERT_EQ(Run("/Cnode.cfg store_tool.lst", out, err, env), 0) << err;
    EXPECT_NE(out.find("\nboard=2:5020/10\tTab\\\\and Co\n"), std::string::npos) << out;
    // The index is kept in the user's state directory, never beside the nodelist.
    EXPECT_TRUE(fs::exists(dir_ / "state" / "nivra"));
    ASSERT_EQ(Run("store_tool.lst", out, err, env), 0) << err;
    EXPECT_EQ(out.find("board="), std::string::npos) << out;
}
