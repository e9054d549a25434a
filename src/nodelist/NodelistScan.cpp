/*
 * Turns nodelist text into sorted address records, and a single line into a full entry. A system
 * line gives only its own number, so the scanner carries zone, net and node from line to line, and
 * the order of the lines decides each address. The records hold only where a line stands and how
 * long it is; the line is read again later and given to ParseNodeLine, which repeats the keyword,
 * number and field-count checks of the scan.
 */
#include "nodelist/NodelistScan.h"

#include <algorithm>
#include <cstring>

namespace nivra {
namespace {

enum class Keyword { None, Zone, Region, Host, Hub, Pvt, Hold, Down, Point, Boss, Unknown };

// Folds only the letters a to z, so the result does not depend on the locale.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        char d = b[i];
        if (d >= 'a' && d <= 'z') d = char(d - 'a' + 'A');
        if (c != d) return false;
    }
    return true;
}

// An empty keyword field is a plain node (None) and must stay distinct from a word that is not in
// the table (Unknown), which makes the line damaged.
Keyword KeywordOf(std::string_view w) {
    if (w.empty()) return Keyword::None;
    static constexpr std::pair<std::string_view, Keyword> kWords[] = {
        {"ZONE", Keyword::Zone}, {"REGION", Keyword::Region}, {"HOST", Keyword::Host},
        {"HUB", Keyword::Hub},   {"PVT", Keyword::Pvt},       {"HOLD", Keyword::Hold},
        {"DOWN", Keyword::Down}, {"POINT", Keyword::Point},   {"BOSS", Keyword::Boss},
    };
    for (const auto& [text, k] : kWords)
        if (EqualsNoCase(w, text)) return k;
    return Keyword::Unknown;
}

// None falls to the default and becomes a plain Node. Boss and Unknown would too, but
// ParseNodeLine turns them away before it asks.
NodeStatus StatusOf(Keyword k) {
    switch (k) {
        case Keyword::Zone:
            return NodeStatus::Zone;
        case Keyword::Region:
            return NodeStatus::Region;
        case Keyword::Host:
            return NodeStatus::Host;
        case Keyword::Hub:
            return NodeStatus::Hub;
        case Keyword::Pvt:
            return NodeStatus::Pvt;
        case Keyword::Hold:
            return NodeStatus::Hold;
        case Keyword::Down:
            return NodeStatus::Down;
        case Keyword::Point:
            return NodeStatus::Point;
        default:
            return NodeStatus::Node;
    }
}

// 0..65535 written in decimal digits only; -1 otherwise.
int32_t Number(std::string_view s) {
    // Five digits at most keep the sum at 99999 or less, so it cannot overflow; "70000" passes
    // here and is refused by the range check at the end.
    if (s.empty() || s.size() > 5) return -1;
    int32_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return -1;
        v = v * 10 + (c - '0');
    }
    return v <= 65535 ? v : -1;
}

// "zone:net/node" of a Boss line, strictly.
bool BossAddress(std::string_view s, int32_t& zone, int32_t& net, int32_t& node) {
    // "2:5/9@net" gives zone 2, net 5 and node 9. A point such as "2:5/9.1" is refused, because
    // Number takes no '.'.
    const std::size_t colon = s.find(':'), slash = s.find('/');
    if (colon == std::string_view::npos || slash == std::string_view::npos || slash < colon) return false;
    std::string_view rest = s.substr(slash + 1);
    if (const std::size_t at = rest.find('@'); at != std::string_view::npos) rest = rest.substr(0, at);
    zone = Number(s.substr(0, colon));
    net = Number(s.substr(colon + 1, slash - colon - 1));
    node = Number(rest);
    return zone > 0 && net >= 0 && node >= 0;
}

// Returns the field at pos and moves pos behind its comma. After the last field pos is size + 1,
// not size, which lets a caller tell the end of the line from an empty field after a trailing
// comma.
std::string_view Field(std::string_view line, std::size_t& pos) {
    const std::size_t comma = line.find(',', pos);
    const std::size_t end = comma == std::string_view::npos ? line.size() : comma;
    const std::string_view f = line.substr(pos, end - pos);
    pos = comma == std::string_view::npos ? line.size() + 1 : comma + 1;
    return f;
}

