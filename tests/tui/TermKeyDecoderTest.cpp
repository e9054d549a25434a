// The key decoder against byte sequences that real terminals send.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tui/core/Keys.h"
#include "tui/term/KeyDecoder.h"

namespace nivra {
namespace {

// Runs byte strings through KeyDecoder and checks the TermInput events it appends. The table tests
// go through DecodeAll, which feeds one string to a new decoder and then signals a time-out, so an
// unfinished prefix is settled too. Tests about split input, silence or noise call Feed, Timeout
// and Pending themselves, because there the moment at which an event appears matters. Key codes
// hold a scan code in the high byte and a character in the low byte, with the modifiers kept apart
// in shiftState.
constexpr uint8_t kShift = kbLeftShift;
constexpr uint8_t kCtrl = kbCtrlShift;
constexpr uint8_t kAlt = kbAltShift;

// A new decoder for each call keeps a leftover prefix of one case out of the next. Timeout has to
// come after Feed: it is what turns a lone Esc, or Esc [ with nothing behind it, into a key.
// Events from both calls land in the same vector, in order.
std::vector<TermInput> DecodeAll(const std::string& bytes) {
    KeyDecoder d;
    std::vector<TermInput> out;
    d.Feed(bytes, out);
    d.Timeout(out);
    return out;
}

// Compares field by field, so a field not listed here does not affect the result.
bool Same(const TermInput& a, const TermInput& b) {
    return a.kind == b.kind && a.keyCode == b.keyCode && a.shiftState == b.shiftState &&
           a.mouseAction == b.mouseAction && a.x == b.x && a.y == b.y && a.buttons == b.buttons;
}

struct KeyCase {
    const char* what;
    // Made from a plain literal, so a NUL byte inside it would end the string early.
    std::string bytes;
    uint16_t code;
    // The exact modifier mask, not a minimum: an extra bit fails the case.
    uint8_t shift;
};

// Each case must give exactly one key event. The size check is an ASSERT because out[0] is read
// right after it; when it fails, the function returns and the rest of the table is not run.
void ExpectKeys(const std::vector<KeyCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto out = DecodeAll(c.bytes);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].kind, TermInput::Kind::Key);
        EXPECT_EQ(out[0].keyCode, c.code) << std::hex << out[0].keyCode;
        EXPECT_EQ(out[0].shiftState, c.shift);
    }
}

// The xterm modifier parameter is 1 plus a bit sum: Shift 1, Alt 2, Ctrl 4. So ;6 is 1 + 1 + 4,
// Ctrl with Shift: the key code is the Ctrl one, while shiftState keeps both bits. In rxvt the
// final byte carries the modifier instead: $ is Shift, ^ is Ctrl and @ is both. Its 25~ has no
// modifier at all, so Shift has to come from the number itself.
TEST(KeyDecoderTest, FunctionKeysInEveryDialect) {
    ExpectKeys({
        // xterm: SS3 for F1-F4, CSI n~ above, ;N modifiers.
        {"xterm F1", "\x1bOP", kbF1, 0},
        {"xterm F4", "\x1bOS", kbF4, 0},
        {"xterm F5", "\x1b[15~", kbF5, 0},
        {"xterm F10", "\x1b[21~", kbF10, 0},
        {"xterm F11", "\x1b[23~", kbF11, 0},
        {"xterm F12", "\x1b[24~", kbF12, 0},
        {"xterm Shift+F1", "\x1b[1;2P", kbShiftF1, kShift},
        {"xterm Ctrl+F3", "\x1b[1;5R", kbCtrlF3, kCtrl},
        {"xterm Alt+F1", "\x1b[1;3P", kbAltF1, kAlt},
        {"xterm Shift+F7", "\x1b[18;2~", kbShiftF7, kShift},
        {"xterm Ctrl+F5", "\x1b[15;5~", kbCtrlF5, kCtrl},
        {"xterm Alt+F3", "\x1b[13;3~", kbAltF3, kAlt},
        {"xterm Alt+F7", "\x1b[18;3~", kbAltF7, kAlt},
        {"xterm Shift+F10", "\x1b[21;2~", kbShiftF10, kShift},
        {"xterm Shift+F12", "\x1b[24;2~", kbShiftF12, kShift},
        {"xterm Ctrl+F11", "\x1b[23;5~", kbCtrlF11, kCtrl},
        {"xterm Alt+F12", "\x1b[24;3~", kbAltF12, kAlt},
        {"xterm Ctrl+Shift+F2 (Ctrl wins)", "\x1b[1;6Q", kbCtrlF2, kCtrl | kShift},
        {"old xterm/konsole Shift+F1", "\x1bO2P", kbShiftF1, kShift},
        // rxvt: CSI 11~..14~, $ ^ @ finals, Shift+F3.. as F13..
        {"rxvt F1", "\x1b[11~", kbF1, 0},
        {"rxvt F4", "\x1b[14~", kbF4, 0},
        {"rxvt Ctrl+F1", "\x1b[11^", kbCtrlF1, kCtrl},
        {"rxvt Shift+F11", "\x1b[23$", kbShiftF11, kShift},
        {"rxvt Ctrl+Shift+F2", "\x1b[12@", kbCtrlF2, kCtrl | kShift},
        {"rxvt Shift+F3", "\x1b[25~", kbShiftF3, kShift},
        {"rxvt Shift+F7", "\x1b[31~", kbShiftF7, kShift},
        {"rxvt Shift+F10", "\x1b[34~", kbShiftF10, kShift},
        {"rxvt Alt+F3 (Esc prefix)", "\x1b\x1b[13~", kbAltF3, kAlt},
        // Linux console.
        {"linux F1", "\x1b[[A", kbF1, 0},
        {"linux F5", "\x1b[[E", kbF5, 0},
    });
}

