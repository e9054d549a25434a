#include "ftn/FtnAddress.h"

namespace nivra {

namespace {

bool g_shortAddress = false;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr int32_t kTooBig = -1;

// The value of a digit run, or kTooBig above 65535: an FTN number is an
// unsigned 16-bit one, and keeping the low bits of a longer number would
// turn "2:70000/1" into some other board's address.
int32_t RunValue(std::string_view run) {
    int32_t v = 0;
    for (char c : run) {
        v = v * 10 + (c - '0');
        if (v > kMaxAddressNumber) return kTooBig;
    }
    return v;
}

// The 16-bit field holds the unsigned number's bits.
int16_t ToField(int32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }

bool EndsShortFormLead(std::string_view before) {
    if (before.empty()) return true;
    switch (before.back()) {
        case '\t':
        case ' ':
        case '(':
        case ',':
        case ':':
        case ';':
            return true;
        default:
            return false;
    }
}

// Positions below are 0-based indexes into text.
struct Candidate {
    std::size_t netBegin, slash, nodeEnd;
    bool hasNet, hasZone;
    bool tooBig;  // a number of it is above 65535
    int16_t zone, net, node;
};

// Digits right before `end` (exclusive): returns the first index of the run.
std::size_t RunStartBefore(std::string_view t, std::size_t end) {
    std::size_t b = end;
    while (b > 0 && IsDigit(t[b - 1])) --b;
    return b;
}

Candidate ReadAround(std::string_view t, std::size_t slash) {
    Candidate c{};
    c.slash = slash;
    std::size_t e = slash + 1;
    while (e < t.size() && IsDigit(t[e])) ++e;
    c.nodeEnd = e;
    const int32_t node = RunValue(t.substr(slash + 1, e - slash - 1));
    c.netBegin = RunStartBefore(t, slash);
    c.hasNet = c.netBegin < slash;
    const int32_t net = RunValue(t.substr(c.netBegin, slash - c.netBegin));
    int32_t zone = 0;
    if (c.hasNet && c.netBegin > 0 && t[c.netBegin - 1] == ':') {
        std::size_t zb = RunStartBefore(t, c.netBegin - 1);
        c.hasZone = zb < c.netBegin - 1;
        zone = RunValue(t.substr(zb, c.netBegin - 1 - zb));
    }
    c.tooBig = node == kTooBig || net == kTooBig || zone == kTooBig;
    c.node = ToField(node);
    c.net = ToField(net);
    c.zone = ToField(zone);
    return c;
}

}  // namespace

void SetShortAddressMode(bool on) { g_shortAddress = on; }
bool ShortAddressMode() { return g_shortAddress; }

bool SameAddress(const FtnAddress& a, const FtnAddress& b) {
    return a.Zone == b.Zone && a.Net == b.Net && a.Node == b.Node && a.Point == b.Point;
}

std::string FormatAddress(const FtnAddress& a) {
    std::string s = std::to_string(AddressNumber(a.Zone)) + ":" + std::to_string(AddressNumber(a.Net)) + "/" +
                    std::to_string(AddressNumber(a.Node));
    if (a.Point != 0) s += "." + std::to_string(AddressNumber(a.Point));
    return s;
}

namespace {

// Step 6: what follows the node. Returns the kind, or akNone when the
// candidate is dropped; `resume` is where the search goes on either way
// (just after the address when it stands).
int ReadPoint(std::string_view t, std::size_t nodeEnd, int16_t& point, std::size_t& resume) {
    point = 0;
    resume = nodeEnd;
    if (nodeEnd >= t.size()) return akNode;
    if (t[nodeEnd] == '/') return akNone;
    if (t[nodeEnd] != '.') return akNode;
    std::size_t p = nodeEnd + 1;
    while (p < t.size() && IsDigit(t[p])) ++p;
    if (p == nodeEnd + 1) {
        resume = nodeEnd + 1;
        return akNone;
    }
    resume = p;
    if (p < t.size() && t[p] == '/') return akNone;
    const int32_t v = RunValue(t.substr(nodeEnd + 1, p - nodeEnd - 1));
    if (v == kTooBig) return akNone;
    point = ToField(v);
    return akPoint;
}

}  // namespace

int ScanAddress(std::string_view t, int& pos, FtnAddress& addr) {
    return ScanAddress(t, pos, addr, g_shortAddress);
}

int ScanAddress(std::string_view t, int& pos, FtnAddress& addr, bool shortForms) {
    std::size_t at = pos <= 0 ? 0 : static_cast<std::size_t>(pos - 1);
    for (;;) {
        std::size_t slash = at < t.size() ? t.find('/', at) : std::string_view::npos;
        if (slash == std::string_view::npos) {
            pos = static_cast<int>(t.size()) + 1;
            return akNone;
        }
        const Candidate c = ReadAround(t, slash);
        if (c.nodeEnd == slash + 1) {
            pos = static_cast<int>(slash) + 2;
            return akNone;
        }
        FtnAddress cand = addr;
        if (c.tooBig) {
            at = c.nodeEnd;
            continue;
        }
        if (c.hasZone) {
            cand.Zone = c.zone;
            cand.Net = c.net;
        } else if (shortForms && EndsShortFormLead(t.substr(0, c.netBegin))) {
            if (c.hasNet) cand.Net = c.net;
        } else {
            at = c.nodeEnd;
            continue;
        }
        cand.Node = c.node;
        const int kind = ReadPoint(t, c.nodeEnd, cand.Point, at);
        if (kind == akNone) continue;
        pos = static_cast<int>(at) + 1;
        addr.Zone = cand.Zone;
        addr.Net = cand.Net;
        addr.Node = cand.Node;
        addr.Point = cand.Point;
        // An address in zone 0 is not returned; it becomes the defaults.
        if (addr.Zone != 0) return kind;
    }
}

}  // namespace nivra
