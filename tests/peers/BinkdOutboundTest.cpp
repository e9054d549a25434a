// Requests written in BINK mode, sent by a real mailer: two binkd nodes on
// 127.0.0.1, the requesting one using the outbound our writer filled, the
// answering one serving files through an SRIF exec hook. binkd -p exits 0
// even when a session failed, so success is read from the files that
// arrived and from binkd's log.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "PeerSupport.h"
#include "catalog/Catalog.h"
#include "catalog/Requests.h"
#include "config/Config.h"
#include "freq/Freq.h"
#include "freq/FreqWriter.h"
#include "freq/OutboundWriter.h"
#include "freq/RequestRecorder.h"
#include "support/TempDir.h"
#include "viewer/RequestsWindow.h"

namespace nivra {
namespace {

FtnAddress Addr(int zone, int net, int node, int point = 0) {
    FtnAddress a;
    a.Zone = static_cast<int16_t>(zone);
    a.Net = static_cast<int16_t>(net);
    a.Node = static_cast<int16_t>(node);
    a.Point = static_cast<int16_t>(point);
    return a;
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// The SRIF hook of the answering node: every requested name found in its
// file area goes into the response list ("+" sends and keeps the file).
constexpr char kServeScript[] = R"(#!/bin/sh
srif="$1"
# Holds the session open while the test writes, when it asks for that.
if [ -f "$HOLD.on" ]; then
  : > "$HOLD.started"
  i=0
  while [ ! -f "$HOLD.release" ] && [ $i -lt 150 ]; do sleep 0.1; i=$((i+1)); done
fi
req=$(sed -n 's/^RequestList //p' "$srif")
rsp=$(sed -n 's/^ResponseList //p' "$srif")
cat "$req" >> "$HOLD.requests"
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
        for (const char* f : {"FILES.ZIP", "POINT.ZIP", "ZONE1.ZIP", "HOLD.ZIP", "LATE.ZIP"})
            ASSERT_TRUE(dir_.Write(std::string("b/files/") + f, std::string("content of ") + f));
        const std::string serve = kServeScript;
        std::string script = serve;
        script.replace(script.find("srif="), 0,
                       "FILES='" + dir_.File("b/files") + "'\nHOLD='" + dir_.File("b/hold") + "'\n");
        ASSERT_TRUE(dir_.Write("b/serve.sh", script));
        portA_ = test::FreePort();
        portB_ = test::FreePort();
        ASSERT_GT(portA_, 0);
        ASSERT_GT(portB_, 0);
        ASSERT_NE(portA_, portB_);
        ASSERT_TRUE(test::WriteText(dir_.File("a/binkd.cfg"),
                                    Config("a", "2:5020/1234", portA_, portB_) +
                                        "node 2:5020/200@fidonet 127.0.0.1:" + std::to_string(portB_) +
                                        " secret\n"
                                        "node 2:5020/200.7@fidonet 127.0.0.1:" +
                                        std::to_string(portB_) +
                                        " secret\n"
                                        "node 1:123/4@fidonet 127.0.0.1:" +
                                        std::to_string(portB_) + " secret\n"));
        ASSERT_TRUE(
            test::WriteText(dir_.File("b/binkd.cfg"),
                            Config("b", "2:5020/200@fidonet 2:5020/200.7@fidonet 1:123/4", portB_, portA_) +
                                "exec \"/bin/sh " + dir_.File("b/serve.sh") +
                                " *S\" *.req\n"
                                "node 2:5020/1234@fidonet 127.0.0.1:" +
                                std::to_string(portA_) + " secret\n"));
        env_.Settings.Mode = TRequestMode::Bink;
        env_.Settings.Address = Addr(2, 5020, 1234);
        env_.Settings.BinkOutbound = dir_.File("a/outbound");
    }

