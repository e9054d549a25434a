#pragma once
// One system of the nodelist or a point list, as its line describes it, and
// what the request road needs to know of it: can it be called, does it take
// file requests.

#include <string>
#include <string_view>
#include <vector>

#include "ftn/FtnAddress.h"

namespace nivra {

// The line's keyword; a line without one is a plain node.
enum class NodeStatus { Node, Zone, Region, Host, Hub, Pvt, Hold, Down, Point };

struct TNodeEntry {
    FtnAddress Address;
    NodeStatus Status = NodeStatus::Node;
    // Underscores of the distribution form are blanks here.
    std::string Name;
    std::string Location;
    std::string Sysop;
    std::string Phone;
    std::string Baud;
    // The flags as written ("CM", "INA:bbs.example.org", "IBN:24555"); user
    // flags (those after a bare "U") keep a "U," in front.
    std::vector<std::string> Flags;
};

// "Pvt", "Hold", ... and "" for a plain node.
std::string_view StatusKeyword(NodeStatus s);

// The flag's name: the part before ':' ("IBN" of "IBN:24555").
std::string_view FlagName(std::string_view flag);
bool HasFlag(const TNodeEntry& e, std::string_view name);

// Any of the file-request flags XA, XB, XC, XP, XR, XW, XX.
bool TakesFileRequests(const TNodeEntry& e);
// Any flag that says how to reach it over the Internet.
bool HasInternetFlag(const TNodeEntry& e);

// Why a request to this system would not arrive, in a few words of what
// the nodelist says ("Down (not operational)"); empty when nothing stands
// against it. nullptr: the address is in no list read ("not listed").
std::string FreqObstacle(const TNodeEntry* e);

// The flags in words, one line each ("CM: accepts mail 24 hours a day").
// Flags it does not know are shown as they stand.
std::vector<std::string> ExplainFlags(const TNodeEntry& e);

}  // namespace nivra
