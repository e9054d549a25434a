// Requests written in BINK mode, sent by a real mailer: two binkd nodes on
// 127.0.0.1, the requesting one using the outbound our writer filled, the
// answering one serving files through an SRIF exec hook. binkd -p exits 0
// even when a session failed, so success is read from the files that
// arrived and from binkd's log.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

#include "PeerSupport.h"
#include "freq/Freq.h"
#include "freq/FreqWriter.h"
#include "support/TempDir.h"

namespace nivra {
namespace {

// Shows that requests written in BINK mode are sent and answered by real binkd nodes. The fixture
// sets up node a, whose outbound the writer fills, and node b, which serves files through a
// script, all in a temporary directory of its own for each test. A test writes requests with
// Write, checks the names of the files made, runs one or two Sessions and then reads a's inbound
// and log. Write depends on the process-wide freq settings that SetUp installs and TearDown puts
// back.
FtnAddress Addr(int zone, int net, int node, int point = 0) {
    FtnAddress a;
    a.Zone = static_cast<int16_t>(zone);
    a.Net = static_cast<int16_t>(net);
    a.Node = static_cast<int16_t>(node);
    a.Point = static_cast<int16_t>(point);
    return a;
}

bool Exists(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0;
}

// The SRIF hook of the answering node: every requested name found in its
// file area goes into the response list ("+" sends and keeps the file).
constexpr char kServeScript[] = R"(#!/bin/sh
srif="$1"
req=$(sed -n 's/^RequestList //p' "$srif")
rsp=$(sed -n 's/^ResponseList //p' "$srif")
: > "$rsp"
tr -d '\r' < "$req" | while read -r name rest; do
  if [ -f "$FILES/$name" ]; then echo "+$FILES/$name" >> "$rsp"; fi
done
)";

class BinkdPeerTest : public ::testing::Test {
protected:
    void SetUp() override {
        binkd_ = test::FindProgram("binkd");
        if (binkd_.empty()) GTEST_SKIP() << "binkd is not installed (apt-get install binkd)";
        for (const char* d : {"a/outbound", "a/inbound", "b/outbound", "b/inbound", "b/files"})
            ASSERT_TRUE(dir_.Write(std::string(d) + "/.keep", ""));
        // The content repeats the file name, so a test can tell that the right file arrived and
        // not just some file.
        for (const char* f : {"FILES.ZIP", "POINT.ZIP", "ZONE1.ZIP", "HOLD.ZIP"})
            ASSERT_TRUE(dir_.Write(std::string("b/files/") + f, std::string("content of ") + f));
        const std::string serve = kServeScript;
        std::string script = serve;
        // Replacing zero characters is an insertion: the FILES line lands after the #! line and
        // before "srif=", so $FILES is set when the loop uses it.
        script.replace(script.find("srif="), 0, "FILES='" + dir_.File("b/files") + "'\n");
        ASSERT_TRUE(dir_.Write("b/serve.sh", script));
        portA_ = test::FreePort();
        portB_ = test::FreePort();
        ASSERT_GT(portA_, 0);
        ASSERT_GT(portB_, 0);
        ASSERT_NE(portA_, portB_);
        // All three addresses lead to portB_, because b answers for each of them as an AKA.
        ASSERT_TRUE(test::WriteText(dir_.File("a/binkd.cfg"),
                                    Config("a", "2:5020/1234", portA_, portB_) +
                                        "node 2:5020/200@fidonet 127.0.0.1:" + std::to_string(portB_) + " secret\n"
                                        "node 2:5020/200.7@fidonet 127.0.0.1:" + std::to_string(portB_) + " secret\n"
                                        "node 1:123/4@fidonet 127.0.0.1:" + std::to_string(portB_) + " secret\n"));
        // exec runs the script when a *.req file arrives, and *S hands it the path of the SRIF
        // file, which it reads as $1. The last address has no domain since BinkdConfig adds it.
        ASSERT_TRUE(test::WriteText(dir_.File("b/binkd.cfg"),
                                    Config("b", "2:5020/200@fidonet 2:5020/200.7@fidonet 1:123/4", portB_, portA_) +
                                        "exec \"/bin/sh " + dir_.File("b/serve.sh") + " *S\" *.req\n"
                                        "node 2:5020/1234@fidonet 127.0.0.1:" + std::to_string(portA_) + " secret\n"));
        saved_ = FreqSettings();
        TFreqSettings s;
        s.Mode = fmBink;
        s.Address = Addr(2, 5020, 1234);
        s.BinkOutbound = dir_.File("a/outbound");
        SetFreqSettings(s);
    }
    void TearDown() override { SetFreqSettings(saved_); }

