#pragma once
// Netmail mode: every freq becomes one stored message "N.msg" in the
// netmail directory (NETMAILPATH), its subject the requested names.
//
// Numbers: tossers keep their high-water mark in 1.msg and never export it,
// so number 1 is never used and an empty directory starts at 2. Numbers are
// 16-bit and read unsigned (1..65535); a name whose number does not fit
// counts as 0, like a name that is not a number. Names are written in lower
// case ("12.msg", the only form crashmail opens) and found in any case.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "freq/Freq.h"
#include "freq/FreqWriter.h"

namespace nivra {

inline constexpr int kMaxMsgNumber = 65535;
inline constexpr int kFirstMsgNumber = 2;

// The netmail directory of `settings` as a path to open ("." for the empty
// setting).
std::string NetmailDir(const TFreqSettings& settings);

// Lists *.msg of dir (any case, ordinary files) into used (indexed by
// number, size kMaxMsgNumber + 1). False with error set when dir is missing
// or not a readable directory.
bool ListMsgNumbers(const std::string& dir, std::vector<bool>& used, std::string& error);
// The high-water mark a tosser keeps in 1.msg (the replyTo word of its
// header): it exports only messages above it. 0 without a readable 1.msg.
int ReadHighWaterMark(const std::string& dir);
inline constexpr std::size_t kReplyToOffset = 184;
// Lists the netmail directory into run (MsgUsed, and MsgBase: the highest
// number or the high-water mark, whichever is higher; with OPTIMALMSGFILL
// the high-water mark alone). False with run.DirError set.
bool ScanNetmailDir(TCreateRun& run);
// The highest message number in dir; 0 for an empty or unreadable one.
uint16_t FindHighestMsgNumber(const std::string& dir);

// Writes freq as the next free message of the run: from MsgBase + 1 (at
// least 2) upward, its MSGID serial one no other message shares
// (MsgSerial.h), its text the requested names and their descriptions. The message appears under its name only
// when whole, and never replaces an existing one. False with run.Error set otherwise.
bool CreateNetMailFreq(const TFreq& freq, TCreateRun& run);
// Writes freqs as CreateNetMailFreq does, numbered in order, with one flush
// of the directory for them all: ok[i] tells whether freqs[i]'s message is
// on disk under its name; run.Error holds the last failure.
void CreateNetMailFreqs(const std::vector<const TFreq*>& freqs, TCreateRun& run, std::vector<bool>& ok);

}  // namespace nivra