    std::string Config(const std::string& node, const std::string& address, int iport, int oport) {
        return test::BinkdConfig(dir_.File(node), node, address, iport, oport);
    }
    void Write(const std::string& file, FtnAddress to, uint32_t attr) {
        TFreq f(file, "BBS.LST", Addr(2, 5020, 1234), to, 1, {});
        f.Attr = attr;
        TCreateRun run = BeginCreateRun(env_);
        ASSERT_TRUE(WriteFreq(f, run)) << run.Error;
        EndCreateRun(run);
    }
    // Runs `server` as a server while `caller` polls once; both bounded.
    void Session(const std::string& server, const std::string& caller,
                 const std::vector<std::string>& extra) {
        EXPECT_TRUE(test::BinkdSession(binkd_, dir_.File(server + "/binkd.cfg"),
                                       dir_.File(server + "/binkd.log"), dir_.File(caller + "/binkd.cfg"),
                                       extra, dir_.File(caller)))
            << "binkd -p did not end in time";
    }
    // Waits at most `seconds` for the file to appear.
    bool Appears(const std::string& path, double seconds) {
        for (int i = 0; i < seconds * 50; ++i) {
            if (Exists(path)) return true;
            usleep(20000);
        }
        return Exists(path);
    }
    std::string Received(const std::string& name) { return test::ReadText(dir_.File("a/inbound/" + name)); }
    std::string LogA() { return test::ReadText(dir_.File("a/binkd.log")); }
    std::string LogB() { return test::ReadText(dir_.File("b/binkd.log")); }

    test::TempDir dir_;
    std::string binkd_;
    int portA_ = 0, portB_ = 0;
    TWriterEnv env_;
};

TEST_F(BinkdPeerTest, CrashPointAndOtherZoneRequestsAreSentAndAnswered) {
    Write("FILES.ZIP", Addr(2, 5020, 200), faCra);
    Write("POINT.ZIP", Addr(2, 5020, 200, 7), 0);
    Write("ZONE1.ZIP", Addr(1, 123, 4), faImm);
    ASSERT_TRUE(Exists(dir_.File("a/outbound/139c00c8.clo")));
    ASSERT_TRUE(Exists(dir_.File("a/outbound/139c00c8.pnt/00000007.flo")));
    ASSERT_TRUE(Exists(dir_.File("a/outbound.001/007b0004.ilo")));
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
    Session("b", "a", {});
    EXPECT_EQ(LogA().find("rcvd: HOLD.ZIP"), std::string::npos) << LogA();
    EXPECT_FALSE(Exists(dir_.File("a/inbound/HOLD.ZIP")));
    EXPECT_TRUE(Exists(dir_.File("a/outbound/139c00c8.req")));

    Session("a", "b", {"-P", "2:5020/1234@fidonet"});
    EXPECT_EQ(Received("HOLD.ZIP"), "content of HOLD.ZIP") << LogA();
    EXPECT_NE(LogA().find("rcvd: HOLD.ZIP"), std::string::npos) << LogA();
    EXPECT_FALSE(Exists(dir_.File("a/outbound/139c00c8.req")));
}

// The request history of the requesting node: the catalog the writers
// record into, and its states as the watcher reads them from this node's
// outbound, inbound and binkd log.
class BinkdHistoryTest : public BinkdPeerTest {
protected:
    void SetUp() override {
        BinkdPeerTest::SetUp();
        if (IsSkipped()) return;
        CloseHistoryCatalog();
        env_ = std::make_unique<test::ScopedEnv>("NIVRA_CATALOG", dir_.File("catalog.db"));
    }
    void TearDown() override {
        CloseHistoryCatalog();
        env_.reset();
        BinkdPeerTest::TearDown();
    }
    // The states after a check, oldest request first, as "NAME=state ".
    std::string States(const TRequestWatch& watch) {
        auto catalog = TCatalog::Open(dir_.File("catalog.db"));
        TRequestWatcher watcher(watch);
        EXPECT_TRUE(watcher.Update(*catalog)) << catalog->Why();
        std::string out;
        for (const TRequestRecord& r : Requests(*catalog).value_or(std::vector<TRequestRecord>{}))
            out += r.file + "=" + RequestStateName(r.state) + " ";
        return out;
    }
    TRequestWatch Watch() { return {{dir_.File("a/inbound")}, dir_.File("a/binkd.log"), 0}; }

