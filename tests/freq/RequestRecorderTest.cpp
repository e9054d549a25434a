// What the writers put into the request history: a command's exit code,
// kept when it failed too; and a catalog that cannot be used, which never
// stops a request from being written.

#include <gtest/gtest.h>

#include <cstdlib>

#include "FreqTestSupport.h"
#include "catalog/Catalog.h"
#include "catalog/Requests.h"
#include "freq/ExecWriter.h"
#include "freq/FreqWriter.h"
#include "freq/RequestRecorder.h"
#include "process/Child.h"

namespace nivra {
namespace {

using test::Addr;
using test::MakeFreq;

// Runs the real freq writers against a temporary directory and then reads back which requests the
// history catalog holds. A test picks the catalog through NIVRA_CATALOG, fills env_ with settings,
// writes within a create run, and has History() open the same file separately and return its rows.
// Settings and catalog path live in the fixture, so a test that loops over cases sets both again
// for each one.
class HistoryRecorderTest : public test::WriterFixture {
protected:
    void SetUp() override {
        WriterFixture::SetUp();
        // An unset variable leaves saved_ empty, which differs from one set to "": TearDown unsets
        // the first and restores the second.
        if (const char* v = std::getenv("NIVRA_CATALOG")) saved_ = v;
        UseCatalog(dir_.File("catalog.db"));
        TRequestLogSettings l;
        l.TempDir = dir_.File("temp");
        env_.Log = l;
    }
    void TearDown() override {
        CloseHistoryCatalog();
        if (saved_)
            ::setenv("NIVRA_CATALOG", saved_->c_str(), 1);
        else
            ::unsetenv("NIVRA_CATALOG");
        WriterFixture::TearDown();
    }
    void UseCatalog(const std::string& path) {
        // Closed before the path changes, so a catalog opened under the old path does not serve
        // the next write.
        CloseHistoryCatalog();
        ::setenv("NIVRA_CATALOG", path.c_str(), 1);
    }
    // Replaces env_.Settings whole, so a field changed by hand after one call is reset by the
    // next.
    void Settings(TRequestMode mode, const std::string& tpl = "~FN ~AT") {
        TFreqSettings s;
        s.Mode = mode;
        s.ExecTemplate = tpl;
        s.BinkOutbound = mode == TRequestMode::Bink ? dir_.File("out") : "";
        s.Address = Addr(2, 5020, 1234);
        env_.Settings = s;
    }
    bool Write(const TFreq& f) {
        TCreateRun run = BeginCreateRun(env_);
        const bool ok = WriteFreq(f, run);
        EndCreateRun(run);
        return ok;
    }
    std::vector<TRequestRecord> History() {
        auto c = TCatalog::Open(dir_.File("catalog.db"));
        // The watcher makes its pass before the rows are read, so the states returned are those it
        // leaves. A query that yields nothing comes back as an empty vector.
        TRequestWatcher watcher({});
        EXPECT_TRUE(watcher.Update(*c)) << c->Why();
        return Requests(*c).value_or(std::vector<TRequestRecord>{});
    }

    test::TempDir dir_;
    std::optional<std::string> saved_;
};

TEST_F(HistoryRecorderTest, ACommandIsKeptWithItsExitCodeFailedOrNot) {
    // Probes with a command that must exit 0; any other code means the exit codes below could not
    // be tested, so the test is skipped.
    RunChild("true", dir_.File("probe"), TCapture::Redirect);
    if (ChildExitCode() != 0) GTEST_SKIP() << "RunChild cannot run programs in this build";
    struct Case {
        const char* tpl;
        bool written;
        int exitCode;
        TRequestState state;
    };
    // The shell's last exit code decides: "echo ~FN; exit 3" prints the name, yet the write
    // returns false and the row holds 3 with state Written, while exit 0 gives Sent.
    const Case cases[] = {
        {"echo ~FN", true, 0, TRequestState::Sent},
        {"echo ~FN; exit 3", false, 3, TRequestState::Written},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tpl);
        ::unlink(dir_.File("catalog.db").c_str());
        // The previous case's catalog file is already unlinked; closing it here makes the next
        // write start a new one, so one row is expected, not two.
        UseCatalog(dir_.File("catalog.db"));
        Settings(TRequestMode::Exec, c.tpl);
        EXPECT_EQ(Write(MakeFreq("FILES.ZIP", Addr(2, 5020, 200))), c.written);
        const auto rows = History();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].mode, rmExec);
        EXPECT_EQ(rows[0].exitCode, c.exitCode);
        EXPECT_EQ(rows[0].state, c.state);
        EXPECT_EQ(rows[0].dest.substr(0, 5), "echo ");
        EXPECT_NE(rows[0].dest.find("FILES.ZIP"), std::string::npos) << rows[0].dest;
        EXPECT_EQ(rows[0].board, "2:5020/200");
        EXPECT_EQ(rows[0].line, 10);
    }
}

