/*
 * Feeds small configuration texts through the loader and checks what the section, key and value
 * lookups then return. The lookups share module state: a load replaces the table, SelectSection
 * picks the section that FindKey and FindNextKey search, and GetValue, GetInt and GetString read a
 * key by the index found there. Such an index is good only while its section stays selected. The
 * tests at the end leave the table aside and check how command-line words are told from paths and
 * how the readers treat a FIFO or a directory.
 */
#include "config/Config.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "ConfigTestUtil.h"
#include "config/ConfigTable.h"
#include "config/Messages.h"
#include "config/Strings.h"
#include "platform/Profile.h"

namespace nivra {
namespace {

using testing_config::ConfigFixture;

// One word and the cell it must parse to. The num column counts for vkInteger rows and str for
// vkString and vkRaw rows; for a vkReal row only the kind is compared.
struct ValueCase {
    std::string word;
    int kind;
    std::string str;  // kinds 0 and 1; "<none>" for an absent string
    int32_t num;
};

TEST_F(ConfigFixture, ClassifiesValueWords) {
    // $1F is 1*16+15 = 31. 0xffffffff sets all 32 bits, which reads back as -1 in an int32_t.
    // 2147483648 is one more than an int32_t can hold: the word keeps its integer kind but its
    // value becomes 0. In #65#66 each number is a character code, giving AB.
    const ValueCase cases[] = {
        // integers, decimal and hexadecimal
        {"-12", vkInteger, "", -12},
        {"+7", vkInteger, "", 7},
        {"$1F", vkInteger, "", 31},
        {"0x1F", vkInteger, "", 31},
        {"0xffffffff", vkInteger, "", -1},
        {"2147483648", vkInteger, "", 0},  // out of range
        // only a lower-case x makes hexadecimal; digits must follow
        {"0X1F", vkString, "0X1F", 0},
        {"$", vkString, std::string(1, '\0'), 0},  // a string, decoded: an empty hex code
        {"0x", vkString, "0x", 0},
        {"$1G", vkString, " ", 0},  // G is worth 16: 1*16+16
        // reals need digits on both sides of the point
        {"1.5", vkReal, "", 0},
        {"1e5", vkReal, "", 0},
        {"1.", vkString, "1.", 0},
        {".5", vkString, ".5", 0},
        {"1e", vkString, "1e", 0},
        {"1,5", vkString, "1,5", 0},
        // strings: decoded, quotes removed, empty means none
        {"NETMAIL", vkString, "NETMAIL", 0},
        {"\"\"", vkString, "<none>", 0},
        {"\"a;b c\"", vkString, "a;b c", 0},
        {"#65#66", vkString, "AB", 0},
        // a blank inside apostrophes only is not quoted for the classifier
        {"'a b'", vkRaw, "'a b'", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        LoadConfigText("[S]\nK " + c.word + "\n");
        const int k = Key("[S]", "K");
        // A negative index means the key was not found, and the value checks below would then tell
        // nothing, so the test stops here.
        ASSERT_GE(k, 0);
        // One value is expected even for 'a b': the apostrophes hold the word together when the
        // line is split, although the classifier then calls it raw.
        ASSERT_EQ(GetValueCount(k), 1);
        EXPECT_EQ(GetValueType(k, 1), c.kind);
        ConfigCell v = GetValue(k, 1);
        EXPECT_EQ(v.kind, c.kind);
        if (c.kind == vkInteger) {
            EXPECT_EQ(v.num, c.num);
        } else if (c.kind == vkString || c.kind == vkRaw) {
            // The marker keeps an absent string apart from a present but empty one, which would
            // compare as "".
            EXPECT_EQ(v.str.value_or("<none>"), c.str);
        }
    }
    // The table has no column for a real number, so its value is checked here; 1.5 has an exact
    // binary form.
    LoadConfigText("[S]\nK 1.5\n");
    EXPECT_DOUBLE_EQ(GetValue(Key("[S]", "K"), 1).real, 1.5);
}

TEST_F(ConfigFixture, SeparatorsAndCommentsGiveTheSameKey) {
    // The lower-case "mode" must be found as MODE. Brace comments must nest: if the first closing
    // brace ended {a {nested} b}, the rest "b}" would be taken for the key name.
    const char* lines[] = {
        "MODE=NETMAIL",       "MODE = NETMAIL",
        "MODE NETMAIL",       "  mode\tNETMAIL ; the default",
        "{old} MODE NETMAIL", "{a {nested} b} MODE NETMAIL {tail}",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        LoadConfigText(std::string("[FREQ]\n") + line + "\n");
        const int k = Key("[FREQ]", "MODE");
        ASSERT_GE(k, 0);
        EXPECT_EQ(GetValueCount(k), 1);
        EXPECT_EQ(GetString(k).value_or(""), "NETMAIL");
    }
}

TEST_F(ConfigFixture, CommentsAndQuotes) {
    // Quotes protect both the semicolon and the braces in LOGPICT, while the same characters
    // outside quotes start a comment.
    LoadConfigText(
        "[DIRECTORY]\n"
        "LOGNAME C:\\LOG\\FREQ.LOG ; where the log goes\n"
        "LOGPICT \"Got ~FN; from {x}\" ; remark\n"
        "{old} KEY 1 2\n"
        "{ ; } HIDDEN 1\n"
        "OPEN \"unbalanced ; kept\n"
        "BRACE {never closed X 1\n"
        "AFTER 5\n");
    EXPECT_EQ(GetString(Key("[DIRECTORY]", "LOGNAME")).value_or(""), "C:\\LOG\\FREQ.LOG");
    EXPECT_EQ(GetString(FindKey("LOGPICT")).value_or(""), "Got ~FN; from {x}");
    const int k = FindKey("KEY");
    // With {old} removed, the line still has its key and two values, numbered from 1.
    EXPECT_EQ(GetValueCount(k), 2);
    EXPECT_EQ(GetInt(k, 1), 1);
    EXPECT_EQ(GetInt(k, 2), 2);
    EXPECT_EQ(FindKey("HIDDEN"), -1);  // ";" inside a brace comment still ends the line
    // For an unbalanced quote only the presence of the key is fixed here, not the value that comes
    // out of it.
    EXPECT_GE(FindKey("OPEN"), 0);
    EXPECT_EQ(GetValueCount(FindKey("BRACE")), 0);  // present, value dropped
    EXPECT_EQ(GetInt(FindKey("AFTER")), 5);         // a comment never spans lines
}

TEST_F(ConfigFixture, SectionLines) {
    LoadConfigText(
        "EARLY 1\n"
        "[freq] ; lower case, with a remark\n"
        "MODE BINK\n"
        "{old} [INTERFACE]\n"
        "SHOWMARKERS YES\n"
        "[ KEYS ]\n"
        "KEY MAIN F2 ABOUT\n");
    // The file spells the section [freq]; it is found under its upper-case name, and the remark
    // after it does no harm.
    EXPECT_EQ(GetString(Key("[FREQ]", "MODE")).value_or(""), "BINK");
    EXPECT_EQ(GetString(Key("[INTERFACE]", "SHOWMARKERS")).value_or(""), "YES");
    // "[ KEYS ]" is a section named "[" that no reader finds.
    EXPECT_EQ(FindSection("[KEYS]"), -1);
    EXPECT_GE(FindSection("["), 0);
    // A key before the first section stands in the table but no key lookup
    // finds it.
    const int early = FindSection("EARLY");
    // The word EARLY itself takes slot 0, where the first section would otherwise stand.
    EXPECT_EQ(early, 0);
    // Slot 0 can be selected like a section, so the -1 results below come from the key lookup and
    // not from a refused selection.
    SelectSection(early);
    EXPECT_EQ(SelectedSection(), 0);
    EXPECT_EQ(FindKey("EARLY"), -1);
    EXPECT_EQ(GetValueCount(0), -1);
}

TEST_F(ConfigFixture, RepeatedSectionsAndKeys) {
    LoadConfigText(
        "[LIST]\nNAME A.TXT\n[FREQ]\n[LIST]\nNAME B.TXT\n"
        "[KEYS]\nKEY 1\nOTHER 2\nKEY 3\nKEY 4\n");
    int s = FindSection("[LIST]");
    SelectSection(s);
    EXPECT_EQ(GetString(FindKey("NAME")).value_or(""), "A.TXT");
    // Goes on from the last FindSection with the same name, passing over [FREQ]. The SelectSection
    // and FindKey calls in between must not disturb that search.
    s = FindNextSection();
    SelectSection(s);
    EXPECT_EQ(GetString(FindKey("NAME")).value_or(""), "B.TXT");
    // A search that has run out stays that way: the second call must not start again at the first
    // [LIST].
    EXPECT_EQ(FindNextSection(), -1);
    EXPECT_EQ(FindNextSection(), -1);

    SelectSection(FindSection("[KEYS]"));
    std::vector<int32_t> seen;
    // FindKey starts the walk and FindNextKey continues it in file order, skipping OTHER, with
    // GetInt called in between. A value that is not an integer would show up as -1 in the list.
    for (int k = FindKey("KEY"); k >= 0; k = FindNextKey()) seen.push_back(GetInt(k).value_or(-1));
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 3, 4}));
    EXPECT_EQ(FindNextKey(), -1);
}

