// Netmail written in NETMAIL mode, exported by a real tosser (crashmail):
// every message leaves for the right address with its subject and control
// lines intact.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>

#include "PeerSupport.h"
#include "catalog/Catalog.h"
#include "catalog/Requests.h"
#include "freq/Clock.h"
#include "freq/Freq.h"
#include "freq/FreqWriter.h"
#include "freq/RequestRecorder.h"
#include "support/TempDir.h"

namespace nivra {
namespace {

// Checks with a real crashmail that netmail left as .msg files by the freq writer is exported, and
// in one case delivered, intact. Each test points the writer at a temporary directory, writes its
// freqs between BeginCreateRun and EndCreateRun, and only then lets crashmail work there with a
// configuration built here. The result is read back from the packets, from the receiving board's
// messages or from the request history. The writer's state directory is moved into the temporary
// directory before the first write. A test is skipped when a program it needs is not installed.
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
    // Net and node only: a packed message has no word for zone or point, so those can be checked
    // only through the INTL and FMPT lines in Text.
    int OrigNode = 0, DestNode = 0, OrigNet = 0, DestNet = 0, Attr = 0;
    std::string To, From, Subject, Text;
};

// The messages of a packet: a 58-byte header, then packed messages (type
// 2, six words, a 20-byte date, three zero-terminated names and the
// zero-terminated text), ended by a zero word.
std::vector<PackedMsg> ReadPacket(const std::string& pkt) {
    std::vector<PackedMsg> out;
    std::size_t pos = 58;
    // Words are little-endian. The casts to unsigned char matter: where char is signed, the byte
    // 0xC8 of node 200 would widen to a negative number.
    auto word = [&](std::size_t at) {
        return static_cast<int>(static_cast<unsigned char>(pkt[at]) | static_cast<unsigned char>(pkt[at + 1])
                                                                          << 8);
    };
    // Moves at past the zero it found, so calls in a row give the fields in packet order. A field
    // without a zero takes the rest of the packet.
    auto cstr = [&](std::size_t& at) {
        std::size_t end = pkt.find('\0', at);
        if (end == std::string::npos) end = pkt.size();
        std::string s = pkt.substr(at, end - at);
        at = end + 1;
        return s;
    };
    // 34 bytes are the fixed part of a message: seven 2-byte words and the 20-byte date. The test
    // keeps word from reading past the end, and an empty file gives an empty list, as 58 + 34 is
    // more than 0.
    while (pos + 34 <= pkt.size() && word(pos) == 2) {
        PackedMsg m;
        m.OrigNode = word(pos + 2);
        m.DestNode = word(pos + 4);
        m.OrigNet = word(pos + 6);
        m.DestNet = word(pos + 8);
        m.Attr = word(pos + 10);
        // 14 covers the type, the five words read above and the cost word, which is not kept; 20
        // is the date. This leaves pos on the first name, and the four cstr calls must keep this
        // order.
        pos += 14 + 20;
        m.To = cstr(pos);
        m.From = cstr(pos);
        m.Subject = cstr(pos);
        m.Text = cstr(pos);
        out.push_back(m);
    }
    return out;
}

// crashmail cuts long paths in its configuration (a long TMPDIR gives
// "Unknown format of stats file"), so it runs in the test's directory
// and its configuration names everything relative to it.
int RunCrashmail(const std::string& crashmail, const std::string& root, const std::string& prefs,
                 const std::string& command, const std::string& output) {
    // With sh -c the argument after the script is $0, so the second "sh" fills that place and root
    // becomes $1. exec puts crashmail in the shell's own process: the exit code is crashmail's,
    // and a kill on timeout hits it directly.
    test::Child child({"/bin/sh", "-c", "cd \"$1\" && exec \"$2\" SETTINGS \"$3\" \"$4\"", "sh", root,
                       crashmail, prefs, command},
                      output);
    // -1 stands for a child that did not start, was killed after 15 seconds or ended by a signal,
    // so a caller comparing with 0 catches all of these.
    return child.Started() ? child.Wait(15) : -1;
}

// Prefixes every path with root; callers pass "." because RunCrashmail changes into the directory
// first. MSG_HIGHWATER makes crashmail keep its mark in 1.msg, which the test about deleted
// messages depends on.
std::string Prefs(const std::string& root) {
    return "SYSOP \"Ivan Petrov\"\n"
           "LOGFILE \"" +
           root +
           "/crashmail.log\"\nLOGLEVEL 6\n"
           "DUPEFILE \"" +
           root + "/dupes\" 200\nSTATSFILE \"" + root +
           "/stats\"\n"
           "DEFAULTZONE 2\n"
           "INBOUND \"" +
           root + "/inbound\"\nOUTBOUND \"" + root +
           "/outbound\"\n"
           "TEMPDIR \"" +
           root + "/tmp\"\nCREATEPKTDIR \"" + root + "/tmp\"\nPACKETDIR \"" + root +
           "/pkt\"\n"
           "AKA 2:5020/1234.5\nDOMAIN \"FidoNet\"\n"
           "NODE 2:5020/1234.0 \"\" \"\" PACKNETMAIL\n"
           // Everything leaves through the boss node, so one packet holds
           // every message with its own destination.
           "ROUTE \"*:*/*.*\" \"2:5020/1234.0\" 2:5020/1234.5\n"
           "MSG_HIGHWATER\n"
           "NETMAIL \"NETMAIL\" 2:5020/1234.5 MSG \"" +
           root + "/netmail\"\n";
}

// The directories crashmail works in, below dir, and its configuration.
void MakeCrashmailDir(const test::TempDir& dir) {
    // Writing a .keep file makes each directory exist before crashmail starts. FilesIn lists the
    // one in pkt as well, but ReadPacket finds no message in it.
    for (const char* d : {"netmail", "inbound", "outbound", "tmp", "pkt"})
        ASSERT_TRUE(dir.Write(std::string(d) + "/.keep", ""));
    ASSERT_TRUE(test::WriteText(dir.File("crashmail.prefs"), Prefs(".")));
}

// Netmail mode into crashmail's netmail directory.
TFreqSettings NetmailSettings(const test::TempDir& dir) {
    TFreqSettings s;
    s.Mode = TRequestMode::Netmail;
    // Must be the directory that the NETMAIL line of Prefs names, or crashmail would scan an area
    // the writer never filled.
    s.NetmailPath = dir.File("netmail");
    return s;
}

// Three cases go through one scan: a freq with extra flags, two freqs joined into one message, and
// a freq to another zone whose addressee name is too long for its field.
TEST(CrashmailPeerTest, ExportsEveryFreqToItsAddressWithTheSubjectIntact) {
    const std::string crashmail = test::FindProgram("crashmail");
    if (crashmail.empty()) GTEST_SKIP() << "crashmail is not installed (apt-get install crashmail)";
    test::TempDir dir;
    // An ASSERT inside the helper leaves only the helper; this wrapper is what stops the test.
    ASSERT_NO_FATAL_FAILURE(MakeCrashmailDir(dir));
    const test::ScopedEnv state("XDG_STATE_HOME", dir.File("state"));

    TWriterEnv env;
    env.Settings = NetmailSettings(dir);
    const FtnAddress me = Addr(2, 5020, 1234, 5, "Ivan Petrov");
    // One character too many: the name field has 36 bytes including its zero, so 35 of these
    // should come out.
    const std::string longName(36, 'L');
    TFreqCollection freqs;
    // The description is made from the file name, so each DESC line in an exported message can be
    // traced to its freq.
    auto add = [&](std::string file, FtnAddress to, uint32_t attr, int line) {
        auto f =
            std::make_unique<TFreq>(file, "BBS.LST", me, to, line, std::vector<std::string>{"about " + file});
        f->Attr = attr;
        freqs.Insert(std::move(f));
    };
    add("NODELIST.Z65", Addr(2, 5020, 200, 0, "SysOp"), faLoc | faFReq | faDir | faImm, 1);
    add("FILES.ZIP", Addr(2, 5020, 300, 0, "Board"), faLoc | faFReq, 2);
    add("NEWS.RAR", Addr(2, 5020, 300, 0, "Board"), faLoc | faFReq, 3);
    add("ZONE1.ZIP", Addr(1, 123, 4, 0, longName), faLoc | faFReq, 4);
    // FILES.ZIP and NEWS.RAR have the same address and attributes and become one freq; the other
    // two differ from them in address. Four entries therefore turn into three.
    JoinFreqs(freqs);
    ASSERT_EQ(freqs.Count(), 3);
    TCreateRun run = BeginCreateRun(env);
    for (int i = 0; i < freqs.Count(); ++i) ASSERT_TRUE(WriteFreq(*freqs.At(i), run)) << run.Error;
    EndCreateRun(run);

    ASSERT_EQ(RunCrashmail(crashmail, dir.Path(), "crashmail.prefs", "SCAN", dir.File("crashmail.out")), 0)
        << test::ReadText(dir.File("crashmail.out"));
    const std::string log = test::ReadText(dir.File("crashmail.log"));
    EXPECT_NE(log.find("3 messages exported"), std::string::npos) << log;

    std::vector<PackedMsg> msgs;
    for (const std::string& name : test::FilesIn(dir.File("pkt")))
        for (const PackedMsg& m : ReadPacket(test::ReadText(dir.File("pkt/" + name)))) msgs.push_back(m);
    // Counted before the map is filled: bySubject keeps one message for each subject and would
    // hide one exported twice.
    ASSERT_EQ(msgs.size(), 3u) << log;
    std::map<std::string, PackedMsg> bySubject;
    for (const PackedMsg& m : msgs) bySubject[m.Subject] = m;

    // For a missing subject, operator[] inserts an empty PackedMsg, so the expectations below fail
    // instead of reading something invalid. References into a std::map stay valid through the
    // later insertions.
    const PackedMsg& flags = bySubject["NODELIST.Z65"];
    EXPECT_EQ(flags.DestNet, 5020);
    EXPECT_EQ(flags.DestNode, 200);
    EXPECT_EQ(flags.To, "SysOp");
    EXPECT_EQ(flags.From, "Ivan Petrov");
    // INTL gives the destination first, then the origin, both without points. The sender's point 5
    // therefore has to travel in the FMPT line.
    EXPECT_NE(flags.Text.find("\x01INTL 2:5020/200 2:5020/1234\r"), std::string::npos) << flags.Text;
    EXPECT_NE(flags.Text.find("\x01"
                              "FMPT 5\r"),
              std::string::npos);
    // The attribute word has no bits for faDir and faImm, so they must arrive as names in a FLAGS
    // line.
    EXPECT_NE(flags.Text.find("\x01"
                              "FLAGS DIR IMM\r"),
              std::string::npos)
        << flags.Text;
    EXPECT_NE(flags.Text.find("\x01"
                              "DESC about NODELIST.Z65\r"),
              std::string::npos);

    ASSERT_TRUE(bySubject.count("FILES.ZIP NEWS.RAR")) << "the joined freq travels as one message";
    const PackedMsg& joined = bySubject["FILES.ZIP NEWS.RAR"];
    EXPECT_EQ(joined.DestNode, 300);
    // Searched as one string, so both DESC lines must be there, next to each other and in the
    // order of the names in the subject.
    EXPECT_NE(joined.Text.find("\x01"
                               "DESC about FILES.ZIP\r\x01"
                               "DESC about NEWS.RAR\r"),
              std::string::npos);

    const PackedMsg& zone = bySubject["ZONE1.ZIP"];
    EXPECT_EQ(zone.DestNet, 123);
    EXPECT_EQ(zone.DestNode, 4);
    EXPECT_EQ(zone.To, std::string(35, 'L'));  // the field keeps its zero
    // The sender is in zone 2, and net 123 and node 4 alone would not tell which zone is meant;
    // INTL is where zone 1 shows.
    EXPECT_NE(zone.Text.find("\x01INTL 1:123/4 2:5020/1234\r"), std::string::npos) << zone.Text;
}

// The operator deletes the messages crashmail has sent and keeps 1.msg,
// its high-water mark: the next freqs must be numbered above that mark,
// or crashmail never exports them.
TEST(CrashmailPeerTest, FreqsAfterSentMessagesWereDeletedAreStillExported) {
    const std::string crashmail = test::FindProgram("crashmail");
    if (crashmail.empty()) GTEST_SKIP() << "crashmail is not installed (apt-get install crashmail)";
    test::TempDir dir;
    ASSERT_NO_FATAL_FAILURE(MakeCrashmailDir(dir));
    const test::ScopedEnv state("XDG_STATE_HOME", dir.File("state"));
    TWriterEnv env;
    env.Settings = NetmailSettings(dir);
    // One call is one create run, so D.ZIP below gets its number from a new run and not from the
    // one that wrote A, B and C.
    auto write = [&](const std::vector<std::string>& names) {
        TCreateRun run = BeginCreateRun(env);
        for (const std::string& name : names) {
            TFreq f(name, "BBS.LST", Addr(2, 5020, 1234, 5, "Ivan Petrov"), Addr(2, 5020, 200, 0, "SysOp"), 1,
                    {"about " + name});
            f.Attr = faLoc | faFReq;
            ASSERT_TRUE(WriteFreq(f, run)) << run.Error;
        }
        EndCreateRun(run);
    };
    // Each scan gets its own output file, because Child appends and a failure would otherwise
    // print both runs.
    auto scan = [&](const std::string& out) {
        ASSERT_EQ(RunCrashmail(crashmail, dir.Path(), "crashmail.prefs", "SCAN", dir.File(out)), 0)
            << test::ReadText(dir.File(out));
    };
    // These three become 2.msg, 3.msg and 4.msg, since 1.msg is kept for the mark. After the scan
    // the mark stands at 4.
    write({"A.ZIP", "B.ZIP", "C.ZIP"});
    ASSERT_NO_FATAL_FAILURE(scan("scan1.out"));
    ASSERT_TRUE(dir.Exists("netmail/1.msg")) << test::ReadText(dir.File("crashmail.log"));
    for (const char* sent : {"netmail/2.msg", "netmail/3.msg", "netmail/4.msg"})
        ASSERT_EQ(::unlink(dir.File(sent).c_str()), 0) << sent;
    // Clears away the first export, so the packets read at the end can come only from the second
    // scan.
    for (const std::string& name : test::FilesIn(dir.File("pkt"))) ::unlink(dir.File("pkt/" + name).c_str());

    write({"D.ZIP"});
    // Only 1.msg is left, so counting on from the files present would give 2.msg, which lies below
    // the mark of 4 and would be taken as already handled. 5 is the first number above it.
    EXPECT_TRUE(dir.Exists("netmail/5.msg"));
    ASSERT_NO_FATAL_FAILURE(scan("scan2.out"));
    std::vector<std::string> subjects;
    for (const std::string& name : test::FilesIn(dir.File("pkt")))
        for (const PackedMsg& m : ReadPacket(test::ReadText(dir.File("pkt/" + name))))
            subjects.push_back(m.Subject);
    // Comparing the whole list shows that D.ZIP left exactly once and that nothing older left
    // again.
    EXPECT_EQ(subjects, std::vector<std::string>{"D.ZIP"}) << test::ReadText(dir.File("crashmail.log"));
}

// The sending point and the receiving board, each a crashmail of its own
// with stock settings and a binkd: what the point exports (a packet in
// its outbound) its binkd takes straight to the board's.
std::string SenderPrefs(const std::string& root) {
    // Everything is routed to 2:5020/200.0, whose NODE line has no PACKNETMAIL, so the mail leaves
    // as a plain packet in a/outbound. Both crashmails run from the same directory, which is why
    // the log, dupe and stats files carry the prefix a. here and b. on the other side.
    return "SYSOP \"Ivan Petrov\"\n"
           "LOGFILE \"" +
           root +
           "/a.log\"\nLOGLEVEL 6\n"
           "DUPEFILE \"" +
           root + "/a.dupes\" 200\nSTATSFILE \"" + root +
           "/a.stats\"\n"
           "DEFAULTZONE 2\n"
           "INBOUND \"" +
           root + "/a/inbound\"\nOUTBOUND \"" + root +
           "/a/outbound\"\n"
           "TEMPDIR \"" +
           root + "/a/tmp\"\nCREATEPKTDIR \"" + root + "/a/tmp\"\nPACKETDIR \"" + root +
           "/a/pkt\"\n"
           "AKA 2:5020/1234.5\nDOMAIN \"FidoNet\"\n"
           "NODE 2:5020/200.0 \"\" \"\"\n"
           "ROUTE \"*:*/*.*\" \"2:5020/200.0\" 2:5020/1234.5\n"
           "NETMAIL \"NETMAIL\" 2:5020/1234.5 MSG \"" +
           root + "/a/netmail\"\n";
}

// The board's AKA is the address the freqs are sent to, so TOSS takes the mail as its own and
// stores it in b/netmail. It forwards nothing here and has no ROUTE line.
std::string ReceiverPrefs(const std::string& root) {
    return "SYSOP \"Board SysOp\"\n"
           "LOGFILE \"" +
           root +
           "/b.log\"\nLOGLEVEL 6\n"
           "DUPEFILE \"" +
           root + "/b.dupes\" 200\nSTATSFILE \"" + root +
           "/b.stats\"\n"
           "DEFAULTZONE 2\n"
           "INBOUND \"" +
           root + "/b/inbound\"\nOUTBOUND \"" + root +
           "/b/outbound\"\n"
           "TEMPDIR \"" +
           root + "/b/tmp\"\nCREATEPKTDIR \"" + root + "/b/tmp\"\nPACKETDIR \"" + root +
           "/b/pkt\"\n"
           "AKA 2:5020/200\nDOMAIN \"FidoNet\"\n"
           "NODE 2:5020/1234.5 \"\" \"\" PACKNETMAIL\n"
           "NETMAIL \"NETMAIL\" 2:5020/200 MSG \"" +
           root + "/b/netmail\"\n";
}

// Tossers with stock settings kill a netmail of control lines only as
// "empty": every freq must arrive in the board's netmail area, each with
// its own MSGID.
TEST(CrashmailPeerTest, TheBoardsTosserImportsEveryFreqMessage) {
    const std::string crashmail = test::FindProgram("crashmail");
    if (crashmail.empty()) GTEST_SKIP() << "crashmail is not installed (apt-get install crashmail)";
    const std::string binkd = test::FindProgram("binkd");
    if (binkd.empty()) GTEST_SKIP() << "binkd is not installed (apt-get install binkd)";
    test::TempDir dir;
    for (const char* side : {"a", "b"})
        for (const char* d : {"netmail", "inbound", "outbound", "tmp", "pkt"})
            ASSERT_TRUE(dir.Write(std::string(side) + "/" + d + "/.keep", ""));
    ASSERT_TRUE(test::WriteText(dir.File("a.prefs"), SenderPrefs(".")));
    ASSERT_TRUE(test::WriteText(dir.File("b.prefs"), ReceiverPrefs(".")));
    const test::ScopedEnv state("XDG_STATE_HOME", dir.File("state"));

    TFreqSettings s;
    s.Mode = TRequestMode::Netmail;
    s.NetmailPath = dir.File("a/netmail");
    TWriterEnv env;
    env.Settings = s;
    const FtnAddress me = Addr(2, 5020, 1234, 5, "Ivan Petrov");
    const FtnAddress board = Addr(2, 5020, 200, 0, "SysOp");
    TFreqCollection freqs;
    const char* names[] = {"NODELIST.Z65", "FILES.ZIP", "NEWS.RAR", "NOTHING.TXT"};
    for (int i = 0; i < 4; ++i) {
        std::vector<std::string> desc;
        // NOTHING.TXT gets no description: it is the case where only the file name can give the
        // message a visible line.
        if (i < 3) desc = {std::string("about ") + names[i], "more about it"};
        auto f = std::make_unique<TFreq>(names[i], "BBS.LST", me, board, i, std::move(desc));
        f->Attr = faLoc | faFReq | faPvt;
        freqs.Insert(std::move(f));
    }
    // JoinFreqs is left out on purpose: all four freqs have one address and one set of attributes,
    // and the test needs four separate messages.
    TCreateRun run = BeginCreateRun(env);
    for (int i = 0; i < freqs.Count(); ++i) ASSERT_TRUE(WriteFreq(*freqs.At(i), run)) << run.Error;
    EndCreateRun(run);

    ASSERT_EQ(RunCrashmail(crashmail, dir.Path(), "a.prefs", "SCAN", dir.File("a.out")), 0)
        << test::ReadText(dir.File("a.out"));
    const std::vector<std::string> out = test::FilesIn(dir.File("a/outbound"));
    // The name is the destination in hex, four digits of net and four of node: 5020 is 139c and
    // 200 is 00c8. binkd finds the packet by this name.
    ASSERT_EQ(std::count(out.begin(), out.end(), "139c00c8.out"), 1) << test::ReadText(dir.File("a.log"));

    const int portA = test::FreePort(), portB = test::FreePort();
    // FreePort has closed its socket when it returns, so two calls may give the same port.
    ASSERT_TRUE(portA > 0 && portB > 0 && portA != portB);
    // Each side needs a node line for the other, and the ports are crossed: portB is where the
    // point calls and where the board listens.
    ASSERT_TRUE(test::WriteText(dir.File("a/binkd.cfg"),
                                test::BinkdConfig(dir.File("a"), "point", "2:5020/1234.5", portA, portB) +
                                    "node 2:5020/200@fidonet 127.0.0.1:" + std::to_string(portB) +
                                    " secret\n"));
    ASSERT_TRUE(test::WriteText(dir.File("b/binkd.cfg"),
                                test::BinkdConfig(dir.File("b"), "board", "2:5020/200", portB, portA) +
                                    "node 2:5020/1234.5@fidonet 127.0.0.1:" + std::to_string(portA) +
                                    " secret\n"));
    // The point is the caller because it holds the packet. Tossing has to wait until this returns,
    // when the packet lies in b/inbound.
    ASSERT_TRUE(test::BinkdSession(binkd, dir.File("b/binkd.cfg"), dir.File("b/binkd.log"),
                                   dir.File("a/binkd.cfg"), {}, dir.File("a")));
    std::vector<std::string> packets;
    for (const std::string& name : test::FilesIn(dir.File("b/inbound")))
        if (name.ends_with(".pkt")) packets.push_back(name);
    ASSERT_EQ(packets.size(), 1u) << test::ReadText(dir.File("a/binkd.log"));

    ASSERT_EQ(RunCrashmail(crashmail, dir.Path(), "b.prefs", "TOSS", dir.File("b.out")), 0)
        << test::ReadText(dir.File("b.out"));
    const std::string log = test::ReadText(dir.File("b.log"));
    // The first letter is left out so that both "Empty" and "empty" are found.
    EXPECT_EQ(log.find("mpty"), std::string::npos) << log;
    std::map<std::string, std::string> arrived;  // subject -> text
    for (const std::string& name : test::FilesIn(dir.File("b/netmail"))) {
        // Skips .keep by its ending and 1.msg as the number set aside for a high-water mark.
        if (!name.ends_with(".msg") || name == "1.msg") continue;
        const std::string msg = test::ReadText(dir.File("b/netmail/" + name));
        // A .msg file has a 190-byte header and then the text; From and To take 36 bytes each, so
        // the subject starts at 72. The size check must come first, as substr throws when its
        // start lies past the end. Reading through c_str ends the subject at its zero.
        ASSERT_GE(msg.size(), 190u);
        arrived[std::string(msg.c_str() + 72)] = msg.substr(190);
    }
    ASSERT_EQ(arrived.size(), 4u) << log;
    std::set<std::string> serials;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(arrived.count(name));
        const std::string& text = arrived[name];
        // The name directly after a carriage return starts a line without \x01, so it is visible
        // text and the message is more than control lines.
        EXPECT_NE(text.find(std::string("\r") + name), std::string::npos) << text;
        const std::size_t at = text.find("\x01MSGID: 2:5020/1234.5 ");
        ASSERT_NE(at, std::string::npos) << text;
        // The searched string is 22 characters long: 1 for \x01, 6 for MSGID:, 1 blank, 13 for the
        // address and 1 blank. The 8 characters after it are the serial number.
        serials.insert(text.substr(at + 22, 8));
    }
    // The first description line follows the name after two blanks; further lines are indented by
    // four.
    EXPECT_NE(arrived["FILES.ZIP"].find("\rFILES.ZIP  about FILES.ZIP\r    more about it\r"),
              std::string::npos);
    // The set drops duplicates, so four entries mean that no two messages share a serial.
    EXPECT_EQ(serials.size(), 4u);
}

