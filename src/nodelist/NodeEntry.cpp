/*
 * Answers questions about a parsed nodelist entry: which flags it carries, what stands against a
 * file request to it and what its flags mean in words. The request checks go through HasFlag,
 * which compares flag names without their ':' values. FreqObstacle weighs status and flags into a
 * single reason, while ExplainFlags keeps the order of the entry's flags.
 */
#include "nodelist/NodeEntry.h"

#include <array>
#include <utility>

namespace nivra {

std::string_view StatusKeyword(NodeStatus s) {
    switch (s) {
        case NodeStatus::Node:
            return "";
        case NodeStatus::Zone:
            return "Zone";
        case NodeStatus::Region:
            return "Region";
        case NodeStatus::Host:
            return "Host";
        case NodeStatus::Hub:
            return "Hub";
        case NodeStatus::Pvt:
            return "Pvt";
        case NodeStatus::Hold:
            return "Hold";
        case NodeStatus::Down:
            return "Down";
        case NodeStatus::Point:
            return "Point";
    }
    return "";
}

std::string_view FlagName(std::string_view flag) {
    // A user flag is named by what follows its prefix: "U,XA:1" gives "XA".
    if (flag.starts_with("U,")) flag.remove_prefix(2);
    const std::size_t colon = flag.find(':');
    return colon == std::string_view::npos ? flag : flag.substr(0, colon);
}

bool HasFlag(const TNodeEntry& e, std::string_view name) {
    // User flags are passed over although FlagName could name them, so "U,XA" does not make a
    // system one that takes file requests.
    for (const std::string& f : e.Flags)
        if (!f.starts_with("U,") && FlagName(f) == name) return true;
    return false;
}

bool TakesFileRequests(const TNodeEntry& e) {
    for (std::string_view x : {"XA", "XB", "XC", "XP", "XR", "XW", "XX"})
        if (HasFlag(e, x)) return true;
    return false;
}

bool HasInternetFlag(const TNodeEntry& e) {
    // INA and IEM have a meaning in the table below but do not count here: a Pvt system with INA
    // alone is still reported as having no way to call it.
    for (std::string_view x : {"IBN", "IFC", "IFT", "ITN", "IVM", "IP"})
        if (HasFlag(e, x)) return true;
    return false;
}

std::string FreqObstacle(const TNodeEntry* e) {
    if (e == nullptr) return "not listed";
    // Status is judged before the flags, so a Down system that lists XA still gives the Down
    // reason. A Pvt system with an Internet flag goes on to the file-request check like a plain
    // node.
    switch (e->Status) {
        case NodeStatus::Down:
            return "Down (not operational)";
        case NodeStatus::Hold:
            return "Hold (takes no calls now)";
        case NodeStatus::Pvt:
            if (!HasInternetFlag(*e)) return "Pvt, with no way to call it";
            break;
        default:
            break;
    }
    if (!TakesFileRequests(*e)) return "no file-request flag (XA..XX)";
    return {};
}

namespace {

using Meaning = std::pair<std::string_view, std::string_view>;

// The flags of the distribution nodelist an operator meets most; the rest
// is shown as written.
constexpr std::array kMeanings = {
    Meaning{"CM", "accepts mail 24 hours a day"},
    Meaning{"ICM", "accepts Internet mail 24 hours a day"},
    Meaning{"MO", "mail only, no BBS"},
    Meaning{"LO", "takes calls from listed systems only"},
    Meaning{"XA", "file requests: Bark and WaZOO, with update requests"},
    Meaning{"XB", "file requests: Bark with update requests, WaZOO"},
    Meaning{"XC", "file requests: Bark, WaZOO with update requests"},
    Meaning{"XP", "file requests: Bark with update requests"},
    Meaning{"XR", "file requests: Bark and WaZOO"},
    Meaning{"XW", "file requests: WaZOO"},
    Meaning{"XX", "file requests: WaZOO with update requests"},
    Meaning{"IBN", "binkp over the Internet"},
    Meaning{"IFC", "EMSI/ifcico over the Internet"},
    Meaning{"ITN", "telnet"},
    Meaning{"IVM", "vmodem"},
    Meaning{"IFT", "FTP"},
    Meaning{"IP", "reachable over the Internet"},
    Meaning{"INA", "Internet host"},
    Meaning{"IEM", "e-mail"},
    Meaning{"PING", "answers PING and TRACE messages"},
    Meaning{"V34", "modem: V.34"},
    Meaning{"V32B", "modem: V.32bis"},
    Meaning{"V42B", "modem: V.42bis"},
    Meaning{"X75", "ISDN: X.75"},
};

}  // namespace

std::vector<std::string> ExplainFlags(const TNodeEntry& e) {
    std::vector<std::string> out;
    for (const std::string& f : e.Flags) {
        if (f.starts_with("U,")) {
            out.push_back("user flag " + f.substr(2));
            continue;
        }
        const std::string_view name = FlagName(f);
        // The line starts from the whole flag, value included: "IBN:24555" becomes "IBN:24555:
        // binkp over the Internet".
        std::string line = f;
        for (const Meaning& m : kMeanings)
            if (m.first == name) {
                line += ": ";
                line += m.second;
                break;
            }
        // The line still equals the flag only when the table had no match; "TAB" then becomes
        // "TAB: online hours (UTC letters)".
        if (name.size() == 3 && name[0] == 'T' && line == f) line += ": online hours (UTC letters)";
        out.push_back(std::move(line));
    }
    return out;
}

}  // namespace nivra