// Shift does not always change the code: Shift+Up stays kbUp and differs in shiftState alone,
// while Shift+Ins and Shift+Del have codes of their own. In ;9 the modifier value is 9 - 1 = 8,
// the Meta bit, which is taken as Alt. rxvt marks Shift on arrows with a lower-case final after
// Esc [ and Ctrl with one after Esc O. The keypad 7 gives 0x4737: scan code 0x47 and the character
// 7, so it differs from Home.
TEST(KeyDecoderTest, CursorAndEditingKeys) {
    ExpectKeys({
        {"Up normal mode", "\x1b[A", kbUp, 0},
        {"Up application mode", "\x1bOA", kbUp, 0},
        {"Left", "\x1b[D", kbLeft, 0},
        {"xterm Home", "\x1b[H", kbHome, 0},
        {"xterm End", "\x1bOF", kbEnd, 0},
        {"keypad centre", "\x1b[E", kbCenter, 0},
        {"tmux/screen/linux Home", "\x1b[1~", kbHome, 0},
        {"tmux/screen/linux End", "\x1b[4~", kbEnd, 0},
        {"rxvt Home", "\x1b[7~", kbHome, 0},
        {"rxvt End", "\x1b[8~", kbEnd, 0},
        {"Ins", "\x1b[2~", kbIns, 0},
        {"Del", "\x1b[3~", kbDel, 0},
        {"PgUp", "\x1b[5~", kbPgUp, 0},
        {"PgDn", "\x1b[6~", kbPgDn, 0},
        {"xterm Shift+Up", "\x1b[1;2A", kbUp, kShift},
        {"xterm Ctrl+Left", "\x1b[1;5D", kbCtrlLeft, kCtrl},
        {"xterm Ctrl+Right", "\x1b[1;5C", kbCtrlRight, kCtrl},
        {"xterm Ctrl+Up", "\x1b[1;5A", kbCtrlUp, kCtrl},
        {"xterm Ctrl+Home", "\x1b[1;5H", kbCtrlHome, kCtrl},
        {"xterm Ctrl+End", "\x1b[1;5F", kbCtrlEnd, kCtrl},
        {"xterm Ctrl+PgUp", "\x1b[5;5~", kbCtrlPgUp, kCtrl},
        {"xterm Ctrl+PgDn", "\x1b[6;5~", kbCtrlPgDn, kCtrl},
        {"xterm Alt+Down", "\x1b[1;3B", kbAltDown, kAlt},
        {"xterm Alt+PgDn", "\x1b[6;3~", kbAltPgDn, kAlt},
        {"xterm Shift+Ins", "\x1b[2;2~", kbShiftIns, kShift},
        {"xterm Ctrl+Ins", "\x1b[2;5~", kbCtrlIns, kCtrl},
        {"xterm Shift+Del", "\x1b[3;2~", kbShiftDel, kShift},
        {"xterm Ctrl+Del", "\x1b[3;5~", kbCtrlDel, kCtrl},
        {"xterm Alt+Del", "\x1b[3;3~", kbAltDel, kAlt},
        {"xterm Meta+Home taken as Alt", "\x1b[1;9H", kbAltHome, kAlt},
        {"rxvt Shift+Up", "\x1b[a", kbUp, kShift},
        {"rxvt Ctrl+Left", "\x1bOd", kbCtrlLeft, kCtrl},
        {"rxvt Ctrl+PgUp", "\x1b[5^", kbCtrlPgUp, kCtrl},
        {"rxvt Shift+Ins", "\x1b[2$", kbShiftIns, kShift},
        {"rxvt Alt+Up", "\x1b\x1b[A", kbAltUp, kAlt},
        {"keypad minus", "\x1bOm", kbGrayMinus, 0},
        {"keypad plus", "\x1bOk", kbGrayPlus, 0},
        {"keypad star", "\x1bOj", 0x372A, 0},
        {"keypad Enter", "\x1bOM", kbEnter, 0},
        {"keypad 7 (NumLock)", "\x1bOw", 0x4737, 0},
        {"Ctrl+keypad plus", "\x1bO5k", kbCtrlGrayPlus, kCtrl},
    });
}

