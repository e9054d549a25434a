#include "platform/FileNameText.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace nivra {
namespace {

namespace fs = std::filesystem;

// "Список" and "Папка" in UTF-8 and in code page 866; "café" in UTF-8.
const std::string kListUtf8 = "\xD0\xA1\xD0\xBF\xD0\xB8\xD1\x81\xD0\xBE\xD0\xBA";
const std::string kList866 = "\x91\xAF\xA8\xE1\xAE\xAA";
const std::string kDirUtf8 = "\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0";
const std::string kDir866 = "\x8F\xA0\xAF\xAA\xA0";
const std::string kCafe = "caf\xC3\xA9";

TEST(FileNameTextTest, ShownNamesConvertWhatDecodes) {
    const struct {
        std::string real;
        std::string shown;
    } cases[] = {
        {"/lists/FILES.TXT", "/lists/FILES.TXT"},
        {kListUtf8 + ".txt", kList866 + ".txt"},
        {"/home/" + kDirUtf8 + "/" + kListUtf8 + ".txt", "/home/" + kDir866 + "/" + kList866 + ".txt"},
        // Not UTF-8 (a name written in cp866), or characters cp866 lacks:
        // the bytes as they are, component by component.
        {kList866 + ".txt", kList866 + ".txt"},
        {kCafe + "/" + kListUtf8, kCafe + "/" + kList866},
        {"//a//", "//a//"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.real);
        EXPECT_EQ(ShownFileName(c.real), c.shown);
    }
}

// Cells for the views that show characters cp866 lacks, made from real
// names, and back to the shown form the dialogs work in.
TEST(FileNameTextTest, CellsOfRealNamesLeadBackToTheirShownForm) {
    using Wide = std::vector<std::pair<int, char32_t>>;
    // "сок" in UTF-8; its cp866 bytes E1 AE AA happen to be UTF-8 too.
    const std::string sokUtf8 = "\xD1\x81\xD0\xBE\xD0\xBA", sok866 = "\xE1\xAE\xAA";
    const struct {
        std::string real;
        std::string cells;
        Wide wide;
    } cases[] = {
        {"/lists/FILES.TXT", "/lists/FILES.TXT", {}},
        {"/l/" + kCafe, "/l/cafe", {{6, U'\u00e9'}}},
        {kCafe + "/" + kListUtf8 + "/\u00c5\u00c4\u00d6.lst",
         "cafe/" + kList866 + "/AAO.lst",
         {{3, U'\u00e9'}, {12, U'\u00c5'}, {13, U'\u00c4'}, {14, U'\u00d6'}}},
        // Cyrillic is cp866 and no wide cell, whatever its bytes look like.
        {sokUtf8 + ".txt", sok866 + ".txt", {}},
        // Not UTF-8: its bytes.
        {kList866 + ".txt", kList866 + ".txt", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.real);
        TShownText shown;
        ShowFileName(c.real, shown);
        EXPECT_EQ(shown.cells, c.cells);
        EXPECT_EQ(shown.wide, c.wide);
        EXPECT_EQ(ShownFileNameOfCells(shown.cells, shown.wide), ShownFileName(c.real));
    }
}

// A path too long for its place keeps its end, the file name whole.
TEST(FileNameTextTest, LongPathsKeepTheirEndWithinTheWidth) {
    const struct {
        std::string shown;
        std::size_t width;
        std::string fitted;
    } cases[] = {
        {"/lists/FILES.TXT", 16, "/lists/FILES.TXT"},
        {"/home/point/lists/FILES.TXT", 20, ".../lists/FILES.TXT"},
        // Cut inside a component: the end starts at the next "/".
        {"/home/point/longdirectoryname/FILES.TXT", 24, ".../FILES.TXT"},
        // A name longer than the width: its last characters.
        {"/x/" + std::string(30, 'n') + ".TXT", 12, "...nnnnn.TXT"},
        {"ABCDEFGH", 2, "GH"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        const std::string fitted = PathFittingWidth(c.shown, c.width);
        EXPECT_EQ(fitted, c.fitted);
        EXPECT_LE(fitted.size(), c.width);
    }
}

class TypedNames : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("nivra-names-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / kDirUtf8);
        for (const std::string& name : {kDirUtf8 + "/" + kListUtf8 + ".txt", kList866 + ".lst", kCafe})
            std::ofstream(dir_ / name) << "x\n";
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string At(const std::string& name) const { return dir_.string() + "/" + name; }
    fs::path dir_;
};

TEST_F(TypedNames, RealNamesFoundForShownOrTypedOnes) {
    const struct {
        std::string shown;
        std::string real;
    } cases[] = {
        // Typed in Cyrillic: back to the UTF-8 names on disk.
        {At(kDir866 + "/" + kList866 + ".txt"), At(kDirUtf8 + "/" + kListUtf8 + ".txt")},
        // A name that is cp866 on disk is found as it stands.
        {At(kList866 + ".lst"), At(kList866 + ".lst")},
        // Real names pass unchanged, and so do shown forms kept as bytes.
        {At(kDirUtf8 + "/" + kListUtf8 + ".txt"), At(kDirUtf8 + "/" + kListUtf8 + ".txt")},
        {At(kCafe), At(kCafe)},
        // Missing: the UTF-8 form, for the error box and the look-up alike.
        {At(kList866 + ".new"), At(kListUtf8 + ".new")},
        {At(kDir866 + "/" + kDir866 + "/x"), At(kDirUtf8 + "/" + kDirUtf8 + "/x")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(RealFileName(c.shown), c.real);
        EXPECT_EQ(RealFileName(ShownFileName(c.real)), c.real);
    }
}

// Names some systems' tools write decomposed (a letter, then its combining
// mark): shown as one cell per composed letter, cp866 where it has the
// letter (й), and found on disk from what the screen shows or the
// keyboard types (composed).
TEST_F(TypedNames, DecomposedNamesShownComposedAndFoundByWhatIsTyped) {
    using Wide = std::vector<std::pair<int, char32_t>>;
    const std::string aaoNfd = "A\u030aA\u0308O\u0308.lst", malNfd = "Ma\u030al";
    const std::string moiNfd = "\u041c\u043e\u0438\u0306.txt";  // "Мой"
    fs::create_directories(dir_ / malNfd);
    for (const std::string& name : {aaoNfd, moiNfd, malNfd + "/" + aaoNfd})
        std::ofstream(dir_ / name) << "x\n";
    const struct {
        std::string name;   // under the directory, as stored
        std::string cells;  // after the directory's cells and "/"
        Wide wide;          // indexes in `cells`
    } cases[] = {
        {aaoNfd, "AAO.lst", {{0, U'\u00c5'}, {1, U'\u00c4'}, {2, U'\u00d6'}}},
        {moiNfd, "\x8C\xAE\xA9.txt", {}},
        {malNfd + "/" + aaoNfd,
         "Mal/AAO.lst",
         {{1, U'\u00e5'}, {4, U'\u00c5'}, {5, U'\u00c4'}, {6, U'\u00d6'}}},
    };
    TShownText top;
    ShowFileName(dir_.string(), top);
    ASSERT_TRUE(top.wide.empty());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cells);
        const std::string real = At(c.name);
        TShownText shown;
        ShowFileName(real, shown);
        EXPECT_EQ(shown.cells, top.cells + "/" + c.cells);
        Wide wide;
        for (const auto& [at, cp] : c.wide) wide.emplace_back(int(top.cells.size()) + 1 + at, cp);
        EXPECT_EQ(shown.wide, wide);
        // The cells shown (or the same letters typed) lead to the stored name.
        EXPECT_EQ(RealFileName(ShownFileNameOfCells(shown.cells, shown.wide)), real);
        EXPECT_EQ(RealFileName(ShownFileName(real)), real);
    }
}

}  // namespace
}  // namespace nivra
