// FormatStr: the directives message texts use, and what happens when the
// arguments do not fit the format.

#include <gtest/gtest.h>

#include "tui/core/FormatStr.h"

namespace nivra {
namespace {

TEST(FormatStrTest, Directives) {
    struct Case {
        const char* format;
        std::vector<TFormatArg> args;
        const char* want;
    };
    const Case cases[] = {
        // plain directives
        {"Line %d of %d", {int64_t(5), int64_t(100000)}, "Line 5 of 100000"},
        {"File %s", {std::string("BBS.ZIP")}, "File BBS.ZIP"},
        // width, alignment and zero fill
        {"[%5d]", {int64_t(42)}, "[   42]"},
        {"[%-5d]", {int64_t(42)}, "[42   ]"},
        {"%02d:%02d", {int64_t(7), int64_t(5)}, "07:05"},
        {"[%02d]", {int64_t(-3)}, "[-3]"},
        {"[%04d]", {int64_t(-3)}, "[-003]"},
        {"[%5s]", {std::string("ab")}, "[   ab]"},
        {"[%-5s]", {std::string("ab")}, "[ab   ]"},
        {"[%2d]", {int64_t(12345)}, "[12345]"},  // never truncated
        // percent signs and unknown directives stay as written
        {"100%%", {}, "100%"},
        {"%x %d", {int64_t(1)}, "%x 1"},
        {"ends in %", {}, "ends in %"},
        // missing and mismatched arguments
        {"%s and %s", {std::string("one")}, "one and "},
        {"%d", {std::string("text")}, "text"},
        {"%s", {int64_t(-12)}, "-12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(FormatStr(c.format, c.args), c.want);
    }
}

}  // namespace
}  // namespace nivra
