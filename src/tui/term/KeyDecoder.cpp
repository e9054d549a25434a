/*
 * Decodes terminal input from a byte buffer that lives across calls. Feed appends bytes and Drain
 * repeatedly parses the front of the buffer: ParseOne sends Esc to the sequence parsers and the
 * rest to ParsePlain, and each returns a Parsed saying how much to consume and what, if anything,
 * to emit. The parsers hold no state, so a sequence split between reads stays in the buffer and is
 * parsed again from its first byte when more arrives. The `final` flag, set by Timeout, forbids
 * waiting, and an incomplete sequence is then either read as a typed key or dropped.
 */
#include "tui/term/KeyDecoder.h"

#include <array>
#include <optional>

#include "platform/CodePage866.h"
#include "platform/CodePages.h"
#include "tui/term/PcKeyMap.h"

namespace nivra {
namespace {

constexpr char kEsc = 0x1B;
// A sequence this long without its final byte is garbage, not a key.
constexpr size_t kMaxSequence = 64;
// Query answers may be far longer than key sequences, so they get a limit of their own. Without
// one, an unterminated string would hold back later keys for as long as bytes kept coming.
constexpr size_t kMaxString = 4096;

// Outcome of looking at the front of the buffer: either more bytes are
// needed, or `used` bytes are consumed and produce `in` (or nothing).
struct Parsed {
    // When set, the bytes stay in the buffer and the other two fields carry nothing.
    bool needMore = false;
    size_t used = 0;
    std::optional<TermInput> in;
};

Parsed NeedMore() { return {true, 0, std::nullopt}; }
Parsed Swallow(size_t n) { return {false, n, std::nullopt}; }

// A combination the PC keyboard lacks (code 0) still consumes its bytes. Otherwise the tail of its
// sequence would be read as typed text.
Parsed Key(size_t used, PcKeyCode k) {
    if (k.keyCode == 0) return Swallow(used);
    TermInput in;
    in.kind = TermInput::Kind::Key;
    in.keyCode = k.keyCode;
    in.shiftState = k.shiftState;
    return {false, used, in};
}

// A character of a board list's alphabet that cp866 has no form for (å, ä,
// ö, €): below U+2000 (the one-cell Latin, Greek and Cyrillic letters) or
// in one of the lists' single-byte pages. Controls, the C1 range,
// combining marks and what takes two cells (CJK, emoji) stay swallowed.
bool IsListCharacter(char32_t cp) {
    if (cp < 0xA0 || (cp >= 0x300 && cp < 0x370)) return false;
    if (cp < 0x2000) return true;
    // From U+2000 up, a character passes only if some single-byte page can encode it. Utf8 is
    // skipped because it is not such a page.
    for (TCodePage page : kAllCodePages)
        if (page != TCodePage::Utf8 && UnicodeToPage(page, cp) >= 0) return true;
    return false;
}

Parsed WideKey(size_t used, char32_t cp) {
    if (!IsListCharacter(cp)) return Swallow(used);
    TermInput in;
    in.kind = TermInput::Kind::Key;
    // Code 0 is set on purpose here: the character travels in `wide`. That is why this does not go
    // through Key(), which would swallow it. No shift state is reported.
    in.keyCode = 0;
    in.wide = cp;
    return {false, used, in};
}

// CSI n ~ (and rxvt's $ ^ @ finals): n -> key. rxvt and the Linux console
// send Shift+F3..F10 as F13..F20 (Shift+F1/F2 collide with F11/F12).
struct TildeKey {
    int n;
    PcKey key;
    // Modifiers implied by the number itself; TildeSequence adds them to those the sequence
    // carries.
    uint8_t mods;
};
// Numbers missing from the table are swallowed by TildeSequence. 27 must stay out, as it
// introduces modifyOtherKeys.
constexpr std::array<TildeKey, 28> kTilde = {{
    {1, PcKey::Home, 0},         {2, PcKey::Ins, 0},         {3, PcKey::Del, 0},
    {4, PcKey::End, 0},          {5, PcKey::PgUp, 0},        {6, PcKey::PgDn, 0},
    {7, PcKey::Home, 0},         {8, PcKey::End, 0},         {11, PcKey::F1, 0},
    {12, PcKey::F2, 0},          {13, PcKey::F3, 0},         {14, PcKey::F4, 0},
    {15, PcKey::F5, 0},          {17, PcKey::F6, 0},         {18, PcKey::F7, 0},
    {19, PcKey::F8, 0},          {20, PcKey::F9, 0},         {21, PcKey::F10, 0},
    {23, PcKey::F11, 0},         {24, PcKey::F12, 0},        {25, PcKey::F3, kModShift},
    {26, PcKey::F4, kModShift},  {28, PcKey::F5, kModShift}, {29, PcKey::F6, kModShift},
    {31, PcKey::F7, kModShift},  {32, PcKey::F8, kModShift}, {33, PcKey::F9, kModShift},
    {34, PcKey::F10, kModShift},
}};

// Final letters of CSI/SS3 cursor and function keys.
std::optional<PcKey> LetterKey(char f) {
    switch (f) {
        case 'A':
            return PcKey::Up;
        case 'B':
            return PcKey::Down;
        case 'C':
            return PcKey::Right;
        case 'D':
            return PcKey::Left;
        case 'H':
            return PcKey::Home;
        case 'F':
            return PcKey::End;
        case 'E':
            return PcKey::Center;
        case 'G':
            return PcKey::Center;
        case 'P':
            return PcKey::F1;
        case 'Q':
            return PcKey::F2;
        case 'R':
            return PcKey::F3;
        case 'S':
            return PcKey::F4;
        default:
            return std::nullopt;
    }
}

// rxvt's lower-case arrows: Shift after CSI, Ctrl after SS3.
std::optional<PcKey> RxvtArrow(char f) {
    switch (f) {
        case 'a':
            return PcKey::Up;
        case 'b':
            return PcKey::Down;
        case 'c':
            return PcKey::Right;
        case 'd':
            return PcKey::Left;
        default:
            return std::nullopt;
    }
}

// The parameter is the modifier bits plus one: 5 gives 4 (Ctrl), 6 gives 5 (Ctrl+Shift). An absent
// (-1), 0 or 1 parameter means no modifiers. The mask keeps the four known bits, so 65 gives 64
// and then 0.
uint8_t ModsOfParam(int m) { return m >= 2 ? static_cast<uint8_t>((m - 1) & 0x0F) : 0; }

// A character named by its code point (CSI-u, modifyOtherKeys).
Parsed CodepointKey(size_t used, long cp, uint8_t mods) {
    // These codes name keys rather than characters, so they take their modifiers through
    // MapSpecialKey. Both 8 and 127 are Backspace.
    switch (cp) {
        case 9:
            return Key(used, MapSpecialKey(PcKey::Tab, mods));
        case 13:
            return Key(used, MapSpecialKey(PcKey::Enter, mods));
        case 27:
            return Key(used, MapSpecialKey(PcKey::Esc, mods));
        case 8:
        case 127:
            return Key(used, MapSpecialKey(PcKey::Back, mods));
        default:
            break;
    }
    if (cp >= 0x20 && cp < 0x7F) {
        auto ch = static_cast<uint8_t>(cp);
        // The code point may name the unshifted letter: 97 with Shift alone becomes 65, 'A'. With
        // other modifiers the letter is left to MapCharKey.
        if (mods == kModShift && ch >= 'a' && ch <= 'z') ch = static_cast<uint8_t>(ch - 0x20);
        return Key(used, MapCharKey(ch, mods));
    }
    // The range is tested before the cast, so an absent parameter (-1) never becomes a huge
    // char32_t; it ends up swallowed below.
    const int b = cp > 0x7F && cp <= 0x10FFFF ? UnicodeToCp866(static_cast<char32_t>(cp)) : -1;
    if (b <= 0x7F) {
        // WideKey cannot carry modifiers, so Ctrl, Alt or Meta with such a character is dropped
        // rather than delivered as plain text. Shift is allowed because it can be expressed by the
        // upper-case letter.
        if (cp <= 0x7F || cp > 0x10FFFF || (mods & ~kModShift) != 0) return Swallow(used);
        const auto c = static_cast<char32_t>(cp);
        return WideKey(used, mods == kModShift ? UnicodeUpper(c) : c);
    }
    return Key(used, MapCharKey(static_cast<uint8_t>(b), mods));
}

uint8_t MouseButtonBit(int cb) {
    // The wire order is left, middle, right, unlike the order of the mb bits, so the number cannot
    // simply be shifted. 3 names no button.
    switch (cb & 3) {
        case 0:
            return mbLeftButton;
        case 1:
            return mbMiddleButton;
        case 2:
            return mbRightButton;
        default:
            return 0;
    }
}

// A mouse report in xterm's button encoding; `release` for SGR's 'm'.
Parsed Mouse(size_t used, int cb, int x, int y, bool release) {
    // Missing coordinates arrive negative. A button byte below its offset of 32 gives a small
    // negative cb, which has bit 128 set in two's complement, so this test drops it as well.
    if (x < 0 || y < 0 || (cb & 128)) return Swallow(used);
    TermInput in;
    in.kind = TermInput::Kind::Mouse;
    in.x = x;
    in.y = y;
    // The report's modifier bits are in another place than the kMod bits: cb 20 is 16 + 4, the
    // left button with Ctrl+Shift.
    in.shiftState = ShiftStateOf(static_cast<uint8_t>(((cb & 4) ? kModShift : 0) | ((cb & 8) ? kModAlt : 0) |
                                                      ((cb & 16) ? kModCtrl : 0)));
    // The wheel is tested first because its low two bits give a direction, not a button: 64 is up,
    // 65 down, 66 and 67 sideways.
    if (cb & 64) {
        if ((cb & 3) > 1) return Swallow(used);  // sideways wheel
        in.mouseAction = (cb & 3) == 0 ? TermInput::MouseAction::WheelUp : TermInput::MouseAction::WheelDown;
    } else if (cb & 32) {
        // A drag with the left button is 32; motion with no button is 35, whose low bits of 3 give
        // buttons 0.
        in.mouseAction = TermInput::MouseAction::Move;
        in.buttons = MouseButtonBit(cb);
    } else if (release || (cb & 3) == 3) {
        // SGR names the released button. The older forms send 3 for any release, so the button is
        // reported as 0.
        in.mouseAction = TermInput::MouseAction::Up;
        in.buttons = release ? MouseButtonBit(cb) : 0;
    } else {
        in.mouseAction = TermInput::MouseAction::Down;
        in.buttons = MouseButtonBit(cb);
    }
    return {false, used, in};
}

// Parameters of a control sequence: numbers separated by ';'. Sub-parameters
// after ':' are ignored; an empty parameter is -1.
std::vector<long> SplitParams(std::string_view p) {
    // The result has at least one element, which lets callers use params[0] and back() unchecked.
    // "1;5" gives {1, 5}, ";5" gives {-1, 5}, an empty string gives {-1}, and "97:65;5" gives {97,
    // 5}.
    std::vector<long> out;
    long cur = -1;
    bool sub = false;
    for (char c : p) {
        if (c == ';') {
            out.push_back(cur);
            cur = -1;
            sub = false;
        } else if (c == ':') {
            sub = true;
        } else if (c >= '0' && c <= '9' && !sub) {
            cur = (cur < 0 ? 0 : cur) * 10 + (c - '0');
            // The cap keeps a long run of digits from overflowing, and lets callers narrow the
            // values to int.
            if (cur > 100000) cur = 100000;
        }
    }
    out.push_back(cur);
    return out;
}

struct Csi {
    char prefix = 0;  // private marker < = > ? or 0
    std::vector<long> params;
    bool intermediates = false;
    // 0 until the byte that ends the sequence has been found.
    char final = 0;
};

Parsed TildeSequence(size_t used, const Csi& c, uint8_t mods) {
    // `mods` holds only what came from an Esc prefix; the modifier parameter is merged below,
    // since its place depends on the form. For example, 27;5;105~ is Ctrl (5) with 'i' (105).
    const long n = c.params[0];
    if (n == 27 && c.params.size() >= 3 && c.final == '~')  // xterm modifyOtherKeys
        return CodepointKey(used, c.params[2],
                            static_cast<uint8_t>(mods | ModsOfParam(static_cast<int>(c.params[1]))));
    for (const TildeKey& t : kTilde) {
        if (t.n != n) continue;
        uint8_t m = static_cast<uint8_t>(mods | t.mods);
        // Only the '~' form carries modifiers as a number: 5;5~ is Ctrl+PgUp. The rxvt finals
        // encode them in the final byte itself, so 3^ is Ctrl+Del.
        if (c.final == '~' && c.params.size() >= 2) m |= ModsOfParam(static_cast<int>(c.params[1]));
        if (c.final == '$') m |= kModShift;
        if (c.final == '^') m |= kModCtrl;
        if (c.final == '@') m |= kModCtrl | kModShift;
        return Key(used, MapSpecialKey(t.key, m));
    }
    return Swallow(used);
}

Parsed InterpretCsi(size_t used, const Csi& c, uint8_t mods) {
    // This must come before the prefix test below, which would swallow SGR reports. Positions are
    // 1-based on the wire: <0;10;5M is a left Down at x 9, y 4.
    if (c.prefix == '<' && (c.final == 'M' || c.final == 'm') && c.params.size() == 3)
        return Mouse(used, static_cast<int>(c.params[0]), static_cast<int>(c.params[1]) - 1,
                     static_cast<int>(c.params[2]) - 1, c.final == 'm');
    if (c.prefix != 0 || c.intermediates) return Swallow(used);
    // This form adds 32 to the button and has no release letter, so a release is 35, which becomes
    // 3.
    if (c.final == 'M' && c.params.size() == 3)  // urxvt 1015
        return Mouse(used, static_cast<int>(c.params[0]) - 32, static_cast<int>(c.params[1]) - 1,
                     static_cast<int>(c.params[2]) - 1, false);
    const uint8_t m =
        static_cast<uint8_t>(mods | (c.params.size() >= 2 ? ModsOfParam(static_cast<int>(c.params[1])) : 0));
    if (c.final == '~' || c.final == '$' || c.final == '^' || c.final == '@')
        return TildeSequence(used, c, mods);
    if (auto k = LetterKey(c.final)) return Key(used, MapSpecialKey(*k, m));
    if (c.final == 'Z') return Key(used, MapSpecialKey(PcKey::Tab, static_cast<uint8_t>(m | kModShift)));
    if (c.final == 'u' && c.params[0] >= 0) return CodepointKey(used, c.params[0], m);
    // Only the form without a number is an rxvt arrow; with one it is swallowed.
    if (auto k = RxvtArrow(c.final); k && c.params[0] < 0)
        return Key(used, MapSpecialKey(*k, static_cast<uint8_t>(mods | kModShift)));
    return Swallow(used);
}

// `offset` is the number of prefix bytes (0, or 1 after Esc) consumed along with the character; it
// must lie inside `buf`.
Parsed ParsePlain(std::string_view buf, size_t offset, uint8_t mods, bool final);

// ESC [ ... at `start` (just after the '[').
Parsed ParseCsi(std::string_view buf, size_t start, uint8_t mods, bool final) {
    // `buf` starts at the Esc, so the counts returned include the introducer.
    size_t i = start;
    auto incomplete = [&]() -> Parsed {
        if (!final) return NeedMore();
        // Nothing after the bracket by the time-out means it was typed by hand; anything longer is
        // a broken sequence and is dropped whole.
        if (buf.size() == start && start == 2) return Key(2, MapCharKey('[', kModAlt));  // Alt+[
        return Swallow(buf.size());
    };
    if (i >= buf.size()) return incomplete();
    // The raw bytes can have any value, so they must be taken before the scan below could mistake
    // one for a final byte. Each is offset by 32 and positions are also 1-based, hence 33: bytes
    // 32, 33, 33 are a left Down at 0, 0.
    if (buf[i] == 'M') {  // X10 mouse: three raw bytes follow
        if (buf.size() < i + 4) return incomplete();
        return Mouse(i + 4, static_cast<uint8_t>(buf[i + 1]) - 32, static_cast<uint8_t>(buf[i + 2]) - 33,
                     static_cast<uint8_t>(buf[i + 3]) - 33, false);
    }
    if (buf[i] == '[') {  // Linux console F1-F5
        if (buf.size() < i + 2) return incomplete();
        const char f = buf[i + 1];
        // Relies on F1 to F5 being consecutive in PcKey: 'C' is two past 'A' and gives F3.
        if (f >= 'A' && f <= 'E')
            return Key(i + 2,
                       MapSpecialKey(static_cast<PcKey>(static_cast<int>(PcKey::F1) + (f - 'A')), mods));
        return Swallow(i + 2);
    }
    Csi c;
    if (buf[i] == '<' || buf[i] == '=' || buf[i] == '>' || buf[i] == '?') c.prefix = buf[i++];
    const size_t paramStart = i;
    for (; i < buf.size(); ++i) {
        const auto b = static_cast<uint8_t>(buf[i]);
        // The order of tests matters. A '$' ends the sequence only after an unprefixed parameter,
        // as in 3$ (Shift+Del); in a reply such as ?1;2$y it is an intermediate, and the scan goes
        // on to the 'y'.
        if (b >= 0x30 && b <= 0x3F && !c.intermediates) continue;
        // rxvt ends Shift+key with '$', which is an intermediate elsewhere.
        if (b == '$' && i > paramStart && c.prefix == 0 && !c.intermediates) {
            c.final = '$';
            break;
        }
        if (b >= 0x20 && b <= 0x2F) {
            c.intermediates = true;
            continue;
        }
        if (b >= 0x40 && b <= 0x7E) {
            c.final = static_cast<char>(b);
            break;
        }
        return Swallow(i);  // a control byte cuts the sequence off; it is read again
    }
    // The bytes ran out before a final one.
    if (c.final == 0) return i - start > kMaxSequence ? Swallow(buf.size()) : incomplete();
    // Steps back over intermediates so that only parameter bytes are split.
    size_t paramEnd = i;
    while (paramEnd > paramStart && static_cast<uint8_t>(buf[paramEnd - 1]) < 0x30) --paramEnd;
    c.params = SplitParams(buf.substr(paramStart, paramEnd - paramStart));
    return InterpretCsi(i + 1, c, mods);
}

Parsed Ss3Final(size_t used, char f, uint8_t m) {
    // Here 'M' is the keypad's Enter, while after CSI it marks a mouse report, so the two
    // final-byte tables cannot be merged.
    if (auto k = LetterKey(f)) return Key(used, MapSpecialKey(*k, m));
    if (auto k = RxvtArrow(f)) return Key(used, MapSpecialKey(*k, static_cast<uint8_t>(m | kModCtrl)));
    switch (f) {
        case 'j':
            return Key(used, MapSpecialKey(PcKey::GrayStar, m));
        case 'k':
            return Key(used, MapSpecialKey(PcKey::GrayPlus, m));
        case 'm':
            return Key(used, MapSpecialKey(PcKey::GrayMinus, m));
        case 'o':
            return Key(used, MapSpecialKey(PcKey::GraySlash, m));
        case 'M':
            return Key(used, MapSpecialKey(PcKey::PadEnter, m));
        case 'l':
            return Key(used, MapCharKey(',', m));
        case 'X':
            return Key(used, MapCharKey('=', m));
        case 'n':
            return Key(used, MapKeypadChar('.', m));
        default:
            break;
    }
    // 'p' to 'y' are the digits 0 to 9 in order: 'r' gives '2'.
    if (f >= 'p' && f <= 'y') return Key(used, MapKeypadChar(static_cast<char>('0' + (f - 'p')), m));
    return Swallow(used);
}

// ESC O ... at `start`; old xterms put a modifier digit before the final.
Parsed ParseSs3(std::string_view buf, size_t start, uint8_t mods, bool final) {
    size_t i = start;
    while (i < buf.size() && ((buf[i] >= '0' && buf[i] <= '9') || buf[i] == ';') && i - start < 8) ++i;
    if (i >= buf.size()) {
        if (!final) return NeedMore();
        // Only Esc and 'O' came, so they were typed as a key.
        if (buf.size() == 2) return Key(2, MapCharKey('O', kModAlt));  // Alt+Shift+O
        return Swallow(buf.size());
    }
    const auto f = static_cast<uint8_t>(buf[i]);
    // Not a final byte: what precedes it is dropped and the byte itself is read again as new
    // input.
    if (f < 0x40 || f > 0x7E) return Swallow(i);
    const auto params = SplitParams(buf.substr(start, i - start));
    // The last number is the modifier, so both 5P and 1;5P are Ctrl+F1. With no digits it is -1,
    // which adds nothing.
    const uint8_t m = static_cast<uint8_t>(mods | ModsOfParam(static_cast<int>(params.back())));
    return Ss3Final(i + 1, static_cast<char>(f), m);
}

// OSC / DCS strings (answers to queries): swallowed up to BEL or ESC \.
bool StartsString(std::string_view buf) {
    if (buf.size() < 3) return false;
    const char c = buf[2];
    // The third byte tells an answer from Alt+] or Alt+Shift+P followed by more typing, which must
    // not be swallowed as a string.
    if (buf[1] == ']') return c >= '0' && c <= '9';
    if (buf[1] == 'P')
        return (c >= '0' && c <= '9') || c == '>' || c == '+' || c == '$' || c == '|' || c == '!';
    return false;
}

Parsed ParseString(std::string_view buf, bool final) {
    for (size_t i = 2; i < buf.size(); ++i) {
        if (buf[i] == 0x07) return Swallow(i + 1);
        // An Esc at the very end of the buffer does not match yet; its backslash may come with the
        // next read.
        if (buf[i] == kEsc && i + 1 < buf.size() && buf[i + 1] == '\\') return Swallow(i + 2);
    }
    return final || buf.size() > kMaxString ? Swallow(buf.size()) : NeedMore();
}

Parsed ParseEsc(std::string_view buf, bool final) {
    // A lone Esc may be the key or the start of a sequence, and only the time-out can tell.
    if (buf.size() == 1) return final ? Key(1, MapSpecialKey(PcKey::Esc, 0)) : NeedMore();
    const char c = buf[1];
    if (c == '[') return ParseCsi(buf, 2, 0, final);
    if (c == 'O') return ParseSs3(buf, 2, 0, final);
    // Two bytes cannot yet show whether a string begins. On time-out this falls through to
    // ParsePlain and becomes an Alt key.
    if ((c == ']' || c == 'P') && buf.size() == 2 && !final) return NeedMore();
    if (StartsString(buf)) return ParseString(buf, final);
    if (c == kEsc) {
        // Esc Esc [ ... is Alt with a sequence (rxvt); otherwise the first
        // Esc is a key of its own.
        if (buf.size() == 2) return final ? Key(1, MapSpecialKey(PcKey::Esc, 0)) : NeedMore();
        if (buf[2] == '[' || buf[2] == 'O') {
            Parsed p = buf[2] == '[' ? ParseCsi(buf.substr(1), 2, kModAlt, final)
                                     : ParseSs3(buf.substr(1), 2, kModAlt, final);
            // The inner parser saw the buffer without its first Esc, so that byte is added back.
            // An incomplete result is passed on untouched, and both Escs stay buffered.
            if (!p.needMore) p.used += 1;
            return p;
        }
        // Consumes one byte only, so the second Esc is parsed with what follows: Esc Esc x gives
        // Esc, then Alt+x.
        return Key(1, MapSpecialKey(PcKey::Esc, 0));
    }
    return ParsePlain(buf, 1, kModAlt, final);
}

Parsed ParsePlain(std::string_view buf, size_t offset, uint8_t mods, bool final) {
    const auto b = static_cast<uint8_t>(buf[offset]);
    if (b < 0x80) return Key(offset + 1, MapCharKey(b, mods));
    char32_t cp = 0;
    const int n = DecodeUtf8(buf.substr(offset), cp);
    // A character cut short by the end of the buffer waits for its remaining bytes, or is dropped
    // on time-out.
    if (n == 0) return final ? Swallow(buf.size()) : NeedMore();
    // Drops one invalid byte, and the Esc before it if there was one, so decoding resumes at the
    // next byte.
    if (n < 0) return Swallow(offset + 1);
    const int ch = UnicodeToCp866(cp);
    const size_t used = offset + static_cast<size_t>(n);
    if (ch <= 0x7F) return mods == 0 ? WideKey(used, cp) : Swallow(used);  // no cp866 form
    return Key(used, MapCharKey(static_cast<uint8_t>(ch), mods));
}

Parsed ParseOne(std::string_view buf, bool final) {
    // Drain never passes an empty view, so the first byte exists.
    if (buf[0] == kEsc) return ParseEsc(buf, final);
    return ParsePlain(buf, 0, 0, final);
}

}  // namespace

void KeyDecoder::Feed(std::string_view bytes, std::vector<TermInput>& out) {
    buffer_.append(bytes);
    Drain(false, out);
}

// With `final` set no parser asks for more, so the buffer is empty afterwards and Pending() is
// false.
void KeyDecoder::Timeout(std::vector<TermInput>& out) { Drain(true, out); }

void KeyDecoder::Drain(bool final, std::vector<TermInput>& out) {
    size_t pos = 0;
    while (pos < buffer_.size()) {
        // The view points into buffer_, which must not change inside the loop; that is why
        // consumed bytes are erased once, at the end.
        Parsed p = ParseOne(std::string_view(buffer_).substr(pos), final);
        if (p.needMore) break;
        if (p.in) out.push_back(*p.in);
        // Advancing by at least one byte guarantees that the loop ends.
        pos += p.used > 0 ? p.used : 1;
    }
    buffer_.erase(0, pos);
}

}  // namespace nivra
