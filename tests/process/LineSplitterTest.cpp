// The OS/2 build's pipe capture cuts a child's output into lines at CR, LF
// and CR LF, however the output is split into reads.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "process/LineSplitter.h"

namespace nivra::processtest {
namespace {

std::vector<std::string> Split(const std::string& bytes, size_t piece) {
    std::vector<std::string> lines;
    TLineSplitter split([&](const std::string& line) { lines.push_back(line); });
    for (size_t at = 0; at < bytes.size(); at += piece) split.Feed(std::string_view(bytes).substr(at, piece));
    split.Finish();
    return lines;
}

TEST(LineSplitter, CutsAtEveryLineEndOnce) {
    using Lines = std::vector<std::string>;
    const std::string longLine(300, 'x');
    const struct {
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},           // CR LF: once each, no empty lines
        {"a\rb\r", {"a", "b"}},               // CR alone
        {"a\nb\n", {"a", "b"}},               // LF alone, as POSIX programs write
        {"a\r\n\r\nb\r\n", {"a", " ", "b"}},  // an empty line is one blank
        {"\n\n", {" ", " "}},
        {"a\r\rb", {"a", " ", "b"}},
        {"a\n\rb\r\n", {"a", " ", "b"}},  // LF CR is two ends
        {"last", {"last"}},               // unfinished at the end: kept
        {"a\r\nlast", {"a", "last"}},
        {"", {}},
        {longLine + "\r\nb\r\n", {longLine, "b"}},         // long lines are kept whole
        {"\t\x1b[1m\xd0\x96\r\n", {"\t\x1b[1m\xd0\x96"}},  // other bytes pass as they are
    };
    for (const auto& c : cases) {
        for (size_t piece : {size_t(1), size_t(2), size_t(80), size_t(4096)}) {
            SCOPED_TRACE(testing::PrintToString(c.bytes) + " in pieces of " + std::to_string(piece));
            EXPECT_EQ(Split(c.bytes, piece), c.lines);
        }
    }
}

}  // namespace
}  // namespace nivra::processtest
