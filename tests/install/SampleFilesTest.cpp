// The sample set-up a newcomer starts from: the configuration names every
// key with its meaning, its archiver commands exist, the area templates
// recognise the header shapes they were written for, and the Russian
// message file replaces every text of both builds.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "config/Config.h"
#include "config/Messages.h"
#include "config/Strings.h"
#include "platform/Profile.h"
#include "platform/ShellQuote.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

namespace nivra::sampletest {
namespace {

std::string Sample(const std::string& name) { return std::string(NIVRA_SOURCE_DIR) + "/sample/" + name; }

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every section and key the program reads.
const std::map<std::string, std::vector<std::string>>& KeyTable() {
    static const std::map<std::string, std::vector<std::string>> table = {
        {"[DIRECTORY]",
         {"DEFAULTDIR", "HELPFILE", "MSGFILE", "LOGNAME", "LOGPICT", "FILES_BBS", "BBSCOMMENT", "AREATPL",
          "ARCPATH", "ARC2PATH", "TEMP", "DOSSHELL", "OS2SHELL", "SHORT", "CATALOG"}},
        {"[FREQ]", {"MODE",        "ADDRESS",        "NAME",         "TO",        "CPS",
                    "ATTR",        "SHORTADDRESS",   "LONGNAMES",    "NAMEPOS",   "CREATEINDEX",
                    "ERASEINDEX",  "CHECKCRC",       "ERASEIMM",     "FLAG",      "JOINFREQS",
                    "NETMAILPATH", "OPTIMALMSGFILL", "BINKOUTBOUND", "CREATE_LO", "EXECPIPE"}},
        {"[LIST]",
         {"NAME", "ADDRESS", "TO", "CPS", "SHORTADDRESS", "LONGNAMES", "NAMEPOS", "CREATEINDEX", "ERASEINDEX",
          "CHECKCRC", "CODEPAGE"}},
        {"[INTERFACE]",
         {"SHOWMARKERS", "MENUCOLORS", "WINCOLORS", "DIALOGCOLORS", "FILELISTCOLORS", "HELPCOLORS",
          "HSCROLLBAR", "AREAUP", "SEARCHUP", "HIGHLIGHT", "HIGHSHORT", "HIGHDIR", "MOVEMOUSE", "CODEPAGE",
          "NEWFILECOLORS"}},
        {"[KEYS]", {"KEY"}},
        {"[ARCHIVER]", {"EXT", "LIST", "EXTRACT", "BEGINFILES", "ENDFILES"}},
        {"[DOSARCHIVER]", {"EXT", "LIST", "EXTRACT", "BEGINFILES", "ENDFILES"}},
    };
    return table;
}

// The sections of the sample, each with the key names that stand at the
// start of a line, set or commented out (";KEY", also in a section that is
// commented out as a whole, ";[LIST]").
std::map<std::string, std::string> KeysBySection(const std::string& text) {
    std::map<std::string, std::string> keys;
    std::string section;
    std::istringstream in(text);
    static const std::regex sectionLine(R"(^;?\[([A-Z]+)\])");
    static const std::regex keyLine(R"(^;?([A-Z0-9_]+)(\s|$))");
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_search(line, m, sectionLine))
            section = "[" + m[1].str() + "]";
        else if (!section.empty() && std::regex_search(line, m, keyLine))
            keys[section] += " " + m[1].str() + " ";
    }
    return keys;
}

TEST(SampleConfiguration, NamesEveryKeySetOrCommentedOut) {
    const std::map<std::string, std::string> keys = KeysBySection(ReadFile(Sample("nivra.cfg")));
    for (const auto& [section, names] : KeyTable()) {
        ASSERT_TRUE(keys.count(section)) << section;
        for (const std::string& key : names)
            EXPECT_NE(keys.at(section).find(" " + key + " "), std::string::npos) << section << " " << key;
    }
}

TEST(SampleConfiguration, LoadsWithBinkModeAndItsFiles) {
    InitStrings();
    LoadConfig(Sample("nivra.cfg"));
    EXPECT_EQ(ConfigString("[FREQ]", "MODE").value_or(""), "BINK");
    EXPECT_EQ(ConfigString("[FREQ]", "BINKOUTBOUND").value_or(""), "outbound");
    EXPECT_EQ(ConfigString("[DIRECTORY]", "LOGNAME").value_or(""), "freq.log");
    // Nothing that would hit every board's list once copied: no board for
    // all lists, no section for a common list name (its examples are
    // commented out).
    EXPECT_FALSE(ConfigString("[FREQ]", "TO").has_value());
    EXPECT_EQ(FindSection("[LIST]"), -1);
    // The files it names relative to sample/ are there.
    for (const char* dir : {"outbound", "netmail"})
        EXPECT_TRUE(std::ifstream(Sample(std::string(dir) + "/.gitignore")).good()) << dir;
    EXPECT_TRUE(std::ifstream(Sample(ConfigString("[DIRECTORY]", "AREATPL").value_or("-"))).good());
    LoadConfigText("");
}

// What the program reads of the sample raises no complaint: nivra-list
// reads it as nivra does and reports a file it cannot use on standard error.
TEST(SampleConfiguration, ReadWithoutComplaint) {
    test::TempDir dir;
    for (const char* f : {"nivra.cfg", "areas.tpl", "BBSFILES.TXT"})
        ASSERT_TRUE(dir.Write(f, ReadFile(Sample(f))));
    FILE* p = ::popen(("cd " + ShellQuote(dir.Path()) + " && " + ShellQuote(NIVRA_LIST_BIN) +
                       " /Cnivra.cfg BBSFILES.TXT 2>&1 >/dev/null")
                          .c_str(),
                      "r");
    ASSERT_NE(p, nullptr);
    std::string complaints;
    char buf[512];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) complaints.append(buf, n);
    const int st = ::pclose(p);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
    EXPECT_EQ(complaints, "");
}

