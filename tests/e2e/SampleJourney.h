#pragma once
// Steps the journeys on the bundled sample list share: the program started
// on BBSFILES.TXT asks for the board's address, which is confirmed, and
// the list then stands at its first line.

#include <gtest/gtest.h>

#include <string>

#include "support/TmuxSession.h"

namespace nivra::test {

inline void ConfirmSampleBoard(TmuxSession& s) {
    ASSERT_TRUE(s.Started());
    ASSERT_TRUE(s.WaitForText("Set address To:")) << s.Screen();
    ASSERT_TRUE(s.WaitForText("To:   2:5020/9999")) << s.Screen();
    // The dialog may be drawn a moment before its modal run reads keys.
    const std::string title = "BBSFILES.TXT \u2550\u2550> 2:5020/9999";
    for (int i = 0; i < 5 && !s.WaitForText(title, 400); ++i)
        if (s.Screen().find("Set address To:") != std::string::npos) s.SendKeys({"Enter"});
    ASSERT_TRUE(s.WaitForText(title)) << s.Screen();
    ASSERT_TRUE(s.WaitForText("Line     1/39")) << s.Screen();
}

}  // namespace nivra::test
