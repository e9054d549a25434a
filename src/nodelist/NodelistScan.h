#pragma once
// Reading the distribution nodelist and point lists: the comma-separated
// lines, the keywords that set zone, net and node for the lines after them,
// and the fields of one system's line. A line that does not fit is skipped
// and counted, never guessed at.

#include <cstdint>
#include <string_view>
#include <vector>

#include "nodelist/NodeEntry.h"

namespace nivra {

// A system's line in the file: its address and where the line stands.
struct TNodeRecord {
    uint16_t Zone = 0, Net = 0, Node = 0, Point = 0;
    uint32_t Offset = 0, Length = 0;
};

inline bool RecordKeyLess(const TNodeRecord& a, const TNodeRecord& b) {
    if (a.Zone != b.Zone) return a.Zone < b.Zone;
    if (a.Net != b.Net) return a.Net < b.Net;
    if (a.Node != b.Node) return a.Node < b.Node;
    return a.Point < b.Point;
}

struct TNodelistScan {
    // Sorted by address; of two lines for one address the first counts.
    std::vector<TNodeRecord> Records;
    int Damaged = 0;     // lines skipped as unreadable or out of context
    int Duplicates = 0;  // later lines for an address already listed
};

// Every system of the file's text. Lines end in LF or CR LF; ';' starts a
// comment line; a ^Z ends the text.
TNodelistScan ScanNodelist(std::string_view text, uint32_t baseOffset = 0);

// The fields of one system's line (without its line end); the address is
// not in the line and is left as it is. False for a line that is no
// system's (too few fields, an unknown keyword).
bool ParseNodeLine(std::string_view line, TNodeEntry& e);

// The node or point number the line itself carries (its second field),
// -1 when it has none: a check that a line read again is still the one the
// index points at.
int32_t LineNumberField(std::string_view line);

}  // namespace nivra
