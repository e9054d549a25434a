// The one-number dialogs ("Set average CPS", "Go to line") and their input
// line: every int32_t value goes in and out, bad text keeps the dialog open.

#include <gtest/gtest.h>

#include <climits>

#include "DialogsHarness.h"
#include "viewer/NumInputLine.h"
#include "viewer/ViewerSettings.h"

namespace nivra {
namespace {

// Checks the number input line alone, then inside the one-number dialog. ParseInteger accepts or
// refuses text, SetData and GetData carry the value in a record as int32_t, and RunNumberDialog
// changes the caller's variable only when the dialog is accepted. Keys are queued before the
// dialog call, which uses them up while it blocks.
bool RunCps(int32_t& value) { return RunNumberDialog("Set average CPS", "~C~PS", TRect(4, 2, 9, 3), value); }

TEST(NumInputLineTest, ParseInteger) {
    const struct {
        const char* text;
        bool ok;
        int32_t value;
    } cases[] = {
        {"33600", true, 33600},
        {"32768", true, 32768},  // beyond the classic 16-bit line
        {"2147483647", true, INT32_MAX},
        {"-2147483648", true, INT32_MIN},
        {"+12", true, 12},
        {"  42 ", true, 42},
        {"-0", true, 0},
        {"2147483648", false, 0},  // does not fit
        {"", false, 0},
        {"-", false, 0},
        {"+-5", false, 0},
        {"12a", false, 0},
        {"1 2", false, 0},
        {"0x10", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A value no case expects, so a parse that reports success without storing a result fails
        // the comparison.
        int32_t v = -77;
        EXPECT_EQ(TNumInputLine::ParseInteger(c.text, v), c.ok);
        if (c.ok) {
            EXPECT_EQ(v, c.value);
        }
    }
}

TEST(NumInputLineTest, DataIsAnInt32AndBadTextReadsAsZero) {
    TNumInputLine line(TRect(0, 0, 24, 1), 11, niInteger);
    size_t pos = 0;
    line.SetData(TDataRecord{int32_t{INT32_MIN}}, pos);
    EXPECT_EQ(line.Text(), "-2147483648");
    TDataRecord rec;
    line.GetData(rec);
    // any_cast throws unless the record holds exactly int32_t, so this checks the stored type as
    // well as the value.
    EXPECT_EQ(std::any_cast<int32_t>(rec.at(0)), INT32_MIN);
    line.SetText("fast");
    // Cleared so that element 0 comes from the next GetData and not from the one before.
    rec.clear();
    line.GetData(rec);
    EXPECT_EQ(std::any_cast<int32_t>(rec.at(0)), 0);
}

TEST(NumberDialogTest, TypedValuesAboveTheOld16BitLimit) {
    for (const char* text : {"33600", "100000", "2147483647", "-5"}) {
        SCOPED_TRACE(text);
        test::DialogHarness h;
        int32_t cps = 1400;
        // No clearing key is sent: the typed text must replace the 1400 shown. If it were
        // appended, 33600 would come back as 140033600.
        h.Type(text);
        h.Key(kbEnter);
        ASSERT_TRUE(RunCps(cps));
        EXPECT_EQ(std::to_string(cps), text);
    }
}

TEST(NumberDialogTest, ShowsTheValueAndCancelKeepsIt) {
    test::DialogHarness h;
    int32_t cps = 40000;
    h.AtIdle([&] {
        EXPECT_TRUE(h.Term().Contains("Set average CPS"));
        EXPECT_TRUE(h.Term().Contains("40000"));
        h.Type("12");
        h.Key(kbEsc);
    });
    EXPECT_FALSE(RunCps(cps));
    EXPECT_EQ(cps, 40000);
}

TEST(NumberDialogTest, InvalidValueIsRefusedAndTheDialogStaysOpen) {
    test::DialogHarness h;
    int32_t line = 5;
    // Well past INT32_MAX (2147483647), so Enter brings up the error box instead of closing the
    // dialog.
    h.Type("99999999999");
    h.Key(kbEnter);
    h.AtIdle([&] {
        EXPECT_TRUE(h.Term().Contains("Invalid value entered"));
        h.Key(kbEnter);  // closes the message box only
    });
    h.AtIdle([&] {
        EXPECT_FALSE(h.Term().Contains("Invalid value entered"));
        EXPECT_TRUE(h.Term().Contains("Go to line"));
        // Enough backspaces to remove the eleven 9s typed before, so that 40000 stands alone in
        // the line.
        for (int i = 0; i < 11; ++i) h.Key(kbBack);
        h.Type("40000");
        h.Key(kbEnter);
    });
    ASSERT_TRUE(RunNumberDialog("Go to line", "~L~ine #", TRect(2, 2, 9, 3), line));
    EXPECT_EQ(line, 40000);
}

}  // namespace
}  // namespace nivra
