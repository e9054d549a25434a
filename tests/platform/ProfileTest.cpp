/*
 * Checks that limits and key names follow the build profile in force.
 */
#include <gtest/gtest.h>

#include "platform/Profile.h"

using nivra::BuildKind;

TEST(BuildProfile, LimitsDifferBetweenBuilds) {
    {
        // Lives only to the closing brace, so the DOS profile has ended before the OS/2 one
        // begins.
        nivra::ScopedBuildProfile dos(BuildKind::Dos);
        EXPECT_TRUE(nivra::IsDosBuild());
        EXPECT_EQ(nivra::Profile().maxSections, 64);
        EXPECT_EQ(nivra::Profile().messageCount, 63);
        EXPECT_STREQ(nivra::Profile().archiverSection, "DOSARCHIVER");
    }
    nivra::ScopedBuildProfile os2(BuildKind::Os2);
    EXPECT_TRUE(nivra::IsOs2Build());
    EXPECT_EQ(nivra::Profile().maxSections, 128);
    EXPECT_EQ(nivra::Profile().messageCount, 62);
    EXPECT_STREQ(nivra::Profile().shellKey, "OS2SHELL");
}
