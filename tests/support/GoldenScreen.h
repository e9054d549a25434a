#pragma once
// Golden-screen comparisons against the headless terminal. Expected rows are
// written in UTF-8 as they look on screen ("╔═ Title ═╗"); they are compared
// with the cells from (x, y) on, one row per string, and a failure prints
// every differing row with a caret under the first wrong cell.
//
//   EXPECT_TRUE(ScreenMatches(term, {"╔══╗", "║ok║", "╚══╝"}, 10, 5));
//   EXPECT_TRUE(AttrsMatch(term, 5, 10, {0x1F, 0x1F, 0x1E}));

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tui/term/HeadlessTerminal.h"

namespace nivra::test {

testing::AssertionResult ScreenMatches(const HeadlessTerminal& term,
                                       const std::vector<std::string>& expectedUtf8, int x = 0, int y = 0);

// The same, comparing what each cell shows: a character cp866 lacks where
// a view placed one, else the cell's cp866 character.
testing::AssertionResult ShownMatches(const HeadlessTerminal& term,
                                      const std::vector<std::string>& expectedUtf8, int x = 0, int y = 0);

// The attribute bytes of the cells from (x, y) on, one per entry.
testing::AssertionResult AttrsMatch(const HeadlessTerminal& term, int y, int x,
                                    const std::vector<uint8_t>& attrs);

// The whole screen, one UTF-8 row per line, framed for failure messages.
std::string ScreenDump(const HeadlessTerminal& term);

}  // namespace nivra::test
