/*
 * Builds the application menu and compares it with a literal table of titles, item texts and
 * commands, then builds it once more from a message file to show where the texts come from.
 * BuildAppMenu reads the message table that is loaded when it is called, so each test puts the
 * table in a known state first. That table is shared by the whole process, and the second test
 * resets it again so its replaced text cannot reach later tests.
 */
#include "app/AppMenu.h"

#include <gtest/gtest.h>

#include "config/Commands.h"
#include "config/Messages.h"
#include "support/TempDir.h"
#include "tui/core/Commands.h"

namespace nivra {
namespace {

TEST(AppMenuTest, TitlesItemsAndCommands) {
    InitMessages("");
    const TMenu menu = BuildAppMenu();
    struct Expect {
        const char* title;
        std::vector<std::pair<const char*, uint16_t>> items;  // "" = separator
    };
    // Order counts here, because submenus and items are compared by position. The tildes enclose
    // the hot letter and are part of the compared text, so moving a hot letter fails the test even
    // when the visible words stay the same.
    const Expect expected[] = {
        {":))",
         {{"~A~bout", cmAbout},
          {"Filelist ~i~nfo", cmFileInfo},
          {"~N~ode info", cmNodeInfo},
          {"", 0},
          {"~C~PS", cmSetCPS},
          {"~T~o:", cmSetTo},
          {"~F~rom:", cmSetFrom}}},
        {"~F~ile",
         {{"~O~pen", cmFileOpen},
          {"Change ~d~ir", cmChangeDir},
          {"~R~ead config", cmReadConfig},
          {"", 0},
          {"E~x~it", cmQuit}}},
        {"Fre~q~",
         {{"Freq ~l~ist", cmFreqList},
          {"~M~anual freq", cmFreqManual},
          {"", 0},
          {"~C~reate freqs", cmFreqCreate},
          {"~D~elete all", cmFreqDelete},
          {"", 0},
          {"~S~elect by mask", cmSelectMask},
          {"~U~nselect by mask", cmDeSelectMask},
          {"", 0},
          {"Re~q~uests", cmRequests}}},
        {"~A~rea",
         {{"Prev area", cmPrevArea},
          {"Next area", cmNextArea},
          {"~A~rea list", cmAreaList},
          {"", 0},
          {"~N~ext new file", cmNextNew},
          {"~P~revious new file", cmPrevNew},
          {"S~e~lect new files", cmSelectNew},
          {"New files of all ~b~oards", cmNewFiles}}},
        {"~S~earch",
         {{"~F~ind", cmFindText},
          {"Search ~a~gain", cmSearchAgain},
          {"Search ~b~ack", cmSearchBack},
          {"~G~o to line", cmGoToLine},
          {"", 0},
          {"F~i~lter", cmFilter},
          {"~C~lear filter", cmClearFilter},
          {"", 0},
          {"Search a~l~l lists", cmSearchAll}}},
        {"~W~indows",
         {{"~M~ove/resize", cmResize},
          {"~Z~oom", cmZoom},
          {"~N~ext", cmNext},
          {"~C~lose", cmClose},
          {"~T~ile", cmTile},
          {"C~a~scade", cmCascade}}},
        {"F1 ~H~elp", {{"Context ~h~elp", cmContextHelp}, {"~P~revious topic", cmPrevHelp}}},
    };
    // This has to be an ASSERT: the loop indexes expected[m] by the menu's own size, so a menu
    // with an extra title would otherwise read past the table.
    ASSERT_EQ(menu.items.size(), std::size(expected));
    for (std::size_t m = 0; m < menu.items.size(); ++m) {
        const TMenuItem& sub = menu.items[m];
        SCOPED_TRACE(sub.name);
        EXPECT_EQ(sub.name, expected[m].title);
        EXPECT_NE(sub.helpCtx, 0);
        // Stops the test on a length mismatch for the same reason, since items[i] below is bounded
        // only by the built submenu.
        ASSERT_EQ(sub.subMenu.size(), expected[m].items.size());
        for (std::size_t i = 0; i < sub.subMenu.size(); ++i) {
            const TMenuItem& item = sub.subMenu[i];
            EXPECT_EQ(item.name, expected[m].items[i].first);
            EXPECT_EQ(item.command, expected[m].items[i].second);
            EXPECT_EQ(item.keyCode, kbNoKey);  // keys come from the key tables
            EXPECT_TRUE(item.param.empty());
            // F1 on an item shows its menu's topic; separators have none.
            EXPECT_EQ(item.helpCtx, item.name.empty() ? 0 : sub.helpCtx);
        }
    }
}

TEST(AppMenuTest, TextsComeFromTheMessageTable) {
    test::TempDir dir;
    std::string lines(20, '\n');
    lines += "\"~O~ peredache\"\n";  // message 21
    ASSERT_TRUE(dir.Write("ru.msg", lines));
    InitMessages("");
    LoadMessages(dir.File("ru.msg"));
    // Item 0 of menu 0 is "~A~bout" in the built-in table. Only a menu built after LoadMessages
    // can show the file's text, hence the fresh BuildAppMenu call.
    EXPECT_EQ(BuildAppMenu().items[0].subMenu[0].name, "~O~ peredache");
    InitMessages("");
}

}  // namespace
}  // namespace nivra
