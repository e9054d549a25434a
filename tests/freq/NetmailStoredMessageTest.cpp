// The stored message, byte for byte: header fields, control lines, the
// MSGID serial and the text.

#include <gtest/gtest.h>

#include "FreqTestSupport.h"
#include "freq/StoredMessage.h"
#include "support/TestPaths.h"

namespace nivra {
namespace {

using test::Addr;
using test::FixedTime;

// Builds stored netmail messages in memory and compares them byte for byte. FillMsgInfo gathers
// addresses, subject, attribute bits and time into a TMsgInfo, and WriteStoredMessage turns that
// and the caller's lines into one string: a 190-byte header, then text lines that end in a
// carriage return. The fixed time makes the date fields and the MSGID serial repeatable, so both
// can be written out as literals.
class StoredMessageTest : public test::WriterFixture {};

// The text starts right after the 190-byte header; substr throws when the message is shorter than
// that.
std::string Body(const std::string& msg) { return msg.substr(190); }

TEST_F(StoredMessageTest, PointToNodeFreqMatchesTheGoldenFile) {
    const uint32_t attr = faPvt | faKs | faLoc | faFReq | faDir | faImm;
    TMsgInfo info = FillMsgInfo(Addr(2, 5020, 1234, 5, "Ivan Petrov"), Addr(2, 5020, 200, 0, "SysOp"),
                                "NODELIST.Z65 FILES.ZIP", attr, test::FixedTime());
    // The \x01 has a literal of its own before DESC, because D is a hex digit and would be read as
    // part of the escape.
    std::string msg = WriteStoredMessage(info, {kPidLine,
                                                "\x01"
                                                "DESC Nodelist for day 365",
                                                "",
                                                "\x01"
                                                "DESC Files list"});
    std::string expected;
    {
        std::FILE* f = std::fopen((test::TestDataDir("freq") + "/point_to_node.msg.expected").c_str(), "rb");
        ASSERT_NE(f, nullptr);
        char buf[4096];
        std::size_t n = std::fread(buf, 1, sizeof buf, f);
        std::fclose(f);
        expected.assign(buf, n);
    }
    EXPECT_BYTES_EQ(expected, msg);
}

TEST_F(StoredMessageTest, DateFieldsAndHeaderNumbers) {
    EXPECT_EQ(MsgDateText(FixedTime()), "21 Dec 26  07:05:09");
    TLocalTime t = FixedTime();
    t.Month = 1;
    t.Day = 3;
    t.Year = 2000;
    t.Hour = 23;
    EXPECT_EQ(MsgDateText(t), "03 Jan 00  23:05:09");
    // date 21 | 12 << 5 | 46 << 9, time 9 / 2 | 5 << 5 | 7 << 11
    EXPECT_EQ(PackDosTime(FixedTime()), 0x5D9538A4u);

    // Addresses are held in int16_t, where node 40000 becomes -25536; the header keeps the bit
    // pattern, so it reads back as 40000 and net -2 as 0xFFFE.
    TMsgInfo info =
        FillMsgInfo(Addr(2, -2, 40000, 0, "A"), Addr(1, 345, 6, 0, "B"), "X", 0x12345u, test::FixedTime());
    std::string msg = WriteStoredMessage(info, {});
    // Words are stored low byte first; the unsigned char casts keep bytes of 0x80 and above from
    // turning negative.
    auto u16 = [&](std::size_t off) {
        return static_cast<unsigned>(static_cast<unsigned char>(msg[off]) |
                                     static_cast<unsigned char>(msg[off + 1]) << 8);
    };
    EXPECT_EQ(u16(166), 6u);       // destNode
    EXPECT_EQ(u16(168), 40000u);   // origNode: the 16 bits as stored
    EXPECT_EQ(u16(172), 0xFFFEu);  // origNet -2
    EXPECT_EQ(u16(174), 345u);     // destNet
    EXPECT_EQ(u16(176), 0x5D95u);  // date word first
    EXPECT_EQ(u16(178), 0x38A4u);
    EXPECT_EQ(u16(186), 0x2345u);  // bits 0-15 only
    // The control lines print the same numbers unsigned.
    EXPECT_EQ(Body(msg).substr(0, 28), "\x01INTL 1:345/6 2:65534/40000\r");
}

TEST_F(StoredMessageTest, NamesAndSubjectKeepTheirTerminatingZero) {
    // The field sizes count the terminating zero: 36 letters are cut to 35 and a subject of 72 to
    // 71, while the 19-character date fits its 20 bytes exactly.
    const std::string name36(36, 'N'), subject72(72, 'S');
    TMsgInfo info = FillMsgInfo(Addr(2, 1, 1, 0, name36), Addr(2, 1, 2, 0, name36 + "XYZ"), subject72, 0,
                                test::FixedTime());
    std::string msg = WriteStoredMessage(info, {});
    EXPECT_EQ(msg.substr(0, 36), std::string(35, 'N') + '\0');
    EXPECT_EQ(msg.substr(36, 36), std::string(35, 'N') + '\0');
    EXPECT_EQ(msg.substr(72, 72), std::string(71, 'S') + '\0');
    EXPECT_EQ(msg.substr(144, 20), std::string("21 Dec 26  07:05:09") + '\0');
}

TEST_F(StoredMessageTest, SerialChangesWithTheGroupOfEightHundredths) {
    // The year bits of the packed date carry a finer time instead. For 9.42 s, 42 / 8 = 5 gives 2
    // + 4 * 5 + 64 = 86. Seconds 8 and 9 both pack to 4 in the time word, so only the 64 tells
    // them apart.
    struct Row {
        int second, hundredths;
        uint32_t serial;
    } rows[] = {
        // year 2026: (46 mod 4) = 2; + 4 * (h / 8); + 64 * (s mod 2)
        {8, 0, (21u | 12u << 5 | 2u << 9) << 16 | (4u | 5u << 5 | 7u << 11)},
        {8, 7, (21u | 12u << 5 | 2u << 9) << 16 | (4u | 5u << 5 | 7u << 11)},
        {8, 8, (21u | 12u << 5 | 6u << 9) << 16 | (4u | 5u << 5 | 7u << 11)},
        {9, 42, (21u | 12u << 5 | 86u << 9) << 16 | (4u | 5u << 5 | 7u << 11)},
        {9, 99, (21u | 12u << 5 | (2u + 48u + 64u) << 9) << 16 | (4u | 5u << 5 | 7u << 11)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.second) + "." + std::to_string(r.hundredths));
        TLocalTime t = FixedTime();
        t.Second = r.second;
        t.Hundredths = r.hundredths;
        EXPECT_EQ(MsgIdSerial(t), r.serial);
    }
}

TEST_F(StoredMessageTest, ControlLinesInOrderAndCallerDuplicatesRemoved) {
    // At the fixed time the date word of the serial is 21 | 12 << 5 | 86 << 9 = 0xAD95, followed
    // by the time word 0x38A4. Attribute bit n is printed as A(n + 1): bits 18 and 30 give A19 and
    // A31.
    struct Row {
        const char* what;
        FtnAddress from, to;
        uint32_t attr;
        std::string expected;
    } rows[] = {
        {"node to point, bits 0-15 only: no FLAGS", Addr(2, 5020, 200), Addr(2, 5020, 1234, 7), faPvt | faCra,
         "\x01INTL 2:5020/1234 2:5020/200\r\x01TOPT 7\r\x01MSGID: 2:5020/200 AD9538A4\r"},
        {"point to point", Addr(2, 1, 2, 3), Addr(2, 4, 5, 6), 0,
         "\x01INTL 2:4/5 2:1/2\r\x01"
         "FMPT 3\r\x01TOPT 6\r\x01MSGID: 2:1/2.3 AD9538A4\r"},
        {"bit 31 set: no FLAGS", Addr(2, 1, 2), Addr(2, 4, 5), faDir | 0x80000000u,
         "\x01INTL 2:4/5 2:1/2\r\x01MSGID: 2:1/2 AD9538A4\r"},
        {"a19 and a31", Addr(2, 1, 2), Addr(2, 4, 5), (1u << 18) | (1u << 30),
         "\x01INTL 2:4/5 2:1/2\r\x01MSGID: 2:1/2 AD9538A4\r\x01"
         "FLAGS A19 A31\r"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The first four lines repeat control words the writer makes itself and are dropped, even
        // with a colon as in TOPT:9. INTLX only begins like one of them, so it stays.
        std::string msg = WriteStoredMessage(FillMsgInfo(r.from, r.to, "F", r.attr, test::FixedTime()),
                                             {"\x01INTL 9:9/9 9:9/9", "\x01MSGID: 9:9/9 00000000",
                                              "\x01"
                                              "FMPT 9",
                                              "\x01TOPT:9", "\x01INTLX stays", "last"});
        EXPECT_EQ(Body(msg), r.expected + "\x01INTLX stays\rlast\r");
    }
}

TEST_F(StoredMessageTest, LineBreaksInsideALineCannotStartAControlLine) {
    // Carriage return and line feed each become a space. The inner \x01 survives, but no longer at
    // the start of a line.
    std::string msg = WriteStoredMessage(FillMsgInfo(Addr(2, 1, 2), Addr(2, 4, 5), "F", 0, test::FixedTime()),
                                         {"\x01"
                                          "DESC evil\r\x01INTL 1:1/1 1:1/1\ntwo"});
    EXPECT_EQ(Body(msg),
              "\x01INTL 2:4/5 2:1/2\r\x01MSGID: 2:1/2 AD9538A4\r\x01"
              "DESC evil \x01INTL 1:1/1 1:1/1 two\r");
}

}  // namespace
}  // namespace nivra
