// The one line splitter behind the configuration, message and template
// readers.
#include "config/TextLines.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace nivra {
namespace {

// The sink copies each line, since a view need not outlive the call, and returns true to ask for
// the next one.
std::vector<std::string> Split(std::string_view text, std::size_t max) {
    std::vector<std::string> lines;
    ForEachTextLine(text, max, [&](std::string_view line) {
        lines.emplace_back(line);
        return true;
    });
    return lines;
}

// Same collection through the stream overload, so both overloads can be held to one table of
// cases.
std::vector<std::string> SplitStream(const std::string& text, std::size_t max) {
    std::istringstream in(text);
    std::vector<std::string> lines;
    ForEachTextLine(in, max, [&](std::string_view line) {
        lines.emplace_back(line);
        return true;
    });
    return lines;
}

TEST(TextLinesTest, LineEndsAndLimit) {
    // The limit is 5 for all cases. A line end closes a line and does not open another, so
    // "a\nb\n" gives two lines, not three.
    const struct {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\n\r\nb", {"a", "", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},  // LF then CR: two ends, not one
        {"\n", {""}},
        {"abcdefg\nxy", {"abcde", "xy"}},  // cut, the rest of the line dropped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Split(c.text, 5), c.lines);
        EXPECT_EQ(SplitStream(c.text, 5), c.lines);
    }
}

TEST(TextLinesTest, CrLfAcrossStreamBlocksIsOneEnd) {
    // The CR lands at offset 8190, 8191 or 8192, so with blocks of 8192 bytes the pair lies before
    // the boundary, across it, or after it. Taking the LF as a second end would give three lines.
    for (const std::size_t at : {8190u, 8191u, 8192u}) {
        SCOPED_TRACE(at);
        const std::string text = std::string(at, 'x') + "\r\nlast";
        const std::vector<std::string> lines = SplitStream(text, 10);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], std::string(10, 'x'));
        EXPECT_EQ(lines[1], "last");
    }
}

TEST(TextLinesTest, SinkStopsTheSplit) {
    int calls = 0;
    // Returns true for "a" and false for "b"; a count of 2 shows that "c" was never handed over.
    const auto firstTwo = [&](std::string_view) { return ++calls < 2; };
    ForEachTextLine("a\nb\nc\nd", 255, firstTwo);
    EXPECT_EQ(calls, 2);
    calls = 0;
    std::istringstream in("a\nb\nc\nd");
    ForEachTextLine(in, 255, firstTwo);
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace nivra