// Bytes 0x01 to 0x1A are Ctrl plus a letter, except that 0x08, 0x09 and 0x0D are keys of their own
// and come without the Ctrl bit; 0x0A stays Ctrl+J. Alt with a Cyrillic letter goes by the key's
// place on the Russian layout, where Ef shares a key with A. In 27;5;13~ the 5 means Ctrl and 13
// is the code of Enter; CSI-u puts the character first, as in 103;5u for Ctrl+G.
TEST(KeyDecoderTest, ControlAltAndPlainKeys) {
    // The literals for Alt+1 and Alt+0 are cut in two because a hex escape takes in every hex
    // digit that follows it: written together, the digit would become part of the escape.
    ExpectKeys({
        {"Enter", "\r", kbEnter, 0},
        {"Tab", "\t", kbTab, 0},
        {"Shift+Tab", "\x1b[Z", kbShiftTab, kShift},
        {"Backspace DEL", "\x7f", kbBack, 0},
        {"Backspace BS", "\x08", kbBack, 0},
        {"Esc after the delay", "\x1b", kbEsc, 0},
        {"Ctrl+A", "\x01", kbCtrlA, kCtrl},
        {"Ctrl+R", "\x12", kbCtrlR, kCtrl},
        {"Ctrl+T", "\x14", kbCtrlT, kCtrl},
        {"Ctrl+Z", "\x1a", kbCtrlZ, kCtrl},
        {"Ctrl+J", "\n", kbCtrlJ, kCtrl},
        {"space", " ", kbSpace, 0},
        {"letter", "a", 0x1E61, 0},
        {"capital", "X", 0x2D58, 0},
        {"digit", "1", 0x0231, 0},
        {"minus on the main keyboard", "-", 0x0C2D, 0},
        {"Alt+X", "\x1bx", kbAltX, kAlt},
        {"Alt+Shift+X", "\x1bX", kbAltX, kAlt},
        {"Alt+1",
         "\x1b"
         "1",
         kbAlt1, kAlt},
        {"Alt+0",
         "\x1b"
         "0",
         kbAlt0, kAlt},
        {"Alt+minus", "\x1b-", kbAltMinus, kAlt},
        {"Alt+equal", "\x1b=", kbAltEqual, kAlt},
        {"Alt+comma", "\x1b,", kbAltComma, kAlt},
        {"Alt+backslash", "\x1b\\", kbAltBackslash, kAlt},
        {"Alt+[ typed (Esc [ then silence)", "\x1b[", kbAltLftBrack, kAlt},
        {"Alt+O typed (Esc O then silence)", "\x1bO", kbAltO, kAlt},
        {"Alt+P typed (Esc P then silence)", "\x1bP", kbAltP, kAlt},
        {"Alt+space", "\x1b ", kbAltSpace, kAlt},
        {"Alt+Backspace", "\x1b\x7f", kbAltBack, kAlt},
        {"Alt+Tab", "\x1b\t", kbAltTab, kAlt},
        {"Alt+Cyrillic Ef is Alt+A (same key)", "\x1b\xd0\xa4", kbAltA, kAlt},
        {"Alt+Cyrillic che is Alt+X", "\x1b\xd1\x87", kbAltX, kAlt},
        {"Alt+Esc as CSI-u", "\x1b[27;3u", kbAltEsc, kAlt},
        // xterm modifyOtherKeys and CSI-u (kitty, foot, tmux extended keys).
        {"Ctrl+Enter modifyOtherKeys", "\x1b[27;5;13~", kbCtrlEnter, kCtrl},
        {"Ctrl+Tab modifyOtherKeys", "\x1b[27;5;9~", kbCtrlTab, kCtrl},
        {"Ctrl+Backspace CSI-u", "\x1b[127;5u", kbCtrlBack, kCtrl},
        {"Ctrl+G CSI-u", "\x1b[103;5u", kbCtrlG, kCtrl},
        {"Alt+L CSI-u", "\x1b[108;3u", kbAltL, kAlt},
    });
}

