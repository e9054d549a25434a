// Creation runs through replaceable writers: each outcome, the busy check,
// the flag file, and the quit prompt's answers.

#include "FreqmanHarness.h"
#include "process/Child.h"

#include <chrono>
#include <thread>
#include "platform/Profile.h"
#include "support/GoldenScreen.h"
#include "support/TempDir.h"
#include "tui/core/Keys.h"

namespace nivra::test {
namespace {

const uint16_t kAltY = GetAltCode('Y');
const uint16_t kAltN = GetAltCode('N');

class CreateTest : public FreqManagerTest {
protected:
    void SetMode(TRequestMode mode, const std::string& flag = "", bool imm = false, bool join = false) {
        TFreqSettings s;
        s.Mode = mode;
        s.FlagFile = flag;
        s.FlagImm = imm;
        s.JoinFreqs = join;
        UseSettings(s);
    }
};

TEST_F(CreateTest, WrittenFreqsGoAndTheirLinesAreMarkedRequestedLineZeroToo) {
    FakeViewer& viewer = AddViewer("LIST.TXT");
    Tag(MakeFreq("A.ZIP", "LIST.TXT", 0));
    Tag(MakeFreq("B.ZIP", "LIST.TXT", 5));
    Tag(MakeFreq("HAND", "", -1));
    EXPECT_TRUE(manager_->CreateFreqs());
    EXPECT_EQ(written_, (std::vector<std::string>{"A.ZIP", "B.ZIP", "HAND"}));  // first to last
    EXPECT_EQ(viewer.Requested, (std::vector<int32_t>{0, 5}));
    EXPECT_EQ(manager_->Freqs().Count(), 0);
    EXPECT_EQ(begins_, 1);
    EXPECT_EQ(ends_, 1);
    EXPECT_EQ(busyAsked_, 0);  // netmail has no busy flags
}

TEST_F(CreateTest, NetmailFreqsAreWrittenInShortGroupsInTheirOrder) {
    // A group shares one flush of the netmail directory; Esc and the index
    // marks are looked after between groups, so none grows long.
    SetMode(TRequestMode::Netmail);
    std::vector<std::size_t> sizes;
    UseOutput({nullptr, nullptr, nullptr, nullptr, nullptr, FreqDestination,
               [&](const std::vector<const TFreq*>& group, TCreateRun&, std::vector<bool>& ok) {
                   sizes.push_back(group.size());
                   for (const TFreq* f : group) written_.push_back(f->FileName);
                   ok.assign(group.size(), true);
               }});
    const int count = 2 * static_cast<int>(kNetmailGroup) + 3;
    std::vector<std::string> names;
    for (int n = 0; n < count; ++n) {
        names.push_back("F" + std::to_string(n));
        Tag(MakeFreq(names.back(), "LIST.TXT", n));
    }
    EXPECT_TRUE(manager_->CreateFreqs());
    EXPECT_EQ(sizes, (std::vector<std::size_t>{kNetmailGroup, kNetmailGroup, 3}));
    EXPECT_EQ(written_, names);
}

TEST_F(CreateTest, AFailedFreqIsKeptAndTheNextCreateRetriesIt) {
    FakeViewer& viewer = AddViewer("LIST.TXT");
    Tag(MakeFreq("A.ZIP", "LIST.TXT", 1));
    Tag(MakeFreq("B.ZIP", "LIST.TXT", 2));
    Tag(MakeFreq("C.ZIP", "LIST.TXT", 3));
    failing_ = {"B.ZIP"};
    EXPECT_FALSE(manager_->CreateFreqs());
    EXPECT_EQ(Names(), std::vector<std::string>{"B.ZIP"});
    EXPECT_EQ(manager_->LastError(), "Disk full on B.ZIP");
    EXPECT_EQ(viewer.Requested, (std::vector<int32_t>{1, 3}));  // the failed line stays tagged
    failing_.clear();
    written_.clear();
    EXPECT_TRUE(manager_->CreateFreqs());
    EXPECT_EQ(written_, std::vector<std::string>{"B.ZIP"});
    EXPECT_EQ(viewer.Requested, (std::vector<int32_t>{1, 3, 2}));
}

TEST_F(CreateTest, TheCreateCommandShowsTheFailureAndWhyInBothBuilds) {
    // The OS/2 build's message table ends before this text; it reports the
    // failure all the same.
    for (BuildKind kind : {BuildKind::Dos, BuildKind::Os2}) {
        SCOPED_TRACE(kind == BuildKind::Dos ? "DOS" : "OS/2");
        ScopedBuildProfile profile(kind);
        manager_->Freqs().FreeAll();
        Tag(MakeFreq("A.ZIP", "LIST.TXT", 1));
        failing_ = {"A.ZIP"};
        std::string screen;
        h_.AtIdle([&] {
            for (const auto& row : h_.Term().ScreenUtf8()) screen += row + "\n";
            h_.Key(kbEnter);
        });
        TEvent e = TEvent::Command(cmFreqCreate);
        manager_->HandleEvent(e);
        EXPECT_EQ(e.what, evNothing);
        EXPECT_NE(screen.find("Error"), std::string::npos) << screen;
        EXPECT_NE(screen.find("Cannot create freq! Continue?"), std::string::npos) << screen;
        EXPECT_NE(screen.find("Disk full on A.ZIP"), std::string::npos) << screen;
        EXPECT_EQ(manager_->Freqs().Count(), 1);
    }
}

// A name the real writers refuse (a path separator for a request file, too
// long for a netmail subject) is named in the box in its list's letters,
// a UTF-8 name cut short at a letter's start.
TEST_F(CreateTest, ANameTheWritersRefuseIsShownInItsListsLetters) {
    test::TempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    const std::string longName = "\u0414\u0415\u041c\u041e-" + [] {
        std::string ya;
        for (int i = 0; i < 80; ++i) ya += "\u042f";
        return ya;
    }();
    struct Case {
        const char* what;
        TRequestMode mode;
        TCodePage page;
        std::string name;   // UTF-8; the freq holds it in `page`
        std::string shown;  // what the box holds of it
    } cases[] = {
        {"outbound KOI8-R", TRequestMode::Bink, TCodePage::Koi8r,
         "\u0418\u0413\u0420\u0410/\u0414\u0415\u041c\u041e.ZIP",
         "\u0418\u0413\u0420\u0410/\u0414\u0415\u041c\u041e.ZIP"},
        {"outbound UTF-8", TRequestMode::Bink, TCodePage::Utf8, "\u00c5SA\\\u00d6.ZIP",
         "\u00c5SA\\\u00d6.ZIP"},
        {"netmail UTF-8", TRequestMode::Netmail, TCodePage::Utf8, longName,
         "\u0414\u0415\u041c\u041e-" + std::string("\u042f\u042f\u042f\u042f\u042f...")},
        {"netmail 1251", TRequestMode::Netmail, TCodePage::Cp1251, longName,
         longName.substr(0, 9 + 2 * 15) + "..."},
    };
    UseRealWriters();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TFreqSettings s;
        s.Mode = c.mode;
        s.Address = Addr(2, 5020, 9999);
        s.NetmailPath = dir.File("netmail");
        s.BinkOutbound = dir.File("out");
        UseSettings(s);
        ASSERT_TRUE(dir.Write("netmail/readme.txt", "x"));
        manager_->Freqs().FreeAll();
        std::string bytes;
        ASSERT_TRUE(Utf8ToPage(c.page, c.name, bytes));
        auto freq = MakeFreq(bytes, "LIST.TXT", 1);
        freq->Page = c.page;
        Tag(std::move(freq));
        std::string screen;
        h_.AtIdle([&] {
            for (const auto& row : h_.Term().ScreenUtf8()) screen += row + "\n";
            h_.Key(kbEnter);
        });
        manager_->CreateCommand();
        EXPECT_NE(screen.find("Cannot create"), std::string::npos) << screen;
        EXPECT_NE(screen.find(c.shown), std::string::npos) << screen;
        EXPECT_EQ(manager_->Freqs().Count(), 1);
    }
}

TEST_F(CreateTest, ALongRunShowsItsProgressAndTakesItAwayAfterwards) {
    for (int i = 0; i < 30; ++i) Tag(MakeFreq("F" + std::to_string(i), "LIST.TXT", i));
    bool shownWhileWriting = false;
    write_ = [&](const TFreq&, TCreateRun&) {
        h_.Program().Flush();
        shownWhileWriting = h_.Term().Contains("Creating freqs");
        return true;
    };
    EXPECT_TRUE(manager_->CreateFreqs());
    EXPECT_TRUE(shownWhileWriting);
    h_.Program().Flush();
    EXPECT_FALSE(h_.Term().Contains("Creating freqs"));
    write_ = {};
}

// Esc typed during a long run stops it after the freq being written: the
// rest stays pending, the operator is told how far it got, and a quit that
// started the run goes on running.
TEST_F(CreateTest, EscStopsALongRunAfterTheFreqBeingWritten) {
    struct Row {
        const char* what;
        bool atQuit;
    } rows[] = {{"create command", false}, {"quit", true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        manager_->Freqs().FreeAll();
        written_.clear();
        for (int i = 0; i < 30; ++i) Tag(MakeFreq("F" + std::to_string(i), "LIST.TXT", i));
        int writes = 0;
        write_ = [&](const TFreq& f, TCreateRun&) {
            written_.push_back(f.FileName);
            if (++writes == 5) {
                h_.Key(kbEsc);
                // The run looks at the keyboard only every
                // few tens of milliseconds.
                std::this_thread::sleep_for(std::chrono::milliseconds(120));
                // Answered once the report is up, not by a
                // look at the keyboard during the run.
                Answer("Stopped by Esc after 5 of 30 freqs", {kbEnter});
            }
            return true;
        };
        writes = 0;
        if (r.atQuit) Answer("Create 30 freqs ?", {kAltY});

        if (r.atQuit)
            EXPECT_FALSE(manager_->Valid(cmQuit));
        else
            manager_->CreateCommand();
        write_ = {};
        EXPECT_TRUE(manager_->Stopped());
        EXPECT_EQ(written_.size(), 5u);
        ASSERT_EQ(manager_->Freqs().Count(), 25);
        EXPECT_EQ(manager_->Freqs().At(0)->FileName, "F5");
    }
}

// While a freq command runs, the first Esc lets it finish and stops the
// run after it; a second one ends the command (the cancel check the
// child's wait asks), whose freq then stays pending too.
TEST_F(CreateTest, ASecondEscEndsTheRunningCommandItself) {
    SetMode(TRequestMode::Exec);
    for (int i = 0; i < 30; ++i) Tag(MakeFreq("F" + std::to_string(i), "LIST.TXT", i));
    std::vector<bool> cancels;
    write_ = [&](const TFreq& f, TCreateRun&) {
        written_.push_back(f.FileName);
        if (written_.size() < 3) return true;
        const std::function<bool()>& check = ChildCancelCheck();
        cancels.push_back(check());  // no key: the command goes on
        h_.Key(kbEsc);
        cancels.push_back(check());  // the first Esc: it may finish
        h_.Key(kbEsc);
        cancels.push_back(check());  // the second: it is ended
        Answer("Stopped by Esc after 3 of 30 freqs", {kbEnter});
        return false;
    };
    manager_->CreateCommand();
    write_ = {};
    EXPECT_EQ(cancels, (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(manager_->Stopped());
    EXPECT_EQ(written_.size(), 3u);
    EXPECT_EQ(manager_->Freqs().Count(), 28);
    EXPECT_FALSE(ChildCancelCheck() && ChildCancelCheck()());  // the run's own check is gone
}

TEST_F(CreateTest, ABusyDestinationAnsweredCancelStopsTheWholeRun) {
    SetMode(TRequestMode::Bink);
    Tag(MakeFreq("OTHER.ZIP", "LIST.TXT", 1, Addr(2, 5020, 1)));
    Tag(MakeFreq("BUSY.ZIP", "LIST.TXT", 2, Addr(2, 5020, 52)));
    busy_ = {"2:5020/52"};
    Answer("You should not freq now!", {kbEsc});
    EXPECT_FALSE(manager_->CreateFreqs());
    EXPECT_TRUE(manager_->Cancelled());
    EXPECT_TRUE(written_.empty());
    EXPECT_EQ(begins_, 0);  // not even the log was opened
    EXPECT_EQ(manager_->Freqs().Count(), 2);
    // Enter takes the safe default: nothing is written.
    Answer("Busy flag detected!", {kbEnter});
    EXPECT_FALSE(manager_->CreateFreqs());
    EXPECT_TRUE(manager_->Cancelled());
    EXPECT_TRUE(written_.empty());
    // OK, chosen on purpose, goes ahead with every freq.
    Answer("Busy flag detected!", {kbTab, kbEnter});
    EXPECT_TRUE(manager_->CreateFreqs());
    EXPECT_EQ(written_, (std::vector<std::string>{"OTHER.ZIP", "BUSY.ZIP"}));
}

// With the real writers: the freqs of a board a mailer is in session with
// (binkd deletes its request file when the session ends) stay pending,
// the others are written, each board's file once; after the session the
// next create writes them.
TEST_F(CreateTest, ABoardInSessionKeepsItsFreqsPendingUntilTheSessionEnds) {
    UseRealWriters();
    TempDir dir;
    TFreqSettings s;
    s.Mode = TRequestMode::Bink;
    s.Address = Addr(2, 5020, 9999);
    s.BinkOutbound = dir.File("out");
    UseSettings(s);
    ASSERT_TRUE(dir.Write("out/139c0001.req", "A2.ZIP\r\n"));  // pending from an earlier run
    ASSERT_TRUE(dir.Write("out/139c0034.bsy", "4242\n"));      // binkd in session with /52
    FakeViewer& viewer = AddViewer("LIST.TXT");
    Tag(MakeFreq("A1.ZIP", "LIST.TXT", 1, Addr(2, 5020, 1)));
    Tag(MakeFreq("B1.ZIP", "LIST.TXT", 2, Addr(2, 5020, 52)));
    Tag(MakeFreq("A2.ZIP", "LIST.TXT", 3, Addr(2, 5020, 1)));
    Tag(MakeFreq("A3.ZIP", "LIST.TXT", 4, Addr(2, 5020, 1)));
    Answer("You should not freq now!", {kbTab, kbEnter});  // "anyway"
    EXPECT_FALSE(manager_->CreateFreqs());
    EXPECT_EQ(Names(), std::vector<std::string>{"B1.ZIP"});
    EXPECT_NE(manager_->LastError().find("mailer session"), std::string::npos) << manager_->LastError();
    EXPECT_EQ(viewer.Requested, (std::vector<int32_t>{1, 3, 4}));
    EXPECT_EQ(dir.Read("out/139c0001.req"), "A2.ZIP\r\nA1.ZIP\r\nA3.ZIP\r\n");
    EXPECT_FALSE(dir.Exists("out/139c0034.req"));
    EXPECT_EQ(dir.Read("out/139c0034.bsy"), "4242\n");

    ::unlink(dir.File("out/139c0034.bsy").c_str());  // the session ended
    EXPECT_TRUE(manager_->CreateFreqs());
    EXPECT_EQ(dir.Read("out/139c0034.req"), "B1.ZIP\r\n");
    EXPECT_EQ(viewer.Requested, (std::vector<int32_t>{1, 3, 4, 2}));
}

TEST_F(CreateTest, CancelAtTheBusyWarningShowsNoFailureForTheCommand) {
    SetMode(TRequestMode::Exec);
    Tag(MakeFreq("BUSY.ZIP", "LIST.TXT", 2));
    busy_ = {"2:5020/52"};
    int boxes = 0;
    h_.AtIdle([&] {
        ++boxes;
        h_.Key(kbEsc);
    });
    h_.AtIdle([&] {
        ++boxes;
        h_.Key(kbEsc);
    });
    manager_->CreateCommand();
    EXPECT_EQ(boxes, 1);
}

TEST_F(CreateTest, JoiningInNetmailModeMarksEveryJoinedLineRequested) {
    SetMode(TRequestMode::Netmail, "", false, true);
    FakeViewer& viewer = AddViewer("LIST.TXT");
    Tag(MakeFreq("A.ZIP", "LIST.TXT", 1));
    Tag(MakeFreq("B.ZIP", "LIST.TXT", 2));
    Tag(MakeFreq("C.ZIP", "LIST.TXT", 3, Addr(2, 5020, 1)));
    EXPECT_TRUE(manager_->CreateFreqs());
    EXPECT_EQ(written_, (std::vector<std::string>{"A.ZIP B.ZIP", "C.ZIP"}));
    EXPECT_EQ(viewer.Requested, (std::vector<int32_t>{1, 2, 3}));
}

// A joined netmail that failed, then written after MODE changed: the
// request file or the command takes one name each, never "A B".
TEST_F(CreateTest, AJoinLeftByAFailedNetmailRunIsWrittenOneNameAtATime) {
    for (TRequestMode mode : {TRequestMode::Bink, TRequestMode::Exec}) {
        SCOPED_TRACE(static_cast<int>(mode));
        manager_->Freqs().FreeAll();
        written_.clear();
        SetMode(TRequestMode::Netmail, "", false, true);
        FakeViewer& viewer = AddViewer("LIST.TXT");
        Tag(MakeFreq("A.ZIP", "LIST.TXT", 1));
        Tag(MakeFreq("B.ZIP", "LIST.TXT", 2));
        failing_ = {"A.ZIP B.ZIP"};
        EXPECT_FALSE(manager_->CreateFreqs());
        failing_.clear();
        written_.clear();
        SetMode(mode);
        EXPECT_TRUE(manager_->CreateFreqs()) << manager_->LastError();
        EXPECT_EQ(written_, (std::vector<std::string>{"A.ZIP", "B.ZIP"}));
        EXPECT_EQ(viewer.Requested, (std::vector<int32_t>{1, 2}));
        TProgram::deskTop->Remove(&viewer);  // destroyed here
    }
}

TEST_F(CreateTest, TheFlagFileIsTouchedAfterEveryRunOnlyWithImm) {
    struct Case {
        bool imm;
        bool touched;
    } cases[] = {{true, true}, {false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.imm);
        flags_.clear();
        SetMode(TRequestMode::Netmail, "  /tmp/out/flag.now  ", c.imm);
        Tag(MakeFreq("A.ZIP", "LIST.TXT", 1));
        manager_->CreateFreqs();
        EXPECT_EQ(flags_,
                  c.touched ? std::vector<std::string>{"/tmp/out/flag.now"} : std::vector<std::string>{});
    }
    flags_.clear();
    SetMode(TRequestMode::Netmail, "", true);
    Tag(MakeFreq("A.ZIP", "LIST.TXT", 1));
    manager_->CreateFreqs();
    EXPECT_TRUE(flags_.empty());  // no FLAG: nothing to touch
}

// The quit prompt and its answers.
struct QuitCase {
    const char* what;
    std::vector<uint16_t> answers;  // one key per box, in order
    std::set<std::string> failing;
    bool valid;
    int freqsLeft;
    int writes;
    int flagTouches;
    int forgotten;
};

void PrintTo(const QuitCase& c, std::ostream* os) { *os << c.what; }

class QuitTest : public CreateTest, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(QuitTest, CreateFreqsPromptAnswers) {
    const QuitCase& c = GetParam();
    SetMode(TRequestMode::Netmail, "flag.out");
    FakeViewer& viewer = AddViewer("LIST.TXT");
    Tag(MakeFreq("A.ZIP", "LIST.TXT", 0));
    Tag(MakeFreq("B.ZIP", "LIST.TXT", 9));
    failing_ = c.failing;
    std::vector<std::string> texts = {"Create 2 freqs ?", "Cannot create freq! Continue?",
                                      "1 freqs stay pending"};
    for (std::size_t i = 0; i < c.answers.size(); ++i) Answer(texts[i], {c.answers[i]});
    EXPECT_EQ(manager_->Valid(cmQuit), c.valid);
    EXPECT_EQ(manager_->Freqs().Count(), c.freqsLeft);
    EXPECT_EQ(static_cast<int>(written_.size()), c.writes);
    EXPECT_EQ(static_cast<int>(flags_.size()), c.flagTouches);
    EXPECT_EQ(static_cast<int>(viewer.Forgotten.size()), c.forgotten);
    // Only a freq left pending at the end asks its list to keep the index.
    EXPECT_EQ(viewer.KeepAsked, c.valid && c.freqsLeft > 0 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, QuitTest,
    ::testing::Values(
        QuitCase{"YesAllWritten", {kAltY}, {}, true, 0, 2, 1, 0},
        QuitCase{"YesFailedThenYesKeepsRunning", {kAltY, kAltY}, {"B.ZIP"}, false, 1, 2, 1, 0},
        // The program ends and says so; B keeps its tag mark in the index
        // written at close, so its freq comes back.
        QuitCase{"YesFailedThenNoEndsKeepingItPending", {kAltY, kAltN, kbEnter}, {"B.ZIP"}, true, 1, 2, 1, 0},
        QuitCase{"NoDiscardsAndForgetsTagsWritingNothing", {kAltN}, {}, true, 0, 0, 0, 2},
        QuitCase{"CancelKeepsRunning", {kbEsc}, {}, false, 2, 0, 0, 0}),
    [](const ::testing::TestParamInfo<QuitCase>& p) { return std::string(p.param.what); });

// A freq that no index can hold (entered by hand, or its list keeps
// none) would vanish when the program ends after the failure: the
// operator is asked, and No keeps the program running with it.
TEST_F(CreateTest, AtQuitAFreqNoIndexCanKeepIsLostOnlyWhenTheOperatorSaysSo) {
    struct Row {
        const char* what;
        bool handMade;
        uint16_t answer;
        bool valid;
    } rows[] = {
        {"by hand, lose it", true, kAltY, true},
        {"by hand, keep running", true, kAltN, false},
        {"list without index, keep running", false, kAltN, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        manager_->Freqs().FreeAll();
        SetMode(TRequestMode::Netmail);
        FakeViewer& viewer = AddViewer("NOINDEX.TXT");
        viewer.KeepsIndex = false;
        Tag(r.handMade ? MakeFreq("HAND", "", -1) : MakeFreq("A.ZIP", "NOINDEX.TXT", 4));
        failing_ = {r.handMade ? "HAND" : "A.ZIP"};
        Answer("Create 1 freqs ?", {kAltY});
        Answer("Cannot create freq! Continue?", {kAltN});
        Answer("1 of 1 pending freqs cannot be kept", {r.answer});
        EXPECT_EQ(manager_->Valid(cmQuit), r.valid);
        EXPECT_EQ(manager_->Freqs().Count(), 1);
        TProgram::deskTop->Remove(&viewer);  // destroyed here
    }
}

TEST_F(CreateTest, NoFreqsNoQuestion) {
    bool asked = false;
    h_.AtIdle([&] {
        asked = true;
        h_.Key(kbEsc);
    });
    EXPECT_TRUE(manager_->Valid(cmQuit));
    EXPECT_TRUE(manager_->Valid(cmClose));
    EXPECT_FALSE(asked);
    Tag(MakeFreq("A.ZIP", "LIST.TXT", 0));
    EXPECT_TRUE(manager_->Valid(cmOK));  // only quit and close ask
}

TEST_F(CreateTest, NoAtQuitForgetsEveryTagInTheirOwnViewers) {
    FakeViewer& one = AddViewer("ONE.TXT");
    FakeViewer& two = AddViewer("TWO.TXT");
    Tag(MakeFreq("A.ZIP", "ONE.TXT", 0));
    Tag(MakeFreq("B.ZIP", "TWO.TXT", 3));
    Tag(MakeFreq("HAND", "", -1));
    Answer("Create 3 freqs ?", {kAltN});
    EXPECT_TRUE(manager_->Valid(cmQuit));
    EXPECT_EQ(one.Forgotten, std::vector<int32_t>{0});
    EXPECT_EQ(two.Forgotten, std::vector<int32_t>{3});
}

}  // namespace
}  // namespace nivra::test
