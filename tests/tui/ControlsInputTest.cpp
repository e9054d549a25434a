// Input line editing: keys in, text / cursor / selection / scroll out.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlsFixture.h"
#include "tui/controls/InputLine.h"
#include "tui/stddlg/Dialog.h"
#include "tui/views/Desktop.h"

namespace nivra {
namespace {

using test::ControlsFixture;

// Checks how a TInputLine edits, draws and exchanges its text. MakeLine puts a fresh line in a
// dialog on the desktop, and keys go straight to that dialog, which routes them to the focused
// line without a modal loop. Results are read from the line itself, from the terminal's cells
// after a Flush, or from a data record. The two tables of cases destroy the dialog after each row,
// so neither text nor editing mode leaks into the next.
constexpr uint8_t kShift = kbLeftShift;

struct Key {
    uint16_t code;
    // The default lets the tables write an unshifted key as {kbEnd}.
    uint8_t shift = 0;
};

std::vector<Key> Chars(const std::string& s) {
    std::vector<Key> keys;
    // The cast keeps a character above 0x7F from being sign-extended into a different 16-bit key
    // code.
    for (char c : s) keys.push_back({static_cast<uint8_t>(c)});
    return keys;
}

// Keys followed by typed characters.
std::vector<Key> Seq(std::vector<Key> keys, const std::string& typed) {
    for (const Key& k : Chars(typed)) keys.push_back(k);
    return keys;
}

class InputLineTest : public ControlsFixture {
protected:
    // A dialog on the desktop whose only control is a line 12 cells wide
    // (10 of text), focused and holding `initial`.
    TInputLine* MakeLine(const std::string& initial, int maxLen) {
        auto d = std::make_unique<TDialog>(TRect(0, 0, 30, 6), "Edit");
        auto* line = d->Insert(std::make_unique<TInputLine>(TRect(2, 2, 14, 3), maxLen));
        line->SetText(initial);
        dialog = TProgram::deskTop->Insert(std::move(d));
        // Every test starts from a full selection with the cursor at the end: in the table below,
        // a single Left in "hello" goes from 5 to 4.
        line->SelectAll(true);
        return line;
    }
    // Not owned: the desktop holds the dialog, so after Destroy the pointer is stale until the
    // next MakeLine.
    TDialog* dialog = nullptr;
};

// Positions count the characters before the cursor. In "one two three" words start at 0, 4 and 8,
// so Ctrl+Left from the end at 13 gives 8, then 4.
TEST_F(InputLineTest, EditingKeys) {
    struct Case {
        const char* name;
        std::string initial;
        int maxLen;
        std::vector<Key> keys;
        std::string text;
        int cur;
        // Equal ends mean no selection, and both then stand at the cursor. With a selection the
        // cursor is at the end that moved: End and two Shift+Left in "hello" give cursor 3 and
        // selection 3 to 5.
        int selStart;
        int selEnd;
    };
    // clang-format off
    const Case cases[] = {
        // Focus selects everything, so the first key typed replaces it.
        {"typing replaces the selection", "hello", 20, Chars("xy"), "xy", 2, 2, 2},
        {"End keeps the text", "hello", 20, Seq({{kbEnd}}, "!"), "hello!", 6, 6, 6},
        {"insert in the middle", "hello", 20, Seq({{kbHome}, {kbRight}}, "E"), "hEello", 2, 2, 2},
        {"Del under the cursor", "hello", 20, {{kbHome}, {kbRight}, {kbDel}}, "hllo", 1, 1, 1},
        {"Backspace before the cursor", "hello", 20, {{kbEnd}, {kbBack}, {kbBack}}, "hel", 3, 3, 3},
        {"Backspace at the start does nothing", "hi", 20, {{kbHome}, {kbBack}}, "hi", 0, 0, 0},
        {"Del of a selection", "hello", 20, {{kbDel}}, "", 0, 0, 0},
        {"maximum length", "", 5, Chars("abcdefg"), "abcde", 5, 5, 5},
        {"maximum length when full", "abcde", 5, Seq({{kbHome}}, "X"), "abcde", 0, 0, 0},
        {"overwrite replaces", "hello", 20, Seq({{kbIns}, {kbHome}}, "XY"), "XYllo", 2, 2, 2},
        {"overwrite appends at the end", "ab", 20, Seq({{kbIns}, {kbEnd}}, "cd"), "abcd", 4, 4, 4},
        {"Shift+Left selects", "hello", 20, {{kbEnd}, {kbLeft, kShift}, {kbLeft, kShift}}, "hello", 3, 3, 5},
        {"typing over a Shift selection", "hello", 20,
            Seq({{kbEnd}, {kbLeft, kShift}, {kbLeft, kShift}}, "Z"), "helZ", 4, 4, 4},
        {"Shift+Home selects to the start", "hello", 20, {{kbEnd}, {kbLeft}, {kbHome, kShift}}, "hello", 0, 0, 4},
        {"plain arrow drops the selection", "hello", 20, {{kbLeft}}, "hello", 4, 4, 4},
        {"Ctrl+Left by words", "one two three", 20, {{kbEnd}, {kbCtrlLeft}}, "one two three", 8, 8, 8},
        {"Ctrl+Left twice", "one two three", 20, {{kbEnd}, {kbCtrlLeft}, {kbCtrlLeft}}, "one two three", 4, 4, 4},
        {"Ctrl+Right to the next word", "one two three", 20, {{kbHome}, {kbCtrlRight}}, "one two three", 4, 4, 4},
        {"Ctrl+Shift+Right selects a word", "one two", 20, {{kbHome}, {kbCtrlRight, kShift}}, "one two", 4, 0, 4},
        {"Ctrl+Y clears", "hello", 20, {{kbEnd}, {kbCtrlY}}, "", 0, 0, 0},
        {"Ctrl+End deletes to the end", "hello", 20, {{kbHome}, {kbRight}, {kbCtrlEnd}}, "h", 1, 1, 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TInputLine* line = MakeLine(c.initial, c.maxLen);
        // Sent to the dialog rather than the line, so the routing to the focused control is
        // exercised too.
        for (const Key& k : c.keys) test::SendKey(*dialog, k.code, k.shift);
        EXPECT_EQ(line->Text(), c.text);
        EXPECT_EQ(line->CurPos(), c.cur);
        EXPECT_EQ(line->SelStart(), c.selStart);
        EXPECT_EQ(line->SelEnd(), c.selEnd);
        // Overwrite mode belongs to the line; the Ins cases would otherwise switch it for the rows
        // after them.
        TProgram::deskTop->Destroy(dialog);
    }
}

TEST_F(InputLineTest, InsTogglesBlockCursorAndKeysAreConsumed) {
    TInputLine* line = MakeLine("abc", 10);
    EXPECT_FALSE(line->Overwrite());
    TEvent e = TEvent::Key(kbIns);
    dialog->HandleEvent(e);
    // evNothing is the mark of a consumed event; an event left as evKeyDown is still open to other
    // handlers.
    EXPECT_EQ(e.what, evNothing);
    EXPECT_TRUE(line->Overwrite());
    EXPECT_TRUE(line->GetState(sfCursorIns));
    // Keys the line has no use for pass on to the dialog's owner.
    TEvent f = TEvent::Key(kbF7);
    dialog->HandleEvent(f);
    EXPECT_EQ(f.what, evKeyDown);
}

TEST_F(InputLineTest, ScrollsSidewaysAndShowsArrows) {
    const std::string text = "0123456789abcdefghij";  // 20 characters, 10 visible
    TInputLine* line = MakeLine(text, 40);
    test::SendKey(*dialog, kbEnd);
    // The cursor stands at 20, after the last character, and 10 characters fit, so the first one
    // shown is 20 - 10 = 10, the 'a'.
    EXPECT_EQ(line->FirstPos(), 10);
    program->Flush();
    const TPoint at = line->MakeGlobal({0, 0});
    // Column 0 holds the left arrow, columns 1 to 10 the text, and column 11 is blank as nothing
    // is hidden on the right. The arrow is a string of its own because \x11 would swallow the hex
    // digits "abcdef".
    EXPECT_EQ(term->Text(at.x, at.y, 12), std::string("\x11") + "abcdefghij ");
    // Cursor 20 less the 10 scrolled off, plus the arrow column, is column 11.
    EXPECT_EQ(term->CursorX(), at.x + 11);
    test::SendKey(*dialog, kbHome);
    EXPECT_EQ(line->FirstPos(), 0);
    program->Flush();
    // Back at the start the arrows change sides: ten characters are hidden on the right and none
    // on the left.
    EXPECT_EQ(term->Text(at.x, at.y, 12), std::string(" 0123456789\x10"));
    EXPECT_EQ(term->CursorX(), at.x + 1);
}

TEST_F(InputLineTest, DataIsTheTextAndLeavingShowsTheStart) {
    TInputLine* line = MakeLine("", 8);
    TDataRecord rec{std::string("a very long text")};
    size_t pos = 0;
    line->SetData(rec, pos);
    // The line takes one entry and moves pos past it, which is how several controls can share one
    // record.
    EXPECT_EQ(pos, 1u);
    // Cut to the maximum length of 8, spaces included.
    EXPECT_EQ(line->Text(), "a very l");
    TDataRecord out;
    line->GetData(out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(std::any_cast<std::string>(out[0]), "a very l");
    // Losing the focus puts the cursor and the selection end back at 0.
    line->SetState(sfFocused, false);
    EXPECT_EQ(line->CurPos(), 0);
    EXPECT_EQ(line->SelEnd(), 0);
}

// Keys as the decoder gives them: {0, 0, character} for one cp866 lacks.
struct WideKey {
    uint16_t code;
    char32_t wide = 0;
};

void SendWide(TView& v, const WideKey& k) {
    TEvent e = TEvent::Key(k.code);
    // Set by hand because the event is built from a key code alone.
    e.keyDown.wide = k.wide;
    v.HandleEvent(e);
}

// A line that takes characters cp866 lacks keeps each beside its ASCII
// stand-in through every edit, shows it, and hands both on as its data.
TEST_F(InputLineTest, WideCharactersFollowTheirCells) {
    using W = std::vector<std::pair<int, char32_t>>;
    constexpr char32_t a = U'\u00e5', o = U'\u00f6';
    const struct {
        const char* name;
        std::vector<WideKey> keys;
        std::string text;
        W wide;
    } cases[] = {
        {"typed among cp866 letters", {{'m'}, {0, a}, {'l'}, {0, o}}, "malo", {{1, a}, {3, o}}},
        {"moves with an insert before it", {{0, a}, {'x'}, {kbHome}, {'y'}}, "yax", {{1, a}}},
        {"gone with Backspace", {{'m'}, {0, a}, {0, o}, {kbBack}}, "ma", {{1, a}}},
        {"gone with Del", {{0, a}, {0, o}, {kbHome}, {kbDel}}, "o", {{0, o}}},
        {"overwrite replaces a plain cell", {{'a'}, {'b'}, {kbIns}, {kbHome}, {0, o}}, "ob", {{0, o}}},
        {"a plain key replaces a wide cell", {{0, a}, {'b'}, {kbIns}, {kbHome}, {'c'}}, "cb", {}},
        {"maximum length", {{'a'}, {'b'}, {'c'}, {'d'}, {'e'}, {0, a}}, "abcde", {}},
        {"Ctrl+Y clears them", {{0, a}, {kbCtrlY}, {'z'}}, "z", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TInputLine* line = MakeLine("", 5);
        // Wide characters are accepted only after this call, so it has to come before the keys.
        line->TakeWide(true);
        for (const WideKey& k : c.keys) SendWide(*dialog, k);
        EXPECT_EQ(line->Text(), c.text);
        EXPECT_EQ(line->Wide(), c.wide);
        TProgram::deskTop->Destroy(dialog);
    }
}

TEST_F(InputLineTest, WideCharactersShowAndTravelAsData) {
    TInputLine* line = MakeLine("", 20);
    line->TakeWide(true);
    for (const WideKey& k : std::vector<WideKey>{{'m'}, {0, U'\u00e5'}, {'l'}, {'s'}}) SendWide(*dialog, k);
    program->Flush();
    // Column 1 is the first text cell, after the arrow column, so 'm' is at at.x and the wide
    // character one further on.
    const TPoint at = line->MakeGlobal({1, 0});
    EXPECT_EQ(term->Cell(at.x + 1, at.y).wide, U'\u00e5');
    EXPECT_EQ(term->Cell(at.x + 1, at.y).ch, 'a');
    TDataRecord out;
    line->GetData(out);
    ASSERT_EQ(out.size(), 1u);
    // Text with wide characters travels as TShownText, not std::string. The pointer form of
    // any_cast gives null for another type, so the test fails cleanly instead of throwing.
    const auto* shown = std::any_cast<TShownText>(&out[0]);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->cells, "mals");
    EXPECT_EQ(shown->wide, (std::vector<std::pair<int, char32_t>>{{1, U'\u00e5'}}));
    // Back in, as the search dialog's record gives it.
    size_t pos = 0;
    // SetData takes the TShownText form too and restores the pairs along with the cells.
    line->SetData(out, pos);
    EXPECT_EQ(line->Text(), "mals");
    EXPECT_EQ(line->Wide().size(), 1u);
}

// A line that does not take them passes such a key on untouched.
TEST_F(InputLineTest, OtherLinesPassWideCharactersOn) {
    TInputLine* line = MakeLine("ab", 20);
    TEvent e = TEvent::Key(kbNoKey);
    e.keyDown.wide = U'\u00e5';
    dialog->HandleEvent(e);
    EXPECT_EQ(e.what, evKeyDown);
    EXPECT_EQ(line->Text(), "ab");
    TDataRecord out;
    line->GetData(out);
    // Without TakeWide the record entry stays a plain std::string.
    EXPECT_NE(std::any_cast<std::string>(&out[0]), nullptr);
}

}  // namespace
}  // namespace nivra