TEST(KeyDecoderTest, Utf8TextBecomesCodePage866) {
    auto out = DecodeAll("\xd0\x9f\xd1\x80\xd0\xb8\xd1\x91");  // "Приё"
    ASSERT_EQ(out.size(), 4u);
    // Cyrillic П is U+041F, 0x8F in cp866. The high byte is zero because a letter outside ASCII
    // gets no scan code.
    EXPECT_EQ(out[0].keyCode, 0x008F);
    EXPECT_EQ(out[1].keyCode, 0x00E0);
    EXPECT_EQ(out[2].keyCode, 0x00A8);
    EXPECT_EQ(out[3].keyCode, 0x00F1);

    // No cp866 form and two cells wide (CJK, emoji), malformed and overlong
    // bytes: dropped, the text around them kept.
    out = DecodeAll(
        "a\xe4\xb8\xad"
        "b\xf0\x9f\x98\x80\xff\xc0\xaf"
        "c");
    // Three events show that each bad run was dropped whole. The overlong C0 AF would otherwise
    // decode to a slash and come out as a fourth key.
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].keyCode & 0xFF, 'a');
    EXPECT_EQ(out[1].keyCode & 0xFF, 'b');
    EXPECT_EQ(out[2].keyCode & 0xFF, 'c');
}

// A list's letter cp866 lacks comes as kbNoKey with its character, so only
// a view that takes such characters acts on it; with Alt it is dropped.
TEST(KeyDecoderTest, LettersCp866LacksComeAsTheirCharacter) {
    // A wide of 0 means that the case must give no event at all. In the CSI-u rows 229 is the code
    // point of å; modifier 2 is Shift, so the upper-case U+00C5 is expected, while 5 is Ctrl and
    // gives nothing.
    const struct {
        const char* bytes;
        char32_t wide;
    } cases[] = {
        {"\xc3\xa5", U'\u00e5'},      // å (Latin-1)
        {"\xc3\x96", U'\u00d6'},      // Ö
        {"\xc5\x91", U'\u0151'},      // ő (Latin Extended-A)
        {"\xe2\x82\xac", U'\u20ac'},  // € (in code page 1251)
        {"\x1b[229u", U'\u00e5'},     // å by its code point (CSI-u)
        {"\x1b[229;2u", U'\u00c5'},   // Shift+å: Å
        {"\x1b[229;5u", 0},           // Ctrl+å: dropped
        {"\xcc\x88", 0},              // a combining diaeresis alone: dropped
        {"\xc2\x85", 0},              // C1 control: dropped
        {"\x1b\xc3\xa5", 0},          // Alt+å: dropped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
        const auto out = DecodeAll(c.bytes);
        if (c.wide == 0) {
            EXPECT_TRUE(out.empty());
            continue;
        }
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].kind, TermInput::Kind::Key);
        // A zero key code with a non-zero wide is how a character without a cp866 byte is told
        // from an ordinary key.
        EXPECT_EQ(out[0].keyCode, 0);
        EXPECT_EQ(out[0].wide, c.wide);
    }
}

TEST(KeyDecoderTest, SequencesSplitAcrossReadsWaitForTheirEnd) {
    // Each string makes one event, and they end in different ways: by a final byte, by a UTF-8
    // length, or, for the old mouse report, by a fixed three bytes after M.
    const std::string seqs[] = {"\x1b[1;5D", "\x1b[<0;10;5M", "\xd0\x96",
                                "\x1b[24~",  "\x1b\x1b[A",    "\x1b[M !!"};
    for (const auto& s : seqs) {
        SCOPED_TRACE(testing::PrintToString(s));
        KeyDecoder d;
        std::vector<TermInput> out;
        // One byte per Feed puts a split at every possible place in the sequence.
        for (char c : s) d.Feed(std::string(1, c), out);
        // Checked without a Timeout: the last byte alone must complete the event.
        EXPECT_FALSE(d.Pending());
        ASSERT_EQ(out.size(), 1u);
        // The same bytes fed in one piece are the reference for the split run.
        auto whole = DecodeAll(s);
        ASSERT_EQ(whole.size(), 1u);
        EXPECT_TRUE(Same(out[0], whole[0]));
    }
    // Nothing comes out before the sequence is complete.
    KeyDecoder d;
    std::vector<TermInput> out;
    d.Feed("\x1b[1;", out);
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(d.Pending());
}

