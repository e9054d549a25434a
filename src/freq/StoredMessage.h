#pragma once
// The stored netmail message (*.msg): the 190-byte FTS-0001 header and the
// text with its control lines (INTL, FMPT, TOPT, MSGID, FLAGS).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "freq/Clock.h"
#include "ftn/FtnAddress.h"

namespace nivra {

// The longest subject the 72-byte field holds with its terminating zero.
inline constexpr std::size_t kMaxSubjectLength = 71;

struct TMsgInfo {
    FtnAddress From;       // originating address and name
    FtnAddress To;         // destination address and name
    std::string Subject;   // at most 255 characters
    uint32_t Attr = 0;     // attribute bits as in the attribute-name table
    uint32_t Written = 0;  // packed DOS date (high word) and time (low word)
    TLocalTime Time;       // the same moment with hundredths
    // The MSGID serial; without one it is made from Time (MsgIdSerial),
    // which repeats within a second and so only suits a single message.
    std::optional<uint32_t> Serial;
};

// Message information with Written (and Time) taken from `now`.
TMsgInfo FillMsgInfo(const FtnAddress& from, const FtnAddress& to, std::string_view subject, uint32_t attr,
                     const TLocalTime& now);

// The packed DOS form of t; years outside 1980..2107 are held at the ends.
uint32_t PackDosTime(const TLocalTime& t);
// "dd Mon yy  hh:mm:ss", the header's DateTime text.
std::string MsgDateText(const TLocalTime& t);
// The MSGID serial: the time packed with its year replaced by
// 1980 + (year - 1980) mod 4 + 4 * (hundredths / 8) + 64 * (seconds mod 2).
uint32_t MsgIdSerial(const TLocalTime& t);

// The whole message file: the header, then the control lines and `lines`
// (those of the caller's lines that would duplicate INTL, FMPT, TOPT or
// MSGID are dropped), each followed by a carriage return. A line break or
// NUL inside a line becomes a blank so that no text can start a control
// line of its own.
std::string WriteStoredMessage(const TMsgInfo& info, std::vector<std::string> lines);

inline constexpr char kPidLine[] =
    "\x01PID: Nivra/2 v 1.20.6 Alpha. "
    "\x8B\xAE\xA2\xA8\xE2\xA5 \xA3\xAB\xEE\xAA\xA8!";  // "Ловите глюки!" in code page 866

}  // namespace nivra