TEST_F(ConfigFixture, ValueLookupByNumber) {
    LoadConfigText("[S]\nLIST 10 \"two\" 30\nONE 7\nNONE\n");
    const int list = Key("[S]", "LIST");
    EXPECT_EQ(GetValueCount(list), 3);
    EXPECT_EQ(GetValue(list, 1).num, 10);
    EXPECT_EQ(GetValue(list, 2).str.value_or(""), "two");
    EXPECT_EQ(GetValue(list, 3).num, 30);
    EXPECT_TRUE(GetValue(list, 4).IsNone());
    EXPECT_TRUE(GetValue(list, 0).IsNone());
    // A value number past the end gives type 0, while an index that is no key gives -1, as checked
    // further down.
    EXPECT_EQ(GetValueType(list, 4), 0);
    EXPECT_EQ(GetValueType(list, 2), vkString);
    EXPECT_FALSE(GetInt(list, 2).has_value());  // kind tested

    const int one = FindKey("ONE");
    // A key with a single value gives that value for the numbers 2 and 9 too, unlike LIST, whose
    // three values leave number 4 empty.
    for (int n : {1, 2, 9}) {
        EXPECT_EQ(GetValue(one, n).num, 7);
        EXPECT_EQ(GetValueType(one, n), vkInteger);
    }
    const int none = FindKey("NONE");
    // A key without values counts 0; -1 is kept for a key that does not exist.
    EXPECT_EQ(GetValueCount(none), 0);
    EXPECT_TRUE(GetValue(none, 1).IsNone());

    EXPECT_EQ(GetValueCount(-1), -1);
    EXPECT_EQ(GetValueType(99, 1), -1);
    // With no section selected, the index in "one", which worked a moment ago, must be refused as
    // well.
    SelectSection(-1);
    EXPECT_EQ(FindKey("ONE"), -1);
    EXPECT_EQ(GetValueCount(one), -1);
    EXPECT_TRUE(GetValue(one, 1).IsNone());
}

