// ChooseFromArchive with a scripted operator: the single-member shortcut,
// the dialog, nested archives, the failures of archivers and what they
// show, names that must not leave TEMP, and the temporary files at exit.

#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <fstream>

#include "ArchiveFixture.h"
#include "archive/ArchiveList.h"
#include "archive/ChooseArchive.h"
#include "platform/Paths.h"
#include "platform/Profile.h"

namespace nivra::archivetest {
namespace {

// The operator: answers the member dialog from a script (a name to pick,
// "" for an entry without a name, or nullopt to cancel) and records what
// was shown.
class ScriptedUi : public TArchiveUi {
public:
    std::deque<std::optional<std::string>> answers;
    std::vector<std::string> shown;  // "wait N name (program)", "dialog title: m1,m2", "error text"

    void BeginWait(int message, const std::string& name, const std::string& waitingFor) override {
        shown.push_back("wait " + std::to_string(message) + " " + BaseName(name) + " (" + waitingFor + ")");
    }
    void EndWait() override {}
    std::optional<TArchiveMember> ChooseMember(const std::string& title,
                                               const std::vector<TArchiveMember>& members,
                                               const std::string&) override {
        std::string line = "dialog " + BaseName(title) + ":";
        for (const TArchiveMember& m : members) line += " " + m.name;
        shown.push_back(line);
        if (answers.empty()) return std::nullopt;
        const std::optional<std::string> a = answers.front();
        answers.pop_front();
        if (!a) return std::nullopt;
        TArchiveMember e;
        e.name = *a;
        return e;
    }
    void ShowError(const std::string& text) override { shown.push_back("error " + text); }

private:
    static std::string BaseName(const std::string& p) { return p.substr(p.find_last_of('/') + 1); }
};

// The sample's ZIP section, with unzip; hand-made archives.
class ChooseTest : public ArchiveFixture {
protected:
    void SetUp() override {
        ArchiveFixture::SetUp();
        if (!Have("unzip")) GTEST_SKIP() << "unzip not installed";
        arcs_.table = {{".ZIP", "", 1, "unzip -o -j -qq ~A ~F -d ~T"}};
    }
    std::string Zip(const std::string& name, const std::vector<Member>& members) {
        EXPECT_TRUE(Write(name, MakeZip(members)));
        return Path(name);
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    ScriptedUi ui;
};

TEST_F(ChooseTest, OneMemberIsExtractedWithoutTheDialog) {
    const std::string got =
        ChooseFromArchive(arcs_, Zip("one.zip", {{"Files-Of-The-Board.TXT", "list\n"}}), ui);
    EXPECT_EQ(TempDirectory() + "Files-Of-The-Board.TXT", got);
    EXPECT_EQ("list\n", Read(got));
    EXPECT_EQ((std::vector<std::string>{"wait 9 one.zip ()", "wait 10 Files-Of-The-Board.TXT (unzip)"}),
              ui.shown);

    // A list command is not run for a ZIP the program reads itself, and the
    // wait window does not claim it is.
    arcs_.table = {
        {".ZIP", "unzip -l ~A", 31, "unzip -o -j -qq ~A ~F -d ~T", "---------  ----------", "---------"}};
    ui.shown.clear();
    EXPECT_FALSE(ChooseFromArchive(arcs_, Zip("two.zip", {{"list.txt", "l\n"}}), ui).empty());
    EXPECT_EQ((std::vector<std::string>{"wait 9 two.zip ()", "wait 10 list.txt (unzip)"}), ui.shown);
    EXPECT_TRUE(IsTempFile(got));
    EXPECT_TRUE(IsTempFile(TempDirectory() + kExtractOutputName));
}

TEST_F(ChooseTest, SeveralMembersGoThroughTheDialogSorted) {
    const std::string zip =
        Zip("several.zip", {{"zeta.txt", "z"}, {"sub/Inner.txt", "i\n"}, {"Alpha.txt", "a"}});
    ui.answers = {std::string("sub/Inner.txt")};
    const std::string got = ChooseFromArchive(arcs_, zip, ui);
    EXPECT_EQ(TempDirectory() + "Inner.txt", got);
    EXPECT_EQ("i\n", Read(got));
    ASSERT_EQ(3u, ui.shown.size());
    EXPECT_EQ("dialog several.zip: Alpha.txt sub/Inner.txt zeta.txt", ui.shown[1]);

    ui.shown.clear();
    EXPECT_EQ("", ChooseFromArchive(arcs_, zip, ui));  // cancelled
    EXPECT_EQ(2u, ui.shown.size());
}

TEST_F(ChooseTest, NothingFocusedSaysInvalidFilenameAndAsksAgain) {
    const std::string zip = Zip("two.zip", {{"a.txt", "a"}, {"b.txt", "b"}});
    ui.answers = {std::string(""), std::string("b.txt")};
    EXPECT_EQ(TempDirectory() + "b.txt", ChooseFromArchive(arcs_, zip, ui));
    ASSERT_EQ(5u, ui.shown.size());
    EXPECT_NE(std::string::npos, ui.shown[2].find("Invalid filename"));
    EXPECT_EQ(0u, ui.shown[3].find("dialog"));
}

TEST_F(ChooseTest, NestedArchivesAreOpenedInTurn) {
    const std::string inner = MakeZip({{"a.txt", "a"}, {"list.txt", "inner list\n"}});
    // Outer with one member: straight into the inner dialog.
    const std::string outer = Zip("outer.zip", {{"pack/inner.zip", inner}});
    ui.answers = {std::string("list.txt")};
    const std::string got = ChooseFromArchive(arcs_, outer, ui);
    EXPECT_EQ(TempDirectory() + "list.txt", got);
    EXPECT_EQ("inner list\n", Read(got));
    EXPECT_EQ("dialog inner.zip: a.txt list.txt", ui.shown[3]);

    // Cancelled inside, the outer dialog comes back; cancelled there, nothing.
    const std::string two = Zip("two.zip", {{"inner.zip", inner}, {"readme", "r"}});
    ui.shown.clear();
    ui.answers = {std::string("inner.zip"), std::nullopt, std::string("readme")};
    EXPECT_EQ(TempDirectory() + "readme", ChooseFromArchive(arcs_, two, ui));
    EXPECT_EQ("dialog two.zip: inner.zip readme", ui.shown[1]);
    EXPECT_EQ("dialog inner.zip: a.txt list.txt", ui.shown[4]);
    EXPECT_EQ("dialog two.zip: inner.zip readme", ui.shown[5]);

    // One member whose inside is cancelled: back to the caller.
    ui.shown.clear();
    ui.answers = {std::nullopt};
    EXPECT_EQ("", ChooseFromArchive(arcs_, outer, ui));
}

// An archive that holds itself is not unpacked without end.
TEST_F(ChooseTest, SelfContainingArchiveStopsAtTheNestingLimit) {
    arcs_.table = {{".SELF", "echo again.self", 1, "cp ~A ~T/again.self"}};
    ASSERT_TRUE(Write("start.self", "x"));
    EXPECT_EQ("", ChooseFromArchive(arcs_, Path("start.self"), ui));
    ASSERT_FALSE(ui.shown.empty());
    EXPECT_NE(std::string::npos, ui.shown.back().find("nested too deep"));
    EXPECT_EQ(static_cast<std::size_t>(2 * kMaxArchiveNesting + 1), ui.shown.size());
}

TEST_F(ChooseTest, MissingOrFailingArchiverIsNamedAndNothingOpens) {
    // Not a ZIP inside, so the list command is what lists it.
    arcs_.table = {{".ZIP", "no-such-archiver-q7 -l ~A", 1, "unzip -o -j -qq ~A ~F -d ~T"}};
    ASSERT_TRUE(Write("a.zip", "not a zip inside"));
    EXPECT_EQ("", ChooseFromArchive(arcs_, Path("a.zip"), ui));
    ASSERT_EQ(2u, ui.shown.size());
    EXPECT_EQ("wait 9 a.zip (no-such-archiver-q7)", ui.shown[0]);
    EXPECT_NE(std::string::npos, ui.shown[1].find("not found"));
    EXPECT_NE(std::string::npos, ui.shown[1].find("no-such-archiver-q7 -l '" + Path("a.zip") + "'"));

    // Listing works, extraction fails: the dialog comes back.
    arcs_.table = {{".ZIP", "", 1, "unzip -qq ~A ~F -d /nonexistent/dir"}};
    ui.shown.clear();
    ui.answers = {std::string("a.txt")};
    EXPECT_EQ("", ChooseFromArchive(arcs_, Zip("b.zip", {{"a.txt", "a"}, {"b.txt", "b"}}), ui));
    ASSERT_EQ(5u, ui.shown.size());
    EXPECT_NE(std::string::npos, ui.shown[3].find("failed (exit code"));
    EXPECT_NE(std::string::npos, ui.shown[3].find("unzip -qq"));
    EXPECT_EQ(0u, ui.shown[4].find("dialog"));

    // Exit 0 and no file: said as such.
    arcs_.table = {{".ZIP", "", 1, "true"}};
    ui.shown.clear();
    EXPECT_EQ("", ChooseFromArchive(arcs_, Zip("c.zip", {{"a.txt", "a"}}), ui));
    EXPECT_NE(std::string::npos, ui.shown.back().find("did not extract a.txt"));

    arcs_.table = {{".ZIP"}};
    ui.shown.clear();
    EXPECT_EQ("", ChooseFromArchive(arcs_, Zip("d.zip", {{"a.txt", "a"}}), ui));
    EXPECT_NE(std::string::npos, ui.shown.back().find("No EXTRACT command"));
}

// Members named to climb out of TEMP land in TEMP under their last
// component; names that cannot be a file there are not offered, and
// asked for directly, nothing is run.
TEST_F(ChooseTest, HostileMemberNamesNeverLeaveTemp) {
    const std::string zip = Zip("evil.zip", {{"../../escape1.txt", "1"},
                                             {"/tmp/escape2.txt", "2"},
                                             {"a/../../../escape3.txt", "3"},
                                             {"ctl\x1b[2J.txt", "4"},
                                             {"..", "5"}});
    const TListResult listed = ListArchive(arcs_, zip);
    ASSERT_EQ(3u, listed.members.size());
    for (const TArchiveMember& m : listed.members) {
        SCOPED_TRACE(m.name);
        const TExtractResult r = ExtractMember(arcs_, zip, m.name);
        // unzip warns (exit 1) when it strips an absolute path, and any
        // non-zero exit is a failed extraction whose file is removed.
        EXPECT_TRUE(r.ok || (r.exitCode == 1 && ::access(r.file.c_str(), F_OK) != 0)) << r.exitCode;
        EXPECT_EQ(TempDirectory(), r.file.substr(0, TempDirectory().size()));
        EXPECT_EQ(std::string::npos, r.file.find('/', TempDirectory().size()));
    }
    for (const char* name : {"escape1.txt", "escape2.txt", "escape3.txt"}) {
        EXPECT_FALSE(dir_.Exists(name));
        EXPECT_NE(0, ::access((std::string("/tmp/") + name).c_str(), F_OK));
    }
    arcs_.table = {{".ZIP", "", 1, "touch ~T/ran"}};
    for (const char* name : {"..", "x/.", "ctl\x07.txt", "dir/", ""}) {
        SCOPED_TRACE(name);
        const TExtractResult r = ExtractMember(arcs_, zip, name);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ("", r.file);
    }
    EXPECT_NE(0, ::access((TempDirectory() + "ran").c_str(), F_OK));
}

TEST_F(ChooseTest, TemporaryFilesAreGoneAfterDeleteTempFiles) {
    const std::string got = ChooseFromArchive(arcs_, Zip("one.zip", {{"list.txt", "l"}}), ui);
    ASSERT_FALSE(got.empty());
    ASSERT_TRUE(Write("keep/mine.txt", "mine"));
    const std::string privateDir = PrivateTempDirectory();
    ASSERT_EQ(0, ::access(privateDir.c_str(), F_OK));
    // What else lands in the private directory (an index beside the list) goes too.
    ASSERT_TRUE(Write(privateDir.substr(dir_.Path().size() + 1) + "list.VDX", "index"));
    DeleteTempFiles();
    EXPECT_NE(0, ::access(privateDir.c_str(), F_OK));
    EXPECT_TRUE(TempFileList().empty());

    // A configured TEMP: the program works in a directory of its own there,
    // and TEMP is left as it was found.
    InitTempFiles(dir_.Path().c_str());
    Configure("[DIRECTORY]\nTEMP " + Path("keep") + "\n");
    arcs_.table = {{".ZIP", "", 1, "unzip -o -j -qq ~A ~F -d ~T"}};
    const std::string again = ChooseFromArchive(arcs_, Zip("two.zip", {{"list.txt", "l"}}), ui);
    EXPECT_EQ(TempDirectory() + "list.txt", again);
    EXPECT_EQ(Path("keep") + "/", DirPart(TempDirectory().substr(0, TempDirectory().size() - 1)));
    DeleteTempFiles();
    EXPECT_EQ(std::vector<std::string>{"mine.txt"}, DirEntries(Path("keep")));
}

// A file left by an earlier extraction is not taken for this one's.
TEST_F(ChooseTest, StaleFileFromAnEarlierArchiveIsNotOpened) {
    ASSERT_FALSE(ChooseFromArchive(arcs_, Zip("one.zip", {{"list.txt", "old"}}), ui).empty());
    arcs_.table = {{".ZIP", "", 1, "unzip -o -j -qq ~A nothing-like-it -d ~T"}};
    ui.shown.clear();
    EXPECT_EQ("", ChooseFromArchive(arcs_, Zip("two.zip", {{"list.txt", "new"}}), ui));
}

// An archiver that fails part way (a full disk: unzip 50, 7z 2) must not
// leave a part of the list to be opened as if it were whole; what it said
// on standard error is shown, in both builds and through the pipe window.
TEST_F(ChooseTest, FailedExtractionRemovesThePartAndShowsTheArchiversWords) {
    const std::string zip = Zip("a.zip", {{"a.txt", "a"}, {"b.txt", "b"}});
    const std::string failing = "printf part > ~T/a.txt; echo 'write error (disk full?)' >&2; exit 50";
    struct Case {
        const char* what;
        BuildKind build;
        bool pipe;
    };
    for (const Case c : {Case{"os2", BuildKind::Os2, false}, Case{"os2 pipe", BuildKind::Os2, true},
                         Case{"dos", BuildKind::Dos, false}}) {
        SCOPED_TRACE(c.what);
        ScopedBuildProfile build(c.build);
        Configure(c.pipe ? "[FREQ]\nEXECPIPE YES\n" : "");
        arcs_.table = {{".ZIP", "", 1, failing}};
        const TExtractResult r = ExtractMember(arcs_, zip, "a.txt");
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(50, r.exitCode);
        EXPECT_NE(0, ::access(r.file.c_str(), F_OK));
        EXPECT_EQ("write error (disk full?)", r.errorLines);

        ui.shown.clear();
        ui.answers = {std::string("a.txt")};
        EXPECT_EQ("", ChooseFromArchive(arcs_, zip, ui));
        ASSERT_EQ(5u, ui.shown.size());
        EXPECT_NE(std::string::npos, ui.shown[3].find("exit code 50"));
        EXPECT_NE(std::string::npos, ui.shown[3].find("\rwrite error (disk full?)"));
    }
}

// A member larger than TEMP's free space is refused before anything runs:
// a small archive must not fill the disk.
TEST_F(ChooseTest, MemberLargerThanTheFreeSpaceIsRefused) {
    arcs_.table = {{".ZIP", "", 1, "touch ~T/ran; unzip -o -j -qq ~A ~F -d ~T"}};
    const std::string zip = Zip("big.zip", {{"huge.txt", "h"}, {"b.txt", "b"}});
    const TExtractResult r = ExtractMember(arcs_, zip, "huge.txt", uint64_t{1} << 62);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.noRoom);
    EXPECT_NE(0, ::access((TempDirectory() + "ran").c_str(), F_OK));
    EXPECT_TRUE(ExtractMember(arcs_, zip, "b.txt", 1).ok);
}

// Archivers never read the terminal: standard input is /dev/null in the
// DOS build too, where the child otherwise has the terminal.
TEST_F(ChooseTest, ArchiversReadNothing) {
    int ends[2];
    ASSERT_EQ(0, pipe(ends));
    const int savedIn = dup(0);
    dup2(ends[0], 0);
    ASSERT_GT(::write(ends[1], "y\n", 2), 0);
    for (const BuildKind build : {BuildKind::Os2, BuildKind::Dos}) {
        ScopedBuildProfile scoped(build);
        arcs_.table = {{".ZIP", "", 1, "if read answer; then echo \"$answer\" > ~T/a.txt; fi"}};
        const TExtractResult r = ExtractMember(arcs_, Zip("a.zip", {{"a.txt", "a"}}), "a.txt");
        EXPECT_FALSE(r.ok) << (build == BuildKind::Dos ? "dos" : "os2");
    }
    dup2(savedIn, 0);
    close(savedIn);
    close(ends[0]);
    close(ends[1]);
}

// A listing that cannot be read is a failure, never an empty archive.
TEST_F(ChooseTest, UnreadableListingIsAFailure) {
    arcs_.table = {{".ZIP", "rm -f ~T/'$$$$$$$$.LST'; mkdir ~T/'$$$$$$$$.LST'", 1, ""}};
    ASSERT_TRUE(Write("a.zip", "not a zip inside"));
    const TListResult r = ListArchive(arcs_, Path("a.zip"));
    EXPECT_TRUE(r.Failed());
    EXPECT_NE(std::string::npos, r.readError.find("Cannot read")) << r.readError;
    ::rmdir((TempDirectory() + "$$$$$$$$.LST").c_str());
}

}  // namespace
}  // namespace nivra::archivetest