TEST(KeyDecoderTest, UnknownSequencesAreSwallowedWhole) {
    const char* garbage[] = {
        "\x1b[99~",                        // no such key
        "\x1b[?1;2c",                      // device attributes answer
        "\x1b[>41;330;0c",                 // secondary DA
        "\x1b[I",                          // focus in
        "\x1b[O",                          // focus out
        "\x1b[200~",                       // bracketed paste marker
        "\x1b[1;2;3;4;5x",                 // unknown final
        "\x1b[3 q",                        // intermediate byte
        "\x1b]11;rgb:0000/0000/0000\x07",  // OSC answer ended by BEL
        "\x1bP1$r0m\x1b\\",                // DCS answer ended by ST
        "\x1b[<64;3;3;1M",                 // mouse with a wrong parameter count
        "\x1b[<66;3;3M",                   // sideways wheel
        "\x1bOz",                          // unknown SS3
    };
    for (const char* g : garbage) {
        SCOPED_TRACE(testing::PrintToString(std::string(g)));
        // The z after the sequence shows where it was taken to end. Stopping too early would leave
        // stray characters as extra keys, and running on too far would swallow the z.
        auto out = DecodeAll(std::string(g) + "z");
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].keyCode, 0x2C7A);  // only the 'z' after it
    }
    // A sequence cut off by a control byte is dropped; the byte still counts.
    auto out = DecodeAll("\x1b[1;\r");
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].keyCode, kbEnter);
    // Runaway parameter strings do not grow the buffer without end.
    KeyDecoder d;
    std::vector<TermInput> sink;
    // There is no final byte, so a decoder still collecting would be pending. That it is not shows
    // it gave up on the string at some length.
    d.Feed("\x1b[" + std::string(500, '1'), sink);
    EXPECT_FALSE(d.Pending());
}

// The decoder is told of silence by Timeout, so no clock is needed. Here the call comes between
// Esc and x and gives two keys; the same two bytes in one Feed give Alt+X.
TEST(KeyDecoderTest, EscapeThenKeyFastIsAltSlowIsTwoKeys) {
    KeyDecoder d;
    std::vector<TermInput> out;
    d.Feed("\x1b", out);
    EXPECT_TRUE(out.empty());
    d.Timeout(out);
    d.Feed("x", out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].keyCode, kbEsc);
    EXPECT_EQ(out[1].keyCode, 0x2D78);

    // Esc Esc: two Esc keys, not one lost.
    out = DecodeAll("\x1b\x1b");
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].keyCode, kbEsc);
    EXPECT_EQ(out[1].keyCode, kbEsc);
}