TEST_F(ConfigFixture, SelectSectionBounds) {
    LoadConfigText("[A]\nX 1\n[B]\nX 2\n");
    // Slots count from 0, so this is [B].
    SelectSection(1);
    SelectSection(50);  // an empty slot keeps the selection
    EXPECT_EQ(SelectedSection(), 1);
    // X is 2 only in [B], which shows that the refused selection of slot 50 left the old one
    // working and not just its number.
    EXPECT_EQ(GetInt(FindKey("X")), 2);
    SelectSection(Profile().maxSections);  // past the last slot clears
    EXPECT_EQ(SelectedSection(), -1);
    // Selects a section again first, so that the negative number below has something to clear.
    SelectSection(0);
    SelectSection(-5);
    EXPECT_EQ(SelectedSection(), -1);
}

TEST_F(ConfigFixture, SectionAndKeyLimitsFollowTheBuild) {
    for (BuildKind kind : {BuildKind::Dos, BuildKind::Os2}) {
        // The profile has to be in force before the text is loaded, because the load is what must
        // stop at its limit.
        ScopedBuildProfile profile(kind);
        const int limit = kind == BuildKind::Dos ? 64 : 128;
        SCOPED_TRACE(limit);
        std::string text;
        // Writes one section more than fits: with a limit of 64, [S64] takes the last slot and
        // [S65] is ignored.
        for (int i = 1; i <= limit + 1; ++i)
            text += "[S" + std::to_string(i) + "]\nK " + std::to_string(i) + "\n";
        // This second [S1] arrives when the table is full, so it is ignored along with the keys
        // that follow it.
        text += "[S1]\n";
        for (int i = 1; i <= limit + 1; ++i) text += "K" + std::to_string(i) + " 1\n";
        LoadConfigText(text);
        EXPECT_EQ(SectionTableSize(), limit);
        // Key leaves the last stored section selected, and the search for K1 below looks there,
        // where stray keys would have landed.
        EXPECT_EQ(GetInt(Key(("[S" + std::to_string(limit) + "]").c_str(), "K")), limit);
        EXPECT_EQ(FindSection(("[S" + std::to_string(limit + 1) + "]").c_str()), -1);
        // The keys of an ignored section do not land in the one before.
        EXPECT_EQ(FindKey("K" + std::to_string(1)), -1);
        // The first [S1] still has its own K and has gained nothing from the ignored section of
        // the same name.
        SelectSection(FindSection("[S1]"));
        EXPECT_GE(FindKey("K"), 0);
        EXPECT_EQ(FindNextKey(), -1);

        std::string keys = "[S]\n";
        // The same overflow for keys: the one at the limit is kept and the next is dropped.
        for (int i = 1; i <= limit + 1; ++i) keys += "K" + std::to_string(i) + " " + std::to_string(i) + "\n";
        LoadConfigText(keys);
        EXPECT_EQ(GetInt(Key("[S]", ("K" + std::to_string(limit)).c_str())), limit);
        EXPECT_EQ(FindKey("K" + std::to_string(limit + 1)), -1);
    }
}