namespace nivra::archivetest {
namespace {

// An archive no archiver is set up for is named as such, never opened as a
// list of garbage; a list is a list whatever its name.
TEST_F(ArchiveFixture, ArchiveWithoutAnArchiverIsNamed) {
    arcs_.table = {{".ARJ"}};
    const struct {
        const char* name;
        std::string bytes;
        const char* says;  // "" for a list to open as it is
    } cases[] = {
        {"FILES.ZIP", MakeZip({{"a.txt", "a"}}),
         "ZIP archive,\r\x03"
         "and no archiver is set up for .ZIP files."},
        {"files.rar", MakeRar({{"a.txt", "a"}}), "no archiver is set up for .RAR files"},
        {"LIST.7Z", std::string("7z\xBC\xAF\x27\x1C\0\4", 8), "7Z archive"},
        {"nodelist.gz", std::string("\x1F\x8B\x08\0\0\0\0\0", 8), "GZIP archive"},
        {"FILES", MakeZip({{"a.txt", "a"}}), "names without an extension"},
        {"FILES.TXT", "Area: TEST\nFILE.ZIP  10K 01-01-97 A file\n", ""},
        {"PK.TXT", "PK is what it says\n", ""},
        // Claimed by an archiver: the chooser's business.
        {"A.ARJ", MakeArj({{"a.txt", "a"}}), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Write(c.name, c.bytes));
        const std::string text = UnconfiguredArchiveText(arcs_, Path(c.name));
        if (*c.says == '\0') {
            EXPECT_EQ("", text);
            continue;
        }
        EXPECT_NE(std::string::npos, text.find(c.says)) << text;
        EXPECT_NE(std::string::npos, text.find("Add a [ARCHIVER] section")) << text;
    }
    ScopedBuildProfile dos(BuildKind::Dos);
    EXPECT_NE(std::string::npos, UnconfiguredArchiveText(arcs_, Path("FILES.ZIP")).find("[DOSARCHIVER]"));
}

}  // namespace
}  // namespace nivra::archivetest
