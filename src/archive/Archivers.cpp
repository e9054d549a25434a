/*
 * Turns the archiver sections of the configuration into a table, finds the entry for a file by its
 * extension and builds the shell command that lists or extracts with it. The index from
 * ArchiverFor goes to ArcCommand, which adds the TEMP directory and calls ArcCommandIn; there the
 * template is picked and ExpandArcTemplate puts in the quoted values. Lookups and commands work on
 * the table passed to them. The program's own table stays empty until ReadArchiverSettings has
 * run.
 */
#include "archive/Archivers.h"

#include "config/Config.h"
#include "config/Strings.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/ShellQuote.h"
#include "process/TempFiles.h"

namespace nivra {
namespace {

// ReadArchiverSettings assigns into this one object, so a reference from ConfiguredArchivers shows
// the new table after a reload, but a reference to an entry inside it must not be kept across one.
TArchivers& Configured() {
    static TArchivers arcs;
    return arcs;
}

// A string key of the selected section: the value when it is a string, ""
// when the key stands without a value, nothing otherwise.
std::optional<std::string> StringKey(const char* key) {
    const int k = FindKey(key);
    if (k < 0) return std::nullopt;
    if (GetValueCount(k) <= 0) return std::string();
    return GetString(k);
}

// LIST: "command", or column and "command".
void ReadListKey(TArchiver& a) {
    const int k = FindKey("LIST");
    if (k < 0 || GetValueCount(k) <= 0) return;
    if (GetValueType(k, 1) == vkInteger) {
        // LIST 0 "cmd" gives column 1, since columns count from 1. When no string follows the
        // number, ListCmd stays empty and the archive goes to the built-in readers.
        a.NameColumn = std::max<int32_t>(1, GetValue(k, 1).num);
        if (auto cmd = GetString(k, 2)) a.ListCmd = CutStr(*cmd);
    } else if (auto cmd = GetString(k, 1)) {
        a.ListCmd = CutStr(*cmd);
    }
}

TArchiver ReadSection() {
    TArchiver a;
    if (auto ext = StringKey("EXT")) a.Ext = ext->substr(0, kMaxExtLen);
    ReadListKey(a);
    if (auto cmd = StringKey("EXTRACT")) a.ExtractCmd = CutStr(*cmd);
    if (auto text = StringKey("BEGINFILES")) a.BeginFiles = CutStr(*text);
    if (auto text = StringKey("ENDFILES")) a.EndFiles = CutStr(*text);
    return a;
}

// The extension of the name part, with its dot; "" when there is none.
bool SplitExtension(std::string_view path, std::string& ext) {
    const std::string base = BaseName(SlashPath(path));
    const size_t dot = base.rfind('.');
    // ".ZIP" has its dot at 0 and so no name part. "README" passes with an empty extension,
    // "A.TAR.GZ" gives ".GZ", and "A." is turned down below for its bare dot.
    if (base.empty() || dot == 0) return false;
    ext = dot == std::string::npos ? std::string() : base.substr(dot);
    return ext != ".";
}

// The program a template runs: its first word, without directory.
std::string ProgramOfTemplate(std::string_view tmpl) {
    const std::size_t start = tmpl.find_first_not_of(' ');
    if (start == std::string_view::npos) return {};
    // Without a second blank, find returns npos; npos - start still exceeds what is left, so
    // substr takes the rest. "/usr/bin/unzip -o ~A" yields "UNZIP".
    const std::string word(tmpl.substr(start, tmpl.find(' ', start) - start));
    return UpCaseCopy(BaseName(SlashPath(word)));
}

}  // namespace

std::string MemberForExtract(std::string_view tmpl, std::string_view member) {
    // unzip takes its member arguments for patterns ("*.txt" would take
    // every .txt), and a "\" before a pattern character makes it plain.
    const std::string program = ProgramOfTemplate(tmpl);
    if (program != "UNZIP" && program != "UNZIP.EXE") return std::string(member);
    std::string out;
    for (const char c : member) {
        // "a[1].txt" becomes "a\[1].txt". This happens before ExpandArcTemplate quotes the value
        // for the shell, so the added "\" reaches unzip itself.
        if (c == '*' || c == '?' || c == '[' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

TArchivers ArchiversFromConfig() {
    TArchivers arcs;
    const std::string section = std::string("[") + Profile().archiverSection + "]";
    for (int idx = FindSection(section); idx >= 0 && static_cast<int>(arcs.table.size()) < kMaxArchivers;
         idx = FindNextSection()) {
        // The key lookups in ReadSection work on the selected section, so the selection has to
        // come first.
        SelectSection(idx);
        arcs.table.push_back(ReadSection());
    }
    const std::optional<std::string> arcPath = ConfigString("[DIRECTORY]", Profile().archiverPathKey);
    arcs.arcPath = arcPath ? SlashPath(*arcPath) : std::string();
    const std::optional<std::string> pipe = ConfigString("[FREQ]", "EXECPIPE");
    arcs.pipe = pipe && UpCaseCopy(*pipe) == "YES";
    return arcs;
}

void ReadArchiverSettings() {
    Configured() = ArchiversFromConfig();
    const std::optional<std::string> temp = ConfigString("[DIRECTORY]", "TEMP");
    // Without a TEMP key the setting is cleared, so that a reload does not keep the directory of
    // an earlier reading.
    SetConfiguredTemp(temp ? std::optional<std::string>(ConfigPath(*temp)) : std::nullopt);
}

const TArchivers& ConfiguredArchivers() { return Configured(); }

int ArchiverFor(const TArchivers& arcs, std::string_view path) {
    std::string ext;
    if (!SplitExtension(path, ext)) return -1;
    UpCaseStr(ext);
    const std::vector<TArchiver>& table = arcs.table;
    for (std::size_t i = 0; i < table.size(); ++i)
        if (!table[i].Ext.empty() && UpCaseCopy(table[i].Ext) == ext) return static_cast<int>(i);
    return -2;
}

std::string ExpandArcTemplate(std::string_view tmpl, std::string_view archive, std::string_view member,
                              std::string_view tempDir) {
    std::string out;
    for (std::size_t i = 0; i < tmpl.size(); ++i) {
        // "\0" stands in after the last character, so a final "~" is copied as it is, like a "~"
        // before any other letter.
        const char next = i + 1 < tmpl.size() ? tmpl[i + 1] : '\0';
        if (tmpl[i] == '~' && (next == 'A' || next == 'F' || next == 'T')) {
            out += ShellQuote(next == 'A' ? archive : next == 'F' ? member : tempDir);
            ++i;
        } else {
            out += tmpl[i];
        }
    }
    return out;
}

std::string ArcCommand(const TArchivers& arcs, int archiver, TArcKind kind, std::string_view archive,
                       std::string_view member) {
    return ArcCommandIn(arcs, archiver, kind, archive, member, TempDirectory());
}

std::string ArcCommandIn(const TArchivers& arcs, int archiver, TArcKind kind, std::string_view archive,
                         std::string_view member, std::string_view tempDir) {
    const std::vector<TArchiver>& table = arcs.table;
    // The -1 and -2 of ArchiverFor may be passed straight in; they end here as an empty command.
    if (archiver < 0 || archiver >= static_cast<int>(table.size())) return {};
    const TArchiver& a = table[static_cast<std::size_t>(archiver)];
    const std::string& tmpl = kind == TArcKind::List ? a.ListCmd : a.ExtractCmd;
    if (tmpl.empty()) return {};
    std::string temp(tempDir);
    if (!temp.empty() && temp.back() == '/') temp.pop_back();
    return arcs.arcPath + ExpandArcTemplate(tmpl, archive,
                                            kind == TArcKind::List ? "*.*" : MemberForExtract(tmpl, member),
                                            temp);
}

}  // namespace nivra