    std::unique_ptr<test::ScopedEnv> env_;
};

// Served by the board's freq hook in the same session: written while the
// request waits in the outbound, sent once binkd took it (read from the
// outbound alone), received once the file is in the inbound.
TEST_F(BinkdHistoryTest, AServedRequestGoesWrittenSentReceived) {
    Write("FILES.ZIP", Addr(2, 5020, 200), faCra);
    EXPECT_EQ(States(Watch()), "FILES.ZIP=written ");
    {
        auto catalog = TCatalog::Open(dir_.File("catalog.db"));
        const auto rows = Requests(*catalog).value();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].board, "2:5020/200");
        EXPECT_EQ(rows[0].list, "BBS.LST");
        EXPECT_EQ(rows[0].line, 1);
        EXPECT_EQ(rows[0].mode, rmBink);
        EXPECT_EQ(rows[0].dest, dir_.File("a/outbound/139c00c8.req"));
        EXPECT_EQ(rows[0].flow, dir_.File("a/outbound/139c00c8.clo"));
    }
    Session("b", "a", {});
    ASSERT_EQ(Received("FILES.ZIP"), "content of FILES.ZIP") << LogA();
    EXPECT_EQ(States({{}, "", 0}), "FILES.ZIP=sent ");
    EXPECT_EQ(States(Watch()), "FILES.ZIP=received ");
    auto catalog = TCatalog::Open(dir_.File("catalog.db"));
    const auto rows = Requests(*catalog).value();
    EXPECT_EQ(rows[0].received, dir_.File("a/inbound/FILES.ZIP"));
    EXPECT_EQ(rows[0].receivedSize, static_cast<int64_t>(std::string("content of FILES.ZIP").size()));
    // The Requests window's row, from the program's own check of the
    // configured inbound.
    LoadConfigText("[DIRECTORY]\nINBOUND " + dir_.File("a/inbound") + "\nMAILERLOG " +
                   dir_.File("a/binkd.log") + "\n");
    CloseHistoryCatalog();
    TRequestsViewer window(TRect(0, 0, 100, 10), nullptr);
    ASSERT_TRUE(window.Refill());
    ASSERT_EQ(window.Rows().size(), 1u);
    const std::string row = window.GetText(0, 100);
    EXPECT_NE(row.find("received"), std::string::npos) << row;
    EXPECT_NE(row.find("2:5020/200"), std::string::npos) << row;
    EXPECT_NE(row.find("FILES.ZIP"), std::string::npos) << row;
    EXPECT_NE(row.find("BBS.LST:2"), std::string::npos) << row;
    LoadConfigText("");
}

// A file the board does not have: the session ends without it, binkd's
// log says so, and a file of that name that came before does not count.
TEST_F(BinkdHistoryTest, AFileTheBoardLacksIsNotReceivedAfterTheSession) {
    ASSERT_TRUE(dir_.Write("a/inbound/MISSING.ZIP", "an older copy"));
    Write("MISSING.ZIP", Addr(2, 5020, 200), faCra);
    Write("FILES.ZIP", Addr(2, 5020, 200), faCra);
    Session("b", "a", {});
    ASSERT_NE(LogA().find("done (to 2:5020/200@fidonet, OK"), std::string::npos) << LogA();
    EXPECT_EQ(States(Watch()), "MISSING.ZIP=not-received FILES.ZIP=received ") << LogA();
}