    std::string Config(const std::string& node, const std::string& address, int iport, int oport) {
        return test::BinkdConfig(dir_.File(node), node, address, iport, oport);
    }
    void Write(const std::string& file, FtnAddress to, uint32_t attr) {
        TFreq f(file, "BBS.LST", Addr(2, 5020, 1234), to, 1, {});
        f.Attr = attr;
        // No environment is passed, unlike in a run with its own TWriterEnv, so the settings made
        // in SetUp decide where the request goes.
        TCreateRun run = BeginCreateRun();
        ASSERT_TRUE(WriteFreq(f, run)) << run.Error;
        EndCreateRun(run);
    }
    // Runs `server` as a server while `caller` polls once; both bounded.
    void Session(const std::string& server, const std::string& caller, const std::vector<std::string>& extra) {
        // EXPECT rather than ASSERT, so a test goes on to its checks of files and log, which say
        // more about what went wrong.
        EXPECT_TRUE(test::BinkdSession(binkd_, dir_.File(server + "/binkd.cfg"), dir_.File(server + "/binkd.log"),
                                       dir_.File(caller + "/binkd.cfg"), extra, dir_.File(caller)))
            << "binkd -p did not end in time";
    }
    // Looks in a's inbound whichever side called. A file that did not arrive reads as "" and fails
    // the comparison.
    std::string Received(const std::string& name) { return test::ReadText(dir_.File("a/inbound/" + name)); }
    std::string LogA() { return test::ReadText(dir_.File("a/binkd.log")); }

    test::TempDir dir_;
    std::string binkd_;
    int portA_ = 0, portB_ = 0;
    TFreqSettings saved_;
};

TEST_F(BinkdPeerTest, CrashPointAndOtherZoneRequestsAreSentAndAnswered) {
    Write("FILES.ZIP", Addr(2, 5020, 200), faCra);
    Write("POINT.ZIP", Addr(2, 5020, 200, 7), 0);
    Write("ZONE1.ZIP", Addr(1, 123, 4), faImm);
    // The name is net and node in hex: 5020 is 139c, 200 is 00c8, 123 is 007b. A point gets a .pnt
    // directory with its number, and zone 1 gets the suffix .001 because zone 2 is the default.
    // The first letter of the ending follows the attribute: c for faCra, i for faImm, f for none.
    ASSERT_TRUE(Exists(dir_.File("a/outbound/139c00c8.clo")));
    ASSERT_TRUE(Exists(dir_.File("a/outbound/139c00c8.pnt/00000007.flo")));
    ASSERT_TRUE(Exists(dir_.File("a/outbound.001/007b0004.ilo")));
    // One poll is enough for all three requests, as b presents all three addresses in the same
    // session.
    Session("b", "a", {});
    const std::string log = LogA();
    for (const char* f : {"FILES.ZIP", "POINT.ZIP", "ZONE1.ZIP"}) {
        SCOPED_TRACE(f);
        EXPECT_EQ(Received(f), std::string("content of ") + f) << log;
        EXPECT_NE(log.find(std::string("rcvd: ") + f), std::string::npos) << log;
    }
    EXPECT_NE(log.find(", OK, "), std::string::npos) << log;
    // binkd removes the request and the empty flow files after the session.
    EXPECT_FALSE(Exists(dir_.File("a/outbound/139c00c8.req")));
    EXPECT_FALSE(Exists(dir_.File("a/outbound/139c00c8.pnt/00000007.req")));
    EXPECT_FALSE(Exists(dir_.File("a/outbound.001/007b0004.req")));
}

TEST_F(BinkdPeerTest, HoldWaitsUntilTheOtherSideCalls) {
    Write("HOLD.ZIP", Addr(2, 5020, 200), faHold);
    ASSERT_TRUE(Exists(dir_.File("a/outbound/139c00c8.hlo")));
    // Here a is the caller, and a hold file gives it no reason to call; the request must still be
    // in the outbound afterwards.
    Session("b", "a", {});
    EXPECT_EQ(LogA().find("rcvd: HOLD.ZIP"), std::string::npos) << LogA();
    EXPECT_FALSE(Exists(dir_.File("a/inbound/HOLD.ZIP")));
    EXPECT_TRUE(Exists(dir_.File("a/outbound/139c00c8.req")));

    // The roles are swapped: a listens and b calls. b has nothing queued for a, so -P is needed to
    // make it poll that address. a then hands over the held request, and the answer lands in a's
    // inbound.
    Session("a", "b", {"-P", "2:5020/1234@fidonet"});
    EXPECT_EQ(Received("HOLD.ZIP"), "content of HOLD.ZIP") << LogA();
    EXPECT_NE(LogA().find("rcvd: HOLD.ZIP"), std::string::npos) << LogA();
    EXPECT_FALSE(Exists(dir_.File("a/outbound/139c00c8.req")));
}

}  // namespace
}  // namespace nivra
