// The viewer's list macros for the freq writers' templates, and file names
// from hostile lists: they stay plain data through BuildFreq and a shell
// command made with ShellQuoted expansion.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>

#include "TagFakeManager.h"
#include "config/Commands.h"
#include "config/Config.h"
#include "filelist/ListSettings.h"

namespace nivra::test {
namespace {

using ListMacros = TaggingFixture;

// Line 2: name 1..8, size at 11, date at 16, description at 26.
const char* const kMacroList =
    "Area: One\n"
    "----\n"
    "FILE.ZIP  1234 01-02-98  Some description  \n"
    "   a comment line\n";

TEST_F(ListMacros, EighteenMacrosDescribeTheListAndTheFocusedLine) {
    // The template goes in before the list opens because the area it finds is already counted when
    // Open returns.
    h.Templates("[TEMPLATE area]\nArea: ~A\n----\n[END]\n");
    TFileListViewer* v = Open("MACROS.TXT", kMacroList);
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->List->Areas.Count(), 1);
    // Point 0 is left out of the printed address, so ~AT gives 2:5020/1, while point 1 in From
    // shows as 2:5020/9999.1.
    v->Settings.To = FtnAddress{2, 5020, 1, 0, "Big Board"};
    v->Settings.From = FtnAddress{2, 5020, 9999, 1, "Me Myself"};
    v->Settings.Mode = TRequestMode::Bink;
    // The tag feeds the totals: one tagged entry of 1234 bytes makes ~SF 1 and ~SS 1234.
    ASSERT_TRUE(v->TagLine(2));
    v->FocusItemNum(2);
    const std::string size = std::to_string(std::filesystem::file_size(h.dir.File("MACROS.TXT")));
    // The list pads the description with two trailing blanks, and ~FC drops them. Macro names are
    // case-sensitive, so ~fF is left as it stands.
    const struct {
        const char* tpl;
        std::string expected;
    } cases[] = {
        {"~LN", "MACROS.TXT"},
        {"~LS", size},
        {"~LD", ""},
        {"~LL", "2"},
        {"~AT", "2:5020/1"},
        {"~AF", "2:5020/9999.1"},
        {"~NT", "Big Board"},
        {"~NF", "Me Myself"},
        {"~FF", "FILE.ZIP"},
        {"~FS", "1234"},
        {"~FD", "01-02-98"},
        {"~FC", "Some description"},
        {"~SF", "1"},
        {"~SS", "1234"},
        {"~AN", ""},
        {"~A#", "0"},
        {"~MF", "bink"},
        {"~MV", "normal"},
        // Every occurrence, with text around; unknown macros stay.
        {"~FF ~AT", "FILE.ZIP 2:5020/1"},
        {"get ~FF~FF from ~AT (~ZZ)", "get FILE.ZIPFILE.ZIP from 2:5020/1 (~ZZ)"},
        {"~fF", "~fF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tpl);
        std::string text = c.tpl;
        // Expansion rewrites the string in place, and with no mode given the values go in bare,
        // without quotes.
        v->ExpandListMacros(text);
        EXPECT_EQ(text, c.expected);
    }
}

TEST_F(ListMacros, FileMacrosAreEmptyOffAnEntryAndModesHaveWords) {
    TFileListViewer* v = Open("MACROS.TXT", kMacroList);
    ASSERT_NE(v, nullptr);
    v->FocusItemNum(3);  // the comment line
    // The brackets show that each file macro leaves nothing behind, not even a blank. No area
    // template is set in this test, and ~A# answers -1 where the test above gets the zero-based
    // index 0.
    std::string text = "[~FF~FS~FD~FC] ~A#";
    v->ExpandListMacros(text);
    EXPECT_EQ(text, "[] -1");
    const struct {
        TRequestMode mode;
        const char* word;
    } modes[] = {{TRequestMode::Netmail, "netmail"},
                 {TRequestMode::Bink, "bink"},
                 {TRequestMode::Exec, "unknown"},
                 {static_cast<TRequestMode>(0), "unknown"}};
    for (const auto& m : modes) {
        // The mode is read at each expansion, so one open viewer serves all the rows.
        v->Settings.Mode = m.mode;
        std::string mf = "~MF";
        v->ExpandListMacros(mf);
        EXPECT_EQ(mf, m.word);
    }
}

// The viewer's ~MF follows [FREQ] MODE as the writers read it: a viewer
// opened under MODE EXEC writes by command, and must never claim netmail.
TEST_F(ListMacros, ModeMacroFollowsTheConfiguredMode) {
    // A missing mode and an unrecognised one both fall back to netmail, and the word is matched in
    // either case.
    const struct {
        const char* cfg;
        const char* word;
    } cases[] = {
        {"", "netmail"},
        {"[FREQ]\nMODE NETMAIL\n", "netmail"},
        {"[FREQ]\nMODE bink\n", "bink"},
        {"[FREQ]\nMODE EXEC \"run ~FN\"\n", "unknown"},
        {"[FREQ]\nMODE FAX\n", "netmail"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cfg);
        // The order matters: the text is loaded, the viewer settings are read from it, and only
        // then is a viewer opened to take them up.
        LoadConfigText(c.cfg);
        ReadViewerSettings();
        TFileListViewer* v = Open("MODE.TXT", kMacroList);
        ASSERT_NE(v, nullptr);
        std::string mf = "~MF";
        v->ExpandListMacros(mf);
        EXPECT_EQ(mf, c.word);
        while (TView* w = h.FirstWindow()) TProgram::deskTop->Destroy(w);
    }
    // The configuration outlives the loop, so an empty text puts the defaults back for whatever
    // runs next.
    LoadConfigText("");
    ReadViewerSettings();
}

TEST_F(ListMacros, ManagerExpandsThroughTheBroadcastInTheAskedMode) {
    TFileListViewer* v = Open("MACROS.TXT", kMacroList);
    ASSERT_NE(v, nullptr);
    v->FocusItemNum(2);
    std::string text = "~FF ~LL";
    // The request holds a pointer to the string, so the result arrives in text itself and not
    // through the event.
    TExpandRequest request{&text, TMacroMode::ShellQuoted};
    TEvent e = TEvent::Broadcast(cmExpandMacros, &request);
    h.program->HandleEvent(e);
    EXPECT_EQ(text, "'FILE.ZIP' '2'");
    EXPECT_EQ(e.what, evBroadcast);  // left unanswered
    // Overwrite keeps the length.
    text = "~FF......|";
    // The value is laid over the macro and what follows it: the 8 characters of FILE.ZIP cover ~FF
    // and five of the six dots, leaving one dot and the bar.
    request.Mode = TMacroMode::Overwrite;
    v->ExpandListMacros(text, request.Mode);
    EXPECT_EQ(text, "FILE.ZIP.|");
}

// What /bin/sh makes of a command line: its standard output.
std::string ShellOutput(const std::string& command, const std::string& dir) {
    // Changing directory first makes a stray PWNED land where the tests look for it, and && runs
    // nothing if that fails. The directory is quoted by hand, so its path must hold no single
    // quote.
    std::string full = "cd '" + dir + "' && " + command;
    std::FILE* pipe = ::popen(full.c_str(), "r");
    // The marker matches no expected output, so a shell that fails to start fails the test.
    if (!pipe) return "<cannot run>";
    std::string out;
    std::array<char, 256> buf{};
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), pipe)) out.append(buf.data(), n);
    ::pclose(pipe);
    return out;
}

