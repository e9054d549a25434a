#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "filelist/CodePageGuess.h"
#include "support/CodePageLists.h"
#include "support/TestPaths.h"

namespace nivra {
namespace {

using cptest::GeneratedList;
using cptest::InPage;
using cptest::ListText;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What each real list is written in, read from its bytes: the boxes line up
// in 437 (850 lacks the mixed single/double corners they use), the Swedish
// letters are 437's, the one Cyrillic line is 866; lists of ASCII alone
// carry no evidence and get the fallback page.
TEST(CodePageGuess, RealCorpus) {
    NIVRA_SKIP_WITHOUT_SHARED();
    const std::string dir = test::SharedCorpusDir() + "/real/";
    const struct {
        const char* file;
        TCodePage page;
    } cases[] = {
        {"beehive-availist.txt", TCodePage::Cp866},  // ASCII
        {"bigdreams-170-609-listem.txt", TCodePage::Cp437},
        {"datastorm-bbsfiles.txt", TCodePage::Cp866},    // ASCII
        {"libertybell-handmade.txt", TCodePage::Cp866},  // ASCII
        {"nevernever-febbs-2-200-509.txt", TCodePage::Cp437},
        {"psychotronic-availist-cp437.txt", TCodePage::Cp437},
        {"superhackerdocs-files-bbs.txt", TCodePage::Cp866},
        {"znode62-690-718.txt", TCodePage::Cp866},  // ASCII
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string bytes = ReadAll(dir + c.file);
        ASSERT_FALSE(bytes.empty());
        EXPECT_STREQ(CodePageName(GuessCodePage(bytes)), CodePageName(c.page));
    }
}

TEST(CodePageGuess, GeneratedLists) {
    const struct {
        TCodePage page;
        ListText text;
        int lines;
        bool boxes;
    } cases[] = {
        // Russian in every Cyrillic page, long and short, with and without boxes.
        {TCodePage::Cp866, ListText::Russian, 400, true},
        {TCodePage::Cp866, ListText::Russian, 3, true},
        {TCodePage::Cp866, ListText::Russian, 1, false},
        {TCodePage::Cp1251, ListText::Russian, 400, false},
        {TCodePage::Cp1251, ListText::Russian, 3, false},
        {TCodePage::Cp1251, ListText::Russian, 1, false},
        {TCodePage::Koi8r, ListText::Russian, 400, true},
        {TCodePage::Koi8r, ListText::Russian, 3, true},
        {TCodePage::Koi8r, ListText::Russian, 1, false},
        {TCodePage::Utf8, ListText::Russian, 400, true},
        {TCodePage::Utf8, ListText::Russian, 1, false},
        // Western text.
        {TCodePage::Cp437, ListText::Swedish, 200, true},
        {TCodePage::Cp437, ListText::Swedish, 1, false},
        {TCodePage::Cp850, ListText::Portuguese, 200, false},
        {TCodePage::Utf8, ListText::Swedish, 5, true},
    };
    for (const auto& c : cases) {
        const std::string list = GeneratedList(c.page, c.text, c.lines, c.boxes);
        SCOPED_TRACE(std::string(CodePageName(c.page)) + " lines " + std::to_string(c.lines));
        EXPECT_STREQ(CodePageName(GuessCodePage(list)), CodePageName(c.page));
    }
}

// A list bigger than the windows: only the windows are read, each cut to
// whole lines, so a multi-byte character at a window's edge is no evidence
// against UTF-8.
TEST(CodePageGuess, LargeListsAreSampled) {
    EXPECT_EQ(GuessBytesRead(1000), 1000u);
    EXPECT_EQ(GuessBytesRead(100u << 20), kGuessWindowBytes * kGuessWindows);
    for (TCodePage page : {TCodePage::Utf8, TCodePage::Koi8r, TCodePage::Cp866}) {
        const std::string list = GeneratedList(page, ListText::Russian, 40000);
        ASSERT_GT(list.size(), kGuessWindowBytes * kGuessWindows);
        EXPECT_STREQ(CodePageName(GuessCodePage(list)), CodePageName(page));
    }
}

// Malformed bytes that come first are weighed against every valid
// character still to be read, up to the rule's edge (one malformed per
// eight valid), also where the valid ones are in later windows.
TEST(CodePageGuess, MalformedBytesFirstAreWeighedAgainstEveryCharacterAfter) {
    const auto repeat = [](std::string_view s, size_t n) {
        std::string out;
        while (n-- > 0) out += s;
        return out;
    };
    const auto twoLines = [&](size_t malformed, size_t valid) {
        return "BAD.ZIP 1 " + repeat("\xA0", malformed) + "\r\nGOOD.ZIP 1 " + repeat("Ж", valid) + "\r\n";
    };
    std::string windows;
    while (windows.size() < 80 * 1024) windows += "X.ZIP 1 \xA0 01-01-93 a description of this file\r\n";
    while (windows.size() < 400 * 1024) windows += "Y.ZIP 1 " + repeat("Ж", 20) + "\r\n";
    ASSERT_GT(windows.size(), kGuessWindowBytes * kGuessWindows);
    const struct {
        const char* what;
        std::string list;
        bool utf8;
    } cases[] = {
        {"eight valid per malformed", twoLines(100, 800), true},
        {"one valid fewer", twoLines(100, 799), false},
        {"first window malformed, the others valid", windows, true},
    };
    for (const auto& c : cases) EXPECT_EQ(GuessCodePage(c.list) == TCodePage::Utf8, c.utf8) << c.what;
}

TEST(CodePageGuess, BadAndMixedInput) {
    // The byte-order mark decides, even before ASCII text alone.
    EXPECT_EQ(GuessCodePage("\xEF\xBB\xBFPLAIN.ZIP 100 01-01-93 text\r\n"), TCodePage::Utf8);
    // A few malformed bytes in a UTF-8 list do not turn it into another page.
    std::string utf8 = GeneratedList(TCodePage::Utf8, ListText::Russian, 40);
    for (size_t at = 100; at < utf8.size(); at += 400) utf8[at] = '\xFF';
    EXPECT_EQ(GuessCodePage(utf8), TCodePage::Utf8);
    // The file ends inside a character.
    EXPECT_EQ(GuessCodePage(InPage(TCodePage::Utf8, "ИГРА.ZIP 1 Игра").substr(0, 20)), TCodePage::Utf8);
    // Pages mixed: one of them, and the same one every time.
    const std::string mixed = GeneratedList(TCodePage::Cp866, ListText::Russian, 50) +
                              GeneratedList(TCodePage::Cp1251, ListText::Russian, 50) +
                              GeneratedList(TCodePage::Koi8r, ListText::Russian, 50);
    const TCodePage first = GuessCodePage(mixed);
    EXPECT_TRUE(first == TCodePage::Cp866 || first == TCodePage::Cp1251 || first == TCodePage::Koi8r);
    EXPECT_EQ(GuessCodePage(mixed), first);
    // Nothing above 127: the fallback.
    EXPECT_EQ(GuessCodePage("A.ZIP 1 01-01-93 x\r\n", TCodePage::Cp437), TCodePage::Cp437);
    EXPECT_EQ(GuessCodePage(""), TCodePage::Cp866);
}

TEST(CodePageGuess, SettingWords) {
    const struct {
        const char* word;
        bool known;
        std::optional<TCodePage> page;
    } cases[] = {
        {"866", true, TCodePage::Cp866},      {"cp437", true, TCodePage::Cp437},
        {"850", true, TCodePage::Cp850},      {"1251", true, TCodePage::Cp1251},
        {"win1251", true, TCodePage::Cp1251}, {"KOI8-R", true, TCodePage::Koi8r},
        {"koi8r", true, TCodePage::Koi8r},    {"UTF-8", true, TCodePage::Utf8},
        {"utf8", true, TCodePage::Utf8},      {"Auto", true, std::nullopt},
        {"852", false, TCodePage::Cp437},     {"", false, TCodePage::Cp437},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        std::optional<TCodePage> page = TCodePage::Cp437;
        EXPECT_EQ(ParseCodePage(c.word, page), c.known);
        EXPECT_EQ(page, c.page);
    }
}

}  // namespace
}  // namespace nivra
