#include <gtest/gtest.h>

#include "filelist/MatchMask.h"

namespace nivra {
namespace {

TEST(MatchMaskTest, Table) {
    const struct {
        const char* name;
        const char* mask;
        bool matches;
    } cases[] = {
        // "*" then a run: the run may be followed by more of the name
        {"FILE.ZIP", "*.ZIP", true},
        {"FILE.ZIP.OLD", "*.ZIP", true},
        {"FILE.ARJ", "*.ZIP", false},
        // no wildcard: a prefix test
        {"FILE.ZIP", "FILE", true},
        {"FILEX.ARJ", "FILE", true},
        {"FIL", "FILE", false},
        {"", "A", false},
        // k question marks skip at most k characters
        {"FILE1.ZIP", "FILE?.ZIP", true},
        {"FILE.ZIP", "FILE?.ZIP", true},
        {"FILE12.ZIP", "FILE?.ZIP", false},
        // wildcards in a row add up: "??" skips at most two characters,
        // "*?" and "?*" are a star
        {"FILE1.ZIP", "FILE??.ZIP", true},
        {"FILE12.ZIP", "FILE??.ZIP", true},
        {"FILE123.ZIP", "FILE??.ZIP", false},
        {"AB.ARJ", "??.ARJ", true},
        {"ABC.ARJ", "??.ARJ", false},
        {"AB.ZIP", "*?.ZIP", true},
        {"LONGNAME.ZIP", "?*.ZIP", true},
        {"X.ZIP", "?.ZIP", true},
        {"XY.ZIP", "?.ZIP", false},
        // the first occurrence after "?" decides, also when a later one
        // would fit, and one that starts in reach may end beyond it
        {"AXXXAB", "?AB", false},
        {"XABAB", "?ABAB", true},
        {"XXAB", "??AB", true},
        {"XXXAB", "??AB", false},
        // runs found in order
        {"XAYB", "*A*B", true},
        {"XBYA", "*A*B", false},
        // a mask ending in wildcards accepts any rest
        {"FILE.ZIP", "*.???", true},
        {"FILE", "*.???", false},
        {"README", "*?", true},
        {"AB", "??*", true},
        // everything
        {"ANY.NAME", "", true},
        {"ANY.NAME", "*", true},
        {"", "*", true},
        {"", "", true},
        // case is compared as given
        {"file.zip", "*.ZIP", false},
        // code page 866 bytes are plain characters
        {"\x8F\xE0\xAE\xA3.ZIP", "\x8F*.ZIP", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " ~ " + c.mask);
        EXPECT_EQ(MatchMask(c.name, c.mask), c.matches);
    }
}

}  // namespace
}  // namespace nivra
