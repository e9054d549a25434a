#pragma once
// MSGID serial numbers. Tossers with dupe checking take two messages from
// one address with the same serial for one message, and replies and
// receipts point at a message by it, so no two messages this program
// writes ever share one: not in one run, not across runs, not when two
// programs write at the same moment.
//
// The serial is the larger of the seconds since 1970 and one above the
// last serial given out, and the last one is kept in a file under an
// exclusive lock: $XDG_STATE_HOME/nivra/msgid.serial (by default
// ~/.local/state/nivra/). A run of thousands of messages a second goes
// ahead of the clock and stays unique; the clock catches up while the
// program is idle, and a lost file starts again from the clock, above the
// serials of every earlier second.

#include <cstdint>
#include <string>

namespace nivra {

// The serial file for the environment (XDG_STATE_HOME, else HOME); "" when
// neither names a home for it.
std::string MsgSerialFile();

// The next serial. now: the seconds since 1970. With a file that cannot be
// used the serials of this process stay unique among themselves.
uint32_t NextMsgSerial(const std::string& file, uint64_t now);
// The same with the environment's file and the system clock.
uint32_t NextMsgSerial();

}  // namespace nivra