// The history follows a netmail freq to its export: written while the
// message waits, sent once crashmail set its Sent bit; a joined freq is
// followed name by name.
TEST(CrashmailPeerTest, TheHistorySeesEachFreqExported) {
    const std::string crashmail = test::FindProgram("crashmail");
    if (crashmail.empty()) GTEST_SKIP() << "crashmail is not installed (apt-get install crashmail)";
    test::TempDir dir;
    ASSERT_NO_FATAL_FAILURE(MakeCrashmailDir(dir));
    const test::ScopedEnv state("XDG_STATE_HOME", dir.File("state"));
    // Closed before NIVRA_CATALOG changes, so that the run below does not go on with a catalog
    // opened under another path.
    CloseHistoryCatalog();
    const test::ScopedEnv catalogPath("NIVRA_CATALOG", dir.File("catalog.db"));
    TWriterEnv env;
    env.Settings = NetmailSettings(dir);
    TFreqCollection freqs;
    for (const char* name : {"A.ZIP", "B.ZIP"}) {
        // The line number comes from the first letter: 'A' - 'A' + 3 is 3 and 'B' - 'A' + 3 is 4.
        // Different lines let the test see that a joined freq keeps each name's own line.
        auto f = std::make_unique<TFreq>(name, "BBS.LST", Addr(2, 5020, 1234, 5, "Ivan Petrov"),
                                         Addr(2, 5020, 200, 0, "SysOp"), name[0] - 'A' + 3,
                                         std::vector<std::string>{});
        f->Attr = faLoc | faFReq;
        freqs.Insert(std::move(f));
    }
    JoinFreqs(freqs);
    ASSERT_EQ(freqs.Count(), 1);
    TCreateRun run = BeginCreateRun(env);
    ASSERT_TRUE(WriteFreq(*freqs.At(0), run)) << run.Error;
    EndCreateRun(run);
    // Every call opens the catalog again and has a new watcher bring it up to date, so the string
    // shows the states as the message files are at that moment. If the requests cannot be read the
    // string stays empty and the comparison fails.
    auto states = [&] {
        auto catalog = TCatalog::Open(dir.File("catalog.db"));
        TRequestWatcher watcher({{dir.File("inbound")}, "", 0});
        EXPECT_TRUE(watcher.Update(*catalog)) << catalog->Why();
        std::string out;
        for (const TRequestRecord& r : Requests(*catalog).value_or(std::vector<TRequestRecord>{}))
            out += r.file + ":" + std::to_string(r.line) + "=" + RequestStateName(r.state) + " ";
        return out;
    };
    // There is one message file but two records, one for each joined name.
    EXPECT_EQ(states(), "A.ZIP:3=written B.ZIP:4=written ");
    ASSERT_EQ(RunCrashmail(crashmail, dir.Path(), "crashmail.prefs", "SCAN", dir.File("crashmail.out")), 0)
        << test::ReadText(dir.File("crashmail.out"));
    // The message must still be there after the scan, since its Sent bit is what turns both
    // records to sent.
    ASSERT_TRUE(dir.Exists("netmail/2.msg"));
    EXPECT_EQ(states(), "A.ZIP:3=sent B.ZIP:4=sent ") << test::ReadText(dir.File("crashmail.log"));
    // Closed while the temporary directory still exists; dir and the two variables are undone when
    // the test returns.
    CloseHistoryCatalog();
}

}  // namespace
}  // namespace nivra
