#pragma once
// Outbound mode: a freq becomes one line of the destination's request file
// in a Binkley-style outbound (BINKOUTBOUND) and an empty flow file of the
// freq's flavour, so that the mailer calls and sends the request.
//
// Names as binkd reads them: net and node in four lower-case hex digits
// ("139c00c8"), other zones in "<outbound>.<zone, 3 hex digits>", points in
// "<net node>.pnt/<point, 8 hex digits>". Zone and point directories are
// opened by binkd only under those exact lower-case names; request and flow
// files are found in any case, and an existing one is the one used. The
// outbound directory itself keeps its letter case. Numbers are printed as
// the unsigned 16-bit values they are stored as (-1 is "ffff").

#include <cstdint>
#include <string>

#include "freq/Freq.h"

namespace nivra {

// The path without extension of the destination's outbound files; the own
// zone is the zone of [FREQ] ADDRESS. Empty when BINKOUTBOUND is not set.
std::string OutboundBaseName(const FtnAddress& to);
// The same for an explicit outbound directory and own zone.
std::string OutboundBaseName(const FtnAddress& to, const std::string& outbound, int16_t ownZone);

// The flow-file extension of an attribute set: ".flo", ".dlo" (Dir),
// ".hlo" (Hold), ".clo" (Cra), ".ilo" (Imm); the later one in that list
// wins.
const char* FlavourExtension(uint32_t attr);

// Appends freq.FileName to the destination's request file and makes sure
// the flow file exists (unless CREATE_LO NO). False with error set; then
// neither file changed in a way a mailer could act on.
bool CreateBinkFreq(const TFreq& freq, std::string& error);

// A file name fit for one line of a request file: not empty, without a
// line break, NUL or path separator. Otherwise false with the reason.
bool RequestableName(std::string_view name, std::string& error);

// Whether the destination is busy (a .bsy or .csy, any case, not our own
// stale one).
bool OutboundBusy(const std::string& baseName);

}  // namespace nivra
