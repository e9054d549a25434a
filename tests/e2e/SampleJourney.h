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
    s.SendKeys({"Enter"});
    ASSERT_TRUE(s.WaitForText("BBSFILES.TXT \u2550\u2550> 2:5020/9999")) << s.Screen();
    ASSERT_TRUE(s.WaitForText("Line     1/39")) << s.Screen();
}

}  // namespace nivra::test
