#include <gtest/gtest.h>

#include <string>

#include "filelist/AreaMatch.h"
#include "ftn/FtnAddress.h"

namespace nivra {
namespace {

struct MatchCase {
    const char* pattern;
    const char* line;
    bool matches;
    const char* name;     // expected name buffer, nullptr: not checked
    const char* address;  // expected FormatAddress, nullptr: not checked
};

TEST(AreaMatchLineTest, TemplateLanguage) {
    const MatchCase cases[] = {
        // a field cut at the line's end, then ~i
        {"Area: ~A##########~i", "Area: Fidonet", true, "Fidonet", nullptr},
        // the field's width (11), the column after it passed over, ~i ends
        {"Area: ~A##########~i", "Area: Fidonet Echo Files", true, "Fidonet Ech", nullptr},
        {"Area: ~A", "Area: Fidonet", true, "Fidonet", nullptr},
        {"Area: ~A", "Area: ", false, "", nullptr},
        {"~A:5|", "Hello!|", true, "Hello", nullptr},  // '!' is passed over
        {"~A:5|", "Hello|", false, "Hello", nullptr},  // '|' was passed over
        {"~A###", "abcdef", false, "abcd", nullptr},   // pattern used up, 'f' left
        {"~A:0", "whole line", true, "whole line", nullptr},
        {"~A:255", "whole line", true, "whole line", nullptr},
        {"~A:99999999999999999999", "whole line", true, "whole line", nullptr},
        // addresses
        {"Area ~Q", "Area    2:5020/52", true, nullptr, "2:5020/52"},
        {"Area ~Q:12 x", "Area 2:450/1.3 x", true, nullptr, "2:450/1.3"},
        {"Area ~Q", "Area nowhere", true, nullptr, "0:0/0"},
        {"Node ~q", "Node 2:450/10 and whatever follows", true, nullptr, "2:450/10"},
        {"Node ~q:20 garbage", "Node 1:2/3", true, nullptr, "1:2/3"},
        {"Node ~q## garbage", "Node 1:2/3", true, nullptr, "0:0/0"},  // "1:2" holds no address
        // single-character elements; case matters
        {"@@@", "abc", true, nullptr, nullptr},
        {"@@@", "ab", false, nullptr, nullptr},
        {"@@", "abc", false, nullptr, nullptr},
        {"###", "123", true, nullptr, nullptr},
        {"###", "12a", false, nullptr, nullptr},
        {"AREA", "Area", false, nullptr, nullptr},
        {"x~", "x~", true, nullptr, nullptr},  // a trailing ~ is itself
        // the other fields
        {"~w X", "   word X", true, nullptr, nullptr},
        {"~F ~S ~D", "ab cd ef", true, nullptr, nullptr},
        {"~F~F", "ab", false, nullptr, nullptr},                 // the first run used the line up
        {"~d:3 files", " 12345 files", true, nullptr, nullptr},  // digits beyond the width
        {"~d:2 files", "  12 files", false, nullptr, nullptr},   // spaces used the width up
        {"~s:4X", "  X", true, nullptr, nullptr},
        {"~Zb", "ab", true, nullptr, nullptr},  // another letter consumes one column
        {"Files ~C", "Files whatever", true, nullptr, nullptr},
        {"~C", "", false, nullptr, nullptr},
        // empty lines
        {"", "", true, nullptr, nullptr},
        {"", "x", false, nullptr, nullptr},
        {"x", "", false, nullptr, nullptr},
        {"~i", "", true, nullptr, nullptr},
        {"~i and more", "", true, nullptr, nullptr},
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " | " + c.line);
        TAreaCapture cap;
        cap.Clear();
        EXPECT_EQ(MatchLine(c.pattern, c.line, cap), c.matches);
        if (c.name != nullptr) {
            EXPECT_EQ(cap.name, c.name);
        }
        if (c.address != nullptr) {
            EXPECT_EQ(FormatAddress(cap.address), c.address);
        }
    }
}

TEST(AreaMatchLineTest, ShortAddressTakesZoneFromTheBuffer) {
    TAreaCapture cap;
    cap.shortForms = true;
    cap.Clear();
    ASSERT_TRUE(MatchLine("~q", "2:5020/1", cap));
    ASSERT_TRUE(MatchLine("~q", "Board (450/123)", cap));
    EXPECT_EQ(FormatAddress(cap.address), "2:450/123");
}

TEST(AreaMatchLineTest, NameBufferKeepsTheLastCapture) {
    TAreaCapture cap;
    cap.Clear();
    ASSERT_TRUE(MatchLine("Area: ~A", "Area: First", cap));
    ASSERT_TRUE(MatchLine("----", "----", cap));
    EXPECT_EQ(cap.name, "First");
    cap.ClearAddress();
    EXPECT_EQ(cap.name, "First");
}

}  // namespace
}  // namespace nivra
