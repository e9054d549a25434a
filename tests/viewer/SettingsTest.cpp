// Global request defaults from [FREQ]/[DIRECTORY]/[INTERFACE], the [LIST]
// overrides of one list, and the download-time estimate.

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <string>

#include "config/Config.h"
#include "filelist/AreaTemplate.h"
#include "filelist/ListSettings.h"
#include "ftn/FtnAddress.h"

namespace nivra {
namespace {

class SettingsTest : public ::testing::Test {
protected:
    void TearDown() override {
        LoadConfigText("");
        ReadViewerSettings();
    }

    static const TViewerGlobals& Read(const std::string& cfg) {
        LoadConfigText(cfg);
        ReadViewerSettings();
        return ViewerGlobals();
    }
};

TEST_F(SettingsTest, EmptyConfigurationGivesBuiltinDefaults) {
    const TViewerGlobals& g = Read("");
    const TListSettings& d = g.Defaults;
    EXPECT_EQ(d.Mode, TRequestMode::Netmail);
    EXPECT_EQ(FormatAddress(d.From), "0:0/0");
    EXPECT_EQ(d.From.Name, "Nivra robot");
    EXPECT_EQ(FormatAddress(d.To), "0:0/0");
    EXPECT_EQ(d.To.Name, "SysOp");
    EXPECT_TRUE(d.ShortAddress);
    EXPECT_FALSE(d.LongNames);
    EXPECT_EQ(d.NamePos, 0);
    EXPECT_EQ(d.Attr, 0u);
    EXPECT_EQ(d.CPS, 1400);
    EXPECT_EQ(g.StoreOptions, 0u);
    EXPECT_FALSE(g.EraseImm);
    EXPECT_FALSE(g.AreaUp);
    EXPECT_FALSE(g.SearchUp);
    EXPECT_TRUE(g.AreaTemplateFile.empty());
}

TEST_F(SettingsTest, EveryFreqKeyIsRead) {
    const TViewerGlobals& g = Read(
        "[freq]\n"
        "mode bink\n"
        "attr pvt k/s hold nonsense a32\n"
        "address 2:5020/1.5\n"
        "name \"Vasya Pupkin\"\n"
        "longnames yes\n"
        "namepos no\n"
        "eraseimm Yes\n"
        "createindex YES\n"
        "checkcrc no\n"
        "eraseindex yes\n"
        "shortaddress no\n"
        "to 2:5020/2 \"Board Keeper\"\n"
        "cps 33600\n"
        "[Directory]\n"
        "areatpl areas.tpl\n"
        "[interface]\n"
        "areaup yes\n"
        "searchup YES\n");
    const TListSettings& d = g.Defaults;
    EXPECT_EQ(d.Mode, TRequestMode::Bink);
    EXPECT_EQ(d.Attr, (1u << 0) | (1u << 7) | (1u << 9) | (1u << 31));
    EXPECT_EQ(FormatAddress(d.From), "2:5020/1.5");
    EXPECT_EQ(d.From.Name, "Vasya Pupkin");
    EXPECT_TRUE(d.LongNames);
    EXPECT_EQ(d.NamePos, -1);
    EXPECT_TRUE(g.EraseImm);
    EXPECT_EQ(g.StoreOptions, loCreateIndex | loEraseIndex);
    EXPECT_FALSE(d.ShortAddress);
    EXPECT_EQ(FormatAddress(d.To), "2:5020/2");
    EXPECT_EQ(d.To.Name, "Board Keeper");
    EXPECT_EQ(d.CPS, 33600);
    EXPECT_EQ(g.AreaTemplateFile, "areas.tpl");
    EXPECT_TRUE(g.AreaUp);
    EXPECT_TRUE(g.SearchUp);
}

// Values of the wrong kind leave the default; numbers are taken as they are,
// even a CPS of 0 or below (the download time then shows zero).
TEST_F(SettingsTest, BadValuesKeepDefaults) {
    struct Case {
        const char* cfg;
        int32_t cps;
        int32_t mode;
        int32_t namePos;
        const char* from;
        const char* toName;
    } cases[] = {
        {"[FREQ]\nCPS 0\n", 0, 1, 0, "0:0/0", "SysOp"},
        {"[FREQ]\nCPS -300\n", -300, 1, 0, "0:0/0", "SysOp"},
        {"[FREQ]\nCPS fast\n", 1400, 1, 0, "0:0/0", "SysOp"},
        {"[FREQ]\nMODE EXEC \"run ~FN\"\n", 1400, 3, 0, "0:0/0", "SysOp"},
        {"[FREQ]\nMODE 2\n", 1400, 1, 0, "0:0/0", "SysOp"},
        {"[FREQ]\nNAMEPOS left\n", 1400, 1, 0, "0:0/0", "SysOp"},
        {"[FREQ]\nNAMEPOS 12\n", 1400, 1, 12, "0:0/0", "SysOp"},
        {"[FREQ]\nADDRESS nowhere\n", 1400, 1, 0, "0:0/0", "SysOp"},
        {"[FREQ]\nTO 2:5020/9 \"\"\n", 1400, 1, 0, "0:0/0", "Sysop"},
        {"CPS 9600\n[FREQ]\n", 1400, 1, 0, "0:0/0", "SysOp"},  // before any section
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cfg);
        const TListSettings& d = Read(c.cfg).Defaults;
        EXPECT_EQ(d.CPS, c.cps);
        EXPECT_EQ(static_cast<int32_t>(d.Mode), c.mode);
        EXPECT_EQ(d.NamePos, c.namePos);
        EXPECT_EQ(FormatAddress(d.From), c.from);
        EXPECT_EQ(d.To.Name, c.toName);
    }
}

TEST_F(SettingsTest, ReReadingStartsFromTheBuiltinDefaults) {
    Read("[FREQ]\nCPS 9600\nCREATEINDEX YES\n[INTERFACE]\nSEARCHUP YES\n");
    const TViewerGlobals& g = Read("[FREQ]\nNAME Op\n");
    EXPECT_EQ(g.Defaults.CPS, 1400);
    EXPECT_EQ(g.StoreOptions, 0u);
    EXPECT_FALSE(g.SearchUp);
    EXPECT_EQ(g.Defaults.From.Name, "Op");
}

TEST_F(SettingsTest, FromNameIsCutTo36Characters) {
    const std::string name(50, 'N');
    EXPECT_EQ(Read("[FREQ]\nNAME " + name + "\n").Defaults.From.Name, std::string(36, 'N'));
}

TEST_F(SettingsTest, AreaTemplateFileMissingOrPresent) {
    const std::string dir = ::testing::TempDir();
    Read("[DIRECTORY]\nAREATPL " + dir + "/no-such-areas.tpl\n");
    EXPECT_FALSE(InstallAreaTemplates());
    EXPECT_EQ(AreaTemplates(), nullptr);

    const std::string path = dir + "/vd-areas.tpl";
    std::ofstream(path) << "[TEMPLATE Frame]\nArea: ~A\n[END]\n";
    Read("[DIRECTORY]\nAREATPL " + path + "\n");
    EXPECT_TRUE(InstallAreaTemplates());
    ASSERT_NE(AreaTemplates(), nullptr);
    EXPECT_EQ(AreaTemplates()->Count(), 1);

    Read("");
    EXPECT_FALSE(InstallAreaTemplates());
    EXPECT_EQ(AreaTemplates(), nullptr);
    std::remove(path.c_str());
}

// The [LIST] sections below are tried in file order for each list name.
class ListSectionTest : public SettingsTest {
protected:
    void SetUp() override {
        Read("[FREQ]\nCPS 2000\nADDRESS 2:5020/100\nTO 2:5020/1 Keeper\nCREATEINDEX YES\n");
        settings_ = ViewerGlobals().Defaults;
        options_ = ViewerGlobals().StoreOptions;
    }