bool OnPath(const std::string& program) {
    return std::system(("command -v " + ShellQuote(program) + " >/dev/null 2>&1").c_str()) == 0;
}

// The first word of every LIST and EXTRACT command of both archiver kinds.
TEST(SampleConfiguration, EveryArchiverCommandExists) {
    InitStrings();
    LoadConfig(Sample("nivra.cfg"));
    int commands = 0;
    for (const char* kind : {"[ARCHIVER]", "[DOSARCHIVER]"}) {
        for (int s = FindSection(kind); s >= 0; s = FindNextSection()) {
            SelectSection(s);
            for (const char* key : {"LIST", "EXTRACT"}) {
                const int k = FindKey(key);
                if (k < 0) continue;
                std::optional<std::string> command = GetString(k, 1);
                if (!command) command = GetString(k, 2);  // after the name column
                ASSERT_TRUE(command) << kind << " " << key;
                const std::string program = command->substr(0, command->find(' '));
                EXPECT_TRUE(OnPath(program)) << program << " (tools/packages.txt installs it)";
                ++commands;
            }
            // GetString and FindKey leave the remembered section name alone.
        }
    }
    EXPECT_GE(commands, 14);
    LoadConfigText("");
}

struct ListRun {
    int status = -1;
    std::string out;
};

ListRun NivraList(const std::string& config, const std::string& list) {
    ListRun r;
    FILE* p = ::popen(
        (ShellQuote(NIVRA_LIST_BIN) + " /C" + ShellQuote(config) + " " + ShellQuote(list) + " 2>&1").c_str(),
        "r");
    if (p == nullptr) return r;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
    const int st = ::pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// Each template against a real list of the shape it was written for: the
// number of areas the list has and its first area's name.
TEST(SampleAreaTemplates, RecogniseTheHeaderShapesOfRealLists) {
    NIVRA_SKIP_WITHOUT_SHARED();
    test::TempDir dir;
    ASSERT_TRUE(dir.Write("nivra.cfg", "[DIRECTORY]\nAREATPL " + Sample("areas.tpl") + "\n"));
    const struct {
        const char* list;
        const char* shape;
        int areas;
        const char* first;
    } cases[] = {
        {"beehive-availist.txt", "Dashed area", 31, "Text Files and File Catalogs"},
        {"psychotronic-availist-cp437.txt", "Barred area", 5, "Mail Programs & Utilities"},
        {"bigdreams-170-609-listem.txt", "Boxed numbered area", 16, "Text & Arcade Games"},
        {"nevernever-febbs-2-200-509.txt", "Boxed area with access level", 27, "Textfiler"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        // The list is copied: nivra-list may leave an index beside it.
        const std::string copy = dir.File(c.list);
        ASSERT_TRUE(dir.Write(c.list, ReadFile(test::SharedCorpusDir() + "/real/" + c.list)));
        const ListRun r = NivraList(dir.File("nivra.cfg"), copy);
        ASSERT_EQ(r.status, 0) << r.out;
        EXPECT_NE(r.out.find("areas=" + std::to_string(c.areas) + "\n"), std::string::npos)
            << r.out.substr(0, 400);
        EXPECT_NE(r.out.find(std::string("\t") + c.first + "\t"), std::string::npos) << r.out.substr(0, 400);
    }
    // The sample list keeps its own three areas.
    const ListRun own = NivraList(dir.File("nivra.cfg"), Sample("BBSFILES.TXT"));
    EXPECT_NE(own.out.find("areas=3\n"), std::string::npos) << own.out;
}

// Code page 866 Cyrillic: the letters А..п and р..я, Ё, ё.
bool HasCyrillic(const std::string& text) {
    for (unsigned char c : text)
        if ((c >= 0x80 && c <= 0xAF) || (c >= 0xE0 && c <= 0xF1)) return true;
    return false;
}

// The placeholders of a text in order: a translation that drops or swaps
// one would format the wrong argument.
std::string Placeholders(const std::string& text) {
    static const std::regex directive(R"(%-?[0-9]*[sd])");
    std::string all;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), directive); it != std::sregex_iterator();
         ++it)
        all += it->str() + " ";
    return all;
}

TEST(SampleMessageFile, ReplacesEveryTextOfBothBuildsKeepingPlaceholders) {
    for (const BuildKind kind : {BuildKind::Os2, BuildKind::Dos}) {
        SetBuildProfile(kind);
        SCOPED_TRACE(kind == BuildKind::Dos ? "nivrados" : "nivra");
        InitMessages("");
        std::vector<std::string> builtIn;
        for (int n = 0; n <= MessageCount(); ++n) builtIn.push_back(Message(n));
        LoadMessages(Sample("nivra-ru.msg"));
        EXPECT_EQ(Message(0), builtIn[0]);
        for (int n = 1; n <= MessageCount(); ++n) {
            SCOPED_TRACE(n);
            const std::string& text = Message(n);
            if (n != 20) {  // ":))" is the same in any language
                EXPECT_NE(text, builtIn[static_cast<size_t>(n)]);
                EXPECT_TRUE(HasCyrillic(text)) << text;
            }
            EXPECT_EQ(Placeholders(text), Placeholders(builtIn[static_cast<size_t>(n)]));
            EXPECT_LE(text.size(), 100u);
            // The menu texts keep one hot letter each.
            EXPECT_EQ(std::count(text.begin(), text.end(), '~') % 2, 0) << text;
        }
    }
    InitMessages("");
    SetBuildProfile(BuildKind::Os2);
}

}  // namespace
}  // namespace nivra::sampletest
