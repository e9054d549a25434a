/*
 * Checks the path helpers as pure string functions, with tables of inputs and expected results:
 * splitting a name, turning backslashes into slashes, joining, and spotting wildcards. No file or
 * directory has to exist for these tests.
 */
#include "platform/Paths.h"

#include <gtest/gtest.h>

namespace nivra {
namespace {

TEST(PathsTest, PartsOfAName) {
    const struct {
        const char* path;
        const char* base;
        const char* dirPart;
        const char* dirName;
    } cases[] = {
        {"FILES.LST", "FILES.LST", "", "."},
        {"lists/FILES.LST", "FILES.LST", "lists/", "lists"},
        {"/cdrom/lists/FILES.LST", "FILES.LST", "/cdrom/lists/", "/cdrom/lists"},
        {"/FILES.LST", "FILES.LST", "/", "/"},
        {"lists/", "", "lists/", "lists"},
        {"", "", "", "."},
        {"a\\b.txt", "a\\b.txt", "", "."},  // a backslash is part of the name until SlashPath
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(BaseName(c.path), c.base);
        EXPECT_EQ(DirPart(c.path), c.dirPart);
        EXPECT_EQ(DirName(c.path), c.dirName);
        // Directory part and base name must add up to the input again, which is why DirPart keeps
        // the slash that DirName drops: "lists/" + "FILES.LST" gives "lists/FILES.LST".
        EXPECT_EQ(DirPart(c.path) + BaseName(c.path), c.path);
    }
}

TEST(PathsTest, SlashesAndJoins) {
    EXPECT_EQ(SlashPath("C:\\NIVRA\\NIVRA.CFG"), "C:/NIVRA/NIVRA.CFG");
    EXPECT_EQ(BaseName(SlashPath("D:\\LISTS\\FILES.LST")), "FILES.LST");
    const struct {
        const char* dir;
        const char* name;
        const char* joined;
    } cases[] = {
        {"/etc", "nivra", "/etc/nivra"},
        {"/etc/", "nivra", "/etc/nivra"},
        {"/", "x", "/x"},
        {"", "x", "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.dir) + "+" + c.name);
        // Exactly one slash ends up between the parts: "/etc" and "/etc/" both give "/etc/nivra",
        // while an empty directory adds none, so "x" stays relative.
        EXPECT_EQ(JoinPath(c.dir, c.name), c.joined);
    }
}

TEST(PathOpsWildcards, HasWildcards) {
    EXPECT_TRUE(HasWildcards("*.ZIP"));
    EXPECT_TRUE(HasWildcards("FILE?.TXT"));
    EXPECT_TRUE(HasWildcards("*"));
    EXPECT_FALSE(HasWildcards("FILE.TXT"));
    EXPECT_FALSE(HasWildcards(""));
    // Only * and ? count; a bracket set is an ordinary part of the name.
    EXPECT_FALSE(HasWildcards("[a-z].txt"));
}

}  // namespace
}  // namespace nivra