    int Apply(const std::string& lists, const std::string& listName) {
        LoadConfigText("[FREQ]\nCPS 2000\n" + lists);
        return ApplyListSection(settings_, options_, listName);
    }

    TListSettings settings_;
    uint32_t options_ = 0;
};

TEST_F(ListSectionTest, FirstMatchingSectionWins) {
    const std::string lists =
        "[LIST]\nNAME OTHER*\nCPS 1\n"
        "[LIST]\nNAME BBS*.LST\nCPS 28800\nSHORTADDRESS NO\nLONGNAMES YES\nNAMEPOS 7\n"
        "CREATEINDEX NO\nERASEINDEX YES\nTO 2:463/68\nADDRESS 2:463/68.1\n"
        "[LIST]\nNAME BBS*\nCPS 5\n";
    int index = Apply(lists, "BBSNEW.LST");
    EXPECT_GE(index, 0);
    EXPECT_EQ(settings_.CPS, 28800);
    EXPECT_FALSE(settings_.ShortAddress);
    EXPECT_TRUE(settings_.LongNames);
    EXPECT_EQ(settings_.NamePos, 7);
    EXPECT_EQ(options_, uint32_t{loEraseIndex});
    EXPECT_EQ(FormatAddress(settings_.To), "2:463/68");
    EXPECT_EQ(settings_.To.Name, "Keeper");  // the name is kept
    EXPECT_EQ(FormatAddress(settings_.From), "2:463/68.1");
    EXPECT_EQ(settings_.From.Name, "Nivra robot");
}

TEST_F(ListSectionTest, NoMatchChangesNothing) {
    const TListSettings before = settings_;
    const struct {
        const char* lists;
        const char* name;
    } cases[] = {
        {"", "BBS.LST"},
        {"[LIST]\nCPS 1\n", "BBS.LST"},             // no NAME: "+++"
        {"[LIST]\nNAME bbs*\nCPS 1\n", "BBS.LST"},  // case-sensitive
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lists);
        EXPECT_EQ(Apply(c.lists, c.name), -1);
        EXPECT_EQ(settings_.CPS, before.CPS);
        EXPECT_EQ(options_, uint32_t{loCreateIndex});
    }
}