TEST_F(ConfigFixture, LineEndingsAndLongLines) {
    // Covers a line end of \r\n, a lone \r, a lone \n, and a last line with no end at all.
    LoadConfigText("[S]\r\nA 1\r\nB 2\rC 3\nD 4");
    SelectSection(FindSection("[S]"));
    for (const char* name : {"A", "B", "C", "D"}) EXPECT_GE(FindKey(name), 0) << name;

    // The rest of a line beyond 255 characters is lost.
    LoadConfigText("[S]\nLONG " + std::string(250, 'x') + " CUT\nNEXT 1\n");
    // "LONG " takes 5 characters and the value 250, so the line is full at 255 and " CUT" falls
    // off, leaving one value. That NEXT is still found shows that reading resumes at the following
    // line.
    const int k = Key("[S]", "LONG");
    EXPECT_EQ(GetValueCount(k), 1);
    EXPECT_EQ(GetInt(FindKey("NEXT")), 1);
    // Names are cut to 30 characters.
    LoadConfigText("[S]\n" + std::string(40, 'N') + " 1\n");
    EXPECT_GE(Key("[S]", std::string(30, 'N').c_str()), 0);
}

TEST_F(ConfigFixture, HostileInputNeverBreaksTheTable) {
    // The seed is fixed and the standard defines the output of mt19937, so each run gets the same
    // bytes and a failure can be repeated.
    std::mt19937 rng(20261220);
    std::string garbage;
    for (int i = 0; i < 200000; ++i) garbage.push_back(static_cast<char>(rng() & 0xFF));
    LoadConfigText(garbage + "\n[FREQ]\nMODE BINK\n");
    // Only the bound is checked: the garbage may hold any number of lines, and may fill the table
    // before [FREQ] comes.
    EXPECT_LE(SectionTableSize(), Profile().maxSections);

    // The overlong line must be dropped as a whole up to its line end, or the section after it
    // would not be recognised.
    LoadConfigText(std::string(1000000, 'A') + "\n[FREQ]\nMODE BINK\n");
    EXPECT_EQ(GetString(Key("[FREQ]", "MODE")).value_or(""), "BINK");

    std::string many;
    for (int i = 0; i < 10000; ++i) many += "[SEC" + std::to_string(i) + "]\nK " + std::to_string(i) + "\n";
    LoadConfigText(many);
    // Equality holds here because 10000 sections are far more than either limit, so the table is
    // full, with the earliest ones kept.
    EXPECT_EQ(SectionTableSize(), Profile().maxSections);
    EXPECT_EQ(GetInt(Key("[SEC0]", "K")), 0);

    LoadConfigText(std::string("[S]\nK \"") + std::string(300, '"') + "\n{{{{\n}}}}}}}\n\0\0[X]\n");
    std::ostringstream dump;
    DumpConfig(dump);
    EXPECT_FALSE(dump.str().empty());
}

