// The file dialogs' wildcard test; apart from PathOpsTest, whose IsDirectory
// (process/PathOps.h) would be ambiguous beside the dialogs' own.

#include <gtest/gtest.h>

#include "tui/stddlg/FileNames.h"

namespace nivra {
namespace {

TEST(PathOpsWildcards, HasWildcards) {
    EXPECT_TRUE(HasWildcards("*.ZIP"));
    EXPECT_TRUE(HasWildcards("FILE?.TXT"));
    EXPECT_TRUE(HasWildcards("*"));
    EXPECT_FALSE(HasWildcards("FILE.TXT"));
    EXPECT_FALSE(HasWildcards(""));
    EXPECT_FALSE(HasWildcards("[a-z].txt"));
}

}  // namespace
}  // namespace nivra