TEST_F(ListSectionTest, LongMaskIsMatchedWhole) {
    // 200 characters: a literal prefix, one star and the rest literal.
    std::string tail(195, 'X');
    std::string mask = "BBS*" + tail + "Z";
    ASSERT_EQ(mask.size(), 200u);
    std::string lists = "[LIST]\nNAME " + mask + "\nCPS 777\n";
    EXPECT_EQ(Apply(lists, "BBS.LST"), -1);
    EXPECT_GE(Apply(lists, "BBS_" + tail + "Z"), 0);
    EXPECT_EQ(settings_.CPS, 777);
}

TEST_F(ListSectionTest, ValuesThatDoNotOverride) {
    const struct {
        const char* keys;
        int32_t cps;
        int32_t namePos;
        const char* toName;
    } cases[] = {
        {"CPS 0\n", 2000, 3, "Keeper"},  // CPS <= 0: global CPS
        {"CPS -1\n", 2000, 3, "Keeper"},      {"NAMEPOS NO\n", 2000, -1, "Keeper"},
        {"NAMEPOS abc\n", 2000, 0, "Keeper"},  // other words give 0
        {"TO 2:5020/7\n", 2000, 3, "Keeper"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        SetUp();
        settings_.NamePos = 3;
        ASSERT_GE(Apply(std::string("[LIST]\nNAME *\n") + c.keys, "A.LST"), 0);
        EXPECT_EQ(settings_.CPS, c.cps);
        EXPECT_EQ(settings_.NamePos, c.namePos);
        EXPECT_EQ(settings_.To.Name, c.toName);
    }
}

TEST_F(ListSectionTest, ToNameIsTrimmedAndNeverEmpty) {
    settings_.To.Name = "   ";
    ASSERT_GE(Apply("[LIST]\nNAME *\nTO 2:5020/7\n", "A.LST"), 0);
    EXPECT_EQ(settings_.To.Name, "SysOp");
    settings_.To.Name = "  Keeper ";
    ASSERT_GE(Apply("[LIST]\nNAME *\nTO 2:5020/7\n", "A.LST"), 0);
    EXPECT_EQ(settings_.To.Name, "Keeper");
}

TEST(DownloadTimeTest, Table) {
    const struct {
        int64_t bytes;
        int32_t speed;
        TDownloadTime expected;
    } cases[] = {
        {150000, 1400, {0, 1, 47}},
        {0, 1400, {0, 0, 0}},
        {150000, 0, {0, 0, 0}},  // unset speed: no division
        {150000, -28800, {0, 0, 0}},
        {2 * 3600 + 61, 1, {2, 1, 1}},
        {INT32_MAX, 1, {596523, 14, 7}},
        {1399, 1400, {0, 0, 0}},
        // Sizes of 2 GiB and more.
        {4294967296, 1000000, {1, 11, 34}},
        {int64_t{1} << 43, 1, {INT32_MAX, 50, 8}},  // the hours stop at 2^31 - 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.bytes) + " @ " + std::to_string(c.speed));
        EXPECT_EQ(DownloadTime(c.bytes, c.speed), c.expected);
    }
}

TEST(AttrNamesTest, NamesAndBits) {
    EXPECT_EQ(AttrBitOf("PVT"), 1u);
    EXPECT_EQ(AttrBitOf("f/a"), 1u << 4);
    EXPECT_EQ(AttrBitOf("???"), 1u << 10);
    EXPECT_EQ(AttrBitOf("Imm"), 1u << 17);
    EXPECT_EQ(AttrBitOf("a19"), 1u << 18);
    EXPECT_EQ(AttrBitOf("a18"), 0u);
    EXPECT_EQ(AttrBitOf(""), 0u);
    EXPECT_EQ(AttrName(31), "a32");
    EXPECT_EQ(AttrName(32), "");
}

}  // namespace
}  // namespace nivra