// Whether the line has at least `n` fields; stops counting there.
bool HasFields(std::string_view line, std::size_t n) {
    // Each comma found adds a field, so seven fields need six commas; text after the sixth is not
    // looked at.
    std::size_t fields = 1;
    for (const char *p = line.data(), *end = p + line.size(); fields < n; ++fields) {
        p = static_cast<const char*>(std::memchr(p, ',', std::size_t(end - p)));
        if (p == nullptr) return false;
        ++p;
    }
    return true;
}

// A system line has keyword, number, name, location, sysop, phone and
// speed; flags may follow.
constexpr std::size_t kSystemFields = 7;

std::string Blanks(std::string_view s) {
    std::string out(s);
    std::replace(out.begin(), out.end(), '_', ' ');
    return out;
}

// Holds the place in the list that the next line is read against. It writes to the caller's result
// by reference, so that result must outlive it.
class Scanner {
public:
    explicit Scanner(TNodelistScan& out) : out_(out) {}

    void Line(std::string_view line, uint32_t offset) {
        std::size_t pos = 0;
        const Keyword k = KeywordOf(Field(line, pos));
        const std::string_view numberText = Field(line, pos);
        // Boss is handled before the number check because its second field is an address, which
        // Number would refuse, and it need not have the seven fields of a system line.
        if (k == Keyword::Boss) return Boss(numberText);
        const int32_t n = Number(numberText);
        if (k == Keyword::Unknown || n < 0 || !HasFields(line, kSystemFields)) return Damaged(k);
        switch (k) {
            case Keyword::Zone:
                // A zone line also opens the net of the same number: "Zone,2" is 2:2/0, and plain
                // lines right after it are nodes of net 2.
                zone_ = net_ = n, node_ = 0, hasZone_ = hasNet_ = true, boss_ = false;
                return Add(0, offset, line.size());
            case Keyword::Region:
            case Keyword::Host:
                if (!hasZone_) return Damaged(k);
                net_ = n, node_ = 0, hasNet_ = true, boss_ = false;
                return Add(0, offset, line.size());
            case Keyword::Point:
                if (!hasNet_) return Damaged(k);
                // The point belongs to the node last set: "Point,3" after node 9 of 2:5 is
                // 2:5/9.3.
                return Add(n, offset, line.size());
            default:
                if (!hasNet_) return Damaged(k);
                // Under a Boss line the lines are that node's points, plain
                // or Pvt, Hold and Down ones.
                if (boss_ && k != Keyword::Hub) return Add(n, offset, line.size());
                // A Hub line ends the Boss section, so it and the plain lines after it are nodes
                // of the net again.
                boss_ = false;
                node_ = n;
                return Add(0, offset, line.size());
        }
    }

private:
    void Boss(std::string_view address) {
        int32_t z, n, f;
        if (!BossAddress(address, z, n, f)) {
            // Without a readable boss address the lines that follow have no node to belong to.
            // They count as damaged until a good Zone or Boss line sets the place again; Region
            // and Host cannot, since they need a zone.
            hasZone_ = hasNet_ = boss_ = false;
            ++out_.Damaged;
            return;
        }
        zone_ = z, net_ = n, node_ = f, hasZone_ = hasNet_ = boss_ = true;
    }

    // A damaged line that would have set the zone or net leaves the lines
    // after it without a place: they are skipped until the next good one.
    void Damaged(Keyword k) {
        ++out_.Damaged;
        if (k == Keyword::Zone) hasZone_ = hasNet_ = false;
        if (k == Keyword::Region || k == Keyword::Host) hasNet_ = false;
    }

