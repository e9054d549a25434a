// Netmail written in NETMAIL mode, exported by a real tosser (crashmail):
// every message leaves for the right address with its subject and control
// lines intact.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>

#include "PeerSupport.h"
#include "freq/Clock.h"
#include "freq/Freq.h"
#include "freq/FreqWriter.h"
#include "support/TempDir.h"

namespace nivra {
namespace {

// Sends four file requests through the freq writer as netmail, lets crashmail scan and pack them,
// then decodes the packets and checks what arrived. Addr makes the addresses, Prefs the settings
// crashmail reads, and ReadPacket turns packet bytes into PackedMsg records that the test looks up
// by subject. The order matters: directories, settings and messages must be on disk before
// crashmail starts, and the packets are read only after it has ended. The freq settings are shared
// state, replaced while the messages are written and put back before the scan.
FtnAddress Addr(int zone, int net, int node, int point, std::string name) {
    FtnAddress a;
    a.Zone = static_cast<int16_t>(zone);
    a.Net = static_cast<int16_t>(net);
    a.Node = static_cast<int16_t>(node);
    a.Point = static_cast<int16_t>(point);
    a.Name = std::move(name);
    return a;
}

// One message of a type 2 packet.
struct PackedMsg {
    // The packed header has net and node but no zone or point, so the test looks for those in the
    // control lines at the start of Text.
    int OrigNode = 0, DestNode = 0, OrigNet = 0, DestNet = 0, Attr = 0;
    std::string To, From, Subject, Text;
};

// The messages of a packet: a 58-byte header, then packed messages (type
// 2, six words, a 20-byte date, three zero-terminated names and the
// zero-terminated text), ended by a zero word.
std::vector<PackedMsg> ReadPacket(const std::string& pkt) {
    std::vector<PackedMsg> out;
    std::size_t pos = 58;
    // Words are stored low byte first: 0x9C 0x13 gives 0x139C, which is 5020. The casts keep bytes
    // from 0x80 up from being sign-extended where char is signed.
    auto word = [&](std::size_t at) {
        return static_cast<int>(static_cast<unsigned char>(pkt[at]) | static_cast<unsigned char>(pkt[at + 1]) << 8);
    };
    // Moves the caller's position past the terminating zero, so successive calls read successive
    // fields.
    auto cstr = [&](std::size_t& at) {
        std::size_t end = pkt.find('\0', at);
        if (end == std::string::npos) end = pkt.size();
        std::string s = pkt.substr(at, end - at);
        at = end + 1;
        return s;
    };
    // The size test must come first, as word() does no bounds check; its 34 bytes cover the type,
    // the six words and the date. The closing zero word ends the loop.
    while (pos + 34 <= pkt.size() && word(pos) == 2) {
        PackedMsg m;
        m.OrigNode = word(pos + 2);
        m.DestNode = word(pos + 4);
        m.OrigNet = word(pos + 6);
        m.DestNet = word(pos + 8);
        m.Attr = word(pos + 10);
        // 14 bytes are the type and six words, 20 the date; the sixth word and the date are
        // skipped unread.
        pos += 14 + 20;
        m.To = cstr(pos);
        m.From = cstr(pos);
        m.Subject = cstr(pos);
        m.Text = cstr(pos);
        out.push_back(m);
    }
    return out;
}

// The address 2:5020/1234.5 here must match the sender the test gives its freqs, and the
// directories must be the ones it creates beforehand.
std::string Prefs(const std::string& root) {
    return "SYSOP \"Ivan Petrov\"\n"
           "LOGFILE \"" + root + "/crashmail.log\"\nLOGLEVEL 6\n"
           "DUPEFILE \"" + root + "/dupes\" 200\nSTATSFILE \"" + root + "/stats\"\n"
           "DEFAULTZONE 2\n"
           "INBOUND \"" + root + "/inbound\"\nOUTBOUND \"" + root + "/outbound\"\n"
           "TEMPDIR \"" + root + "/tmp\"\nCREATEPKTDIR \"" + root + "/tmp\"\nPACKETDIR \"" + root + "/pkt\"\n"
           "AKA 2:5020/1234.5\nDOMAIN \"FidoNet\"\n"
           "NODE 2:5020/1234.0 \"\" \"\" PACKNETMAIL\n"
           // Everything leaves through the boss node, so one packet holds
           // every message with its own destination.
           "ROUTE \"*:*/*.*\" \"2:5020/1234.0\" 2:5020/1234.5\n"
           "MSG_HIGHWATER\n"
           "NETMAIL \"NETMAIL\" 2:5020/1234.5 MSG \"" + root + "/netmail\"\n";
}

TEST(CrashmailPeerTest, ExportsEveryFreqToItsAddressWithTheSubjectIntact) {
    const std::string crashmail = test::FindProgram("crashmail");
    if (crashmail.empty()) GTEST_SKIP() << "crashmail is not installed (apt-get install crashmail)";
    test::TempDir dir;
    for (const char* d : {"netmail", "inbound", "outbound", "tmp", "pkt"}) ASSERT_TRUE(dir.Write(std::string(d) + "/.keep", ""));
    // Crashmail cuts the paths of its settings short (a long TMPDIR made its
    // stats file ".../niv"): it runs in the directory with relative ones.
    ASSERT_TRUE(test::WriteText(dir.File("crashmail.prefs"), Prefs(".")));

    const TFreqSettings saved = FreqSettings();
    TFreqSettings s;
    s.Mode = fmNetmail;
    // The same directory that the NETMAIL setting names as "./netmail", so crashmail scans what
    // WriteFreq stores.
    s.NetmailPath = dir.File("netmail");
    SetFreqSettings(s);
    const FtnAddress me = Addr(2, 5020, 1234, 5, "Ivan Petrov");
    // One character more than the 35 expected in the packet, to exercise the cut.
    const std::string longName(36, 'L');
    TFreqCollection freqs;
    auto add = [&](std::string file, FtnAddress to, uint32_t attr, int line) {
        auto f = std::make_unique<TFreq>(file, "BBS.LST", me, to, line, std::vector<std::string>{"about " + file});
        f->Attr = attr;
        freqs.Insert(std::move(f));
    };
    add("NODELIST.Z65", Addr(2, 5020, 200, 0, "SysOp"), faLoc | faFReq | faDir | faImm, 1);
    add("FILES.ZIP", Addr(2, 5020, 300, 0, "Board"), faLoc | faFReq, 2);
    add("NEWS.RAR", Addr(2, 5020, 300, 0, "Board"), faLoc | faFReq, 3);
    add("ZONE1.ZIP", Addr(1, 123, 4, 0, longName), faLoc | faFReq, 4);
    // FILES.ZIP and NEWS.RAR go to the same address with the same attributes and become one freq,
    // so four turn into three.
    JoinFreqs(freqs);
    ASSERT_EQ(freqs.Count(), 3);
    TCreateRun run = BeginCreateRun();
    for (int i = 0; i < freqs.Count(); ++i) ASSERT_TRUE(WriteFreq(*freqs.At(i), run)) << run.Error;
    EndCreateRun(run);
    SetFreqSettings(saved);

    test::Child child({crashmail, "SETTINGS", "crashmail.prefs", "SCAN"}, dir.File("crashmail.out"), dir.Path());
    ASSERT_TRUE(child.Started());
    ASSERT_EQ(child.Wait(15), 0) << test::ReadText(dir.File("crashmail.out"));
    const std::string log = test::ReadText(dir.File("crashmail.log"));
    EXPECT_NE(log.find("3 messages exported"), std::string::npos) << log;

    std::vector<PackedMsg> msgs;
    // An empty file such as pkt/.keep adds nothing: its size is below 58 + 34.
    for (const std::string& name : test::FilesIn(dir.File("pkt")))
        for (const PackedMsg& m : ReadPacket(test::ReadText(dir.File("pkt/" + name)))) msgs.push_back(m);
    ASSERT_EQ(msgs.size(), 3u) << log;
    std::map<std::string, PackedMsg> bySubject;
    // Equal subjects would overwrite each other here, which is why the count is checked on the
    // vector first.
    for (const PackedMsg& m : msgs) bySubject[m.Subject] = m;

    // For an absent subject operator[] inserts an empty record, so the checks below fail on zeros
    // and empty strings. References into a std::map stay valid through later inserts.
    const PackedMsg& flags = bySubject["NODELIST.Z65"];
    EXPECT_EQ(flags.DestNet, 5020);
    EXPECT_EQ(flags.DestNode, 200);
    EXPECT_EQ(flags.To, "SysOp");
    EXPECT_EQ(flags.From, "Ivan Petrov");
    EXPECT_NE(flags.Text.find("\x01INTL 2:5020/200 2:5020/1234\r"), std::string::npos) << flags.Text;
    EXPECT_NE(flags.Text.find("\x01" "FMPT 5\r"), std::string::npos);
    EXPECT_NE(flags.Text.find("\x01" "FLAGS DIR IMM\r"), std::string::npos) << flags.Text;
    EXPECT_NE(flags.Text.find("\x01" "DESC about NODELIST.Z65\r"), std::string::npos);

    ASSERT_TRUE(bySubject.count("FILES.ZIP NEWS.RAR")) << "the joined freq travels as one message";
    const PackedMsg& joined = bySubject["FILES.ZIP NEWS.RAR"];
    EXPECT_EQ(joined.DestNode, 300);
    // One search string spans both lines, so it also proves that they are adjacent and in the
    // order of the subject.
    EXPECT_NE(joined.Text.find("\x01" "DESC about FILES.ZIP\r\x01" "DESC about NEWS.RAR\r"), std::string::npos);

    const PackedMsg& zone = bySubject["ZONE1.ZIP"];
    EXPECT_EQ(zone.DestNet, 123);
    EXPECT_EQ(zone.DestNode, 4);
    EXPECT_EQ(zone.To, std::string(35, 'L'));  // the field keeps its zero
    // The destination comes first, then the origin; this line is where the test sees zone 1.
    EXPECT_NE(zone.Text.find("\x01INTL 1:123/4 2:5020/1234\r"), std::string::npos) << zone.Text;
}

}  // namespace
}  // namespace nivra