TEST_F(ListMacros, HostileFileNamesStayPlainData) {
    // The OS/2 parser takes any first word as a name.
    ScopedBuildProfile os2{BuildKind::Os2};
    // A name ends at the first blank, so these use ${IFS}, which an unquoted shell expansion would
    // turn into one. The name made of macros checks that an inserted value is not expanded again.
    const std::vector<std::string> names = {
        "$(touch${IFS}PWNED).ZIP",
        "`touch${IFS}PWNED`.ZIP",
        "A;touch${IFS}PWNED",
        "'q'\"dq\".ZIP",
        "../../etc/passwd",
        "a|b&c>PWNED",
        "~AT~FF.ZIP",
        "back\\slash.ZIP",
    };
    std::string list;
    for (const std::string& n : names) list += n + " 100 01-01-98 desc $(touch PWNED) `x` 'y\n";
    TFileListViewer* v = Open("HOSTILE.TXT", list);
    ASSERT_NE(v, nullptr);
    // Under this profile the eight names give a Range of 9, so the loop below is bounded by the
    // names and not by Range.
    ASSERT_EQ(v->Range, static_cast<int32_t>(names.size() + 1));
    for (int32_t n = 0; n < static_cast<int32_t>(names.size()); ++n) {
        const std::string& name = names[static_cast<std::size_t>(n)];
        SCOPED_TRACE(name);
        ASSERT_EQ(v->List->GetLineRec(n).Type(), ltFileEntry);
        std::unique_ptr<TFreq> freq = v->BuildFreq(n);
        ASSERT_NE(freq, nullptr);
        // The freq keeps the name exactly as listed; quoting happens only when a macro is
        // expanded.
        EXPECT_EQ(freq->FileName, name);
        v->FocusItemNum(n);
        // printf repeats its format for every argument, so two intact values give exactly two
        // fields, and a name split into words would add more.
        std::string command = "printf '%s|' ~FF ~LN";
        v->ExpandListMacros(command, TMacroMode::ShellQuoted);
        EXPECT_EQ(ShellOutput(command, h.dir.Path()), name + "|HOSTILE.TXT|");
    }
    // Output alone could look right although a command ran, so the file it would have created is
    // checked too.
    EXPECT_FALSE(std::filesystem::exists(h.dir.File("PWNED")));
}

