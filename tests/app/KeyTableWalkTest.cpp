// Every section and key of the configuration, walked in both builds: a
// configuration that sets the key changes the setting the program acts on
// once the configuration is read again (File|Read config), and reading it
// again without the key restores the built-in value - or keeps the last one
// where the program keeps it (DEFAULTDIR, HELPFILE, MSGFILE, the colour
// keys, KEY bindings). A key of the other build changes nothing.

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <stdexcept>

#include "AppFixture.h"
#include "archive/Archivers.h"
#include "config/Commands.h"
#include "config/KeyTable.h"
#include "dialogs/QuickDirs.h"
#include "filelist/Highlight.h"
#include "filelist/ListSettings.h"
#include "freq/Freq.h"
#include "freq/RequestLog.h"
#include "freqman/FreqManager.h"
#include "platform/Profile.h"
#include "process/Child.h"
#include "process/TempFiles.h"
#include "tui/core/Keys.h"

namespace nivra::apptest {
namespace {

// Tells the walk what to expect once the key is gone: Restores means the probe gives its earlier
// text again, Keeps means it still gives the text the key produced.
enum class After { Restores, Keeps };
// Os2 is the build named nivra and Dos the one named nivrados in the suite's test names. A row
// marked with one of them is expected to change nothing when the walk runs as the other.
enum class Only { Both, Os2, Dos };

// One row of the walk, filled by position: a row that names a build has to spell out After as
// well, while a row for both builds that restores its value can stop at the probe.
struct KeyCase {
    const char* section;  // with brackets; the archiver cases use the build's own
    const char* lines;    // the key (and what it needs) as written in the file
    // Gives the setting as text, so unlike types compare the same way. A probe may join several
    // settings: a change in one part makes the text differ, while equality needs each part back at
    // its value, so a neighbour that stays changed is noticed too.
    std::function<std::string(TNivraApp&)> probe;
    After after = After::Restores;
    Only only = Only::Both;
};

// The name is part of the text, so a key that alters the name and leaves the numbers alone still
// shows as a change.
std::string Addr(const FtnAddress& a) { return FormatAddress(a) + " " + a.Name; }

std::string Defaults() {
    // A reference to the live globals, so each call sees what the latest reading of the
    // configuration left there.
    const TListSettings& d = ViewerGlobals().Defaults;
    std::ostringstream s;
    s << static_cast<int>(d.Mode) << "|" << Addr(d.From) << "|" << Addr(d.To) << "|" << d.ShortAddress
      << d.LongNames << "|" << d.NamePos << "|" << d.Attr << "|" << d.CPS << "|"
      << ViewerGlobals().StoreOptions;
    return s.str();
}

// The code page a list is shown in before any guess: the key's, or none.
std::string PageOf(const TListSettings& s) { return s.CodePage ? CodePageName(*s.CodePage) : "guess"; }

// The settings a list named BBSFILES.TXT opens with.
std::string ListOpen() {
    // The section is applied to local copies of the defaults and options. The globals stay as the
    // configuration left them, and the next call starts from them again.
    TListSettings s = ViewerGlobals().Defaults;
    uint32_t options = ViewerGlobals().StoreOptions;
    const int section = ApplyListSection(s, options, "BBSFILES.TXT");
    std::ostringstream o;
    o << section << "|" << Addr(s.From) << "|" << Addr(s.To) << "|" << s.ShortAddress << s.LongNames << "|"
      << s.NamePos << "|" << s.CPS << "|" << options << "|" << PageOf(s);
    return o.str();
}

// The settings the freq manager's runs write under: the configuration reaches
// them only through the application.
TFreqManager& Manager(TNivraApp& app) {
    // The broadcast travels through the application's views and the freq manager answers with
    // itself. The cast turns both a missing answer and an answer of another type into null, which
    // the next line catches.
    auto* manager = dynamic_cast<TFreqManager*>(message(&app, evBroadcast, cmFindFreqManager));
    // Throwing ends the test with a failure at this point; the probes above it use the returned
    // reference without a check of their own.
    if (!manager) throw std::runtime_error("no freq manager");
    return *manager;
}
// The manager is looked up anew on each call, so a probe holds no reference from one reading to
// the next.
const TFreqSettings& ManagerSettings(TNivraApp& app) { return Manager(app).Settings(); }

// Joins the manager's settings into one text for the [FREQ] rows. MODE, ADDRESS and ATTR add
// Defaults() to it, because those keys are expected to reach the list defaults too and both places
// have to return to their old values.
std::string Freq(TNivraApp& app) {
    const TFreqSettings& f = ManagerSettings(app);
    std::ostringstream s;
    s << static_cast<int>(f.Mode) << "|" << f.ExecTemplate << "|" << Addr(f.Address) << "|" << f.Attr << "|"
      << f.FlagFile << f.FlagImm << "|" << f.JoinFreqs << "|" << f.NetmailPath << "|" << f.OptimalMsgFill
      << "|" << f.BinkOutbound << "|" << f.CreateLo << "|" << f.ExecPipe;
    return s.str();
}

std::string Log(TNivraApp& app) {
    const TRequestLogSettings& l = Manager(app).LogSettings();
    return l.LogName + "|" + l.LogPict + "|" + l.FilesBbs + "|" + std::to_string(l.BbsComment) + "|" +
           l.TempDir;
}

// Writes the archivers in table order, each closed by a semicolon, then a bar and the archiver
// path. With an empty table the text is just the bar and the path, so the path rows need no
// archiver section.
std::string ArchiverTable() {
    std::ostringstream s;
    for (const TArchiver& a : ConfiguredArchivers().table)
        s << a.Ext << "," << a.ListCmd << "," << a.NameColumn << "," << a.ExtractCmd << "," << a.BeginFiles
          << "," << a.EndFiles << ";";
    return s.str() + "|" + ConfiguredArchivers().arcPath;
}

// Prints count palette entries from first on as decimal numbers. For MENUCOLORS $4F $4E the call
// with 1 and 7 covers entries 1 to 7 and its text begins "79,78,".
std::string Palette(TNivraApp& app, size_t first, size_t count) {
    std::string s;
    for (size_t i = first; i < first + count; ++i) s += std::to_string((*app.GetPalette())[i]) + ",";
    return s;
}

// The rows run in this order against one running application, so what a Keeps row sets is still
// there for the rows after it. A new Keeps row therefore needs a value or a probe that no earlier
// row has already used, or its value would not differ from the one before. The colour rows probe
// separate palette ranges, and the two ALT-Z rows look in separate key tables.
const std::vector<KeyCase>& Cases() {
    // Built once and shared by the runs for both builds. That works because the lambdas capture
    // nothing and are handed the current application on each call.
    static const std::vector<KeyCase> cases = {
        // [DIRECTORY]
        {"[DIRECTORY]", "DEFAULTDIR /srv/lists/*.TXT", [](TNivraApp& a) { return a.DefaultDir; },
         After::Keeps},
        {"[DIRECTORY]", "HELPFILE other.hlp", [](TNivraApp& a) { return a.HelpFile; }, After::Keeps},
        {"[DIRECTORY]", "LOGNAME freq.log", [](TNivraApp& a) { return Log(a); }},
        {"[DIRECTORY]", "LOGPICT \"~FN\"", [](TNivraApp& a) { return Log(a); }},
        {"[DIRECTORY]", "FILES_BBS files.bbs", [](TNivraApp& a) { return Log(a); }},
        {"[DIRECTORY]", "BBSCOMMENT 20", [](TNivraApp& a) { return Log(a); }},
        {"[DIRECTORY]", "TEMP /var/tmp/x", [](TNivraApp& a) { return Log(a) + "|" + TempDirectory(); }},
        {"[DIRECTORY]", "AREATPL areas.tpl", [](TNivraApp&) { return ViewerGlobals().AreaTemplateFile; }},
        {"[DIRECTORY]", "ARC2PATH /opt/arc/", [](TNivraApp&) { return ArchiverTable(); }, After::Restores,
         Only::Os2},
        {"[DIRECTORY]", "ARCPATH /opt/arc/", [](TNivraApp&) { return ArchiverTable(); }, After::Restores,
         Only::Dos},
        {"[DIRECTORY]", "OS2SHELL /bin/dash", [](TNivraApp&) { return ShellPath(); }, After::Restores,
         Only::Os2},
        {"[DIRECTORY]", "DOSSHELL /bin/dash", [](TNivraApp&) { return ShellPath(); }, After::Restores,
         Only::Dos},
        {"[DIRECTORY]", "SHORT LISTS /srv/lists",
         [](TNivraApp&) { return std::to_string(QuickDirs().size()); }},
        // [FREQ]
        {"[FREQ]", "MODE BINK", [](TNivraApp& a) { return Freq(a) + Defaults(); }},
        {"[FREQ]", "MODE EXEC \"echo ~FN\"", [](TNivraApp& a) { return Freq(a); }},
        {"[FREQ]", "ADDRESS 2:5020/9999.7", [](TNivraApp& a) { return Freq(a) + Defaults(); }},
        {"[FREQ]", "NAME \"Sample Point\"", [](TNivraApp&) { return Defaults(); }},
        {"[FREQ]", "TO 2:5020/9999 Boss", [](TNivraApp&) { return Defaults(); }},
        {"[FREQ]", "CPS 3200", [](TNivraApp&) { return Defaults(); }},
        {"[FREQ]", "ATTR Pvt K/S", [](TNivraApp& a) { return Freq(a) + Defaults(); }},
        {"[FREQ]", "SHORTADDRESS NO", [](TNivraApp&) { return Defaults(); }},
        {"[FREQ]", "LONGNAMES YES", [](TNivraApp&) { return Defaults(); }},
        {"[FREQ]", "NAMEPOS 3", [](TNivraApp&) { return Defaults(); }},
        {"[FREQ]", "CREATEINDEX YES", [](TNivraApp&) { return Defaults(); }},
        {"[FREQ]", "ERASEINDEX YES", [](TNivraApp&) { return Defaults(); }},
        {"[FREQ]", "CHECKCRC YES", [](TNivraApp&) { return Defaults(); }},
        {"[FREQ]", "ERASEIMM YES", [](TNivraApp&) { return std::to_string(ViewerGlobals().EraseImm); }},
        {"[FREQ]", "FLAG IMM poll.now", [](TNivraApp& a) { return Freq(a); }},
        {"[FREQ]", "JOINFREQS YES", [](TNivraApp& a) { return Freq(a); }},
        {"[FREQ]", "NETMAILPATH mail", [](TNivraApp& a) { return Freq(a); }},
        {"[FREQ]", "OPTIMALMSGFILL YES", [](TNivraApp& a) { return Freq(a); }},
        {"[FREQ]", "BINKOUTBOUND out", [](TNivraApp& a) { return Freq(a); }},
        {"[FREQ]", "CREATE_LO NO", [](TNivraApp& a) { return Freq(a); }},
        // Read in both builds; only nivra captures a child's output through a pipe.
        {"[FREQ]", "EXECPIPE YES",
         [](TNivraApp& a) {
             // The setting alone would change in both builds. Combined with the profile's flag,
             // the result in the Dos build is 0 with or without the key, as the walk expects of a
             // key of the other build.
             return std::to_string(ManagerSettings(a).ExecPipe && Profile().capturesChildPipe);
         },
         After::Restores, Only::Os2},
        // [LIST], read when a list is opened
        {"[LIST]", "NAME BBSFILES.*\nCPS 9600", [](TNivraApp&) { return ListOpen(); }},
        {"[LIST]", "NAME BBSFILES.*\nADDRESS 2:5020/9999.1", [](TNivraApp&) { return ListOpen(); }},
        {"[LIST]", "NAME BBSFILES.*\nTO 1:234/56", [](TNivraApp&) { return ListOpen(); }},
        {"[LIST]", "NAME BBSFILES.*\nSHORTADDRESS NO", [](TNivraApp&) { return ListOpen(); }},
        {"[LIST]", "NAME BBSFILES.*\nLONGNAMES YES", [](TNivraApp&) { return ListOpen(); }},
        {"[LIST]", "NAME BBSFILES.*\nNAMEPOS 5", [](TNivraApp&) { return ListOpen(); }},
        {"[LIST]", "NAME BBSFILES.*\nCREATEINDEX YES", [](TNivraApp&) { return ListOpen(); }},
        {"[LIST]", "NAME BBSFILES.*\nERASEINDEX YES", [](TNivraApp&) { return ListOpen(); }},
        {"[LIST]", "NAME BBSFILES.*\nCHECKCRC YES", [](TNivraApp&) { return ListOpen(); }},
        {"[LIST]", "NAME BBSFILES.*\nCODEPAGE 437", [](TNivraApp&) { return ListOpen(); }},
        {"[INTERFACE]", "CODEPAGE KOI8-R", [](TNivraApp&) { return PageOf(ViewerGlobals().Defaults); }},
        // [INTERFACE]
        {"[INTERFACE]", "SHOWMARKERS YES", [](TNivraApp&) { return std::to_string(ShowMarkers); }},
        {"[INTERFACE]", "MENUCOLORS $4F $4E", [](TNivraApp& a) { return Palette(a, 1, 7); }, After::Keeps},
        {"[INTERFACE]", "WINCOLORS $4F $4E", [](TNivraApp& a) { return Palette(a, 8, 8); }, After::Keeps},
        {"[INTERFACE]", "DIALOGCOLORS $4F $4E", [](TNivraApp& a) { return Palette(a, 32, 32); },
         After::Keeps},
        {"[INTERFACE]", "FILELISTCOLORS $4F $4E", [](TNivraApp& a) { return Palette(a, 128, 11); },
         After::Keeps},
        {"[INTERFACE]", "HELPCOLORS $4F $4E", [](TNivraApp& a) { return Palette(a, 144, 8); }, After::Keeps},
        {"[INTERFACE]", "AREAUP YES", [](TNivraApp&) { return std::to_string(ViewerGlobals().AreaUp); }},
        {"[INTERFACE]", "SEARCHUP YES", [](TNivraApp&) { return std::to_string(ViewerGlobals().SearchUp); }},
        {"[INTERFACE]", "HIGHLIGHT 14 *.ZIP",
         [](TNivraApp&) { return std::to_string(HighlightColor("A.ZIP")); }},
        {"[INTERFACE]", "HIGHSHORT 3", [](TNivraApp&) { return std::to_string(HighShortColor()); }},
        {"[INTERFACE]", "HIGHDIR 12", [](TNivraApp&) { return std::to_string(HighDirColor()); }},
        // [KEYS]: a binding is added and stays until the program ends.
        {"[KEYS]", "KEY MAIN ALT-Z ABOUT",
         [](TNivraApp& a) { return std::to_string(a.MainKeys->Lookup(kbAltZ)); }, After::Keeps},
        {"[KEYS]", "KEY GLOBAL ALT-Z ABOUT",
         [](TNivraApp& a) { return std::to_string(a.GlobalKeys->Lookup(kbAltZ)); }, After::Keeps},
        // Archiver sections ([ARCHIVER] in nivra, [DOSARCHIVER] in nivrados).
        {"[ARCHIVER]", "EXT .ZIP", [](TNivraApp&) { return ArchiverTable(); }, After::Restores, Only::Os2},
        {"[ARCHIVER]", "EXT .ZIP\nLIST 31 \"unzip -l ~A\"", [](TNivraApp&) { return ArchiverTable(); },
         After::Restores, Only::Os2},
        {"[ARCHIVER]", "EXT .ZIP\nEXTRACT \"unzip ~A ~F\"", [](TNivraApp&) { return ArchiverTable(); },
         After::Restores, Only::Os2},
        {"[ARCHIVER]", "EXT .ZIP\nBEGINFILES \"---\"", [](TNivraApp&) { return ArchiverTable(); },
         After::Restores, Only::Os2},
        {"[ARCHIVER]", "EXT .ZIP\nENDFILES \"===\"", [](TNivraApp&) { return ArchiverTable(); },
         After::Restores, Only::Os2},
        {"[DOSARCHIVER]", "EXT .ZIP", [](TNivraApp&) { return ArchiverTable(); }, After::Restores, Only::Dos},
        {"[DOSARCHIVER]", "EXT .ZIP\nLIST 31 \"unzip -l ~A\"", [](TNivraApp&) { return ArchiverTable(); },
         After::Restores, Only::Dos},
        {"[DOSARCHIVER]", "EXT .ZIP\nEXTRACT \"unzip ~A ~F\"", [](TNivraApp&) { return ArchiverTable(); },
         After::Restores, Only::Dos},
        {"[DOSARCHIVER]", "EXT .ZIP\nBEGINFILES \"---\"", [](TNivraApp&) { return ArchiverTable(); },
         After::Restores, Only::Dos},
        {"[DOSARCHIVER]", "EXT .ZIP\nENDFILES \"===\"", [](TNivraApp&) { return ArchiverTable(); },
         After::Restores, Only::Dos},
    };
    return cases;
}

// Keys whose walk lives elsewhere or that no re-reading can show:
//   MSGFILE      KeysTableWalk.MessageFileKeepsItsTexts below (needs a file)
//   MOVEMOUSE    read once at start: KeysTableWalk.MoveMouseAtStartOnly
//   HSCROLLBAR   read when a file window is made (tests/viewer/FileWindowTest.cpp)
//   KEY VIEWER   read when a list is opened (the scope's reading: tests/config KeyTableTest)

// The section names and the first word of every line in lower case.
std::string LowerNames(const std::string& text) {
    // The text must not begin with a space, since the test for a space looks at the last character
    // already written. The walk passes text that starts with a bracket.
    std::string out;
    // True while inside a name: from the start of a line to its first space. "KEY MAIN ALT-Z
    // ABOUT" becomes "key MAIN ALT-Z ABOUT", so paths, masks and other values keep their case.
    bool name = true;
    for (char ch : text) {
        if (ch == '\n')
            name = true;
        else if (ch == ' ' && out.back() != '[')
            name = false;
        // The whole chain of conditions selects between the two characters. The cast is needed
        // because the arithmetic yields an int: K is 75, and 75 - 65 + 97 gives 107, which is k.
        out += name && ch >= 'A' && ch <= 'Z' ? char(ch - 'A' + 'a') : ch;
    }
    return out;
}

// AppFixture is already a test fixture, so just the parameter interface is added to it; GetParam()
// then tells each test which build to run as.
class KeysTableWalk : public AppFixture, public ::testing::WithParamInterface<BuildKind> {
protected:
    // Replaces the configuration file and sends the command behind File|Read config, so the
    // reading takes the same path as the operator's. Start() must have been called first, because
    // app_ is used without a check.
    void ReadAgain(const std::string& text) {
        WriteConfig(text);
        // The event needs a name because HandleEvent takes it by reference and clears it once it
        // is handled.
        TEvent e = TEvent::Command(cmReadConfig);
        app_->HandleEvent(e);
    }
};

TEST_P(KeysTableWalk, EveryKeyChangesItsSettingAndRereadingRestoresIt) {
    // Set before the program starts and held to the end of the test, so the first reading and each
    // later one are made as the same build.
    ScopedBuildProfile build(GetParam());
    WriteConfig("");
    TNivraApp& app = Start();
    for (const KeyCase& c : Cases()) {
        // The rows share one test, so the trace is what names the row in a failure message; the
        // checks are EXPECTs, which lets the remaining rows run after one fails.
        SCOPED_TRACE(std::string(c.section) + " " + c.lines);
        // For a row of one build this compares two yes-or-no answers. An Os2 row in the Dos run
        // gives true == false, so it does not apply; a Dos row there gives false == false, so it
        // does.
        const bool applies = c.only == Only::Both || (c.only == Only::Os2) == (GetParam() == BuildKind::Os2);
        // Drops the key the previous row left in the file, so the text taken next is the built-in
        // value, or the kept one where an earlier row set it.
        ReadAgain("");
        const std::string before = c.probe(app);
        ReadAgain(std::string(c.section) + "\n" + c.lines + "\n");
        const std::string set = c.probe(app);
        if (!applies) {
            EXPECT_EQ(set, before) << "a key of the other build";
            continue;
        }
        // A row must set something other than the value in force, which is why some rows say NO
        // where others say YES.
        EXPECT_NE(set, before);
        ReadAgain("");
        const std::string after = c.probe(app);
        if (c.after == After::Restores) {
            EXPECT_EQ(after, before);
        } else {
            EXPECT_EQ(after, set);
        }
        // Section and key names are matched in any case.
        const std::string lower = LowerNames(std::string(c.section) + "\n" + c.lines + "\n");
        // The plain reading just before took the key away, so a restored setting can reach the
        // same value again only if the lower-case names are recognised.
        ReadAgain(lower);
        // A kept setting still has its value from the first reading, so comparing it here would
        // prove nothing about the lower-case names.
        if (c.after == After::Restores) {
            EXPECT_EQ(c.probe(app), set) << lower;
        }
    }
}

// A message file replaces texts on every reading that names it; reading
// without MSGFILE keeps them.
TEST_P(KeysTableWalk, MessageFileKeepsItsTexts) {
    ScopedBuildProfile build(GetParam());
    ASSERT_TRUE(dir_.Write("ru.msg", "\n\"Nicht da: %s\"\n"));
    WriteConfig("");
    Start();
    // Copied before the message file is read, for the check at the end that the file's text really
    // differs from the built-in one.
    const std::string builtIn = Message(2);
    ReadAgain("[DIRECTORY]\nMSGFILE " + dir_.File("ru.msg") + "\n");
    EXPECT_EQ(Message(2), "Nicht da: %s");
    ReadAgain("");
    EXPECT_EQ(Message(2), "Nicht da: %s");
    EXPECT_NE(builtIn, Message(2));
}

TEST_P(KeysTableWalk, MoveMouseAtStartOnly) {
    ScopedBuildProfile build(GetParam());
    // The key has to be in the file before Start(), as the request is taken from the first
    // reading.
    WriteConfig("[INTERFACE]\nMOVEMOUSE YES\n");
    Start();
    // The request is expected in the Os2 build; the Dos build ignores the key.
    EXPECT_EQ(app_->MoveMouseRequested(), GetParam() == BuildKind::Os2);
    // The key is gone from the file now, yet the answer must be the same as before in both builds.
    ReadAgain("");
    EXPECT_EQ(app_->MoveMouseRequested(), GetParam() == BuildKind::Os2);
}

// A key before the first section and a [LIST] section without NAME change
// nothing.
TEST_P(KeysTableWalk, KeysOutsideTheirSectionChangeNothing) {
    ScopedBuildProfile build(GetParam());
    WriteConfig("");
    TNivraApp& app = Start();
    const std::string freq = Freq(app), list = ListOpen();
    // The first two lines stand before any section header. ListOpen() starts from the defaults, so
    // it would show a CPS that had slipped into them as well as one applied from the nameless
    // [LIST] section.
    ReadAgain("MODE BINK\nCPS 9600\n[LIST]\nCPS 9600\n");
    EXPECT_EQ(Freq(app), freq);
    EXPECT_EQ(ListOpen(), list);
}

// The generated names become part of each test's full name, where gtest accepts letters, digits
// and underscores and wants each name to be unique.
INSTANTIATE_TEST_SUITE_P(BothBuilds, KeysTableWalk, ::testing::Values(BuildKind::Os2, BuildKind::Dos),
                         [](const auto& p) { return p.param == BuildKind::Os2 ? "nivra" : "nivrados"; });

}  // namespace
}  // namespace nivra::apptest
