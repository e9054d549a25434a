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
#include <vector>

#include "freq/Freq.h"
#include "freq/WriterEnv.h"

namespace nivra {

// The path without extension of the destination's outbound files; the own
// zone is the zone of [FREQ] ADDRESS. Empty when BINKOUTBOUND is not set.
std::string OutboundBaseName(const FtnAddress& to, const TFreqSettings& settings);
// The same for an explicit outbound directory and own zone.
std::string OutboundBaseName(const FtnAddress& to, const std::string& outbound, int16_t ownZone);

// The flow-file extension of an attribute set: ".flo", ".dlo" (Dir),
// ".hlo" (Hold), ".clo" (Cra), ".ilo" (Imm); the later one in that list
// wins.
const char* FlavourExtension(uint32_t attr);

// Adds the names of freqs that go to one destination (one outbound base
// name) to its request file in one rewrite, and makes sure the flow file
// of each flavour exists (unless CREATE_LO NO). A name pending in the file
// already, in any case, is not added again. The files are changed only
// under the destination's busy flag: one held by another running instance
// of this program is waited for, one held by a mailer (a session that may
// delete the request file when it ends) fails them all. ok[i] tells
// whether freqs[i] is now in the file on disk; a name that cannot be a
// request line fails alone, any other failure fails every freq, leaves
// nothing a mailer could act on, and error says why. Settings and the
// write(2) used are the run's (env). `errorPage`, when given, gets the
// code page of a freq's name the error holds (866 when it holds none).
void CreateBinkFreqs(const std::vector<const TFreq*>& freqs, const TWriterEnv& env, std::vector<bool>& ok,
                     std::string& error, TCodePage* errorPage = nullptr);
// The same for one freq.
bool CreateBinkFreq(const TFreq& freq, const TWriterEnv& env, std::string& error,
                    TCodePage* errorPage = nullptr);

// Removes the busy flags (and temporary files) that runs of this program
// killed while writing left in the outbound, its zone directories and
// their point directories: a flag of ours whose process is gone.
void RemoveStaleOwnFlags(const std::string& outbound);

// A file name fit for one line of a request file: not empty, without a
// line break, NUL or path separator. Otherwise false with the reason.
bool RequestableName(std::string_view name, std::string& error);

// Whether a mailer holds the destination (a .bsy or .csy, any case, that
// is not a flag of this program).
bool OutboundBusy(const std::string& baseName);

}  // namespace nivra