// binkd in session with the board: the request it sent is deleted when the
// session ends, so a freq written meanwhile would go with it. The writer
// leaves the board alone while binkd holds its flag, the freq stays to be
// written, and the next session gets it.
TEST_F(BinkdPeerTest, AFreqForABoardInSessionIsNotLostWithTheSentRequest) {
    Write("FILES.ZIP", Addr(2, 5020, 200), faCra);
    ASSERT_TRUE(test::WriteText(dir_.File("b/hold.on"), ""));
    test::Child srv({binkd_, "-s", dir_.File("b/binkd.cfg")}, dir_.File("b/stdout"));
    ASSERT_TRUE(srv.Started());
    for (int i = 0; i < 100 && LogB().find("servmgr listen") == std::string::npos; ++i) usleep(20000);
    test::Child cli({binkd_, "-p", dir_.File("a/binkd.cfg")}, dir_.File("a/stdout"));
    ASSERT_TRUE(cli.Started());
    // The request is sent and being answered: the session is open.
    ASSERT_TRUE(Appears(dir_.File("b/hold.started"), 10)) << LogA() << LogB();
    ASSERT_TRUE(Exists(dir_.File("a/outbound/139c00c8.bsy"))) << LogA();
    EXPECT_TRUE(DestinationBusy(Addr(2, 5020, 200), env_.Settings));

    TFreq late("LATE.ZIP", "BBS.LST", Addr(2, 5020, 1234), Addr(2, 5020, 200), 2, {});
    late.Attr = faCra;
    TCreateRun run = BeginCreateRun(env_);
    std::vector<bool> ok;
    WriteFreqs({&late}, run, ok);
    EndCreateRun(run);
    EXPECT_FALSE(ok.front());
    EXPECT_NE(run.Error.find("mailer session"), std::string::npos) << run.Error;

    ASSERT_TRUE(test::WriteText(dir_.File("b/hold.release"), ""));
    EXPECT_EQ(cli.Wait(20), 0) << "binkd -p did not end in time";
    srv.Kill();
    EXPECT_EQ(Received("FILES.ZIP"), "content of FILES.ZIP") << LogA();
    EXPECT_FALSE(Exists(dir_.File("a/outbound/139c00c8.req")));  // binkd's clean-up after the session
    EXPECT_FALSE(Exists(dir_.File("a/outbound/139c00c8.bsy")));

    // Still pending, it is written now and requested by the next session.
    ::unlink(dir_.File("b/hold.on").c_str());
    Write("LATE.ZIP", Addr(2, 5020, 200), faCra);
    Session("b", "a", {});
    EXPECT_EQ(Received("LATE.ZIP"), "content of LATE.ZIP") << LogA();
}

// Two programs writing freqs for one board at the same moment: the board
// is asked for every name, once.
TEST_F(BinkdPeerTest, TwoProgramsWritingAtOnceGetEveryNameRequested) {
    constexpr int kEach = 150;
    auto writeMany = [&](const std::string& prefix) {
        int failed = 0;
        for (int i = 0; i < kEach; ++i) {
            TFreq f(prefix + std::to_string(i) + ".ZIP", "BBS.LST", Addr(2, 5020, 1234), Addr(2, 5020, 200),
                    i, {});
            f.Attr = faCra;
            std::string error;
            if (!CreateBinkFreq(f, env_, error)) ++failed;
        }
        return failed;
    };
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) ::_exit(writeMany("B") == 0 ? 0 : 1);
    EXPECT_EQ(writeMany("A"), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    Session("b", "a", {});
    std::string asked = test::ReadText(dir_.File("b/hold.requests"));
    asked.erase(std::remove(asked.begin(), asked.end(), '\r'), asked.end());
    std::vector<std::string> names;
    for (std::size_t pos = 0, end; pos < asked.size(); pos = end + 1) {
        end = asked.find('\n', pos);
        if (end == std::string::npos) end = asked.size();
        names.push_back(asked.substr(pos, end - pos));
    }
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected;
    for (const char* prefix : {"A", "B"})
        for (int i = 0; i < kEach; ++i) expected.push_back(prefix + std::to_string(i) + ".ZIP");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected) << LogA();
}

// A flag of ours left by a killed run keeps binkd from calling the board;
// the clean-up at our next start removes it and the request goes out.
TEST_F(BinkdPeerTest, OurFlagLeftByAKilledRunBlocksBinkdUntilTheStartCleanUp) {
    Write("FILES.ZIP", Addr(2, 5020, 200), faCra);
    ASSERT_TRUE(test::WriteText(dir_.File("a/outbound/139c00c8.bsy"), "nivra 2147483646 1\n"));
    Session("b", "a", {});
    EXPECT_FALSE(Exists(dir_.File("a/inbound/FILES.ZIP"))) << LogA();
    EXPECT_TRUE(Exists(dir_.File("a/outbound/139c00c8.req")));

    RemoveStaleOwnFlags(dir_.File("a/outbound"));
    EXPECT_FALSE(Exists(dir_.File("a/outbound/139c00c8.bsy")));
    Session("b", "a", {});
    EXPECT_EQ(Received("FILES.ZIP"), "content of FILES.ZIP") << LogA();
}

}  // namespace
}  // namespace nivra