TEST_F(ConfigFixture, MissingFileGivesAnEmptyTable) {
    // Fills the table first, so that a size of 0 afterwards proves the failed load cleared it.
    LoadConfigText("[FREQ]\nMODE BINK\n");
    LoadConfig("/nonexistent/nivra.cfg");
    EXPECT_EQ(SectionTableSize(), 0);
    LoadConfigText("[FREQ]\n");
    LoadConfig("/tmp");  // a directory reads as an empty file
    EXPECT_EQ(SectionTableSize(), 0);
    EXPECT_EQ(FindSection("[FREQ]"), -1);
    // A missing section gives no value at all, not an empty string.
    EXPECT_FALSE(ConfigString("[FREQ]", "MODE").has_value());
    // The parse leaves the post-load word sets behind.
    EXPECT_EQ(WordDelimiters(), std::string("\t "));
    EXPECT_EQ(BlankSet(), "");
}

TEST_F(ConfigFixture, CommandLineSwitches) {
    struct Case {
        std::vector<const char*> args;
        std::string file;
        bool debug;
    };
    // /C in either case takes the rest of its word as the file name, letter case untouched, and
    // the last one wins. Debug mode needs exactly /D or /d: neither /DEBUG nor -d turns it on.
    // Without /C the name is NIVRA.CFG.
    const Case cases[] = {
        {{"nivra"}, "NIVRA.CFG", false},
        {{"nivra", "/d", "LIST.TXT"}, "NIVRA.CFG", true},
        {{"nivra", "/Cd:\\cfg\\Test.cfg"}, "d:\\cfg\\Test.cfg", false},
        {{"nivra", "/cFirst.cfg", "/D", "/Csecond.CFG"}, "second.CFG", true},
        {{"nivra", "/DEBUG", "C:/X", "-d"}, "NIVRA.CFG", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        // Each call must wipe what the row before set; otherwise the /D of the second row would
        // still hold in the third.
        InitConfig(static_cast<int>(c.args.size()), c.args.data());
        EXPECT_EQ(ConfigFileName(), c.file);
        EXPECT_EQ(DebugMode(), c.debug);
    }
}

TEST(CommandSwitchTest, ExistingPathsAreNotSwitches) {
    // These rows ask the real file system, so they count on /tmp being there. /c takes a path as
    // its argument, which makes /c/tmp/x.cfg a switch, while /D takes none, so /D/no-such-dir/x is
    // a path.
    const std::pair<const char*, bool> cases[] = {
        {"/D", true},
        {"/c/tmp/x.cfg", true},
        {"/whatever", true},
        {"/", false},
        {"/tmp", false},
        {"LIST.TXT", false},
        {"", false},
        // A missing absolute path is a list that fails to open, not a
        // switch that silently drops it.
        {"/tmp/no-such-dir/LIST.TXT", false},
        {"/D/no-such-dir/x", false},
    };
    for (const auto& [arg, isSwitch] : cases) {
        SCOPED_TRACE(arg);
        EXPECT_EQ(IsCommandSwitch(arg), isSwitch);
    }
}

TEST(CommandSwitchTest, MissingFileInAnExistingDirectoryIsAList) {
    // A disc mounted at /cdrom: its lists begin with "/c" like the switch.
    const std::set<std::string> disk = {"/", "/cdrom", "/cdrom/lists", "/cdrom/lists/FILES.LST", "/etc"};
    // Stands in for the file system, so that a mounted disc can be tested on a machine without
    // one.
    const auto exists = [&disk](const std::string& p) { return disk.count(p) != 0; };
    // A missing file still counts as a list when its directory exists: /cdrom/lists is there, so
    // /cdrom/lists/MISSING.LST is no switch. /cdrom/none is not there, so /cdrom/none/X.LST is
    // read as /c with a file name.
    const std::pair<const char*, bool> cases[] = {
        {"/cdrom/lists/FILES.LST", false},
        {"/cdrom/lists/MISSING.LST", false},
        {"/cdrom/lists", false},
        {"/cdrom/none/X.LST", true},
        // The root holds every one-word switch's "file"; it never decides.
        {"/Cnivra.cfg", true},
        {"/C/etc/x.cfg", true},
        {"/D", true},
        {"/d", true},
        {"/etc/MISSING.LST", false},
    };
    for (const auto& [arg, isSwitch] : cases) {
        SCOPED_TRACE(arg);
        EXPECT_EQ(config_detail::IsCommandSwitch(arg, exists), isSwitch);
    }

    // The same rule on the real file system: one file missing from a directory that exists, then
    // one that is there.
    testing_config::TempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    EXPECT_FALSE(IsCommandSwitch(dir.File("MISSING.LST")));
    EXPECT_FALSE(IsCommandSwitch(dir.Write("FILES.LST", "x")));
}

// Runs read(path) on a FIFO. A reader that blocks in open() is set free by
// a writer after two seconds, and the test fails; one that refuses the FIFO
// returns at once.
bool ReaderBlocksOnFifo(const std::string& path, const std::function<void()>& read) {
    if (::mkfifo(path.c_str(), 0600) != 0) return false;
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    bool blocked = false;
    std::thread rescuer([&] {
        std::unique_lock lock(m);
        // The predicate covers a read that finished before this wait began, when the notification
        // is already past, and spurious wake-ups too.
        if (cv.wait_for(lock, std::chrono::seconds(2), [&] { return done; })) return;
        // The lock is given up before the open so that the main thread can set done without
        // waiting for it.
        lock.unlock();
        const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);  // fails unless a reader waits
        // Opening the write end lets the blocked open() go on, and closing it again gives the
        // reader end of file, so read() can return.
        if (fd >= 0) {
            blocked = true;
            ::close(fd);
        }
    });
    read();
    {
        std::lock_guard lock(m);
        done = true;
    }
    cv.notify_one();
    // The join has to come before blocked is read: the rescuer writes it without the lock, and the
    // join is what orders the two.
    rescuer.join();
    return blocked;
}

TEST(ConfigFilesTest, FifoNamedAsConfigOrMessageFileIsNotRead) {
    testing_config::TempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    // Each reader gets a FIFO name of its own, since mkfifo fails on a name that already exists.
    EXPECT_FALSE(ReaderBlocksOnFifo(dir.File("cfg.fifo"), [&] { LoadConfig(dir.File("cfg.fifo")); }));
    EXPECT_EQ(FindSection("[FREQ]"), -1);
    EXPECT_FALSE(ReaderBlocksOnFifo(dir.File("msg.fifo"), [&] { LoadMessages(dir.File("msg.fifo")); }));
    EXPECT_FALSE(IsPlainFile(dir.Path()));
}

}  // namespace
}  // namespace nivra
