/*
 * Builds the bytes of one stored netmail message in memory. FillMsgInfo gathers addresses,
 * subject, attributes and time into a TMsgInfo, and WriteStoredMessage turns that into a
 * fixed-size binary header followed by control lines and the caller's text. The time goes out as
 * text, as a packed DOS date and time and, when no serial is given, folded into the MSGID. Clock
 * fields are forced into range on the way, so a bad clock value cannot break a field's width.
 */
#include "freq/StoredMessage.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "config/Strings.h"
#include "filelist/ListSettings.h"

namespace nivra {

namespace {

// FTS-0001 stored message header, all numbers little-endian:
//   0 fromUserName[36]  36 toUserName[36]  72 subject[72]  144 DateTime[20]
// 164 timesRead  166 destNode  168 origNode  170 cost  172 origNet
// 174 destNet  176 dateWritten (date word, time word)  180 dateArrived
// 184 replyTo  186 Attribute  188 nextReply  190 text
constexpr std::size_t kNameSize = 36, kSubjectSize = 72, kDateSize = 20;
// Header appends its fields one after another without using these offsets, so the order and width
// of its Put calls fix the layout. The asserts below check that the sizes add up, for example 36 *
// 2 + 72 + 20 = 164.
constexpr std::size_t kOffTimesRead = 164, kOffDateWritten = 176, kOffAttribute = 186;
constexpr std::size_t kHeaderSize = 190;
static_assert(kNameSize * 2 + kSubjectSize + kDateSize == kOffTimesRead);
static_assert(kOffTimesRead + 6 * 2 == kOffDateWritten);
static_assert(kOffDateWritten + 4 + 4 + 2 == kOffAttribute);
static_assert(kOffAttribute + 2 + 2 == kHeaderSize);

// Tossers read the name and subject fields as zero-terminated strings, so
// a text keeps one byte of its field for the zero.
void PutText(std::string& out, std::string_view text, std::size_t field) {
    // A 40-character name in a 36-byte field is cut to 35 and gets one zero; a shorter text is
    // padded with zeros to the full width. The field must be at least 1, or field - 1 would wrap.
    std::string_view cut = text.substr(0, std::min(text.size(), field - 1));
    out.append(cut);
    out.append(field - cut.size(), '\0');
}

void PutU16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

std::string Header(const TMsgInfo& m) {
    std::string h;
    h.reserve(kHeaderSize);
    PutText(h, m.From.Name, kNameSize);
    PutText(h, m.To.Name, kNameSize);
    PutText(h, m.Subject, kSubjectSize);
    PutText(h, MsgDateText(m.Time), kDateSize);
    PutU16(h, 0);                                   // timesRead
    PutU16(h, static_cast<uint16_t>(m.To.Node));    // destNode
    PutU16(h, static_cast<uint16_t>(m.From.Node));  // origNode
    PutU16(h, 0);                                   // cost
    PutU16(h, static_cast<uint16_t>(m.From.Net));   // origNet
    PutU16(h, static_cast<uint16_t>(m.To.Net));     // destNet
    PutU16(h, m.Written >> 16);                     // dateWritten: date
    PutU16(h, m.Written & 0xFFFF);                  //              time
    PutU16(h, 0);                                   // dateArrived
    // The arrival stamp takes two words, as dateWritten does; dropping one would shift the
    // Attribute.
    PutU16(h, 0);
    PutU16(h, 0);                // replyTo
    PutU16(h, m.Attr & 0xFFFF);  // Attribute
    PutU16(h, 0);                // nextReply
    return h;
}

// The first word after the Ctrl-A of a control line.
std::string_view KludgeWord(std::string_view line) {
    // The line must not be empty here, which DuplicatesOwnKludge checks first. Without a
    // delimiter, end is npos and substr takes the whole rest.
    line.remove_prefix(1);
    std::size_t end = line.find_first_of(" \t\r\n,-./:\"'");
    return line.substr(0, end);
}

// The match is exact and case-sensitive. A colon ends the word, so "MSGID:" is caught, while a
// caller's own FLAGS or PID line stays.
bool DuplicatesOwnKludge(std::string_view line) {
    if (line.empty() || line[0] != '\x01') return false;
    std::string_view w = KludgeWord(line);
    return w == "FMPT" || w == "TOPT" || w == "INTL" || w == "MSGID";
}

std::string FlagsLine(uint32_t attr) {
    std::string names;
    for (int bit = 16; bit < 32; ++bit)
        if (attr & (1u << bit)) names += UpCaseCopy(AttrName(bit)) + ' ';
    return "\x01"
           "FLAGS " +
           TrimRight(names);
}

// Address numbers are 16-bit on disk; the control lines print them as the
// unsigned numbers the header carries, so a peer never meets a minus sign.
std::string U16(int16_t v) { return std::to_string(static_cast<uint16_t>(v)); }

std::string NodeText(const FtnAddress& a) { return U16(a.Zone) + ":" + U16(a.Net) + "/" + U16(a.Node); }

std::string FullText(const FtnAddress& a) {
    return a.Point != 0 ? NodeText(a) + "." + U16(a.Point) : NodeText(a);
}

int Clamp(int v, int lo, int hi) { return std::max(lo, std::min(hi, v)); }

}  // namespace

uint32_t PackDosTime(const TLocalTime& t) {
    const uint32_t year = static_cast<uint32_t>(Clamp(t.Year, 1980, 2107) - 1980);
    // Day sits in bits 0-4, month in 5-8, year in 9-15. 15 March 2024 gives 15 | 3 << 5 | 44 << 9
    // = 0x586F, and 13:45:30 gives 0x6DAF, so the result is 0x586F6DAF. Seconds are halved to fit
    // five bits, so 30 and 31 pack alike.
    const uint32_t date = static_cast<uint32_t>(Clamp(t.Day, 1, 31)) |
                          static_cast<uint32_t>(Clamp(t.Month, 1, 12)) << 5 | year << 9;
    const uint32_t time = static_cast<uint32_t>(Clamp(t.Second, 0, 59) / 2) |
                          static_cast<uint32_t>(Clamp(t.Minute, 0, 59)) << 5 |
                          static_cast<uint32_t>(Clamp(t.Hour, 0, 23)) << 11;
    return date << 16 | time;
}

std::string MsgDateText(const TLocalTime& t) {
    static constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char buf[32];
    // The text is 19 characters, which with its zero exactly fills the header's 20-byte field. The
    // double remainder keeps the year in 0..99 even when it is negative.
    std::snprintf(buf, sizeof buf, "%02d %s %02d  %02d:%02d:%02d", Clamp(t.Day, 1, 31),
                  kMonths[static_cast<std::size_t>(Clamp(t.Month, 1, 12) - 1)], ((t.Year % 100) + 100) % 100,
                  Clamp(t.Hour, 0, 23), Clamp(t.Minute, 0, 59), Clamp(t.Second, 0, 59));
    return buf;
}

uint32_t MsgIdSerial(const TLocalTime& t) {
    TLocalTime s = t;
    const int yearMod = ((t.Year - 1980) % 4 + 4) % 4;
    // The year bits carry what packing loses: the hundredths in steps of 8 and the odd second.
    // 2024 with second 31 and hundredths 50 becomes 1980 + 0 + 4 * 6 + 64 = 2068. The largest
    // result is 1980 + 3 + 48 + 64 = 2095, so PackDosTime does not clamp it.
    s.Year = 1980 + yearMod + 4 * (Clamp(t.Hundredths, 0, 99) / 8) + 64 * (Clamp(t.Second, 0, 59) % 2);
    return PackDosTime(s);
}

TMsgInfo FillMsgInfo(const FtnAddress& from, const FtnAddress& to, std::string_view subject, uint32_t attr,
                     const TLocalTime& now) {
    TMsgInfo m;
    m.From = from;
    m.To = to;
    m.Subject = CutStr(subject);
    m.Attr = attr;
    m.Time = now;
    m.Written = PackDosTime(m.Time);
    return m;
}

std::string WriteStoredMessage(const TMsgInfo& info, std::vector<std::string> lines) {
    // The vector came by value, so dropping lines here leaves the caller's list alone.
    std::erase_if(lines, [](const std::string& l) { return DuplicatesOwnKludge(l); });
    std::vector<std::string> head;
    head.push_back("\x01INTL " + NodeText(info.To) + " " + NodeText(info.From));
    if (info.From.Point != 0)
        head.push_back(
            "\x01"
            "FMPT " +
            U16(info.From.Point));
    if (info.To.Point != 0) head.push_back("\x01TOPT " + U16(info.To.Point));
    char serial[16];
    std::snprintf(serial, sizeof serial, "%08X", info.Serial ? *info.Serial : MsgIdSerial(info.Time));
    head.push_back("\x01MSGID: " + FullText(info.From) + " " + serial);
    // The comparison is signed: an Attr with bit 31 set is negative and gets no FLAGS line.
    const int32_t signedAttr = static_cast<int32_t>(info.Attr);
    if (signedAttr > 65535) head.push_back(FlagsLine(info.Attr));

    std::string out = Header(info);
    for (std::vector<std::string>* part : {&head, &lines}) {
        // Each line is copied, then cleaned before its own carriage return is added; the control
        // lines built above pass through the same step.
        for (std::string line : *part) {
            std::replace_if(
                line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; }, ' ');
            out += line;
            out += '\r';
        }
    }
    return out;
}

}  // namespace nivra
