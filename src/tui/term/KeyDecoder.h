#pragma once
// Turns the bytes a terminal sends into PC key codes and raw mouse reports.
// Pure and table-driven: no curses, no clock. The caller feeds bytes as they
// arrive and, when no byte has followed for kEscapeDelayMs, calls Timeout()
// so that a lone Esc (or Esc + '[' typed by hand) is delivered.
//
// Understood: xterm (CSI/SS3 with ;N modifiers, modifyOtherKeys 27;N;C~,
// CSI-u), rxvt ($ ^ @ finals, lower-case shifted arrows, SS3 a-d), the Linux
// console (CSI [A..E), screen/tmux (CSI 1~ 4~), application keypad (SS3 j..y),
// Alt as an Esc prefix, UTF-8 text (converted to code page 866; a printable
// character cp866 lacks comes as kbNoKey with its code point), mouse in SGR
// 1006, urxvt 1015 and X10 forms. Anything else that is a well-formed escape
// sequence (including OSC/DCS strings) is swallowed whole.

#include <string>
#include <string_view>
#include <vector>

#include "tui/term/Terminal.h"

namespace nivra {

class KeyDecoder {
public:
    static constexpr int kEscapeDelayMs = 40;

    // Mouse reports come out as Kind::Mouse with mouseAction Down, Up, Move,
    // WheelUp or WheelDown; `buttons` is the button the report is about
    // (0 for a release or move whose button the protocol does not say).
    // Positions are 0-based. Double clicks and repeats are not decided here.
    void Feed(std::string_view bytes, std::vector<TermInput>& out);

    // True while the bytes fed so far end inside a sequence.
    bool Pending() const { return !buffer_.empty(); }

    // No more bytes came: resolves what is pending.
    void Timeout(std::vector<TermInput>& out);

private:
    void Drain(bool final, std::vector<TermInput>& out);

    std::string buffer_;
};

}  // namespace nivra