TEST_F(ListMacros, HostileDescriptionsStayPlainData) {
    const std::string desc = "$(touch PWNED) `touch PWNED` 'x\" ; touch PWNED; \"y";
    TFileListViewer* v = Open("HOSTILE.TXT", "FILE.ZIP 100 01-01-98 " + desc + "\n");
    ASSERT_NE(v, nullptr);
    std::unique_ptr<TFreq> freq = v->BuildFreq(0);
    ASSERT_NE(freq, nullptr);
    // The list has no continuation line, so the description is a single element.
    EXPECT_EQ(freq->Desc, std::vector<std::string>{desc});
    std::string command = "printf '%s' ~FC";
    v->ExpandListMacros(command, TMacroMode::ShellQuoted);
    // With no separator in the format, a description split into words would lose its blanks and
    // differ here.
    EXPECT_EQ(ShellOutput(command, h.dir.Path()), desc);
    EXPECT_FALSE(std::filesystem::exists(h.dir.File("PWNED")));
}

TEST_F(ListMacros, FreqAndListMacrosTogetherKeepEveryValueQuoted) {
    // The name holds a list macro; the description is a command.
    TFileListViewer* v =
        Open("TRAP.TXT", "X~FC.ZIP 100 01-01-98 ; touch PWNED ; echo\nOTHER.ZIP 1 01-01-98 o\n");
    ASSERT_NE(v, nullptr);
    std::unique_ptr<TFreq> freq = v->BuildFreq(0);
    ASSERT_NE(freq, nullptr);
    ASSERT_EQ(freq->FileName, "X~FC.ZIP");
    // Focus sits on the other entry, so ~FF gives the right name only if the hook moves to the
    // freq's own line.
    v->FocusItemNum(1);
    // What the manager does: the freq's line focused, the viewer asked.
    int calls = 0;
    const TListMacroHook hook = [&](const TFreq& f, std::string& text, TMacroMode mode) {
        ++calls;
        const int32_t saved = v->Focused;
        v->FocusItemNum(f.Line);
        v->ExpandListMacros(text, mode);
        v->FocusItemNum(saved);
    };
    std::string command = "printf '%s|' ~FN ~FF ~FD";
    // ~FN is filled in from the freq, and the hook sees only the text around it. The ~FC inside
    // the name therefore never reaches the viewer, which would otherwise insert the description
    // within the quotes.
    freq->ExpandMacros(command, TMacroMode::ShellQuoted, hook);
    EXPECT_EQ(ShellOutput(command, h.dir.Path()), "X~FC.ZIP|X~FC.ZIP|01-01-98|");
    EXPECT_FALSE(std::filesystem::exists(h.dir.File("PWNED")));
    EXPECT_EQ(calls, 1);  // only the run " ~FF ~FD" holds a "~"
    EXPECT_EQ(v->Focused, 1);
}

}  // namespace
}  // namespace nivra::test