// The button number's low two bits are 0 left, 1 middle, 2 right and 3 none; 4 adds Shift, 16
// Ctrl, 32 motion and 64 the wheel. So 35 is 32 + 3, motion with no button. X10 sends each value
// as a byte with 32 added: * is 42, which gives column 10, or x 9. The urxvt form adds 32 to the
// button alone, not to the coordinates.
TEST(KeyDecoderTest, MouseReports) {
    using A = TermInput::MouseAction;
    struct Case {
        const char* what;
        std::string bytes;
        A action;
        // Counted from zero, while the reports count from one: 10;5 becomes 9, 4.
        int x, y;
        uint8_t buttons, shift;
    } cases[] = {
        {"SGR left press", "\x1b[<0;10;5M", A::Down, 9, 4, mbLeftButton, 0},
        {"SGR left release", "\x1b[<0;10;5m", A::Up, 9, 4, mbLeftButton, 0},
        {"SGR right press", "\x1b[<2;1;1M", A::Down, 0, 0, mbRightButton, 0},
        {"SGR middle press", "\x1b[<1;1;1M", A::Down, 0, 0, mbMiddleButton, 0},
        {"SGR drag", "\x1b[<32;200;60M", A::Move, 199, 59, mbLeftButton, 0},
        {"SGR motion, no button", "\x1b[<35;7;8M", A::Move, 6, 7, 0, 0},
        {"SGR wheel up", "\x1b[<64;3;4M", A::WheelUp, 2, 3, 0, 0},
        {"SGR wheel down", "\x1b[<65;3;4M", A::WheelDown, 2, 3, 0, 0},
        {"SGR ctrl+click", "\x1b[<16;2;2M", A::Down, 1, 1, mbLeftButton, kbCtrlShift},
        {"SGR shift+click", "\x1b[<4;2;2M", A::Down, 1, 1, mbLeftButton, kbLeftShift},
        {"X10 press", "\x1b[M *%", A::Down, 9, 4, mbLeftButton, 0},
        {"X10 release", "\x1b[M#*%", A::Up, 9, 4, 0, 0},
        {"X10 right press", "\x1b[M\"!!", A::Down, 0, 0, mbRightButton, 0},
        {"X10 drag", "\x1b[M@+&", A::Move, 10, 5, mbLeftButton, 0},
        {"X10 wheel down", "\x1b[Ma!!", A::WheelDown, 0, 0, 0, 0},
        {"X10 beyond column 95 (high bytes, not UTF-8)", "\x1b[M \xc8\xa0", A::Down, 167, 127, mbLeftButton,
         0},
        {"urxvt 1015 press", "\x1b[32;10;5M", A::Down, 9, 4, mbLeftButton, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto out = DecodeAll(c.bytes);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].kind, TermInput::Kind::Mouse);
        EXPECT_EQ(out[0].mouseAction, c.action);
        EXPECT_EQ(out[0].x, c.x);
        EXPECT_EQ(out[0].y, c.y);
        // On an SGR release this is the button that went up, not what is still held; MouseCooker
        // works that out later. An X10 release names no button, so it is 0.
        EXPECT_EQ(out[0].buttons, c.buttons);
        EXPECT_EQ(out[0].shiftState, c.shift);
    }
}

TEST(KeyDecoderTest, TypeAheadBurstDecodesInOrder) {
    // No separators: each event has to stop at its own last byte, or the q after the mouse report
    // would be lost.
    auto out = DecodeAll("\x1b[A\x1b[<0;1;1Mq\x1bOP\x1b[B");
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[0].keyCode, kbUp);
    EXPECT_EQ(out[1].kind, TermInput::Kind::Mouse);
    EXPECT_EQ(out[2].keyCode, 0x1071);
    EXPECT_EQ(out[3].keyCode, kbF1);
    EXPECT_EQ(out[4].keyCode, kbDown);
}

TEST(KeyDecoderTest, ArbitraryBytesNeverCrashOrStick) {
    // Escape-heavy noise in random chunks: every output must be a real key
    // or a mouse report on the screen, and a time-out always drains.
    std::mt19937 rng(866);
    const std::string alphabet = "\x1b[O;<0123456789~$^@MmABCDPQRSuZ\xd0\x9f\x80\xff\x07\\]P a";
    // One decoder serves all rounds, so a sequence cut off at the end of a chunk goes on into the
    // next one unless a time-out comes between.
    KeyDecoder d;
    for (int round = 0; round < 2000; ++round) {
        std::string chunk;
        // From 0 to 23 bytes, so empty chunks are fed as well.
        const int len = static_cast<int>(rng() % 24);
        for (int i = 0; i < len; ++i)
            chunk += rng() % 4 == 0 ? static_cast<char>(rng() % 256) : alphabet[rng() % alphabet.size()];
        std::vector<TermInput> out;
        d.Feed(chunk, out);
        if (rng() % 3 == 0) {
            d.Timeout(out);
            ASSERT_FALSE(d.Pending());
        }
        for (const TermInput& in : out) {
            if (in.kind == TermInput::Kind::Key) {
                // A key code of 0 is allowed only with a character in wide, and 0xA0 is the first
                // code point after the C1 controls.
                ASSERT_TRUE(in.keyCode != 0 || in.wide >= 0xA0);
            } else {
                ASSERT_EQ(in.kind, TermInput::Kind::Mouse);
                // A raw coordinate of 0 would turn into -1 when made zero-based, and must not come
                // out. There is no upper limit to test, as the decoder is given no screen size.
                ASSERT_GE(in.x, 0);
                ASSERT_GE(in.y, 0);
            }
        }
    }
}

}  // namespace
}  // namespace nivra