// The freq manager writes the freqs of one board in one rewrite of its
// request file: each is kept, with that file.
TEST_F(HistoryRecorderTest, FreqsWrittenTogetherAreKeptEach) {
    Settings(TRequestMode::Bink);
    const TFreq a = MakeFreq("A.ZIP", Addr(2, 5020, 200));
    TFreq b = MakeFreq("B.ZIP", Addr(2, 5020, 200));
    b.Page = TCodePage::Koi8r;  // its list's page goes with it
    TCreateRun run = BeginCreateRun(env_);
    std::vector<bool> ok;
    // ok receives one result per freq, in the order of the pointers passed.
    WriteFreqs({&a, &b}, run, ok);
    EndCreateRun(run);
    ASSERT_EQ(ok, (std::vector<bool>{true, true})) << run.Error;
    const auto rows = History();
    ASSERT_EQ(rows.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(rows[i].file, i == 0 ? "A.ZIP" : "B.ZIP");
        // The file name is net and node in hex, four digits each: 5020 is 139c and 200 is 00c8.
        EXPECT_EQ(rows[i].dest, dir_.File("out/139c00c8.req"));
        EXPECT_EQ(rows[i].flow, dir_.File("out/139c00c8.flo"));
        EXPECT_EQ(rows[i].state, TRequestState::Written);
        EXPECT_EQ(rows[i].page, i == 0 ? TCodePage::Cp866 : TCodePage::Koi8r);
    }
}

// A write that failed left nothing a peer could act on: not kept.
TEST_F(HistoryRecorderTest, AFailedWriteIsNotKept) {
    Settings(TRequestMode::Bink);
    // With no outbound directory there is nowhere to put the request file, so the write fails.
    env_.Settings.BinkOutbound.clear();
    EXPECT_FALSE(Write(MakeFreq("FILES.ZIP", Addr(2, 5020, 200))));
    Settings(TRequestMode::Bink);
    // The outbound is valid again here; the slash in the name is what makes this write fail.
    EXPECT_FALSE(Write(MakeFreq("BAD/NAME.ZIP", Addr(2, 5020, 200))));
    EXPECT_TRUE(History().empty());
}

TEST_F(HistoryRecorderTest, AnUnusableCatalogNeverStopsARequest) {
    struct Case {
        const char* what;
        std::string path;
        std::string content;  // written at path first; "" nothing
        std::string problem;  // "" no problem told
    };
    const Case cases[] = {
        {"damaged", dir_.File("bad.db"), std::string(4096, 'x'), "the catalog is damaged"},
        {"below a file", dir_.File("plain/catalog.db"), "", "the catalog cannot be opened"},
        {"turned off", "NO", "", ""},
    };
    // A plain file stands where the second case's path needs a directory, so opening the catalog
    // below it fails.
    ASSERT_TRUE(dir_.Write("plain", "a file, not a directory"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.content.empty()) {
            ASSERT_TRUE(dir_.Write("bad.db", c.content));
        }
        UseCatalog(c.path);
        Settings(TRequestMode::Bink);
        ::unlink(dir_.File("out/139c00c8.req").c_str());
        EXPECT_TRUE(Write(MakeFreq("FILES.ZIP", Addr(2, 5020, 200))));
        // The request file was removed before this write, so the exact content shows that this
        // case wrote it.
        EXPECT_EQ(dir_.Read("out/139c00c8.req"), "FILES.ZIP\r\n");
        // An empty text needs its own equality check, since find("") succeeds on every string and
        // would hide a reported problem.
        if (c.problem.empty()) {
            EXPECT_EQ(HistoryProblem(), "");
        } else {
            EXPECT_NE(HistoryProblem().find(c.problem), std::string::npos) << HistoryProblem();
        }
    }
}

}  // namespace
}  // namespace nivra
