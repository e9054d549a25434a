// The request history: what each mode leaves on disk tells sent, the
// inbound tells received, the mailer's log or the wait tells not received;
// and the history shared by two programs.

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <thread>

#include "catalog/Catalog.h"
#include "catalog/Requests.h"
#include "support/TempDir.h"

namespace nivra {
namespace {

using test::TempDir;

// Runs the request history against real files: tests record requests in a fresh SQLite catalog,
// change the outbound, message, inbound or log files as a mailer would, let a TRequestWatcher
// check them and read the states back. History holds the directory, the catalog and the watch
// settings they share. A request is recorded as Written and moves on only when a watcher runs, so
// the order of recording, file change and check is what the tests vary. Times are milliseconds
// since the epoch. Two tests fork a child that opens its own connection to the same catalog.
int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A binkd log time stamp ("04 Jan 05:10:22") of a time in ms.
std::string LogStamp(int64_t ms) {
    // The stamp is local time, without a year and cut to whole seconds. The cut loses at most 999
    // ms, so a line made for written + 1000 still reads as later than written.
    const auto t = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%d %b %H:%M:%S", &tm);
    return buf;
}

// The closing newline counts: the watcher leaves a log line without one for its next check.
std::string DoneLine(int64_t ms, const std::string& who, const std::string& result = "OK") {
    return "+ " + LogStamp(ms) + " [4242] done (" + who + ", " + result + ", S/R: 0/1 (0/13 bytes))\n";
}

// A stored message of 190 bytes whose attribute word is `attr`.
std::string Message(uint16_t attr) {
    std::string bytes(190, '\0');
    // The attribute word is stored low byte first: 0x0108 puts 0x08 at offset 186 and 0x01 at 187.
    bytes[186] = static_cast<char>(attr & 0xFF);
    bytes[187] = static_cast<char>(attr >> 8);
    return bytes;
}

// The member order matters: catalog and watch are built from dir, and the catalog is closed before
// dir is destroyed, as members go in reverse order.
struct History {
    TempDir dir;
    std::unique_ptr<TCatalog> catalog = TCatalog::Open(dir.File("catalog.db"));
    TRequestWatch watch{{dir.File("inbound"), dir.File("inbound-unsecure")}, dir.File("binkd.log"), 0};
    History() {
        EXPECT_TRUE(catalog->Usable()) << catalog->Why();
        // Writing a file is what creates each inbound directory, so both exist before a watcher
        // reads them.
        dir.Write("inbound/.keep", "");
        dir.Write("inbound-unsecure/.keep", "");
    }
    // Records one request and returns it with the id the catalog gave it, which DeleteRequest
    // needs. An exitCode left out stays empty, which is not the same as exit code 0.
    TRequestRecord Add(int mode, const std::string& file, const std::string& dest, int64_t written,
                       std::optional<int> exitCode = {}, const std::string& board = "2:5020/200") {
        TRequestRecord r;
        r.written = written;
        r.board = board;
        r.file = file;
        r.list = "BBS.LST";
        r.line = 7;
        r.mode = mode;
        r.dest = dest;
        r.exitCode = exitCode;
        EXPECT_TRUE(RecordRequest(*catalog, r)) << catalog->Why();
        return r;
    }
    // A failed query comes back as an empty list, so a test fails on its count instead of on a
    // missing value.
    std::vector<TRequestRecord> All() { return Requests(*catalog).value_or(std::vector<TRequestRecord>{}); }
    // With no rows it returns a default record, since front() of an empty vector is undefined and
    // EXPECT_EQ does not stop the test.
    TRequestRecord Only() {
        auto all = All();
        EXPECT_EQ(all.size(), 1u);
        return all.empty() ? TRequestRecord{} : all.front();
    }
};

TEST(RequestStates, SentFollowsWhatEachModeLeavesBehind) {
    struct Case {
        const char* what;
        int mode;
        std::optional<int> exitCode;
        // Runs after the request is recorded and before the check, as the mailer or tosser would.
        std::function<void(const TempDir&)> peer;  // what the mailer or tosser did
        TRequestState expected;
    };
    // How sent is told depends on the mode: for rmBink the name is gone from the request file or
    // the file is gone, for rmNetmail the message has the 0x0008 bit or is gone, for rmExec the
    // exit code is 0. Names compare without case, so files.zip still stands for FILES.ZIP.
    const Case cases[] = {
        {"bink, request untouched", rmBink, {}, [](const TempDir&) {}, TRequestState::Written},
        {"bink, name in another case still there",
         rmBink,
         {},
         [](const TempDir& d) { d.Write("out/139c00c8.req", "files.zip\r\n"); },
         TRequestState::Written},
        {"bink, only another name left",
         rmBink,
         {},
         [](const TempDir& d) { d.Write("out/139c00c8.req", "OTHER.ZIP\r\n"); },
         TRequestState::Sent},
        {"bink, request removed after a session",
         rmBink,
         {},
         [](const TempDir& d) { ::unlink(d.File("out/139c00c8.req").c_str()); },
         TRequestState::Sent},
        {"netmail, not exported", rmNetmail, {}, [](const TempDir&) {}, TRequestState::Written},
        {"netmail, Sent set",
         rmNetmail,
         {},
         [](const TempDir& d) { d.Write("net/2.msg", Message(0x0108)); },
         TRequestState::Sent},
        {"netmail, removed",
         rmNetmail,
         {},
         [](const TempDir& d) { ::unlink(d.File("net/2.msg").c_str()); },
         TRequestState::Sent},
        {"exec, exit 0", rmExec, 0, [](const TempDir&) {}, TRequestState::Sent},
        {"exec, exit 3", rmExec, 3, [](const TempDir&) {}, TRequestState::Written},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new History for each case keeps the rows and files of one case out of the next, and
        // Only() relies on there being a single row.
        History h;
        // A second name is in the file from the start, so a request file that still exists does
        // not by itself mean that FILES.ZIP is waiting.
        h.dir.Write("out/139c00c8.req", "OTHER.ZIP\r\nFILES.ZIP\r\n");
        // 0x0100 lacks the 0x0008 bit, so this message has not been sent yet.
        h.dir.Write("net/2.msg", Message(0x0100));
        const std::string dest = c.mode == rmBink      ? h.dir.File("out/139c00c8.req")
                                 : c.mode == rmNetmail ? h.dir.File("net/2.msg")
                                                       : "freq.sh 'FILES.ZIP'";
        h.Add(c.mode, "FILES.ZIP", dest, NowMs(), c.exitCode);
        c.peer(h.dir);
        TRequestWatcher watcher(h.watch);
        ASSERT_TRUE(watcher.Update(*h.catalog)) << h.catalog->Why();
        const TRequestRecord r = h.Only();
        // Compared by name, so that a mismatch prints as words and not as the enum's number.
        EXPECT_EQ(RequestStateName(r.state), std::string(RequestStateName(c.expected)));
        // The check must leave the exit code as recorded, including none for the modes that run no
        // command.
        EXPECT_EQ(r.exitCode, c.exitCode);
    }
}

TEST(RequestStates, ReceivedIsAFileOfThatNameThatArrivedAfterTheRequest) {
    struct Case {
        const char* what;
        const char* requested;
        const char* arrived;  // relative to the test directory; "" none
        bool before;          // arrived before the request was written
        TRequestState expected;
    };
    // The last two rows match by name and still end as Sent: a file already there before the
    // request cannot be its answer.
    const Case cases[] = {
        {"same name", "FILES.ZIP", "inbound/FILES.ZIP", false, TRequestState::Received},
        {"name in another case", "FILES.ZIP", "inbound/files.zip", false, TRequestState::Received},
        {"second inbound", "FILES.ZIP", "inbound-unsecure/Files.Zip", false, TRequestState::Received},
        {"wildcards", "NODELIST.Z*", "inbound/nodelist.z04", false, TRequestState::Received},
        {"a bracket set", "NODELIST.[AZ]04", "inbound/NODELIST.Z04", false, TRequestState::Received},
        {"another name", "FILES.ZIP", "inbound/FILES.ARJ", false, TRequestState::Sent},
        {"arrived before the request", "FILES.ZIP", "inbound/FILES.ZIP", true, TRequestState::Sent},
        {"wildcard match arrived before", "NODELIST.Z*", "inbound/NODELIST.Z04", true, TRequestState::Sent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        History h;
        if (c.before) {
            ASSERT_TRUE(h.dir.Write(c.arrived, "twelve bytes"));
        }
        // The pauses keep the file's time and the request's time apart, so that a coarse file
        // clock cannot blur which came first.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // gone.req is never created, so the request counts as sent at the first check and the
        // inbound alone decides the rest.
        h.Add(rmBink, c.requested, h.dir.File("out/gone.req"), NowMs());
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        TRequestWatcher watcher(h.watch);
        // This check comes before the file does, so the next one must notice that the inbound has
        // changed since it was last read.
        ASSERT_TRUE(watcher.Update(*h.catalog));
        if (!c.before) {
            ASSERT_TRUE(h.dir.Write(c.arrived, "twelve bytes"));
        }
        ASSERT_TRUE(watcher.Update(*h.catalog));
        const TRequestRecord r = h.Only();
        EXPECT_EQ(RequestStateName(r.state), std::string(RequestStateName(c.expected)));
        if (c.expected == TRequestState::Received) {
            // The path kept is that of the file as it is named on disk, such as inbound/files.zip
            // for a request of FILES.ZIP.
            EXPECT_EQ(r.received, h.dir.File(c.arrived));
            EXPECT_EQ(r.receivedSize, 12);
        }
    }
}

TEST(RequestStates, NotReceivedAfterASessionWithTheBoardOrTheWait) {
    // The request is a minute old, which leaves room for sessions 30 seconds before and after it.
    const int64_t written = NowMs() - 60000;
    struct Case {
        const char* what;
        std::string log;
        int64_t waitMs;
        TRequestState expected;
    };
    // A waitMs of 0 turns the wait off: such rows are 60 s old and stay Sent unless a session
    // decides. The last two rows lie on either side of that age: 50000 ms have passed, 70000 ms
    // have not. 2:5020/200.0@fidonet is the same board as 2:5020/200, since point 0 and the domain
    // make no difference.
    const Case cases[] = {
        {"session with the board ended", DoneLine(written + 30000, "to 2:5020/200@fidonet"), 0,
         TRequestState::NotReceived},
        {"the board called us", DoneLine(written + 30000, "from 2:5020/200.0@fidonet"), 0,
         TRequestState::NotReceived},
        {"session with another board", DoneLine(written + 30000, "to 2:5020/201@fidonet"), 0,
         TRequestState::Sent},
        {"session ended before the request", DoneLine(written - 30000, "to 2:5020/200@fidonet"), 0,
         TRequestState::Sent},
        {"failed session", DoneLine(written + 30000, "to 2:5020/200@fidonet", "failed"), 0,
         TRequestState::Sent},
        {"waited long enough", "", 50000, TRequestState::NotReceived},
        {"not waited long enough", "", 70000, TRequestState::Sent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        History h;
        h.watch.waitMs = c.waitMs;
        // The log opens with a line that ends no session, which the watcher has to pass over.
        ASSERT_TRUE(
            h.dir.Write("binkd.log", "+ 01 Jan 00:00:00 [1] BEGIN, binkd/1.1a-115/Linux -p\n" + c.log));
        h.Add(rmBink, "FILES.ZIP", h.dir.File("out/gone.req"), written);
        TRequestWatcher watcher(h.watch);
        ASSERT_TRUE(watcher.Update(*h.catalog));
        EXPECT_EQ(RequestStateName(h.Only().state), std::string(RequestStateName(c.expected)));
    }
}

// The log is read on from where the last check stopped; a file that comes
// later still turns a not-received request into a received one.
TEST(RequestStates, LaterLogLinesAndALateFileAreSeen) {
    History h;
    const int64_t written = NowMs() - 60000;
    // This session ended a second before the request was written, so it says nothing about it.
    ASSERT_TRUE(h.dir.Write("binkd.log", DoneLine(written - 1000, "to 2:5020/200@fidonet")));
    h.Add(rmBink, "FILES.ZIP", h.dir.File("out/gone.req"), written);
    TRequestWatcher watcher(h.watch);
    ASSERT_TRUE(watcher.Update(*h.catalog));
    EXPECT_EQ(h.Only().state, TRequestState::Sent);
    // A line without its end yet is left for the next check.
    ASSERT_TRUE(
        h.dir.Write("binkd.log", DoneLine(written - 1000, "to 2:5020/200@fidonet") +
                                     DoneLine(written + 1000, "to 2:5020/200@fidonet").substr(0, 20)));
    // The 20 characters end inside the process number, after "[4". If the watcher moved its place
    // past them, the rest of the line would make no sense at the next check and the session would
    // be missed.
    ASSERT_TRUE(watcher.Update(*h.catalog));
    EXPECT_EQ(h.Only().state, TRequestState::Sent);
    ASSERT_TRUE(h.dir.Write("binkd.log", DoneLine(written - 1000, "to 2:5020/200@fidonet") +
                                             DoneLine(written + 1000, "to 2:5020/200@fidonet")));
    // One state changes, which also shows that the finished line was read from its beginning.
    ASSERT_EQ(watcher.Update(*h.catalog), 1);
    EXPECT_EQ(h.Only().state, TRequestState::NotReceived);
    // The file is newer than the request, so it counts although the session is long over.
    ASSERT_TRUE(h.dir.Write("inbound/FILES.ZIP", "late"));
    ASSERT_EQ(watcher.Update(*h.catalog), 1);
    EXPECT_EQ(h.Only().state, TRequestState::Received);
}

TEST(RequestStates, BinkdLogLinesThatEndASession) {
    // Noon on 4 January 2027, in local time because the log's stamps are local; tm_year counts
    // from 1900, and tm_isdst of -1 lets mktime work out daylight saving.
    std::tm tm{};
    tm.tm_year = 127;
    tm.tm_mon = 0;
    tm.tm_mday = 4;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    const int64_t now = int64_t{std::mktime(&tm)} * 1000;  // 2027-01-04 12:00 local
    struct Case {
        const char* line;
        const char* board;  // nullptr: not a session end
        int year;           // of the stamp
    };
    // The stamp has no year, so it is taken from now: 04 Jan 05:10:22 is earlier the same day and
    // gets 2027, while 31 Dec 23:59:59 would lie ahead in 2027 and so gets 2026. The domain is
    // dropped from the address but a point such as .7 is kept. A failed session, another kind of
    // line, an unknown month and a cut line give no result.
    const Case cases[] = {
        {"+ 04 Jan 05:10:22 [1234] done (to 2:5020/200@fidonet, OK, S/R: 0/1 (0/13 bytes))", "2:5020/200",
         2027},
        {"+ 04 Jan 05:10:22 [1234] done (from 2:5020/200.7@fidonet, OK, S/R: 1/0 (9/0 bytes))",
         "2:5020/200.7", 2027},
        {"+ 31 Dec 23:59:59 [1234] done (to 1:123/4, OK, S/R: 0/0 (0/0 bytes))", "1:123/4", 2026},
        {"+ 04 Jan 05:10:22 [1234] done (to 2:5020/200@fidonet, failed, S/R: 0/0 (0/0 bytes))", nullptr, 0},
        {"+ 04 Jan 05:10:22 [1234] rcvd: FILES.ZIP (13, 13.00 CPS, 2:5020/200@fidonet)", nullptr, 0},
        {"? 04 Foo 05:10:22 [1234] done (to 2:5020/200@fidonet, OK, S/R: 0/1 (0/13 bytes))", nullptr, 0},
        {"done (", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto end = BinkdSessionEnd(c.line, now);
        ASSERT_EQ(end.has_value(), c.board != nullptr);
        // Having no result is right here, since the line above has already compared it with the
        // expectation.
        if (!end) continue;
        EXPECT_EQ(end->first, c.board);
        const auto t = static_cast<std::time_t>(end->second / 1000);
        std::tm got{};
        localtime_r(&t, &got);
        EXPECT_EQ(got.tm_year + 1900, c.year);
    }
}

// The check reads each inbound once per change of the directory and looks
// at the files of the requested names only. (Its speed: bench/.)
TEST(RequestStates, OneFileAmongTenThousand) {
    History h;
    // None of these names fits either request: they begin with F as F*.RAR does, but end in .ZIP.
    for (int i = 0; i < 10000; ++i) ASSERT_TRUE(h.dir.Write("inbound/F" + std::to_string(i) + ".ZIP", ""));
    h.Add(rmBink, "WANTED.ZIP", h.dir.File("out/gone.req"), NowMs());
    h.Add(rmBink, "F*.RAR", h.dir.File("out/gone.req"), NowMs(), {}, "2:5020/201");
    TRequestWatcher watcher(h.watch);
    ASSERT_EQ(watcher.Update(*h.catalog), 2);  // both sent
    ASSERT_TRUE(h.dir.Write("inbound/wanted.zip", "x"));
    // Only the first request changes; wanted.zip matches it without regard to case, and the second
    // has nothing to find.
    ASSERT_EQ(watcher.Update(*h.catalog), 1);
    const auto all = h.All();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].state, TRequestState::Received);
    EXPECT_EQ(all[1].state, TRequestState::Sent);
}

TEST(RequestHistory, FilterByStateAndBoardThenDelete) {
    History h;
    const int64_t t = NowMs();
    // The times rise by 1 ms so that the rows have a definite order, and B.ZIP's exit code of 1
    // leaves it as Written.
    h.Add(rmExec, "A.ZIP", "cmd", t, 0, "2:5020/200");
    h.Add(rmExec, "B.ZIP", "cmd", t + 1, 1, "2:5020/200");
    const TRequestRecord c = h.Add(rmExec, "C.ZIP", "cmd", t + 2, 0, "1:123/4");
    TRequestWatcher watcher(h.watch);
    // Without this check the three rows would all still be Written and the filters by state would
    // have nothing to tell apart.
    ASSERT_TRUE(watcher.Update(*h.catalog));
    auto names = [&](const TRequestFilter& f) {
        std::string out;
        // The result is kept in a variable because a loop over value() of a temporary would run on
        // a vector already destroyed.
        const auto rows = Requests(*h.catalog, f);
        for (const TRequestRecord& r : rows.value()) out += r.file + " ";
        return out;
    };
    EXPECT_EQ(names({}), "A.ZIP B.ZIP C.ZIP ");
    EXPECT_EQ(names({TRequestState::Sent, ""}), "A.ZIP C.ZIP ");
    EXPECT_EQ(names({TRequestState::Written, ""}), "B.ZIP ");
    // The board filter compares addresses and not text, so point 0 and a domain still find
    // 2:5020/200.
    EXPECT_EQ(names({{}, "2:5020/200.0@fidonet"}), "A.ZIP B.ZIP ");
    EXPECT_EQ(names({TRequestState::Sent, "1:123/4"}), "C.ZIP ");
    ASSERT_TRUE(DeleteRequest(*h.catalog, c.id));
    EXPECT_EQ(names({}), "A.ZIP B.ZIP ");
    // Case is ignored, and a space may stand in place of the hyphen.
    for (const char* s : {"written", "SENT", "received", "not-received", "Not Received"})
        EXPECT_TRUE(ParseRequestState(s)) << s;
    EXPECT_FALSE(ParseRequestState("lost"));
}

// Each request keeps its list's code page; rows a catalog of before the
// page was kept recorded read as 866, which every list was then.
TEST(RequestHistory, EachRequestKeepsItsListsPageOldRowsRead866) {
    TempDir dir;
    const std::string db = dir.File("catalog.db");
    // Dropping the migrations after version 2 makes the catalog below an older one. The options
    // hold a pointer to this vector, so it has to outlive their use.
    std::vector<TCatalogMigration> before = CatalogMigrations();
    while (!before.empty() && before.back().version > 2) before.pop_back();
    {
        const TCatalogOptions options{5000, 0, &before};
        auto old = TCatalog::Open(db, options);
        ASSERT_TRUE(old->Usable()) << old->Why();
        ASSERT_EQ(old->SchemaVersion(), 2);
        // The row names no page column, as a program of that version would write it. A failed
        // insert shows later in the row count.
        sqlite3_exec(
            old->Db(),
            "INSERT INTO request(written, board, file, list, line, mode, dest, flow, size, state, changed)"
            " VALUES(1, '2:5020/200', 'OLD.ZIP', 'BBS.LST', 3, 2, 'x.req', '', 0, 0, 1)",
            nullptr, nullptr, nullptr);
    }
    // Opened with the usual migrations, the file is brought up from version 2 with its row kept.
    auto catalog = TCatalog::Open(db);
    ASSERT_TRUE(catalog->Usable()) << catalog->Why();
    std::vector<TRequestRecord> written;
    for (const TCodePage page : kAllCodePages) {
        TRequestRecord r;
        // The old row has time 1 and these go on from 2, so it comes first and the others follow
        // in the order of kAllCodePages.
        r.written = 2 + static_cast<int64_t>(written.size());
        r.board = "2:5020/200";
        // The same bytes are used for each page, so the name cannot tell the rows' pages apart;
        // the stored page has to.
        r.file = "\xE9\xE7\xF2\xE1.ZIP";  // "ИГРА" in KOI8-R, other letters elsewhere
        r.list = "BBS.LST";
        r.mode = rmBink;
        r.page = page;
        written.push_back(r);
    }
    ASSERT_TRUE(RecordRequests(*catalog, written)) << catalog->Why();
    const auto rows = Requests(*catalog);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), written.size() + 1);
    EXPECT_EQ(rows->front().file, "OLD.ZIP");
    EXPECT_EQ(rows->front().page, TCodePage::Cp866);
    // Index 0 is the old row, hence the shift by one.
    for (std::size_t i = 0; i < written.size(); ++i) EXPECT_EQ((*rows)[i + 1].page, written[i].page) << i;
}

// fork() is taken for another program: each records and checks while the
// other does; every request lands once, each in its state.
TEST(RequestHistory, TwoProgramsAtOnce) {
    // The parent's connection is open when it forks. SQLite connections must not be used across a
    // fork, so each child opens its own and leaves with _exit, which runs no destructors: its copy
    // of h would otherwise clean up the directory that the parent and the other child still use.
    History h;
    constexpr int kEach = 60;
    pid_t children[2];
    for (int p = 0; p < 2; ++p) {
        children[p] = ::fork();
        ASSERT_GE(children[p], 0);
        if (children[p] == 0) {
            auto c = TCatalog::Open(h.dir.File("catalog.db"));
            TRequestWatcher watcher(h.watch);
            bool ok = c->Usable();
            // The first failure ends the loop and becomes exit status 1, since a failed
            // expectation inside a child would not reach the parent's result.
            for (int i = 0; i < kEach && ok; ++i) {
                TRequestRecord r;
                r.board = "2:5020/" + std::to_string(p);
                r.file = "P" + std::to_string(p) + "_" + std::to_string(i) + ".ZIP";
                r.mode = rmExec;
                r.dest = "cmd";
                // Exit codes alternate between 0 and 1, so half of the requests must end as Sent
                // and half stay Written.
                r.exitCode = i % 2;
                // The check covers the whole history, so each child may also update rows of the
                // other while that one is writing.
                ok = RecordRequest(*c, r) && watcher.Update(*c).has_value();
            }
            ::_exit(ok ? 0 : 1);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const auto all = h.All();
    // 2 * 60 = 120 rows and, below, 120 different names: together they show that no request was
    // lost or stored twice.
    ASSERT_EQ(all.size(), 2u * kEach);
    std::set<std::string> names;
    for (const TRequestRecord& r : all) {
        names.insert(r.file);
        EXPECT_EQ(r.state, r.exitCode == 0 ? TRequestState::Sent : TRequestState::Written) << r.file;
    }
    EXPECT_EQ(names.size(), 2u * kEach);
}

// The idle check never waits for another program's write: the state is
// written on a later check, the file found then too.
TEST(RequestHistory, TheIdleCheckDoesNotWaitForAnotherProgramsWrite) {
    History h;
    // Dated a second back, so that the file written below is clearly newer than the request.
    h.Add(rmBink, "NODELIST.Z*", h.dir.File("out/gone.req"), NowMs() - 1000);
    TRequestWatcher watcher(h.watch);
    ASSERT_EQ(watcher.Update(*h.catalog), 1);  // sent
    ASSERT_TRUE(h.dir.Write("inbound/nodelist.z04", "x"));
    // One pipe tells the parent that the child holds the lock, the other tells the child to let
    // go, so the order does not depend on timing.
    int ready[2], done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(h.dir.File("catalog.db").c_str(), &db);
        // BEGIN IMMEDIATE takes SQLite's write lock at once, though nothing is written.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        char c = 'r';
        (void)!::write(ready[1], &c, 1);
        (void)!::read(done[0], &c, 1);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        ::_exit(0);
    }
    char c = 0;
    // Blocks until the child has tried to take the lock; a Poll before that could simply succeed.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    const auto t0 = std::chrono::steady_clock::now();
    // The file has arrived but its state cannot be stored now, so the count is 0.
    EXPECT_EQ(watcher.Poll(*h.catalog, 0), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));
    // A lock held elsewhere must not make the catalog count as unusable.
    EXPECT_TRUE(h.catalog->Usable()) << h.catalog->Why();
    (void)!::write(done[1], &c, 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
    // The child has ended by now and the row is unchanged, so the first Poll stored nothing.
    EXPECT_EQ(h.Only().state, TRequestState::Sent);
    // The match is not lost with the failed write: the next Poll stores it, though the inbound has
    // not changed in between.
    EXPECT_EQ(watcher.Poll(*h.catalog, 0), 1);
    EXPECT_EQ(h.Only().state, TRequestState::Received);
}

// A read-only catalog answers, records nothing and changes no state.
TEST(RequestHistory, ReadOnlyCatalogAnswersAndWritesNothing) {
    History h;
    h.Add(rmExec, "A.ZIP", "cmd", NowMs(), 0);
    // The writable connection is closed first, so that the file is opened afresh under its new
    // mode.
    h.catalog.reset();
    ASSERT_EQ(::chmod(h.dir.File("catalog.db").c_str(), 0444), 0);
    auto ro = TCatalog::Open(h.dir.File("catalog.db"));
    ASSERT_TRUE(ro->Usable()) << ro->Why();
    TRequestWatcher watcher(h.watch);
    // Exit code 0 makes the request count as sent, so one change is reported, yet the row read
    // back below is still Written: here the count tells what was found and not what was stored.
    EXPECT_EQ(watcher.Update(*ro), 1);
    TRequestRecord r;
    r.file = "B.ZIP";
    EXPECT_FALSE(RecordRequest(*ro, r));
    const auto all = Requests(*ro).value();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].state, TRequestState::Written);
    ::chmod(h.dir.File("catalog.db").c_str(), 0644);
}

}  // namespace
}  // namespace nivra
