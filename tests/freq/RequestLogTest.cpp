// The request log and the files-list entry: channels, date pictures, the
// entry layout, and one freq always being one line.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include <unistd.h>

#include "FreqTestSupport.h"
#include "config/Config.h"
#include "freq/FreqWriter.h"
#include "freq/RequestLog.h"
#include "support/TempDir.h"

namespace nivra {
namespace {

using test::Addr;
using test::FixedTime;
using test::MakeFreq;

// Gives the tests a Bink-mode writer whose outbound, logs and lists lie in a temporary directory.
// Most tests set the log up through SetLog, write freqs in a run, end the run and then compare the
// files' text. The log channels and the loaded configuration belong to the process, not to the
// fixture, so tests that change them put them back before they end.
class RequestLogTest : public test::WriterFixture {
protected:
    // The settings are replaced whole, so fields not named here have their defaults. The own
    // address is in zone 2, which sends the zone 2 boards used below into "out" itself, without a
    // zone suffix.
    void SetUp() override {
        WriterFixture::SetUp();
        TFreqSettings s;
        s.Mode = TRequestMode::Bink;
        s.BinkOutbound = dir_.File("out");
        s.Address = Addr(2, 5020, 1234);
        env_.Settings = s;
    }
    // Fills env_.Log and opens nothing, so it has to come before the run or the OpenRequestLog
    // call that is to use it. The log picture keeps its default, and a comment column of 0 means
    // column 14.
    void SetLog(std::string logName, std::string filesBbs = {}, int comment = 0) {
        TRequestLogSettings l;
        l.LogName = std::move(logName);
        l.FilesBbs = std::move(filesBbs);
        l.BbsComment = comment;
        env_.Log = l;
    }
    test::TempDir dir_;
};

// Case matters: ~M is the month and ~m the minute. ~s100 has to be tried before ~s, or 09.42 would
// come out as 09.09100. The fixed day, 21 December 2026, is a Monday, which ~W gives as 01.
// Unknown macros and single tildes stay as they are.
TEST_F(RequestLogTest, DatePictureMacros) {
    struct Row {
        const char* picture;
        const char* expected;
    } rows[] = {
        {"~D/~M ~h:~m:~s ", "21/12 07:05:09 "},
        {"~s100", "42"},  // hundredths, not seconds and
                          // "100"
        {"~s.~s100 ~Y-~M-~D ~W", "09.42 2026-12-21 01"},
        {"~x ~ ~h~", "~x ~ 07~"},
        {"", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.picture);
        EXPECT_EQ(ExpandDatePicture(r.picture, FixedTime()), r.expected);
    }
}

TEST_F(RequestLogTest, ChannelsAppendAndCreateMissingDirectories) {
    const std::string name = dir_.File("new/dir/req.log");
    ASSERT_TRUE(dir_.Write("new/dir/req.log", "old line\r\n"));
    int ch = OpenLog(name);
    ASSERT_GE(ch, 0);
    WriteLog(ch, "first", test::FixedTime());
    // The picture is the text put in front of each line of this channel. An empty one drops the
    // date and time, so "second" stands alone.
    SetLogPicture(ch, "");
    WriteLog(ch, "second", test::FixedTime());
    // Written through at once: the file holds the lines before the close.
    EXPECT_EQ(dir_.Read("new/dir/req.log"), "old line\r\n21/12 07:05:09 first\r\nsecond\r\n");
    CloseLog(ch);
    // CloseLog takes the variable by reference and sets it to -1. Writing to or closing -1 again
    // must do nothing, which the next two calls check.
    EXPECT_EQ(ch, -1);
    WriteLog(ch, "nothing", test::FixedTime());
    CloseLog(ch);
    EXPECT_EQ(dir_.Read("new/dir/req.log"), "old line\r\n21/12 07:05:09 first\r\nsecond\r\n");

    // The first log's directory was already made by dir_.Write, so this is the case where OpenLog
    // has to make the directories itself.
    int other = OpenLog(dir_.File("deep/er/x.log"));
    EXPECT_GE(other, 0);
    CloseLog(other);
    EXPECT_TRUE(dir_.Exists("deep/er/x.log"));
}

// OpenLog hands out the lowest free number, so a closed channel's number comes back with the next
// open.
TEST_F(RequestLogTest, ElevenChannelsThenNone) {
    int channels[kLogChannels];
    for (int i = 0; i < kLogChannels; ++i) {
        channels[i] = OpenLog(dir_.File("l" + std::to_string(i)));
        EXPECT_EQ(channels[i], i);
    }
    EXPECT_EQ(OpenLog(dir_.File("one-more")), -1);
    CloseLog(channels[4]);
    EXPECT_EQ(OpenLog(dir_.File("reuse")), 4);
    for (int i = 0; i < kLogChannels; ++i) {
        // A copy of the number is closed instead of channels[i]: closing channel 4 set channels[4]
        // to -1, while slot 4 is in use again by the "reuse" log.
        int c = i;
        CloseLog(c);
    }
    ASSERT_TRUE(dir_.Write("blocker", "x"));
    // Comes after the slots are freed. With a full table OpenLog would return -1 anyway, and the
    // blocked path would not be tested.
    EXPECT_EQ(OpenLog(dir_.File("blocker/x.log")), -1);
}

// Column 14 counts from 1, so the name has 13 characters and the description starts at offset 13.
// Its 22 characters end at 35, and 49 blanks fill the entry up to 84. The second description line,
// "more", is not used.
TEST_F(RequestLogTest, FilesListEntryAtBbsComment14) {
    const TFreq f = MakeFreq("FILES.ZI", Addr(2, 5020, 200), 0, {"All files of the board", "more"});
    const std::string entry = FilesListEntry(f, 14);
    EXPECT_EQ(entry.size(), 84u);
    EXPECT_EQ(entry.substr(0, 13), "FILES.ZI     ");
    EXPECT_EQ(entry.substr(13, 22), "All files of the board");
    EXPECT_EQ(entry.substr(35), std::string(49, ' '));
    // No description: the macro's columns are blank, not "~FC".
    EXPECT_EQ(FilesListEntry(MakeFreq("A", Addr(2, 5020, 200)), 14), "A" + std::string(83, ' '));
    // Below 1 or unset: column 14 as well.
    EXPECT_EQ(FilesListEntry(f, 0), entry);
    // A column beyond the end appends the description.
    EXPECT_EQ(FilesListEntry(f, 200).substr(81), "All");
}

TEST_F(RequestLogTest, OnlyWrittenFreqsAreLoggedOnceAlsoAfterARetry) {
    SetLog(dir_.File("log/req.log"), dir_.File("files/~NT.bbs"), 14);
    // The outbound cannot be made while a file stands in its place: the
    // first run fails, the retry after the file is gone writes the freq.
    ASSERT_TRUE(dir_.Write("out", "in the way"));
    // ~NT in the path of the files list becomes the name given with this address, so the list's
    // file name depends on the freq.
    const TFreq a = MakeFreq("A.ZIP", Addr(2, 5020, 200, 0, "Vasya"), 0, {"Archive A"});
    TCreateRun run = BeginCreateRun(env_);
    EXPECT_FALSE(WriteFreq(a, run));
    EXPECT_FALSE(WriteFreq(MakeFreq("bad/name", Addr(2, 5020, 200, 0, "Vasya")), run));
    EndCreateRun(run);
    // The log may already have been opened and be empty after a failed run, so just its content
    // counts. The files list must not exist at all.
    EXPECT_FALSE(dir_.Exists("log/req.log") && !dir_.Read("log/req.log").empty()) << dir_.Read("log/req.log");
    EXPECT_FALSE(dir_.Exists("files/Vasya.bbs"));

    ASSERT_EQ(::unlink(dir_.File("out").c_str()), 0);
    run = BeginCreateRun(env_);
    EXPECT_TRUE(WriteFreq(a, run)) << run.Error;
    // The bad name fails again in the second run, which shows that a freq is logged for its own
    // success and not because the run had one.
    EXPECT_FALSE(WriteFreq(MakeFreq("bad/name", Addr(2, 5020, 200, 0, "Vasya")), run));
    EndCreateRun(run);
    EXPECT_EQ(dir_.Read("log/req.log"), "21/12 07:05:09 Requested A.ZIP from 2:5020/200, list: BBS.LST\r\n");
    // The entry is 13 characters of name, 9 of description and 62 blanks, 84 in all, before the
    // line end.
    EXPECT_EQ(dir_.Read("files/Vasya.bbs"), "A.ZIP        Archive A" + std::string(62, ' ') + "\r\n");
}

TEST_F(RequestLogTest, ControlCharactersCannotBreakALine) {
    SetLog(dir_.File("req.log"), dir_.File("files.bbs"), 14);
    // Netmail takes such a name as the subject's bytes, so it is written.
    env_.Settings.Mode = TRequestMode::Netmail;
    env_.Settings.NetmailPath = dir_.Path();
    TCreateRun run = BeginCreateRun(env_);
    // The result is not checked here, since the log and the list below show whether the freq was
    // written.
    WriteFreq(MakeFreq("evil\r\nRequested X", Addr(2, 5020, 200), 0, {"desc\nline"}), run);
    EndCreateRun(run);
    // Each control character becomes one question mark, so lengths stay the same. Left in, the CR
    // and LF would start a second line that reads like another request.
    EXPECT_EQ(dir_.Read("req.log"),
              "21/12 07:05:09 Requested evil??Requested X from 2:5020/200, list: BBS.LST\r\n");
    EXPECT_EQ(dir_.Read("files.bbs"),
              "evil??Request"
              "desc?line" +
                  std::string(62, ' ') + "\r\n");
}

TEST_F(RequestLogTest, ListValuesCannotChooseTheFilesListPath) {
    const TFreq f = MakeFreq("../../escape", Addr(2, 5020, 200, 0, ".."), 0, {"a/b"});
    // Slashes inside a value become underscores, while those of the picture itself stay. A value
    // that is just ".." becomes "__", as it could otherwise name the parent directory.
    EXPECT_EQ(FilesListName(f, "/bbs/~FN-~NT-~FC.lst"), "/bbs/.._.._escape-__-a_b.lst");
    EXPECT_EQ(FilesListName(f, "/bbs/~LN.~LL"), "/bbs/BBS.LST.10");
}

TEST_F(RequestLogTest, AnUnopenableFilesListIsReportedInTheLog) {
    ASSERT_TRUE(dir_.Write("blocker", "x"));
    SetLog(dir_.File("req.log"), dir_.File("blocker/files.bbs"));
    TCreateRun run = BeginCreateRun(env_);
    // The request itself is written, so the freq counts as done; the list's failure goes into the
    // log after the freq's own line.
    EXPECT_TRUE(WriteFreq(MakeFreq("A.ZIP", Addr(2, 5020, 200)), run));
    EndCreateRun(run);
    EXPECT_EQ(dir_.Read("req.log"),
              "21/12 07:05:09 Requested A.ZIP from 2:5020/200, list: BBS.LST\r\n"
              "21/12 07:05:09 ? Error opening file " +
                  dir_.File("blocker/files.bbs") + "\r\n");
}

TEST_F(RequestLogTest, AnUnopenableLogLeavesRequestsGoingAndReloadReadsTheSettings) {
    ASSERT_TRUE(dir_.Write("blocker", "x"));
    SetLog(dir_.File("blocker/req.log"));
    TCreateRun run = BeginCreateRun(env_);
    // Without a log the freq must still be written and reported as a success.
    EXPECT_TRUE(WriteFreq(MakeFreq("A.ZIP", Addr(2, 5020, 200)), run));
    EndCreateRun(run);

    LoadConfigText("[DIRECTORY]\nLOGNAME " + dir_.File("cfg.log") +
                   "\nLOGPICT \"Got ~FN\"\nBBSCOMMENT 20\n"
                   "FILES_BBS " +
                   dir_.File("f.bbs") + "\nTEMP " + dir_.File("tmp") + "\n");
    const TRequestLogSettings read = ReadRequestLogSettings();
    EXPECT_EQ(read.LogName, dir_.File("cfg.log"));
    EXPECT_EQ(read.LogPict, "Got ~FN");
    EXPECT_EQ(read.BbsComment, 20);
    EXPECT_EQ(read.TempDir, dir_.File("tmp"));
    // A second load replaces the first, so values left out here return to their defaults instead
    // of keeping those read above.
    LoadConfigText("[DIRECTORY]\n");
    const TRequestLogSettings defaults = ReadRequestLogSettings();
    EXPECT_EQ(defaults.LogPict, "Requested ~FN from ~AT, list: ~LN");
    EXPECT_TRUE(defaults.LogName.empty());
}

// Started from another directory, the program writes what the
// configuration names relatively beside the configuration file, not in
// the directory it was started from.
TEST_F(RequestLogTest, RelativeSettingsLandBesideTheConfiguration) {
    ASSERT_TRUE(dir_.Write("nivra.cfg",
                           "[DIRECTORY]\nLOGNAME logs/freq.log\nFILES_BBS files.bbs\n"
                           "[FREQ]\nMODE BINK\nADDRESS 2:5020/1234\nBINKOUTBOUND out\\bink\n"
                           "NETMAILPATH netmail\nFLAG IMM flags/poll.now\n"));
    // Both temporary directories need the same parent, because the configuration is loaded through
    // "../" from this one.
    test::TempDir elsewhere;
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    // The working directory belongs to the whole process. Up to the chdir back there are just
    // EXPECT checks, since a failing ASSERT would return early and leave later tests in a removed
    // directory.
    ASSERT_EQ(::chdir(elsewhere.Path().c_str()), 0);
    LoadConfig("../" + std::filesystem::path(dir_.Path()).filename().string() + "/nivra.cfg");
    env_.Log = ReadRequestLogSettings();
    env_.Settings = ReadFreqSettings();
    // Resolved because the settings hold full paths without links or "..", while the temporary
    // directory's own path may run through a link.
    const std::string home = std::filesystem::canonical(dir_.Path()).string();
    EXPECT_EQ(env_.Settings.NetmailPath, home + "/netmail");
    // The backslash in the configured out\bink has become a slash.
    EXPECT_EQ(env_.Settings.BinkOutbound, home + "/out/bink");
    EXPECT_EQ(env_.Settings.FlagFile, home + "/flags/poll.now");
    TCreateRun run = BeginCreateRun(env_);
    EXPECT_TRUE(WriteFreq(MakeFreq("A.ZIP", Addr(2, 5020, 200)), run)) << run.Error;
    EndCreateRun(run);
    ReleaseRequestLog();
    EXPECT_EQ(::chdir(cwd), 0);
    EXPECT_EQ(dir_.Read("out/bink/139c00c8.req"), "A.ZIP\r\n");
    EXPECT_NE(dir_.Read("logs/freq.log").find("Requested A.ZIP"), std::string::npos);
    EXPECT_NE(dir_.Read("files.bbs").find("A.ZIP"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere.Path()));
    LoadConfigText("");
    // Called for its effect, not its result: it closes an open log and takes over the now empty
    // configuration, so nothing here reaches the next test.
    ReadRequestLogSettings();
}

// A bare log name (the sample's freq.log) is kept in the user's state
// directory, made when missing, not beside the configuration.
TEST_F(RequestLogTest, ABareLogNameLivesInTheStateDirectory) {
    test::TempDir state;
    const char* saved = std::getenv("XDG_STATE_HOME");
    // Copied before the variable is changed, because setenv may make the pointer from getenv
    // invalid. After that, saved is just tested for null.
    const std::string old = saved ? saved : "";
    ::setenv("XDG_STATE_HOME", state.File("deep/state").c_str(), 1);
    ASSERT_TRUE(dir_.Write("nivra.cfg",
                           "[DIRECTORY]\nLOGNAME freq.log\n[FREQ]\nMODE BINK\nADDRESS 2:5020/1234\n"
                           "BINKOUTBOUND out\n"));
    LoadConfig(dir_.File("nivra.cfg"));
    env_.Log = ReadRequestLogSettings();
    EXPECT_EQ(env_.Log.LogName, state.File("deep/state/nivra/freq.log"));
    env_.Settings = ReadFreqSettings();
    TCreateRun run = BeginCreateRun(env_);
    EXPECT_TRUE(WriteFreq(MakeFreq("A.ZIP", Addr(2, 5020, 200)), run)) << run.Error;
    EndCreateRun(run);
    ReleaseRequestLog();
    EXPECT_NE(state.Read("deep/state/nivra/freq.log").find("Requested A.ZIP"), std::string::npos);
    EXPECT_FALSE(dir_.Exists("freq.log"));
    // A variable that was not set is removed again; setting it to an empty text would not be the
    // same state.
    if (saved)
        ::setenv("XDG_STATE_HOME", old.c_str(), 1);
    else
        ::unsetenv("XDG_STATE_HOME");
    LoadConfigText("");
    ReadRequestLogSettings();
}

TEST_F(RequestLogTest, ReloadClosesAnOpenLog) {
    SetLog(dir_.File("req.log"));
    // Takes one channel, which the reload below has to give back.
    OpenRequestLog(env_.Log);
    LoadConfigText("");
    ReadRequestLogSettings();
    // Every slot is free again: the log channel was closed.
    int channels[kLogChannels];
    for (int i = 0; i < kLogChannels; ++i) channels[i] = OpenLog(dir_.File("c" + std::to_string(i)));
    // With one slot still taken, the last open would return -1, so this one number proves that the
    // whole table was free.
    EXPECT_EQ(channels[kLogChannels - 1], kLogChannels - 1);
    for (int& c : channels) CloseLog(c);
}

}  // namespace
}  // namespace nivra