    void Add(int32_t point, uint32_t offset, std::size_t length) {
        TNodeRecord r;
        // The casts lose nothing: zone, net, node and point all come from Number, which gives at
        // most 65535, and negative results were refused earlier. Point 0 stands for the node
        // itself.
        r.Zone = uint16_t(zone_), r.Net = uint16_t(net_), r.Node = uint16_t(node_), r.Point = uint16_t(point);
        r.Offset = offset, r.Length = uint32_t(length);
        out_.Records.push_back(r);
    }

    TNodelistScan& out_;
    int32_t zone_ = 0, net_ = 0, node_ = 0;
    // Separate flags are needed because 0 passes as a number and so cannot mean "not set". While
    // boss_ is set, plain lines are points of node_.
    bool hasZone_ = false, hasNet_ = false, boss_ = false;
};

}  // namespace

TNodelistScan ScanNodelist(std::string_view text, uint32_t baseOffset) {
    TNodelistScan out;
    // Only a guess at the capacity, one record for 64 bytes of text; shorter lines just make the
    // vector grow.
    out.Records.reserve(text.size() / 64);
    Scanner scanner(out);
    std::size_t at = 0;
    while (at < text.size()) {
        const char* nl = static_cast<const char*>(std::memchr(text.data() + at, '\n', text.size() - at));
        const std::size_t end = nl ? std::size_t(nl - text.data()) : text.size();
        std::string_view line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // A line starting with the DOS end-of-file character ends the list, whatever follows it.
        if (!line.empty() && line[0] == '\x1a') break;
        // The offset is that of the line's first byte, and the length leaves out the line end, so
        // reading that range gives exactly the text seen here.
        if (!line.empty() && line[0] != ';') scanner.Line(line, uint32_t(baseOffset + at));
        at = end + 1;
    }
    // By address, and of one address the line that came first.
    std::sort(out.Records.begin(), out.Records.end(), [](const TNodeRecord& a, const TNodeRecord& b) {
        return RecordKeyLess(a, b) || (!RecordKeyLess(b, a) && a.Offset < b.Offset);
    });
    const auto same = [](const TNodeRecord& a, const TNodeRecord& b) {
        return !RecordKeyLess(a, b) && !RecordKeyLess(b, a);
    };
    // unique keeps the first of equal neighbours, which is the earliest line thanks to the offset
    // in the sort. Three lines of one address leave one record and count as two duplicates.
    const auto last = std::unique(out.Records.begin(), out.Records.end(), same);
    out.Duplicates = int(out.Records.end() - last);
    out.Records.erase(last, out.Records.end());
    return out;
}

bool ParseNodeLine(std::string_view line, TNodeEntry& e) {
    // All the checks come before the first write, so a refused line leaves e as it was. Seven
    // fields are assured here for the Field calls below. The address is not filled in, since the
    // line alone does not give it.
    if (!HasFields(line, kSystemFields)) return false;
    std::size_t pos = 0;
    const Keyword k = KeywordOf(Field(line, pos));
    if (k == Keyword::Unknown || k == Keyword::Boss) return false;
    if (Number(Field(line, pos)) < 0) return false;
    e.Status = StatusOf(k);
    e.Name = Blanks(Field(line, pos));
    e.Location = Blanks(Field(line, pos));
    e.Sysop = Blanks(Field(line, pos));
    e.Phone = std::string(Field(line, pos));
    e.Baud = std::string(Field(line, pos));
    e.Flags.clear();
    bool user = false;
    // A bare "U" marks the flags after it as user flags and is not stored itself: "CM,U,XA" gives
    // "CM" and "U,XA". Empty fields are dropped.
    while (pos <= line.size()) {
        const std::string_view f = Field(line, pos);
        if (f.empty()) continue;
        if (!user && f == "U") {
            user = true;
            continue;
        }
        e.Flags.push_back(user ? "U," + std::string(f) : std::string(f));
    }
    return true;
}

// Gives the second field as a number, or -1 when it is not one. A lookup compares it with the
// number it expects, to notice that the text at an indexed offset has changed.
int32_t LineNumberField(std::string_view line) {
    std::size_t pos = 0;
    Field(line, pos);
    return Number(Field(line, pos));
}

}  // namespace nivra
